/*
 * Builds the lines of PEST's control and instruction files from the scenario parameters and the
 * observations, and words the refusals for input an estimator cannot take. Nothing here writes to
 * disk: the functions return text or lines, and an empty string from a check means no objection.
 * The line builders do not check their input, so the checks have to be asked first. Both files
 * walk the same observation list in the same order, and the control file's counts come from the
 * lists its sections are written from.
 */
#include "estimation/PestFiles.h"

#include "base/NumberFormat.h"
#include "platform/ProgramFolder.h"

#include <QHash>

#include <utility>

namespace quarn {

namespace {

// One double constant, divided by for the upper bound (not a multiplication by 10).
constexpr double kBoundFactor = 0.1;

// Two places rest on this choice and must agree: pestParameterLine writes the log transform for
// these kinds, and unestimableReason demands a value above 0 for them, since a logarithm needs
// one.
bool logGroup(ScenarioKind kind)
{
    return kind == ScenarioKind::AquiferHydCond || kind == ScenarioKind::InhomogeneityHydCond;
}

QString kindText(ScenarioKind kind)
{
    switch (kind) {
    case ScenarioKind::AquiferHydCond: return QStringLiteral("Model Aquifer Hydraulic Conductivity");
    case ScenarioKind::AquiferBase: return QStringLiteral("Model Aquifer Base Elevation");
    case ScenarioKind::InhomogeneityHydCond: return QStringLiteral("Inhomogeneity Hydraulic Conductivity");
    case ScenarioKind::InhomogeneityRecharge: return QStringLiteral("Inhomogeneity Recharge");
    case ScenarioKind::LinesinkResistance: return QStringLiteral("Linesink Resistance");
    }
    return QString();
}

// The closing line of a refusal: "No PEST Input files will be written.".
QString noFilesLine(const QString &estimator)
{
    return QStringLiteral("No ") + estimator + QStringLiteral(" Input files will be written.");
}

// The match is exact, letter case included. Any other text gets the general rules: no reserved
// name, and one reason for every value of 0 outside the conductivities.
bool isPest(const QString &estimator)
{
    return estimator == QLatin1String("PEST");
}

QString groupTail(ScenarioKind kind)
{
    switch (kind) {
    case ScenarioKind::AquiferHydCond: return QStringLiteral("Kh     1.0      0.0 1");
    case ScenarioKind::AquiferBase: return QStringLiteral("Base   1.0      0.0 1");
    case ScenarioKind::InhomogeneityHydCond: return QStringLiteral("Khi    1.0      0.0 1");
    case ScenarioKind::InhomogeneityRecharge: return QStringLiteral("Rch    -1.0     0.0 1");
    case ScenarioKind::LinesinkResistance: return QStringLiteral("Res    1.0      0.0 1");
    }
    return QString();
}

// Used for the group section and for each data line alike, so an observation cannot name a group
// spelt differently from its declaration.
QString observationGroup(ObservationKind kind)
{
    switch (kind) {
    case ObservationKind::Piezometer: return QStringLiteral("Head");
    case ObservationKind::Gage: return QStringLiteral("Streamflow");
    case ObservationKind::LakeStage: return QStringLiteral("Lakestage");
    }
    return QString();
}

} // namespace

QString pestScriptName()
{
    return programExecutableName(QStringLiteral("Q-PEST.bat"));
}

QString pestModelCommand()
{
    return QStringLiteral("./") + pestScriptName();
}

// Only the name differs between groups. The increment is relative, one hundredth of the
// parameter's value with no absolute lower limit, which is why a parameter at 0 would not move.
QString pestGroupLine(ScenarioKind kind)
{
    return QStringLiteral("%1relative   1.000000e-002  0.000000e+000  switch  2.000000e+000  parabolic")
        .arg(pestGroupName(kind).leftJustified(7, QLatin1Char(' ')));
}

QString pestParameterLine(const EstimationParameter &parameter)
{
    double value = parameter.value;
    // A recharge of exactly 0 stands as 1E-25, the base of its bounds too.
    if (parameter.kind == ScenarioKind::InhomogeneityRecharge && value == 0)
        value = 1E-25;
    double lower = value * kBoundFactor;
    double upper = value / kBoundFactor;
    // A starting value of 5 gives 0.5 and 50. For -2 the products are -0.2 and -20, which stand in
    // the wrong order until they are swapped.
    if (value < 0)
        std::swap(lower, upper);
    // The change limit is by factor for every kind; only the transform depends on the kind.
    const QString transform = logGroup(parameter.kind) ? QStringLiteral("log   factor  ") : QStringLiteral("none  factor  ");
    const QChar tab = QLatin1Char('\t');
    return parameter.name + tab + transform + strNumber(value) + tab + strNumber(lower) + tab + strNumber(upper) + tab
           + groupTail(parameter.kind);
}

// The order of the tests decides which reason the user reads: a conductivity of 0 is explained by
// the log transform and never reaches the later tests on 0.
QString unestimableReason(const EstimationParameter &parameter, const QString &estimator)
{
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (logGroup(parameter.kind) && !(parameter.value > 0))
        return QStringLiteral("a hydraulic conductivity of %1 (it must be above 0)").arg(cstrNumber(parameter.value));
    // PEST's set writes a recharge of 0 as 1E-25 within fixed bounds; UCODE's
    // perturbs every value by a fraction of itself, which 0 does not change.
    if (isPest(estimator) && parameter.kind == ScenarioKind::InhomogeneityRecharge && parameter.value == 0)
        return QStringLiteral("a recharge of 0 is written as 1E-25 between 1E-26 and 1E-24 and cannot change");
    // Reached with 0 by base elevations and resistances for either estimator, and by recharge for
    // UCODE only.
    if (parameter.value == 0)
        return QStringLiteral("a value of 0 cannot change by a factor");
    return QString();
}

QString pestUnestimableReason(const EstimationParameter &parameter)
{
    return unestimableReason(parameter, QStringLiteral("PEST"));
}

// Goes through the whole list before answering, so one message names every parameter the user has
// to change.
QString unestimableText(const QList<EstimationParameter> &parameters, const QString &estimator)
{
    QStringList lines;
    for (const EstimationParameter &p : parameters) {
        const QString reason = unestimableReason(p, estimator);
        // The four texts are filled in by a single call, so a percent sign inside a name or tag is
        // not taken for a placeholder.
        if (!reason.isEmpty())
            lines << QStringLiteral("%1 (%2, tag %3): %4.").arg(p.name, kindText(p.kind), p.tag, reason);
    }
    // This test must come before the heading is added, because the heading alone would make the
    // list look like a refusal.
    if (lines.isEmpty())
        return QString();
    lines.prepend(estimator + QStringLiteral(" cannot estimate these scenario parameters from their values:"));
    lines << QStringLiteral("Give each a starting value ") + estimator
                 + QStringLiteral(" can change (Model > Implement Scenario).")
          << noFilesLine(estimator);
    return lines.join(QLatin1Char('\r'));
}

QString pestUnestimableText(const QList<EstimationParameter> &parameters)
{
    return unestimableText(parameters, QStringLiteral("PEST"));
}

// An empty list is answered at once. Otherwise reserved names and shared names are gathered into
// one message, so a label may appear in it for both reasons.
QString observationProblemText(const QList<Observation> &observations, const QString &estimator)
{
    if (observations.isEmpty())
        return QStringLiteral("There are no test points in this project!\r") + estimator
               + QStringLiteral(" needs at least one observation.\r") + noFilesLine(estimator);
    QStringList lines;
    // "dum" is a word of PEST's instruction language.
    if (isPest(estimator))
        for (const Observation &o : observations)
            if (o.label.compare(QLatin1String("dum"), Qt::CaseInsensitive) == 0)
                lines << QStringLiteral("\"%1\" (%2): PEST reserves the name dum.").arg(o.label, observationTypeText(o.kind));
    // The estimators compare observation names without regard to letter case.
    QHash<QString, QList<int>> byName;
    // A QHash has no dependable order, so the keys are also kept in order of first appearance and
    // the message reads the same on each run.
    QStringList order;
    for (int i = 0; i < observations.size(); ++i) {
        const QString key = observations.at(i).label.toLower();
        QList<int> &same = byName[key];
        // The lookup above has just created the entry if the key was new, so an empty list marks
        // the first appearance.
        if (same.isEmpty())
            order << key;
        same << i;
    }
    for (const QString &key : order) {
        // The value is a temporary copy; binding it to a const reference keeps it alive for this
        // turn of the loop.
        const QList<int> &same = byName.value(key);
        // Labels MW1 and mw1 share the key mw1 and give one line naming both points; a key with a
        // single index is no clash.
        if (same.size() < 2)
            continue;
        QStringList names;
        for (const int i : same)
            names << QStringLiteral("\"%1\" (%2)").arg(observations.at(i).label, observationTypeText(observations.at(i).kind));
        lines << names.join(QStringLiteral(", ")) + QStringLiteral(": one observation name for several test points.");
    }
    if (lines.isEmpty())
        return QString();
    lines.prepend(QStringLiteral("These test points cannot name observations:"));
    lines << QStringLiteral("Give each of them a label of its own.") << noFilesLine(estimator);
    return lines.join(QLatin1Char('\r'));
}

QString pestObservationProblemText(const QList<Observation> &observations)
{
    return observationProblemText(observations, QStringLiteral("PEST"));
}

QString pestWeightProblemText(const QList<Observation> &observations)
{
    // One weight other than 0 is enough, and a negative one counts too.
    for (const Observation &o : observations)
        if (o.pestWeight != 0)
            return QString();
    if (observations.isEmpty())
        return QString();
    return QStringLiteral("Every test point has a PEST weight of 0!\rPEST needs at least one observation with a "
                          "weight other than 0 (Assign Weights).\r")
           + noFilesLine(QStringLiteral("PEST"));
}

// The fields follow PEST's order: name, measured value, weight, group.
QString pestObservationLine(const Observation &observation)
{
    return observation.label + QLatin1Char(' ') + cstrNumber(observation.observed) + QLatin1Char('\t')
           + observationWeightText(observation.pestWeight) + QLatin1Char(' ')
           + observationGroup(observation.kind);
}

// The groups are collected before any line is written because the counts stand near the top of the
// file, ahead of the sections they count.
QStringList pestControlFileLines(const QList<EstimationParameter> &parameters,
                                 const QList<Observation> &observations, const QString &baseName)
{
    // Holds the kinds in order of first use, but serves only for its size and for lookups; the
    // sections below follow the order of scenarioKinds().
    QList<ScenarioKind> groups;
    for (const EstimationParameter &p : parameters)
        if (!groups.contains(p.kind))
            groups.append(p.kind);
    QList<ObservationKind> observationGroups;
    for (const ObservationKind kind : {ObservationKind::Piezometer, ObservationKind::Gage, ObservationKind::LakeStage})
        for (const Observation &o : observations)
            if (o.kind == kind) {
                observationGroups.append(kind);
                // One observation is enough to declare the group of its kind; going on would list
                // it again.
                break;
            }

    QStringList lines;
    lines << QStringLiteral("pcf") << QStringLiteral("* control data") << QStringLiteral("restart estimation");
    // Three parameters of two kinds with ten head observations give "3 10 2 0 1". The fixed 0 says
    // that there is no prior information, and no such section is written.
    lines << QStringLiteral("%1 %2 %3 0 %4")
                 .arg(parameters.size())
                 .arg(observations.size())
                 .arg(groups.size())
                 .arg(observationGroups.size());
    // The two leading ones count the template and instruction files and must match the two file
    // pairs written at the end.
    lines << QStringLiteral("1  1  double  point  1  0  0")
          << QStringLiteral("1.000000e+001  2.000000e+000  3.000000e-001  1.000000e-002  10")
          << QStringLiteral("1.000000e+001  1.000000e+001  1.000000e-003") << QStringLiteral("1.000000e-001 noaui")
          << QStringLiteral("30 1.000000e-002  3  3  1.000000e-002  3") << QStringLiteral("1  1  1");
    lines << QStringLiteral("* parameter groups");
    for (const ScenarioKind kind : scenarioKinds())
        if (groups.contains(kind))
            lines << pestGroupLine(kind);
    lines << QStringLiteral("* parameter data");
    // Parameters are regrouped by kind, in list order within a kind. scenarioKinds() has to yield
    // every kind in use, or fewer lines would follow than the count above announces.
    for (const ScenarioKind kind : scenarioKinds())
        for (const EstimationParameter &p : parameters)
            if (p.kind == kind)
                lines << pestParameterLine(p);
    lines << QStringLiteral("* observation groups");
    for (const ObservationKind kind : observationGroups)
        lines << observationGroup(kind);
    lines << QStringLiteral("* observation data");
    for (const Observation &o : observations)
        lines << pestObservationLine(o);
    lines << QStringLiteral("* model command line") << pestModelCommand();
    lines << QStringLiteral("* model input/output");
    lines << baseName + QStringLiteral(".tpl ") + baseName + QStringLiteral(".dat");
    lines << baseName + QStringLiteral(".ins ") + baseName + QStringLiteral(".xtr");
    return lines;
}

QStringList pestInstructionFileLines(const QList<Observation> &observations)
{
    // The first line declares ~ as the marker sign, and the second makes PEST search forward to
    // the line holding the "*".
    QStringList lines{QStringLiteral("pif ~"), QStringLiteral("~*~")};
    for (const Observation &o : observations) {
        QString columns;
        // The columns count from 1 and include both ends, so 123:136 reads 14 characters. They
        // have to follow the layout of the solver's record for the kind.
        switch (o.kind) {
        case ObservationKind::Piezometer: columns = QStringLiteral("123:136"); break;
        case ObservationKind::Gage: columns = QStringLiteral("44:56"); break;
        case ObservationKind::LakeStage: columns = QStringLiteral("50:62"); break;
        }
        // Each l1 moves on by exactly one line, so the list must be in the order of the extract
        // records; a point out of place would take its neighbour's value.
        lines << QStringLiteral("l1 [") + o.label + QLatin1Char(']') + columns;
    }
    return lines;
}

} // namespace quarn
