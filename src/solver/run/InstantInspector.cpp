/*
 * Builds a query script for one point, has it run on the saved solution, and turns the records
 * written into a results message. Map coordinates become model coordinates on the way out and are
 * changed back on the way in. The integrity check asks for six neighbour points as well and
 * compares the solver's velocities and divergences with ones worked out from differences between
 * those points. The centre comes first and the neighbours follow in a fixed order, by which the
 * formulas pick their slots.
 */
#include "solver/run/InstantInspector.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "settings/ModelParameters.h"
#include "solver/run/InspectorSettings.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <cmath>

namespace quarn {

namespace {

// The centre and six neighbours fill seven slots; an eighth record is still taken and a ninth
// raises error 9.
constexpr int kSlots = 8;

QString sci(double value) { return formatNumber(value, QStringLiteral("0.0000000E+00")); }
QString box(double value) { return formatNumber(value, QStringLiteral(" 0.0000E+00")); }
QString fixed1(double value) { return formatNumber(value, QStringLiteral("########.0")); }

} // namespace

QStringList inspectScriptLines(const InspectScriptRequest &request)
{
    QStringList lines = queryScriptOpening(QStringLiteral("2.2.4"), {request.errorLog, request.messageLog, request.echoLog})
                        + queryScriptLoad(request.solutionName, request.solutionTime);
    // The centre goes first, because its record is later taken from the front of the list. Its z
    // has two decimals, while the neighbours' z is written with seven and an exponent.
    lines += QStringList{
        QStringLiteral(" extract "),
        QStringLiteral(" file ") + request.extractFile,
        QStringLiteral(" y"),
        QStringLiteral("  ") + sci(request.point.x) + QLatin1Char(' ') + sci(request.point.y) + QLatin1Char(' ')
            + formatNumber(request.point.z, QStringLiteral("######.00")),
    };
    if (request.saltwaterInterface)
        lines << QStringLiteral(" interface ") + sci(request.point.x) + QLatin1Char(' ') + sci(request.point.y);
    for (const InspectPoint &p : request.offsets)
        lines << QStringLiteral(" ") + sci(p.x) + QLatin1Char(' ') + sci(p.y) + QLatin1Char(' ') + sci(p.z)
                     + QLatin1Char(' ');
    lines << QStringLiteral(" quit ") << QStringLiteral(" stop");
    return lines;
}

std::vector<InspectPoint> integrityOffsets(double x, double y, double z, double step, const ModelFrame &frame)
{
    // Half a step to each side puts the two points of a pair one whole step apart: step 2 at x 100
    // gives 101 and 99. The shift is made in map units before the conversion, and z is passed on
    // unconverted.
    const double s = step / 2;
    const auto at = [&frame](double px, double py, double pz) {
        return InspectPoint{WToM_X(frame, px), WToM_Y(frame, py), pz};
    };
    // This order fixes slots 2 to 7 of solverIntegrity: +x, -x, +y, -y, +z, -z.
    return {at(x + s, y, z), at(x - s, y, z), at(x, y + s, z), at(x, y - s, z), at(x, y, z + s), at(x, y, z - s)};
}

InspectRecords readInspectRecords(const QStringList &lines, const ModelFrame &frame, Prompter &prompter)
{
    InspectRecords records;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char('@')))
            continue;
        QStringList fields;
        // Fields are counted from 1, so a record of three has its last at index 3. A point record
        // needs at least fifteen, of which the first fourteen are kept.
        const int count = ParseString(line.mid(1), fields, QStringLiteral(","));
        if (count < 15) {
            if (count == 3) {
                records.interfaceElevation = inspectorNumber(fields.at(3));
            } else {
                // A bad record is reported and passed over; the records after it are still read.
                prompter.message(
                    QStringLiteral("Bad DATA record: Record in QUARN inspection file\rCannot view model results"),
                    MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Internal error"));
            }
            continue;
        }
        if (int(records.full.size()) >= kSlots)
            throw QuarnError(9, QStringLiteral("Subscript out of range"));
        InspectSlot slot{};
        for (int i = 0; i < 14; ++i)
            slot[std::size_t(i)] = inspectorNumber(fields.at(i + 1));
        slot[0] = MToW_X(frame, slot[0]);
        slot[1] = MToW_Y(frame, slot[1]);
        // A point above the head is shown at the head: z 50 with head 42.5 becomes 42.5.
        if (slot[8] < slot[2])
            slot[2] = slot[8];
        records.full.push_back(slot);
    }
    return records;
}

QString modelResultsText(const InspectSlot &slot, bool interfaceShown, double interfaceElevation,
                         bool leakageShown)
{
    // Short names take two tabs and longer ones one, to line the values up. Slot 6 counts recharge
    // as negative, hence its change of sign.
    const QString tab2 = QStringLiteral("\t\t");
    const QString tab = QStringLiteral("\t");
    QStringList lines{
        QStringLiteral("X       ") + tab2 + fixed1(slot[0]),
        QStringLiteral("Y       ") + tab2 + fixed1(slot[1]),
        QStringLiteral("Z       ") + tab2 + fixed1(slot[2]),
        QStringLiteral("Porosity") + tab2 + box(slot[3]),
        QStringLiteral("Conductivity") + tab + box(slot[4]),
        QStringLiteral("Bottom Elev") + tab + box(slot[5]),
        QStringLiteral("Recharge") + tab2 + box(-slot[6]),
        QStringLiteral("Head") + tab2 + box(slot[8]),
    };
    if (leakageShown)
        lines << QStringLiteral("Leakage") + tab2 + box(slot[7]);
    lines << QStringLiteral("Velocity (X)") + tab + box(slot[11]);
    lines << QStringLiteral("Velocity (Y)") + tab + box(slot[12]);
    lines << QStringLiteral("Velocity (Z)") + tab + box(slot[13]);
    if (interfaceShown)
        lines << QStringLiteral("Interface Elevation ") + tab + box(interfaceElevation);
    lines << QString();
    lines << QStringLiteral("All data are in computational units, except");
    lines << QStringLiteral("the x,y-coordinates, which are in map units.");
    return lines.join(QLatin1Char('\r'));
}

IntegrityValues solverIntegrity(const std::vector<InspectSlot> &full, const IntegrityModel &model)
{
    if (full.size() != 7)
        throw QuarnError(9, QStringLiteral("Subscript out of range"));
    constexpr double kFeetPerMetre = 3.28083989501;
    // The horizontal step was taken in map units, but the differences need computation units: with
    // a metre map and feet for computing, a step of 2 gives d = 6.56. The vertical step stays 2,
    // as integrityOffsets leaves z unconverted.
    double d = model.stepSize;
    if (model.basemapMeters != model.computeMeters)
        d = model.basemapMeters ? model.stepSize * kFeetPerMetre : model.stepSize / kFeetPerMetre;
    const double dz = model.stepSize;
    if (d == 0 || dz == 0)
        throw QuarnError(11, QStringLiteral("Division by zero"));

    // Slots are counted from 1 in the formulas.
    const auto n = [&full](int k) { return full[std::size_t(k - 1)][3]; };
    const auto K = [&full](int k) { return full[std::size_t(k - 1)][4]; };
    const auto b = [&full](int k) { return full[std::size_t(k - 1)][5]; };
    const auto phi = [&full](int k) { return full[std::size_t(k - 1)][8]; };
    const auto vx = [&full](int k) { return full[std::size_t(k - 1)][11]; };
    const auto vy = [&full](int k) { return full[std::size_t(k - 1)][12]; };
    const auto vz = [&full](int k) { return full[std::size_t(k - 1)][13]; };
    // Saturated thickness, limited to the full aquifer thickness: with base 0 and top 20, a head
    // of 12 gives 12 and a head of 25 gives 20.
    const auto H = [&](int k) {
        const double whole = model.aquiferTop - b(k);
        return phi(k) - b(k) > whole ? whole : phi(k) - b(k);
    };
    // Porosity is a divisor below, so a pair averaging 0 raises an error here instead of giving an
    // infinite velocity.
    const auto meanPorosity = [&](int i, int j) {
        const double mean = (n(i) + n(j)) / 2;
        if (mean == 0)
            throw QuarnError(11, QStringLiteral("Division by zero"));
        return mean;
    };

    IntegrityValues v;
    const InspectSlot &centre = full.front();
    v.VxAnyl = centre[11];
    v.VyAnyl = centre[12];
    v.VzAnyl = centre[13];
    v.divqAnyl = 0;
    v.divCapQAnyl = -centre[6] - centre[7];
    // Darcy's law with averaged K, divided by porosity to get the velocity of the water itself.
    // With K 10, phi(2) 50.0, phi(3) 50.1, d 2 and porosity 0.2 this is 10 * 0.1 / 2 / 0.2 = 2.5,
    // towards the lower head.
    v.VxNum = -((K(2) + K(3)) / 2) * (phi(2) - phi(3)) / d / meanPorosity(2, 3);
    v.VyNum = -((K(4) + K(5)) / 2) * (phi(4) - phi(5)) / d / meanPorosity(4, 5);
    v.VzNum = -((K(6) + K(7)) / 2) * (phi(6) - phi(7)) / dz / meanPorosity(6, 7);
    // Velocity times porosity is flow per unit area again; the sum of its differences along the
    // three axes is the counterpart of divqAnyl.
    v.divqNum = (vx(2) * n(2) - vx(3) * n(3)) / d + (vy(4) * n(4) - vy(5) * n(5)) / d
                + (vz(6) * n(6) - vz(7) * n(7)) / dz;
    // Each point's flow is multiplied by its saturated thickness, which covers the height, so
    // there is no vertical term. The counterpart is divCapQAnyl, made up of recharge and leakage.
    v.divCapQNum = (H(2) * n(2) * vx(2) - H(3) * n(3) * vx(3)) / d + (H(4) * n(4) * vy(4) - H(5) * n(5) * vy(5)) / d;
    return v;
}

QString integrityText(double value) { return formatNumber(value, QStringLiteral("0.0000000E+00 ")); }

InspectOutcome ModelInspectResults(double x, double y, const InspectRequest &request, SolverSession &session,
                                   const PointQueryServices &services)
{
    Prompter &prompter = *services.prompter;
    QueryRunFiles files;
    try {
        const QString folder = querySolutionFolder(session);
        if (!session.write.database)
            throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
        Database &db = *session.write.database;
        const ModelParameters &params = session.params;
        const ModelFrame frame = storedModelFrame(db, params.basemapConvert());
        files = QueryRunFiles::reserve(folder, QStringLiteral("_INSPECT"));

        InspectScriptRequest script;
        script.solutionName = session.write.solutionName;
        script.solutionTime = session.SolutionTime();
        script.point = InspectPoint{WToM_X(frame, x), WToM_Y(frame, y), request.elevation};
        script.saltwaterInterface = params.saltwaterInterface();
        if (request.integrityCheck)
            script.offsets = integrityOffsets(x, y, request.elevation, request.stepSize, frame);
        script.extractFile = files.extract();
        script.errorLog = files.errorLog();
        script.messageLog = files.messageLog();
        script.echoLog = files.echoLog();

        const QueryRunEnd end = runPointQuery(files, inspectScriptLines(script), files.extract(), session, services);
        // An unfinished run is reported with its files still in place; they are not removed here.
        if (!end.finished) {
            reportUnfinishedQuery(prompter, files, end, QStringLiteral("ModelInspectResults"), FailureForm::Short);
            return InspectOutcome::Failed;
        }

        bool ok = false;
        const QStringList lines = readTextLines(files.path(files.extract()), &ok);
        if (!ok)
            throw QuarnError(53, QStringLiteral("File not found"));
        const InspectRecords records = readInspectRecords(lines, frame, prompter);
        files.removeAll();
        if (records.full.empty())
            return InspectOutcome::Nothing;

        // With fewer than seven records the check is skipped, since solverIntegrity would throw,
        // and the first record is still shown.
        if (request.integrityCheck && records.full.size() == 7) {
            const ModelParameters stored = loadModelParameters(db);
            const IntegrityModel model{request.stepSize, stored.BasemapMeters, stored.ComputeMeters,
                                       stored.aquiferTop()};
            const IntegrityValues values = solverIntegrity(records.full, model);
            if (request.showIntegrity)
                request.showIntegrity(values);
        }
        prompter.message(modelResultsText(records.full.front(), script.saltwaterInterface,
                                          records.interfaceElevation, request.couplingGridPresent),
                         MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Model Results"));
        return InspectOutcome::Shown;
    } catch (...) {
        // The failure may have come before the run files were reserved; an empty tag marks that
        // case.
        if (!files.tag().isEmpty())
            files.removeAll();
        ShowUnhandledError(prompter, QStringLiteral("ModelInspectResults"), FailureForm::Short,
                           failureFrom(std::current_exception()));
        return InspectOutcome::Failed;
    }
}

} // namespace quarn
