// The grid on a picture (pixels of known lines and cells), the tracking
// boxes and the cell query's text.
#include "modflow/extract/GridDrawing.h"
#include "modflow/extract/GridReadouts.h"

#include "ScriptedPrompter.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Draws small grids on a picture and reads back the pixels at map positions, then checks the texts
// of the tracking boxes and the cell query. In GridPicture, SetUp lays out the grid and binds the
// drawing object to the picture; a test then marks cells or moves the grid, draws, and samples
// through at(). The readout tests need no picture: they fill a grid and compare strings.
constexpr QRgb kOlive = 0x808000;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kGreen = 0x00FF00;

// 2 rows and 2 columns of 25 with the corner at (25, 25), over a window
// 0..100 on a picture of 400 x 400.
class GridPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(2, 2, 1);
        grid.Rows[1].Size = grid.Rows[2].Size = grid.Columns[1].Size = grid.Columns[2].Size = 25;
        grid.Layers[1] = GridLayer { 10, 0 };
        // The grid covers 25..75 both ways with its inner lines at 50, which leaves a blank margin
        // around it.
        grid.LowerLeftX = grid.LowerLeftY = 25;
        grid.SetUpCells();
        WorldWindow window { 0, 100, 100, 0 };
        // Zero means success. A fatal failure in SetUp keeps the test body from drawing on an
        // unbound picture.
        ASSERT_EQ(gdi.vgGDIInitObject(picture, window, false, 0), 0);
    }

    // Positions go through the drawing's own transform, so tests can state them in map units. The
    // mask drops the alpha byte, which the colour constants lack: 0xFFFF0000 becomes 0xFF0000.
    QRgb at(double x, double y)
    {
        picture.endPainting();
        const QPoint p = gdi.vgGDIWorldToDevice(x, y);
        return picture.image().pixel(p) & 0xFFFFFFu;
    }

    // Declared before gdi, which takes it in its constructor; members are initialised in
    // declaration order.
    test::ScriptedPrompter prompter;
    VGraphGDI gdi { prompter };
    PictureBox picture { QSize(400, 400) };
    ExtractGrid grid;
};

TEST_F(GridPicture, LinesAndMarkedCellsAreDrawnInTheirColours)
{
    grid.WellCells.push_back(CellValue { 1, 1, 1, -5, QStringLiteral("WL_000001") });
    grid.RiverCells.push_back(CellReach { 2, 2, 1, 3, 1, 2, QStringLiteral("LS_000001_0002"), false });
    DrawGrid(gdi, grid, 1.0, GridViewItems {});
    // The bottom edge, the middle row line and the right edge, olive.
    EXPECT_EQ(at(62, 25), kOlive);
    EXPECT_EQ(at(62, 50), kOlive);
    EXPECT_EQ(at(75, 60), kOlive);
    // Row 1, column 1 holds the well (upper left), row 2, column 2 the river.
    EXPECT_EQ(at(37, 62), kRed);
    EXPECT_EQ(at(62, 37), kGreen);
    // Row 2, column 1 holds no element, so its inside keeps the background.
    EXPECT_EQ(at(37, 37), kWhite);
    EXPECT_EQ(at(10, 10), kWhite); // nothing outside the grid
}

TEST_F(GridPicture, NoFlowCellsAreBlackWhateverTheViewMenuSays)
{
    grid.WellCells.push_back(CellValue { 1, 1, 1, -5, QStringLiteral("WL_000001") });
    grid.WellCells.push_back(CellValue { 2, 1, 1, -5, QStringLiteral("WL_000002") });
    // The flag sits in the cell, not in a list of elements, so hiding the wells leaves this cell
    // black while the other well cell turns white.
    grid.cell(1, 1).NoFlow = true;
    GridViewItems view;
    view.wells = false;
    DrawGrid(gdi, grid, 1.0, view);
    EXPECT_EQ(at(37, 62), kBlack); // a well cell that is also a no-flow cell
    EXPECT_EQ(at(37, 37), kWhite); // well cells hidden
    EXPECT_EQ(at(62, 25), kOlive); // the lines stay
}

TEST_F(GridPicture, ARotatedGridAndTheRowAndColumnOutline)
{
    grid.LowerLeftX = 50;
    grid.LowerLeftY = 10;
    // From the corner (50, 10), u runs up to y = 60 and v runs left to x = 0, so the line between
    // the rows, v = 25, falls on x = 25.
    grid.setRotation(90); // the columns go up the map, the rows to the left
    DrawGrid(gdi, grid, 1.0, GridViewItems {});
    EXPECT_EQ(at(50, 40), kOlive); // the bottom edge v = 0 runs along x = 50
    EXPECT_EQ(at(25, 40), kOlive); // between rows 1 and 2
    EXPECT_EQ(at(37, 5), kWhite);
    // Wipes the rotated grid, whose olive lines would otherwise remain under the samples below.
    picture.clear();
    grid.setRotation(0);
    grid.LowerLeftX = grid.LowerLeftY = 25;
    // Row 1 spans y 50..75 and column 2 spans x 50..75. Their edges run across the whole grid, so
    // x = 30 and y = 30 still meet a line, while (40, 40) lies in neither band.
    DrawRowCol(gdi, grid, 1.0, 1, 2, 12);
    EXPECT_EQ(at(60, 50), kRed); // the row's lower edge, across the grid
    EXPECT_EQ(at(30, 75), kRed); // its upper edge
    EXPECT_EQ(at(75, 30), kRed); // the column's right edge
    EXPECT_EQ(at(40, 40), kWhite);
}

TEST(GridReadouts, TrackingInsideOutsideAndWithExtractedValues)
{
    ExtractGrid grid;
    grid.resize(2, 3, 1);
    grid.Rows[1].Size = grid.Rows[2].Size = 50;
    grid.Columns[1].Size = grid.Columns[2].Size = grid.Columns[3].Size = 25;
    grid.LowerLeftX = 1000;
    grid.LowerLeftY = 2000;
    grid.SetUpCells();
    // The offsets from the corner are 30.26 and 75.04, which round to 30.3 and 75 and fall in
    // column 2 (25..50) and row 1 (50..100).
    TrackReadout t = trackReadout(grid, 1.0, 1030.26, 2075.04, false);
    EXPECT_EQ(t.boxes[0], QStringLiteral("1030.26"));
    EXPECT_EQ(t.boxes[1], QStringLiteral("2075.04"));
    EXPECT_EQ(t.boxes[2], QStringLiteral("30.3"));
    EXPECT_EQ(t.boxes[3], QStringLiteral("75"));
    EXPECT_EQ(t.boxes[4], QStringLiteral("1"));
    EXPECT_EQ(t.boxes[5], QStringLiteral("2"));
    EXPECT_EQ(t.boxes[6], QStringLiteral("50"));
    EXPECT_EQ(t.boxes[7], QStringLiteral("25"));
    for (int i = 8; i <= 11; ++i)
        EXPECT_EQ(t.boxes[i], QStringLiteral("not available"));
    EXPECT_EQ(t.gridColour, 0);

    // The same cell that the tracked position falls in.
    GridCell &c = grid.cell(1, 2);
    c.Conductivity = 12.34;
    c.Bottom = -5.06;
    c.Recharge = 0.00123;
    c.Porosity = 0.25;
    t = trackReadout(grid, 1.0, 1030.26, 2075.04, true);
    EXPECT_EQ(t.boxes[8], QStringLiteral("12.3"));
    EXPECT_EQ(t.boxes[9], QStringLiteral("-5.1"));
    // Recharge is shown with an exponent, since one decimal would turn 0.00123 into 0.0; porosity
    // is shown as a percentage.
    EXPECT_EQ(t.boxes[10], QStringLiteral("1.230E-03"));
    EXPECT_EQ(t.boxes[11], QStringLiteral("25.0"));

    // X lies 10 left of the corner. The height alone would still hit row 1, but one missed
    // direction marks all cell boxes, and the four coordinate boxes stay filled.
    t = trackReadout(grid, 1.0, 990, 2075, true);
    EXPECT_EQ(t.boxes[2], QStringLiteral("-10"));
    for (int i = 4; i <= 11; ++i)
        EXPECT_EQ(t.boxes[i], QStringLiteral("out of range"));
    EXPECT_EQ(t.gridColour, 12);
}

TEST(GridReadouts, TheCellQueryListsEveryKindInItsOrder)
{
    ExtractGrid grid;
    // SetUpCells is not needed, as the query matches entries by row and column number and uses no
    // sizes.
    grid.resize(5, 10, 2);
    EXPECT_EQ(cellQueryText(grid, 4, 9),
        QStringLiteral("MODFLOW Elements at row 4 column 9:\rNo MODFLOW elements in use"));
    // -12.25 is exact in binary, so the expected -12.3 shows that a tie rounds away from zero.
    grid.WellCells.push_back(CellValue { 4, 9, 1, -12.25, QStringLiteral("WL_000001") });
    grid.WellCells.push_back(CellValue { 4, 8, 1, -1, QStringLiteral("elsewhere") });
    grid.WellCells.push_back(CellValue { 4, 9, 2, 3, QStringLiteral("PERIMETER") });
    grid.HeadCells.push_back(CellValue { 4, 9, 1, 17.04, QStringLiteral("LS_000003_0200") });
    grid.RiverCells.push_back(
        CellReach { 4, 9, 2, 15.5, 120.26, 14, QStringLiteral("LS_000004_0100"), true });
    grid.DrainCells.push_back(CellReach { 4, 9, 1, 9, 0.5, 0, QStringLiteral("LS_000005_0100"), false });
    // Entries keep the order in which they were added, and the well in column 8 is left out. The
    // disabled note appears for the river, whose flag is set, and not for the drain.
    EXPECT_EQ(cellQueryText(grid, 4, 9),
        QStringLiteral("MODFLOW Elements at row 4 column 9:\r"
                       "\rWells:\r\r"
                       "  Layer: 1  WL_000001: Q = -12.3\r"
                       "  Layer: 2  PERIMETER: Q = 3.0\r"
                       "\rConstant Heads:\r\r"
                       "  Layer: 1  LS_000003_0200: Head = 17.0\r"
                       "\rRiver Cells:\r\r"
                       "  Layer: 2  LS_000004_0100: Head = 15.5 Conductance = 120.3 Disabled = True\r"
                       "\rDrain Cells:\r\r"
                       "  Layer: 1  LS_000005_0100: Head = 9.0 Conductance = 0.5\r"));
    // The leading space is part of the expected text.
    EXPECT_EQ(spacingDefaultText(100), QStringLiteral(" 100"));
    EXPECT_EQ(spacingDefaultText(0.5), QStringLiteral(" 0.5"));
}

} // namespace
} // namespace quarn
