/*
 * Builds the text lines of the UCODE files from parameters and observations the caller has loaded;
 * rechargeRowCounts is the one function here that queries the project database. The caller joins
 * the lines and writes them to disk. The files must agree with one another: the universal and
 * extract files use the same observation labels in the same order of kinds, and the prepare and
 * function files use the same template and parameter names. The counts from rechargeRowCounts are
 * matched to parameters by position, so it and ucodeFunctionFileLines must get the same parameter
 * list.
 */
#include "estimation/UcodeFiles.h"

#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "estimation/TemplateExport.h"

#include <QHash>

namespace quarn {

namespace {

QString hashes(int count)
{
    return QString(count, QLatin1Char('#'));
}

// Exponent form keeps six significant digits whatever the size of the value, where a fixed number
// of decimals would lose a small recharge rate.
QString e5(double value)
{
    return FormatPrintf(QStringLiteral("%1.5e"), {value});
}

// The two conductivity kinds, which are estimated by their logarithm. ucodeParameterLine also uses
// this to keep the lower bound of a zero value from going negative.
bool logKind(ScenarioKind kind)
{
    return kind == ScenarioKind::AquiferHydCond || kind == ScenarioKind::InhomogeneityHydCond;
}

// Each title is 62 characters wide, to line up with the hashes(62) lines above and below it. A
// changed title needs its blanks adjusted.
QString observationBlockTitle(ObservationKind kind)
{
    switch (kind) {
    case ObservationKind::Piezometer: return QStringLiteral("##                      Head targets                        ##");
    case ObservationKind::Gage: return QStringLiteral("##                  Stream Flow targets                     ##");
    case ObservationKind::LakeStage: return QStringLiteral("##                  Lake Stage targets                      ##");
    }
    // Reached only for a value outside the three cases. Without a default label, a compiler can
    // warn when a kind is added but given no title.
    return QString();
}

// Both observation files loop over this array, which gives them the same order. A kind missing
// here would be left out of both files without any message.
const ObservationKind kKinds[] = {ObservationKind::Piezometer, ObservationKind::Gage, ObservationKind::LakeStage};

} // namespace

QStringList ucodeUniversalFileLines(const QList<Observation> &observations, const QDate &today)
{
    // Each setting stands before the "#" that starts its description. The model command is padded
    // to 22 characters, so "./q-ucode.sh" with its 12 gets 10 blanks; leftJustified does not
    // shorten a longer command, which would then run up to the "#".
    QStringList lines{hashes(41),
                      QStringLiteral("#####  UCODE Universal Input File   #####"),
                      QStringLiteral("#####                               #####"),
                      QStringLiteral("#####    Written by QUARN           #####"),
                      QStringLiteral("#####         ") + today.toString(QStringLiteral("MM/dd/yy"))
                          + QStringLiteral("              #####"),
                      hashes(41),
                      QStringLiteral("         1          # PHASE"),
                      QStringLiteral("##### Sensitivity and Regression Control"),
                      QStringLiteral("         1          # DIFFERENCING"),
                      QStringLiteral("  0.005000          # TOL"),
                      QStringLiteral("  0.000100          # SOSR"),
                      QStringLiteral("         0          # NOPT"),
                      QStringLiteral("        15          # MAX-ITER"),
                      QStringLiteral("  0.90000           # MAX-CHANGE"),
                      QStringLiteral("##### Inversion Code and Application Models"),
                      QStringLiteral("mrdrive             # INVERSION ALGORITHM"),
                      QStringLiteral("         1          # N-APPLICATIONS"),
                      ucodeModelCommand().leftJustified(22, QLatin1Char(' '))
                          + QStringLiteral("# APPLICATION MODEL EXECUTION COMMAND"),
                      QStringLiteral("##### Printing Options"),
                      QStringLiteral("         3          # SCALE-SENSITIVITIES"),
                      QStringLiteral("         1          # PRINT-INTERMEDIATE"),
                      QStringLiteral("         1          # GRAPH"),
                      QStringLiteral("         0          # NUMBER-RESIDUAL-SETS"),
                      QStringLiteral("#")};
    // The heading block is written for each kind, even when no observation of that kind follows.
    for (const ObservationKind kind : kKinds) {
        lines << hashes(62) << observationBlockTitle(kind) << hashes(62) << QStringLiteral("#")
              << QStringLiteral("###################### Observation Data ######################")
              << QStringLiteral("# OBS-NAME   OBS-VALUE   STATISTIC   STAT-FLAG   PLOT-SYMBOL #") << hashes(62)
              << QStringLiteral("#");
        const QString flag = kind == ObservationKind::Gage ? QStringLiteral("2") : QStringLiteral("1");
        // The plot symbol comes from the enumerator's numeric value, not from its place in kKinds,
        // so reordering ObservationKind changes the file.
        const QString symbol = QString::number(int(kind) + 1);
        for (const Observation &o : observations) {
            if (o.kind != kind)
                continue;
            // The label must be the one the extract file writes after "o ", since it ties the
            // observed value to the computed one. The solver's own label after the "#" is a remark
            // for the reader.
            lines << o.label + QString(4, QLatin1Char(' ')) + ucodeObservedText(o.observed)
                         + QString(5, QLatin1Char(' ')) + observationWeightText(o.ucodeWeight)
                         + QString(7, QLatin1Char(' ')) + flag + QString(7, QLatin1Char(' ')) + symbol
                         + QLatin1Char('#') + QString(7, QLatin1Char(' ')) + observationSolverLabel(o);
        }
    }
    lines << QStringLiteral("END");
    return lines;
}

QString ucodeParameterLine(const EstimationParameter &parameter)
{
    const double v = parameter.value;
    double lower = 0;
    double upper = 0;
    // A tenth and ten times the value: 5 gets the bounds 0.5 and 50.
    if (v > 0) {
        lower = 0.1 * v;
        upper = 10 * v;
    } else if (v < 0) {
        // Below 0 the factors change places, because ten times a negative value is the smaller
        // number: -0.002 gets -0.02 as lower and -0.0002 as upper bound. With the factors of the
        // positive case the minimum would exceed the maximum.
        lower = 10 * v;
        upper = 0.1 * v;
    } else {
        // No factor of 0 encloses anything: one unit either side, none below
        // 0 for a conductivity or a resistance.
        const bool nonNegative = logKind(parameter.kind) || parameter.kind == ScenarioKind::LinesinkResistance;
        lower = nonNegative ? 0.0 : -1.0;
        upper = 1.0;
    }
    // A logarithm needs a value above 0, so a conductivity of 0 or less is written with the log
    // flag 0.
    const bool logTransform = logKind(parameter.kind) && v > 0;
    const QChar tab = QLatin1Char('\t');
    // The fields follow the column heading in ucodePrepareFileLines, from the search string to the
    // estimate flag. The search string must match the template's marker, hence the name exactly as
    // parameterNames gives it to the template writer. "%1.5e" is written as text for the FORMAT
    // column and is not filled in here; it is the format e5 uses.
    return QStringLiteral("/!") + parameter.name + QStringLiteral("!  ") + e5(v) + tab + e5(lower) + tab + e5(upper)
           + tab + e5(0.01) + tab + QStringLiteral("%1.5e") + tab
           + (logTransform ? QStringLiteral("1") : QStringLiteral("0")) + tab + QStringLiteral("1");
}

// The parameters are regrouped by kind and keep their list order within a kind. A kind not named
// in the loop would get no line in the file.
QStringList ucodePrepareFileLines(const QList<EstimationParameter> &parameters, const QString &solutionName,
                                  bool functionFile, const QDateTime &now)
{
    QStringList lines{hashes(41), hashes(41), QStringLiteral("#####     UCODE Prepare File        #####"),
                      QStringLiteral("#####   QUARN ") + now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"))
                          + QStringLiteral("   #####"),
                      hashes(41), hashes(41)};
    // The flag has to tell whether the .fnc file really was written, so the caller settles that
    // file first.
    if (functionFile)
        lines << QStringLiteral("F YES") << QStringLiteral("#### .fnc file used to reverse the sign on recharge rates");
    else
        lines << QStringLiteral("F no") << QStringLiteral("#### no .fnc file used");
    // "<" names the template that is read, ">" the command file made from it, which the solver
    // then runs on.
    lines << QStringLiteral("< ") + solutionName + QStringLiteral(".tpl")
          << QStringLiteral("> ") + solutionName + QStringLiteral(".dat") << QStringLiteral("#") << QStringLiteral("#")
          << QStringLiteral("########################################### Parameter Data ###########################################")
          << QStringLiteral("# SEARCH-STRING  START-VALUE    MIN             MAX             PERTURBATION    FORMAT  LOG  "
                            "ESTIMATE#")
          << hashes(102);
    // The model's two values, then resistances, conductivities and recharges.
    for (const ScenarioKind kind : {ScenarioKind::AquiferHydCond, ScenarioKind::AquiferBase,
                                    ScenarioKind::LinesinkResistance, ScenarioKind::InhomogeneityHydCond,
                                    ScenarioKind::InhomogeneityRecharge})
        for (const EstimationParameter &p : parameters)
            if (p.kind == kind)
                lines << ucodeParameterLine(p);
    lines << QStringLiteral("END");
    return lines;
}

QStringList ucodeExtractFileLines(const QList<Observation> &observations, const QString &baseName, const QDate &today)
{
    QStringList lines{hashes(41),
                      QStringLiteral("#####   UCODE Extract Input File    #####"),
                      QStringLiteral("#####                               #####"),
                      QStringLiteral("#####     Written by QUARN          #####"),
                      QStringLiteral("#####         ") + today.toString(QStringLiteral("MM/dd/yy"))
                          + QStringLiteral("              #####"),
                      hashes(41),
                      QStringLiteral("#"),
                      QStringLiteral("#")};
    for (const ObservationKind kind : kKinds) {
        QString title;
        QString columns;
        // The column entry depends on the kind because the computed value stands in a different
        // place in each kind's line of the extract file. It must change together with the solver's
        // layout of that line.
        switch (kind) {
        case ObservationKind::Piezometer:
            title = QStringLiteral("##              Piezometers                   ##");
            columns = QStringLiteral("c123_136_1.0");
            break;
        case ObservationKind::Gage:
            title = QStringLiteral("##              Stream Gages                  ##");
            columns = QStringLiteral("c44_56_1.0");
            break;
        case ObservationKind::LakeStage:
            title = QStringLiteral("##              Lake Stages                   ##");
            columns = QStringLiteral("c50_62_1.0");
            break;
        }
        lines << hashes(48) << title << hashes(48) << QStringLiteral("#");
        for (const Observation &o : observations) {
            if (o.kind != kind)
                continue;
            // Four lines for each observation: the file to read, the solver's label between
            // slashes as the text to search for, the name used in the universal file, and the
            // columns that hold the value.
            lines << QLatin1Char('<') + baseName + QStringLiteral(".xtr")
                  << QLatin1Char('/') + observationSolverLabel(o) + QLatin1Char('/') << QStringLiteral("o ") + o.label
                  << columns;
        }
    }
    lines << QStringLiteral("END");
    return lines;
}

// Returns one count per recharge parameter, in list order, with the other kinds skipped. The
// scenario flag is not consulted, so rows with the flag off count too. Tags are compared by key:
// rows tagged "North" and "NORTH" give a count of 2 for that parameter.
QList<int> rechargeRowCounts(Database &db, const QList<EstimationParameter> &parameters)
{
    QHash<QString, int> rows;
    SqlQuery q(db, QStringLiteral("SELECT IFNULL(ScenRecharge, '') FROM Inhomogeneities"));
    while (q.next())
        ++rows[scenarioTagKey(q.toText(0))];
    QList<int> counts;
    for (const EstimationParameter &p : parameters)
        if (p.kind == ScenarioKind::InhomogeneityRecharge)
            counts << rows.value(scenarioTagKey(p.tag));
    return counts;
}

QStringList ucodeFunctionFileLines(const QList<EstimationParameter> &parameters, const QList<int> &rechargeRows,
                                   const QString &baseName)
{
    QStringList lines;
    int index = 0;
    for (const EstimationParameter &p : parameters) {
        if (p.kind != ScenarioKind::InhomogeneityRecharge)
            continue;
        // The heading waits for the first recharge parameter. Without one the list stays empty,
        // which tells the caller to write no file.
        if (lines.isEmpty())
            lines << QStringLiteral("# Reverse sign on all recharges.")
                  << QStringLiteral("# The QUARN GUI and QUARN Solver differ in respect to the convention of the sign on "
                                    "all recharges.")
                  << QStringLiteral("# The Solver requires the opposite sign of that which is stored in the project "
                                    "database.")
                  << QStringLiteral("#");
        lines << QStringLiteral(":file ") + baseName + QStringLiteral(".tpl") << QStringLiteral(":key ") + p.name;
        // A count list that is too short gives 0 rows instead of an access past its end.
        const int rows = index < rechargeRows.size() ? rechargeRows.at(index) : 0;
        for (int n = 1; n <= rows; ++n)
            lines << QString::number(n) + QStringLiteral("    $x*-1.0");
        lines << QStringLiteral("#");
        // Advances only for recharge parameters, in step with the way rechargeRowCounts skips the
        // other kinds.
        ++index;
    }
    return lines;
}

} // namespace quarn
