#pragma once

// The PEST and UCODE dialogs: one layout over an EstimatorWorkbench (its
// PestWorkbench or UcodeWorkbench): the set's buttons on the left, the input
// files, the run buttons, the output files, the viewer of the file shown with
// Save, and Done, which is the only way out.  The widget only shows the
// workbench's state and forwards the user's actions.  The estimator's output
// shows live in a window of the dialog's own, which stays open after the run
// with the exit status in its title.  While the estimator runs, that window
// cannot be closed and is the only one that takes input: its Stop button
// ends the run (a stopped run is a failed run; its title says "stopped by the user").

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quarn {

class EstimatorWorkbench;
class PestWorkbench;
class ProcessOutputWindow;
class Prompter;

class EstimatorDialog : public QDialog
{
    Q_OBJECT
public:
    // The workbench has been loaded.
    EstimatorDialog(EstimatorWorkbench &workbench, Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *inputList() const { return mInput; }
    QListWidget *outputList() const { return mOutput; }
    QPlainTextEdit *viewer() const { return mViewer; }
    QLabel *fileLabel() const { return mFile; }
    QPushButton *button(const QString &text) const;
    ProcessOutputWindow *outputWindow() const { return mOutputWindow; }
    QPushButton *stopButton() const { return mStop; }

    // Shows the workbench's state.
    void refresh();

public slots:
    void reject() override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *addButton(const QString &text, bool bold = false);
    void act(const QString &handler, const std::function<void()> &action);
    // The output window modal (the run's only window that takes input) or not.
    void setOutputModal(bool modal);

    EstimatorWorkbench &mWorkbench;
    Prompter &mPrompter;
    PestWorkbench *mPest = nullptr;
    QListWidget *mInput = nullptr;
    QListWidget *mOutput = nullptr;
    QLabel *mFile = nullptr;
    QPlainTextEdit *mViewer = nullptr;
    QPushButton *mSave = nullptr;
    QList<QPushButton *> mButtons;
    ProcessOutputWindow *mOutputWindow = nullptr;
    QPushButton *mStop = nullptr;
    bool mShowing = false;
};

} // namespace quarn
