/*
 * Takes one base name through a PEST estimation: the input set is written into the run folder,
 * pestchek.exe or pest.exe is pointed at it, and the resulting .par file goes to the import. Two
 * flags carry the state between these steps. load() sets both from the files on disk, a completely
 * written set turns running on, and afterRun() looks again for the .par file. A missing or empty
 * .par file turns importing off, and deleteAll() turns both off. Failures inside a step end in a
 * message box, so callers get at most a bool.
 */
#include "estimation/PestWorkbench.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "estimation/EstimationFiles.h"
#include "estimation/Observations.h"
#include "estimation/PestFiles.h"
#include "estimation/PestParameterImport.h"
#include "estimation/TemplateExport.h"
#include "platform/ProgramFolder.h"
#include "settings/ModelSettingsForm.h"
#include "solver/input/ModelSize.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QFileInfo>

namespace quarn {

// These four names serve twice: load() allows a run only when each of them exists, and deleteAll()
// removes them. A name added here must therefore also be written by writeInputFiles(), or the run
// stays off after the next load.
QStringList PestWorkbench::inputNames() const
{
    return {mBase + QStringLiteral(".pst"), mBase + QStringLiteral(".ins"), mBase + QStringLiteral(".tpl"),
            pestScriptName()};
}

QStringList PestWorkbench::outputNames() const
{
    // With the base "demo" this gives demo.cnd to demo.seo. The import log is added apart because
    // its name is fixed and does not contain the base.
    QStringList names;
    for (const char *ext : {".cnd", ".par", ".rec", ".res", ".rst", ".sen", ".seo"})
        names << mBase + QLatin1String(ext);
    names << pestImportLogName();
    return names;
}

bool PestWorkbench::load()
{
    EstimatorWorkbench::load();
    return trapFailures(prompter(), QStringLiteral("PEST_Form_Load"), FailureForm::Long, [&] {
        // One absent file is enough to keep the run off: with .pst, .ins and .tpl there but no
        // script, the result is false. The && also stops looking in the folder after the first
        // miss.
        bool all = true;
        for (const QString &name : inputNames())
            all = all && runFileExists(mRunFolder, name);
        mRunEnabled = all;
        // Enabled while there is a file to import; a file that is not a
        // result is refused on the click, with the reason.
        mImportEnabled = runFileExists(mRunFolder, resultFileName());
    });
}

MsgIcon PestWorkbench::inputPromptIcon() const
{
    return MsgIcon::Question;
}

MsgIcon PestWorkbench::donePromptIcon() const
{
    return MsgIcon::None;
}

// Of the set only the control file counts as editable, in any letter case, so "DEMO.PST" passes
// while "demo.tpl" does not.
bool PestWorkbench::editableName(const QString &name) const
{
    return name.endsWith(QLatin1String(".pst"), Qt::CaseInsensitive);
}

QString PestWorkbench::manualPath() const
{
    return mContext.applicationDataFolder + QStringLiteral("PEST manual.pdf");
}

ProcessRequest PestWorkbench::estimatorRequest() const
{
    ProcessRequest request;
    // The program comes from the program folder but works in the run folder, so the bare base
    // name, without path or extension, is enough for PEST to find its files.
    request.program = programExecutable(QStringLiteral("pest.exe"));
    request.arguments = {mBase};
    request.workingFolder = mRunFolder;
    return request;
}

void PestWorkbench::afterRun()
{
    // The import itself says why a file this run did not finish is refused.
    mImportEnabled = runFileExists(mRunFolder, resultFileName());
}

// The checks run in a fixed order and the first one with a text wins, so the user sees one box at
// a time. The observations are loaded once for two of the checks; the parameters are read only
// when the first check finds nothing.
bool PestWorkbench::refusedForPest()
{
    Database &database = db();
    const QList<Observation> observations = loadObservations(database);
    QString text = pestObservationProblemText(observations);
    if (text.isEmpty())
        text = pestUnestimableText(estimationParameters(database));
    if (text.isEmpty())
        text = pestWeightProblemText(observations);
    if (text.isEmpty())
        return false;
    prompter().message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Bad Entry"));
    return true;
}

bool PestWorkbench::writeInstructionFile()
{
    return trapFailures(prompter(), QStringLiteral("PEST_WriteINS"), FailureForm::Long, [&] {
        // Folder and file name are simply joined, so mRunFolder must already end with a separator.
        writeWholeFile(mRunFolder + mBase + QStringLiteral(".ins"),
                       crlfText(pestInstructionFileLines(loadObservations(db()))));
    });
}

bool PestWorkbench::writeControlFile()
{
    return trapFailures(prompter(), QStringLiteral("PEST_WritePST"), FailureForm::Long, [&] {
        Database &database = db();
        writeWholeFile(mRunFolder + mBase + QStringLiteral(".pst"),
                       crlfText(pestControlFileLines(estimationParameters(database), loadObservations(database), mBase)));
        // The model command: the solver on the command file PEST has just
        // written, with the size estimate of now.
        const qint64 size = ModelGetSize(database, mContext.session->write.coupling, false, prompter());
        // The session gets the very number that goes into the script's command line, so the two
        // agree until the next estimate.
        mContext.session->EstimatedEquationCount = size;
        writeShellScript(mRunFolder + pestScriptName(), shellScriptText(solverCommandLine(size, mBase)));
    });
}

void PestWorkbench::writeInputFiles()
{
    try {
        BusyScope busy(mContext.host);
        if (!readyToWrite(QStringLiteral("PEST")) || refusedForPest())
            return;
        // Each step reports its own failure; a set with a failed file is not
        // reported as written.
        const bool written = exportTemplate(true) && writeInstructionFile() && writeControlFile();
        // Ended before the report, so that the busy state does not last while its box is open.
        busy.done();
        if (!written)
            return;
        reportWritten({mBase + QStringLiteral(".tpl"), mBase + QStringLiteral(".ins"), mBase + QStringLiteral(".pst"),
                       pestScriptName()},
                      QStringLiteral("Write PEST"));
        mRunEnabled = true;
    } catch (...) {
        // current_exception() has a value only while the exception is being handled, so the call
        // must stay inside this catch block.
        ShowUnhandledError(prompter(), QStringLiteral("PEST_WritePEST"), FailureForm::Long,
                           failureFrom(std::current_exception()));
    }
}

void PestWorkbench::runChecker()
{
    trapFailures(prompter(), QStringLiteral("PEST_Pestcheck"), FailureForm::Long, [&] {
        savePrompt(MsgIcon::Question);
        // A report of an earlier check must not pass for this one's.
        removeRunFile(mRunFolder, checkerReportName());
        ProcessRequest request;
        request.program = programExecutable(QStringLiteral("pestchek.exe"));
        request.arguments = {mBase};
        request.workingFolder = mRunFolder;
        request.captureOutput = true;
        if (mContext.host)
            mContext.host->setBusy(true);
        const ProcessResult result = mContext.runner->runAndWait(request);
        if (mContext.host)
            mContext.host->setBusy(false);
        if (result.started)
            writeWholeFile(mRunFolder + checkerReportName(), result.output);
        QString missing;
        // The file test comes first, so an absent program is named as missing and not as one that
        // failed to start. The text is used only when there is no report to show.
        if (!QFileInfo(request.program).isFile())
            missing = QStringLiteral("\r") + missingProgramText(request.program);
        else if (!result.started)
            missing = QStringLiteral("\r") + request.program + QStringLiteral(" could not be started: ") + result.errorText;
        // The old report was removed above and a new one is written only if the program started,
        // so the file's existence is the test for success. The exit code plays no part.
        if (runFileExists(mRunFolder, checkerReportName())) {
            mKind = Kind::Neither;
            showFile(checkerReportName());
            // Set after showFile(), so that the report ends up unchanged and not editable whatever
            // showFile() left in these fields.
            mFileChanged = false;
            mEditable = false;
        } else {
            prompter().message(QStringLiteral("Error running the Pestcheck utility.\rPestcheck did not return any "
                                              "information.")
                                   + missing,
                               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Pestcheck Failed"));
        }
    });
}

// Unsaved edits are dealt with first, then the age of the .par file, and only then is the project
// touched. ImportPestParameters() shows its own boxes for the outcomes that change nothing, so the
// switch below only decides about the button.
void PestWorkbench::importParameters()
{
    trapFailures(prompter(), QStringLiteral("PEST_ImportPEST"), FailureForm::Long, [&] {
        savePrompt(MsgIcon::Question);
        // A parameter file the last run did not write (or did not finish)
        // is not its result, whatever the file says.
        const QString stale = staleResultReason();
        if (!stale.isEmpty()) {
            // The button stays: a parameter file written later (by a run
            // outside the program) is judged anew on the next click.
            prompter().message(QStringLiteral("Error Importing Pest Parameters.\r") + stale
                                   + QStringLiteral("\rNo Parameters were imported."),
                               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Bad Parameter File"));
            return;
        }
        const PestImportResult result = ImportPestParameters(db(), mRunFolder, mBase, mBase, prompter());
        switch (result.outcome) {
        case PestImportOutcome::FileMissing:
        case PestImportOutcome::FileEmpty: mImportEnabled = false; return;
        // The button stays on here, because the file exists and may be replaced by one that
        // matches.
        case PestImportOutcome::Refused:
        case PestImportOutcome::NoParameters: return;
        case PestImportOutcome::Imported: break;
        }
        // The live boxes are brought up to date before the log is looked at, because the values
        // are committed even when the log failed. Each optional is set only if the import wrote
        // that value, so an untouched box keeps its text.
        ModelSettingsForm *settings = mContext.host ? mContext.host->modelSettings() : nullptr;
        if (settings && settings->isLoaded()) {
            if (result.aquiferHydCond)
                settings->setText(SettingsBox::HydCond, ModelSettingsForm::fieldText(*result.aquiferHydCond));
            if (result.aquiferBase)
                settings->setText(SettingsBox::Base, ModelSettingsForm::fieldText(*result.aquiferBase));
        }
        if (!result.logFailure.isEmpty()) {
            // The values are in; only the log is missing.
            ShowUnhandledError(prompter(), QStringLiteral("PEST_ImportPEST"), FailureForm::Long, result.logFailure);
            return;
        }
        showFile(pestImportLogName());
        mInputSelection.clear();
        mOutputSelection = pestImportLogName();
        mEditable = false;
        mFileChanged = false;
        prompter().message(QStringLiteral("The optimized parameters listed in ") + pestImportLogName()
                               + QStringLiteral(", now shown,\rhave been imported into the project and are now its "
                                                "current values.\rThey can also be viewed in the Model > Implement "
                                                "Scenario dialog."),
                           MsgButtons::Ok, MsgIcon::Information, QStringLiteral("PEST Parameters Imported"));
    });
}

void PestWorkbench::deleteAll()
{
    if (!confirmDeleteAll())
        return;
    deleteFiles(inputNames() + outputNames());
    resetViewer();
    // With the whole set and the .par file among the deleted names, there is nothing left to run
    // or import.
    mRunEnabled = false;
    mImportEnabled = false;
}

} // namespace quarn
