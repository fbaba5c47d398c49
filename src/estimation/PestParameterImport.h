#pragma once

// The import of PEST's estimated parameters: the values of <base>.par
// written back into every row where the parameter's tag is in play (the
// `Model` row, the inhomogeneities, the line-sink strings), with the log
// PEST2QUARN.log of what was taken.
//
// The file is matched against the project's parameters as the set was
// written (ScenarioParameters.h): each name of the file must be one of them
// and each of them must be in the file.  A file that is not whole, names a
// parameter the project does not have or lacks one it has is refused with a
// message, and nothing changes; otherwise every value is written in one
// transaction, so the project never holds half an import.  The log is
// written after the commit (an earlier log removed before it), so that no
// log claims values the project does not hold.

#include "estimation/ScenarioParameters.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

class Database;
class Prompter;

enum class PestImportOutcome {
    FileMissing, // "File Not Found": the import button goes off
    FileEmpty,   // "File Is Empty": the import button goes off
    Refused,     // the file is not whole or does not match: a box, nothing changed
    NoParameters, // only the header, or none of the project's parameters: "No Parameters"
    Imported     // written back, the log written
};

struct PestImportResult
{
    PestImportOutcome outcome = PestImportOutcome::FileMissing;
    QStringList logLines; // the log's lines (the file's content), when imported
    // Why the log could not be written after the values were committed;
    // empty when it was.
    QString logFailure;
    // The two model-wide values when they took one: the live model settings'
    // boxes show them (as plain text).
    std::optional<double> aquiferHydCond;
    std::optional<double> aquiferBase;
};

// The 50-character label of a kind in the log.
QString pestImportLogLabel(ScenarioKind kind);
// "PEST2QUARN.log"
inline QString pestImportLogName() { return QStringLiteral("PEST2QUARN.log"); }

// Reads <runFolder>/<baseName>.par, shows the import's boxes for a missing or
// empty file and for no parameters, and a refusal box for a file that does
// not match; on success writes the values and the log <runFolder>/PEST2QUARN.log.
// `solutionName` names the file in the "No Parameters" box.  Throws QuarnError
// on a database or file failure before the commit (nothing is changed then).
PestImportResult ImportPestParameters(Database &db, const QString &runFolder, const QString &baseName,
                                      const QString &solutionName, Prompter &prompter);

} // namespace quarn
