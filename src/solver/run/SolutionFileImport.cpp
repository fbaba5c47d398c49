/*
 * Lets the user pick a saved solution and makes it the session's current one, in two separate
 * steps. chooseSolutionFile only asks, until it has an existing file or a cancel, and leaves the
 * session alone. takeSolutionFile then writes the name, folder and flags that later solver steps
 * read from the session.
 */
#include "solver/run/SolutionFileImport.h"

#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QFileInfo>

namespace quarn {

QString chooseSolutionFile(Prompter &prompter, const QString &runFolder, const QString &baseName)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Import Solution File");
    request.startFolder = runFolder;
    // quarn1 writes "<base>.SOL": the preset names the file that is there,
    // whatever its letter case, so that Open on it finds it.
    request.fileName = QFileInfo(findRunFile(runFolder, baseName + QStringLiteral(".sol"))).fileName();
    request.filter = QStringLiteral("Project Database Files (*.sol)|*.sol");
    request.defaultExtension = QStringLiteral("sol");
    // Only a cancelled dialog or an existing file ends the loop.
    for (;;) {
        const QString chosen = prompter.openFile(request);
        if (chosen.isEmpty())
            return QString();
        // isFile is false for a folder as well as for a missing name, so both are asked again.
        if (QFileInfo(chosen).isFile())
            return chosen;
        prompter.message(QStringLiteral("File does not exist: \r") + chosen + QStringLiteral("\rPlease choose a different."),
                         MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

void takeSolutionFile(const QString &path, const QString &baseName, SolverSession &session)
{
    const QString name = GetNameFromFile(path);
    // Drops the four characters of the extension: "BASE.SOL" has 8, so left(4) gives "BASE".
    session.write.solutionName = name.left(name.size() - 4);
    session.write.solutionPath = GetPathFromFile(path);
    session.flags.validSolution = true;
    session.flags.alternative = false; // quarn1's own solution file
    const QString folder = session.write.solutionPath;
    if (runFileExists(folder, baseName + QStringLiteral(".grd")))
        session.flags.validGrid = true;
    if (runFileExists(folder, baseName + QStringLiteral(".ctr")))
        session.flags.validContour = true;
    if (runFileExists(folder, baseName + QStringLiteral(".pth")))
        session.flags.validPath = true;
}

} // namespace quarn
