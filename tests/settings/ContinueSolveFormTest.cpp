// The options of a continued solve: OK stores them and copies the switches
// into the model settings, Cancel undoes the edits, and a count beyond its
// field is a reported failure that leaves the row.

#include "settings/ContinueSolveForm.h"
#include "settings/ModelSettingsForm.h"

#include "SettingsProject.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the continue-solve form against a project's Model row, with a model settings form beside it
// as the target of the copy. Both forms load the same prepared row, and the tests edit the
// continue form through values() without setters. They then call ok or cancel with a scripted
// prompter. Results are read in three places: the row through field() and row(), the settings
// form's values, and the Cancel() code that tells how the form was last closed.
class ContinueTest : public SettingsProject
{
protected:
    ContinueSolveForm form;
    ModelSettingsForm settings;

    void SetUp() override
    {
        SettingsProject::SetUp();
        // The row is written before the two loads because a form keeps what load read; a later
        // write would not show in the starting values.
        setField(QStringLiteral("SOLVERIterations"), 3);
        setField(QStringLiteral("FastSolution"), 1);
        form.load(project);
        settings.load(project);
    }
};

TEST_F(ContinueTest, LoadsTheRow)
{
    EXPECT_EQ(form.values().iterations, "3");
    EXPECT_EQ(form.values().outerIterations, "0");
    EXPECT_TRUE(form.values().fastSolution);
    EXPECT_TRUE(form.values().viewErrorLog);
    EXPECT_TRUE(form.values().viewMessageLog);
    EXPECT_FALSE(form.values().storeMatrixOnDisk);
    EXPECT_FALSE(form.outerIterationsEnabled());
    // Cancel() with a capital is the close code, 0 here and 1 after a cancel; cancel(project,
    // prompter) is the operation that undoes edits.
    EXPECT_EQ(form.Cancel(), 0);
    EXPECT_EQ(ContinueSolveForm::caption(), "Continue to Solve                          (F1 for Help)");
}

TEST_F(ContinueTest, OkStoresAndCopiesIntoTheSettings)
{
    form.values().iterations = "5";
    form.values().outsideIterations = true;
    form.values().outerIterations = "4";
    form.values().fastSolution = false;
    form.values().storeMatrixOnDisk = true;
    form.values().viewErrorLog = false;
    ScriptedPrompter prompter;
    ASSERT_TRUE(form.ok(project, &settings, prompter));
    EXPECT_FALSE(form.cancelled());
    EXPECT_EQ(field("SOLVERIterations").toInt(), 5);
    EXPECT_EQ(field("OuterIterations").toInt(), 4);
    EXPECT_EQ(field("OuterIterationsFlag").toInt(), 1);
    EXPECT_EQ(field("FastSolution").toInt(), 0);
    EXPECT_EQ(field("StoreMatrixOnDisk").toInt(), 1);
    EXPECT_EQ(field("ViewErrorLog").toInt(), 0);

    const ModelSettingsValues &v = settings.values();
    EXPECT_EQ(v.iterations, "3"); // the inner count is not copied
    EXPECT_TRUE(v.outsideLoop);
    // The copy also refreshes the enabling state: with the outside loop now on, the settings
    // form's outer count box becomes usable.
    EXPECT_TRUE(settings.enabling().outerIterations);
    EXPECT_EQ(v.outerIterations, "4");
    EXPECT_FALSE(v.fastSolution);
    EXPECT_TRUE(v.storeMatrixOnDisk);
    EXPECT_FALSE(v.viewErrorLog);
    const ModelSettingsFlags &f = settings.flags();
    // Values that arrive by the copy do not count as edits by the user of the settings form, so no
    // change flag is raised.
    EXPECT_FALSE(f.modelSettingsChanged || f.contoursChanged || f.contourGridChanged || f.pathsChanged);
}

TEST_F(ContinueTest, EmptyOrNonNumericCountStoresZero)
{
    // This form has no lower bound: both texts read as 0 and OK succeeds, whereas the model
    // settings check refuses an iteration count of 0.
    for (const char *text : {"", "abc"}) {
        form.values().iterations = QLatin1String(text);
        ScriptedPrompter prompter;
        ASSERT_TRUE(form.ok(project, &settings, prompter));
        EXPECT_EQ(field("SOLVERIterations").toInt(), 0) << text;
    }
}

// A count beyond its field is refused by the dialog's check, naming the
// box, never by the failure box; the row and the settings stay as they were.
TEST_F(ContinueTest, CountBeyondItsFieldIsRefusedAndLeavesTheRow)
{
    struct Case
    {
        const char *iterations;
        const char *outer;
        const char *message; // nullptr: stored
    };
    const Case cases[] = {
        {"32768", "0", "Number of additional iterations is too large.\rPlease enter a value up to 32767."},
        {"99999", "0", "Number of additional iterations is too large.\rPlease enter a value up to 32767."},
        {"1", "2147483648",
         "Number of outside loop iterations is too large.\rPlease enter a value up to 2147483647."},
        // Beyond the range of numbers: refused the same way, not thrown out of OK.
        {"1e999", "0", "Number of additional iterations is too large.\rPlease enter a value up to 32767."},
        {"1", "1e999",
         "Number of outside loop iterations is too large.\rPlease enter a value up to 2147483647."},
        {"32767", "2147483647", nullptr},
    };
    for (const Case &c : cases) {
        // The form is not reloaded between cases. The refused cases leave the row at its starting
        // count of 3, so the final case, 32767, must change it.
        const QStringList before = row();
        form.values().iterations = c.iterations;
        form.values().outerIterations = c.outer;
        // A valid edit rides along with each bad count, so a partial store would show in the row
        // and a premature copy in the settings form.
        form.values().viewErrorLog = false;
        ScriptedPrompter prompter;
        if (c.message) {
            prompter.expectMessage(QStringLiteral("Bad Entry"), QString::fromLatin1(c.message), MsgButtons::Ok,
                                   MsgIcon::Exclamation, MsgAnswer::Ok);
            EXPECT_FALSE(form.ok(project, &settings, prompter)) << c.iterations;
            EXPECT_EQ(row(), before) << c.iterations;
            EXPECT_TRUE(settings.values().viewErrorLog);
        } else {
            EXPECT_TRUE(form.ok(project, &settings, prompter));
            EXPECT_NE(row(), before);
        }
        // Fails if a scripted message box was never shown.
        EXPECT_TRUE(prompter.allPlayed());
    }
}

TEST_F(ContinueTest, CancelUndoesTheEdits)
{
    form.values().iterations = "99";
    form.values().fastSolution = false;
    form.values().outsideIterations = true;
    // Taken after the edits: they live in the form until OK, and cancel must write nothing either.
    const QStringList before = row();
    ScriptedPrompter prompter;
    ASSERT_TRUE(form.cancel(project, prompter));
    EXPECT_EQ(form.Cancel(), 1);
    EXPECT_TRUE(form.cancelled());
    EXPECT_EQ(form.values().iterations, "3");
    EXPECT_TRUE(form.values().fastSolution);
    EXPECT_FALSE(form.values().outsideIterations);
    EXPECT_EQ(row(), before);
    // The settings form is optional; with nullptr OK still stores, and it sets the close code back
    // to 0.
    ASSERT_TRUE(form.ok(project, nullptr, prompter));
    EXPECT_EQ(form.Cancel(), 0);
}

} // namespace
