/*
 * Fills the rows of captions, values and units that describe one line-sink segment, picked by the
 * vertex at its end. LSInfoInit takes the values from the solver's results, while LSInfoNoSolution
 * derives what it can from the string's own input data. Both first call startFill, which loads the
 * string's vertices in order along with the length conversion, and finish with setUnits and
 * setStringCaptions. Segment i joins vertices i - 1 and i, so the first vertex of a string ends no
 * segment; isFirstLinesinkVertex detects that case.
 */
#include "results/display/LineSinkInfo.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "base/NumberFormat.h"

#include <cmath>
#include <vector>

namespace quarn {

namespace {

// Index into captions, values and units alike. The order matters beyond display: setUnits and
// LSInfoNoSolution loop over ranges such as WidthRow to LengthRow, so a row moved or inserted
// inside a range takes on that range's unit or text.
enum Row {
    QuarnLabelRow = 0, ResistanceRow, WidthRow, DepthRow, SpecifiedHeadRow, CalculatedHeadRow, LengthRow,
    DischargeRow, TotalDischargeRow, CumulativeRow, BaseFlowRow, OverlandFlowRow, StreamFlowRow, ErrorRow
};

struct Vertex
{
    qint32 vid = 0;
    qint32 seq = 0;
    double x = 0;
    double y = 0;
};

struct StringWalk
{
    qint32 pid = 0;
    std::vector<Vertex> vertices; // in Seq order
    double toModel = 1;           // base-map length to model length
    bool computeMeters = true;
};

QString noData() { return QStringLiteral("No Data"); }

QuarnError nullValue() { return QuarnError(94, QStringLiteral("Invalid use of Null")); }

double number(const QVariant &value)
{
    if (value.isNull())
        throw nullValue();
    return value.toDouble();
}

// Text passes through unchanged and numbers get the display form. Null throws, so a missing field
// is not shown as 0.
QString shown(const QVariant &value)
{
    if (value.isNull())
        throw nullValue();
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return displayNumber(value.toDouble());
}

// Gathers what both fills need before any row is written. It throws when the model row is missing
// or the vertex has no string.
StringWalk startFill(Database &db, qint32 vid)
{
    StringWalk walk;
    const QVariantList model = db.firstRow(QStringLiteral("select ComputeMeters, BasemapMeters from Model"));
    if (model.isEmpty())
        throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
    walk.computeMeters = model.at(0).toInt() != 0;
    const bool basemapMeters = model.at(1).toInt() != 0;
    // Vertices are stored in base-map units, while results are in the model's. A 100 foot map
    // length becomes 30.48 in a metre model, and 30.48 metres become 100 in a foot model; with
    // equal units the factor stays 1.
    if (walk.computeMeters && !basemapMeters)
        walk.toModel = 0.3048;
    else if (!walk.computeMeters && basemapMeters)
        walk.toModel = 1 / 0.3048;

    const QVariant pid = db.scalar(QStringLiteral("select PID from Vertices where VID = ?"), {vid});
    if (pid.isNull())
        throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
    walk.pid = pid.toInt();
    // Sorting by Seq makes neighbours in the vector the two ends of a segment, which segmentLength
    // and both loops rely on.
    Recordset rs = db.openRecordset(QStringLiteral("select VID, Seq, X, Y from Vertices where PID = ? order by Seq"),
                                    {walk.pid});
    for (; !rs.isEof(); rs.moveNext())
        walk.vertices.push_back(Vertex{rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toDouble(),
                                       rs.value(3).toDouble()});
    return walk;
}

// Requires i >= 1, since the segment starts at vertex i - 1. From (0, 0) to (3, 4) on a foot map
// in a metre model the result is 5 * 0.3048 = 1.524.
double segmentLength(const StringWalk &walk, std::size_t i)
{
    const Vertex &a = walk.vertices[i - 1];
    const Vertex &b = walk.vertices[i];
    return std::sqrt((b.y - a.y) * (b.y - a.y) + (b.x - a.x) * (b.x - a.x)) * walk.toModel;
}

// Discharge is a rate per unit of length, hence the squared unit; multiplied by the segment length
// it becomes the cubic unit of the flow rows. The label, resistance and error rows keep the units
// set by the constructor.
void setUnits(LineSinkInfo &info, bool meters)
{
    for (int row = WidthRow; row <= LengthRow; ++row)
        info.units[row] = meters ? QStringLiteral("meters") : QStringLiteral("feet");
    info.units[DischargeRow] = meters ? QStringLiteral("m^2/Day") : QStringLiteral("ft^2/Day");
    for (int row = TotalDischargeRow; row <= StreamFlowRow; ++row)
        info.units[row] = meters ? QStringLiteral("m^3/Day") : QStringLiteral("ft^3/Day");
}

// Captions that follow the string's kind, and (solved fills only) the lake button.
void setStringCaptions(Database &db, const StringWalk &walk, LineSinkInfo &info, bool solved)
{
    const QVariantList row =
        db.firstRow(QStringLiteral("select Gallery, Lake from LinesinkStrings where PID = ?"), {walk.pid});
    // A missing string row counts as neither gallery nor lake, which leaves the standard captions
    // and no lake button.
    const bool gallery = !row.isEmpty() && row.at(0).toInt() != 0;
    const bool lake = !row.isEmpty() && row.at(1).toInt() != 0;
    info.captions[SpecifiedHeadRow] = gallery ? QStringLiteral("Head Inside Gallery") : QStringLiteral("Specified Head");
    info.captions[CalculatedHeadRow] =
        gallery ? QStringLiteral("Head Outside Gallery") : QStringLiteral("Calculated Head");
    info.lakeButton = solved && lake;
}

// Must match QuarnLabel in LSResults character for character. PID 42 with Seq 7 gives
// LS_000042_0007; the widths are minimums, so Seq 10000 keeps its five digits.
QString segmentLabel(qint32 pid, qint32 seq)
{
    return QStringLiteral("LS_%1_%2").arg(pid, 6, 10, QLatin1Char('0')).arg(seq, 4, 10, QLatin1Char('0'));
}

// Thrown and caught within LSInfoInit to tell a missing solution, which gets a plain message, from
// a real failure, which gets an error report.
struct NoResult
{
};

} // namespace

LineSinkInfo::LineSinkInfo()
{
    // Listed in Row order, since the position decides which value and unit a caption stands
    // beside.
    captions = {QStringLiteral("QUARN Label"),        QStringLiteral("Resistance"),
                QStringLiteral("Width"),              QStringLiteral("Depth"),
                QStringLiteral("Specified Head"),     QStringLiteral("Calculated Head"),
                QStringLiteral("Line-sink Length"),   QStringLiteral("Discharge"),
                QStringLiteral("Total Discharge"),    QStringLiteral("Cumulative Discharge"),
                QStringLiteral("Base flow"),          QStringLiteral("Overland flow"),
                QStringLiteral("Stream flow"),        QStringLiteral("Error")};
    // The fills come first because they overwrite the whole array; the exceptions are set after
    // them.
    values.fill(QStringLiteral("0"));
    values[QuarnLabelRow].clear();
    units.fill(QStringLiteral("units"));
    units[QuarnLabelRow].clear();
    units[ResistanceRow] = QStringLiteral("Days");
    units[ErrorRow] = QStringLiteral("%");
}

// The first vertex is the one with the lowest Seq in the string, whatever that number is. A vid
// that is not in Vertices gives false.
bool isFirstLinesinkVertex(Database &db, qint32 vid)
{
    const QVariant first = db.scalar(QStringLiteral("select v.VID from Vertices v where v.PID = "
                                                    "(select PID from Vertices where VID = ?) order by v.Seq limit 1"),
                                     {vid});
    return first.isValid() && first.toInt() == vid;
}

void showNoLinesinkSelected(Prompter &prompter)
{
    prompter.message(QStringLiteral("No Linesink selected.\rPlease choose a different vertex."), MsgButtons::Ok,
                     MsgIcon::Exclamation, QStringLiteral("No Linesink Selected"));
}

QString lineSinkNoDataText()
{
    return QStringLiteral("No data available!\r\nFirst solve problem");
}

bool LSInfoInit(Database &db, qint32 vid, LineSinkInfo &info, Prompter &prompter)
{
    info.crash = false;
    try {
        const StringWalk walk = startFill(db, vid);
        // Running sum from the start of the string to the picked vertex. Segments of length 10 and
        // 20 with discharges 2 and 3 give totals of 20 and 60, and a cumulative 80 at the second.
        double cumulative = 0;
        double length = 0;
        double total = 0;
        QVariantList result;
        for (std::size_t i = 1; i < walk.vertices.size(); ++i) {
            // The segment's own row, by its exact solver label: a prefix would
            // also find the row of Seq 10000 for Seq 1000.
            result = db.firstRow(QStringLiteral("select QuarnLabel, Resistance, Width, Depth, SpecifiedHead, "
                                                "CalculatedHead, Discharge, BaseFlow, OverlandFlow, Error "
                                                "from LSResults where QuarnLabel = ? order by rowid"),
                                 {segmentLabel(walk.pid, walk.vertices[i].seq)});
            // A gap anywhere before the picked segment ends the fill too, because the cumulative
            // sum would lack that part. A Null discharge counts as no result.
            if (result.isEmpty() || result.at(6).isNull())
                throw NoResult{};
            length = segmentLength(walk, i);
            total = result.at(6).toDouble() * length;
            cumulative += total;
            // Stopping here leaves result, length and total holding the picked segment's figures
            // for the rows below.
            if (walk.vertices[i].vid == vid)
                break;
        }
        if (result.isEmpty())
            throw NoResult{}; // a string of one vertex has no segment
        info.values[QuarnLabelRow] = shown(result.at(0));
        info.values[ResistanceRow] = shown(result.at(1));
        info.values[WidthRow] = shown(result.at(2));
        info.values[DepthRow] = shown(result.at(3));
        info.values[SpecifiedHeadRow] = shown(result.at(4));
        info.values[CalculatedHeadRow] = shown(result.at(5));
        info.values[LengthRow] = displayNumber(length);
        info.values[DischargeRow] = shown(result.at(6));
        info.values[TotalDischargeRow] = displayNumber(total);
        info.values[CumulativeRow] = displayNumber(cumulative);
        info.values[BaseFlowRow] = shown(result.at(7));
        info.values[OverlandFlowRow] = shown(result.at(8));
        // Added from the raw fields rather than the texts just stored, so display formatting does
        // not affect the sum.
        info.values[StreamFlowRow] = displayNumber(number(result.at(7)) + number(result.at(8)));
        info.values[ErrorRow] = shown(result.at(9));
        setUnits(info, walk.computeMeters);
        setStringCaptions(db, walk, info, true);
        return true;
    } catch (const NoResult &) {
        prompter.message(lineSinkNoDataText(), MsgButtons::Ok, MsgIcon::Exclamation, QString());
        info.crash = true;
        return false;
    } catch (...) {
        // std::current_exception has to be called inside the handler, while the exception is still
        // being handled.
        ShowUnhandledError(prompter, QStringLiteral("LSInfoInit"), FailureForm::Long,
                           failureFrom(std::current_exception()));
        return false;
    }
}

// Unlike LSInfoInit, this catches nothing: a missing row or a Null input reaches the caller as an
// exception.
void LSInfoNoSolution(Database &db, qint32 vid, LineSinkInfo &info)
{
    info.crash = false;
    const StringWalk walk = startFill(db, vid);
    double running = 0, picked = 0, before = 0;
    // Runs on past the picked vertex, since the interpolation needs the length of the whole string
    // as well as the part before the segment.
    for (std::size_t i = 1; i < walk.vertices.size(); ++i) {
        const double length = segmentLength(walk, i);
        running += length;
        if (walk.vertices[i].vid == vid) {
            picked = length;
            before = running - picked;
        }
    }
    const QVariantList row = db.firstRow(
        QStringLiteral("select Resistance, Width, Depth, StartingHead, EndingHead from LinesinkStrings where PID = ?"),
        {walk.pid});
    if (row.isEmpty())
        throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
    // The head is interpolated at the middle of the segment. With heads 50 and 42 and lengths 100
    // and 300, picking the second segment gives 50 - 8 * (100 + 150) / 400 = 45.
    const double start = number(row.at(3));
    const double end = number(row.at(4));
    // A string without length has no midpoint to interpolate at: its
    // starting head stands for the whole string.
    const double head = running > 0 ? start + (end - start) * (before + 0.5 * picked) / running : start;

    info.values[QuarnLabelRow] = noData();
    info.values[ResistanceRow] = shown(row.at(0));
    info.values[WidthRow] = shown(row.at(1));
    info.values[DepthRow] = shown(row.at(2));
    info.values[SpecifiedHeadRow] = displayNumber(head);
    info.values[CalculatedHeadRow] = noData();
    info.values[LengthRow] = displayNumber(picked);
    // These rows depend on a computed discharge or flow, which the input data cannot supply.
    for (int r = DischargeRow; r <= StreamFlowRow; ++r)
        info.values[r] = noData();
    setUnits(info, walk.computeMeters);
    // Passing false keeps the lake button off even for a lake, as there is no solution behind it.
    setStringCaptions(db, walk, info, false);
}

} // namespace quarn
