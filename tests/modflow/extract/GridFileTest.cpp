// The grid definition file: its exact bytes, the round trip, and every file
// the reader refuses (without handing back half a grid).
#include "modflow/extract/GridFile.h"
#include "base/QuarnError.h"
#include "modflow/extract/GridDialogValues.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// 2 rows of 50, 3 columns of 25, 2 layers of 5 over a base of 0, corner
// (1000, 2000), not rotated, anisotropy 1.
ExtractGrid exampleGrid()
{
    GridDialogValues v = GridDialogValues::defaults();
    v.boxes = { QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("25"),
        QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("0"), QStringLiteral("2"),
        QStringLiteral("5"), QStringLiteral("1") };
    // Layer 1 is the top one: from base 0 upwards, layer 2 spans 0 to 5 and layer 1 spans 5 to 10.
    return v.createGrid(0, 100);
}

// The order is rows, columns, layers, the two spacings, corner x and y, rotation, layer thickness,
// anisotropy and the flag. Then come the row heights, the column widths and, for each layer, its
// bottom before its top. The counts fix how many lines follow the flag, here 2 + 3 + 2 x 2 = 9.
const QByteArray kExampleFile
    = " 2 \r\n 3 \r\n 2 \r\n 50 \r\n 25 \r\n 1000 \r\n 2000 \r\n 0 \r\n 5 \r\n 1 \r\nFalse\r\n"
      " 50 \r\n 50 \r\n 25 \r\n 25 \r\n 25 \r\n 5 \r\n 10 \r\n 0 \r\n 5 \r\n";

TEST(GridFile, WritesOneValuePerLineAsThePrintStatementDid)
{
    EXPECT_EQ(gridFileText(exampleGrid()), kExampleFile);
    ExtractGrid g = exampleGrid();
    g.Rows[1].Size = 0.5;
    g.Columns[2].Size = 0.00001;
    g.LowerLeftX = -12.25;
    g.GridFileFlag = true;
    // Splitting at LF leaves the CR on each piece. Index 5 is the corner's x, 10 the flag, 11 the
    // height of row 1, and 14 the width of column 2, after two rows and one column. The flag has
    // no blanks around it, unlike the numbers.
    const QList<QByteArray> lines = gridFileText(g).split('\n');
    EXPECT_EQ(lines[5], "-12.25 \r"); // the sign takes the blank's place
    EXPECT_EQ(lines[10], "True\r");
    EXPECT_EQ(lines[11], " .5 \r");
    EXPECT_EQ(lines[14], " 1E-05 \r");
}

TEST(GridFile, ReadsBackWhatItWrote)
{
    ExtractGrid g = exampleGrid();
    g.Rows[2].Size = 12.5; // edited cell by cell: lines 4 and 5 keep the creation spacings
    g.setRotation(-33.75);
    g.Anisotropy = 10;
    g.Layers[1].Top = 11.125;
    g.SetUpCells();
    g.WellCells.push_back(CellValue { 1, 1, 1, 5, QStringLiteral("WL_000001") });
    const GridFileRead read = readGridFile(gridFileText(g));
    ASSERT_TRUE(read.grid.has_value()) << read.errorNumber;
    const ExtractGrid &r = *read.grid;
    EXPECT_EQ(r.NRows, 2);
    EXPECT_EQ(r.NCols, 3);
    EXPECT_EQ(r.NLayers, 2);
    EXPECT_EQ(r.RowSpacing, 50);
    EXPECT_EQ(r.Rows[2].Size, 12.5);
    // Starts are measured from the bottom edge, so row 1 begins where row 2 ends, at 12.5. The
    // file holds only sizes, and the reader has to work the positions out again.
    EXPECT_EQ(r.Rows[1].Start, 12.5);
    EXPECT_EQ(r.TotalHeight, 62.5);
    EXPECT_EQ(r.Rotation, -33.75);
    // The sine is not in the file either; it follows from the rotation.
    EXPECT_DOUBLE_EQ(r.SinRotation, g.SinRotation);
    EXPECT_EQ(r.Anisotropy, 10);
    EXPECT_EQ(r.LowerLeftX, 1000);
    EXPECT_EQ(r.Layers[1].Top, 11.125);
    EXPECT_EQ(r.Layers[2].Bottom, 0);
    EXPECT_FALSE(r.GridFileFlag);
    EXPECT_TRUE(r.WellCells.empty()); // cells are never stored
    EXPECT_TRUE(r.hasCells());
    // The boxes show the values as plain numbers: 100.0 shows as 100.
    const GridDialogValues boxes = GridDialogValues::fromGrid(r);
    // Still 50 although row 2 is now 12.5, because the box shows the creation spacing.
    EXPECT_EQ(boxes.boxes[BoxRowSpacing], QStringLiteral("50"));
    EXPECT_EQ(boxes.boxes[BoxRotation], QStringLiteral("-33.75"));
    EXPECT_EQ(boxes.boxes[BoxLayers], QStringLiteral("2"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.gr"));
    WriteGridFile(g, path);
    EXPECT_EQ(ReadGridFile(path).grid->TotalHeight, 62.5);
    // Free-format lines: blanks, LF ends, E forms.
    EXPECT_TRUE(
        readGridFile(" 1\n1 \n1\n 1.0E+02\n100\n0\n0\n0\n0\n1\nfalse\n1e2\n100\n0\n10").grid.has_value());
}

TEST(GridFile, RefusesFilesItCannotInstallWhole)
{
    // The edits rely on the exact bytes of kExampleFile. Its first line and its last two are 5
    // bytes each, so mid(5) drops the row count and cutting 10 bytes removes layer 2. Three 25s in
    // a row occur only in the column widths, so the x lands in column 2. 99999 x 99999 cells are
    // refused for their number before the missing lines matter, while 9000 x 9000 get past that
    // limit and fail for want of lines.
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int number;
    } cases[] = {
        { "ends early", kExampleFile.left(kExampleFile.size() - 10), 62 },
        { "empty", QByteArray(), 62 },
        { "not a number", QByteArray(kExampleFile).replace(" 25 \r\n 25 \r\n 25", " 25 \r\n x \r\n 25"), 13 },
        { "bad flag", QByteArray(kExampleFile).replace("False", "Maybe"), 13 },
        { "negative count", " -2 \r\n" + kExampleFile.mid(5), 9 },
        { "no rows", " 0 \r\n" + kExampleFile.mid(5), 5 },
        { "a row of no height", QByteArray(kExampleFile).replace("False\r\n 50 ", "False\r\n 0 "), 5 },
        { "too many cells",
            " 99999 \r\n 99999 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\nFalse\r\n", 7 },
        { "counts promise more lines",
            " 9000 \r\n 9000 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\nFalse\r\n 1 \r\n",
            62 },
    };
    for (const Case &c : cases) {
        const GridFileRead read = readGridFile(c.bytes);
        EXPECT_FALSE(read.grid.has_value()) << c.what;
        EXPECT_EQ(read.errorNumber, c.number) << c.what;
    }
    // A file that cannot be opened is reported through errorNumber, whereas WriteGridFile()
    // throws.
    EXPECT_EQ(ReadGridFile(QStringLiteral("/nonexistent/grid.gr")).errorNumber, 53);
    EXPECT_EQ(gridFileErrorText(62, false), QStringLiteral("I/O Error  62 encountered reading grid file"));
    EXPECT_EQ(gridFileErrorText(75, true), QStringLiteral("I/O Error  75 encountered writing grid file"));
}

TEST(GridFile, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.gr"));
    WriteGridFile(exampleGrid(), path);
    // The folder does not exist, so the write must throw; FAIL() catches a call that returns
    // normally.
    try {
        WriteGridFile(exampleGrid(), dir.filePath(QStringLiteral("missing/grid.gr")));
        FAIL() << "no failure";
    } catch (const QuarnError &error) {
        EXPECT_EQ(error.number(), 75);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kExampleFile);
}

} // namespace
} // namespace quarn
