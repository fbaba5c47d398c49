// GridApplyElements over a project: which wells, strings and barriers reach
// the cells, with which kinds, values and labels, and its two messages.  The
// grid: 5 rows and 5 columns of 10 from (0, 0), layers 10..20 and 0..10.
#include "modflow/extract/GridApplyElements.h"
#include "modflow/extract/CellAssignment.h"

#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"
#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/SqlQuery.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

class GridApplyElementsTest : public quarn::test::NewProjectFixture
{
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        if (HasFatalFailure())
            return;
        grid.resize(5, 5, 2);
        for (qint32 i = 1; i <= 5; ++i)
            grid.Rows[i].Size = grid.Columns[i].Size = 10;
        grid.Layers[1] = GridLayer { 20, 10 };
        grid.Layers[2] = GridLayer { 10, 0 };
        grid.SetUpCells();
    }

    void sql(const char *statement) { db.execute(QString::fromLatin1(statement)); }

    bool apply() { return GridApplyElements(db, grid, 1.0, prompter, &painter); }

    struct Painter : CellPainter
    {
        void drawCell(qint32, qint32, int, int) override { ++cells; }
        void refreshMap() override { ++refreshes; }
        int cells = 0, refreshes = 0;
    };
    ExtractGrid grid;
    ScriptedPrompter prompter;
    Painter painter;
};

TEST_F(GridApplyElementsTest, AnEmptyModelOnlyRefreshesTheMap)
{
    EXPECT_TRUE(apply());
    EXPECT_TRUE(grid.WellCells.empty() && grid.HeadCells.empty() && grid.RiverCells.empty()
        && grid.DrainCells.empty());
    EXPECT_EQ(painter.refreshes, 1);
}

TEST_F(GridApplyElementsTest, WellsInFourPassesAndTheTheisNoteOnce)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 25, 35), (12, -1, 0, 5, 5), "
        "(13, -1, 0, 15, 15), (14, -1, 0, 15, 15), (15, -1, 0, 25, 25), (16, -1, 0, 35, 35), (17, -1, 0, 45, "
        "45)");
    sql("INSERT INTO Wells (VID, Head, HeadSpecified, PPWell, Pond, Transient, TopElev, BottomElev) VALUES "
        "(11, 100, 0, 0, 0, 0, 20, 5), " // discharge: a well cell of -100 in layer 2
        "(12, 17, 1, 1, 0, 0, 20, 15), " // head, partially penetrating: a head cell in layer 1
        "(13, 50, 0, 0, 1, 0, 0, 0), " // a pond: left out
        "(14, 60, 0, 0, 0, 1, 0, 0), " // Theis
        "(15, 70, 0, 0, 0, 1, 0, 0), " // Theis again: one note
        "(16, 18, 1, 0, 0, 1, 0, 0), " // transient head well: left out silently
        "(17, 30, 0, 1, 0, 0, 20, 12)"); // partially penetrating discharge
    prompter.expectMessage(QStringLiteral("Incompatible element"),
        QStringLiteral("Please note: Theis wells cannot be translated for MODFLOW\rThey will be "
                       "ignored."),
        MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_TRUE(apply());
    ASSERT_EQ(grid.WellCells.size(), 2u);
    EXPECT_EQ(grid.WellCells[0].Label, QStringLiteral("WL_000011"));
    EXPECT_EQ(grid.WellCells[0].Value, -100);
    EXPECT_EQ(grid.WellCells[0].Layer, 2);
    EXPECT_EQ(grid.WellCells[1].Label, QStringLiteral("WL_000017")); // the third pass
    EXPECT_EQ(grid.WellCells[1].Layer, 1);
    ASSERT_EQ(grid.HeadCells.size(), 1u);
    EXPECT_EQ(grid.HeadCells[0].Label, QStringLiteral("WL_000012"));
    EXPECT_EQ(grid.HeadCells[0].Value, 17);
    EXPECT_EQ(grid.HeadCells[0].Row, 5);
    EXPECT_EQ(grid.HeadCells[0].Layer, 1);
}

TEST_F(GridApplyElementsTest, StringsSegmentBySegmentWithTheirValuesInterpolatedByLength)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES "
        "(1, 5, 100, 15, 25), (2, 5, 200, 45, 25), " // discharge-specified
        "(3, 6, 1, 15, 25), (4, 6, 2, 45, 25), " // a drain
        "(5, 9, 1, 5, 5), (6, 9, 2, 5, 25), (7, 9, 3, 5, 45), " // a river of two segments
        "(8, 7, 1, 30, 30), " // one vertex
        "(9, 8, 1, 12, 12), (10, 8, 2, 12, 12)"); // every vertex at one point
    sql("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance, "
        "Width, Depth, "
        "Drain) VALUES (5, 'Sink', 0, 2, 4, 0, 0, 0, 0), (6, 'Drain', 1, 10, 13, 3, 2, 2, 1), "
        "(9, 'River', 1, 10, 14, 1, 1, 1, 0), (7, 'Short', 1, 1, 1, 1, 1, 1, 0), (8, 'Point', 0, 1, 1, 1, 1, "
        "1, 0)");
    EXPECT_TRUE(apply());
    ASSERT_EQ(grid.WellCells.size(), 4u);
    for (const CellValue &e : grid.WellCells) {
        EXPECT_EQ(e.Label, QStringLiteral("LS_000005_0200"));
        EXPECT_DOUBLE_EQ(e.Value, -22.5);
    }
    ASSERT_EQ(grid.DrainCells.size(), 4u);
    EXPECT_DOUBLE_EQ(grid.DrainCells[3].Stage, 13);
    EXPECT_DOUBLE_EQ(grid.DrainCells[3].Conductance, 5);
    // The river: the cell of the shared vertex gets one entry from each
    // segment, with the same head 12 there.
    ASSERT_EQ(grid.RiverCells.size(), 6u);
    const QString labels[] = { QStringLiteral("LS_000009_0002"), QStringLiteral("LS_000009_0003") };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grid.RiverCells[i].Label, labels[i / 3]);
    EXPECT_EQ(grid.RiverCells[0].Row, 3);
    EXPECT_DOUBLE_EQ(grid.RiverCells[0].Stage, 12);
    EXPECT_EQ(grid.RiverCells[5].Row, 3);
    EXPECT_DOUBLE_EQ(grid.RiverCells[5].Stage, 12);
    EXPECT_DOUBLE_EQ(grid.RiverCells[2].Stage, 10); // row 5, the first vertex
    // One refresh per segment that reached the grid, and one at the end.
    EXPECT_EQ(painter.refreshes, 1 + 1 + 2 + 1);
}

TEST_F(GridApplyElementsTest, OnlyImpermeableBarriersAndAClosedOneClosesItsRing)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES "
        "(1, 20, 1, 5, 5), (2, 20, 2, 45, 5), "
        "(3, 21, 1, 5, 45), (4, 21, 2, 25, 45), (5, 21, 3, 25, 25), "
        "(6, 22, 1, 15, 15), "
        "(7, 23, 1, 45, 15), (8, 23, 2, 45, 35)");
    sql("INSERT INTO NoFlowStrings (PID, HydCond, Label, Closed) VALUES (20, 0.5, 'Slurry', 0), (21, 0, "
        "'Ring', 1), "
        "(22, 0, 'Dot', 0), (23, 0, 'Wall', 0)");
    prompter.expectMessage(QStringLiteral("Warning - Ignoring element"),
        QStringLiteral("Only no-flow boundaries will be written to grid;\rhorizontal barrier "
                       "element Slurry ignored."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_TRUE(apply());
    // The permeable barrier leaves row 5 open; the ring's closing segment
    // from (25, 25) back to (5, 45) marks the diagonal (3, 3), (2, 2), (1, 1).
    EXPECT_FALSE(grid.cell(5, 1).NoFlow);
    for (const auto &[r, c] :
        { std::pair { 1, 1 }, std::pair { 1, 2 }, std::pair { 1, 3 }, std::pair { 2, 3 }, std::pair { 3, 3 },
            std::pair { 2, 2 }, std::pair { 4, 5 }, std::pair { 3, 5 }, std::pair { 2, 5 } })
        EXPECT_TRUE(grid.cell(r, c).NoFlow) << r << ", " << c;
    EXPECT_FALSE(grid.cell(4, 2).NoFlow);
    EXPECT_FALSE(grid.cell(4, 4).NoFlow);
}

TEST_F(GridApplyElementsTest, ADatabaseFailureEndsInItsFailureBox)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 25, 35)");
    sql("INSERT INTO Wells (VID, Head) VALUES (11, 100)");
    sql("DROP TABLE NoFlowStrings");
    QString description;
    try {
        SqlQuery q(db, QStringLiteral("SELECT PID, HydCond, Label, Closed FROM NoFlowStrings ORDER BY PID"));
        q.next();
    } catch (const QuarnError &error) {
        description = error.description();
    }
    ASSERT_FALSE(description.isEmpty());
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
        unhandledErrorText(QStringLiteral("GridApplyElements"), FailureForm::Long, description));
    EXPECT_FALSE(apply());
    EXPECT_EQ(grid.WellCells.size(), 1u); // what was added before stays
}

} // namespace
} // namespace quarn
