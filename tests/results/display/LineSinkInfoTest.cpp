// The line-sink information of one segment: solved and unsolved fills, the
// walk along the string, units, captions, and the segment without results.

#include "results/display/LineSinkInfo.h"

#include "ResultWindowsFixture.h"
#include "ScriptedPrompter.h"

using namespace quarn;
using namespace quarn::test;

namespace {

using LineSinkInfoTest = ResultWindowsFixture;

// One string of two segments, 100 and 50 long, with strengths 2 and 3. A segment is named after
// the Seq of its end vertex, so vertex 102 stands for LS_000012_0002 and vertex 103 for
// LS_000012_0003; the first vertex ends no segment and has no result row.
class LineSinkInfoFill : public LineSinkInfoTest
{
protected:
    void SetUp() override
    {
        LineSinkInfoTest::SetUp();
        addString(12, QStringLiteral("Creek"), {{101, 1, 0, 0}, {102, 2, 100, 0}, {103, 3, 100, 50}});
        addResult(QStringLiteral("Creek"), QStringLiteral("LS_000012_0002"), 2.0);
        addResult(QStringLiteral("Creek"), QStringLiteral("LS_000012_0003"), 3.0);
    }
    ScriptedPrompter prompter;
    LineSinkInfo info;
};

TEST_F(LineSinkInfoFill, SecondVertexDescribesTheFirstSegment)
{
    ASSERT_TRUE(LSInfoInit(db, 102, info, prompter));
    EXPECT_EQ(info.values[0], "LS_000012_0002");
    // Length 100 times strength 2 gives the discharge 200 in values[8]; as this is the first
    // segment, the cumulative discharge in values[9] is the same.
    EXPECT_EQ(info.values[6], "100");
    EXPECT_EQ(info.values[7], "2");
    EXPECT_EQ(info.values[8], "200");
    EXPECT_EQ(info.values[9], "200");
    EXPECT_EQ(info.values[12], "35");
    EXPECT_EQ(info.values[13], "0.1");
    EXPECT_FALSE(info.crash);
    EXPECT_FALSE(info.lakeButton);
    // The units run parallel to the values by index; the label at index 0 has none.
    EXPECT_EQ(info.units, (std::array<QString, 14>{"", "Days", "meters", "meters", "meters", "meters", "meters",
                                                    "m^2/Day", "m^3/Day", "m^3/Day", "m^3/Day", "m^3/Day", "m^3/Day",
                                                    "%"}));
    EXPECT_EQ(info.captions[4], "Specified Head");
}

TEST_F(LineSinkInfoFill, CumulativeDischargeAddsTheSegmentsUpToThePickedOne)
{
    ASSERT_TRUE(LSInfoInit(db, 103, info, prompter));
    EXPECT_EQ(info.values[0], "LS_000012_0003");
    EXPECT_EQ(info.values[6], "50");
    // 50 times 3 gives 150, and with the 200 of the first segment the sum is 350.
    EXPECT_EQ(info.values[8], "150");
    EXPECT_EQ(info.values[9], "350");
}

TEST_F(LineSinkInfoFill, LengthsFollowTheUnitsOfMapAndModel)
{
    // The stored length is 100 in map units and is shown in model units: 100 ft * 0.3048 = 30.48
    // m, and 100 m / 0.3048 = 328.08 ft. With equal units it stays 100.
    struct Case
    {
        bool computeMeters, basemapMeters;
        const char *length, *unit;
    } cases[] = {{true, false, "30.48", "meters"}, {false, true, "328.083989501312", "feet"},
                 {false, false, "100", "feet"}};
    for (const Case &c : cases) {
        setUnits(c.computeMeters, c.basemapMeters);
        ASSERT_TRUE(LSInfoInit(db, 102, info, prompter));
        EXPECT_EQ(info.values[6], c.length);
        EXPECT_EQ(info.units[6], c.unit);
    }
    // The last case left the model in feet, so the flow unit has followed the length unit.
    EXPECT_EQ(info.units[8], "ft^3/Day");
}

TEST_F(LineSinkInfoFill, SegmentWithoutResultsBeforeThePickedOneSaysSo)
{
    // The picked segment keeps its row; it is the walk to it, which adds up the discharge, that
    // meets the gap.
    db.execute(QStringLiteral("DELETE FROM LSResults WHERE QuarnLabel = 'LS_000012_0002'"));
    prompter.expectMessage(QString(), "No data available!\r\nFirst solve problem", MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(LSInfoInit(db, 103, info, prompter));
    // The flag is set along with the false return, so a caller holding just the info can tell the
    // fill broke off.
    EXPECT_TRUE(info.crash);
    EXPECT_EQ(info.values[6], "0"); // the values keep what they held
}

TEST_F(LineSinkInfoTest, TheSegmentsOwnRowIsFoundByItsWholeLabel)
{
    // Seq 1000 and 10000 in one string, with VIDs beyond the 16-bit range: the
    // row of Seq 10000 begins with the label of Seq 1000.
    addString(7, QStringLiteral("Long"), {{40001, 1, 0, 0}, {40002, 1000, 10, 0}, {40003, 10000, 30, 0}});
    // The longer label is stored first, so a search by the beginning of the label would meet this
    // row when it looks for Seq 1000.
    addResult(QStringLiteral("Long"), QStringLiteral("LS_000007_10000"), 9.0);
    addResult(QStringLiteral("Long"), QStringLiteral("LS_000007_1000"), 1.0);
    ScriptedPrompter prompter;
    LineSinkInfo info;
    ASSERT_TRUE(LSInfoInit(db, 40002, info, prompter));
    EXPECT_EQ(info.values[0], "LS_000007_1000");
    // Length 10 times strength 1, not the 9 of the other row.
    EXPECT_EQ(info.values[8], "10");
    ASSERT_TRUE(LSInfoInit(db, 40003, info, prompter));
    EXPECT_EQ(info.values[0], "LS_000007_10000");
    // The second segment adds 20 * 9 = 180 to the 10 before it.
    EXPECT_EQ(info.values[9], "190");
}

TEST_F(LineSinkInfoTest, GalleryCaptionsAndTheLakeButton)
{
    addString(5, QStringLiteral("Gal"), {{1, 1, 0, 0}, {2, 2, 10, 0}}, QStringLiteral("Gallery"), {1});
    addResult(QStringLiteral("Gal"), QStringLiteral("LS_000005_0002"), 1.0);
    addString(6, QStringLiteral("Pond"), {{3, 1, 0, 0}, {4, 2, 10, 0}}, QStringLiteral("Lake"), {1});
    addResult(QStringLiteral("Pond"), QStringLiteral("LS_000006_0002"), 1.0);
    ScriptedPrompter prompter;
    LineSinkInfo info;
    ASSERT_TRUE(LSInfoInit(db, 2, info, prompter));
    EXPECT_EQ(info.captions[4], "Head Inside Gallery");
    EXPECT_EQ(info.captions[5], "Head Outside Gallery");
    EXPECT_FALSE(info.lakeButton);
    // The captions depend on the kind of string and not on results, so this fill sets the gallery
    // ones too.
    LSInfoNoSolution(db, 2, info);
    EXPECT_EQ(info.captions[4], "Head Inside Gallery");

    ASSERT_TRUE(LSInfoInit(db, 4, info, prompter));
    EXPECT_EQ(info.captions[4], "Specified Head");
    EXPECT_TRUE(info.lakeButton);
    // The info still has the lake button switched on from the fill above, so this fill must clear
    // it: a lake without results has no balance to show.
    LSInfoNoSolution(db, 4, info);
    EXPECT_FALSE(info.lakeButton);
}

TEST_F(LineSinkInfoTest, WithoutASolutionTheHeadIsInterpolatedAtTheSegmentsMidpoint)
{
    // Four equal segments from head 10 to 20: the k-th reads 10 + (k - 0.5) / 4 * 10.
    addString(3, QStringLiteral("Ditch"), {{1, 1, 0, 0}, {2, 2, 10, 0}, {3, 3, 20, 0}, {4, 4, 30, 0}, {5, 5, 40, 0}});
    LineSinkInfo info;
    const char *heads[] = {"11.25", "13.75", "16.25", "18.75"};
    for (int k = 1; k <= 4; ++k) {
        // Segment k ends at vertex k + 1. For k = 1 the head is 10 + 0.5 / 4 * 10 = 11.25, and
        // each further segment adds 2.5.
        LSInfoNoSolution(db, k + 1, info);
        EXPECT_EQ(info.values[4], heads[k - 1]) << k;
    }
    EXPECT_EQ(info.values[0], "No Data");
    EXPECT_EQ(info.values[1], "1.5");
    EXPECT_EQ(info.values[2], "4");
    EXPECT_EQ(info.values[3], "0.5");
    EXPECT_EQ(info.values[5], "No Data");
    EXPECT_EQ(info.values[6], "10");
    // Strength, discharges and the rest up to row 12 come from a solution, so they are marked
    // instead of being left at an older value.
    for (int row = 7; row <= 12; ++row)
        EXPECT_EQ(info.values[row], "No Data");
    EXPECT_EQ(info.values[13], "0"); // not written by this fill
}

TEST_F(LineSinkInfoTest, AStringWithoutLengthTakesItsStartingHead)
{
    // Both vertices lie on one point. The share of the length walked would be 0 / 0, so the head
    // at the start is used as it is.
    addString(3, QStringLiteral("Dot"), {{1, 1, 5, 5}, {2, 2, 5, 5}});
    LineSinkInfo info;
    LSInfoNoSolution(db, 2, info);
    EXPECT_EQ(info.values[4], "10");
    EXPECT_EQ(info.values[6], "0");
}

} // namespace
