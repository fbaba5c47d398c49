/*
 * Drives an estimator's window: it lists the input and output files of the run folder, shows and
 * saves them in a text viewer, checks the project before input files are written, and runs the
 * estimator. What differs between PEST and UCODE comes from functions such as formName() and
 * inputNames(), so the steps here are shared. The viewer's text, path, kind and change flag belong
 * together: a double click offers to save the old file before it loads the next. runEstimator
 * leaves a run record, from which staleResultReason tells whether a result file came from that
 * run.
 */
#include "estimation/EstimatorWorkbench.h"

#include "base/CodePage1252.h"
#include "base/FailureReport.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "estimation/EstimationFiles.h"
#include "estimation/Observations.h"
#include "estimation/ScenarioParameters.h"
#include "estimation/TemplateExport.h"
#include "platform/ProgramFolder.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quarn {

EstimatorWorkbench::EstimatorWorkbench(const EstimatorContext &context) : mContext(context)
{
    if (mContext.session) {
        mRunFolder = mContext.session->runFolder;
        // Other functions join folder and file name directly, so the slash must be there. An empty
        // folder stays empty, since a lone slash would mean the root of the file system.
        if (!mRunFolder.isEmpty() && !mRunFolder.endsWith(QLatin1Char('/')))
            mRunFolder += QLatin1Char('/');
        mBase = mContext.session->runBaseName;
    }
}

Database &EstimatorWorkbench::db() const
{
    return openProject(mContext.database);
}

Prompter &EstimatorWorkbench::prompter() const
{
    return *mContext.prompter;
}

QString EstimatorWorkbench::caption() const
{
    if (formName() == QLatin1String("PEST"))
        return QStringLiteral("PEST: Parameter Estimation") + QString(119, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
    return QStringLiteral("UCODE: Computer Code for Universal Inverse Modeling") + QString(79, QLatin1Char(' '))
           + QStringLiteral("(F1 for Help)");
}

// Gives names such as PEST_Save for the failure boxes.
QString EstimatorWorkbench::failureName(const QString &handler) const
{
    return formName() + QLatin1Char('_') + handler;
}

// Starts with an empty viewer and no selection. Unsaved text is dropped without a question.
bool EstimatorWorkbench::load()
{
    resetViewer();
    mInputSelection.clear();
    mOutputSelection.clear();
    return true;
}

QString EstimatorWorkbench::path(const QString &name) const
{
    return findRunFile(mRunFolder, name);
}

QStringList EstimatorWorkbench::present(const QStringList &names) const
{
    // A file list of the folder with these exact names, whatever their letter case.
    QStringList found;
    // QDir takes an empty path as the current directory, whose files have nothing to do with the
    // run.
    if (mRunFolder.isEmpty())
        return found;
    const QStringList entries = QDir(mRunFolder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries)
        for (const QString &name : names)
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                // The folder's own spelling is returned, not the spelling asked for.
                found << entry;
                // One match is enough; going on could list the entry twice if two of the names
                // differed in letter case alone.
                break;
            }
    std::sort(found.begin(), found.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return found;
}

QStringList EstimatorWorkbench::inputList() const
{
    return present(inputNames());
}

QStringList EstimatorWorkbench::outputList() const
{
    return present(outputNames());
}

bool EstimatorWorkbench::confirmDeleteAll()
{
    return prompter().message(QStringLiteral("Warning: All Input and Output Files of the latest\r") + formName()
                                  + QStringLiteral(" run will be deleted from the working directory.\r\r"
                                                   "Do you wish to Continue?"),
                              MsgButtons::YesNo, MsgIcon::Question,
                              QStringLiteral("Delete ") + formName() + QStringLiteral(" Files?"))
        == MsgAnswer::Yes;
}

// Forgets the shown file without asking about changes, so a caller that wants to keep them must
// run savePrompt first.
void EstimatorWorkbench::resetViewer()
{
    mText.clear();
    mCurrentPath.clear();
    mKind = Kind::None;
    mFileChanged = false;
    mEditable = false;
    mLabel = QStringLiteral("File: ");
}

void EstimatorWorkbench::savePrompt(MsgIcon icon)
{
    // Without changes no box appears. Answering No leaves the flag set; the double-click handlers
    // clear it once the next file has taken over.
    if (!mFileChanged)
        return;
    if (prompter().message(QStringLiteral("You have made changes to the ") + mLabel
                               + QStringLiteral("\rWould you like to save these changes?"),
                           MsgButtons::YesNo, icon, QStringLiteral("Save Changes"))
        == MsgAnswer::Yes)
        save();
}

// Loads a file into the viewer and returns true when its contents are shown. The caller sets mKind
// beforehand, as it decides which list keeps its selection.
bool EstimatorWorkbench::showFile(const QString &name)
{
    bool loaded = false;
    mText.clear();
    mEditable = false;
    trapFailures(prompter(), failureName(QStringLiteral("ShowFile")), FailureForm::Long, [&] {
        const QString file = path(name);
        const QStringList lines = readFileLines(file);
        // Line ends are not counted, so the sum is slightly below the file's size.
        qint64 total = 0;
        for (const QString &line : lines)
            total += line.size();
        if (total > kViewerLimit) {
            if (mContext.host)
                mContext.host->openTextViewer(file);
            // The notice takes the place of the contents, and loaded stays false so that it cannot
            // be made editable.
            mText = QStringLiteral("File ") + name + QStringLiteral(" was too large to display here... using notepad.");
            return;
        }
        if (mContext.host)
            mContext.host->setBusy(true);
        mText = lines.join(QLatin1Char('\n'));
        if (mContext.host)
            mContext.host->setBusy(false);
        mLabel = QStringLiteral("File: ") + mRunFolder + QFileInfo(file).fileName();
        mCurrentPath = file;
        // The two lists act as one choice: showing an output file clears the input selection and
        // the other way round.
        if (mKind == Kind::Output)
            mInputSelection.clear();
        else if (mKind == Kind::Input)
            mOutputSelection.clear();
        else {
            mInputSelection.clear();
            mOutputSelection.clear();
        }
        // Set as the last step, so that a failure anywhere above reports the file as not loaded.
        loaded = true;
    });
    return loaded;
}

void EstimatorWorkbench::inputDoubleClicked(const QString &name)
{
    trapFailures(prompter(), failureName(QStringLiteral("InputFileList")), FailureForm::Long, [&] {
        // Must come first: saving uses mText and mCurrentPath, which showFile replaces with those
        // of the new file.
        savePrompt(inputPromptIcon());
        mKind = Kind::Input;
        mInputSelection = name;
        // mKind and the selection are already set here, because showFile relies on them to clear
        // the other list.
        const bool loaded = showFile(name);
        mFileChanged = false;
        // Only the hand-editable inputs; the others are written by the program.
        mEditable = loaded && editableName(name);
    });
}

void EstimatorWorkbench::outputDoubleClicked(const QString &name)
{
    trapFailures(prompter(), failureName(QStringLiteral("OutputFileList")), FailureForm::Long, [&] {
        savePrompt(MsgIcon::Question);
        mKind = Kind::Output;
        mOutputSelection = name;
        showFile(name);
        mFileChanged = false;
        // Output files are the estimator's results and stay read-only, even when they loaded well.
        mEditable = false;
    });
}

void EstimatorWorkbench::textEdited(const QString &text)
{
    // Text equal to the stored one is no edit, so a notice that merely repeats what showFile
    // loaded does not raise the save question.
    if (text == mText)
        return;
    mText = text;
    mFileChanged = true;
}

// Writes the viewer's text back to the file it came from. Returns false when no file is shown or
// the write failed; the failure box is shown here, so callers need not report it.
bool EstimatorWorkbench::save()
{
    if (mCurrentPath.isEmpty())
        return false;
    try {
        if (mContext.host)
            mContext.host->setBusy(true);
        QString text = mText;
        // The viewer holds line feeds between lines and none after the last. The lines a and b are
        // held as a, LF, b and are written as a, CR LF, b, CR LF.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        writeWholeFile(mCurrentPath, toCp1252(text + QStringLiteral("\r\n")));
        if (mContext.host)
            mContext.host->setBusy(false);
        // Cleared after the write has succeeded, so that a failed save still counts as unsaved.
        mFileChanged = false;
        return true;
    } catch (...) {
        if (mContext.host)
            mContext.host->setBusy(false);
        const QuarnError error = failureFrom(std::current_exception());
        const QString name = QStringLiteral("Unhandled error in ") + failureName(QStringLiteral("Save"));
        const QString unstable = QStringLiteral("QUARN may have become unstable.  For best results, exit QUARN and restart");
        const QString persists = QStringLiteral("If the problem persists, contact the authors");
        QStringList lines;
        // Both texts say the same, but PEST names the error in the second line and UCODE in the
        // last.
        if (formName() == QLatin1String("PEST"))
            lines << name << error.description() << QStringLiteral("Could not save file!") << QString() << unstable
                  << persists;
        else
            lines << name << QString() << QStringLiteral("Could not save file!") << QString() << unstable << persists
                  << error.description();
        prompter().message(lines.join(QLatin1Char('\r')), MsgButtons::Ok, MsgIcon::None, unhandledErrorTitle());
        return false;
    }
}

void EstimatorWorkbench::done()
{
    savePrompt(donePromptIcon());
}

void EstimatorWorkbench::viewManual()
{
    const QString manual = manualPath();
    const QFileInfo info(manual);
    // The box names what failed: the manual that is not where it is looked
    // for, or the desktop's opener.
    QString failure;
    if (!FileExists(manual)) {
        // An installation left without the manual: a plain box names it.
        prompter().message(QStringLiteral("The manual %1 was not found in the folder %2/.")
                               .arg(info.fileName(), info.absolutePath()),
                           MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Manual Not Found"));
        return;
    } else if (mContext.runner) {
        ProcessRequest request;
        request.program = QStringLiteral("xdg-open");
        request.arguments = {manual};
        request.workingFolder = info.absolutePath();
        request.timeoutMs = 60000;
        const ProcessResult result = mContext.runner->runAndWait(request);
        // The opener's failure is kept as text and shown at the end, in the same box as a missing
        // runner.
        if (!result.succeeded())
            failure = QStringLiteral("xdg-open could not open %1 (%2).").arg(manual, ProcessOutputFeed::endText(result));
    } else {
        failure = QStringLiteral("No program is set up to open %1.").arg(manual);
    }
    if (!failure.isEmpty())
        ShowUnhandledError(prompter(), failureName(QStringLiteral("ViewManual")), FailureForm::Long, failure);
}

void EstimatorWorkbench::assignWeights()
{
    if (mContext.host)
        mContext.host->assignWeights(formName());
}

// Turns the host's busy state on for as long as a piece of work lasts. A null host makes both
// steps do nothing.
EstimatorWorkbench::BusyScope::BusyScope(EstimatorHost *host) : mHost(host)
{
    if (mHost)
        mHost->setBusy(true);
}

void EstimatorWorkbench::BusyScope::done()
{
    if (mHost)
        mHost->setBusy(false);
    // Forgetting the host makes a second call harmless: busy is switched off once for the once it
    // was switched on.
    mHost = nullptr;
}

// Checks that input files may be written, showing a box for the first reason against it. The
// second check is skipped when the first one fails, so the user sees one box at a time.
bool EstimatorWorkbench::readyToWrite(const QString &estimator)
{
    // An input file on show is about to be rewritten, and its old text must not be saved over the
    // new file. This drops unsaved edits, and does so even if a check below then refuses.
    if (mKind == Kind::Input)
        resetViewer();
    return !noScenarios(estimator) && !badObservationNames(estimator);
}

bool EstimatorWorkbench::exportTemplate(bool pest)
{
    TemplateExportServices services;
    services.prompter = &prompter();
    // Without a host there is no reminder and no solution to drop, and the export goes on with the
    // session's own parameters.
    services.reminder = mContext.host ? mContext.host->templateReminder() : nullptr;
    services.invalidateSolution = [this] {
        if (mContext.host)
            mContext.host->dropSolution();
    };
    // The template is written from what the project holds now: the dialogs
    // opened since this window came up (or the parameters just imported) may
    // have stored other values.
    if (ModelSettingsForm *settings = mContext.host ? mContext.host->modelSettings() : nullptr)
        mContext.session->params = settings->parameters();
    // The session must exist here, since it is passed by reference. An export that yields no value
    // counts as failed.
    return ToolsExportQuarn(pest, *mContext.session, services).has_value();
}

void EstimatorWorkbench::reportWritten(const QStringList &names, const QString &title)
{
    QString text = QStringLiteral("The following files were written:");
    for (const QString &name : names)
        text += QStringLiteral("\r\r- ") + mRunFolder + name;
    prompter().message(text, MsgButtons::Ok, MsgIcon::Information, title);
}

// True means that writing must not go on and that the user has been told why.
bool EstimatorWorkbench::noScenarios(const QString &estimator)
{
    if (anyScenarioFlag(db()))
        return false;
    prompter().message(QStringLiteral("There are no Scenarios in this project!\rNo ") + estimator
                           + QStringLiteral(" Input files will be written."),
                       MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("No Scenarios"));
    return true;
}

bool EstimatorWorkbench::badObservationNames(const QString &estimator)
{
    // Reports the first bad name alone; after it is corrected, the next attempt finds the next
    // one.
    const std::optional<Observation> bad = firstBadObservationName(loadObservations(db()));
    if (!bad)
        return false;
    prompter().message(badObservationNameText(*bad, estimator), MsgButtons::Ok, MsgIcon::Exclamation,
                       QStringLiteral("Bad Entry"));
    return true;
}

void EstimatorWorkbench::deleteFiles(const QStringList &names)
{
    for (const QString &name : names)
        removeRunFile(mRunFolder, name);
}

// The record in the context, when there is one, outlives this object, so a window opened later
// still knows the last run. Otherwise the record lasts as long as this object.
EstimatorRunRecord &EstimatorWorkbench::lastRun()
{
    return mContext.lastRun ? *mContext.lastRun : mOwnRun;
}

const EstimatorRunRecord &EstimatorWorkbench::lastRun() const
{
    return mContext.lastRun ? *mContext.lastRun : mOwnRun;
}

// Says why the result file should not be taken as the last run's result; an empty text means there
// is no objection. It compares the file's time and size now with those recorded before the run,
// and its time with the run's start and end.
QString EstimatorWorkbench::staleResultReason() const
{
    const QString name = resultFileName();
    const EstimatorRunRecord &run = lastRun();
    // The record speaks for one file in one folder. If it names another file, or there was no run,
    // nothing can be said against this one.
    if (name.isEmpty() || run.parameterFile.compare(mRunFolder + name, Qt::CaseInsensitive) != 0)
        return QString();
    const QFileInfo info(path(name));
    if (!info.exists())
        return QString(); // the import's own box says so
    const QDateTime written = info.lastModified();
    // Left as it was before the run: the same time and size.
    const bool unchanged =
        run.fileBefore.isValid() && written == run.fileBefore && info.size() == run.sizeBefore;
    if (!run.finished) {
        // What the unfinished run wrote is not a result; a file written after
        // it had ended comes from a run of the estimator outside the program,
        // and is judged as its own.
        if (!unchanged && run.ended.isValid() && written > run.ended)
            return QString();
        // For a run that broke off at 10:05, a file written at 10:03 is refused here, while a
        // changed file written at 10:07 has already passed above.
        return QStringLiteral("The last %1 run did not finish (%2): %3 is not its result.")
            .arg(formName(), run.ending, info.fileName());
    }
    // Both tests are needed: a file may carry a time later than the start and still be the one
    // that was there before, for instance after a change of the clock.
    if (written < run.started || unchanged)
        return QStringLiteral("%1 is older than the last %2 run, which did not write it.")
            .arg(info.fileName(), formName());
    return QString();
}

// Runs the estimator and waits for it. The order matters: questions and checks come first, so that
// a refusal leaves the solution alone; then the result file's state is noted, the program runs,
// and its ending is recorded before a solver error or the follow-up work is handled.
void EstimatorWorkbench::runEstimator()
{
    // Tells the handler below whether the host is still marked busy, so that a failure during the
    // run switches it off and one outside the run does not.
    bool busy = false;
    try {
        SolverSession *session = mContext.session;
        if (session && session->ValidSolution()) {
            if (prompter().message(QStringLiteral("Running ") + formName()
                                       + QStringLiteral(" will invalidate and remove your present solution.\r"
                                                        "Do you wish to continue?"),
                                   MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Warning"))
                != MsgAnswer::Yes)
                return;
        }
        // The estimator reads its input from the disk, so edits still in the viewer would not take
        // part in the run.
        savePrompt(MsgIcon::Question);
        ProcessRequest request = estimatorRequest();
        // A program that is not there is named with the folder looked in, in
        // the box of a missing program.
        if (!QFileInfo(request.program).isFile()) {
            prompter().message(missingProgramText(request.program), MsgButtons::Ok, MsgIcon::Critical,
                               QStringLiteral("Executable Missing"));
            return;
        }
        // A fatal-error file left by an earlier run must not be taken for this run's.
        removeRunFile(mRunFolder, QStringLiteral("QUARN.OPS"));

        // The record of this run: when it started and what result file was
        // there before it, so that a file it did not write is not imported.
        const EstimatorRunRecord previous = lastRun();
        EstimatorRunRecord run;
        if (!resultFileName().isEmpty()) {
            run.parameterFile = mRunFolder + resultFileName();
            const QFileInfo before(path(resultFileName()));
            // If there is no earlier file, fileBefore stays invalid and whatever the run writes
            // counts as changed.
            if (before.exists()) {
                run.fileBefore = before.lastModified();
                run.sizeBefore = before.size();
            }
        }
        // The start is cut to whole seconds for file systems that store no fractions. With a start
        // at 10:00:00.4, a file written at 10:00:00.7 may be stamped 10:00:00 and would otherwise
        // look older than the run.
        run.started = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());

        request.onOutput = mOutput.sink();
        // The output window's Stop ends the run (and the model runs it started).
        request.stopRequested = mOutput.stopper();
        // Output and Stop are connected before the program starts, so that its first lines are not
        // missed.
        mOutput.begin(request);
        if (mContext.host) {
            mContext.host->setBusy(true);
            busy = true;
        }
        const ProcessResult result = mContext.runner->runAndWait(request);
        if (mContext.host)
            mContext.host->setBusy(false);
        busy = false;
        mOutput.finish(result);
        // A program that never started has no ending worth recording. The error goes to the
        // handler below, which shows it.
        if (!result.started) {
            lastRun() = previous;
            throw QuarnError(53, request.program + QStringLiteral(" could not be started: ")
                                     + (result.errorText.isEmpty() ? QStringLiteral("File not found") : result.errorText));
        }
        // An unsuccessful run is recorded as well, because staleResultReason needs its ending and
        // its end time to refuse what it left behind.
        run.finished = result.succeeded();
        run.ending = ProcessOutputFeed::endText(result);
        run.ended = QDateTime::currentDateTime();
        lastRun() = run;

        // The solver's own error text explains more than the process result, so it is shown
        // instead and afterRun is skipped. The file is removed once it has been read.
        if (runFileExists(mRunFolder, QStringLiteral("QUARN.OPS"))) {
            const QStringList lines = readFileLines(findRunFile(mRunFolder, QStringLiteral("QUARN.OPS")));
            prompter().message(fatalErrorText(lines), MsgButtons::Ok, MsgIcon::Critical, fatalErrorTitle());
            removeRunFile(mRunFolder, QStringLiteral("QUARN.OPS"));
            return;
        }
        afterRun();
        if (mContext.host)
            mContext.host->invalidateSolution();
        // The estimator's last trial left a solution file that is not the model's.
        removeRunFile(mRunFolder, mBase + QStringLiteral(".SOL"));
    } catch (...) {
        // Reached with the flag set when the run itself threw; otherwise the host has already been
        // released.
        if (busy && mContext.host)
            mContext.host->setBusy(false);
        ShowUnhandledError(prompter(), failureName(QStringLiteral("Run") + formName()), FailureForm::Long,
                           failureFrom(std::current_exception()));
    }
}

} // namespace quarn
