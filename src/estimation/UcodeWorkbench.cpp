/*
 * Writes and deletes the UCODE set in the run-file folder and describes the command that starts
 * UCODE. Writing runs as a chain: the refusals, the removal of an earlier set, the template, then
 * the files that refer to it, where a failed step stops the later ones. The names are all built
 * from the base name, apart from the script's, so the files can find one another in the one
 * folder.
 */
#include "estimation/UcodeWorkbench.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "estimation/EstimationFiles.h"
#include "estimation/Observations.h"
#include "estimation/PestFiles.h"
#include "estimation/TemplateExport.h"
#include "estimation/UcodeFiles.h"
#include "platform/ProgramFolder.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QDateTime>

namespace quarn {

// The .fnc file is listed whether or not the project has recharge parameters, so a listed file may
// not exist.
QStringList UcodeWorkbench::inputNames() const
{
    return {mBase + QStringLiteral(".fnc"), mBase + QStringLiteral(".tpl"), mBase + QStringLiteral(".pre"),
            mBase + QStringLiteral(".uni"), mBase + QStringLiteral(".ext"), ucodeScriptName()};
}

// deleteAll removes these names as well, so an extension added here is also deleted there.
QStringList UcodeWorkbench::outputNames() const
{
    QStringList names;
    for (const char *ext : {"._ck", "._ot", "._os", "._r", "._st"})
        names << mBase + QLatin1String(ext);
    return names;
}

MsgIcon UcodeWorkbench::inputPromptIcon() const
{
    return MsgIcon::None;
}

MsgIcon UcodeWorkbench::donePromptIcon() const
{
    return MsgIcon::Question;
}

bool UcodeWorkbench::editableName(const QString &name) const
{
    // Compared exactly: a name ending ".PRE" stays read-only.
    return name.endsWith(QLatin1String(".pre")) || name.endsWith(QLatin1String(".uni"));
}

QString UcodeWorkbench::manualPath() const
{
    // The path is joined without a separator and relies on programFolder() ending in a slash.
    return programFolder() + QStringLiteral("Documents/ucode_manual.pdf");
}

// Only describes the process. The working folder must be the run-file folder, because the base
// name is passed without a path and the universal file calls the model as "./q-ucode.sh".
ProcessRequest UcodeWorkbench::estimatorRequest() const
{
    ProcessRequest request;
    request.program = programExecutable(QStringLiteral("perl"));
    request.arguments = {programFolder() + QStringLiteral("ucode.pl"), mBase};
    request.workingFolder = mRunFolder;
    return request;
}

void UcodeWorkbench::writeInputFiles()
{
    try {
        BusyScope busy(mContext.host);
        // The refusals come before any deletion, so a refused project keeps its earlier set.
        if (!readyToWrite(QStringLiteral("UCODE")) || refusedForUcode())
            return;
        const QStringList older{mBase + QStringLiteral(".tpl"), mBase + QStringLiteral(".fnc"),
                                mBase + QStringLiteral(".uni"), mBase + QStringLiteral(".pre"),
                                mBase + QStringLiteral(".ext"), ucodeScriptName()};
        // One file of an earlier set is enough; deleteAll deals with the whole set, so the loop
        // stops there and the user is asked once.
        for (const QString &name : older)
            if (runFileExists(mRunFolder, name)) {
                deleteAll();
                break;
            }

        // False selects the UCODE form. The template comes first because the function and prepare
        // files refer to it.
        bool written = exportTemplate(false);
        bool fnc = false;
        if (written)
            written = trapFailures(prompter(), QStringLiteral("UCODE_WriteFNC"), FailureForm::Long, [&] {
                const QList<EstimationParameter> parameters = estimationParameters(db());
                const QStringList lines =
                    ucodeFunctionFileLines(parameters, rechargeRowCounts(db(), parameters), mBase);
                // Leaves only the lambda: with no recharge parameter fnc stays false, and the
                // prepare file says "F no".
                if (lines.isEmpty())
                    return;
                writeWholeFile(mRunFolder + mBase + QStringLiteral(".fnc"), crlfText(lines));
                // Set after the write, so that the prepare file says "F YES" only when the
                // function file is there.
                fnc = true;
            });
        if (written)
            written = trapFailures(prompter(), QStringLiteral("UCODE_WritePRE"), FailureForm::Long, [&] {
                writeWholeFile(mRunFolder + mBase + QStringLiteral(".pre"),
                               crlfText(ucodePrepareFileLines(estimationParameters(db()), mBase, fnc,
                                                              QDateTime::currentDateTime())));
            });
        if (written)
            written = trapFailures(prompter(), QStringLiteral("ToolsWriteUNI"), FailureForm::Long, [&] {
                // This step and the next load the observations through the same function, which
                // keeps the labels of the two files alike.
                writeWholeFile(mRunFolder + mBase + QStringLiteral(".uni"),
                               crlfText(ucodeUniversalFileLines(loadObservations(db()), QDate::currentDate())));
            });
        if (written)
            written = trapFailures(prompter(), QStringLiteral("WriteEXT"), FailureForm::Long, [&] {
                writeWholeFile(mRunFolder + mBase + QStringLiteral(".ext"),
                               crlfText(ucodeExtractFileLines(loadObservations(db()), mBase, QDate::currentDate())));
            });
        // Stands before the test of written, so it is reached after a failed step too.
        busy.done();
        if (!written)
            return;
        // Lists what this run wrote, with .fnc only if it was needed; the script belongs to the
        // template export.
        QStringList names{mBase + QStringLiteral(".tpl")};
        if (fnc)
            names << mBase + QStringLiteral(".fnc");
        names << mBase + QStringLiteral(".pre") << mBase + QStringLiteral(".uni") << mBase + QStringLiteral(".ext")
              << ucodeScriptName();
        reportWritten(names, QStringLiteral("Write UCODE"));
    } catch (...) {
        ShowUnhandledError(prompter(), QStringLiteral("UCODE_WriteUCODE"), FailureForm::Long,
                           failureFrom(std::current_exception()));
    }
}

bool UcodeWorkbench::refusedForUcode()
{
    // The PEST set's refusals, naming UCODE: UCODE takes no observation
    // name twice, needs observations, and perturbs each parameter by a
    // fraction of its value (a conductivity by its logarithm).
    Database &database = db();
    // An empty text means no objection. The parameters are checked only when the observations
    // pass, so the user sees one problem at a time.
    QString text = observationProblemText(loadObservations(database), formName());
    if (text.isEmpty())
        text = unestimableText(estimationParameters(database), formName());
    if (text.isEmpty())
        return false;
    prompter().message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Bad Entry"));
    return true;
}

void UcodeWorkbench::deleteAll()
{
    if (!confirmDeleteAll())
        return;
    deleteFiles({mBase + QStringLiteral(".pre"), mBase + QStringLiteral(".ext"), mBase + QStringLiteral(".uni"),
                 mBase + QStringLiteral(".tpl"), mBase + QStringLiteral(".fnc"), ucodeScriptName()});
    // The results go with the inputs, so that no output of an earlier run is left beside a new
    // set.
    deleteFiles(outputNames());
    resetViewer();
}

} // namespace quarn
