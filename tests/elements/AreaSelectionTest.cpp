/*
 * Tests picking point elements by a map rectangle and then deleting or editing them together.
 * ModelSelectArea collects the elements of one kind, highlights them, asks through the dialogs and
 * carries out the answer, while pointElementsInWindow is also tested alone for what counts as
 * inside. The fixture answers with a fixed choice and records the labels, the noEdit flags and the
 * calls of the two hooks, so no real dialog is needed.
 */
#include "elements/AreaSelection.h"

#include "ElementFixture.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"

namespace quarn {
namespace {

class AreaSelectionTest : public test::ElementFixture
{
protected:
    std::int32_t well(double x, double y)
    {
        WellProperties w;
        w.X = x;
        w.Y = y;
        return storeWell(db, w, prompter);
    }
    std::int32_t testPoint(double x, double y)
    {
        TestPointProperties p;
        p.X = x;
        p.Y = y;
        return storeTestPoint(db, p, prompter);
    }
    std::int32_t particle(double x, double y) { return storeParticle(db, MapPoint{x, y}, {}, prompter); }

    // Supplies only the question, which returns the given choice and notes what it was asked. A
    // test that needs the busy box or the particle editor sets it on the returned object.
    AreaSelectionDialogs answering(AreaChoice choice)
    {
        AreaSelectionDialogs d;
        d.options = [this, choice](const QString &label, bool noEdit) {
            labels << label;
            noEdits << noEdit;
            return choice;
        };
        return d;
    }
    // Counts the two hooks apart, because deleting wells has to drop the whole solution while
    // changing particles may drop only the paths.
    ElementEditHooks countingHooks()
    {
        ElementEditHooks h;
        h.invalidateSolution = [this] { ++invalidated; };
        h.invalidatePaths = [this] { ++pathsDropped; };
        return h;
    }

    const WorldWindow area{50, 150, 150, 50}; // X1 50, X2 150, Y2 150, Y1 50
    QStringList labels;
    QList<bool> noEdits;
    int invalidated = 0;
    int pathsDropped = 0;
};

TEST_F(AreaSelectionTest, OnlyElementsOfTheKindStrictlyInsideAreSelected)
{
    // One unit inside the left edge at 50 counts; the points on the edges do not, nor does the
    // well at the centre, which is of another kind.
    const std::int32_t inside = particle(51, 100);
    particle(50, 100);  // on the left edge
    particle(100, 150); // on the top edge
    particle(160, 100);
    well(100, 100);
    // A line-sink vertex inside is a candidate of no kind.
    std::int32_t nextSeq = 1;
    ElemAddVertex(db, 100, 90, ElemAddPolygon(db, false), -1, nextSeq, prompter);
    EXPECT_EQ(pointElementsInWindow(db, AreaKind::Particles, area), QList<std::int32_t>{inside});
    EXPECT_EQ(pointElementsInWindow(db, AreaKind::TestPoints, area), QList<std::int32_t>{});
    EXPECT_EQ(pointElementsInWindow(db, AreaKind::None, area), QList<std::int32_t>{});
}

TEST_F(AreaSelectionTest, DeletingWellsRemovesTheirRowsAndVerticesAndInvalidates)
{
    well(60, 60);
    well(140, 140);
    const std::int32_t outside = well(10, 10);
    ModelSelectArea(ctx(), AreaKind::Wells, area, answering(AreaChoice::Delete), countingHooks());
    EXPECT_EQ(labels, QStringList{"2 Wells in this window. Click Delete to remove them from the project."});
    // True means that the box offers no editing: wells can only be deleted here, while the
    // particle test expects false.
    EXPECT_EQ(noEdits, QList<bool>{true});
    EXPECT_EQ(count(QStringLiteral("Wells")), 1);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VID FROM Wells")).toInt(), outside);
    // Two wells were deleted but the hook ran once, for the whole batch.
    EXPECT_EQ(invalidated, 1);
}

// Test points are observations: deleting them leaves the solution.
TEST_F(AreaSelectionTest, DeletingTestPointsKeepsTheSolution)
{
    testPoint(100, 100);
    ModelSelectArea(ctx(), AreaKind::TestPoints, area, answering(AreaChoice::Delete), countingHooks());
    EXPECT_EQ(count(QStringLiteral("TestPoints")), 0);
    EXPECT_EQ(invalidated, 0);
}

TEST_F(AreaSelectionTest, CancelLeavesTheProjectAsItWas)
{
    testPoint(100, 100);
    ModelSelectArea(ctx(), AreaKind::TestPoints, area, answering(AreaChoice::Cancel), countingHooks());
    // The question was asked, so the unchanged rows below are the work of the answer and not of an
    // empty selection.
    EXPECT_EQ(labels,
              QStringList{"1 Test points in this window. Click delete to remove them from the project."});
    EXPECT_EQ(count(QStringLiteral("TestPoints")), 1);
    EXPECT_EQ(invalidated, 0);
}

// Writes show and hide into one list, so that a test can check their order as well as their
// number.
class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int) override { calls << QStringLiteral("show ") + text; }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

// The highlighting (25,000 wells take most of a second) stands under the
// busy box, which is gone when the Selected Window box asks.
TEST_F(AreaSelectionTest, SelectedElementsAreHighlightedUnderTheBusyBox)
{
    well(100, 100);
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    AreaSelectionDialogs dialogs = answering(AreaChoice::Cancel);
    dialogs.busy = &busy;
    // Keeps a copy of the fixture's answer before options is replaced; the new function calls it,
    // and without the copy it would call itself.
    const auto ask = dialogs.options;
    // Starts as true, so the last check fails if the question is never asked.
    bool boxUpAtQuestion = true;
    dialogs.options = [&](const QString &label, bool noEdit) {
        boxUpAtQuestion = busy.isShown();
        return ask(label, noEdit);
    };
    ModelSelectArea(ctx(), AreaKind::Wells, area, dialogs, countingHooks());
    EXPECT_FALSE(blank());
    // The centre of what was painted may be off by 2 pixels in all, which leaves room for rounding
    // to whole pixels.
    EXPECT_LE((painted().center() - gdi.vgGDIWorldToDevice(100, 100)).manhattanLength(), 2) << "around the well";
    EXPECT_EQ(view.calls, (QStringList{"show Selecting...", "hide"}));
    EXPECT_EQ(labels.size(), 1);
    EXPECT_FALSE(boxUpAtQuestion);
}

TEST_F(AreaSelectionTest, AnEmptyWindowSaysNothingSelected)
{
    const struct
    {
        AreaKind kind;
        const char *text;
    } cases[] = {{AreaKind::Particles, "There are no Particles in this window!"},
                 {AreaKind::Wells, "There are no Wells in this window!"},
                 {AreaKind::TestPoints, "There are no Test points in this window!"}};
    // The three messages are all scripted before the first call, in the order in which the second
    // loop causes them.
    for (const auto &c : cases)
        prompter.expectMessage(QStringLiteral("Nothing Selected"), QString::fromLatin1(c.text), MsgButtons::Ok,
                               MsgIcon::Exclamation, MsgAnswer::Ok);
    for (const auto &c : cases)
        ModelSelectArea(ctx(), c.kind, area, answering(AreaChoice::Delete), countingHooks());
    // The answer would have been Delete, but with nothing in the window the question must not come
    // up.
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(AreaSelectionTest, ParticlesDeleteOrEditTogetherAndOnlyDropThePaths)
{
    for (int i = 0; i < 3; ++i)
        particle(60 + 10 * i, 100);
    AreaSelectionDialogs edit = answering(AreaChoice::Edit);
    int shownFor = 0;
    edit.editParticles = [&](int count) {
        shownFor = count;
        // The query below shows where the values go: 0 for Forward, 0 for SatdThick and 12.5 for
        // Elevation, the same for all three particles.
        return std::optional(ParticleProperties{0, 0, 12.5});
    };
    ModelSelectArea(ctx(), AreaKind::Particles, area, edit, countingHooks());
    EXPECT_EQ(shownFor, 3);
    EXPECT_EQ(noEdits, QList<bool>{false});
    EXPECT_EQ(labels[0], QStringLiteral("3 Particle(s). Choose Delete to remove them from the project or edit to "
                                        "edit their properties."));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Particles WHERE Forward = 0 AND SatdThick = 0 "
                                       "AND Elevation = 12.5"))
                  .toInt(),
              3);
    // Editing left the three particles in place, so the same window finds them again for deletion.
    ModelSelectArea(ctx(), AreaKind::Particles, area, answering(AreaChoice::Delete), countingHooks());
    EXPECT_EQ(count(QStringLiteral("Particles")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    // One call comes from the edit and one from the deletion, not one for each particle.
    EXPECT_EQ(pathsDropped, 2);
    EXPECT_EQ(invalidated, 0);
}

} // namespace
} // namespace quarn
