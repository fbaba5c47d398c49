/*
 * Checks how barriers, lakes and the selection polygon are stored and drawn, using the fixture's
 * new project and its 200 by 200 picture. The property tests call the plain functions or read back
 * an inserted row. The drawing tests hand points straight to the draw functions, or store them
 * first where a call loads them by id, and then read single pixels. Drawings pile up on the same
 * picture until it is cleared, so the order of draws and clears inside a test matters.
 */
#include "elements/Barriers.h"
#include "elements/Lakes.h"
#include "elements/ModflowSelectionPolygon.h"

#include "ElementFixture.h"

namespace quarn {
namespace {

using BarriersLakes = test::ElementFixture;

// Only X and Y matter to these drawings, so the leading fields stay 0; the order of the points is
// the order in which they are joined.
QList<VertexRow> rows(std::initializer_list<std::pair<double, double>> points)
{
    QList<VertexRow> list;
    for (auto [x, y] : points)
        list.append(VertexRow{0, 0, 0, x, y});
    return list;
}

TEST_F(BarriersLakes, ClosedCodeFromTheThreeCheckBoxes)
{
    struct Case
    {
        int closed, inside, outside, code;
    };
    // The columns are closed, inside, outside and the expected code. An open barrier gives 0 even
    // with both other boxes ticked. On a closed one, ignoring the inside wins over ignoring the
    // outside, so 1, 1, 1 gives 2 and not 3. The last two rows show that a box value of 2 counts
    // as ticked.
    const Case cases[] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 2}, {1, 0, 1, 3}, {2, 0, 0, 1}, {1, 2, 0, 2}};
    for (const Case &c : cases) {
        NoFlowProperties p;
        p.ClosedDomain = c.closed;
        p.IgnoreInside = c.inside;
        p.IgnoreOutside = c.outside;
        EXPECT_EQ(noFlowClosedCode(p), c.code) << c.closed << c.inside << c.outside;
    }
}

TEST_F(BarriersLakes, DefaultBottomIsTheLowestOfBaseAndInhomogeneities)
{
    EXPECT_EQ(defaultBarrierBottom(db, 12), 12);
    db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, BottomElevation) VALUES (1, 'a', 30)"));
    // The base takes part in the minimum: a lone inhomogeneity at 30 leaves 12, while 30, -4 and 2
    // together give -4.
    EXPECT_EQ(defaultBarrierBottom(db, 12), 12);
    db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, BottomElevation) VALUES (2, 'b', -4)"));
    db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, BottomElevation) VALUES (3, 'c', 2)"));
    EXPECT_EQ(defaultBarrierBottom(db, 12), -4);
}

TEST_F(BarriersLakes, PresetsKeepTheCheckBoxesButClearIgnoreOfAnOpenBarrier)
{
    NoFlowProperties last;
    last.Label = QStringLiteral("old");
    last.HydCond = 5;
    last.ClosedDomain = 1;
    last.IgnoreInside = 1;
    NoFlowProperties p = noFlowPresets(last, -7);
    EXPECT_TRUE(p.Label.isEmpty());
    EXPECT_EQ(p.HydCond, 0);
    EXPECT_EQ(p.Thickness, 1);
    EXPECT_EQ(p.Porosity, 0.2);
    EXPECT_EQ(p.BottomElevation, -7);
    EXPECT_EQ(p.ClosedDomain, 1);
    EXPECT_EQ(p.IgnoreInside, 1);
    // IgnoreInside is still 1 in the last properties, so the 0 expected below comes from the
    // barrier being open.
    last.ClosedDomain = 0;
    p = noFlowPresets(last, 0);
    EXPECT_EQ(p.IgnoreInside, 0);
}

TEST_F(BarriersLakes, BarrierRowKeepsColourAndScenarioDefaults)
{
    NoFlowProperties p;
    p.Label = QStringLiteral("Wall");
    p.HydCond = 0.01;
    p.ClosedDomain = 1;
    p.IgnoreOutside = 1;
    insertNoFlowRow(db, 4, p);
    // The Closed column holds the combined code, not the check box: closed with IgnoreOutside is
    // stored as 3. Thickness and porosity were not set above, so 1 and 0.2 are the initial values.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT PID, HydCond, Thickness, Porosity, Closed, Label, Color, ScenHydCond "
                                         "FROM NoFlowStrings")),
              (QVariantList{4, 0.01, 1.0, 0.2, 3, QStringLiteral("Wall"), 0, QStringLiteral("K")}));
}

TEST_F(BarriersLakes, BarrierDrawing)
{
    const auto triangle = rows({{20, 20}, {180, 20}, {100, 160}});
    drawNoFlowString(ctx(), triangle, 1, false);
    EXPECT_EQ(at(100, 20), rgb(0, 0, 0));
    // This is the midpoint of the edge from the last vertex, (100, 160), back to the first, (20,
    // 20), so it is painted only when the closing flag is set.
    EXPECT_EQ(at(60, 90), rgb(255, 255, 255)); // open
    EXPECT_EQ(at(20, 24), rgb(255, 255, 255)); // no markers in mode 1
    drawNoFlowString(ctx(), triangle, 1, true);
    EXPECT_EQ(at(60, 90), rgb(0, 0, 0));
    box->clear();
    drawNoFlowString(ctx(), triangle, 2, true);
    EXPECT_EQ(at(100, 20), rgb(255, 0, 0));
    EXPECT_EQ(at(20, 24), rgb(0, 0, 0)); // the black marker
    // Mode 3 erases, and has to cover the markers of mode 2 as well as its red lines.
    drawNoFlowString(ctx(), triangle, 3, true);
    EXPECT_TRUE(blank());
    // One vertex: the segment to itself; a pid without vertices draws nothing.
    drawNoFlowString(ctx(), rows({{100, 100}}), 1, false);
    EXPECT_EQ(at(100, 100), rgb(0, 0, 0));
    box->clear();
    ElemDrawNoFlowString(ctx(), 77, 1, true);
    EXPECT_TRUE(blank());
}

TEST_F(BarriersLakes, LakeDrawing)
{
    const auto square = rows({{20, 20}, {180, 20}, {180, 180}, {20, 180}});
    drawLake(ctx(), square, 1, true, rgbColor(0, 0, 128));
    EXPECT_EQ(at(100, 20), rgb(0, 0, 128));
    // The flag works the other way round from the barrier's: true leaves out the edge from (20,
    // 180) to (20, 20), false draws it.
    EXPECT_EQ(at(20, 100), rgb(255, 255, 255)); // still open
    drawLake(ctx(), square, 1, false, rgbColor(0, 0, 128));
    EXPECT_EQ(at(20, 100), rgb(0, 0, 128));
    EXPECT_EQ(at(180, 184), rgb(255, 255, 255)); // no markers in mode 1
    drawLake(ctx(), square, 2, false, rgbColor(0, 0, 128));
    EXPECT_EQ(at(100, 20), rgb(255, 0, 0));
    // Nothing was cleared since the first draw, so the erasing must cover the mode 1 outline too.
    // The colour 0 must be ignored here, or black lines would remain.
    drawLake(ctx(), square, 3, false, 0);
    EXPECT_TRUE(blank());
    // One vertex: a dot.
    drawLake(ctx(), rows({{100, 100}}), 1, false, 0);
    EXPECT_EQ(at(100, 100), rgb(0, 0, 0));
}

TEST_F(BarriersLakes, EveryLakeInItsColour)
{
    LakeProperties p;
    p.Label = QStringLiteral("L1");
    p.color = rgbColor(0, 128, 128);
    // The lake's row supplies the colour and the vertices supply the outline; both must carry the
    // same pid, 8, to be drawn together.
    insertLakeRow(db, 8, p);
    std::int32_t next = 1;
    for (auto [x, y] : {std::pair{20.0, 20.0}, {180.0, 20.0}, {100.0, 180.0}})
        ElemAddVertex(db, x, y, 8, -1, next, prompter);
    ElemDrawAllLakes(ctx());
    EXPECT_EQ(at(100, 20), rgb(0, 128, 128));
}

TEST_F(BarriersLakes, SelectionPolygonClosedAtTheFinish)
{
    const QList<MapPoint> ring{{20, 20}, {180, 20}, {180, 180}};
    ElemDrawModflowSelectionPolygon(ctx(), ring, false);
    EXPECT_EQ(at(100, 20), rgb(255, 0, 0));
    // The centre lies halfway between the last point and the first, so it stays white until the
    // finish flag joins them.
    EXPECT_EQ(at(100, 100), rgb(255, 255, 255));
    ElemDrawModflowSelectionPolygon(ctx(), ring, true);
    EXPECT_EQ(at(100, 100), rgb(255, 0, 0));
    box->clear();
    ElemDrawModflowSelectionPolygon(ctx(), {}, true);
    EXPECT_TRUE(blank());
}

} // namespace
} // namespace quarn
