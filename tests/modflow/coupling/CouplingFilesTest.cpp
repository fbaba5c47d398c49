// The coupling grid's files read and written on their own: the grid file
// (.del) in its layouts and its refusals, the matrix files' round trips and
// refusals, the grid's frame and cell search, and the two small value sets
// (Edit Cell, Solution Settings).
#include "modflow/coupling/CouplingGrid.h"
#include "modflow/coupling/DelFile.h"
#include "modflow/coupling/EditModflowCell.h"
#include "modflow/coupling/MQSolutionSettings.h"
#include "modflow/coupling/MatrixFile.h"
#include "solver/input/SolverWriteTypes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(DelFile, SizesAndCornerOnLinesOfTheirOwn)
{
    const DelFileRead read = readDelText("2\r\n10\r\n20\r\n3\r\n5\r\n5\r\n5\r\n1000\r\n2000\r\n");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.rowHeights, (std::vector<double> { 10, 20 }));
    EXPECT_EQ(read.columnWidths, (std::vector<double> { 5, 5, 5 }));
    EXPECT_EQ(read.cornerX, QStringLiteral("1000"));
    EXPECT_EQ(read.cornerY, QStringLiteral("2000"));

    CouplingGrid grid;
    grid.setSizes(read.rowHeights, read.columnWidths);
    grid.SetUpCells();
    EXPECT_EQ(grid.RowSpans[2].Low, 0);
    EXPECT_EQ(grid.RowSpans[2].High, 20);
    EXPECT_EQ(grid.RowSpans[1].Low, 20);
    EXPECT_EQ(grid.RowSpans[1].High, 30);
    EXPECT_EQ(grid.ColSpans[3].Low, 10);
    EXPECT_EQ(grid.GridHeight, 30);
    EXPECT_EQ(grid.GridWidth, 15);
    EXPECT_EQ(grid.cell(2, 3).Resolution, 1);
}

TEST(DelFile, LayoutsOfTheNumbersAndOfTheCorner)
{
    struct Case
    {
        const char *text;
        std::optional<QString> x, y;
    };
    const Case cases[] = {
        // Sizes blank- or comma-separated on one line.
        { "2 10 20 3 5 5 5\n1000\n2000\n", QStringLiteral("1000"), QStringLiteral("2000") },
        { "2,10,20\n3, 5, 5, 5\n1000, 2000", QStringLiteral("1000"), QStringLiteral("2000") },
        // X and Y on one line without a comma: one text field, its leading number X.
        { "2 10 20 3 5 5 5\n1000 2000\n", QStringLiteral("1000 2000"), std::nullopt },
        // No corner; a file that ends in blank lines has none either.
        { "2 10 20 3 5 5 5", std::nullopt, std::nullopt },
        { "2 10 20 3 5 5 5\r\n\r\n  \r\n", std::nullopt, std::nullopt },
        // A corner line with leading blanks and a text after the number.
        { "2 10 20 3 5 5 5\n  1000.5 m\n-20\n", QStringLiteral("1000.5 m"), QStringLiteral("-20") },
    };
    for (const Case &c : cases) {
        const DelFileRead read = readDelText(QByteArray(c.text));
        ASSERT_TRUE(read.ok) << c.text;
        EXPECT_EQ(read.rowHeights, (std::vector<double> { 10, 20 })) << c.text;
        EXPECT_EQ(read.columnWidths, (std::vector<double> { 5, 5, 5 })) << c.text;
        EXPECT_EQ(read.cornerX, c.x) << c.text;
        EXPECT_EQ(read.cornerY, c.y) << c.text;
    }
}

TEST(DelFile, RefusedFilesGiveTheirNumberAndNoGrid)
{
    struct Case
    {
        const char *text;
        int number;
    };
    const Case cases[] = {
        { "", 62 }, // nothing at all
        { "2 10", 62 }, // ends inside the row heights
        { "2 10 20 3 5 5", 62 }, // ends inside the column widths
        { "2 10 abc 3 5 5 5", 13 }, // a size that is no number
        { "two 10 20", 13 },
        { "0 3 5 5 5", 5 }, // no rows
        { "2 10 20 -3 5 5 5", 9 }, // a negative count
        { "2 10 0 3 5 5 5", 5 }, // a row without height
        { "2 10 20 3 5 -5 5", 5 }, // a negative width
        { "1e12 1", 6 }, // a count beyond any grid
        { "100000000 1 2", 62 }, // promises far more sizes than the file holds
    };
    for (const Case &c : cases) {
        const DelFileRead read = readDelText(QByteArray(c.text));
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.errorNumber, c.number) << c.text;
        EXPECT_TRUE(read.rowHeights.empty() || !read.ok);
    }
    const DelFileRead overflow = readDelText("2 1e308 1e308 1 5");
    EXPECT_FALSE(overflow.ok);
    EXPECT_EQ(overflow.errorNumber, 6); // the grid's height is no finite number
    EXPECT_EQ(ReadDelFile(QStringLiteral("/nonexistent/folder/grid.del")).errorNumber, 53);
}

TEST(CouplingGrid, FrameAndCellSearch)
{
    CouplingGrid grid;
    grid.setSizes({ 10, 20 }, { 5, 5, 5 });
    grid.SetUpCells();
    grid.LowerLeftX = 1000;
    grid.LowerLeftY = 2000;
    // A base map in feet, computations in metres.
    const GridPoint local = grid.WorldToGrid(1010, 2010, 0.3048);
    EXPECT_NEAR(local.u, 3.048, 1e-12);
    EXPECT_NEAR(local.v, 3.048, 1e-12);
    const MapPoint back = grid.GridToWorld(local.u, local.v, 0.3048);
    EXPECT_NEAR(back.X, 1010, 1e-9);
    EXPECT_NEAR(back.Y, 2010, 1e-9);

    struct Case
    {
        double x, y;
        qint32 row, col;
    };
    const Case cases[] = {
        { 1, 0, 2, 1 }, // the bottom edge belongs to the bottom row
        { 1, 30, 1, 1 }, // the top edge to the top row
        { 1, 20, 1, 1 }, // a line between two rows to the upper row
        { 5, 25, 1, 2 }, // a line between two columns to the right column
        { 15, 5, 2, 3 }, // the right edge to the last column
        { 1, -0.001, -1, 1 }, // below
        { 1, 30.001, -2, 1 }, // above
        { -1, 5, 2, -1 }, // left of the grid, inside its rows
        { 16, 5, 2, -2 },
        { std::nan(""), 5, 2, -1 },
    };
    for (const Case &c : cases) {
        const CellIndex cell = grid.FindCell(c.x, c.y);
        EXPECT_EQ(cell.row, c.row) << c.x << " " << c.y;
        EXPECT_EQ(cell.col, c.col) << c.x << " " << c.y;
    }
    EXPECT_EQ(grid.cellCentre(1, 2).u, 7.5);
    EXPECT_EQ(grid.cellCentre(1, 2).v, 25);
    EXPECT_EQ(grid.cellArea(2, 1), 100);

    grid.clear();
    EXPECT_EQ(grid.NRows, 0);
    EXPECT_FALSE(grid.hasCells());
    EXPECT_EQ(grid.LowerLeftX, 1000); // the corner and the extent stay
    EXPECT_EQ(grid.GridWidth, 15);
    EXPECT_EQ(grid.FindCell(1, 1).row, -1);
}

TEST(MatrixFile, WrittenForms)
{
    EXPECT_EQ(matrixReal(0.001), QStringLiteral("1.000000e-003"));
    EXPECT_EQ(matrixReal(-2.5), QStringLiteral("-2.500000e+000"));
    EXPECT_EQ(matrixReal(0), QStringLiteral("0.000000e+000"));
    EXPECT_EQ(matrixResolution(1), QStringLiteral("001"));
    EXPECT_EQ(matrixResolution(25), QStringLiteral("025"));
    EXPECT_EQ(matrixText(2, 3, [](qint32, qint32) { return matrixReal(0.001); }),
        QByteArray("  1.000000e-003  1.000000e-003  1.000000e-003\r\n"
                   "  1.000000e-003  1.000000e-003  1.000000e-003\r\n"));
}

TEST(MatrixFile, RoundTripThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.vlk"));
    const std::vector<double> values { 1.5e-3, -2.25, 0, 123456.789, -1e-30, 7 };
    writeMatrixFile(path, matrixText(2, 3, [&](qint32 r, qint32 c) {
        return matrixReal(values[std::size_t(r - 1) * 3 + std::size_t(c - 1)]);
    }));
    const MatrixRead read = ReadMatrixFile(path, 2, 3, MatrixRowBreaks::LinesAndCommas);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.values.size(), 6u);
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_NEAR(read.values[k], values[k], 5e-7 * std::fabs(values[k])) << k;
    EXPECT_EQ(ReadMatrixFile(dir.filePath(QStringLiteral("none.vlk")), 2, 3, MatrixRowBreaks::Lines).errorNumber, 53);
}

TEST(MatrixFile, LayoutsItReads)
{
    const std::vector<double> expected { 1, 2, 3, 4, 5, 6 };
    // Runs of blanks, a missing last line end, blank lines passed over, commas ending rows.
    for (const char *text : { "1 2 3\n4 5 6", "  1    2  3  \r\n\r\n  4  5  6\r\n\r\n", "1 2 3,4 5 6\n",
             "1.0E+00 2d0 3\n4 5 6e0\n" }) {
        const MatrixRead read = readMatrixText(QByteArray(text), 2, 3, MatrixRowBreaks::LinesAndCommas);
        ASSERT_TRUE(read.ok) << text;
        EXPECT_EQ(read.values, expected) << text;
    }
    // By whole lines a comma splits nothing: the row is no number.
    EXPECT_EQ(readMatrixText("1 2 3,4 5 6\n", 2, 3, MatrixRowBreaks::Lines).errorNumber, 13);
}

TEST(MatrixFile, AFileOfAnotherGridOrWithTextIsRefused)
{
    struct Case
    {
        const char *text;
        int number;
    };
    const Case cases[] = {
        { "1 2 3 4\n5 6 7 8\n", 9 }, // more values than columns
        { "1 2 3\n4 5 6\n7 8 9\n", 9 }, // more rows than the grid
        { "1 2 3\n4 5\n", 62 }, // a row short of its last column
        { "1 2 3\n", 62 }, // fewer rows than the grid
        { "1 2 x\n4 5 6\n", 13 }, // a value that is no number
        { "1 2 3m\n4 5 6\n", 13 },
        { "1\t2 3\n4 5 6\n", 13 }, // a tab does not separate
        { "1 2 nan\n4 5 6\n", 13 },
        { "", 62 },
    };
    for (const Case &c : cases) {
        const MatrixRead read = readMatrixText(QByteArray(c.text), 2, 3, MatrixRowBreaks::LinesAndCommas);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.errorNumber, c.number) << c.text;
    }
    // A huge grid and a tiny file: refused before anything is made.
    EXPECT_EQ(readMatrixText("1 2", 99999, 99999, MatrixRowBreaks::Lines).errorNumber, 62);
    EXPECT_EQ(readMatrixText("1 2", 0, 3, MatrixRowBreaks::Lines).errorNumber, 9);
}

TEST(EditModflowCell, LabelsCountAndTheResolutionBox)
{
    EditModflowCell cell;
    cell.StartRow = 1;
    cell.EndRow = 3;
    cell.StartCol = 1;
    cell.EndCol = 4;
    cell.setResolutionText(QString());
    cell.init();
    EXPECT_EQ(cell.rowLabel(), QStringLiteral("1 to 3"));
    EXPECT_EQ(cell.columnLabel(), QStringLiteral("1 to 4"));
    EXPECT_EQ(cell.cellCount(), QStringLiteral("12"));
    EXPECT_EQ(cell.resolutionText(), QStringLiteral("0"));

    cell.StartRow = cell.EndRow = 2;
    cell.StartCol = cell.EndCol = 5;
    cell.init();
    EXPECT_EQ(cell.rowLabel(), QStringLiteral("2"));
    EXPECT_EQ(cell.columnLabel(), QStringLiteral("5"));
    EXPECT_EQ(cell.cellCount(), QStringLiteral("1"));
    cell.StartRow = cell.EndRow = cell.StartCol = cell.EndCol = 0;
    cell.init();
    EXPECT_EQ(cell.rowLabel(), QStringLiteral("NA"));
    EXPECT_EQ(cell.columnLabel(), QStringLiteral("NA"));

    const std::pair<const char *, const char *> changes[]
        = { { "", "0" }, { "12.7", "12" }, { "-3.5", "-4" }, { "1.5", "1" }, { "abc", "0" }, { " 25 x", "25" } };
    for (const auto &[typed, shown] : changes) {
        cell.setResolutionText(QString::fromLatin1(typed));
        EXPECT_EQ(cell.resolutionText(), QString::fromLatin1(shown)) << typed;
    }

    const std::pair<const char *, std::optional<QString>> checks[] = {
        { "0", QStringLiteral("Resolution must be positive.\rPlease enter a new value.") },
        { "-2", QStringLiteral("Resolution must be positive.\rPlease enter a new value.") },
        { "1000", QStringLiteral("Maximum Resolution is 999.\rPlease enter a new value.") },
        { "999", std::nullopt },
        { "1", std::nullopt },
    };
    for (const auto &[typed, problem] : checks) {
        cell.Result = 0;
        cell.setResolutionText(QString::fromLatin1(typed));
        EXPECT_EQ(cell.ok(), problem) << typed;
        EXPECT_EQ(cell.Result, problem ? 0 : 1) << typed;
    }
    cell.cancel();
    EXPECT_EQ(cell.Result, 2);
}

TEST(MQSolutionSettings, EnablingRulesAndValues)
{
    MQSolutionSettings s;
    // Design values: all unchecked, the dependent three disabled.
    EXPECT_FALSE(s.SosSo.checked);
    EXPECT_TRUE(s.SosSo.enabled);
    EXPECT_FALSE(s.chkUseAverageHeads.enabled);
    EXPECT_FALSE(s.chkUpdateResistances.enabled);
    EXPECT_FALSE(s.chkUseSubgrid.enabled);
    EXPECT_EQ(s.niter(), 0);
    EXPECT_EQ(s.relax(), 1.0);

    s.SosSo.checked = true;
    s.CheckOptions();
    EXPECT_TRUE(s.chkUseAverageHeads.enabled);
    EXPECT_TRUE(s.chkUpdateResistances.enabled);
    EXPECT_FALSE(s.chkUseAverageHeads.checked);
    EXPECT_FALSE(s.chkUseSubgrid.enabled); // waits for the averaged heads

    s.chkUseAverageHeads.checked = true;
    s.CheckOptions();
    EXPECT_TRUE(s.chkUseSubgrid.enabled);
    s.chkUseSubgrid.checked = true;
    s.chkUpdateResistances.checked = true;

    // Unchecking the averaged heads takes the sub-grid with it.
    s.chkUseAverageHeads.checked = false;
    s.CheckOptions();
    EXPECT_FALSE(s.chkUseSubgrid.checked);
    EXPECT_FALSE(s.chkUseSubgrid.enabled);
    EXPECT_TRUE(s.chkUpdateResistances.checked);

    // Unchecking the leakage takes all three.
    s.SosSo.checked = false;
    s.CheckOptions();
    EXPECT_FALSE(s.chkUpdateResistances.checked || s.chkUpdateResistances.enabled);
    EXPECT_FALSE(s.chkUseAverageHeads.enabled);

    s.tbIterations = QStringLiteral("2.5 passes");
    s.tbRelax = QStringLiteral("x");
    EXPECT_EQ(s.niter(), 2.5);
    EXPECT_EQ(s.relax(), 0);

    MQSolutionSettings on;
    on.SosSo.checked = true;
    on.CheckOptions();
    on.chkUseAverageHeads.checked = true;
    on.CheckOptions();
    on.tbRelax = QStringLiteral("0.5");
    CouplingSettings settings;
    on.fill(settings);
    EXPECT_TRUE(settings.IncludeLeakage);
    EXPECT_TRUE(settings.UseAverageHeads);
    EXPECT_FALSE(settings.UpdateResistances);
    EXPECT_FALSE(settings.UseSubGrid);
    EXPECT_EQ(settings.relax, 0.5);
}

} // namespace
} // namespace quarn
