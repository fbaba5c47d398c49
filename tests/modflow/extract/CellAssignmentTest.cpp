// Elements into cells on small grids, unrotated and rotated, against values
// worked out by hand.  The grid: 5 rows and 5 columns of 10 (row 5 spans v
// 0..10, row 1 40..50), layer 1 from 10 to 20 and layer 2 from 0 to 10.
#include "modflow/extract/CellAssignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace quarn {
namespace {

using Cell = std::tuple<qint32, qint32, qint32>; // row, column, layer

class RecordingPainter : public CellPainter
{
public:
    void drawCell(qint32 row, qint32 col, int outline, int fill) override
    {
        drawn.push_back({ row, col, outline, fill });
    }
    void refreshMap() override { ++refreshes; }
    std::vector<std::array<int, 4>> drawn;
    int refreshes = 0;
};

class CellAssignment : public ::testing::Test
{
protected:
    void SetUp() override { grid = makeGrid(0, 0, 0); }

    static ExtractGrid makeGrid(double x, double y, double rotation)
    {
        ExtractGrid g;
        g.resize(5, 5, 2);
        for (qint32 i = 1; i <= 5; ++i)
            g.Rows[i].Size = g.Columns[i].Size = 10;
        g.Layers[1] = GridLayer { 20, 10 };
        g.Layers[2] = GridLayer { 10, 0 };
        g.LowerLeftX = x;
        g.LowerLeftY = y;
        g.setRotation(rotation);
        g.SetUpCells();
        return g;
    }

    template <typename List> static std::vector<Cell> cells(const List &list)
    {
        std::vector<Cell> out;
        for (const auto &e : list)
            out.emplace_back(e.Row, e.Column, e.Layer);
        return out;
    }

    std::vector<std::pair<qint32, qint32>> noFlowCells() const
    {
        std::vector<std::pair<qint32, qint32>> out;
        for (qint32 r = 1; r <= 5; ++r)
            for (qint32 c = 1; c <= 5; ++c)
                if (grid.cell(r, c).NoFlow)
                    out.emplace_back(r, c);
        return out;
    }

    ExtractGrid grid;
    RecordingPainter painter;
};

TEST_F(CellAssignment, AWellGoesToItsCellInTheLayerOfItsScreenBottom)
{
    CellAssigner a(grid, 1.0, &painter);
    a.ApplyWell(25, 35, 18, 5, 100, ElementCellKind::Well, QStringLiteral("WL_000011"));
    a.ApplyWell(5, 5, 30, 25, 17, ElementCellKind::Head, QStringLiteral("WL_000012")); // bottom above the top
    a.ApplyWell(
        5, 5, 30, -3, 17, ElementCellKind::Head, QStringLiteral("WL_000013")); // bottom below the grid
    a.ApplyWell(-1, 5, 0, 0, 50, ElementCellKind::Well, QStringLiteral("outside"));
    ASSERT_EQ(grid.WellCells.size(), 1u);
    EXPECT_EQ(cells(grid.WellCells), (std::vector<Cell> { { 2, 3, 2 } }));
    EXPECT_EQ(grid.WellCells[0].Value, -100); // the MODFLOW rate: minus the discharge
    EXPECT_EQ(grid.WellCells[0].Label, QStringLiteral("WL_000011"));
    EXPECT_EQ(cells(grid.HeadCells), (std::vector<Cell> { { 5, 1, 1 }, { 5, 1, 2 } }));
    EXPECT_EQ(grid.HeadCells[0].Value, 17);
    // Every added cell is drawn in its list's colour; a well refreshes nothing.
    ASSERT_EQ(painter.drawn.size(), 3u);
    EXPECT_EQ(painter.drawn[0], (std::array<int, 4> { 2, 3, 6, 12 }));
    EXPECT_EQ(painter.drawn[1], (std::array<int, 4> { 5, 1, 6, 9 }));
    EXPECT_EQ(painter.refreshes, 0);
}

TEST_F(CellAssignment, ARiverSegmentAlongARowSharesItsConductanceByArea)
{
    CellAssigner a(grid, 1.0, &painter);
    // From the centre of column 2 to the centre of column 5 in row 3; heads 10
    // to 13, so 10, 11, 12 and 13 at the four centres; depth 2 puts heads 10
    // and 11 in layer 1 (an elevation on a boundary belongs to the upper layer).
    a.ApplyLinesink(
        15, 25, 45, 25, 10, 13, 3, 2, 2, ElementCellKind::Linesink, QStringLiteral("LS_000005_0200"));
    EXPECT_EQ(
        cells(grid.RiverCells), (std::vector<Cell> { { 3, 2, 2 }, { 3, 3, 2 }, { 3, 4, 1 }, { 3, 5, 1 } }));
    const double stages[] = { 10, 11, 12, 13 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(grid.RiverCells[i].Stage, stages[i]);
        EXPECT_DOUBLE_EQ(grid.RiverCells[i].Bottom, stages[i] - 2);
        // L x width / resistance = 30 x 2 / 3 = 20, a quarter each.
        EXPECT_DOUBLE_EQ(grid.RiverCells[i].Conductance, 5);
        EXPECT_FALSE(grid.RiverCells[i].Dry);
    }
    EXPECT_EQ(painter.refreshes, 1);

    // The same segment as a drain: the stage is the head, the layer from head - depth.
    a.ApplyLinesink(
        15, 25, 45, 25, 10, 13, 3, 2, 2, ElementCellKind::Drain, QStringLiteral("LS_000006_0200"));
    EXPECT_EQ(
        cells(grid.DrainCells), (std::vector<Cell> { { 3, 2, 2 }, { 3, 3, 2 }, { 3, 4, 1 }, { 3, 5, 1 } }));
    EXPECT_DOUBLE_EQ(grid.DrainCells[3].Stage, 13);
    EXPECT_DOUBLE_EQ(grid.DrainCells[3].Conductance, 5);
    EXPECT_EQ(grid.DrainCells[3].Bottom, 0);

    // Without resistance: constant heads.
    a.ApplyLinesink(
        15, 25, 45, 25, 10, 13, 0, 2, 2, ElementCellKind::Linesink, QStringLiteral("LS_000007_0200"));
    EXPECT_EQ(
        cells(grid.HeadCells), (std::vector<Cell> { { 3, 2, 2 }, { 3, 3, 2 }, { 3, 4, 1 }, { 3, 5, 1 } }));
    EXPECT_DOUBLE_EQ(grid.HeadCells[1].Value, 11);
}

TEST_F(CellAssignment, ADischargeSegmentSpreadsItsTotalOverLayerOne)
{
    CellAssigner a(grid, 1.0, &painter);
    // Densities 2 and 4 over a length of 30: 90 in all, a quarter in each cell.
    a.ApplyLinesink(15, 25, 45, 25, 2, 4, 0, 0, 0, ElementCellKind::Well, QStringLiteral("LS_000009_0300"));
    EXPECT_EQ(
        cells(grid.WellCells), (std::vector<Cell> { { 3, 2, 1 }, { 3, 3, 1 }, { 3, 4, 1 }, { 3, 5, 1 } }));
    for (const CellValue &e : grid.WellCells)
        EXPECT_DOUBLE_EQ(e.Value, -22.5);
}

TEST_F(CellAssignment, OnlyCellsWhoseInsideTheLineCrossesAreTaken)
{
    CellAssigner a(grid, 1.0, &painter);
    // Through the shared corners (10, 10) and (20, 20): the diagonal cells
    // only, not those that touch a corner.
    a.ApplyLinesink(5, 5, 25, 25, 1, 1, 1, 1, 0, ElementCellKind::Linesink, QStringLiteral("diagonal"));
    EXPECT_EQ(cells(grid.RiverCells), (std::vector<Cell> { { 3, 3, 2 }, { 4, 2, 2 }, { 5, 1, 2 } }));
    grid.RiverCells.clear();
    // Along the line between columns 1 and 2: no cell.
    a.ApplyLinesink(10, 5, 10, 45, 1, 1, 1, 1, 0, ElementCellKind::Linesink, QStringLiteral("edge"));
    EXPECT_TRUE(grid.RiverCells.empty());
    // One end outside: the outside end is clamped to the edge column.
    a.ApplyLinesink(-20, 25, 25, 25, 1, 1, 1, 1, 0, ElementCellKind::Linesink, QStringLiteral("half"));
    EXPECT_EQ(cells(grid.RiverCells), (std::vector<Cell> { { 3, 1, 2 }, { 3, 2, 2 }, { 3, 3, 2 } }));
    grid.RiverCells.clear();
    const int refreshes = painter.refreshes;
    // Both ends outside (even across the grid) and no length: nothing, no refresh.
    a.ApplyLinesink(-20, 25, 70, 25, 1, 1, 1, 1, 0, ElementCellKind::Linesink, QStringLiteral("across"));
    a.ApplyLinesink(25, 25, 25, 25, 1, 1, 1, 1, 0, ElementCellKind::Linesink, QStringLiteral("point"));
    EXPECT_TRUE(grid.RiverCells.empty());
    EXPECT_EQ(painter.refreshes, refreshes);
}

TEST_F(CellAssignment, ALongDiagonalFindsTheSameCellsAsAWholeBoxScan)
{
    // The scan only tests the columns near the line in each row: compare with
    // every cell of the box on a larger grid, at an awkward angle.
    ExtractGrid big;
    big.resize(40, 60, 1);
    for (qint32 i = 1; i <= 40; ++i)
        big.Rows[i].Size = 1 + i % 3;
    for (qint32 j = 1; j <= 60; ++j)
        big.Columns[j].Size = 2 + j % 4;
    big.Layers[1] = GridLayer { 100, 0 };
    big.SetUpCells();
    CellAssigner a(big, 1.0);
    const double x1 = 3.3, y1 = 1.7, x2 = 171.1, y2 = 77.9;
    a.ApplyLinesink(x1, y1, x2, y2, 5, 5, 1, 1, 0, ElementCellKind::Linesink, QStringLiteral("long"));
    std::vector<Cell> expected;
    const double L = std::hypot(x2 - x1, y2 - y1), cu = (x2 - x1) / L, cv = (y2 - y1) / L;
    const CellIndex c1 = big.FindCell(x1, y1), c2 = big.FindCell(x2, y2);
    for (qint32 r = std::min(c1.row, c2.row); r <= std::max(c1.row, c2.row); ++r)
        for (qint32 c = std::min(c1.col, c2.col); c <= std::max(c1.col, c2.col); ++c) {
            double lo = 1e300, hi = -1e300;
            for (double u : { big.Columns[c].Start, big.Columns[c].End })
                for (double v : { big.Rows[r].Start, big.Rows[r].End }) {
                    const double d = (v - y1) * cu - (u - x1) * cv;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
            if (lo < 0 && hi > 0)
                expected.emplace_back(r, c, 1);
        }
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(cells(big.RiverCells), expected);
}

TEST_F(CellAssignment, ARotatedGridTakesMapPointsInItsOwnFrame)
{
    // Turned 90 degrees about (100, 0): u runs along the map's +y, v along -x.
    grid = makeGrid(100, 0, 90);
    CellAssigner a(grid, 1.0, &painter);
    a.ApplyWell(75, 35, 0, 5, 40, ElementCellKind::Well, QStringLiteral("WL_000001")); // u 35, v 25
    EXPECT_EQ(cells(grid.WellCells), (std::vector<Cell> { { 3, 4, 2 } }));
    a.ApplyLinesink(
        75, 15, 75, 45, 10, 13, 3, 2, 2, ElementCellKind::Linesink, QStringLiteral("LS_000005_0200"));
    EXPECT_EQ(
        cells(grid.RiverCells), (std::vector<Cell> { { 3, 2, 2 }, { 3, 3, 2 }, { 3, 4, 1 }, { 3, 5, 1 } }));
    EXPECT_NEAR(grid.RiverCells[2].Stage, 12, 1e-9);
    EXPECT_NEAR(grid.RiverCells[2].Conductance, 5, 1e-9);
    // Map units in metres, computation in feet: a map length is the grid
    // length x 0.3048.
    grid = makeGrid(0, 0, 0);
    CellAssigner feet(grid, 1 / 0.3048);
    feet.ApplyWell(25 * 0.3048, 35 * 0.3048, 0, 5, 1, ElementCellKind::Well, QStringLiteral("WL_000002"));
    EXPECT_EQ(cells(grid.WellCells), (std::vector<Cell> { { 2, 3, 2 } }));
}

TEST_F(CellAssignment, ABarrierMarksTheCellsNearItsSegmentOnly)
{
    CellAssigner a(grid, 1.0, &painter);
    // From the centre of (4, 1) to the centre of (2, 3): the three diagonal
    // cells; the others of the box lie a / sqrt(2) from the line, beyond the
    // limit sqrt(0.3) a.
    a.ApplyNoFlow(5, 15, 25, 35);
    EXPECT_EQ(noFlowCells(), (std::vector<std::pair<qint32, qint32>> { { 2, 3 }, { 3, 2 }, { 4, 1 } }));
    EXPECT_EQ(painter.drawn.back(), (std::array<int, 4> { 4, 1, 6, 0 })); // rows in rising order
    EXPECT_EQ(painter.refreshes, 1);
    // Along the middle of column 5: that column only.
    a.ApplyNoFlow(45, 5, 45, 45);
    EXPECT_EQ(noFlowCells().size(), 8u);
    for (qint32 r = 1; r <= 5; ++r)
        EXPECT_TRUE(grid.cell(r, 5).NoFlow);
    EXPECT_FALSE(grid.cell(1, 4).NoFlow);
    // A short barrier inside a cell, 4 from its centre (within the limit).
    a.ApplyNoFlow(21, 1, 29, 1);
    EXPECT_TRUE(grid.cell(5, 3).NoFlow);
    // Its line passes 4.9 from the centre of (5, 1), but the segment ends 5.75
    // from it, beyond the limit of 5.48: a barrier blocks nothing past its end.
    a.ApplyNoFlow(1, 9.9, 2, 9.9);
    EXPECT_FALSE(grid.cell(5, 1).NoFlow);
}

TEST(CellKinds, TheKindsAreTheirTexts)
{
    EXPECT_EQ(elementCellKind(QStringLiteral("WELL")), ElementCellKind::Well);
    EXPECT_EQ(elementCellKind(QStringLiteral("HEAD")), ElementCellKind::Head);
    EXPECT_EQ(elementCellKind(QStringLiteral("DRAIN")), ElementCellKind::Drain);
    EXPECT_EQ(elementCellKind(QStringLiteral("LINESINK")), ElementCellKind::Linesink);
    EXPECT_EQ(elementCellKind(QStringLiteral("well")), std::nullopt);
}

} // namespace
} // namespace quarn
