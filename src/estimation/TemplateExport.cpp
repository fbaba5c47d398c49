#include "estimation/TemplateExport.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "estimation/EstimationFiles.h"
#include "platform/ProgramFolder.h"
#include "solver/input/ModelSize.h"
#include "solver/input/ModelWriteInputFile.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

namespace quarn {

QString templateReminderCaption()
{
    return QStringLiteral("Number of Iterations") + QString(23, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString templateReminderText(bool pest)
{
    const QString program = pest ? QStringLiteral("PEST") : QStringLiteral("UCODE");
    return QStringLiteral("Make sure that \"Number of Iterations (inner loop)\" on the Model>Settings>Solver tab is set to "
                          "the maximum iterations needed (as anticipated) and use the associated Advanced button to "
                          "set solver convergence criteria. Make sure that the file\"convergence.tab\" resides in the "
                          "working directory for the ")
           + program + QStringLiteral(" controlled QUARN runs.");
}

QString templateReminderDontShowText()
{
    return QStringLiteral("Don't show this message again during this modeling session");
}

QString ucodeScriptName()
{
    return programExecutableName(QStringLiteral("Q-UCODE.bat"));
}

QString ucodeModelCommand()
{
    return QStringLiteral("./") + ucodeScriptName();
}

std::optional<QString> ToolsExportQuarn(bool pest, SolverSession &session, const TemplateExportServices &services)
{
    Prompter &prompter = *services.prompter;
    // The estimator runs the solver in the run-file folder on the run files of
    // the base name: they are the solution's folder and name from here on.
    QString folder = session.runFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString base = session.runBaseName;
    QString fileName = folder + base + QStringLiteral(".tpl");
    try {
        Database &db = openProject(session.write.database);
        if (!isValidRunBaseName(base))
            throw QuarnError(52, QStringLiteral("Bad file name or number: ") + base);
        session.write.solutionPath = folder;
        session.write.solutionName = base;
        session.write.baseName = base;

        // The origin and reference head a solve would fix, so that the
        // template is the command file of a solve.
        ModelFixOriginAndReferenceHead(db, session.params, session.write, prompter);
        services.invalidateSolution();

        if (services.reminder && !services.reminder->dontShow(pest))
            services.reminder->remind(pest);

        // Neither the contour grid nor the traces: the estimator only needs
        // the extract file, and each trial run would compute them again.
        ModelParameters params = session.params;
        if (params.CONTOURShow > 0)
            params.CONTOURShow = -params.CONTOURShow;
        params.TRACECompute = 0;
        const bool savedGrid = session.write.validGrid;
        const bool savedPath = session.write.validPath;
        session.write.validGrid = false;
        session.write.validPath = false;

        SolverWriteServices write;
        write.prompter = &prompter;
        write.parameterName = parameterNames(estimationParameters(db));
        const bool written = ModelWriteInputFile(pest ? 4 : 5, false, false, params, session.write, write);
        session.write.validGrid = savedGrid;
        session.write.validPath = savedPath;
        if (!written)
            return std::nullopt; // the writer has shown its box

        fileName.chop(4);
        if (!pest) {
            const qint64 size = ModelGetSize(db, session.write.coupling, false, prompter);
            session.EstimatedEquationCount = size;
            writeShellScript(joinRunPath(folder, ucodeScriptName()), shellScriptText(solverCommandLine(size, base)));
        }
        return fileName;
    } catch (...) {
        ShowUnhandledError(prompter, QStringLiteral("ToolsExportQuarn"), FailureForm::Long,
                           failureFrom(std::current_exception()));
        return std::nullopt;
    }
}

} // namespace quarn
