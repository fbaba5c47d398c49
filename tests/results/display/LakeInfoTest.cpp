// The lake water balance read from Lakes.out for the lake's first segment.

#include "results/display/LakeInfo.h"

#include "ResultWindowsFixture.h"
#include "ScriptedPrompter.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// A lake of two segments, whose labels carry the string number in six digits and the Seq of the
// segment's end vertex in four, hence 0002 and 0003 but no 0001. The two rates give precipitation
// and evapotranspiration once they are multiplied by the area in the file.
class LakeInfoTest : public ResultWindowsFixture
{
protected:
    void SetUp() override
    {
        ResultWindowsFixture::SetUp();
        addString(40000, QStringLiteral("Pond"), {{70001, 1, 0, 0}, {70002, 2, 10, 0}, {70003, 3, 10, 10}},
                  QStringLiteral("Lake, Precipitation, Evapotranspiration"), {1, 0.002, 0.001});
        addResult(QStringLiteral("Pond"), QStringLiteral("LS_040000_0002"), 1.0);
        addResult(QStringLiteral("Pond"), QStringLiteral("LS_040000_0003"), 1.0);
    }

    // Builds one block of the file, one value a line: the header, the last label, stage and area,
    // then groundwater in and out, stream in and out, overland in, and the error with its
    // percentage. The blanks after the last label must be gone from the result, while the leading
    // blanks of the values stay.
    static QByteArray block(const char *header, const char *stage)
    {
        return QByteArray(header) + "\r\nLS_040000_0003   \r\n" + stage +
               "\r\n  1.5E+06\r\n 100\r\n 40\r\n 25\r\n 10\r\n 5\r\n 0.5\r\n 0.01\r\n";
    }

    ScriptedPrompter prompter;
    LakeInfo info;
};

TEST_F(LakeInfoTest, TheLastBlockOfTheLakeWinsAndTheBalanceAddsUp)
{
    // Another lake comes first, then two blocks of this one, so both skipping a block and
    // replacing an earlier match are exercised.
    writeFile(QStringLiteral("Lakes.out"),
              "LS_000099_0002\r\nLS_000099_0003\r\n 1\r\n" + block("LS_040000_0002", " 101.5") +
                  block("LS_040000_0002   ", " 102.25") + block("  LS_040000_0002", " 999"));
    ASSERT_TRUE(LakeInfoInit(db, 70002, dir.path(), info, prompter));
    EXPECT_EQ(info.label, "Pond");
    EXPECT_EQ(info.firstQuarnLabel, "LS_040000_0002");
    EXPECT_EQ(info.lastQuarnLabel, "LS_040000_0003");
    EXPECT_EQ(info.stage, " 102.25"); // a header with trailing blanks matches; one with leading blanks does not
    EXPECT_EQ(info.area, "  1.5E+06");
    // The area 1.5E+06 times the rate 0.002; at 0.001 it gives the 1500 of the next check.
    EXPECT_EQ(info.precipitation, "3000");
    EXPECT_EQ(info.evapotranspiration, "1500");
    EXPECT_EQ(info.overlandOut, "0");
    EXPECT_EQ(info.totalIn, "3130");  // groundwater 100 + stream 25 + overland 5 + 3000
    EXPECT_EQ(info.totalOut, "1550"); // groundwater 40 + stream 10 + overland 0 + 1500
    EXPECT_EQ(info.error, " 0.5");
    EXPECT_EQ(info.errorPercent, " 0.01");
    EXPECT_EQ(info.stageUnits, "m");
    EXPECT_EQ(info.areaUnits, "m^2");
    EXPECT_EQ(info.flowUnits, "m^3/day");
}

TEST_F(LakeInfoTest, AValueLineEqualToTheHeaderIsAValue)
{
    writeFile(QStringLiteral("Lakes.out"), "LS_040000_0002\r\nLS_040000_0002\r\n 7\r\n");
    // Vertex 70003 ends the second segment, yet the block is found by the label of the first,
    // 0002.
    ASSERT_TRUE(LakeInfoInit(db, 70003, dir.path(), info, prompter));
    // The line after a header is taken as the last label without being tested as a header. If it
    // started a new block, 7 would land here and the stage would be empty.
    EXPECT_EQ(info.lastQuarnLabel, "LS_040000_0002");
    EXPECT_EQ(info.stage, " 7");
    EXPECT_EQ(info.area, ""); // cut short by the end of the file
}

TEST_F(LakeInfoTest, NoBlockOfTheLakeLeavesTheValuesEmpty)
{
    setUnits(false, false);
    // The file is found under this upper-case name as well as under Lakes.out.
    writeFile(QStringLiteral("LAKES.OUT"), "LS_000099_0002\r\n");
    ASSERT_TRUE(LakeInfoInit(db, 70002, dir.path(), info, prompter));
    EXPECT_EQ(info.stage, "");
    // Values read from the file stay empty, while the computed ones come out as 0.
    EXPECT_EQ(info.overlandOut, "0");
    EXPECT_EQ(info.precipitation, "0");
    EXPECT_EQ(info.totalIn, "0");
    EXPECT_EQ(info.stageUnits, "ft");
    EXPECT_EQ(info.flowUnits, "ft^3/day");
}

// Two lakes of one label: each window shows its own lake's block, found by
// the lake's first segment; without result rows of its segments the string's
// label still finds one.
TEST_F(LakeInfoTest, LakesThatShareALabelShowTheirOwnBalance)
{
    // The Seq numbers jump from 1 to 5, so the first segment of this lake is 0005 and cannot be
    // guessed as 0002.
    addString(40001, QStringLiteral("Pond"), {{70011, 1, 20, 0}, {70012, 5, 30, 0}, {70013, 6, 30, 10}},
              QStringLiteral("Lake, Precipitation, Evapotranspiration"), {1, 0.002, 0.001});
    addResult(QStringLiteral("Pond"), QStringLiteral("LS_040001_0005"), 1.0);
    addResult(QStringLiteral("Pond"), QStringLiteral("LS_040001_0006"), 1.0);
    writeFile(QStringLiteral("Lakes.out"), block("LS_040000_0002", " 101.5") + block("LS_040001_0005", " 88.25"));
    ASSERT_TRUE(LakeInfoInit(db, 70012, dir.path(), info, prompter));
    EXPECT_EQ(info.firstQuarnLabel, "LS_040001_0005");
    EXPECT_EQ(info.stage, " 88.25");
    // The same info is filled again, so nothing of the other lake may be left in it.
    ASSERT_TRUE(LakeInfoInit(db, 70002, dir.path(), info, prompter));
    EXPECT_EQ(info.firstQuarnLabel, "LS_040000_0002");
    EXPECT_EQ(info.stage, " 101.5");

    db.execute(QStringLiteral("DELETE FROM LSResults WHERE QuarnLabel LIKE 'LS_040001%'"));
    // With its own rows gone, the lookup by the label Pond arrives at the other lake's first
    // segment.
    ASSERT_TRUE(LakeInfoInit(db, 70012, dir.path(), info, prompter));
    EXPECT_EQ(info.firstQuarnLabel, "LS_040000_0002");
}

TEST_F(LakeInfoTest, MissingFileIsReported)
{
    prompter.expectMessage("No File", "File LAKES.OUT not found", MsgButtons::Ok, MsgIcon::Critical,
                           MsgAnswer::Ok);
    EXPECT_FALSE(LakeInfoInit(db, 70002, dir.path(), info, prompter));
    // The units are set before the file is looked for, the label only after it.
    EXPECT_EQ(info.areaUnits, "m^2");
    EXPECT_TRUE(info.label.isEmpty());
}

} // namespace
