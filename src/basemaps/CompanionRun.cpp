/*
 * Runs a companion program to its end and condenses the result into an outcome with a text for the
 * user, and replaces a file by a complete copy of another. Callers typically run the program on
 * work files first and then move its output into place with replaceFileWithCopy().
 */
#include "basemaps/CompanionRun.h"

#include "platform/ProcessRunner.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include "base/SaveFile.h"

namespace quarn {

CompanionOutcome runCompanionProgram(ProcessRunner &runner, const QString &programName,
                                     const QStringList &arguments, const QString &workingFolder)
{
    ProcessRequest request;
    request.program = programExecutable(programName);
    request.arguments = arguments;
    request.workingFolder = workingFolder;
    request.captureOutput = true;
    const ProcessResult result = runner.runAndWait(request);
    CompanionOutcome outcome;
    outcome.started = result.started;
    outcome.succeeded = result.succeeded();
    // The output is kept after a success as well; the branches below replace it only where it is
    // empty or would mislead.
    outcome.message = QString::fromLocal8Bit(result.output).trimmed();
    if (!result.started) {
        outcome.message = programName + QStringLiteral(" could not be started");
        if (!result.errorText.isEmpty())
            outcome.message += QStringLiteral(": ") + result.errorText;
    } else if (result.stopped) {
        // What it wrote before the stop is no verdict on the input.
        outcome.message = programName + QStringLiteral(" was stopped before it ended");
    } else if (!outcome.succeeded && outcome.message.isEmpty()) {
        // Reached only when the program failed without printing anything, so its own explanation
        // is never overwritten here.
        outcome.message = result.crashed ? programName + QStringLiteral(" ended abnormally")
                                         : programName + QStringLiteral(" ended with exit code %1").arg(result.exitCode);
    }
    return outcome;
}

bool replaceFileWithCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // A read error must be told apart from the end of the file, or a truncated copy would be
        // committed over the target.
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    // The target changes only at this point, so a failed commit is a failed copy.
    return out.commit();
}

} // namespace quarn
