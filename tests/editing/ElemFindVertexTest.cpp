/*
 * Checks how ElemFindVertex turns a click into a vertex, a label or a miss, and how repeated
 * clicks walk through vertices that lie on one spot. A normal lookup gives the VID, -2 for a label
 * or -1 for nothing; snapping gives 0 or -1 and names the nearest vertex separately. The cycle in
 * selection carries over from one call to the next, so the order of the clicks within a test
 * matters.
 */
#include "editing/ElemFindVertex.h"

#include "EditingFixture.h"

namespace quarn {
namespace {

class FindVertex : public test::EditingFixture
{
protected:
    std::int32_t find(double x, double y, bool checkPast = true)
    {
        // Passes the view's hydrography flag on, so a test switches those labels by setting the
        // field. Only result is kept; tests that need nearestVid call ElemFindVertex directly.
        return ElemFindVertex(db, selection.cycle, x, y, checkPast, ec().PickTolerance, view->hydrography, prompter)
            .result;
    }
};

TEST_F(FindVertex, ClickPositionGivesTheVertexOrLabelAtTwoZoomLevels)
{
    const std::int32_t a = addVertex(-1, 0, 100, 100);
    db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize, LabelType) VALUES "
                              "('P', 150, 150, 'Arial', 10, 0), ('H', 50, 50, 'Arial', 10, 1)"));
    struct Case
    {
        double windowSize; // a square window from 0
        double x, y;
        bool hydrography;
        std::int32_t expected;
    };
    // Window 200: tolerance 40 (a radius of 6.3); window 2000: 4000 (63).
    const Case cases[] = {
        {200, 103, 100, false, a},   {200, 107, 100, false, -1}, {2000, 107, 100, false, a},
        {2000, 140, 100, false, a},  {200, 150, 152, false, -2}, {200, 50, 51, false, -1},
        {200, 50, 51, true, -2},     {2000, 140, 140, false, -2}, {200, 0, 199, false, -1},
        {2000, 56.4, 100, false, a}, {200, 106.32, 100, false, a}, {200, 106.33, 100, false, -1},
    };
    for (const Case &c : cases) {
        setWindow(WorldWindow{0, c.windowSize, c.windowSize, 0});
        view->hydrography = c.hydrography;
        // Without this, a cycle opened by one case could decide the result of the next.
        selection.cycle.close();
        EXPECT_EQ(find(c.x, c.y), c.expected) << c.windowSize << " " << c.x << "," << c.y;
    }
}

TEST_F(FindVertex, RepeatedClicksStepThroughCoincidentVerticesAndStartAgain)
{
    const std::int32_t a = addVertex(-1, 0, 100, 100);
    const std::int32_t b = addVertex(-1, 0, 100, 100);
    const std::int32_t c = addVertex(-1, 0, 100.5, 100);
    EXPECT_EQ(find(100, 100), a);
    EXPECT_EQ(find(100, 100), b);
    EXPECT_EQ(find(100.2, 100), c);
    EXPECT_EQ(find(100, 100), a); // ran out: starts again
    // Keeps the last vertex given before the restart.
    EXPECT_EQ(selection.cycle.RunOutVid, c);
    EXPECT_EQ(find(100, 100), b);
    // A click away from the cycle closes it; back at the spot it starts afresh.
    EXPECT_EQ(find(180, 180), -1);
    EXPECT_FALSE(selection.cycle.open());
    EXPECT_EQ(find(100, 100), a);
    // The property command closes the cycle too.
    selection.cycle.close();
    // Would be b without the close, since a was the last one given.
    EXPECT_EQ(find(100, 100), a);
}

TEST_F(FindVertex, ClicksFartherThanTheStepFromAStackReturnTheFirstEveryTime)
{
    const std::int32_t a = addVertex(-1, 0, 100, 100);
    addVertex(-1, 0, 100, 100);
    // The distance of 4 is within the tolerance (16 against 40), so it is a hit, yet too far from
    // the stack to step on to the second vertex.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(find(104, 100), a);
}

TEST_F(FindVertex, SnappingModeTellsAHitAndNamesTheNearestVertex)
{
    EXPECT_EQ(find(10, 10, false), -1); // empty project
    const std::int32_t a = addVertex(-1, 0, 100, 100);
    const std::int32_t b = addVertex(-1, 0, 130, 100);
    FindVertexResult r = ElemFindVertex(db, selection.cycle, 128, 100, false, ec().PickTolerance, false, prompter);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.nearestVid, b);
    // Both vertices are 15 away, and 225 exceeds 40. The nearest VID is filled in even on a miss,
    // so callers must check result first.
    r = ElemFindVertex(db, selection.cycle, 115, 100, false, ec().PickTolerance, false, prompter);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.nearestVid, a); // equally near: the first
    // Inside an open cycle snapping returns the cycle's last entry untested.
    EXPECT_EQ(find(100, 100), a);
    // The result here is the VID itself, not the 0 that marks a hit outside a cycle.
    EXPECT_EQ(find(101, 100, false), a);
}

} // namespace
} // namespace quarn
