/*
 * Brings PEST's optimized values back into the project database and logs them. The import goes in
 * stages: the file must exist and read whole, its names must match the project's parameters one
 * for one, and only then are the rows updated in one transaction. Each refusal shows a message and
 * returns its outcome before the database or an earlier log is touched. The log is written last,
 * and a failure there is reported in the result without undoing the import.
 */
#include "estimation/PestParameterImport.h"

#include "base/Prompter.h"
#include "base/FailureReport.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "estimation/EstimationFiles.h"
#include "estimation/PestParameterFile.h"
#include "solver/run/RunFiles.h"

#include <QHash>

namespace quarn {

namespace {

QString lines(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('\r'));
}

// Only shows the message; the caller still has to set the outcome and return.
void refuse(Prompter &prompter, const QString &baseName, int line, const QString &problem)
{
    prompter.message(lines({QStringLiteral("Error Importing Pest Parameters."),
                            QStringLiteral("Line %1 of %2.par: %3.").arg(line).arg(baseName, problem),
                            QStringLiteral("No Parameters were imported.")}),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Bad Parameter File"));
}

} // namespace

QString pestImportLogLabel(ScenarioKind kind)
{
    QString label;
    switch (kind) {
    case ScenarioKind::AquiferHydCond: label = QStringLiteral("Model Aquifer Hydraulic Conductivity:"); break;
    case ScenarioKind::AquiferBase: label = QStringLiteral("Model Aquifer Base Elevation:"); break;
    case ScenarioKind::InhomogeneityHydCond: label = QStringLiteral("Inhomogeneity Hydraulic Conductivity:"); break;
    case ScenarioKind::InhomogeneityRecharge: label = QStringLiteral("Inhomogeneity Recharge:"); break;
    case ScenarioKind::LinesinkResistance: label = QStringLiteral("Linesink Resistance:"); break;
    }
    // The labels are all shorter than 50 characters, so the tags line up in one column of the log.
    return label.leftJustified(50, QLatin1Char(' '));
}

PestImportResult ImportPestParameters(Database &db, const QString &runFolder, const QString &baseName,
                                      const QString &solutionName, Prompter &prompter)
{
    PestImportResult result;
    const QString parName = baseName + QStringLiteral(".par");
    if (!runFileExists(runFolder, parName)) {
        prompter.message(lines({QStringLiteral("Parameter File: ") + parName + QStringLiteral(" does not exist."),
                                QStringLiteral("Cannot import PEST optimized parameter values.")}),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("File Not Found"));
        result.outcome = PestImportOutcome::FileMissing;
        return result;
    }
    const PestParameterFile file = readPestParameterFileAt(findRunFile(runFolder, parName));
    // The file was there a moment ago, so this covers one that has vanished since or cannot be
    // opened. It is thrown as an error and not returned as an outcome.
    if (!file.found)
        throw QuarnError(53, QStringLiteral("File not found: ") + parName);
    if (file.empty) {
        prompter.message(lines({QStringLiteral("Parameter File: ") + parName + QStringLiteral(" is empty."),
                                QStringLiteral("Cannot import PEST optimized parameter values.")}),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("File Is Empty"));
        result.outcome = PestImportOutcome::FileEmpty;
        return result;
    }
    if (!file.ok()) {
        refuse(prompter, baseName, file.problemLine, file.problem);
        result.outcome = PestImportOutcome::Refused;
        return result;
    }

    const QList<EstimationParameter> parameters = estimationParameters(db);
    // Which parameter each line sets; the file must name the project's set exactly.
    QHash<QString, int> byName;
    // Both sides of the match go through scenarioTagKey, so names from the file and from the
    // project are compared in the same form.
    for (int i = 0; i < parameters.size(); ++i)
        byName.insert(scenarioTagKey(parameters.at(i).name), i);
    // Runs parallel to file.values, index by index, which is why an unknown name still adds a null
    // entry. The pointers refer into parameters, which must stay alive and unchanged until the
    // updates are done.
    QList<const EstimationParameter *> targets;
    // Marks the parameters the file has named, so that those left out can be found afterwards.
    QList<bool> named(parameters.size(), false);
    int unknown = 0;
    for (const PestParameterValue &v : file.values) {
        const auto found = byName.constFind(scenarioTagKey(v.name));
        if (found == byName.constEnd()) {
            ++unknown;
            targets.append(nullptr);
            continue;
        }
        named[found.value()] = true;
        targets.append(&parameters.at(found.value()));
    }
    // When no name at all matches, the file most likely belongs to other scenarios, so one general
    // message replaces a complaint about a single line. With one unknown name out of three, the
    // loop below reports that line instead. A file with only a header also ends here.
    if (file.values.isEmpty() || unknown == file.values.size()) {
        prompter.message(lines({QStringLiteral("Error Importing Pest Parameters."),
                                QStringLiteral("The Scenarios were not found or "),
                                QStringLiteral("there were no Parameters in the ") + solutionName
                                    + QStringLiteral(".par file."),
                                QStringLiteral("No Parameters were imported.")}),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("No Parameters"));
        result.outcome = PestImportOutcome::NoParameters;
        return result;
    }
    for (int i = 0; i < targets.size(); ++i) {
        if (!targets.at(i)) {
            refuse(prompter, baseName, file.values.at(i).lineNumber,
                   QStringLiteral("the project has no parameter ") + file.values.at(i).name);
            result.outcome = PestImportOutcome::Refused;
            return result;
        }
    }
    for (int i = 0; i < parameters.size(); ++i) {
        if (!named.at(i)) {
            refuse(prompter, baseName, file.values.last().lineNumber + 1,
                   QStringLiteral("the parameter ") + parameters.at(i).name + QStringLiteral(" is missing"));
            result.outcome = PestImportOutcome::Refused;
            return result;
        }
    }

    QStringList logLines;
    // The log says what the project holds: an earlier log goes before the
    // values change, and the new one is written only once they are committed,
    // so that a failed or interrupted import leaves no log claiming values.
    removeRunFile(runFolder, pestImportLogName());
    // An old log that could not be removed stops the import here, before the transaction begins.
    if (runFileExists(runFolder, pestImportLogName()))
        throw QuarnError(75, QStringLiteral("Path/File access error: ") + pestImportLogName());
    {
        // The commit is reached only after every update has run; an exception from one of them
        // leaves the block before it.
        Transaction tx(db);
        for (int i = 0; i < targets.size(); ++i) {
            const EstimationParameter &p = *targets.at(i);
            const PestParameterValue &v = file.values.at(i);
            const ScenarioColumns c = scenarioColumns(p.kind);
            // Table and column names cannot be bound as SQL parameters, so they are set into the
            // text from scenarioColumns, while the value and the tag are bound. IFNULL lets an
            // empty tag match rows where the column is null. One statement may change several
            // rows, as every flagged row with the tag takes the value.
            const int changed = db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 <> 0 AND IFNULL(%4, '') = ? "
                                                          "COLLATE NOCASE")
                                               .arg(QLatin1String(c.table), QLatin1String(c.value),
                                                    QLatin1String(c.flag), QLatin1String(c.tag)),
                                           {v.value, p.tag});
            // A parameter that matched no row gets no log line and no entry in the result.
            if (changed == 0)
                continue;
            // The two aquifer values are also handed back to the caller; the other kinds are
            // changed in the database only.
            if (p.kind == ScenarioKind::AquiferHydCond)
                result.aquiferHydCond = v.value;
            else if (p.kind == ScenarioKind::AquiferBase)
                result.aquiferBase = v.value;
            // The log quotes the number as the file spells it, not reformatted from the double.
            logLines << pestImportLogLabel(p.kind) + p.tag + QStringLiteral(" = ") + v.valueText.trimmed();
        }
        tx.commit();
    }
    QStringList log{QStringLiteral("The following are the optimized parameters read in from the PEST run:"),
                    QString()};
    log << logLines << QString();
    // Set before the write, so the caller has the lines even when the log file cannot be written.
    result.logLines = log;
    try {
        writeWholeFile(joinRunPath(runFolder, pestImportLogName()), crlfText(log));
    } catch (...) {
        result.logFailure = failureFrom(std::current_exception()).description();
    }
    result.outcome = PestImportOutcome::Imported;
    return result;
}

} // namespace quarn
