/*
 * Writes vertices and polygons to the fixture's database through the add functions and reads them
 * back with plain SQL or with the loaders. Most tests turn on Seq, the number that orders the
 * vertices of one owner: the add function takes it from a counter the caller passes in and gets
 * back, the loaders sort by it, and the insert function finds a number between two neighbours. A
 * message box a call should raise is announced before that call. The last two tests cover picking
 * a vertex by position and the colour of its marker.
 */
#include "elements/VertexRecords.h"

#include "ElementFixture.h"
#include "db/DbErrors.h"

#include <limits>

namespace quarn {
namespace {

using VertexRecords = test::ElementFixture;

TEST_F(VertexRecords, EntrySequenceNumbersStepByHundred)
{
    struct Case
    {
        std::int32_t nextSeqBefore;
        std::int32_t seq;
        std::int32_t stored;
        std::int32_t nextSeqAfter;
    };
    const Case cases[] = {
        {1, -1, 1, 101},     // a string's first vertex
        {101, -1, 101, 201},
        {201, -5, 201, 301}, // any negative seq asks for the counter
        {7, 0, 0, 7},        // explicit numbers leave the counter alone
        {7, 250, 250, 7},
        {0, -1, 0, 100},     // after a point element reset it to 0
    };
    for (const Case &c : cases) {
        // The counter is changed in place, so each case works on its own copy of the table's
        // value.
        std::int32_t next = c.nextSeqBefore;
        const std::int32_t vid = ElemAddVertex(db, 1.5, 2.5, 9, c.seq, next, prompter);
        ASSERT_GT(vid, 0);
        EXPECT_EQ(next, c.nextSeqAfter);
        // Plain SQL looks at the stored columns directly, so a mistake in the loaders cannot hide
        // one in the add.
        const QVariantList row = db.firstRow(QStringLiteral("SELECT PID, Seq, X, Y FROM Vertices WHERE VID = ?"), {vid});
        EXPECT_EQ(row.value(0).toInt(), 9);
        EXPECT_EQ(row.value(1).toInt(), c.stored);
        EXPECT_EQ(row.value(2).toDouble(), 1.5);
        EXPECT_EQ(row.value(3).toDouble(), 2.5);
    }
}

TEST_F(VertexRecords, FailedAddShowsTheBoxReturnsZeroAndStoresNothing)
{
    // The counter leaving 32 bits.
    std::int32_t next = std::numeric_limits<std::int32_t>::max() - 50;
    expectFailureBox(QStringLiteral("ElemAddVertex"), QStringLiteral("Overflow"));
    EXPECT_EQ(ElemAddVertex(db, 0, 0, 3, -1, next, prompter), 0);
    // The counter was 2147483597, and 100 more would pass 2147483647 by 50. The caller's counter
    // keeps its value when the step is refused.
    EXPECT_EQ(next, std::numeric_limits<std::int32_t>::max() - 50);
    // A position that is no number cannot be stored.
    next = 1;
    expectFailureBox(QStringLiteral("ElemAddVertex"), requiredMessage(QStringLiteral("Vertices"), QStringLiteral("X")));
    EXPECT_EQ(ElemAddVertex(db, std::numeric_limits<double>::quiet_NaN(), 0, 3, -1, next, prompter), 0);
    // A seq of -1 asked for the counter, yet the failed insert used up no number: the next vertex
    // would still get 1.
    EXPECT_EQ(next, 1);
    // This one count covers both failures above.
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
}

TEST_F(VertexRecords, PolygonKeysIncreaseAndStoreClosedAsMinusOne)
{
    const std::int32_t a = ElemAddPolygon(db, true);
    const std::int32_t b = ElemAddPolygon(db, false);
    EXPECT_GT(b, a);
    // True is stored as -1, so a query that compares Closed with 1 would find no closed polygon.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Closed FROM Polygons WHERE PID = ?"), {a}).toInt(), -1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Closed FROM Polygons WHERE PID = ?"), {b}).toInt(), 0);
}

TEST_F(VertexRecords, LoadingFollowsSeqNotEntryOrder)
{
    std::int32_t next = 0;
    // X tells the place each row should take once sorted. Polygon 6 gets Seq 150, which would land
    // between 100 and 200 if the loader did not filter by PID.
    ElemAddVertex(db, 3, 0, 5, 300, next, prompter);
    ElemAddVertex(db, 1, 0, 5, 100, next, prompter);
    ElemAddVertex(db, 2, 0, 5, 200, next, prompter);
    ElemAddVertex(db, 9, 9, 6, 150, next, prompter);
    const QList<VertexRow> rows = loadVertices(db, 5);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].X, 1);
    EXPECT_EQ(rows[1].X, 2);
    EXPECT_EQ(rows[2].X, 3);
}

// A layer reads every owner's vertices in one go: each owner gets its own
// rows in Seq order, however the rows of owners interleave in the table.
TEST_F(VertexRecords, OwnersGetTheirOwnVerticesInSeqOrder)
{
    const std::int32_t a = ElemAddPolygon(db, false);
    const std::int32_t b = ElemAddPolygon(db, false);
    const std::int32_t empty = ElemAddPolygon(db, false);
    const std::int32_t other = ElemAddPolygon(db, false); // another kind's string
    for (const std::int32_t pid : {a, b, empty})
        db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label) VALUES (?, ?)"),
                   {pid, QStringLiteral("S%1").arg(pid)});
    // Every seq below is zero or more, so this counter is never used and stays 0.
    std::int32_t next = 0;
    ElemAddVertex(db, 1, 0, a, 100, next, prompter);
    ElemAddVertex(db, 3, 0, a, 300, next, prompter);
    ElemAddVertex(db, 10, 0, b, 100, next, prompter);
    ElemAddVertex(db, 99, 0, other, 100, next, prompter);
    ElemAddVertex(db, 2, 0, a, 200, next, prompter); // refined later
    ElemAddVertex(db, 11, 0, b, 200, next, prompter);
    ElemAddVertex(db, 0, 0, a, 50, next, prompter);
    ElemAddVertex(db, 50, 50, -1, 0, next, prompter); // a point element's vertex

    // The table name decides who counts as an owner: a polygon with a row there gets an entry,
    // even when it has no vertices.
    const QHash<std::int32_t, QList<VertexRow>> byOwner = loadVerticesOfOwners(db, QStringLiteral("LinesinkStrings"));
    const auto xs = [&](std::int32_t pid) {
        QList<double> out;
        for (const VertexRow &v : byOwner.value(pid))
            out << v.X;
        return out;
    };
    // The entries are a, b and empty. Neither the string missing from LinesinkStrings nor PID -1
    // adds one.
    EXPECT_EQ(byOwner.size(), 3);
    EXPECT_EQ(xs(a), (QList<double>{0, 1, 2, 3}));
    EXPECT_EQ(xs(b), (QList<double>{10, 11}));
    // QHash::value gives an empty list for an unknown key too, so the emptiness check below needs
    // this one to show that the owner is really present.
    EXPECT_TRUE(byOwner.contains(empty));
    EXPECT_TRUE(xs(empty).isEmpty());
    EXPECT_FALSE(byOwner.contains(other));
}

TEST_F(VertexRecords, InsertingBetweenNeighboursRenumbersWhenNoSeqIsFree)
{
    std::int32_t next = 0;
    const std::int32_t a = ElemAddVertex(db, 0, 0, 5, 1, next, prompter);
    const std::int32_t b = ElemAddVertex(db, 10, 0, 5, 2, next, prompter); // no room between 1 and 2
    ElemAddVertex(db, 20, 0, 5, 3, next, prompter);
    // No whole number lies between 1 and 2, so the three old vertices are first renumbered 100,
    // 200, 300, and the new one then takes the middle of 100 and 200, which is 150.
    const std::int32_t c = ElemInsertVertexAfter(db, 5, a, MapPoint{5, 0});
    QList<VertexRow> rows = loadVertices(db, 5);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].Seq, 100);
    EXPECT_EQ(rows[1].VID, c);
    EXPECT_EQ(rows[1].Seq, 150);
    EXPECT_EQ(rows[2].Seq, 200);
    EXPECT_EQ(rows[3].Seq, 300);
    // With room, the neighbours keep their numbers; after the last vertex, +100.
    ElemInsertVertexAfter(db, 5, b, MapPoint{15, 0});
    // The vertex with Seq 300 is last at this point, so inserting after it has no right neighbour
    // to halve the distance to.
    const std::int32_t last = loadVertices(db, 5).last().VID;
    ElemInsertVertexAfter(db, 5, last, MapPoint{30, 0});
    rows = loadVertices(db, 5);
    QList<std::int32_t> seqs;
    for (const VertexRow &r : rows)
        seqs << r.Seq;
    // 250 is the middle of 200 and 300, and 400 is 300 + 100. The other four numbers are unchanged
    // since the first insert.
    EXPECT_EQ(seqs, (QList<std::int32_t>{100, 150, 200, 250, 300, 400}));
    EXPECT_EQ(seqBetween(100, 101), std::nullopt);
    EXPECT_EQ(seqBetween(100, 102), 101);
}

TEST_F(VertexRecords, NearestVertexWithinThePickTolerance)
{
    std::int32_t next = 0;
    ElemAddVertex(db, 10, 10, -1, 0, next, prompter);
    const std::int32_t near = ElemAddVertex(db, 12, 10, 4, 1, next, prompter);
    // The click is 0.5 from the vertex at 12 and 2.5 from the one at 10, so only the first is
    // within the tolerance of 1.0.
    EXPECT_EQ(findNearestVertex(db, MapPoint{12.5, 10}, 1.0)->VID, near);
    EXPECT_FALSE(findNearestVertex(db, MapPoint{50, 50}, 1.0));
    EXPECT_DOUBLE_EQ(pickToleranceFor(WorldWindow{0, 100, 100, 0}), 0.0005 * 20000);
}

TEST_F(VertexRecords, VertexMarkerColourByMode)
{
    struct Case
    {
        int mode;
        QRgb colour;
    };
    const Case cases[] = {{1, rgb(255, 0, 0)}, {2, rgb(255, 0, 0)}, {4, rgb(0, 0, 0)}, {0, rgb(0, 0, 0)}};
    for (const Case &c : cases) {
        // Without this the pixel could still show the marker of the case before.
        box->clear();
        ElemDrawVertex(ctx(), 100, 100, c.mode);
        EXPECT_EQ(at(100, 100), c.colour) << c.mode;
    }
    // Erasing paints the diamond in the back colour.
    ElemDrawVertex(ctx(), 100, 100, 3);
    // The last case left a black marker here and nothing cleared it, so a blank box shows that
    // mode 3 painted over it.
    EXPECT_TRUE(blank());
}

} // namespace
} // namespace quarn
