// The vector-export window as a user meets it: what each showing starts
// with, the refusal of OK without a choice, the layer-name box, Cancel.

#include "export/cad/gui/VectorExportDialog.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace quarn;
using namespace quarn::test;

namespace {

// A key as the keyboard gives it: pressed and released.
void key(QWidget *widget, int code, const QString &text = QString())
{
    // sendEvent delivers to the widget at once and does not take the event over, so both events
    // can live on the stack. The text matters for typing: a line edit inserts it, not the key
    // code.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

class VectorExportDialogTest : public ::testing::Test
{
protected:
    ScriptedPrompter prompter;
    bool valid = true;
    // The dialog gets a function, not the value, so a test can still change `valid` after the
    // dialog is built. Both `valid` and the prompter are declared first because the dialog refers
    // to them.
    VectorExportDialog dialog{prompter, [this] { return valid; }};
};

TEST_F(VectorExportDialogTest, FirstShowingInDxfModeOffersContourLinesAndItsLayerName)
{
    dialog.setSolutionOptionsEnabled(true);
    // setFileMode shows the window and returns only once it is closed, as the checks right after
    // it rely on. What the user does inside must therefore be registered beforehand.
    onNextDialog([this](QWidget *shown) {
        EXPECT_EQ(shown, &dialog);
        EXPECT_EQ(dialog.windowTitle(), "Export DXF File");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(dialog.option(0)->isChecked());
        EXPECT_TRUE(dialog.layerNameBox()->isEnabled());
        EXPECT_EQ(dialog.layerNameBox()->text(), "CONTOURS");
        // The name comes up fully selected, so the first key typed replaces it.
        EXPECT_EQ(dialog.layerNameBox()->selectedText(), "CONTOURS");
        // Typing replaces the whole text at every character.
        dialog.layerNameBox()->setFocus();
        key(dialog.layerNameBox(), Qt::Key_A, QStringLiteral("a"));
        key(dialog.layerNameBox(), Qt::Key_B, QStringLiteral("b"));
        // An ordinary box would hold "ab" here; only the last character remains.
        EXPECT_EQ(dialog.layerNameBox()->text(), "b");
        dialog.okButton()->click();
    });
    dialog.setFileMode(QStringLiteral("DXF"));
    // A result of 1 stands for OK and 2 for Cancel; the mode is the number of the option chosen.
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.mode(), 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(VectorExportDialogTest, WithoutASolutionNothingIsChosenAndOkAsksForAChoice)
{
    valid = false;
    dialog.setSolutionOptionsEnabled(false);
    // One refusal is scripted, for the first click on OK. The second click, after a choice, must
    // pass without a box.
    prompter.expectMessage(QStringLiteral("Choose Type"), QStringLiteral("Please choose a type to export."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    onNextDialog([this](QWidget *) {
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(dialog.option(i)->isChecked()) << i;
        // Only options 0 and 1 depend on a solution; option 3 is clicked below and can be exported
        // without one.
        EXPECT_FALSE(dialog.option(0)->isEnabled());
        EXPECT_FALSE(dialog.option(1)->isEnabled());
        dialog.okButton()->click(); // refused: the window stays
        EXPECT_TRUE(dialog.isVisible());
        dialog.option(3)->click();
        EXPECT_EQ(dialog.layerNameBox()->text(), "ELEMENTS");
        dialog.okButton()->click();
    });
    dialog.setFileMode(QStringLiteral("DXF"));
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.mode(), 3);
}

TEST_F(VectorExportDialogTest, BlnModeKeepsTheChoiceOfTheLastShowingAndCancelGivesTwo)
{
    onNextDialog([this](QWidget *) {
        dialog.option(2)->click();
        dialog.okButton()->click();
    });
    dialog.setFileMode(QStringLiteral("DXF"));
    onNextDialog([this](QWidget *) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Export SURFER\u00AE BLN File"));
        // The dialog object is the same in all three showings, so option 2 is still checked from
        // the first one.
        EXPECT_TRUE(dialog.option(2)->isChecked());
        EXPECT_FALSE(dialog.layerNameBox()->isEnabled());
        EXPECT_EQ(dialog.layerNameBox()->text(), "");
        dialog.option(1)->click();
        // The box is disabled and was emptied for BLN, yet clicking an option still fills in its
        // name.
        EXPECT_EQ(dialog.layerNameBox()->text(), "PATHLINES");
        dialog.cancelButton()->click();
    });
    dialog.setFileMode(QStringLiteral("BLN"));
    EXPECT_EQ(dialog.result(), 2);
    // Escape is Cancel too.
    onNextDialog([this](QWidget *) { key(&dialog, Qt::Key_Escape); });
    dialog.setFileMode(QStringLiteral("BLN"));
    EXPECT_EQ(dialog.result(), 2);
    // Cancel closes the window but does not undo the click on option 1, and the showing ended by
    // Escape left that choice as it was.
    EXPECT_EQ(dialog.mode(), 1);
}

} // namespace

TEST_F(VectorExportDialogTest, OkExportsTheOptionTheButtonsShowHoweverItWasChecked)
{
    // Checked without a click: programmatically, as the accessibility path
    // does, and by the arrow keys.
    struct Case
    {
        const char *how;
        std::function<void(VectorExportDialog &)> check;
        int mode;
        const char *layer;
    };
    const Case cases[] = {
        {"setChecked", [](VectorExportDialog &d) { d.option(2)->setChecked(true); }, 2, "CAPZONES"},
        {"toggle", [](VectorExportDialog &d) { d.option(3)->toggle(); }, 3, "ELEMENTS"},
        {"arrow key",
         [](VectorExportDialog &d) {
             // Down moves the check from option 0 to the next button, so this case ends at option
             // 1 without any click on it.
             d.option(0)->setFocus();
             key(d.option(0), Qt::Key_Down);
         },
         1, "PATHLINES"},
    };
    dialog.setSolutionOptionsEnabled(true);
    for (const Case &c : cases) {
        onNextDialog([&](QWidget *) {
            // The dialog remembers the option of the previous case, so each one starts again from
            // option 0. Otherwise the change under test might find its button already checked and
            // prove nothing.
            dialog.option(0)->click();
            c.check(dialog);
            EXPECT_EQ(dialog.layerNameBox()->text(), QLatin1String(c.layer)) << c.how;
            dialog.okButton()->click();
        });
        dialog.setFileMode(QStringLiteral("DXF"));
        EXPECT_EQ(dialog.result(), 1) << c.how;
        EXPECT_EQ(dialog.mode(), c.mode) << c.how;
    }
}

// The help's entry of the window names its own captions, and the names the
// layer-name box shows for the four kinds, as the box shows them.
TEST_F(VectorExportDialogTest, TheHelpEntryNamesTheWindowsCaptionsAndTheKindNames)
{
    // The path leads from the test data back into the source tree, so the test reads the help page
    // as it is kept there.
    QFile file(QStringLiteral(QUARN_TEST_DATA_DIR "/../../src/platform/gui/help/windows.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const qsizetype start = page.indexOf(QStringLiteral("<a name=\"ExportVectorFile\">"));
    ASSERT_GE(start, 0);
    // The entry runs from its anchor to the next heading. simplified() turns line breaks and runs
    // of blanks into single blanks, so the phrases below match however the page is wrapped.
    const QString entry = page.mid(start, page.indexOf(QStringLiteral("<h2>"), start) - start).simplified();
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    // The lazy .*? stops at the first closing tag, so two bold names on one line are captured
    // separately.
    const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"));
    for (auto match = bold.globalMatch(entry); match.hasNext();) {
        const QString name = match.next().captured(1);
        // The bold text must equal the text of a QLabel exactly. Captions of buttons are not in
        // the list, so a button's name in bold would fail.
        EXPECT_TRUE(labels.contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(entry.contains(QStringLiteral("<b>Layer Name</b> box shows the name of the kind chosen (")));
    QStringList kinds;
    for (int option = 0; option < 4; ++option) {
        // The window is never shown here; a click on an option is enough to fill the name box.
        dialog.option(option)->click();
        kinds << dialog.layerNameBox()->text();
    }
    // The names are joined as a sentence would list them: (CONTOURS, PATHLINES, CAPZONES or
    // ELEMENTS).
    EXPECT_TRUE(entry.contains(QStringLiteral("(") + kinds.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" or ")
                               + kinds[3] + QStringLiteral(")")))
        << kinds.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("no export reads it")));
}
