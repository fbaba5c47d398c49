// The scenario tag's checks at the edges where tags enter the project and
// where the template turns them into the estimators' names.

#include "base/ScenarioTag.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

TEST(ScenarioTag, WhatBreaksTheTemplateAndTheNameItGets)
{
    struct Case
    {
        QString tag;
        bool breaks;
        // Exactly twelve characters: longer tags are cut, shorter ones filled with underscores.
        // Blanks, control characters and the exclamation mark each turn into one underscore, so k
        // and CR LF give k, two replaced characters and nine of filling.
        QString name;
    };
    // Breaking the template and needing a changed name are separate questions: a blank is replaced
    // but breaks nothing. Different tags can also share a name, as k!2 and k 2 do. An accented e
    // is kept, while the Cyrillic letter is replaced.
    const Case cases[] = {
        {QStringLiteral("K1"), false, QStringLiteral("K1__________")},
        {QStringLiteral("__NONE__"), false, QStringLiteral("__NONE______")},
        {QStringLiteral(" "), false, QStringLiteral("____________")},
        {QString(), false, QStringLiteral("____________")},
        {QStringLiteral("k!2"), true, QStringLiteral("k_2_________")},
        {QStringLiteral("k\t2"), true, QStringLiteral("k_2_________")},
        {QStringLiteral("k\r\n"), true, QStringLiteral("k___________")},
        {QStringLiteral("k 2"), false, QStringLiteral("k_2_________")},
        {QStringLiteral("abcdefghijklmnop"), false, QStringLiteral("abcdefghijkl")},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), false, QString::fromUtf8("\xc3\xa9t\xc3\xa9_________")},
        {QString::fromUtf8("\xd0\x96"), false, QStringLiteral("____________")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(scenarioTagBreaksTemplate(c.tag), c.breaks);
        EXPECT_EQ(scenarioParameterName(c.tag), c.name);
    }
}

TEST(ScenarioTag, ColumnsTheTemplateWritesAsMarkers)
{
    EXPECT_TRUE(isScenarioTagColumn(QStringLiteral("LinesinkStrings"), QStringLiteral("ScenResistance")));
    // Table and column are both matched without regard to case.
    EXPECT_TRUE(isScenarioTagColumn(QStringLiteral("inhomogeneities"), QStringLiteral("scenrecharge")));
    EXPECT_TRUE(isScenarioTagColumn(QStringLiteral("Model"), QStringLiteral("ScenBaseElev")));
    // A barrier's tag and a string's flux name never become markers.
    EXPECT_FALSE(isScenarioTagColumn(QStringLiteral("NoFlowStrings"), QStringLiteral("ScenHydCond")));
    // The same table passed above with ScenResistance, so the table alone does not decide.
    EXPECT_FALSE(isScenarioTagColumn(QStringLiteral("LinesinkStrings"), QStringLiteral("ScenFluxName")));
}

} // namespace
