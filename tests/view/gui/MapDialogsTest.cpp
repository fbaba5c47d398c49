/*
 * Drives three dialogs through real showings: a test queues a callback with onNextDialog, calls
 * run(), and the callback edits fields and presses buttons while the dialog is up. The order
 * matters, since the callback and any message expected from the prompter have to be in place
 * before run() shows the dialog. Results are then read from run()'s return value, the dialog's
 * fields, the options object or the database. The last two tests make a table refuse writes and
 * check that the error is reported while the dialog stays usable.
 */
#include "view/gui/DisplayOptionsDialog.h"
#include "view/gui/PageSetupDialog.h"
#include "view/gui/SavedWindowsDialog.h"

#include "DialogDriver.h"
#include "RuleTriggers.h"
#include "ScriptedPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "view/DisplayOptions.h"
#include "view/SavedWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::clickButton;
using test::onNextDialog;
using test::ScriptedPrompter;

// Gives each test its own project database in a temporary directory, so saved rows and refused
// tables don't carry over between tests.
class MapDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("d.qrn"));
        createProjectDatabase(path);
        db = Database::open(path);
    }
    // Declared before db on purpose or not, the order counts: members are destroyed in reverse, so
    // db goes before the directory holding its file is removed.
    QTemporaryDir dir;
    Database db;
    ScriptedPrompter prompter;
};

TEST_F(MapDialogs, SavedWindowsRestoresTheDisplayedWindowWithItsEdits)
{
    saveWindow(db, QStringLiteral("North"), WorldWindow{0, 10, 10, 0});
    saveWindow(db, QStringLiteral("South"), WorldWindow{5, 50, 60, 20});
    SavedWindowsDialog dialog(db, prompter);
    EXPECT_EQ(dialog.field(SavedWindowList::Name)->text(), QStringLiteral("North"));
    dialog.next();
    EXPECT_EQ(dialog.field(SavedWindowList::Name)->text(), QStringLiteral("South"));
    // The edit lands on South because next() has already moved there, and it is made during the
    // showing, just before Restore is pressed.
    onNextDialog([&](QWidget *shown) {
        dialog.field(SavedWindowList::X2)->setText(QStringLiteral("70"));
        clickButton(shown, QStringLiteral("Restore"));
    });
    const RestoreWindowAnswer answer = dialog.run();
    // Restore yields 1, while Cancel yields 2 further down. The answer carries field texts, so x1
    // is the untouched "5" and x2 the typed "70".
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(answer.x1, QStringLiteral("5"));
    EXPECT_EQ(answer.x2, QStringLiteral("70"));
    EXPECT_EQ(db.scalar(QStringLiteral("select X2 from SavedWindows where Name = 'South'")).toDouble(), 70.0)
        << "the edit is stored in its row";

    SavedWindowsDialog again(db, prompter);
    EXPECT_EQ(again.field(SavedWindowList::Name)->text(), QStringLiteral("North")) << "a new showing starts at the first";
    // Deleting North, the first of two rows, leaves South as the displayed window.
    again.deleteWindow();
    EXPECT_EQ(again.field(SavedWindowList::Name)->text(), QStringLiteral("South"));
    onNextDialog([](QWidget *shown) { clickButton(shown, QStringLiteral("Cancel")); });
    EXPECT_EQ(again.run().result, 2);
}

TEST_F(MapDialogs, PageSetupMovesItsValues)
{
    PageSetupDialog dialog;
    // The final 0 leaves the draw box unchecked. The second text, "1", is the right margin that
    // box(1) replaces with "0.25"; the third, "2", is the top and must come back unchanged.
    dialog.setTexts(PageSetupTexts{QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("1.5"), 0});
    EXPECT_FALSE(dialog.drawBox()->isChecked());
    onNextDialog([&](QWidget *shown) {
        dialog.box(1)->setText(QStringLiteral("0.25"));
        clickButton(shown, QStringLiteral("OK"));
    });
    ASSERT_TRUE(dialog.run());
    EXPECT_EQ(dialog.texts().right, QStringLiteral("0.25"));
    EXPECT_EQ(dialog.texts().top, QStringLiteral("2"));
}

TEST_F(MapDialogs, DisplayOptionsKeepsAnInvalidHazeLevelOpen)
{
    DisplayOptions options;
    DisplayOptionsDialog dialog(options, prompter);
    bool bbm = false;
    prompter.expectMessage(DisplayOptions::invalidHazeTitle(), DisplayOptions::invalidHazeText());
    // Typed into the box, as the user types: the dialog carries it over.
    const auto type = [&](const QString &text) {
        dialog.hazeLevelBox()->setText(text);
        // QLineEdit does not emit textEdited for setText, only for user edits, so the signal is
        // raised by hand.
        emit dialog.hazeLevelBox()->textEdited(text);
    };
    // One callback covers both attempts because the refused OK does not end the showing: 9
    // triggers the single expected message, then 5 is accepted and gives a haze spacing of 2.0.
    onNextDialog([&](QWidget *) {
        type(QStringLiteral("9"));
        dialog.clickOk();
        EXPECT_TRUE(dialog.isVisible()) << "refused: the dialog stays";
        type(QStringLiteral("5"));
        dialog.clickOk();
    });
    EXPECT_TRUE(dialog.run(db, bbm));
    EXPECT_TRUE(bbm);
    EXPECT_DOUBLE_EQ(options.hazeSpacing(), 2.0);
}

// The parts are joined by a carriage return, not a newline, and the comparison with the prompter's
// message depends on it.
QString shortFailure(const char *handler)
{
    return QStringLiteral("Unhandled error in ") + QString::fromLatin1(handler) + QStringLiteral("\rPlease restart QUARN");
}

QString longFailure(const char *handler, const QString &description)
{
    return QStringLiteral("Unhandled error in ") + QString::fromLatin1(handler)
           + QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN and restart"
                            "\rIf the problem persists, contact the authors\r")
           + description;
}

// A project that refuses the row: OK (and Cancel, which reloads) report the
// failure in the dialog's own box and the dialog stays open.
TEST_F(MapDialogs, DisplayOptionsReportsARefusedRowAndStaysOpen)
{
    DisplayOptions options;
    DisplayOptionsDialog dialog(options, prompter);
    bool bbm = false;
    test::refuseWrites(db, QStringLiteral("Model"));
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"), shortFailure("GUIOptions_OkCancel"));
    onNextDialog([&](QWidget *) {
        dialog.clickOk();
        EXPECT_TRUE(dialog.isVisible());
        // Checked before Cancel is pressed, which ties the expected message to the OK click.
        EXPECT_TRUE(prompter.allPlayed());
        // Still answering: Cancel reloads the stored settings and closes.
        dialog.clickCancel();
    });
    EXPECT_FALSE(dialog.run(db, bbm));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MapDialogs, SavedWindowsReportsARefusedDeleteAndStaysOpen)
{
    // Saved before writes to the table are refused, so the setup itself is not subject to the
    // refusal.
    saveWindow(db, QStringLiteral("North"), WorldWindow{0, 10, 10, 0});
    test::refuseWrites(db, QStringLiteral("SavedWindows"));
    SavedWindowsDialog dialog(db, prompter);
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           longFailure("ZoomActions", QStringLiteral("The row is refused")));
    onNextDialog([&](QWidget *shown) {
        clickButton(shown, QStringLiteral("Delete this Window from Database"));
        EXPECT_TRUE(shown->isVisible());
        // A refused delete must leave the same record on display, not move on or blank the fields.
        EXPECT_EQ(dialog.field(SavedWindowList::Name)->text(), QStringLiteral("North"));
        clickButton(shown, QStringLiteral("Cancel"));
    });
    EXPECT_EQ(dialog.run().result, 2);
    EXPECT_TRUE(prompter.allPlayed());
}

} // namespace
} // namespace quarn
