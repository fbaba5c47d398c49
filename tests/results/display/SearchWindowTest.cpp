// The search window: its state on opening, the field and operator rules, a
// search with highlighting, an invalid search, and Refresh / Done.

#include "results/display/gui/SearchWindow.h"

#include "ResultWindowsFixture.h"
#include "ScriptedPrompter.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace quarn;
using namespace quarn::test;

namespace {

// Opens the window on three barriers and writes down what it asks of its owner: both hooks add a
// line to calls, so a test can compare the calls together with their order. The tests drive the
// window through chooseField(), chooseOperator() and search(), and clear calls between steps so
// that the list holds one step's calls.
class SearchWindowTest : public ResultWindowsFixture
{
protected:
    void SetUp() override
    {
        ResultWindowsFixture::SetUp();
        db.execute(
            QStringLiteral("INSERT INTO NoFlowStrings (PID, Label, Thickness) VALUES (1, 'Wall A', 1), "
                           "(2, 'Wall B', 3), (3, 'Sheet', 5)"));
        // Entry 0 switched on reads "+0" and entry 1 switched off "-1". The index counts from 0,
        // while the list shows its numbers from 1.
        hooks.highlight = [this](int index, bool on) { calls << QStringLiteral("%1%2").arg(on ? '+' : '-').arg(index); };
        hooks.redraw = [this] { calls << QStringLiteral("redraw"); };
    }
    ScriptedPrompter prompter;
    SearchWindow::Hooks hooks;
    QStringList calls;
};

TEST_F(SearchWindowTest, OpensOnTheFirstCategoryAndFollowsTheFieldRules)
{
    SearchWindow w(db, false, prompter, hooks);
    EXPECT_EQ(w.windowTitle(), "Search" + QString(95, ' ') + "(F1 for Help)");
    EXPECT_EQ(w.categories()->count(), 14);
    EXPECT_EQ(w.categories()->currentText(), "Horizontal Barriers");
    EXPECT_EQ(w.fields()->currentText(), "Bottom Elevation");
    EXPECT_EQ(w.operators()->currentText(), "=");
    EXPECT_EQ(w.value()->text(), "Enter Value");
    EXPECT_FALSE(w.value2()->isEnabled());
    EXPECT_FALSE(w.andLabel()->isEnabled());
    EXPECT_TRUE(w.highlightAll()->isChecked());
    EXPECT_EQ(w.matches()->text(), "# of Matches");

    // Operator 5 takes a second value. Choosing Label afterwards has to undo that: the operator
    // goes back to "=" and the second box is disabled again.
    w.chooseOperator(5);
    EXPECT_TRUE(w.value2()->isEnabled());
    w.chooseField(2); // Label: "=" only
    EXPECT_EQ(w.fields()->currentText(), "Label");
    EXPECT_EQ(w.operators()->currentText(), "=");
    EXPECT_FALSE(w.operators()->isEnabled());
    EXPECT_FALSE(w.value2()->isEnabled());
    w.chooseField(4); // Thickness: the operator list again, still "="
    EXPECT_TRUE(w.operators()->isEnabled());
    EXPECT_EQ(w.operators()->currentText(), "=");

    // Each activation puts the focus on the category list.
    w.show();
    // The focus is moved away first; otherwise the category list could have it from the opening,
    // and the check below would prove nothing.
    w.value()->setFocus();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(w.isActiveWindow());
    EXPECT_TRUE(w.categories()->hasFocus());
}

TEST_F(SearchWindowTest, SearchListsAndHighlightsAndAnInvalidOneClearsTheList)
{
    SearchWindow w(db, false, prompter, hooks);
    w.chooseField(2);
    // The value is in lower case and still finds Wall A and Wall B; Sheet stays out.
    w.value()->setText("wall");
    w.search();
    ASSERT_EQ(w.results()->count(), 2);
    EXPECT_EQ(w.results()->item(0)->text(), "1) Wall A");
    EXPECT_EQ(w.results()->item(1)->text(), "2) Wall B");
    EXPECT_EQ(w.matches()->text(), "2 Matches Found");
    EXPECT_EQ(w.searchCategory(), "Horizontal Barriers");
    EXPECT_EQ(calls, (QStringList{"+0", "+1"}));

    // A number field given a word: the old matches go back to normal first,
    // then the box; neither they nor their count stay beside the refused
    // value.
    calls.clear();
    w.chooseField(4);
    w.value()->setText("abc");
    w.show();
    screenshot(&w, QStringLiteral("search-two-matches"));
    // The answer is scripted before search(), because the box comes up while search() is running.
    prompter.expectMessage("Search", "Invalid Search!", MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    w.search();
    screenshot(&w, QStringLiteral("search-refused"));
    EXPECT_EQ(calls, (QStringList{"-0", "-1"}));
    EXPECT_EQ(w.results()->count(), 0);
    EXPECT_EQ(w.matches()->text(), "# of Matches");
    // A refused search leaves no query behind, so the earlier one for "wall" must not be returned
    // here.
    EXPECT_FALSE(w.lastQuery().has_value());

    calls.clear();
    w.chooseField(2);
    w.value()->setText("wall");
    w.search();
    ASSERT_EQ(w.results()->count(), 2);
    calls.clear();
    // toggleEntry() passes on the entry's present selection, so the entry is deselected first.
    // Both steps together make a single call.
    w.results()->item(1)->setSelected(false);
    w.toggleEntry(1);
    EXPECT_EQ(calls, QStringList{"-1"});
    // Clearing takes the selection away but keeps the two entries in the list, and the redraw is
    // the last call made.
    w.refreshAndClear();
    EXPECT_TRUE(w.results()->selectedItems().isEmpty());
    EXPECT_EQ(w.results()->count(), 2);
    EXPECT_EQ(calls.last(), "redraw");

    // Highlighting off: nothing is selected or drawn.
    calls.clear();
    w.highlightAll()->setChecked(false);
    w.chooseField(4);
    w.value()->setText("2");
    // The operator is chosen after the field, since the Label field before it held the operator
    // list disabled at "=". Of the thicknesses 1, 3 and 5, the last two are above 2.
    w.chooseOperator(3); // >
    w.search();
    EXPECT_EQ(w.matches()->text(), "2 Matches Found"); // thickness 3 and 5
    EXPECT_TRUE(w.results()->selectedItems().isEmpty());
    EXPECT_EQ(calls, (QStringList{"-0", "-1"}));
    calls.clear();
    w.done(); // nothing selected: no redraw
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
