// Model > Time... and Element > Uniform Flow... as the user answers them.

#include "app/main_window/ModelMenuCommands.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "elements/VertexRecords.h"

#include "ScriptedPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

const QString kTimePrompt =
    QStringLiteral("Enter the time for the grid.\rNote: this will be ignored if no Theis wells are used");

// Runs each typed answer through askSolutionTime() with a valid solution. A result of 0.0 and no
// result are different outcomes: "soon" yields a time of zero, while an empty answer yields none.
TEST(SolutionTime, AnswersAndTheirOutcome)
{
    struct Case
    {
        // No value here stands for Cancel, which the script keeps apart from an empty string
        // confirmed with OK.
        std::optional<QString> answer;
        std::optional<double> result;
    };
    const Case cases[] = {
        {QStringLiteral("365"), 365.0},
        {QStringLiteral(" 12.5 days"), 12.5},  // the number before a word
        {QStringLiteral("soon"), 0.0},         // no number at the start gives 0 and still regrids
        {QStringLiteral("1 0"), 10.0},         // blanks inside are ignored
        {QStringLiteral(""), std::nullopt},    // empty: nothing
        {std::nullopt, std::nullopt},          // Cancel: nothing
        {QStringLiteral("-3"), std::nullopt},  // negative: nothing
        {QStringLiteral("1E400"), std::nullopt}, // beyond a double: refused, not a crash
    };
    for (const Case &c : cases) {
        // A new prompter for each case, so the record count below covers one call only.
        ScriptedPrompter prompter;
        prompter.expectInput(kTimePrompt, c.answer);
        // The 7.0 passed in matches none of the expected results, so handing it back unchanged
        // would fail every case.
        const std::optional<double> result = askSolutionTime(true, 7.0, prompter);
        EXPECT_EQ(result, c.result) << (c.answer ? c.answer->toStdString() : "Cancel");
        // Fatal, since first() must not be called on an empty list.
        ASSERT_EQ(prompter.records().size(), 1);
        EXPECT_EQ(prompter.records().first().title, QStringLiteral("Solution Time"));
    }
}

TEST(SolutionTime, NeedsAValidSolution)
{
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Can't set time"),
                           QStringLiteral("You must have a valid solution before changing the time setting"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // Tests whether the optional holds a value, not the number in it: a returned 0.0 would count
    // as true and fail.
    EXPECT_FALSE(askSolutionTime(false, 0.0, prompter));
    EXPECT_TRUE(prompter.allPlayed());
}

// Gives each test its own project database in a temporary folder and a scripted user. The hooks
// only append a word to calls, so a test can compare which hooks ran and in what order.
class UniformFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running without a database.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("u.qrn"));
        createProjectDatabase(path);
        db = Database::open(path);
        hooks.startPlacing = [this] { calls << QStringLiteral("place"); };
        hooks.invalidateSolution = [this] { calls << QStringLiteral("invalidate"); };
        hooks.redraw = [this] { calls << QStringLiteral("redraw"); };
        hooks.modelRowChanged = [this] { calls << QStringLiteral("reload"); };
    }
    // Puts uniform flow in use: the settings in Model plus one vertex under kUniformFlowPID at the
    // same point, 5, 6. All six settings are nonzero so that a later reset shows. Call it once per
    // test, as each call inserts another vertex.
    void useUniformFlow()
    {
        db.execute(QStringLiteral("update Model set UNIFLOWCompute = 1, UNIFLOWRefX = 5, UNIFLOWRefY = 6, "
                                  "UNIFLOWRefHead = 100, UNIFLOWGradient = 0.01, UNIFLOWOrientation = 45"));
        db.execute(QStringLiteral("insert into Vertices (PID, Seq, X, Y) values (?, 1, 5, 6)"), {kUniformFlowPID});
    }
    // Scripts the warning that opens every run of the command; it must be queued before any
    // follow-up message of the same run.
    void expectWarning(MsgAnswer answer)
    {
        prompter.expectMessage(QStringLiteral("Warning - Uniform Flow"),
                               QStringLiteral("Uniform flow is not an analytic element, but an approximation\r"
                                              "of local ambient flow used for conceptual modeling purposes.\r"
                                              "While it technically can be combined with analytic elements it\r"
                                              "should not generally  be part of a groundwater flow model.\r\r"
                                              "Please refer to the the QUARN manual for details about the proper\r"
                                              "use of uniform flow.\r\r"
                                              "Press NO to remove any current uniform flow settings.\r\r"
                                              "Do you wish to use uniform flow? "),
                               MsgButtons::YesNoCancel, MsgIcon::Exclamation, answer);
    }
    int vertices() { return db.scalar(QStringLiteral("select count(*) from Vertices where PID = ?"), {kUniformFlowPID}).toInt(); }

    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // folder must outlast the database opened in it.
    QTemporaryDir dir;
    Database db;
    ScriptedPrompter prompter;
    UniformFlowHooks hooks;
    QStringList calls;
};

// Yes only starts placing, with no invalidation or redraw at this point. Cancel is tried with
// uniform flow in use, so that the surviving vertex shows nothing was removed.
TEST_F(UniformFlow, YesStartsPlacingCancelChangesNothing)
{
    expectWarning(MsgAnswer::Yes);
    EXPECT_EQ(uniformFlowCommand(db, prompter, hooks), UniformFlowOutcome::Placing);
    EXPECT_EQ(calls, QStringList{QStringLiteral("place")});

    // Drops the "place" entry of the first run, which would otherwise fail the isEmpty() check
    // below.
    calls.clear();
    useUniformFlow();
    expectWarning(MsgAnswer::Cancel);
    prompter.expectMessage(QStringLiteral("No Change"), QStringLiteral("Uniform Flow settings have not been changed."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_EQ(uniformFlowCommand(db, prompter, hooks), UniformFlowOutcome::Cancelled);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(vertices(), 1);
    EXPECT_TRUE(prompter.allPlayed());
}

// Three runs answer No to the warning: with nothing to remove, with the removal declined, and with
// it confirmed. They build on each other in one database, so their order matters.
TEST_F(UniformFlow, NoRemovesOrKeepsAndAlwaysInvalidates)
{
    // Without uniform flow: no removal question, but the invalidation and the redraw.
    expectWarning(MsgAnswer::No);
    EXPECT_EQ(uniformFlowCommand(db, prompter, hooks), UniformFlowOutcome::NotInUse);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("invalidate"), QStringLiteral("redraw")}));

    // Serves the next two runs, since declining the removal leaves the settings and the vertex in
    // place.
    useUniformFlow();
    calls.clear();
    expectWarning(MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Remove function"), QStringLiteral("Remove the current uniform flow field?"),
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Operation canceled"), QStringLiteral("Uniform flow is still in use"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_EQ(uniformFlowCommand(db, prompter, hooks), UniformFlowOutcome::Kept);
    // Declining still invalidates the solution and redraws, exactly as when uniform flow was not
    // in use.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("invalidate"), QStringLiteral("redraw")}));
    EXPECT_EQ(db.scalar(QStringLiteral("select UNIFLOWCompute from Model")).toInt(), 1);
    EXPECT_EQ(vertices(), 1);

    // Only the hook log is reset; the database still holds the one vertex and the nonzero settings
    // for the removal to clear.
    calls.clear();
    expectWarning(MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Remove function"), QStringLiteral("Remove the current uniform flow field?"),
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    EXPECT_EQ(uniformFlowCommand(db, prompter, hooks), UniformFlowOutcome::Removed);
    // The changed Model row is announced first, ahead of the invalidation and the redraw. The
    // comparison is exact, so another order or a repeated call fails.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("reload"), QStringLiteral("invalidate"), QStringLiteral("redraw")}));
    // Reads back the same six columns that useUniformFlow() filled; removal has to zero all of
    // them, not just the UNIFLOWCompute flag.
    const QVariantList row = db.firstRow(QStringLiteral(
        "select UNIFLOWCompute, UNIFLOWRefX, UNIFLOWRefY, UNIFLOWRefHead, UNIFLOWGradient, UNIFLOWOrientation from Model"));
    for (const QVariant &v : row)
        EXPECT_EQ(v.toDouble(), 0.0);
    // The vertex lives in another table than the settings, so its deletion is checked separately.
    EXPECT_EQ(vertices(), 0);
    // Confirms that every scripted message of the three runs was shown, including both removal
    // questions.
    EXPECT_TRUE(prompter.allPlayed());
}

} // namespace
