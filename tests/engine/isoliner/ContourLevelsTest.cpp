#include "ContourLevels.h"
#include "IsolinerError.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using quarn::engine::contourLevels;
using quarn::engine::IsolinerError;

namespace {

struct LevelCase
{
    const char *name;
    double minimum, interval, maximum, dataMin, dataMax;
    std::vector<double> expected;
};

class ContourLevels : public testing::TestWithParam<LevelCase>
{
};

} // namespace

TEST_P(ContourLevels, FollowMinimumIntervalMaximum)
{
    const LevelCase &c = GetParam();
    EXPECT_EQ(contourLevels(c.minimum, c.interval, c.maximum, c.dataMin, c.dataMax), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourLevels,
    testing::Values(
        LevelCase{"WholeSteps", 0, 1, 4, -100, 100, {0, 1, 2, 3, 4}},
        LevelCase{"MaximumBetweenSteps", 0, 1.5, 4, -100, 100, {0, 1.5, 3}},
        // Tenths: the written values, and the maximum reached despite rounding.
        LevelCase{"TenthsIncludeMaximum", 0, 0.1, 0.7, -1, 1, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}},
        LevelCase{"NegativeLevels", -3, 1, -1, -100, 100, {-3, -2, -1}},
        // Levels outside the grid's values are dropped; the ends of the data
        // range are levels themselves.
        LevelCase{"TrimmedToData", 0, 1, 100, 2.5, 5, {3, 4, 5}},
        LevelCase{"DataEndsAreLevels", 0, 1, 100, 2, 4, {2, 3, 4}},
        LevelCase{"DataOutsideRange", 0, 1, 10, 20, 30, {}},
        LevelCase{"NoData", 0, 1, 10, std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity(), {}},
        // A far minimum does not walk millions of steps.
        LevelCase{"FarMinimum", -1e9, 1, 1e9, 10, 12, {10, 11, 12}},
        // A stream-function range of a constant grid: one level.
        LevelCase{"SingleLevel", 7, 0, 7, 7, 7, {7}},
        LevelCase{"SingleLevelOutsideData", 7, 0, 7, 1, 2, {}}),
    [](const testing::TestParamInfo<LevelCase> &p) { return std::string(p.param.name); });

TEST(ContourLevelsErrors, AreReportedWithTheirReason)
{
    struct Case
    {
        double minimum, interval, maximum;
        const char *message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 0, 1, "the contour interval must be greater than 0"},
        {0, -1, 1, "the contour interval must be greater than 0"},
        {5, 1, 1, "the maximum contour is below the minimum contour"},
        {0, nan, 1, "the contour minimum, interval and maximum must be finite numbers"},
        {0, 1e-6, 1, "too many contour levels in the range of the grid (more than 10000); "
                     "choose a larger interval"},
    };
    for (const Case &c : cases) {
        try {
            contourLevels(c.minimum, c.interval, c.maximum, 0, 1);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const IsolinerError &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ContourLevelsErrors, ManyLevelsOutsideTheDataAreNoFault)
{
    // A tiny interval over a wide range is fine while few levels cut the grid.
    EXPECT_EQ(contourLevels(0, 1e-3, 1e6, 0.5, 0.502), (std::vector<double>{0.5, 0.501, 0.502}));
}
