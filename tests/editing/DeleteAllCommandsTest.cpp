// Edit > Delete All on a project made as the program makes it: each command
// empties exactly its rows (vertices included), counts as the messages say,
// keeps rows whose vertex is missing where it must, and a No deletes nothing.

#include "editing/DeleteAllCommands.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/Wells.h"

#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

// Tallies how often a command called each hook. The default member initialisers make calls = {} a
// full reset, so a test can start a new tally before any command.
struct Calls
{
    int selectionOff = 0, redraw = 0, invalidate = 0, paths = 0, hydroOff = 0;
};

// Stores a small known project before each test. Messages go through prompter, hook calls into
// calls, and census() reads the rows back. The lists expected in the tests rest on the rows stored
// here, so storing one more element means changing them too.
class DeleteAll : public quarn::test::NewProjectFixture
{
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before anything is stored in the project.
        if (HasFatalFailure())
            return;
        // Storing has a prompter of its own, which keeps set-up out of the script and the records
        // of the member prompter; one test needs those records to be empty.
        ScriptedPrompter quiet;
        // These two wells, at x = 0 and x = 10, count as discharge specified. The id of the head
        // well below is kept because a test takes its vertex away.
        for (int i = 0; i < 2; ++i) {
            WellProperties w;
            w.X = 10 * i;
            storeWell(db, w, quiet);
        }
        WellProperties head;
        head.HeadSpecified = 1;
        head.X = 50;
        headWell = storeWell(db, head, quiet);
        for (int i = 0; i < 2; ++i)
            particles << storeParticle(db, MapPoint{double(i), 5.0}, ParticleProperties{}, quiet);
        // The order matters: testPoints[0] and testPoints[1] are piezometers, testPoints[2] is the
        // gage, and a later test takes the vertex of testPoints[0] to get a piezometer without
        // one.
        for (const char *type : {"Piezometer", "Piezometer", "Gage"}) {
            TestPointProperties t;
            t.TType = QString::fromLatin1(type);
            testPoints << storeTestPoint(db, t, quiet);
        }
        // One hydrography label (type 1) and two text labels (type 0). Labels add no row to
        // Vertices, so the total there is 3 wells + 2 particles + 3 test points = 8.
        for (int type : {1, 0, 0}) {
            TextLabelProperties l;
            l.Text = QStringLiteral("label");
            l.LabelType = type;
            insertTextLabel(db, MapPoint{1, 1}, l);
        }
    }

    // Gives the first value of the first row, so it also reads an id when the query leaves a
    // single row.
    int count(const char *sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); }
    // The lambdas write through this, so the hooks must not outlive the fixture. They count into
    // the same calls however often that is reset.
    DeleteAllHooks hooks()
    {
        DeleteAllHooks h;
        h.turnOffSelection = [this] { ++calls.selectionOff; };
        h.redraw = [this] { ++calls.redraw; };
        h.invalidateSolution = [this] { ++calls.invalidate; };
        h.invalidatePaths = [this] { ++calls.paths; };
        h.hydrographyLabelsOff = [this] { ++calls.hydroOff; };
        return h;
    }
    // Every element row and vertex row, to show that a command touched nothing else.
    QList<int> census()
    {
        // The position in this list is what gives the numbers in Case::after their meaning; a
        // change of order here needs the same change in each row of the case table.
        return {count("select count(*) from Wells where HeadSpecified = 0"),
                count("select count(*) from Wells where HeadSpecified = 1"), count("select count(*) from Particles"),
                count("select count(*) from TestPoints where Type = 'Piezometer'"),
                count("select count(*) from TestPoints where Type = 'Gage'"),
                count("select count(*) from TextLabels where LabelType = 1"),
                count("select count(*) from TextLabels where LabelType = 0"), count("select count(*) from Vertices")};
    }
    ScriptedPrompter prompter;
    Calls calls;
    std::int32_t headWell = 0;
    QList<std::int32_t> particles, testPoints;
};

// Gives the question for the index that is passed to DeleteAll_Click or DeleteAllTP_Click. The
// empty text at index 1 belongs to the command that asks nothing. Callers must keep to 0 to 5, or
// 0 to 3 for test points.
QString question(bool testPoint, int index)
{
    static const char *all[] = {"Delete all the Hydrography Labels from the database?", "",
                                "Delete all particles from the database?  NOTE: particles associated\r"
                                "with wells will be retained.",
                                "Delete all Text Labels from the database?",
                                "Delete all Discharge Specified Wells from the database?",
                                "Delete all Head Specified Wells from the database?"};
    static const char *tp[] = {"Delete all test points from the database?", "Delete all Piezometers from the database?",
                               "Delete all Gages from the database?", "Delete all Lake Stages from the database?"};
    return QString::fromLatin1(testPoint ? tp[index] : all[index]);
}

// Compares the whole census after each Yes, so a row lost from another kind fails the test just as
// a row left behind does. Deleting the gage, for example, takes gages from 1 to 0 and vertices
// from 8 to 7 and leaves the other counts alone.
TEST_F(DeleteAll, EachCommandEmptiesExactlyItsRows)
{
    // The last four numbers say how often each hook must be called. The selection hook is not
    // listed, as it follows from testPoint: once for DeleteAll_Click, not at all for
    // DeleteAllTP_Click.
    struct Case
    {
        bool testPoint;
        int index;
        const char *question, *countTitle, *countText;
        QList<int> after; // census after the command
        int redraws, invalidations, paths, hydroOff;
    };
    // Census at the start: 2 discharge, 1 head well, 2 particles, 2 piezometers,
    // 1 gage, 1 hydrography and 2 text labels, 8 vertices.
    const Case cases[] = {
        {false, 0, "Delete all the Hydrography Labels from the database?", "Labels Deleted",
         "1 Hydrogrpahy labels were deleted.", {2, 1, 2, 2, 1, 0, 2, 8}, 1, 0, 0, 1},
        {false, 2, "Delete all particles from the database?  NOTE: particles associated\rwith wells will be retained.",
         "Particles Removed", "2 Particles were removed.", {2, 1, 0, 2, 1, 1, 2, 6}, 1, 0, 1, 0},
        {false, 3, "Delete all Text Labels from the database?", "Labels Removed", "2 Text Labels were removed.",
         {2, 1, 2, 2, 1, 1, 0, 8}, 1, 0, 0, 0},
        // Wells are part of the flow model: the solution goes.
        {false, 4, "Delete all Discharge Specified Wells from the database?", "Wells Removed",
         "2 Discharge Specified Wells were removed.", {0, 1, 2, 2, 1, 1, 2, 6}, 1, 1, 0, 0},
        {false, 5, "Delete all Head Specified Wells from the database?", "Wells Deleted",
         "1 Head Specified Wells deleted.", {2, 0, 2, 2, 1, 1, 2, 7}, 1, 1, 0, 0},
        {true, 0, "Delete all test points from the database?", "Removed", "3 Test Points were removed.",
         {2, 1, 2, 0, 0, 1, 2, 5}, 1, 1, 0, 0},
        {true, 1, "Delete all Piezometers from the database?", "Removed", "2 Piezometers were removed.",
         {2, 1, 2, 0, 1, 1, 2, 6}, 1, 1, 0, 0},
        {true, 2, "Delete all Gages from the database?", "Removed", "1 Gages were removed.",
         {2, 1, 2, 2, 0, 1, 2, 7}, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        db.beginTransaction(); // each case starts from the same rows
        // The counters live outside the database, so the rollback does not touch them and they are
        // reset by hand.
        calls = {};
        prompter.expectMessage(QStringLiteral("Delete All"), QString::fromLatin1(c.question), MsgButtons::YesNo,
                               MsgIcon::Exclamation, MsgAnswer::Yes);
        prompter.expectMessage(QString::fromLatin1(c.countTitle), QString::fromLatin1(c.countText), MsgButtons::Ok,
                               MsgIcon::Information, MsgAnswer::Ok);
        if (c.testPoint)
            DeleteAllTP_Click(c.index, db, prompter, hooks());
        else
            DeleteAll_Click(c.index, db, prompter, hooks());
        EXPECT_TRUE(prompter.allPlayed());
        // Read while the transaction is still open; after the rollback the deletions would no
        // longer show.
        EXPECT_EQ(census(), c.after);
        EXPECT_EQ(calls.selectionOff, c.testPoint ? 0 : 1);
        EXPECT_EQ(calls.redraw, c.redraws);
        EXPECT_EQ(calls.invalidate, c.invalidations);
        EXPECT_EQ(calls.paths, c.paths);
        EXPECT_EQ(calls.hydroOff, c.hydroOff);
        // Without this the cases would use up each other's rows: once all test points are gone,
        // the piezometer case would have none to count.
        db.rollback();
    }
}

// Answers No to each of the nine questions. The cases need no transaction around them, because
// each must leave the census as it was and so hands the same rows to the next.
TEST_F(DeleteAll, NoDeletesNothing)
{
    const QList<int> before = census();
    for (int index : {0, 2, 3, 4, 5}) {
        calls = {};
        prompter.expectMessage(QStringLiteral("Delete All"), question(false, index), MsgButtons::YesNo,
                               MsgIcon::Exclamation, MsgAnswer::No);
        DeleteAll_Click(index, db, prompter, hooks());
        EXPECT_EQ(census(), before) << index;
        // Only Particles redraws after a No.
        EXPECT_EQ(calls.redraw, index == 2 ? 1 : 0) << index;
        // The counters only grow, so a sum of 0 means that none of these hooks was called.
        EXPECT_EQ(calls.paths + calls.invalidate + calls.hydroOff, 0) << index;
    }
    for (int index = 0; index < 4; ++index) {
        calls = {};
        prompter.expectMessage(QStringLiteral("Delete All"), question(true, index), MsgButtons::YesNo,
                               MsgIcon::Exclamation, MsgAnswer::No);
        DeleteAllTP_Click(index, db, prompter, hooks());
        EXPECT_EQ(census(), before) << index;
        EXPECT_EQ(calls.redraw + calls.invalidate, 0) << index;
    }
}

// The empty list of records shows that no message came up, which the unchanged census alone could
// not tell.
TEST_F(DeleteAll, OpeningTheTestPointSubmenuOnlyTurnsTheSelectionOff)
{
    const QList<int> before = census();
    DeleteAll_Click(1, db, prompter, hooks());
    EXPECT_EQ(calls.selectionOff, 1);
    EXPECT_EQ(census(), before);
    EXPECT_TRUE(prompter.records().isEmpty());
}

// The commands run one after another on the same project without a rollback. That works because
// each touches only its own kind, so an earlier deletion does not alter a later count.
TEST_F(DeleteAll, MissingVerticesAndEmptySelections)
{
    // A particle and a piezometer without vertex stay and are not counted; a
    // well without vertex goes and is counted.
    db.execute(QStringLiteral("delete from Vertices where VID = ?"), {particles[0]});
    db.execute(QStringLiteral("delete from Vertices where VID = ?"), {testPoints[0]});
    db.execute(QStringLiteral("delete from Vertices where VID = ?"), {headWell});

    prompter.expectMessage(QStringLiteral("Delete All"), question(false, 2), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Particles Removed"), QStringLiteral("1 Particles were removed."));
    DeleteAll_Click(2, db, prompter, hooks());
    EXPECT_EQ(count("select count(*) from Particles"), 1);
    // One row is left, so this reads its id: the survivor must be the particle that lost its
    // vertex, not the other one.
    EXPECT_EQ(count("select VID from Particles"), particles[0]);

    prompter.expectMessage(QStringLiteral("Delete All"), question(true, 1), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Removed"), QStringLiteral("1 Piezometers were removed."));
    DeleteAllTP_Click(1, db, prompter, hooks());
    EXPECT_EQ(count("select count(*) from TestPoints where Type = 'Piezometer'"), 1);

    prompter.expectMessage(QStringLiteral("Delete All"), question(false, 5), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Wells Deleted"), QStringLiteral("1 Head Specified Wells deleted."));
    // The only head well has no vertex any more, yet the message counts it and the row goes: wells
    // are not held back by a missing vertex as the two kinds above are.
    DeleteAll_Click(5, db, prompter, hooks());
    EXPECT_EQ(count("select count(*) from Wells where HeadSpecified = 1"), 0);

    // Nothing of the kind: the nothing-found message; test points neither
    // invalidate nor redraw.
    calls = {};
    prompter.expectMessage(QStringLiteral("Delete All"), question(true, 3), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("None Found"), QStringLiteral("No Lake Stages were found!"), MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    DeleteAllTP_Click(3, db, prompter, hooks());
    EXPECT_EQ(calls.redraw + calls.invalidate, 0);

    // This was the only hydrography label. Two text labels of type 0 remain, and the command must
    // not take them for its own.
    db.execute(QStringLiteral("delete from TextLabels where LabelType = 1"));
    calls = {};
    prompter.expectMessage(QStringLiteral("Delete All"), question(false, 0), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("No Labels"), QStringLiteral("No Hydrography labels were found!"));
    DeleteAll_Click(0, db, prompter, hooks());
    // The View menu item loses its tick also when nothing was found, and the map is redrawn.
    EXPECT_EQ(calls.hydroOff, 1);
    EXPECT_EQ(calls.redraw, 1);
    EXPECT_TRUE(prompter.allPlayed());
}

TEST_F(DeleteAll, RowsFoundButNoneDeletableGiveACountOfZero)
{
    // The selection holds rows, none with a vertex: the count message with 0,
    // not the nothing-found message; test points then neither invalidate nor redraw.
    db.execute(QStringLiteral("delete from Vertices where VID in (select VID from Particles)"));
    db.execute(QStringLiteral("delete from Vertices where VID in (select VID from TestPoints where Type = 'Gage')"));
    const QList<int> before = census();

    prompter.expectMessage(QStringLiteral("Delete All"), question(false, 2), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Particles Removed"), QStringLiteral("0 Particles were removed."));
    // The return value agrees with the number in the message.
    EXPECT_EQ(DeleteAll_Click(2, db, prompter, hooks()), 0);

    calls = {};
    prompter.expectMessage(QStringLiteral("Delete All"), question(true, 2), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Removed"), QStringLiteral("0 Gages were removed."));
    EXPECT_EQ(DeleteAllTP_Click(2, db, prompter, hooks()), 0);
    EXPECT_EQ(calls.redraw + calls.invalidate, 0);

    EXPECT_EQ(census(), before);
    EXPECT_TRUE(prompter.allPlayed());
}

// In SQLite raise(abort) undoes only the failing statement and leaves the transaction open. The
// deleted vertices therefore come back only if the command rolls back, and the vertex count at the
// end of the census shows whether it did.
TEST_F(DeleteAll, AFailureLeavesEveryRow)
{
    // A trigger makes the second statement fail: the transaction puts the
    // vertices already deleted back.
    db.execute(QStringLiteral("create trigger NoWellDelete before delete on Wells begin "
                              "select raise(abort, 'refused'); end"));
    const QList<int> before = census();
    prompter.expectMessage(QStringLiteral("Delete All"), question(false, 4), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    // The last line of the box is the trigger's own text: the error ends in this message and does
    // not leave the command as an exception.
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in DeleteAll\rQUARN may have become unstable.  For best results, "
                                          "exit QUARN and restart\rIf the problem persists, contact the authors\rrefused"));
    DeleteAll_Click(4, db, prompter, hooks());
    EXPECT_EQ(census(), before);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(calls.redraw, 0);
}

} // namespace
