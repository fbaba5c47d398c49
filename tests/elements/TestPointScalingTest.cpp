/*
 * Checks the path from the scaling menu to the size of a test point symbol. SetTestPointScaling
 * turns the ticks into a mode and three maxima in an ElementDisplay, and testPointScale then reads
 * those maxima to scale a residual. No database or drawing is needed, so these are plain tests
 * without the element fixture.
 */
#include "elements/TestPointScaling.h"

#include "elements/TestPoints.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(TestPointScaling, MenuTicksGiveModeAndMaxima)
{
    using Ticks = std::array<bool, 3>;
    // The position of the tick picks the maximum: 5, 10 or 20 % for piezometers and lake stages,
    // 10, 50 or 100 % for gages.
    const Ticks none{false, false, false}, first{true, false, false}, second{false, true, false},
        third{false, false, true};
    struct Case
    {
        const char *what;
        TestPointScalingChecks checks;
        // The mode is a sum: 1 for the numerical values and 2 for a tick in the piezometer group.
        // A tick among the gages adds nothing, so the last case stays at 1.
        int mode;
        double tp, tg, ts;
    } const cases[] = {
        {"start-up", {false, second, second, second}, 2, 10, 50, 10},
        {"numerical values", {true, second, second, second}, 3, 10, 50, 10},
        {"gages at 100 %", {false, second, third, second}, 2, 10, 100, 10},
        {"piezometers at 5 %, stages at 20 %", {false, first, first, third}, 2, 5, 10, 20},
        {"piezometers at 20 %", {true, third, second, first}, 3, 20, 50, 5},
        // A group without a tick keeps what it had (here the starting values).
        {"no ticks", {false, none, none, none}, 0, 10, 50, 10},
        {"no piezometer tick, values", {true, none, first, none}, 1, 10, 10, 10},
    };
    for (const Case &c : cases) {
        // A fresh display for each case; a shared one would carry the maxima of the case before
        // into those without ticks.
        ElementDisplay d;
        SetTestPointScaling(c.checks, d);
        EXPECT_EQ(d.tpMode, c.mode) << c.what;
        EXPECT_EQ(d.tpMaxError, c.tp) << c.what;
        EXPECT_EQ(d.tgMaxError, c.tg) << c.what;
        EXPECT_EQ(d.tsMaxError, c.ts) << c.what;
    }
}

TEST(TestPointScaling, SymbolScaleFollowsTheResidualAgainstTheKindsMaximum)
{
    ElementDisplay d;
    // Sets three different maxima, 5 % for piezometers, 100 % for gages and 10 % for lake stages,
    // so that using the wrong kind's maximum gives a wrong scale.
    SetTestPointScaling({false, {true, false, false}, {false, false, true}, {false, true, false}}, d);
    struct Case
    {
        double model, observed;
        const char *type;
        // For example 102 against 100 is 2 % of a maximum of 5 %, hence 5 x 2 / 5 = 2. The gage at
        // 400 is 300 % off and is cut to 5. An observation of 0 has no percentage and gives 0.
        double scale; // 5 x residual % / maximum, within -5 .. 5
    } const cases[] = {
        {102, 100, "Piezometer", 2.0},   {99, 100, "Piezometer", -1.0}, {110, 100, "Piezometer", 5.0},
        {50, 100, "Gage", -2.5},         {400, 100, "Gage", 5.0},       {101, 100, "Lake Stage", 0.5},
        {5, 0, "Piezometer", 0.0},
    };
    // The comparison allows a tiny tolerance because the percentages are not exact in binary.
    for (const Case &c : cases)
        EXPECT_NEAR(testPointScale(d, c.model, c.observed, QString::fromLatin1(c.type)), c.scale, 1e-12)
            << c.type << " " << c.model;
}

} // namespace
} // namespace quarn
