/*
 * Drives a StringEntry through the life of a hand-drawn string: a start call picks the kind,
 * addVertex collects the presses, and finish either writes the rows or refuses. The vertices stay
 * in the entry until finish, so the tests look at the entry and the drawn pixels before it and at
 * the database after it. The fixture supplies the database, the drawing context and a prompter
 * that is told beforehand which message boxes to expect. The finishing dialog is passed in as a
 * callback, and the result's flags tell the caller whether to redraw and whether to drop the
 * solution.
 */
#include "elements/StringEntry.h"

#include "ElementFixture.h"
#include "db/DbErrors.h"
#include "elements/Wells.h"

namespace quarn {
namespace {

using StringEntries = test::ElementFixture;

// Gives line-sink properties with just the label set; the other fields keep their defaults, so a
// test sets only what it is about.
LinesinkProperties river(const char *label)
{
    LinesinkProperties p;
    p.Label = QString::fromLatin1(label);
    return p;
}

// Counts calls of the invalidate hook. The lambda holds the address of this object, so a copied or
// moved Hooks would go on counting in the first one; the tests keep it as a local and pass only
// its hooks member.
struct Hooks
{
    int invalidated = 0;
    ElementEditHooks hooks;
    Hooks()
    {
        hooks.invalidateSolution = [this] { ++invalidated; };
    }
};

TEST_F(StringEntries, LinesinkVerticesAreWrittenWithTheRowInOneGo)
{
    StringEntry entry;
    entry.startLinesink(river("Brook"));
    // The start call alone sets the mode, the activity name and the prompt; no vertex is needed
    // for them.
    EXPECT_EQ(entry.mouseAction(), 2);
    EXPECT_EQ(entry.activity(), QStringLiteral("Add Linesinks"));
    EXPECT_EQ(entry.feedback(), QStringLiteral("Click mouse at vertices -- right-click to end"));
    for (double x : {20.0, 80.0, 140.0})
        EXPECT_EQ(entry.addVertex(ctx(), MapPoint{x, 100}, false, 1.0), 0);
    // Sequence numbers go up in steps of 100 from 1, so three vertices take 1, 101 and 201 and the
    // next one would get 301.
    EXPECT_EQ(entry.nextSeq(), 301);
    // Nothing is in the project while the string is entered.
    EXPECT_EQ(count(QStringLiteral("Polygons")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    // Drawn with its markers while it is entered.
    EXPECT_EQ(at(80, 100), rgb(0, 0, 255));
    // Three units off the vertex at (20, 100) the line itself does not pass, so a blue pixel here
    // comes from the vertex marker.
    EXPECT_EQ(at(20, 103), rgb(0, 0, 255));

    Hooks h;
    // No dialog is passed here, so the row is written straight from the properties given at the
    // start.
    const auto result = entry.finish(db, prompter, h.hooks);
    EXPECT_FALSE(entry.isActive());
    ASSERT_TRUE(result.stored);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Label FROM LinesinkStrings WHERE PID = ?"), {result.pid}).toString(),
              QStringLiteral("Brook"));
    // A line-sink string is stored as an open polygon.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Closed FROM Polygons WHERE PID = ?"), {result.pid}).toInt(), 0);
    QList<std::int32_t> seqs;
    for (const VertexRow &v : loadVertices(db, result.pid))
        seqs << v.Seq;
    // These are the numbers given out during entry, written unchanged, so the last stored one is
    // 100 below nextSeq.
    EXPECT_EQ(seqs, (QList<std::int32_t>{1, 101, 201}));
    // The solution is dropped after the map's redraw, by the caller.
    EXPECT_TRUE(result.invalidate);
    EXPECT_TRUE(result.redraw);
    // The hooks were handed to finish, yet the count stays at 0: the wish to drop the solution
    // travels only in result.invalidate.
    EXPECT_EQ(h.invalidated, 0);
}

TEST_F(StringEntries, CtrlSnapsOnlyToLineSinkVertices)
{
    // A neighbouring string, a barrier and a well near the presses.
    StringEntry other;
    // This string has to be finished before the one under test begins, because its vertex is to be
    // found as a stored neighbour and not as part of the current entry.
    other.startLinesink(river("Other"));
    other.addVertex(ctx(), MapPoint{100.3, 100.4}, false, 1.0);
    other.addVertex(ctx(), MapPoint{150, 150}, false, 1.0);
    ASSERT_TRUE(other.finish(db, prompter, {}).stored);
    StringEntry wall;
    // The barrier vertex at (50.2, 50.2) and the well at (150.4, 30.3) lie about 0.28 and 0.5 from
    // the presses made near them. That is closer than the 0.64 at which a line-sink vertex still
    // snaps at the end of this test, so it is their kind and not their distance that rules them
    // out.
    NoFlowProperties barrier;
    barrier.Label = QStringLiteral("Wall");
    wall.startBarrier(barrier);
    wall.addVertex(ctx(), MapPoint{50.2, 50.2}, false, 1.0);
    wall.addVertex(ctx(), MapPoint{60, 40}, false, 1.0);
    ASSERT_TRUE(wall.finish(db, prompter, {}).stored);
    WellProperties w;
    w.X = 150.4;
    w.Y = 30.3;
    storeWell(db, w, prompter);

    // One press with the position the entry should keep for it. The cases run in order within a
    // single string, so each press also sees the vertices entered before it.
    struct Case
    {
        MapPoint press;
        bool ctrl;
        MapPoint stored;
    };
    // The second press shows that the nearest vertex wins: (100.2, 100.3) is about 0.14 from the
    // neighbour's (100.3, 100.4) but 0.36 from this string's own first vertex at (100, 100). From
    // the third case on, the string itself also has a vertex at (100.3, 100.4), which is why the
    // last case has two candidates at the same distance and the same position.
    const Case cases[] = {
        {{100, 100}, false, {100, 100}},     // the first vertex is never snapped
        {{100.2, 100.3}, true, {100.3, 100.4}}, // another line-sink string's vertex
        {{50, 50}, true, {50, 50}},          // a barrier's vertex: the press
        {{150, 30}, true, {150, 30}},        // a well's vertex: the press
        {{10, 190}, true, {10, 190}},        // nothing within the tolerance
        {{100.35, 100.45}, true, {100.3, 100.4}},
        {{150.2, 29.9}, false, {150.2, 29.9}}, // no Ctrl
        {{100.25, 100.45}, true, {100.3, 100.4}}, // the stored vertex and this string's copy of it tie
    };
    StringEntry entry;
    entry.startLinesink(river("Mine"));
    for (const Case &c : cases)
        EXPECT_EQ(entry.addVertex(ctx(), c.press, c.ctrl, 1.0), 0);
    // Checked with ASSERT because the loop below indexes cases by vertex number; a dropped or
    // extra vertex would shift the pairs or run past the array.
    ASSERT_EQ(entry.vertices().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < entry.vertices().size(); ++i) {
        // Compared for exact equality: a snapped vertex must take over the coordinates of its
        // target bit for bit, so that both strings share one point.
        EXPECT_EQ(entry.vertices()[i].X, cases[i].stored.X) << i;
        EXPECT_EQ(entry.vertices()[i].Y, cases[i].stored.Y) << i;
    }
    // Near an earlier vertex of this very string: exactly its position.
    entry.addVertex(ctx(), MapPoint{10.5, 189.6}, true, 1.0);
    // The press is about 0.64 away from the vertex entered at (10, 190). That vertex is not in the
    // database yet, so the snap has to search the current entry as well as the stored strings.
    EXPECT_EQ(entry.vertices().last().X, 10);
    EXPECT_EQ(entry.vertices().last().Y, 190);
}

TEST_F(StringEntries, AOneVertexStringIsDroppedWithTheWarning)
{
    StringEntry entry;
    entry.startLinesink(river("Short"));
    entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
    // The expectation is set before finish, which is the call that raises the box.
    prompter.expectMessage(QStringLiteral("Warning"),
                           QStringLiteral("The currently selected linesink string has only one point.  "
                                          "The string will be deleted."));
    Hooks h;
    bool dialogShown = false;
    // The dialog callback would accept the string, so the refusal can only come from the vertex
    // check, which runs before the dialog is asked.
    EXPECT_FALSE(entry.finish(db, prompter, h.hooks, [&](const LinesinkProperties &p) {
                          dialogShown = true;
                          return std::optional(LinesinkFinish{p, true});
                      }).stored);
    EXPECT_FALSE(dialogShown);
    // The counts cannot be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(count(QStringLiteral("Polygons")) + count(QStringLiteral("LinesinkStrings")) + count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(h.invalidated, 0);
    // Vertices on top of each other are phantoms: two presses at one point are one vertex.
    entry.startLinesink(river("Short"));
    entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
    entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
    prompter.expectMessage(QStringLiteral("Warning"),
                           QStringLiteral("The currently selected linesink string has only one point.  "
                                          "The string will be deleted."));
    EXPECT_FALSE(entry.finish(db, prompter, h.hooks).stored);
}

TEST_F(StringEntries, TheFinishingDialogEditsTheRow)
{
    StringEntry entry;
    // The started values differ from what the dialog returns in every field checked below, so each
    // stored value shows which side it came from.
    LinesinkProperties started = river("Start");
    started.kind = LinesinkKind::DischargeSpecified;
    started.StartHead = 1;
    started.AutoSWIZC = 1; // the location chosen when the string was started
    entry.startLinesink(started);
    entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
    entry.addVertex(ctx(), MapPoint{120, 20}, false, 1.0);
    Hooks h;
    // The dialog gets the started properties and returns an optional: a value means OK, with the
    // edited properties and a flag for whether something relevant changed; an empty one means
    // Cancel. The flag is false here although fields were edited, which shows that finish relies
    // on the flag and does not compare the values itself.
    auto result = entry.finish(db, prompter, h.hooks, [](const LinesinkProperties &p) {
        EXPECT_EQ(p.AutoSWIZC, 1);
        LinesinkFinish f{p, false};
        f.properties.Label = QStringLiteral("Final");
        f.properties.StartHead = 9;
        f.properties.kind = LinesinkKind::Gallery; // a gallery is head-specified
        f.properties.AutoSWIZC = 2;                // the location chosen at the finish
        return std::optional(f);
    });
    ASSERT_TRUE(result.stored);
    // Without a WHERE clause this reads the first row, which is enough while the table holds one
    // string. The gallery sets both Gallery and HeadSpecified to 1, replacing the
    // discharge-specified kind from the start.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT Label, StartingHead, Gallery, HeadSpecified, AutoSWIZC "
                                         "FROM LinesinkStrings")),
              (QVariantList{QStringLiteral("Final"), 9.0, 1, 1, 2}));
    // OK drops the solution only when the dialog reports a change.
    EXPECT_TRUE(result.redraw);
    EXPECT_FALSE(result.invalidate);

    // Cancel keeps the started values (the location too): nothing redrawn,
    // the solution kept.
    started.Label = QStringLiteral("Kept");
    entry.startLinesink(started);
    entry.addVertex(ctx(), MapPoint{20, 60}, false, 1.0);
    entry.addVertex(ctx(), MapPoint{120, 60}, false, 1.0);
    // Cancelling the dialog does not cancel the string: the row is still stored, with the head of
    // 1 and the location 1 it was started with.
    result = entry.finish(db, prompter, h.hooks, [](const LinesinkProperties &) {
        return std::optional<LinesinkFinish>();
    });
    ASSERT_TRUE(result.stored);
    EXPECT_FALSE(result.redraw);
    EXPECT_FALSE(result.invalidate);
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT StartingHead, AutoSWIZC FROM LinesinkStrings WHERE Label = 'Kept'")),
              (QVariantList{1.0, 1}));
    EXPECT_EQ(h.invalidated, 0);
}

// A string whose finishing dialog leaves it running uphill (starting head
// below its end) is turned round by the network check; one running downhill
// is left as entered.
TEST_F(StringEntries, AStringEnteredUphillIsTurnedRound)
{
    // Enters a string from x = 20 to x = 120 with the given heads and returns its PID. The check
    // inside is an EXPECT because gtest's ASSERT macros return without a value and so do not
    // compile in a lambda that returns one.
    const auto finishWith = [&](double start, double end) {
        StringEntry entry;
        LinesinkProperties p = river(start < end ? "Uphill" : "Downhill");
        p.StartHead = start;
        p.EndHead = end;
        entry.startLinesink(p);
        entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
        entry.addVertex(ctx(), MapPoint{120, 20}, false, 1.0);
        const auto result =
            entry.finish(db, prompter, {}, [](const LinesinkProperties &q) { return std::optional(LinesinkFinish{q, true}); });
        EXPECT_TRUE(result.stored);
        return result.pid;
    };
    const std::int32_t down = finishWith(17, 16);
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT StartingHead, EndingHead FROM LinesinkStrings WHERE PID = ?"), {down}),
              (QVariantList{17.0, 16.0}));
    prompter.clear();
    // Turning the string round swaps the heads, 16 and 17 becoming 17 and 16, and reverses the
    // vertices with them, so each head stays at its own place on the map. The vertex entered last,
    // at x = 120, comes first afterwards.
    const std::int32_t up = finishWith(16, 17);
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT StartingHead, EndingHead FROM LinesinkStrings WHERE PID = ?"), {up}),
              (QVariantList{17.0, 16.0}));
    EXPECT_EQ(loadVertices(db, up).first().X, 120);
}

TEST_F(StringEntries, AFailurePartWayLeavesNoRowAndKeepsTheEntry)
{
    StringEntry entry;
    // The label has 45 characters, which the database refuses, so the failure arises while finish
    // is writing and not in a check before it.
    entry.startLinesink(river("A label far longer than thirty-two characters"));
    entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
    entry.addVertex(ctx(), MapPoint{120, 20}, false, 1.0);
    expectFailureBox(QStringLiteral("ElemAddLinesinkString"), tooLongMessage());
    Hooks h;
    const auto result = entry.finish(db, prompter, h.hooks);
    EXPECT_FALSE(result.stored);
    // The failed flag sets this apart from a refused string, where stored is false as well but the
    // entry is not kept for another try.
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.invalidate);
    // The sum covers all three tables, so a polygon or vertex row left over from the broken write
    // would show up here.
    EXPECT_EQ(count(QStringLiteral("Polygons")) + count(QStringLiteral("LinesinkStrings")) + count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(h.invalidated, 0);
    // The entry goes on with its vertices, to be finished again.
    EXPECT_TRUE(entry.isActive());
    EXPECT_EQ(entry.vertices().size(), 2);
}

TEST_F(StringEntries, BarrierMinimumVerticesByClosure)
{
    // The box breaks its lines with a bare carriage return, and the expected text has to match it
    // character for character.
    const QString refused = QStringLiteral("Not enough vertices to complete the current barrier!\r"
                                           "You must have at least 2 vertices for an open barrier\r"
                                           "and at least 3 vertices to create a closed barrier.");
    struct Case
    {
        int closedDomain;
        int vertices;
        bool stored;
    };
    // ClosedDomain 0 is an open barrier and needs 2 vertices, 1 is a closed one and needs 3. A
    // value of 2 is held to the open minimum, so 2 vertices are enough.
    const Case cases[] = {{0, 1, false}, {0, 2, true}, {1, 2, false}, {1, 3, true}, {2, 2, true}};
    for (const Case &c : cases) {
        NoFlowProperties p;
        p.Label = QStringLiteral("B");
        p.ClosedDomain = c.closedDomain;
        StringEntry entry;
        entry.startBarrier(p);
        EXPECT_EQ(entry.mouseAction(), 3);
        EXPECT_EQ(entry.activity(), QStringLiteral("Add No-flow"));
        // The points zigzag, (20, 20), (70, 50), (120, 20), so no two coincide; coinciding
        // vertices could be merged and upset the count under test.
        for (int i = 0; i < c.vertices; ++i)
            entry.addVertex(ctx(), MapPoint{20.0 + 50 * i, 20.0 + 30 * (i % 2)}, false, 1.0);
        if (!c.stored)
            prompter.expectMessage(QString(), refused, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        const auto result = entry.finish(db, prompter, {});
        EXPECT_EQ(result.stored, c.stored) << c.closedDomain << c.vertices;
        if (result.stored) {
            EXPECT_EQ(loadVertices(db, result.pid).size(), c.vertices);
        }
    }
    // Three of the five cases are stored. Equal counts in both tables show that the refused ones
    // left no polygon behind.
    EXPECT_EQ(count(QStringLiteral("NoFlowStrings")), 3);
    EXPECT_EQ(count(QStringLiteral("Polygons")), 3);
}

TEST_F(StringEntries, LakeAndSelectionPolygon)
{
    LakeProperties lake;
    lake.Label = QStringLiteral("Pond");
    lake.color = rgbColor(0, 128, 0);
    StringEntry entry;
    entry.startLake(lake);
    EXPECT_EQ(entry.mouseAction(), 6);
    EXPECT_EQ(entry.activity(), QStringLiteral("Add Lake"));
    entry.addVertex(ctx(), MapPoint{20, 20}, false, 1.0);
    const auto one = entry.finish(db, prompter, {});
    ASSERT_TRUE(one.stored); // a lake takes any number of vertices
    // The stage table file name was not set, and the row holds a single space for it, not an empty
    // text or NULL.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT Label, Color, StageTableFilename FROM Lakes")),
              (QVariantList{QStringLiteral("Pond"), int(rgbColor(0, 128, 0)), QStringLiteral(" ")}));

    // The entry that has just stored a lake is used again for a selection polygon, which shares
    // the drawing and the vertex handling but writes nothing.
    entry.startModflowSelection();
    EXPECT_EQ(entry.mouseAction(), 14);
    for (auto [x, y] : {std::pair{20.0, 150.0}, {100.0, 150.0}, {100.0, 190.0}})
        entry.addVertex(ctx(), MapPoint{x, y}, false, 1.0);
    EXPECT_EQ(at(60, 150), rgb(255, 0, 0));
    // The point (60, 170) is the middle of the line from (100, 190) back to (20, 150), so a white
    // pixel means that the closing edge is missing.
    EXPECT_EQ(at(60, 170), rgb(255, 255, 255)); // open while entered
    const auto sel = entry.finish(db, prompter, {});
    EXPECT_FALSE(sel.stored);
    // The outline comes back in the result in the order of the presses, without repeating the
    // first point at the end.
    EXPECT_EQ(sel.ring, (QList<MapPoint>{{20, 150}, {100, 150}, {100, 190}}));
    EXPECT_EQ(count(QStringLiteral("Polygons")), 1); // the lake's only
}

} // namespace
} // namespace quarn
