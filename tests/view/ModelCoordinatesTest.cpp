/*
 * Checks the conversion between world and model coordinates and the origin and extents worked out
 * from a project's data. World to model subtracts the origin and multiplies by the unit factor;
 * the way back divides, adds the origin and rounds to four decimals. The functions work on their
 * arguments alone, apart from the rounding mode of the thread, which the way back must neither
 * depend on nor change.
 */
#include "view/ModelCoordinates.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace quarn {
namespace {

TEST(ModelCoordinates, ConvertsBetweenWorldAndModel)
{
    const ModelFrame feetMapMetreModel{0.3048, {1000, 500}};
    // (2000 - 1000) x 0.3048 = 304.8 and (400 - 500) x 0.3048 = -30.48. The way back can be
    // compared exactly because its result is rounded.
    EXPECT_DOUBLE_EQ(WToM_X(feetMapMetreModel, 2000), 304.8);
    EXPECT_DOUBLE_EQ(WToM_Y(feetMapMetreModel, 400), -30.48);
    EXPECT_EQ(MToW_X(feetMapMetreModel, 304.8), 2000.0); // 1000 + 1000.0000000000001, rounded
    EXPECT_EQ(MToW_Y(feetMapMetreModel, -30.48), 400.0);

    const ModelFrame same{1.0, {10, 0}};
    EXPECT_EQ(MToW_X(same, 0.123456), 10.1235);
    EXPECT_EQ(WToM_X(same, 10.123456), 10.123456 - 10); // not rounded on the way in
}

// Stored result coordinates must not change with the floating-point rounding
// mode some library left behind: MToW rounds to nearest, ties to even, always.
TEST(ModelCoordinates, BackToWorldRoundsToNearestWhateverTheRoundingMode)
{
    const ModelFrame same{1.0, {10, 0}};
    // The mode belongs to the thread, so it is saved here and put back at the end for the tests
    // that follow.
    const int saved = std::fegetround();
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        // Rounding up would give 10.1235 here. On the next line, rounding up or toward zero would
        // give -0.1234.
        EXPECT_EQ(MToW_X(same, 0.123441), 10.1234) << mode;
        EXPECT_EQ(MToW_Y(same, -0.123456), -0.1235) << mode;
        EXPECT_EQ(std::fegetround(), mode); // the caller's mode is given back
    }
    std::fesetround(saved);
}

TEST(ModelCoordinates, UnitFactorFollowsTheTwoUnitFlags)
{
    // Equal units need no factor. Otherwise it turns feet into metres, or is the reciprocal.
    EXPECT_EQ(basemapConvertFor(true, true), 1.0);
    EXPECT_EQ(basemapConvertFor(false, false), 1.0);
    EXPECT_EQ(basemapConvertFor(true, false), 0.3048);
    EXPECT_EQ(basemapConvertFor(false, true), 1.0 / 0.3048);
}

struct ExtentsCase
{
    const char *what;
    // A vertex extent lists the smallest and largest x, then the smallest and largest y, while a
    // WorldWindow has the top before the bottom.
    ExtentsInput input;
    MapPoint origin;
    MapPoint upper;
    WorldWindow extents;
};

TEST(ModelCheckExtents, OriginAndExtentsFromTheData)
{
    using VE = ExtentsInput::VertexExtent;
    // Only an extent without both width and height gets a unit on each side; the vertical line
    // keeps its zero width. Base maps are joined side by side, so x from -5 to 2000 with -1000 to
    // 1000 gives -1000 to 2000.
    const ExtentsCase cases[] = {
        {"one well: a unit around it",
         {VE{1000, 1000, 2000, 2000}, {}, std::nullopt, false, {}, false},
         {999, 1999}, {1001, 2001}, {999, 1001, 2001, 1999}},
        {"vertices on a vertical line: not widened",
         {VE{500, 500, 0, 100}, {}, std::nullopt, false, {}, false},
         {500, 0}, {500, 100}, {500, 500, 100, 0}},
        {"no vertices: the view window",
         {std::nullopt, {0, 1000, 800, 0}, std::nullopt, false, {}, false},
         {0, 0}, {1000, 800}, {0, 1000, 800, 0}},
        {"uniform-flow reference point widens it",
         {VE{0, 100, 0, 100}, {}, std::nullopt, true, {-50, 20}, false},
         {-50, 0}, {100, 100}, {-50, 100, 100, 0}},
        {"uniform flow not computed: reference ignored",
         {VE{0, 100, 0, 100}, {}, std::nullopt, false, {-50, 20}, false},
         {0, 0}, {100, 100}, {0, 100, 100, 0}},
        {"base maps widen the extents, never move the origin",
         {VE{0, 10, 0, 10}, {}, WorldWindow{-1000, 1000, 1000, -1000}, false, {}, false},
         {0, 0}, {10, 10}, {-1000, 1000, 1000, -1000}},
        {"data beyond the base maps",
         {VE{-5, 2000, 0, 10}, {}, WorldWindow{-1000, 1000, 1000, -1000}, false, {}, false},
         {-5, 0}, {2000, 10}, {-1000, 2000, 1000, -1000}},
        {"coordinate translation suppressed",
         {VE{300, 400, 500, 600}, {}, std::nullopt, false, {}, true},
         {0, 0}, {400, 600}, {300, 400, 600, 500}},
    };
    for (const ExtentsCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ExtentsResult r = ModelCheckExtents(c.input);
        EXPECT_EQ(r.origin, c.origin);
        EXPECT_EQ(r.upperCorner, c.upper);
        EXPECT_EQ(r.extents, c.extents);
    }
}

} // namespace
} // namespace quarn
