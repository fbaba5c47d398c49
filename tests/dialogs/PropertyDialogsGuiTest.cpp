// The dialogs as thin views over their forms: what they show after a load,
// what a click or typed text changes, where a failed check leaves the user,
// and the editor's whole round through the real widgets.

#include "dialogs/gui/LinesinkStringDialog.h"
#include "dialogs/gui/PropertyDialogWindows.h"
#include "dialogs/gui/WellPropertiesDialog.h"

#include "DialogFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace quarn::test {
namespace {

// Types text into a box as a user would: the box changes and says it was edited.
void type(QLineEdit *box, const QString &text)
{
    // QLineEdit emits textEdited for the user's typing but not for setText, so the signal is sent
    // by hand, after the text is in place for its receivers to read.
    box->setText(text);
    emit box->textEdited(text);
}

// Runs `steps` once the modal dialog is up.
void whenShown(std::function<void()> steps) { QTimer::singleShot(0, std::move(steps)); }

// ElemSetProperties blocks while its modal dialog is open. A test therefore queues its steps with
// whenShown first, and the zero timer runs them inside the dialog's event loop. The steps have to
// end by closing the dialog, or the call would not return. Expected messages are queued before
// that too.
class DialogWidgets : public DialogFixture
{
protected:
    PropertyDialogWindows windows{prompter, nullptr};
    // Built from windows, so it has to be declared after it: members are constructed in the order
    // of their declaration.
    ElementPropertyEditor editor{host, windows};
};

TEST_F(DialogWidgets, WellDialogShowsTheWellAndWritesItBack)
{
    const std::int32_t vid = addWell("W1", 250.5, 300);
    whenShown([&] {
        WellPropertiesDialog *d = windows.wellDialog();
        EXPECT_EQ(d->windowTitle(), wellDialogCaption());
        EXPECT_EQ(d->labelBox()->text(), "W1");
        EXPECT_EQ(d->box(WellX)->text(), "250.5");
        EXPECT_EQ(d->prompt(WellHead)->text(), "Discharge");
        EXPECT_EQ(d->tabs()->currentIndex(), 0);
        EXPECT_EQ(d->tabs()->count(), 4);
        // Every tab can be looked at.
        for (int tab = 0; tab < 4; ++tab) {
            d->tabs()->setCurrentIndex(tab);
            EXPECT_EQ(d->tabs()->currentIndex(), tab);
        }
        // Typed through the helper so that the form learns of the change; the 125 must then appear
        // in the row read back after OK.
        type(d->box(WellHead), "125");
        d->okButton()->click();
    });
    // The wells are opened with 1 and their VID, leaving the last number at -1; the line-sink
    // tests pass 2 and the PID in the last place.
    editor.ElemSetProperties(db, {1, vid, -1});
    EXPECT_EQ(loadWellRow(db, vid).Head, 125);
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_EQ(host.selectionsEnded, 1);
}

TEST_F(DialogWidgets, FailedCheckBringsItsTabAndKeepsTheDialogOpen)
{
    const std::int32_t vid = addWell("W1", 1, 2);
    prompter.expectMessage("Bad Entry", "Storage Coefficient must be between 0 and 1.\rPlease enter a new value.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    whenShown([&] {
        WellPropertiesDialog *d = windows.wellDialog();
        // The coefficient 2 lies outside 0 to 1, so OK has to answer with the message queued
        // above.
        type(d->box(WellSS), "2");
        d->okButton()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->tabs()->currentIndex(), int(WellTab::Transient));
        // A refused OK must not leave a result behind, or the dialog would look closed while it is
        // still open.
        EXPECT_EQ(d->result(), ElementDialogResult::NotYetClosed);
        // Ends the modal loop, and with it the blocked call, after the refused OK.
        d->cancelButton()->click();
    });
    editor.ElemSetProperties(db, {1, vid, -1});
    // The typed 2 was given up with Cancel, so the stored value is still 0.
    EXPECT_EQ(loadWellRow(db, vid).SS, 0);
    EXPECT_EQ(windows.wellDialog()->result(), ElementDialogResult::Cancel);
    // The selection ends after Cancel as well as after OK.
    EXPECT_EQ(host.selectionsEnded, 1);
}

// A well's coordinate that is no number is refused with the "Invalid Entry"
// box (no icon); the well stays where it was.
TEST_F(DialogWidgets, WellCoordinateThatIsNoNumberIsRefused)
{
    const std::int32_t vid = addWell("W1", 250.5, 300);
    prompter.expectMessage("Invalid Entry", "Invalid data value.  Please re-enter", MsgButtons::Ok, MsgIcon::None,
                           MsgAnswer::Ok);
    whenShown([&] {
        WellPropertiesDialog *d = windows.wellDialog();
        // Moves away from the General tab first, so that finding it in front later shows that the
        // failed check brought it there.
        d->tabs()->setCurrentIndex(int(WellTab::Other));
        type(d->box(WellX), "east");
        d->okButton()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->tabs()->currentIndex(), int(WellTab::General));
        // Asks the dialog for its own focus widget, which does not depend on the window being the
        // active one on the desktop.
        EXPECT_EQ(d->focusWidget(), d->box(WellX));
        d->cancelButton()->click();
    });
    editor.ElemSetProperties(db, {1, vid, -1});
    // The coordinates are kept in Vertices, not in Wells, so the unchanged position is read from
    // there.
    EXPECT_EQ(db.scalar("SELECT X FROM Vertices WHERE VID = ?", {vid}).toDouble(), 250.5);
}

TEST_F(DialogWidgets, WellOptionsFollowTheForm)
{
    const std::int32_t vid = addWell("W1", 1, 2);
    // Set before the dialog opens, so the states tested below come from loading the row and not
    // from clicks. The pond turns the top elevation's prompt into "Pond elevation".
    db.execute("UPDATE Wells SET Pond = 1, HeadSpecified = 1 WHERE VID = ?", {vid});
    whenShown([&] {
        WellPropertiesDialog *d = windows.wellDialog();
        EXPECT_TRUE(d->headSpecified()->isChecked());
        EXPECT_FALSE(d->tabs()->isTabEnabled(int(WellTab::Geometry)));
        EXPECT_EQ(d->prompt(WellTopElev)->text(), "Pond elevation");
        EXPECT_FALSE(d->trace()->isEnabled());
        // A click on the real radio button has to pass through the form and come back as a new
        // unit text.
        d->dischargeSpecified()->click();
        EXPECT_EQ(d->unit(WellHead)->text(), "m/day");
        d->cancelButton()->click();
    });
    editor.ElemSetProperties(db, {1, vid, -1});
}

TEST_F(DialogWidgets, LinesinkDialogLakeAndWriteBack)
{
    const std::int32_t pid = addLinesink("R1", 4);
    whenShown([&] {
        LinesinkStringDialog *d = windows.linesinkDialog();
        EXPECT_EQ(d->windowTitle(), linesinkDialogCaption());
        EXPECT_EQ(d->labelBox()->text(), "R1");
        EXPECT_TRUE(d->kind(LinesinkKind::HeadSpecified)->isChecked());
        EXPECT_TRUE(d->tabs()->isTabEnabled(int(LinesinkTab::Routing)));
        // Going by way of the gallery shows that its closed routing does not stick: the lake
        // selected next ticks routing again and locks the box.
        d->kind(LinesinkKind::Gallery)->click();
        EXPECT_FALSE(d->tabs()->isTabEnabled(int(LinesinkTab::Routing)));
        EXPECT_FALSE(d->kind(LinesinkKind::HeadSpecified)->isChecked());
        d->kind(LinesinkKind::Lake)->click();
        EXPECT_TRUE(d->routing(LsUseRouting)->isChecked());
        EXPECT_FALSE(d->routing(LsUseRouting)->isEnabled());
        EXPECT_EQ(d->prompt(LsTotalDischarge)->text(), "Lake Bottom");
        for (int tab = 0; tab < 3; ++tab) {
            d->tabs()->setCurrentIndex(tab);
            EXPECT_EQ(d->tabs()->currentIndex(), tab);
        }
        // For a lake this box is the bottom elevation, and the 5 is saved in the row's
        // TotalDischarge.
        type(d->box(LsTotalDischarge), "5");
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {2, 0, pid});
    const LinesinkRow r = loadLinesinkRow(db, pid);
    EXPECT_EQ(r.Lake, 1);
    // A lake is stored as head-specified as well, so Lake has to be read along with this field to
    // tell the two kinds apart.
    EXPECT_EQ(r.HeadSpecified, 1);
    EXPECT_EQ(r.TotalDischarge, 5);
    // Nobody clicked routing; the 1 comes from choosing the lake.
    EXPECT_EQ(r.Routing, 1);
    EXPECT_EQ(host.invalidations, 1);
}

TEST_F(DialogWidgets, LinesinkTagCheckOnTheScenariosTab)
{
    const std::int32_t pid = addLinesink("R1", 4);
    prompter.expectMessage("Bad Entry",
                           "You must specify a valid scenario tag.\rScenario tags may not include spaces or the "
                           "characters - , or _.\rScenario tags may also not be '__NONE__'.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    whenShown([&] {
        LinesinkStringDialog *d = windows.linesinkDialog();
        // The tag box opens with this option, and the tag is checked only while it is ticked.
        d->scenario()->click();
        EXPECT_TRUE(d->tagBox()->isEnabled());
        type(d->tagBox(), "K-1");
        d->okButton()->click();
        EXPECT_EQ(d->tabs()->currentIndex(), int(LinesinkTab::Scenarios));
        EXPECT_TRUE(d->isVisible());
        // The refused dialog is still open, so the same steps can correct the tag and press OK
        // again. One message is queued, for the first attempt.
        type(d->tagBox(), "K1");
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {2, 0, pid});
    EXPECT_EQ(loadLinesinkRow(db, pid).ScenResistance, "K1");
}

// A stage-table name that cannot name a run file is refused on the Routing
// tab; a plain one is stored.
TEST_F(DialogWidgets, LinesinkStageTableNameCheckOnTheRoutingTab)
{
    const std::int32_t pid = addLinesink("R1", 4);
    prompter.expectMessage("Bad Entry", stageTableNameMessage(), MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    whenShown([&] {
        LinesinkStringDialog *d = windows.linesinkDialog();
        d->routing(LsUseRouting)->click();
        d->routing(LsOutletStream)->click();
        type(d->box(LsOutletTable), "my lake");
        // Leaves the Routing tab before OK, so that its return is the work of the failed check.
        d->tabs()->setCurrentIndex(int(LinesinkTab::General));
        d->okButton()->click();
        EXPECT_EQ(d->tabs()->currentIndex(), int(LinesinkTab::Routing));
        EXPECT_TRUE(d->isVisible());
        // An underscore is allowed in a stage table's name, although a scenario tag may not have
        // one.
        type(d->box(LsOutletTable), "my_lake");
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {2, 0, pid});
    // Confirms that the queued message was really shown; the stored name alone would not prove it.
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(loadLinesinkRow(db, pid).OutletTable, "my_lake");
}

TEST_F(DialogWidgets, StageTablesOfTheRunFolderAreListed)
{
    QDir(dir.path()).mkpath("run");
    // The slash at the end is needed because the file name is appended directly in the next line.
    const QString run = dir.filePath("run") + '/';
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(run + "overflowsill.stg").open(QIODevice::WriteOnly);
    // The folder has to be stored before the dialog opens, since the steps expect the list to be
    // filled by then.
    db.execute("UPDATE Project SET QuarnBasePath = ?", {run});
    const std::int32_t pid = addLinesink("R1", 4);
    whenShown([&] {
        LinesinkStringDialog *d = windows.linesinkDialog();
        ASSERT_EQ(d->stageList()->count(), 1);
        d->routing(LsUseRouting)->click();
        d->routing(LsOutletStream)->click();
        EXPECT_TRUE(d->stageList()->isEnabled());
        // Stands in for a mouse click on the entry. The box then gets the name cut to eight
        // characters, without its extension.
        emit d->stageList()->itemClicked(d->stageList()->item(0));
        EXPECT_EQ(d->box(LsOutletTable)->text(), "overflow");
        d->kind(LinesinkKind::Lake)->click(); // the evapotranspiration box too
        // Every prompt and unit sits in the dialog; none opens a window of its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QLabel *>(w) && w->isVisible()) << w->objectName().toStdString();
        d->okButton()->click();
    });
    editor.ElemSetProperties(db, {2, 0, pid});
    // The name chosen for the outlet survives the change to a lake and is stored with it.
    EXPECT_EQ(loadLinesinkRow(db, pid).OutletTable, "overflow");
}

} // namespace
} // namespace quarn::test
