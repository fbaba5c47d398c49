// The inhomogeneity information pop-up's contents, before and after a solve.

#include "DialogFixture.h"

#include "base/QuarnError.h"
#include "dialogs/InhomogeneityInfo.h"

namespace quarn::test {
namespace {

// SetUp stores one clay input row under PID 12 with one vertex, and addResult adds solved rows
// under a label of the test's choosing, so a test decides whether the vertex has a result.
class InhomogeneityInfoFill : public DialogFixture
{
protected:
    std::int32_t pid = 12;
    std::int32_t vid = 0;

    void SetUp() override
    {
        DialogFixture::SetUp();
        db.execute("INSERT INTO Inhomogeneities (PID, HydCond, Recharge, Porosity, BottomElevation, Label) "
                   "VALUES (12, 7.5, 0.002, 0.25, -20, 'Clay')");
        // The 101 ties the vertex to its results: with PID 12 it gives the prefix IN_000012_0101,
        // which the result labels below match or miss on purpose.
        vid = addVertex(pid, 1, 2, 101);
    }
    void addResult(const QString &quarnLabel, double extract)
    {
        db.execute("INSERT INTO INResults (Label, QuarnLabel, Conductivity, BottomElev, ExtractRate, Porosity, "
                   "DomainArea, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, RealStrExtrNode, ImagStrExtrNode, "
                   "RealStrExtrCntr, DeltaPNode, DeltaPCntr) "
                   "VALUES ('Clay', ?, 7.5, -20, ?, 0.25, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 1.25)",
                   {quarnLabel, extract});
    }
};

TEST_F(InhomogeneityInfoFill, WithoutSolutionShowsTheInput)
{
    const InhomogeneityInfo info = inhomogeneityInfoNoSolution(db, vid);
    // The last four values come from a solve, so they read "No Data" here, while the input's own
    // numbers are shown as stored.
    EXPECT_EQ(info.values, (std::array<QString, 9>{"Clay", "7.5", "-20", "0.002", "0.25", "No Data", "No Data",
                                                   "No Data", "No Data"}));
    EXPECT_EQ(info.units[1], "m/day");
}

TEST_F(InhomogeneityInfoFill, WithSolutionShowsTheVertexResults)
{
    // PID is padded with zeros to six digits and the vertex number to four.
    EXPECT_EQ(inhomogeneityResultPrefix(12, 101), "IN_000012_0101");
    EXPECT_EQ(inhomogeneityResultPrefix(7, 1), "IN_000007_0001");
    // The "_" of the prefix is no wildcard: a label differing there is not taken.
    addResult("INX000012_0101A", -5);
    addResult("IN_000012_0101A", -0.001);
    // Switching to feet changes the unit texts but not the numbers: 7.5 stays 7.5 and now reads
    // ft/day.
    db.execute("UPDATE Model SET ComputeMeters = 0");
    const InhomogeneityInfo info = inhomogeneityInfoSolved(db, vid);
    // The fourth value is the solved rate with its sign turned, -0.001 to 0.001, not the input's
    // 0.002. Had the INX row been taken, it would show 5.
    EXPECT_EQ(info.values, (std::array<QString, 9>{"Clay", "7.5", "-20", "0.001", "0.25", "1500", "0.5", "1.25",
                                                   "IN_000012_0101A"}));
    EXPECT_EQ(info.units, (std::array<QString, 8>{"", "ft/day", "feet", "ft/day", "", "ft^2", "%", "%"}));
}

TEST_F(InhomogeneityInfoFill, MissingResultFails)
{
    // A result exists, but for 0201 rather than 0101, so the call must throw instead of showing
    // another vertex's numbers.
    addResult("IN_000012_0201A", 0);
    EXPECT_THROW(inhomogeneityInfoSolved(db, vid), QuarnError);
}

} // namespace
} // namespace quarn::test
