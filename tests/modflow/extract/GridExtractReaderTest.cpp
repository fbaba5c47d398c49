// Reading the solver's cell-centre records and the perimeter conditions made
// from them, against values worked out by hand.
#include "modflow/extract/GridExtractReader.h"
#include "modflow/extract/CellAssignment.h"

#include "ScriptedPrompter.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// A record as the solver writes it: x, y, z, porosity, k, bottom,
// -recharge, leakage, head, Qx, Qy, vx, vy, vz, the label after the comma,
// and two fields more.
QByteArray record(const char *label, double head, double vx = 0, double vy = 0)
{
    return QStringLiteral(
        "@  12.5000000000, 20.0000000000, 30.0000000000, 0.25000000000, 10.0000000000, "
        "2.00000000000, -0.00100000000, 0.50000000000, %1, 1.0, 2.0, %2, %3, 0.00300000000,%4, 0, 0\r\n")
        .arg(head)
        .arg(vx)
        .arg(vy)
        .arg(QLatin1String(label))
        .toLatin1();
}

ExtractGrid grid(qint32 rows, qint32 cols, std::initializer_list<std::pair<double, double>> layers)
{
    ExtractGrid g;
    g.resize(rows, cols, qint32(layers.size()));
    for (qint32 i = 1; i <= rows; ++i)
        g.Rows[i].Size = 10;
    for (qint32 j = 1; j <= cols; ++j)
        g.Columns[j].Size = 20;
    qint32 k = 1;
    for (const auto &[top, bottom] : layers)
        g.Layers[k++] = GridLayer { top, bottom };
    g.SetUpCells();
    return g;
}

TEST(GridExtractRecords, EachRecordFillsTheCellItsLabelNames)
{
    ExtractGrid g = grid(2, 3, { { 30, 0 } });
    ScriptedPrompter prompter;
    const QByteArray file = "* quarn1 extract file of the model\r\n" + record("00002_00003", 17.5, 0.1, -0.2)
        + record("00001_00001", -1000) + "! a comment\r\n";
    ASSERT_EQ(readGridExtractRecords(g, file, prompter, nullptr), ExtractRecordsEnd::Read);
    const GridCell &c = g.cell(2, 3);
    EXPECT_EQ(c.Porosity, 0.25);
    EXPECT_EQ(c.Conductivity, 10);
    EXPECT_EQ(c.Bottom, 2);
    EXPECT_EQ(c.Recharge, -0.001);
    EXPECT_EQ(c.Leakage, 0.5);
    EXPECT_EQ(c.Head, 17.5);
    EXPECT_EQ(c.VelocityX, 0.1);
    EXPECT_EQ(c.VelocityY, -0.2);
    EXPECT_EQ(c.VelocityZ, 0.003);
    EXPECT_FALSE(c.NoFlow);
    EXPECT_EQ(g.cell(1, 1).Head, -1000); // exactly -1000 is a head
    EXPECT_EQ(g.cell(1, 2).Head, 0); // no record: as it was
}

TEST(GridExtractRecords, AHeadBelowMinusThousandMakesANoFlowCell)
{
    ExtractGrid g = grid(2, 3, { { 30, 0 } });
    g.cell(1, 3).NoFlow = true;
    g.cell(1, 3).Head = 4;
    struct Painter : CellPainter
    {
        void drawCell(qint32 r, qint32 c, int outline, int fill) override
        {
            drawn << QPoint(r * 10 + c, outline * 100 + fill);
        }
        void refreshMap() override { }
        QList<QPoint> drawn;
    } painter;
    ScriptedPrompter prompter;
    g.cell(2, 1).Conductivity = 3;
    ASSERT_EQ(readGridExtractRecords(
                  g, record("00002_00001", -1001) + record("00001_00003", 12), prompter, &painter),
        ExtractRecordsEnd::Read);
    EXPECT_TRUE(g.cell(2, 1).NoFlow);
    EXPECT_EQ(g.cell(2, 1).Conductivity, 0);
    EXPECT_EQ(g.cell(2, 1).Porosity, 0);
    EXPECT_EQ(painter.drawn, (QList<QPoint> { QPoint(21, 600) })); // outline 6, fill 0
    EXPECT_EQ(g.cell(1, 3).Head, 4); // a no-flow cell's record changes nothing
}

TEST(GridExtractRecords, ShortRecordsAskAndLabelsOutsideTheGridFail)
{
    ExtractGrid g = grid(2, 3, { { 30, 0 } });
    const QByteArray shortRecord = "@ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,00001_00001\r\n"; // 14 fields
    const QByteArray exact = "@ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,00001_00002\r\n"; // 15 fields
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Import error"),
        QStringLiteral("Bad DATA record: Record 2 of QUARN results file:\r\r")
            + QString::fromLatin1(shortRecord.chopped(2))
            + QStringLiteral("\r\rContinue reading the results file?"),
        MsgButtons::YesNo, MsgIcon::Critical, MsgAnswer::Yes);
    EXPECT_EQ(readGridExtractRecords(g, "* first\r\n" + shortRecord + exact, prompter, nullptr),
        ExtractRecordsEnd::Read);
    EXPECT_EQ(g.cell(1, 2).Head, 9);
    EXPECT_TRUE(prompter.allPlayed());

    ScriptedPrompter stop;
    stop.expectMessage(QStringLiteral("Import error"),
        QStringLiteral("Bad DATA record: Record 1 of QUARN results file:\r\r")
            + QString::fromLatin1(shortRecord.chopped(2))
            + QStringLiteral("\r\rContinue reading the results file?"),
        MsgButtons::YesNo, MsgIcon::Critical, MsgAnswer::No);
    EXPECT_EQ(readGridExtractRecords(g, shortRecord + record("00002_00002", 5), stop, nullptr),
        ExtractRecordsEnd::Stopped);
    EXPECT_EQ(g.cell(2, 2).Head, 0);

    EXPECT_EQ(
        readGridExtractRecords(g, record("00003_00001", 5), prompter, nullptr), ExtractRecordsEnd::Failed);
    EXPECT_EQ(
        readGridExtractRecords(g, record("00001_00004", 5), prompter, nullptr), ExtractRecordsEnd::Failed);
    EXPECT_EQ(readGridExtractRecords(g, record("abc", 5), prompter, nullptr), ExtractRecordsEnd::Failed);
}

TEST(GridPerimeter, UniformFlowEntersOnTheLeftAndLeavesOnTheRight)
{
    // One layer 0..30; every cell bottom 0, head 20, porosity 0.25, vx 0.4:
    // Qx = 0.25 x 20 x 0.4 = 2 per unit width; rows 10 high, columns 20 wide.
    ExtractGrid g = grid(2, 3, { { 30, 0 } });
    for (qint32 r = 1; r <= 2; ++r)
        for (qint32 c = 1; c <= 3; ++c) {
            GridCell &cell = g.cell(r, c);
            cell.Porosity = 0.25;
            cell.Head = 20;
            cell.VelocityX = 0.4;
        }
    applyPerimeterConditions(g, false, 30, nullptr);
    // Top and bottom edges carry nothing; left +2 x 10, right -2 x 10.
    std::vector<std::tuple<qint32, qint32, double>> wells;
    for (const CellValue &e : g.WellCells) {
        EXPECT_EQ(e.Label, QStringLiteral("PERIMETER"));
        EXPECT_EQ(e.Layer, 1);
        wells.emplace_back(e.Row, e.Column, e.Value + 0.0);
    }
    const std::vector<std::tuple<qint32, qint32, double>> expected { { 1, 1, 0 }, { 2, 1, 0 }, { 1, 2, 0 },
        { 2, 2, 0 }, { 1, 3, 0 }, { 2, 3, 0 }, // top, bottom per column
        { 1, 1, 20 }, { 1, 3, -20 }, { 2, 1, 20 }, { 2, 3, -20 } }; // left, right per row
    EXPECT_EQ(wells, expected);

    // Extracting again replaces the perimeter instead of adding a second one.
    g.WellCells.insert(g.WellCells.begin(), CellValue { 1, 2, 1, -5, QStringLiteral("WL_000001") });
    applyPerimeterConditions(g, false, 30, nullptr);
    EXPECT_EQ(g.WellCells.size(), 11u);
    EXPECT_EQ(g.WellCells.front().Label, QStringLiteral("WL_000001"));
}

TEST(GridPerimeter, ARotatedGridTakesTheFlowAlongItsOwnAxes)
{
    // Turned 90 degrees: the rows run up the map.  Flow in +y (model axes)
    // enters across the left edge and leaves across the right one.
    ExtractGrid g = grid(1, 2, { { 30, 0 } });
    g.setRotation(90);
    for (qint32 c = 1; c <= 2; ++c) {
        g.cell(1, c).Porosity = 0.5;
        g.cell(1, c).Head = 10;
        g.cell(1, c).VelocityY = 0.2; // Qy = 1
    }
    applyPerimeterConditions(g, false, 30, nullptr);
    ASSERT_EQ(g.WellCells.size(), 6u);
    EXPECT_NEAR(g.WellCells[0].Value, 0, 1e-12); // top of (1, 1)
    EXPECT_NEAR(g.WellCells[1].Value, 0, 1e-12); // bottom of (1, 1)
    EXPECT_NEAR(g.WellCells[4].Value, 10, 1e-12); // left of (1, 1): Qy x row height
    EXPECT_NEAR(g.WellCells[5].Value, -10, 1e-12); // right of (1, 2)
}

TEST(GridPerimeter, TheInflowIsSplitOverTheSaturatedLayers)
{
    // Layers 1..10 and 0..1, cell bottom 0, head 4: saturated 3 and 1.
    // Qx = 0.25 x 4 x 0.2 = 0.2; the left inflow 0.2 x 10 = 2 splits into
    // 1.5 and 0.5.
    ExtractGrid g = grid(1, 1, { { 10, 1 }, { 1, 0 } });
    GridCell &c = g.cell(1, 1);
    c.Bottom = 0;
    c.Head = 4;
    c.Porosity = 0.25;
    c.VelocityX = 0.2;
    applyPerimeterConditions(g, false, 30, nullptr);
    // A 1 x 1 grid: top (2 layers), bottom (2), left (2), right (2).
    ASSERT_EQ(g.WellCells.size(), 8u);
    EXPECT_EQ(g.WellCells[4].Layer, 1);
    EXPECT_NEAR(g.WellCells[4].Value, 1.5, 1e-12);
    EXPECT_EQ(g.WellCells[5].Layer, 2);
    EXPECT_NEAR(g.WellCells[5].Value, 0.5, 1e-12);
    EXPECT_NEAR(g.WellCells[6].Value, -1.5, 1e-12);
    // A head below layer 1's bottom: layer 1 gets no well.
    c.Head = 0.5;
    applyPerimeterConditions(g, false, 30, nullptr);
    for (const CellValue &e : g.WellCells)
        EXPECT_EQ(e.Layer, 2);
}

TEST(GridPerimeter, HeadSpecifiedPutsAHeadInEveryPerimeterCellAndLayer)
{
    ExtractGrid g = grid(3, 4, { { 30, 20 }, { 20, 0 } });
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 1; c <= 4; ++c)
            g.cell(r, c).Head = 10 * r + c;
    // A constant head of an element, then the perimeter's own for the same cell.
    g.HeadCells.push_back(CellValue { 2, 2, 1, 99, QStringLiteral("LS_000001_0002") });
    applyPerimeterConditions(g, true, 30, nullptr);
    // 4 columns x 2 rows x 2 layers + 3 rows x 2 columns x 2 layers = 28.
    EXPECT_EQ(g.HeadCells.size(), 29u);
    EXPECT_EQ(g.HeadCells[1].Row, 1);
    EXPECT_EQ(g.HeadCells[1].Layer, 1);
    EXPECT_EQ(g.HeadCells[1].Value, 11);
    EXPECT_EQ(g.HeadCells[3].Row, 3); // then the same column in the bottom row
    EXPECT_EQ(g.HeadCells[3].Value, 31);
    // Every constant head goes into its cell.
    EXPECT_EQ(g.cell(2, 2).Head, 99);
    EXPECT_EQ(g.cell(3, 4).Head, 34);
}

} // namespace
} // namespace quarn
