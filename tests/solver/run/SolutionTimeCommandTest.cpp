// Model > Time... as the user answers it.

#include "solver/run/SolutionTimeCommand.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

const QString kTimePrompt =
    QStringLiteral("Enter the time for the grid.\rNote: this will be ignored if no Theis wells are used");

TEST(SolutionTime, AnswersAndTheirOutcome)
{
    struct Case
    {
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
        ScriptedPrompter prompter;
        prompter.expectInput(kTimePrompt, c.answer);
        const std::optional<double> result = askSolutionTime(true, 7.0, prompter);
        EXPECT_EQ(result, c.result) << (c.answer ? c.answer->toStdString() : "Cancel");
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
    EXPECT_FALSE(askSolutionTime(false, 0.0, prompter));
    EXPECT_TRUE(prompter.allPlayed());
}

} // namespace
