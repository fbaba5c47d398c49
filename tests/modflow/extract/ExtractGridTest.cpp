// The extract grid's geometry: the frames, the cell and layer searches, the
// set-up from sizes, the size limits, and the values the dialog's boxes give.
#include "modflow/extract/ExtractGrid.h"
#include "modflow/extract/GridDialogValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarn {
namespace {

ExtractGrid gridOf(std::initializer_list<double> rows, std::initializer_list<double> columns,
    std::initializer_list<std::pair<double, double>> layers = { { 0, 10 } })
{
    ExtractGrid g;
    g.resize(qint32(rows.size()), qint32(columns.size()), qint32(layers.size()));
    qint32 i = 1;
    for (double size : rows)
        g.Rows[i++].Size = size;
    i = 1;
    for (double size : columns)
        g.Columns[i++].Size = size;
    i = 1;
    for (const auto &[bottom, top] : layers) {
        g.Layers[i].Bottom = bottom;
        // The index moves on only here, so that bottom and top land in the same layer.
        g.Layers[i++].Top = top;
    }
    g.SetUpCells();
    return g;
}

TEST(ExtractGridGeometry, RowsStackUpwardFromTheBottomRowAndColumnsRightward)
{
    // Row 1 is the top row. Row 3 has size 30 and spans 0..30, row 2 adds 20 up to 50, and row 1
    // adds 10 up to 60, the total height.
    const ExtractGrid g = gridOf({ 10, 20, 30 }, { 5, 15 });
    EXPECT_EQ(g.Rows[3].Start, 0);
    EXPECT_EQ(g.Rows[3].End, 30);
    EXPECT_EQ(g.Rows[2].Start, 30);
    EXPECT_EQ(g.Rows[2].End, 50);
    EXPECT_EQ(g.Rows[1].Start, 50);
    EXPECT_EQ(g.Rows[1].End, 60);
    EXPECT_EQ(g.TotalHeight, 60);
    EXPECT_EQ(g.Columns[1].Start, 0);
    EXPECT_EQ(g.Columns[2].Start, 5);
    EXPECT_EQ(g.TotalWidth, 20);
    EXPECT_TRUE(g.hasCells());
}

TEST(ExtractGridGeometry, FrameConversionsTurnAboutTheCornerAndRoundTrip)
{
    // The one cell ends at 10, yet the points below lie beyond it: the conversions apply to the
    // whole plane and do not clip to the grid.
    ExtractGrid g = gridOf({ 10 }, { 10 });
    g.LowerLeftX = 1000;
    g.LowerLeftY = 2000;
    // Unrotated, factor 1: a shift.
    MapPoint p = g.GridToWorld(30, 40, 1.0);
    EXPECT_DOUBLE_EQ(p.X, 1030);
    EXPECT_DOUBLE_EQ(p.Y, 2040);
    GridPoint q = g.WorldToGrid(1000, 2000, 1.0);
    EXPECT_EQ(q.u, 0);
    EXPECT_EQ(q.v, 0);
    // 90 degrees: u points along the map's +y; the map length is u / factor.
    g.setRotation(90);
    // A grid length of 30 at factor 0.3048 is about 98.425 on the map, so Y becomes about 2098.425
    // while X stays at 1000. The comparison needs a tolerance because the cosine of 90 degrees is
    // not exactly zero in floating point.
    p = g.GridToWorld(30, 0, 0.3048);
    EXPECT_NEAR(p.X, 1000, 1e-9);
    EXPECT_NEAR(p.Y, 2000 + 30 / 0.3048, 1e-9);
    for (double rotation : { 0.0, 17.5, -123.0, 90.0, 359.0 })
        for (double factor : { 1.0, 0.3048, 1 / 0.3048 }) {
            g.setRotation(rotation);
            const MapPoint w = g.GridToWorld(123.25, -45.5, factor);
            const GridPoint back = g.WorldToGrid(w.X, w.Y, factor);
            EXPECT_NEAR(back.u, 123.25, 1e-9) << rotation << " " << factor;
            EXPECT_NEAR(back.v, -45.5, 1e-9) << rotation << " " << factor;
        }
}

TEST(ExtractGridGeometry, FindCellGivesOneCellForEveryPointAndMarksTheOutside)
{
    // Rows 10, 20, 30 from the top (row 3 spans v 0..30, row 2 30..50, row 1
    // 50..60); columns 5, 15, 25 (0..5, 5..20, 20..45).
    const ExtractGrid g = gridOf({ 10, 20, 30 }, { 5, 15, 25 });
    // Row and column are searched independently, so a point below the grid still gets its column:
    // v = -0.001 gives row -1, column 1. The marker is -1 below or to the left and -2 above or to
    // the right. The outer edges themselves, u 0 and 45 and v 0 and 60, belong to the grid. A NaN
    // for u gives column -1 and leaves the row search untouched.
    struct Case
    {
        double u, v;
        qint32 row, col;
    } cases[] = {
        { 1, 59.999, 1, 1 },
        { 1, 0.001, 3, 1 },
        { 1, 0, 3, 1 },
        { 1, 60, 1, 1 },
        { 1, -0.001, -1, 1 },
        { 1, 60.001, -2, 1 },
        { 0, 40, 2, 1 },
        { 45, 40, 2, 3 },
        { -0.001, 40, 2, -1 },
        { 45.001, 40, 2, -2 },
        // On a line between two rows: the upper row; between two columns: the right one.
        { 1, 30, 2, 1 },
        { 1, 50, 1, 1 },
        { 5, 40, 2, 2 },
        { 20, 40, 2, 3 },
        { std::nan(""), 40, 2, -1 },
    };
    for (const Case &c : cases) {
        const CellIndex cell = g.FindCell(c.u, c.v);
        EXPECT_EQ(cell.row, c.row) << c.u << ", " << c.v;
        EXPECT_EQ(cell.col, c.col) << c.u << ", " << c.v;
    }
    // Many unequal rows: every row's inside finds that row.
    ExtractGrid many;
    many.resize(97, 61, 1);
    // The remainder keeps the sizes between 1 and 13: row 1 gets 8, row 2 gets 2, row 13 gets 1.
    // No size is zero, so each midpoint below lies strictly inside its own row and not on a shared
    // line.
    for (qint32 i = 1; i <= 97; ++i)
        many.Rows[i].Size = 1 + (i * 7) % 13;
    for (qint32 j = 1; j <= 61; ++j)
        many.Columns[j].Size = 0.5 + (j * 5) % 11;
    many.SetUpCells();
    for (qint32 i = 1; i <= 97; ++i)
        EXPECT_EQ(many.findRow((many.Rows[i].Start + many.Rows[i].End) / 2), i);
    for (qint32 j = 1; j <= 61; ++j)
        EXPECT_EQ(many.findColumn((many.Columns[j].Start + many.Columns[j].End) / 2), j);
}

TEST(ExtractGridGeometry, FindLayerAndTheLayerOfACell)
{
    // Layer 1 20..30, layer 2 10..20, a gap 8..10, layer 3 0..8.
    const ExtractGrid g = gridOf({ 1 }, { 1 }, { { 20, 30 }, { 10, 20 }, { 0, 8 } });
    // The top of layer 1 already counts as above the grid, whereas the bottom of the last layer,
    // 0, still belongs to layer 3.
    EXPECT_EQ(g.FindLayer(30), -2);
    EXPECT_EQ(g.FindLayer(31), -2);
    EXPECT_EQ(g.FindLayer(25), 1);
    EXPECT_EQ(g.FindLayer(20), 1); // an inner boundary: the upper layer
    EXPECT_EQ(g.FindLayer(0), 3); // the bottom of the last layer
    EXPECT_EQ(g.FindLayer(-0.5), -1);
    // A height in a gap is neither above nor below the layers, so the result is empty and not one
    // of the two markers.
    EXPECT_EQ(g.FindLayer(9), std::nullopt);
    // Where FindLayer reports a marker, layerFor gives the nearest layer: the first for 31, the
    // last for -5.
    EXPECT_EQ(g.layerFor(31), 1);
    EXPECT_EQ(g.layerFor(-5), 3);
    EXPECT_EQ(g.layerFor(15), 2);
    EXPECT_EQ(g.layerFor(9), 2); // the gap goes to the layer above it
}

TEST(ExtractGridGeometry, SaturatedThicknessesSplitTheHeadOverTheLayers)
{
    ExtractGrid g = gridOf({ 1 }, { 1 }, { { 20, 30 }, { 10, 20 }, { 0, 10 } });
    // This is a reference into the grid, so later assignments, the reset to a fresh GridCell
    // included, change the cell that g reads.
    GridCell &c = g.cell(1, 1);
    c.Bottom = 5;
    c.Head = 25;
    // Each layer counts from the higher of its bottom and the aquifer's to the lower of its top
    // and the head. Layer 1 gives 25 - 20 = 5, layer 2 gives 20 - 10 = 10, layer 3 gives 10 - 5 =
    // 5; the sum 20 equals head minus aquifer bottom.
    EXPECT_EQ(g.LayerSaturatedThickness(1, 1, 1), 5);
    EXPECT_EQ(g.LayerSaturatedThickness(1, 1, 2), 10);
    EXPECT_EQ(g.LayerSaturatedThickness(1, 1, 3), 5);
    EXPECT_EQ(g.CellSaturatedThickness(1, 1), 20);
    c.Bottom = 12; // layer 3 lies below the aquifer bottom
    // The layer's top 10 minus the aquifer bottom 12 would be -2; the thickness stops at zero.
    EXPECT_EQ(g.LayerSaturatedThickness(1, 1, 3), 0);
    c.Head = 8; // below layer 2's bottom
    EXPECT_EQ(g.LayerSaturatedThickness(1, 1, 2), 0);
    // The discharge: porosity x (min(head, top) - bottom) x velocity.
    c = GridCell {};
    c.Porosity = 0.25;
    c.Bottom = 2;
    c.Head = 50;
    c.VelocityX = 4;
    c.VelocityY = -2;
    // The head 50 lies above the top 30 passed here, so the thickness is 30 - 2 = 28, and the
    // discharge is 28 along u and -14 along v.
    const GridPoint q = g.CellDischarge(1, 1, 30);
    EXPECT_DOUBLE_EQ(q.u, 0.25 * 28 * 4);
    EXPECT_DOUBLE_EQ(q.v, 0.25 * 28 * -2);
}

TEST(ExtractGridGeometry, SizesBeyondTheLabelsOrTheMemoryAreRefused)
{
    EXPECT_TRUE(gridSizeProblem(30, 30, 1).isEmpty());
    EXPECT_EQ(gridSizeProblem(0, 30, 1), QStringLiteral("Rows must be a whole number from 1 to 99999."));
    EXPECT_EQ(
        gridSizeProblem(30, 100000, 1), QStringLiteral("Columns must be a whole number from 1 to 99999."));
    EXPECT_EQ(gridSizeProblem(30, 30, 0), QStringLiteral("Layers must be a whole number from 1 to 99999."));
    // Each count alone is within the limit; it is their product, about 10 billion cells, that is
    // refused. The expectation relies on the test machine having less memory than that.
    EXPECT_EQ(gridSizeProblem(99999, 99999, 1),
        QStringLiteral("A grid of 99999 rows and 99999 columns needs more memory than this computer has."));
}

TEST(GridDialogValues, DefaultsMakeTheThirtyByThirtyGridOverTheAquifer)
{
    const GridDialogValues v = GridDialogValues::defaults();
    EXPECT_EQ(v.check(), std::nullopt);
    // The arguments are the aquifer's base and thickness: the single layer runs from -10 to -10 +
    // 20 = 10.
    const ExtractGrid g = v.createGrid(-10, 20);
    EXPECT_EQ(g.NRows, 30);
    EXPECT_EQ(g.NCols, 30);
    EXPECT_EQ(g.NLayers, 1);
    EXPECT_EQ(g.TotalWidth, 3000);
    EXPECT_EQ(g.TotalHeight, 3000);
    EXPECT_EQ(g.Layers[1].Bottom, -10);
    EXPECT_EQ(g.Layers[1].Top, 10);
    EXPECT_EQ(g.Anisotropy, 1);
}

TEST(GridDialogValues, LayersStackUpwardFromTheBaseWhateverTheThickness)
{
    GridDialogValues v = GridDialogValues::defaults();
    v.boxes[BoxLayers] = QStringLiteral("3");
    v.boxes[BoxLayerThickness] = QStringLiteral("10");
    v.boxes[BoxRows] = QStringLiteral("2.5"); // halves to even
    v.boxes[BoxRotation] = QStringLiteral("30");
    const ExtractGrid g = v.createGrid(0, 100);
    // Rounding 2.5 away from zero would make 3 rows, so this value tells the two roundings apart.
    EXPECT_EQ(g.NRows, 2);
    // Layer 3 rests on the base and layer 1 ends at 3 x 10 = 30. The aquifer thickness of 100 has
    // no effect once there are several layers.
    EXPECT_EQ(g.Layers[3].Bottom, 0);
    EXPECT_EQ(g.Layers[3].Top, 10);
    EXPECT_EQ(g.Layers[2].Bottom, 10);
    EXPECT_EQ(g.Layers[2].Top, 20);
    EXPECT_EQ(g.Layers[1].Top, 30);
    EXPECT_NEAR(g.SinRotation, 0.5, 1e-12);
}

TEST(GridDialogValues, CreateGridRefusesWhatItCannotBuildAtTheFirstWrongBox)
{
    // Every other box keeps its valid default, so the reported box must come from the text under
    // test. The spacing 1e308 passes as a number greater than 0, but 30 columns of it overflow a
    // double, and the fault is laid on the column spacing.
    struct Case
    {
        int box;
        const char *text;
        int wrongBox;
        const char *message;
    } cases[] = {
        { BoxRows, "0", BoxRows, "Rows must be a whole number from 1 to 99999." },
        { BoxRows, "abc", BoxRows, "Rows must be a whole number from 1 to 99999." },
        { BoxRows, "100000", BoxRows, "Rows must be a whole number from 1 to 99999." },
        { BoxRowSpacing, "0", BoxRowSpacing, "Row Spacing must be a number greater than 0." },
        { BoxColumns, "-3", BoxColumns, "Columns must be a whole number from 1 to 99999." },
        { BoxColumnSpacing, "-1", BoxColumnSpacing, "Column Spacing must be a number greater than 0." },
        { BoxLowerLeftX, "", BoxLowerLeftX, "Lower Left X must be a number." },
        { BoxLowerLeftY, "x", BoxLowerLeftY, "Lower Left Y must be a number." },
        { BoxRotation, "1 2", BoxRotation, "Rotation must be a number." },
        { BoxLayers, "0", BoxLayers, "Layers must be a whole number from 1 to 99999." },
        { BoxAnisotropy, "0", BoxAnisotropy, "Anisotropy  kh : kv must be a number greater than 0." },
        { BoxColumnSpacing, "1e308", BoxColumnSpacing, "The grid's total width is too large." },
    };
    for (const Case &c : cases) {
        GridDialogValues v = GridDialogValues::defaults();
        v.boxes[c.box] = QString::fromLatin1(c.text);
        const std::optional<GridBoxCheck> wrong = v.check();
        // A fatal check, because the next lines read the optional; a failure here also skips the
        // remaining cases.
        ASSERT_TRUE(wrong.has_value()) << c.text;
        EXPECT_EQ(wrong->box, c.wrongBox) << c.text;
        EXPECT_EQ(wrong->text, QString::fromLatin1(c.message)) << c.text;
    }
    // Two or more layers need a thickness; one layer takes the aquifer's.
    GridDialogValues v = GridDialogValues::defaults();
    // The thickness box still holds its default, which check accepts for one layer and refuses for
    // two.
    v.boxes[BoxLayers] = QStringLiteral("2");
    ASSERT_TRUE(v.check().has_value());
    EXPECT_EQ(v.check()->text, QStringLiteral("Layer Thickness must be a number greater than 0."));
}

TEST(GridDialogValues, UnitLabelsFollowTheTwoUnitFlags)
{
    // The first flag, false, gives metres for map coordinates; the second, true, gives feet for
    // lengths on the grid and the values built on them. A count such as the rows has an empty
    // label.
    const GridUnitLabels feet = gridUnitLabels(false, true);
    EXPECT_EQ(feet.grid[BoxRowSpacing], QStringLiteral("ft"));
    EXPECT_EQ(feet.grid[BoxLowerLeftX], QStringLiteral("m"));
    EXPECT_EQ(feet.grid[BoxRotation], QStringLiteral("deg"));
    EXPECT_EQ(feet.grid[BoxRows], QString());
    EXPECT_EQ(feet.layer[1], QStringLiteral("ft"));
    EXPECT_EQ(feet.track[0], QStringLiteral("m"));
    EXPECT_EQ(feet.track[2], QStringLiteral("ft"));
    EXPECT_EQ(feet.track[8], QStringLiteral("ft/d"));
    EXPECT_EQ(feet.track[11], QStringLiteral("%"));
    EXPECT_EQ(gridUnitLabels(true, false).track[10], QStringLiteral("m/d"));
}

} // namespace
} // namespace quarn
