#pragma once

// How the base-map tools run their companion programs (the converters and
// the reprojection programs of the program folder).
//
// Each program is started through the process runner with an argument vector
// and a working folder (the command lines of the classic program become the
// vectors word by word), and waited for without a time limit.  A program that
// cannot be started, or ends with another exit code than 0, has failed: its
// own message (what it printed) goes into the failure's text, so the user
// learns what went wrong instead of a result that is silently missing.
//
// Work files live in a private temporary folder of the run (QTemporaryDir),
// never under a fixed name in a shared folder, so that two runs cannot meet.

#include <QString>
#include <QStringList>

namespace quarn {

class ProcessRunner;
class Prompter;

// The remembered start folders of the file dialogs (entries of the open
// project's QUARN.def).  Folders come back ending in "/".
class FolderMemory
{
public:
    virtual ~FolderMemory() = default;
    virtual QString read(const QString &entry) = 0;
    virtual void record(const QString &entry, const QString &folder) = 0;
};

// What the base-map tools need of the program around them.
struct CompanionContext
{
    Prompter &prompter;
    ProcessRunner &runner;
    FolderMemory &folders;
};

struct CompanionOutcome
{
    bool started = false;
    bool succeeded = false;
    // The program's own words (or why it did not start), trimmed; empty when
    // it said nothing.
    QString message;
};

// Runs programName (a classic name such as "MAPREPROJ.EXE", mapped by
// programExecutable()) with arguments in workingFolder and waits for it.
CompanionOutcome runCompanionProgram(ProcessRunner &runner, const QString &programName,
                                     const QStringList &arguments, const QString &workingFolder);

// Copies source over target: the copy is written beside target under a
// temporary name and renamed over it only when complete, so that target is
// never lost or left half-written.  False when it could not be done (target
// is then as it was).
bool replaceFileWithCopy(const QString &source, const QString &target);

} // namespace quarn
