// The search's categories, fields and queries over a prepared project: which
// rows each comparison finds, and the searches that are invalid.

#include "results/display/SearchQuery.h"

#include "ResultWindowsFixture.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Builds a small project in the database for the search tests: strings, areas, wells and test
// points, with result rows for the wells and the piezometers. Many rows come in pairs, so that a
// right comparison takes one and leaves its neighbour, such as a string with its scenario check on
// and one with it off. Tests go through find(), or call buildSearchQuery() and runSearch()
// themselves to look at the query between the two steps.
class SearchQueryTest : public ResultWindowsFixture
{
protected:
    void SetUp() override
    {
        ResultWindowsFixture::SetUp();
        // A well's Head column holds a discharge when HeadSpecified is 0 and a head when it is 1:
        // PW1 has -500, HW1 has 12. The calculated heads 5, 15 and 5.5 tell a number comparison
        // from a text one, since all three contain a 5. The digits of WL_000100 are the vertex
        // number of PW1.
        const char *statements[] = {
            "INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead, Depth, Routing, HeadSpecified) "
            "VALUES (1, 'Mill Creek', 10, 8, 2, 1, 1), (2, 'Ditch 12', 5, 5, 1, 0, 1), "
            "(3, 'river_%', 3, 2, 5, 0, 1)",
            "INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead, Depth, chkScenario, ScenResistance) "
            "VALUES (4, 'Scen', 1, 1, 1, 1, 'KRiver'), (5, 'NoScen', 1, 1, 1, 0, 'KLake')",
            "INSERT INTO Inhomogeneities (PID, Label, Recharge, HydCond) VALUES (10, 'Wet', 0.002, 5), "
            "(11, 'Dry', 0.0005, 5), (12, 'Zero', 0, 5)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (100, -1, 0, 0, 0), (101, -1, 0, 1, 1), "
            "(102, -1, 0, 2, 2)",
            "INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified) VALUES (100, 'PW1', -500, 0.3, 0), "
            "(101, 'HW1', 12, 0.2, 1)",
            "INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, Discharge, Head) VALUES "
            "('PW1', 'WL_000100', 0, 0, 0.3, 0, -500, 5), ('PW2', 'WL_000102', 0, 0, 0.3, 0, -10, 15), "
            "('PW3', 'WL_000103', 0, 0, 0.3, 0, -10, 5.5), ('HW1', 'WL_000101', 0, 0, 0.2, 12, 300, 12)",
            "INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (100, 'OBS-A', 'Piezometer', 7), "
            "(101, 'obs-b', 'Piezometer', 9), (102, 'G1', 'Gage', 0)",
            "INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, Type) VALUES "
            "('OBS-A', 100, 7, 8, 1, 'Piezometer'), ('obs-b', 101, 9, 6, -3, 'Piezometer')",
        };
        for (const char *sql : statements)
            db.execute(QString::fromLatin1(sql));
    }

    QStringList find(const char *category, const char *field, SearchOperator op, const char *v1,
                     const char *v2 = "")
    {
        const auto q = buildSearchQuery(QString::fromLatin1(category), QString::fromLatin1(field), op,
                                        QString::fromUtf8(v1), QString::fromUtf8(v2));
        // An invalid search needs a marker of its own, because an empty list already means a valid
        // search without matches, as with Depth = 99.
        if (!q)
            return {QStringLiteral("<invalid>")};
        return runSearch(db, *q);
    }
};

TEST_F(SearchQueryTest, ComparisonsFindTheirRows)
{
    using Op = SearchOperator;
    // Lists are compared with their order, so the expected labels stand in the order of their row
    // numbers. Between takes both limits in: 2 to 5 finds the depths 2 and 5 and leaves 1. For a
    // text field Equal means "contains", whatever the case, so an empty value finds all five
    // strings.
    const struct
    {
        // The category narrows the rows before the field is compared. Stream leaves out river_%,
        // whose Routing is 0, although its starting head 3 is above 0, and Gages leaves out the
        // two piezometers.
        const char *category, *field;
        Op op;
        const char *v1, *v2;
        QStringList expected;
    } cases[] = {
        {"Linesink Strings (All)", "Label", Op::Equal, "12", "", {"Ditch 12"}},
        {"Linesink Strings (All)", "Label", Op::Equal, "CREEK", "", {"Mill Creek"}},
        // "*" and "?" are the user's wildcards; "%" and "_" are plain characters.
        {"Linesink Strings (All)", "Label", Op::Equal, "M*k", "", {"Mill Creek"}},
        {"Linesink Strings (All)", "Label", Op::Equal, "D?tch", "", {"Ditch 12"}},
        {"Linesink Strings (All)", "Label", Op::Equal, "_%", "", {"river_%"}},
        {"Linesink Strings (All)", "Label", Op::Equal, "", "", {"Mill Creek", "Ditch 12", "river_%", "Scen", "NoScen"}},
        {"Linesink Strings (All)", "Depth", Op::Between, "2", "5", {"Mill Creek", "river_%"}},
        {"Linesink Strings (All)", "Starting Head", Op::GreaterOrEqual, " 5 ", "", {"Mill Creek", "Ditch 12"}},
        {"Linesink Strings (Stream)", "Starting Head", Op::Greater, "0", "", {"Mill Creek"}},
        {"Linesink Strings (All)", "Scenario Resistance", Op::Equal, "k", "", {"Scen"}},
        // Added recharge compares as the dialog shows it, not the other way round.
        {"Inhomogeneities", "Added Recharge", Op::GreaterOrEqual, "0.0005", "", {"Wet", "Dry"}},
        {"Inhomogeneities", "Added Recharge", Op::Less, "0.001", "", {"Dry", "Zero"}},
        {"Inhomogeneities", "Added Recharge", Op::Equal, "0", "", {"Zero"}},
        {"Wells", "Calculated Head", Op::Equal, "5", "", {"PW1"}},
        {"Wells", "Calculated Discharge", Op::Greater, "0", "", {"HW1"}},
        {"Wells", "Specified Discharge", Op::Less, "0", "", {"PW1"}},
        {"Wells", "Specified Head", Op::Equal, "12", "", {"HW1"}},
        {"Piezometers", "Label", Op::Equal, "OBS", "", {"OBS-A", "obs-b"}},
        {"Piezometers", "Observed Head", Op::Less, "8", "", {"OBS-A"}},
        {"Piezometers", "Difference", Op::Less, "0", "", {"obs-b"}},
        {"Gages", "Label", Op::Equal, "", "", {"G1"}},
        {"Linesink Strings (All)", "Depth", Op::Equal, "99", "", {}},
        // Invalid searches: no number, a text field with "<", a missing column.
        {"Linesink Strings (All)", "Depth", Op::Equal, "Enter Value", "", {"<invalid>"}},
        {"Linesink Strings (All)", "Depth", Op::Between, "1", "abc", {"<invalid>"}},
        // Decimal text only: the classic radix and "D" exponent forms are no numbers here.
        {"Wells", "Calculated Discharge", Op::Equal, "&H12C", "", {"<invalid>"}},
        {"Linesink Strings (All)", "Depth", Op::Between, "&O1", "5", {"<invalid>"}},
        {"Linesink Strings (All)", "Depth", Op::Equal, "2D0", "", {"<invalid>"}},
        {"Wells", "Calculated Discharge", Op::Equal, "3E2", "", {"HW1"}},
        {"Linesink Strings (All)", "Label", Op::Less, "a", "", {"<invalid>"}},
        {"Wells", "% error", Op::Less, "5", "", {"<invalid>"}},
    };
    // EXPECT_EQ goes on after a failure, so one run shows all failing cases; the text behind it
    // tells which case each one was.
    for (const auto &c : cases)
        EXPECT_EQ(find(c.category, c.field, c.op, c.v1, c.v2), c.expected)
            << c.category << " / " << c.field << " " << c.v1;
}

// The argument says whether there is a solution. With one, Linesinks comes in as the eleventh
// category, so a position from 10 on means another category in the two lists.
TEST_F(SearchQueryTest, ListsFollowTheSolution)
{
    EXPECT_EQ(searchCategories(false).size(), 14);
    EXPECT_FALSE(searchCategories(false).contains("Linesinks"));
    EXPECT_EQ(searchCategories(true).size(), 15);
    EXPECT_EQ(searchCategories(true).at(10), "Linesinks");
    EXPECT_EQ(searchFields("Wells", false),
              (QStringList{"Label", "Radius", "Specified Discharge", "Specified Head"}));
    // With a solution the well fields grow from four to eight; Calculated Head, for one, is not
    // offered without it.
    EXPECT_EQ(searchFields("Wells", true).size(), 8);
    EXPECT_EQ(searchFields("Gages", false), (QStringList{"Label", "Observed Stream Flow"}));
    EXPECT_EQ(searchFields("Linesink Strings (Farfield)", true),
              (QStringList{"Ending Head", "QUARN Label", "Label", "Starting Head"}));
}

// Wet has the errors 1 and 1, Dry has 1 and 9. With a limit of 5, Dry passes on DeltaPNode and
// fails on DeltaPCntr, so a query that tested the first column alone would find Dry too.
TEST_F(SearchQueryTest, ErrorSearchesOfPolygonsTestBothErrorColumnsAndKeepTheirComparison)
{
    // The row texts leave their bracket open. The twelve zeros added below fill the remaining
    // columns and close it, so a column added to the list needs a value there as well.
    for (const char *row : {"('Wet', 'IN_000010_0001', 1, 1", "('Dry', 'IN_000011_0001', 1, 9"})
        db.execute(
            QStringLiteral("INSERT INTO INResults (Label, QuarnLabel, DeltaPNode, DeltaPCntr, Porosity, "
                           "DomainArea, AvgPotJump, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, "
                           "RealStrExtrNode, ImagStrExtrNode, RealStrExtrCntr) VALUES ")
            + QLatin1String(row) + QStringLiteral(", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    const auto q = buildSearchQuery("Inhomogeneities", "% error", SearchOperator::LessOrEqual, "5", "");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->resultsQuery);
    // The comparison is kept as text that starts with its operator and names no column. For
    // Between, the leading blank and both limits are part of it.
    EXPECT_EQ(q->secondCriterion, "<=5");
    EXPECT_EQ(runSearch(db, *q), QStringList { "Wet" });
    const auto between = buildSearchQuery("Horizontal Barriers", "% error", SearchOperator::Between, "2", "5");
    ASSERT_TRUE(between);
    EXPECT_EQ(between->secondCriterion, " BETWEEN 2 AND 5");
    // For a label field the same member holds a column name and no comparison, so its meaning
    // depends on the field searched.
    EXPECT_EQ(buildSearchQuery("Inhomogeneities", "QUARN Label", SearchOperator::Equal, "IN", "")->secondCriterion,
              "QuarnLabel");
}

TEST(SearchTexts, EntriesAndMatches)
{
    EXPECT_EQ(searchEntryText(3, "Creek"), "3) Creek");
    // An empty label still gets its number, the bracket and the blank after it.
    EXPECT_EQ(searchEntryText(1, ""), "1) ");
    EXPECT_EQ(searchMatchesText(0), "0 Matches Found");
    EXPECT_EQ(searchMatchesText(1), "1 Matches Found");
}

} // namespace
