#pragma once

// What the PEST and UCODE dialogs share: the two file lists of the run-file
// folder (the estimator's input set and output set), the viewer that shows a
// double-clicked file (a file of more than 65535 characters of line text
// goes to the text viewer window instead), the hand-editable inputs with Save
// and the save prompt before another file, a run or closing, the run of the
// estimator in the solution folder with the solver's fatal-error report,
// Delete All and the manual.  PestWorkbench and UcodeWorkbench add their own
// input sets and buttons; the dialog widget (gui/EstimatorDialog) only shows
// this state and forwards the user's actions.
//
// The run-file folder is the solution folder: the estimator writes and runs
// the command file, the extract file and its own output there, and the
// solver's fatal-error file QUARN.OPS lands where the dialog looks for it.
// Files are found and deleted by their exact names, without regard to letter
// case.
//
// The estimator's output goes to an output feed (estimatorOutput) piece by
// piece as it runs, for the dialog's window that shows it live and keeps the
// exit status in its title.  Each run is recorded (EstimatorRunRecord): a
// result file that the last run did not write, or wrote without finishing,
// is not imported.  A missing estimator is named with the folder looked in.

#include "platform/ProcessOutputFeed.h"
#include "platform/ProcessRunner.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

class Database;
class ModelSettingsForm;
class Prompter;
enum class MsgIcon;
struct SolverSession;

// What the dialogs need of the program around them.
class EstimatorHost
{
public:
    virtual ~EstimatorHost() = default;
    // The hourglass on the dialog.
    virtual void setBusy(bool busy) = 0;
    // Opens a file in the program's text viewer window (the Notepad of the
    // program's other platform), not waited for.
    virtual void openTextViewer(const QString &path) = 0;
    // InvalidateSolution(false, true) with the busy box held back.
    virtual void invalidateSolution() = 0;
    // InvalidateSolution(false, false), as the template export drops a solution.
    virtual void dropSolution() = 0;
    // The observation-weights dialog for "PEST" or "UCODE", modal.
    virtual void assignWeights(const QString &type) = 0;
    // The reminder of the template export; may be null.
    virtual class TemplateReminderView *templateReminder() = 0;
    // The live model settings (for the imported aquifer values); may be null.
    virtual ModelSettingsForm *modelSettings() = 0;
};

// What is known of the last estimator run of a set; it outlives the dialog,
// so that a parameter file the run did not write is not taken for its
// result when the dialog is opened again.
struct EstimatorRunRecord
{
    QString parameterFile; // the absolute path of the file the run was to write
    QDateTime started;     // whole seconds, rounded down (file times may be so coarse)
    // The parameter file as it was before the run (absent: invalid time).
    QDateTime fileBefore;
    qint64 sizeBefore = -1;
    bool finished = false; // the estimator ended with exit status 0
    QString ending;        // how it ended, as the output window's title says
    QDateTime ended;       // when it had ended, to the millisecond
};

struct EstimatorContext
{
    Database *database = nullptr;   // the open project
    SolverSession *session = nullptr; // the solution state, brought up to date
    Prompter *prompter = nullptr;
    ProcessRunner *runner = nullptr;
    EstimatorHost *host = nullptr;
    QString applicationDataFolder; // ends in "/"
    // The record of the last run; null: the workbench keeps its own.
    EstimatorRunRecord *lastRun = nullptr;
};

class EstimatorWorkbench
{
public:
    enum class Kind { None, Input, Output, Neither };

    explicit EstimatorWorkbench(const EstimatorContext &context);
    virtual ~EstimatorWorkbench() = default;

    // The form's name in failure boxes: "PEST" or "UCODE".
    virtual QString formName() const = 0;
    QString caption() const;

    // Load: viewer empty, lists pointed at the run-file folder.
    virtual bool load();

    QString runFolder() const { return mRunFolder; }
    QString baseName() const { return mBase; }

    // The names of the input and output sets and the files of each present.
    virtual QStringList inputNames() const = 0;
    virtual QStringList outputNames() const = 0;
    QStringList inputList() const;
    QStringList outputList() const;
    QString inputSelection() const { return mInputSelection; }
    QString outputSelection() const { return mOutputSelection; }

    // The viewer.
    QString viewerText() const { return mText; }
    QString fileLabel() const { return mLabel; }
    bool viewerEditable() const { return mEditable; }
    bool saveEnabled() const { return mEditable; }
    bool fileChanged() const { return mFileChanged; }
    QString currentFilePath() const { return mCurrentPath; }
    Kind currentKind() const { return mKind; }

    // Double-click on an item of a list.
    void inputDoubleClicked(const QString &name);
    void outputDoubleClicked(const QString &name);
    // The user edited the viewer's text.
    void textEdited(const QString &text);
    // Save: the viewer's text and one line end, lines ended by CR LF.
    // False when it could not be saved (its box shown; the edit stays marked).
    bool save();
    // Done: the save prompt; the dialog then closes.
    void done();
    // Delete All (after its question).
    virtual void deleteAll() = 0;
    void viewManual();
    void assignWeights();
    // Write <Estimator> Input Files and Run <Estimator>.
    virtual void writeInputFiles() = 0;
    void runEstimator();
    // The estimator's output, live while it runs (a window of the dialog
    // follows it and stays open after the run).
    ProcessOutputFeed &estimatorOutput() { return mOutput; }

    // Limit on the characters of line text the viewer takes.
    static constexpr qint64 kViewerLimit = 65535;

protected:
    virtual MsgIcon inputPromptIcon() const = 0;
    virtual MsgIcon donePromptIcon() const = 0;
    virtual bool editableName(const QString &name) const = 0;
    virtual QString manualPath() const = 0;
    // The program and arguments that start the estimator.
    virtual ProcessRequest estimatorRequest() const = 0;
    // After a run without a fatal error, before the solution is dropped.
    virtual void afterRun() {}
    // The file the estimator writes its result to (for the run's record);
    // empty when it writes none the dialog imports.
    virtual QString resultFileName() const { return QString(); }

    // Why the result file may not be taken for a result: the last run
    // finished but did not write it (it is older than the run, or as it was
    // before), or the last run did not finish and the file is not newer than
    // its end (a file written later is an outside run's result).  Empty when
    // it may be taken (or no run of this set is known).
    QString staleResultReason() const;
    EstimatorRunRecord &lastRun();
    const EstimatorRunRecord &lastRun() const;

    // The hourglass on the dialog for the length of a scope (or until done()).
    class BusyScope
    {
    public:
        explicit BusyScope(EstimatorHost *host);
        ~BusyScope() { done(); }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;
        void done();

    private:
        EstimatorHost *mHost;
    };

    // The first steps of Write <Estimator> Input Files: the viewer of an
    // input file emptied (the set is about to change), then the checks that
    // need no file, each with its own box.  False when the set is not to be
    // written.
    bool readyToWrite(const QString &estimator);
    // The template export of the estimator with the dialog's reminder and
    // solution drop; false when it failed (its box shown).
    bool exportTemplate(bool pest);
    // The closing box of a written set: "The following files were written:"
    // and a line per file of the run-file folder, under the given title.
    void reportWritten(const QStringList &names, const QString &title);

    // The save prompt with its icon.
    void savePrompt(MsgIcon icon);
    // Shows the file of the run-file folder; false when it went to the text viewer.
    bool showFile(const QString &name);
    void resetViewer();
    bool noScenarios(const QString &estimator);
    bool badObservationNames(const QString &estimator);
    QString failureName(const QString &handler) const;
    void deleteFiles(const QStringList &names);
    // The question before Delete All: that every input and output file of the
    // latest run of this estimator (formName) goes.  True for Yes.
    bool confirmDeleteAll();
    QStringList present(const QStringList &names) const;
    QString path(const QString &name) const;

    EstimatorContext mContext;
    Database &db() const;
    Prompter &prompter() const;
    QString mRunFolder;
    QString mBase;
    QString mText;
    QString mLabel = QStringLiteral("File: ");
    bool mEditable = false;
    bool mFileChanged = false;
    QString mCurrentPath;
    Kind mKind = Kind::None;
    QString mInputSelection;
    QString mOutputSelection;
    ProcessOutputFeed mOutput;
    EstimatorRunRecord mOwnRun;
};

} // namespace quarn
