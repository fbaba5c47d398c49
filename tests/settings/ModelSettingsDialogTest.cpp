// The dialogs as thin views: what a click changes in the form and the row,
// where a failed check leaves the user, and the table editor's line ends.

#include "settings/ContinueSolveForm.h"
#include "settings/ModelSettingsForm.h"
#include "settings/SolverTableEditor.h"
#include "settings/gui/ContinueSolveDialog.h"
#include "settings/gui/ModelSettingsDialog.h"
#include "settings/gui/SolverTableDialog.h"

#include "SettingsProject.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace quarn;
using namespace quarn::test;

namespace {

// Each test starts with a form freshly loaded from the project row. The dialogs are locals of the
// test bodies and work on this same form and prompter, so a test can read the effect of a click in
// the form's values and flags as well as in the row, and the dialog is gone before the objects it
// uses.
class DialogTest : public SettingsProject
{
protected:
    ModelSettingsForm form;
    ScriptedPrompter prompter;

    void SetUp() override
    {
        // The base set-up has to come first, because the form loads from the project it prepares.
        SettingsProject::SetUp();
        form.load(project);
    }

    SettingsSolutionState noSolution() const { return {}; }

    // Searches all descendants, so widgets on tabs that are not current are found too. The text
    // must match exactly and the first match wins; with no match the result is nullptr, so a
    // changed caption breaks the callers that click at once.
    template <typename T>
    static T *find(QWidget &dialog, const QString &text)
    {
        for (T *w : dialog.findChildren<T *>()) {
            if (w->text() == text)
                return w;
        }
        return nullptr;
    }
};

TEST_F(DialogTest, ShowsTheLoadedValues)
{
    ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Model Settings") + QString(60, QLatin1Char(' ')) +
                                        QStringLiteral("(F1 for Help)"));
    EXPECT_EQ(dialog.box(SettingsBox::Porosity)->text(), "0.2");
    EXPECT_EQ(dialog.box(SettingsBox::ContourLevel)->text(), "40");
    // Level 40 is the coarse grid, and the level box opens only for a custom one. The step box
    // below is closed because the default step is ticked.
    EXPECT_FALSE(dialog.box(SettingsBox::ContourLevel)->isEnabled());
    EXPECT_FALSE(dialog.box(SettingsBox::StepSize)->isEnabled());
    EXPECT_EQ(dialog.tabs()->count(), 5);
    EXPECT_EQ(dialog.tabs()->tabText(4), "Scenarios");
}

TEST_F(DialogTest, ChoosingStreamFunctionStoresItAndSwitchesTheIntervalBox)
{
    // The form was already loaded during set-up, so it must be loaded again to see the 16 written
    // here.
    setField(QStringLiteral("NumberStreamLines"), 16);
    form.load(project);
    ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
    find<QRadioButton>(dialog, "Stream Function")->click();
    // The type reaches the row on the click itself, without OK. It is positive because contours
    // are being computed.
    EXPECT_EQ(field("CONTOURShow").toInt(), 5);
    EXPECT_EQ(dialog.box(SettingsBox::ContourInt)->text(), "16");
    // The dialog is never shown here, so isVisible() would be false for every box; isHidden()
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(dialog.box(SettingsBox::ContourMin)->isHidden());
    EXPECT_NE(find<QLabel>(dialog, "Number of Stream Lines"), nullptr);
    EXPECT_TRUE(form.flags().contourGridChanged);
}

TEST_F(DialogTest, FailedCheckBringsItsTabAndSelectsTheBox)
{
    ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
    dialog.box(SettingsBox::Iterations)->setText("1");
    dialog.box(SettingsBox::HydCond)->setText("0");
    // Moves away from the tab with the bad entry, so that index 0 after OK can only come from the
    // failed check.
    dialog.tabs()->setCurrentIndex(3);
    // The answer has to be scripted before the click, since the message box is raised while the
    // click is being handled. The text is compared with its exact line ends, which differ between
    // messages.
    prompter.expectMessage("Bad Entry", "Hydraulic Conductivity must be greater than 0.\r\nPlease enter a positive value.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    find<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
    EXPECT_EQ(dialog.box(SettingsBox::HydCond)->selectedText(), "0");
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // still open, nothing accepted
    // The row still holds the loaded 1, not the rejected 0.
    EXPECT_EQ(field("AQHydCond").toDouble(), 1);
}

TEST_F(DialogTest, ContourCheckWithContoursOffNeedsNoFailureBox)
{
    ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
    dialog.box(SettingsBox::Iterations)->setText("1");
    dialog.box(SettingsBox::ContourMax)->setText("-5");
    // Contours are on after loading, so this click turns them off and disables the box that holds
    // the bad -5.
    find<QCheckBox>(dialog, "Compute Contours")->click();
    EXPECT_FALSE(dialog.box(SettingsBox::ContourMax)->isEnabled());
    // Only the check's own box: the disabled box is not focused, which used to
    // end in a failure box.
    prompter.expectMessage("Bad Entry",
                           "Maximum Contour must be greater than Minimum Contour.\rPlease enter a new Maximum Contour.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    find<QPushButton>(dialog, "OK")->click();
    // The tab is still brought to the front, although its box cannot take the focus.
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
}

TEST_F(DialogTest, OkStoresAndCancelPutsTheRowBack)
{
    {
        // The inner block ends the first dialog before a second one is built on the same form.
        ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
        dialog.box(SettingsBox::Iterations)->setText("2");
        dialog.box(SettingsBox::Base)->setText("8");
        find<QPushButton>(dialog, "OK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The base went from 0 to 8, a change to the model itself, so an existing solution no
        // longer fits.
        EXPECT_EQ(dialog.lastResult().action, SettingsSolutionAction::InvalidateSolution);
        EXPECT_EQ(field("AQBase").toDouble(), 8);
    }
    ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
    dialog.box(SettingsBox::Base)->setText("99");
    find<QPushButton>(dialog, "Cancel")->click();
    // Cancel returns to the values last stored, here the 8 accepted by the first dialog, and not
    // to those of the first load.
    EXPECT_EQ(dialog.box(SettingsBox::Base)->text(), "8");
    EXPECT_EQ(field("AQBase").toDouble(), 8);
}

TEST_F(DialogTest, ShowingClearsTheContourAndPathFlagsOnly)
{
    // One change from each group, made before the dialog exists: the base marks the model, the
    // interval marks the contours and the switch marks the paths.
    form.setText(SettingsBox::Base, "2");
    form.setText(SettingsBox::ContourInt, "3");
    form.setComputePaths(false);
    ModelSettingsDialog dialog(form, prompter, [this] { return noSolution(); });
    // Showing starts a new round for contours and paths, while the model mark must outlive it or
    // the change of base would be forgotten.
    dialog.show();
    EXPECT_TRUE(form.flags().modelSettingsChanged);
    EXPECT_FALSE(form.flags().contoursChanged);
    EXPECT_FALSE(form.flags().pathsChanged);
    // Edits made while shown survive a failed check's message box.
    dialog.box(SettingsBox::ContourInt)->setText("4");
    dialog.box(SettingsBox::Iterations)->setText("0");
    prompter.expectMessage("Bad Entry",
                           "Number of Iterations must be positive.\rPlease enter a new value for the Number of Iterations.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    find<QPushButton>(dialog, "OK")->click();
    // If the clearing done on showing ran again after the message box, the new interval of 4 would
    // go unnoticed.
    EXPECT_TRUE(form.flags().contoursChanged);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 3);
    dialog.hide();
}

TEST_F(DialogTest, ContinueDialogOkAndCancel)
{
    ContinueSolveForm continueForm;
    continueForm.load(project);
    {
        ContinueSolveDialog dialog(continueForm, project, &form, prompter);
        EXPECT_EQ(dialog.windowTitle(), "Continue to Solve                          (F1 for Help)");
        // The line edits are picked by position: 1 is the outside loop count, 0 the box edited in
        // the Cancel half below.
        QLineEdit *outer = dialog.findChildren<QLineEdit *>().at(1);
        EXPECT_FALSE(outer->isEnabled());
        find<QCheckBox>(dialog, "Apply outside loop iterations. Number of iterations:")->click();
        EXPECT_TRUE(outer->isEnabled());
        outer->setText("6");
        find<QPushButton>(dialog, "OK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(continueForm.cancelled());
        EXPECT_EQ(field("OuterIterations").toInt(), 6);
        // OK also updates the model settings form handed in by pointer, so that form does not keep
        // older values than the row.
        EXPECT_TRUE(form.values().outsideLoop);
        EXPECT_EQ(form.values().outerIterations, "6");
    }
    ContinueSolveDialog dialog(continueForm, project, &form, prompter);
    dialog.findChildren<QLineEdit *>().at(0)->setText("50");
    find<QPushButton>(dialog, "Cancel")->click();
    EXPECT_TRUE(continueForm.cancelled());
    // Cancel sets the flag that OK had left false, and puts the box back from 50 to 1.
    EXPECT_EQ(dialog.findChildren<QLineEdit *>().at(0)->text(), "1");
}

TEST(SolverTableDialogTest, TextKeepsCrLfAndShowingIsNoChange)
{
    QTemporaryDir dir;
    SolverTableEditor editor(SolverTable::Relax);
    editor.init(dir.path() + QLatin1Char('/'));
    ScriptedPrompter prompter;
    SolverTableDialog dialog(editor, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Surface Water relaxation");
    // Filling the text box while the dialog is built must not count as an edit.
    EXPECT_FALSE(editor.tableChanged());
    // The text box works with bare line feeds, while the editor keeps CR LF; each edit is
    // converted on its way to the editor.
    dialog.textBox()->setPlainText(QStringLiteral("1 0.5\nquit"));
    EXPECT_EQ(editor.text(), "1 0.5\r\nquit");
    EXPECT_TRUE(editor.tableChanged());
    // The fixture's find helper is out of reach in a plain TEST, so the button is looked up by
    // hand.
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == "Load Default")
            b->click();
    }
    EXPECT_EQ(editor.text(), defaultSolverTableText(SolverTable::Relax));
    // Counted in the box, where each line end is a single line feed.
    EXPECT_EQ(dialog.textBox()->toPlainText().count(QLatin1Char('\n')), 15);
}

} // namespace
