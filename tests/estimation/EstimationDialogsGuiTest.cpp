// The estimation dialogs as widgets over their logic: what they show, what
// their buttons and grids do, and that Done (or OK) is their only way out.

#include "estimation/ObservationWeights.h"
#include "estimation/PestWorkbench.h"
#include "estimation/ScenarioLists.h"
#include "estimation/UcodeWorkbench.h"
#include "estimation/gui/EstimatorDialog.h"
#include "estimation/gui/ObservationWeightsDialog.h"
#include "estimation/gui/ScenariosDialog.h"
#include "estimation/gui/TemplateReminderDialog.h"
#include "platform/gui/ProcessOutputWindow.h"

#include "DialogDriver.h"
#include "WorkbenchFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;
using quarn::test::WorkbenchFixture;

namespace {

// Holds what the tests below share. Workbenches are built from context and dialogs take prompter
// directly, so both must end up at the same scripted prompter for the expected messages to be
// matched.
class EstimationDialogs : public WorkbenchFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, so nothing it does to context can undo the prompter set
        // after it.
        WorkbenchFixture::SetUp();
        context.prompter = &prompter;
    }
};

// Looks through all descendants of the dialog for an exact caption and gives the first match, or
// null if there is none. Callers that use the result at once rely on the caption being there.
QPushButton *buttonOf(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Follows one value all the way: the cell edit changes the row held by the lists, and the Update
// button carries that row into the Model table.
TEST_F(EstimationDialogs, ScenariosDialogEditsUpdatesAndClosesOnlyByDone)
{
    // The model has to be in the database before init(), which builds the rows that the grids
    // show.
    fillTaggedModel();
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    ScenariosDialog dialog(lists);
    EXPECT_EQ(dialog.windowTitle(), ScenarioLists::caption());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QAbstractItemModel *aquifer = dialog.grid(ScenarioLists::Aquifer)->model();
    ASSERT_EQ(aquifer->rowCount(), 2);
    EXPECT_EQ(aquifer->headerData(0, Qt::Horizontal).toString(), "Scenario");
    EXPECT_EQ(aquifer->headerData(2, Qt::Horizontal).toString(), "Default");
    EXPECT_EQ(aquifer->data(aquifer->index(1, 0)).toString(), "kaq");
    // A cell takes a number, and refuses what is none.
    EXPECT_TRUE(aquifer->setData(aquifer->index(1, 1), QStringLiteral("12.5")));
    // The refused text must also leave the row alone: the next check still finds the 12.5 set
    // before it.
    EXPECT_FALSE(aquifer->setData(aquifer->index(1, 1), QStringLiteral("abc")));
    EXPECT_EQ(lists.rows(ScenarioLists::Aquifer)[1].current, 12.5);
    for (const char *text : {"Replace all Current Values with Default", "Replace all Default Values with Current",
                             "Update Database (Save Changes)", "Done"})
        ASSERT_NE(buttonOf(&dialog, QLatin1String(text)), nullptr) << text;
    // click() runs the connected slots before it returns, so the database can be queried on the
    // next line.
    buttonOf(&dialog, "Update Database (Save Changes)")->click();
    EXPECT_EQ(scalar("SELECT AQHydCond FROM Model").toDouble(), 12.5);

    // Escape does not close it; Done does.
    onNextDialog([](QWidget *shown) {
        // This runs inside the event loop of exec(), so it is registered before that call. close()
        // acts like the title bar's close button and reject() is what Escape triggers. If either
        // one worked, the dialog would be hidden before Done is pressed.
        shown->close();
        QMetaObject::invokeMethod(shown, "reject");
        EXPECT_TRUE(shown->isVisible());
        clickButton(shown, QStringLiteral("Done"));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(prompter.records().isEmpty());
    EXPECT_FALSE(db.hasTable("Aquifer_Tab_Scenarios"));
}

// Nothing is filled in here, so init() has to succeed on a model without tagged values. Done stays
// enabled because it is the way out of the dialog.
TEST_F(EstimationDialogs, ScenariosDialogOfANewProjectHasItsButtonsOff)
{
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    ScenariosDialog dialog(lists);
    EXPECT_FALSE(buttonOf(&dialog, "Replace all Current Values with Default")->isEnabled());
    EXPECT_FALSE(buttonOf(&dialog, "Update Database (Save Changes)")->isEnabled());
    EXPECT_TRUE(buttonOf(&dialog, "Done")->isEnabled());
}

TEST_F(EstimationDialogs, WeightsDialogByTabs)
{
    fillTaggedModel();
    // Without gages the Gages tab is still there, so the tab numbers do not shift, but its grid is
    // disabled. The rows must be deleted before init() reads them.
    sql({"DELETE FROM TestPoints WHERE Type = 'Gage'"});
    ObservationWeights weights(db, prompter);
    // The type is set before init() and decides which weight is edited: with PEST the new value
    // lands in the PESTWeight column, as the last check shows.
    weights.setType("PEST");
    ASSERT_TRUE(weights.init());
    ObservationWeightsDialog dialog(weights);
    EXPECT_EQ(dialog.windowTitle(), weights.caption());
    ASSERT_EQ(dialog.tabs()->count(), 3);
    EXPECT_EQ(dialog.tabs()->tabText(0), "Piezometers");
    EXPECT_EQ(dialog.tabs()->tabText(1), "Gages");
    EXPECT_EQ(dialog.tabs()->tabText(2), "Lake Stages");
    EXPECT_TRUE(dialog.grid(0)->isEnabled());
    EXPECT_FALSE(dialog.grid(1)->isEnabled());
    QAbstractItemModel *model = dialog.grid(0)->model();
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "PZ2");
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("3")));
    onNextDialog([](QWidget *shown) { clickButton(shown, QStringLiteral("OK")); });
    // No save button is pressed in this test: the weight typed into the grid must be in TestPoints
    // by the time OK has closed the dialog.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT PESTWeight FROM TestPoints WHERE Label = 'PZ2'").toDouble(), 3);
}

// One dialog holds two texts and two boxes, picked by a bool; true selects the PEST text.
// Visibility is checked inside the handler because a widget counts as visible only while its
// window is shown.
TEST_F(EstimationDialogs, ReminderShowsTheEstimatorsTextAndBox)
{
    TemplateReminderDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Number of Iterations" + QString(23, ' ') + "(F1 for Help)");
    onNextDialog([](QWidget *shown) {
        auto *d = qobject_cast<TemplateReminderDialog *>(shown);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->text(false)->isVisible());
        EXPECT_FALSE(d->text(true)->isVisible());
        EXPECT_TRUE(d->dontShowBox(false)->isVisible());
        EXPECT_EQ(d->dontShowBox(false)->text(), "Don't show this message again during this modeling session");
        d->dontShowBox(false)->setChecked(true);
        clickButton(shown, QStringLiteral("OK"));
    });
    dialog.remind(false);
    // The boxes keep their state after the dialog has closed, and each flag stands alone: ticking
    // the one for false leaves the one for true unset.
    EXPECT_TRUE(dialog.dontShow(false));
    EXPECT_FALSE(dialog.dontShow(true));
    EXPECT_EQ(dialog.text(true)->text(),
              "Make sure that \"Number of Iterations (inner loop)\" on the Model>Settings>Solver tab is set to the maximum "
              "iterations needed (as anticipated) and use the associated Advanced button to set solver convergence "
              "criteria. Make sure that the file\"convergence.tab\" resides in the working directory for the PEST "
              "controlled QUARN runs.");
}

TEST_F(EstimationDialogs, PestDialogShowsTheSetAndItsViewer)
{
    // The model is filled before load(), and the dialog is built on the loaded workbench. The
    // button states checked first are those before any input file has been written.
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    EstimatorDialog dialog(bench, prompter);
    for (const char *text : {"Assign Weights", "Write PEST Input Files", "Delete All PEST Related Files",
                             "View PEST Manual...", "Run PESTCHEK", "Run PEST -->", "Import Optimized Parameters", "Save",
                             "Done"})
        ASSERT_NE(dialog.button(QLatin1String(text)), nullptr) << text;
    EXPECT_FALSE(dialog.button("Run PEST -->")->isEnabled());
    EXPECT_FALSE(dialog.button("Import Optimized Parameters")->isEnabled());
    EXPECT_FALSE(dialog.button("Save")->isEnabled());
    EXPECT_TRUE(dialog.viewer()->isReadOnly());

    // The message has to be announced before the click, because the prompter is asked while the
    // click is being handled. It names four files, the same number as the input list holds
    // afterwards.
    prompter.expectMessage("Write PEST", "The following files were written:\r\r- " + folder + "basefile.tpl\r\r- " + folder
                                             + "basefile.ins\r\r- " + folder + "basefile.pst\r\r- " + folder + "q-pest.sh");
    dialog.button("Write PEST Input Files")->click();
    ASSERT_TRUE(prompter.allPlayed());
    ASSERT_EQ(dialog.inputList()->count(), 4);
    EXPECT_TRUE(dialog.button("Run PEST -->")->isEnabled());
    EXPECT_TRUE(dialog.button("Run PESTCHEK")->isEnabled());

    // value(0) gives null when nothing matches, so a missing entry fails the assertion instead of
    // reading past an empty list.
    QListWidgetItem *pst = dialog.inputList()->findItems("basefile.pst", Qt::MatchExactly).value(0);
    ASSERT_NE(pst, nullptr);
    // Emitting the signal stands in for a double click but selects nothing by itself, so the
    // selection checked below is the dialog's own doing.
    emit dialog.inputList()->itemDoubleClicked(pst);
    EXPECT_FALSE(dialog.viewer()->isReadOnly());
    EXPECT_TRUE(dialog.button("Save")->isEnabled());
    EXPECT_EQ(dialog.fileLabel()->text(), "File: " + folder + "basefile.pst");
    EXPECT_TRUE(dialog.viewer()->toPlainText().startsWith("pcf\n* control data\n"));
    EXPECT_TRUE(pst->isSelected());
    dialog.viewer()->appendPlainText("x");
    EXPECT_TRUE(bench.fileChanged());
    dialog.button("Save")->click();
    // The viewer separates lines with \n, the file with \r\n. The appended paragraph comes out as
    // "x\r\n" right after the basefile.xtr line, with no blank line between them.
    EXPECT_TRUE(bytes("basefile.pst").endsWith("basefile.xtr\r\nx\r\n"));

    QListWidgetItem *tpl = dialog.inputList()->findItems("basefile.tpl", Qt::MatchExactly).value(0);
    emit dialog.inputList()->itemDoubleClicked(tpl);
    // Editing rights follow the file on show: the control file could be changed and saved, the
    // template can only be read, and opening it takes those rights back.
    EXPECT_TRUE(dialog.viewer()->isReadOnly());
    EXPECT_FALSE(dialog.button("Save")->isEnabled());

    onNextDialog([](QWidget *shown) { clickButton(shown, QStringLiteral("Done")); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// A run that fails: the output window of the dialog shows the estimator's
// message and its exit status, stays open after the run, and the import of
// the earlier run's parameter file is refused.
TEST_F(EstimationDialogs, FailedRunShowsItsOutputInAWindowOfTheDialog)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    EstimatorDialog dialog(bench, prompter);
    ProcessOutputWindow *output = dialog.outputWindow();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isWindow());
    EXPECT_EQ(output->parentWidget(), &dialog); // usable while the modal dialog is open
    EXPECT_FALSE(output->isVisible());
    prompter.expectMessage("Write PEST", "The following files were written:\r\r- " + folder + "basefile.tpl\r\r- " + folder
                                             + "basefile.ins\r\r- " + folder + "basefile.pst\r\r- " + folder + "q-pest.sh");
    dialog.button("Write PEST Input Files")->click();
    // Shown with show() and not exec(), so that the test itself can go on pressing buttons.
    dialog.show();
    // The click returns once the run has ended, so its exit status can be read at once. This first
    // run must succeed: it leaves the parameter file that the failed run must not pass off as its
    // own.
    dialog.button("Run PEST -->")->click();
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(output->windowTitle(), "pest basefile - exit status 0");
    EXPECT_TRUE(dialog.button("Import Optimized Parameters")->isEnabled());

    // The user reverses the bounds of a parameter in the control file and saves it.
    emit dialog.inputList()->itemDoubleClicked(dialog.inputList()->findItems("basefile.pst", Qt::MatchExactly).value(0));
    // The value 5 lies between the bounds .5 and 50, but not once they read 50 and .5. If the text
    // were not found, nothing would be replaced and the run would not fail as expected below.
    dialog.viewer()->setPlainText(dialog.viewer()->toPlainText().replace("k2__________\tlog   factor   5\t .5\t 50\t",
                                                                         "k2__________\tlog   factor   5\t 50\t .5\t"));
    // The estimator reads the control file from disk, so the edit has to be saved before the run.
    dialog.button("Save")->click();
    // Closed here so that finding it visible later proves that the second run opened it again.
    output->close();
    dialog.button("Run PEST -->")->click();
    ASSERT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(output->windowTitle(), "pest basefile - exit status 1");
    // The text is compared whole, so output left over from the first run would show up here as a
    // difference.
    EXPECT_EQ(output->text(), "pest: the bounds of k2__________ do not enclose its value\n"
                              "Errors in basefile: the bounds of k2__________ do not enclose its value\n");
    // The earlier run's file is there: the import is offered and says why it refuses it.
    EXPECT_TRUE(dialog.button("Import Optimized Parameters")->isEnabled());
    prompter.expectMessage("Bad Parameter File",
                           "Error Importing Pest Parameters.\rThe last PEST run did not finish (exit status 1): "
                           "basefile.par is not its result.\rNo Parameters were imported.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    dialog.button("Import Optimized Parameters")->click();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(dialog.button("Import Optimized Parameters")->isEnabled());
    // The window stays open after the run.
    QApplication::processEvents();
    // Pending events have been handled by now, so a close queued at the end of the run would have
    // taken effect.
    EXPECT_TRUE(output->isVisible());
    dialog.hide();
}

// Whether a process runs: its /proc entry is there and it is not a zombie
// waiting for a parent to reap it.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The line reads pid, name in parentheses, state. The name may itself contain a parenthesis,
    // hence the search from the end. In "4711 (sleep) Z 1" the bracket is at 11 and the state at
    // 13.
    const qsizetype close = text.lastIndexOf(')');
    // A line without a bracket counts as running, so an unreadable entry cannot pass for an ended
    // process.
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

// Polls every 20 ms and returns early once the process is gone. True means it still runs after the
// given time; a killed process may need a moment to end and be reaped.
bool runningWithin(qint64 pid, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (running(pid) && clock.elapsed() < ms)
        QThread::msleep(20);
    return running(pid);
}

// While the estimator runs, its window cannot be closed and is the one that
// takes input; its Stop button ends the run and the model run it started,
// and the run counts as failed.
TEST_F(EstimationDialogs, RunningEstimatorKeepsItsWindowAndItsStopButtonEndsIt)
{
    fillEstimableModel();
    EstimatorRunRecord record;
    // The pointer is in context before the workbench is built from it, and the record, declared
    // first, outlives the workbench.
    context.lastRun = &record;
    PestWorkbench bench(context);
    bench.load();
    EstimatorDialog dialog(bench, prompter);
    prompter.expectMessage("Write PEST", "The following files were written:\r\r- " + folder + "basefile.tpl\r\r- " + folder
                                             + "basefile.ins\r\r- " + folder + "basefile.pst\r\r- " + folder + "q-pest.sh");
    dialog.button("Write PEST Input Files")->click();
    ASSERT_TRUE(prompter.allPlayed());
    dialog.show();
    // A PEST that starts a model run and waits for it, for a minute.
    installScript("pest", "echo \"estimating $1\"\necho $$ > pest.pid\nsleep 60 &\necho $! > child.pid\nwait\n");
    ProcessOutputWindow *output = dialog.outputWindow();
    QPushButton *stop = dialog.stopButton();
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());

    // Zero means not read yet, which is also what an empty or unreadable number converts to.
    qint64 pestPid = 0, childPid = 0;
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    // A std::function, so that the lambda can name itself when it sets the next timer. Its
    // references stay valid because the click on Run does not return before the run is over.
    std::function<void()> duringRun = [&] {
        childPid = QString::fromLatin1(bytes("child.pid")).trimmed().toLongLong();
        // Tries again every 50 ms for up to 20 seconds, then goes on regardless, so that Stop is
        // still pressed. The script writes child.pid last, so once that holds a number, pest.pid
        // does too.
        if (childPid == 0 && clock.elapsed() < 20000) {
            QTimer::singleShot(50, &dialog, duringRun);
            return;
        }
        seen = true;
        pestPid = QString::fromLatin1(bytes("pest.pid")).trimmed().toLongLong();
        EXPECT_TRUE(bench.estimatorOutput().running());
        EXPECT_TRUE(output->isVisible());
        EXPECT_EQ(output->windowModality(), Qt::ApplicationModal);
        // Closing the window while the run lasts keeps it.
        output->close();
        EXPECT_TRUE(output->isVisible());
        EXPECT_TRUE(stop->isEnabled());
        stop->click();
        EXPECT_FALSE(stop->isEnabled());
    };
    // Must be set before the click, which blocks until the run ends; the timer fires from the
    // event loop that runs meanwhile.
    QTimer::singleShot(50, &dialog, duringRun);
    dialog.button("Run PEST -->")->click();
    ASSERT_TRUE(seen);
    // The script would wait for a minute, so ending within 20 seconds shows that Stop ended it.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(output->windowTitle(), "pest basefile - stopped by the user");
    EXPECT_TRUE(output->text().startsWith("estimating basefile\n"));
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(output->windowModality(), Qt::NonModal);
    EXPECT_FALSE(stop->isEnabled());
    // PEST and the model run it started are gone.
    ASSERT_GT(pestPid, 0);
    ASSERT_GT(childPid, 0);
    EXPECT_FALSE(runningWithin(pestPid, 2000));
    EXPECT_FALSE(runningWithin(childPid, 2000));
    // A stopped run is a failed run.
    EXPECT_FALSE(record.finished);
    EXPECT_EQ(record.ending, "stopped by the user");
    // After the run the window closes as any window does.
    output->close();
    EXPECT_FALSE(output->isVisible());
    dialog.hide();
}

// The same dialog class over another workbench offers other buttons, and asking for one it lacks
// gives null. No model is filled in, so the dialog must also open on an empty project.
TEST_F(EstimationDialogs, UcodeDialogHasOneRunButton)
{
    UcodeWorkbench bench(context);
    bench.load();
    EstimatorDialog dialog(bench, prompter);
    EXPECT_NE(dialog.button("Run UCODE -->"), nullptr);
    EXPECT_EQ(dialog.button("Run PESTCHEK"), nullptr);
    EXPECT_NE(dialog.button("Write UCODE Input Files"), nullptr);
    EXPECT_NE(dialog.button("View UCODE Manual..."), nullptr);
    EXPECT_EQ(dialog.windowTitle(), bench.caption());
}

} // namespace
