// The options of a continued solve: OK stores them and copies the switches
// into the model settings, Cancel undoes the edits, and a count beyond its
// field is a reported failure that leaves the row.

#include "settings/ContinueSolveForm.h"
#include "settings/ModelSettingsForm.h"

#include "SettingsProject.h"

using namespace quarn;
using namespace quarn::test;

namespace {

class ContinueTest : public SettingsProject
{
protected:
    ContinueSolveForm form;
    ModelSettingsForm settings;

    void SetUp() override
    {
        SettingsProject::SetUp();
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
    EXPECT_TRUE(settings.enabling().outerIterations);
    EXPECT_EQ(v.outerIterations, "4");
    EXPECT_FALSE(v.fastSolution);
    EXPECT_TRUE(v.storeMatrixOnDisk);
    EXPECT_FALSE(v.viewErrorLog);
    const ModelSettingsFlags &f = settings.flags();
    EXPECT_FALSE(f.modelSettingsChanged || f.contoursChanged || f.contourGridChanged || f.pathsChanged);
}

TEST_F(ContinueTest, EmptyOrNonNumericCountStoresZero)
{
    for (const char *text : {"", "abc"}) {
        form.values().iterations = QLatin1String(text);
        ScriptedPrompter prompter;
        ASSERT_TRUE(form.ok(project, &settings, prompter));
        EXPECT_EQ(field("SOLVERIterations").toInt(), 0) << text;
    }
}

TEST_F(ContinueTest, CountBeyondItsFieldFailsAndLeavesTheRow)
{
    const QStringList before = row();
    form.values().iterations = "32768";
    form.values().viewErrorLog = false;
    ScriptedPrompter prompter;
    prompter.expectMessage(failureTitle(), shortFailureText("formcontinuesolve.cmdOK"));
    EXPECT_FALSE(form.ok(project, &settings, prompter));
    EXPECT_EQ(row(), before);
    EXPECT_TRUE(settings.values().viewErrorLog);
}

TEST_F(ContinueTest, CancelUndoesTheEdits)
{
    form.values().iterations = "99";
    form.values().fastSolution = false;
    form.values().outsideIterations = true;
    const QStringList before = row();
    ScriptedPrompter prompter;
    ASSERT_TRUE(form.cancel(project, prompter));
    EXPECT_EQ(form.Cancel(), 1);
    EXPECT_TRUE(form.cancelled());
    EXPECT_EQ(form.values().iterations, "3");
    EXPECT_TRUE(form.values().fastSolution);
    EXPECT_FALSE(form.values().outsideIterations);
    EXPECT_EQ(row(), before);
    ASSERT_TRUE(form.ok(project, nullptr, prompter));
    EXPECT_EQ(form.Cancel(), 0);
}

} // namespace
