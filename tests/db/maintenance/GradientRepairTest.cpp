/*
 * Tests two repairs: CheckGradient, which looks after the heads, routing and direction of
 * line-sink strings, and DBRepair_Click, which removes elements outside a window. Projects are
 * seeded with SQL, partly built by linesink(), and the expected boxes are given to a
 * ScriptedPrompter before the call. joined() then reads the tables back as one line of text. The
 * gradient rules come as a case table with single tests for missing vertices and repeated labels;
 * the repair tests cover cancelling, an empty project and the edges of the window.
 */
#include "db/maintenance/CheckGradient.h"
#include "db/maintenance/DbRepair.h"

#include "MaintenanceTestSupport.h"
#include "RuleTriggers.h"
#include "ScriptedPrompter.h"

using namespace quarn;
using namespace quarn::test;

namespace {

const QString GradientTitle = s("DATABASE INTEGRITY CHECK");

// Writes the whole result as one text, with "|" between fields and ";" between rows, as in
// "-1|2;10|10". A null reads as empty text, and a result without rows gives an empty string.
QString joined(const QString &file, const QString &sql)
{
    Database db = Database::open(file, Database::OpenMode::ReadOnly);
    Recordset rs = db.openRecordset(sql);
    QStringList rows;
    for (; !rs.isEof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i).toString();
        rows << values.join(u'|');
    }
    return rows.join(u';');
}

// A line-sink string with `vertices` vertices at X = 0, 1, 2 ... (Seq 0, 1, 2 ...).
QStringList linesink(int pid, const char *label, int routing, double start, double end, int vertices)
{
    // The values are put straight into the SQL text, so a label must not contain a quote or a
    // percent sign followed by a digit.
    QStringList sql = {QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Routing, StartingHead, EndingHead) "
                                      "VALUES (%1, '%2', %3, %4, %5)")
                           .arg(pid)
                           .arg(QLatin1String(label))
                           .arg(routing)
                           .arg(start)
                           .arg(end)};
    // X is the same number as Seq, because one argument fills both places. Reading X in Seq order
    // therefore shows whether a string was turned: three vertices give 0;1;2 before and 2;1;0
    // after.
    for (int i = 0; i < vertices; ++i)
        sql << QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (%1, %2, %2, 0)").arg(pid).arg(i);
    return sql;
}

const QString NoGradient = s(
    "The line-sink string 'S' is part of a stream network,\rbut has no gradient. QUARN has disabled stream flow for\r"
    "this string! After the database integrity check is complete\ryou must:\r\r"
    "1) set the starting head different from the ending head\r2) check 'Use stream flow routing' on the Routing tab"
    "\r\rFailure to do this may corrupt your stream network.");
// Expected for a string with two vertices, which form a single line-sink.
const QString OneLinesink = s(
    "The line-sink string 'S' is part of a stream network,\rbut contains only one line-sink. QUARN has disabled \r"
    "stream flow for this string! After the database integrity\rcheck is complete you must:\r\r"
    "1) add at least one vertex to this line-sink string\r2) set the starting head different from the ending head\r"
    "3) check 'Use stream flow routing' on the Routing tab\r\rFailure to do this may corrupt your stream network.");

// One string per case, described by its routing, heads and number of vertices, and by what the
// check should leave behind.
struct GradientCase
{
    const char *name;
    int routing;
    double start;
    double end;
    int vertices;
    QString message; // empty: none
    QString after;   // Routing|StartingHead|EndingHead
    QString xBySeq;  // X of the vertices in Seq order
};

class CheckGradientString : public ::testing::TestWithParam<GradientCase>
{
};

// Each case stores one string with PID 7, runs the check and compares the message, the highlighted
// string, the heads and the order of the vertices.
TEST_P(CheckGradientString, SwitchesRoutingOffAndTurnsUphillStrings)
{
    const GradientCase &c = GetParam();
    ProjectFolder folder;
    const QString file = folder.newProject();
    runSql(file, linesink(7, "S", c.routing, c.start, c.end, c.vertices));
    ScriptedPrompter prompter;
    if (!c.message.isEmpty())
        prompter.expectMessage(GradientTitle, c.message, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    QList<qint32> highlighted;
    Database connection = Database::open(file);
    EXPECT_TRUE(CheckGradient(connection, prompter, [&](qint32 pid) { highlighted << pid; }));
    // The callback runs for a string that gets a message. Turning a string round happens without a
    // message and without highlighting.
    EXPECT_EQ(highlighted, c.message.isEmpty() ? QList<qint32>{} : QList<qint32>{7});
    EXPECT_EQ(joined(file, s("SELECT Routing, StartingHead, EndingHead FROM LinesinkStrings")), c.after);
    EXPECT_EQ(joined(file, s("SELECT X FROM Vertices ORDER BY Seq")), c.xBySeq);
}

// Heads 4 and 4 on two vertices fit both messages, but just the one about the gradient appears.
// Heads 3 and 8 run uphill: they are exchanged to 8 and 3 and the vertices are reversed, whether
// routing is on or off. With one vertex there is no order to reverse, so only the heads change.
// Routing -1 gets no message and stays -1, yet the string is turned. Heads 9 and 2 with four
// vertices need nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckGradientString,
    ::testing::Values(
        GradientCase{"RoutedEqualHeadsOnlyTheNoGradientMessage", 1, 4, 4, 2, NoGradient, s("0|4|4"), s("0;1")},
        GradientCase{"RoutedUphillSingleSegment", 1, 3, 8, 2, OneLinesink, s("0|8|3"), s("1;0")},
        GradientCase{"UnroutedUphillIsTurned", 0, 5, 10, 3, QString(), s("0|10|5"), s("2;1;0")},
        GradientCase{"UnroutedEqualHeadsUnchanged", 0, 5, 5, 3, QString(), s("0|5|5"), s("0;1;2")},
        GradientCase{"OneVertexOnlyExchangesHeads", 0, 1, 2, 1, QString(), s("0|2|1"), s("0")},
        GradientCase{"RoutingMinusOneSkipsTheSegmentTest", -1, 3, 8, 2, QString(), s("-1|8|3"), s("1;0")},
        GradientCase{"RoutedDownhillWithSeveralSegmentsStays", 1, 9, 2, 4, QString(), s("1|9|2"), s("0;1;2;3")}),
    [](const ::testing::TestParamInfo<GradientCase> &p) { return std::string(p.param.name); });

TEST(CheckGradient, RemovesStringsWithoutVerticesAndKeepsTheirPolygonRow)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // The string has no row in Vertices. Its Polygons row has the same PID and must outlive it.
    runSql(file, {s("INSERT INTO Polygons (PID, Closed) VALUES (3, 0)"),
                  s("INSERT INTO LinesinkStrings (PID, Label, Routing) VALUES (3, 'Dry Creek', 0)")});
    ScriptedPrompter prompter;
    prompter.expectMessage(GradientTitle,
                           s("The database integrity check has discovered\ra Linesink String with no vertices!\r"
                             "The Linesink String 'Dry Creek' was removed."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    Database connection = Database::open(file);
    // An empty callback is accepted when nobody needs the highlighting.
    EXPECT_TRUE(CheckGradient(connection, prompter, {}));
    EXPECT_EQ(joined(file, s("SELECT count(*) FROM LinesinkStrings")), s("0"));
    EXPECT_EQ(joined(file, s("SELECT count(*) FROM Polygons")), s("1"));
}

TEST(CheckGradient, DuplicateLabelStopsTheCheckAndSaysSo)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // Left to itself this string would lose its routing, since both heads are 4. That makes it a
    // probe for whether the check still ran.
    QStringList sql = linesink(7, "S", 1, 4, 4, 2);
    // Labels are compared without regard to letter case, so MW-1 and mw-1 clash; the message
    // quotes the first.
    sql << s("INSERT INTO Wells (VID, Label) VALUES (1, 'MW-1')") << s("INSERT INTO Wells (VID, Label) VALUES (2, 'mw-1')");
    runSql(file, sql);
    ScriptedPrompter prompter;
    prompter.expectMessage(GradientTitle,
                           s("The database integrity check has found more than one element labelled 'MW-1' in Wells."
                             "\rStream flow routing and the direction of the line-sink strings were not checked.\r"
                             "Give each element its own label, then open the project again."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    Database connection = Database::open(file);
    // The result is true although the strings were not checked: repeated labels are told to the
    // user and do not count as a failure.
    EXPECT_TRUE(CheckGradient(connection, prompter, {}));
    EXPECT_EQ(joined(file, s("SELECT Routing FROM LinesinkStrings")), s("1"));
}

TEST(CheckGradient, TwoElementsWithoutLabelAlsoStopTheCheck)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // Heads 5 and 10 run uphill, so a check that went on would leave 10|5.
    QStringList sql = linesink(7, "S", 0, 5, 10, 2);
    // Both rows leave out the label. Two missing labels count as a repeated one, shown as '' in
    // the message.
    sql << s("INSERT INTO TestPoints (VID) VALUES (1)") << s("INSERT INTO TestPoints (VID) VALUES (2)");
    runSql(file, sql);
    ScriptedPrompter prompter;
    prompter.expectMessage(GradientTitle,
                           s("The database integrity check has found more than one element labelled '' in TestPoints."
                             "\rStream flow routing and the direction of the line-sink strings were not checked.\r"
                             "Give each element its own label, then open the project again."));
    Database connection = Database::open(file);
    EXPECT_TRUE(CheckGradient(connection, prompter, {}));
    EXPECT_EQ(joined(file, s("SELECT StartingHead, EndingHead FROM LinesinkStrings")), s("5|10"));
}

// Repair against the window X 0..100, Y 0..100.
const RepairWindow Window{0, 100, 0, 100};
const QString RepairTitle = s("Database Repair");
const QString Confirm = s("When clicking OK any of the following outside the current window will be removed:\r"
                          "- Test Points\r- Text Labels\r- Wells\r- Linesink Strings\r- Inhomogeneities\r"
                          "Click CANCEL and enlarge window if necessary.");

TEST(DBRepair, CancelChangesNothing)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // The label at (500, 500) lies outside the window and would be removed after OK, so keeping it
    // proves that Cancel had an effect.
    runSql(file, {s("INSERT INTO TextLabels (Text, X, Y) VALUES ('far', 500, 500)")});
    const QByteArray before = fileBytes(file);
    ScriptedPrompter prompter;
    prompter.expectMessage(RepairTitle, Confirm, MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Cancel);
    int redraws = 0;
    Database connection = Database::open(file);
    EXPECT_TRUE(DBRepair_Click(connection, Window, prompter, [&] { ++redraws; }));
    // The second of the two buttons is Cancel, so the default choice removes nothing.
    EXPECT_EQ(prompter.records().first().defaultButton, 2);
    // Nothing changed, so there is nothing to draw again.
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(fileBytes(file), before);
}

TEST(DBRepair, EmptyProjectReportsEveryKindAsFoundNone)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    ScriptedPrompter prompter;
    prompter.expectMessage(RepairTitle, Confirm, MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The five kinds report in this order even when there is nothing to remove, and the closing
    // message follows them.
    for (const char *kind : {"Test Points", "Text Labels", "Wells", "Linesink Strings", "Inhomogeneities"})
        prompter.expectMessage(RepairTitle, s("Found no ") + s(kind) + s(" outside the current Window."),
                               MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    prompter.expectMessage(RepairTitle, s("Database Repair completed."));
    int redraws = 0;
    Database connection = Database::open(file);
    EXPECT_TRUE(DBRepair_Click(connection, Window, prompter, [&] { ++redraws; }));
    // One redraw at the end serves the whole repair.
    EXPECT_EQ(redraws, 1);
}

TEST(DBRepair, RemovesWhatLiesOutsideTheWindow)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // The edges belong to the window: X = 0 and Y = 100 are inside, -0.001 and 100.5 are outside.
    // Both coordinates count, so the text label at (50, 100.5) goes although its X fits.
    QStringList sql = {
        // Test points: on the left edge, just left of it, VID 0 inside, without vertex, far right.
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, -1, 0, 0, 50)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (2, -1, 0, -0.001, 50)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (3, -1, 0, 150, 50)"),
        s("INSERT INTO TestPoints (VID, Label) VALUES (1, 'edge')"),
        s("INSERT INTO TestPoints (VID, Label) VALUES (2, 'left')"),
        s("INSERT INTO TestPoints (VID, Label) VALUES (0, 'zero')"),
        s("INSERT INTO TestPoints (VID, Label) VALUES (99, 'lost')"),
        s("INSERT INTO TestPoints (VID, Label) VALUES (3, 'right')"),
        // Text labels by their own position.
        s("INSERT INTO TextLabels (Text, X, Y) VALUES ('in', 100, 100)"),
        s("INSERT INTO TextLabels (Text, X, Y) VALUES ('out', 50, 100.5)"),
        // Wells: on the top edge, below the window, without vertex.
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (4, -1, 0, 50, 100)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (5, -1, 0, 50, -3)"),
        s("INSERT INTO Wells (VID, Label) VALUES (4, 'top')"),
        s("INSERT INTO Wells (VID, Label) VALUES (5, 'below')"),
        s("INSERT INTO Wells (VID, Label) VALUES (98, 'lost')"),
        // Line-sink strings: one vertex inside and nine outside; a segment crossing the window.
        s("INSERT INTO LinesinkStrings (PID, Label) VALUES (10, 'mostly out')"),
        s("INSERT INTO LinesinkStrings (PID, Label) VALUES (11, 'crossing')"),
        s("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (11, 0, -50, 50)"),
        s("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (11, 1, 150, 50)"),
        // Inhomogeneities: one without vertices, one with a vertex on the corner.
        s("INSERT INTO Inhomogeneities (PID, Label) VALUES (20, 'none')"),
        s("INSERT INTO Inhomogeneities (PID, Label) VALUES (21, 'corner')"),
        s("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (21, 0, 100, 0)"),
        s("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (21, 1, 300, 0)"),
    };
    // One vertex at (50, 50) lies inside, and the loop adds nine at Y = 500. A single vertex
    // inside is enough to keep the string.
    sql << s("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (10, 0, 50, 50)");
    for (int i = 1; i < 10; ++i)
        sql << QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (10, %1, %2, 500)").arg(i).arg(i * 100);
    runSql(file, sql);

    ScriptedPrompter prompter;
    prompter.expectMessage(RepairTitle, Confirm, MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Ok);
    // This box has no title. It is expected once, though neither 'zero' nor 'lost' has a vertex
    // among the test points.
    prompter.expectMessage(QString(), s("Found Test Point without vertex!\rTest Point has been deleted."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    const QString tail = s("\rwhich occured outside the current Window.");
    // The four are 'left', 'right', 'zero' and 'lost'; the two without a vertex are part of the
    // count.
    prompter.expectMessage(RepairTitle, s("Deleted 4 Test Points") + tail, MsgButtons::Ok, MsgIcon::Information,
                           MsgAnswer::Ok);
    prompter.expectMessage(RepairTitle, s("Deleted 1 Text Labels") + tail);
    prompter.expectMessage(RepairTitle, s("Deleted 1 Wells") + tail);
    prompter.expectMessage(RepairTitle, s("Deleted 1 Linesink Strings") + tail);
    prompter.expectMessage(RepairTitle, s("Deleted 1 Inhomogeneities") + tail);
    prompter.expectMessage(RepairTitle, s("Database Repair completed."));
    Database connection = Database::open(file);
    EXPECT_TRUE(DBRepair_Click(connection, Window, prompter, {}));

    EXPECT_EQ(joined(file, s("SELECT Label FROM TestPoints")), s("edge"));
    EXPECT_EQ(joined(file, s("SELECT Text FROM TextLabels")), s("in"));
    // A well without a vertex stays, unlike a test point, so 'lost' is still here and only 'below'
    // has gone.
    EXPECT_EQ(joined(file, s("SELECT Label FROM Wells ORDER BY VID")), s("top;lost"));
    // 'crossing' runs from X = -50 to 150 straight through the window but has no vertex inside.
    // Vertices decide, not the segments between them.
    EXPECT_EQ(joined(file, s("SELECT Label FROM LinesinkStrings")), s("mostly out"));
    // 'none' is removed for having no vertices. 'corner' is kept by its vertex at (100, 0),
    // although the other one lies at X = 300.
    EXPECT_EQ(joined(file, s("SELECT Label FROM Inhomogeneities")), s("corner"));
    // Vertices go together with their elements: PID 11 has vanished, and of the five point
    // vertices two remain, those of 'edge' and 'top'. Kept elements lose none, not even those
    // outside, so PID 10 still has ten and PID 21 two.
    EXPECT_EQ(joined(file, s("SELECT PID, count(*) FROM Vertices GROUP BY PID ORDER BY PID")),
              s("-1|2;10|10;21|2"));
}

// A label with a missing coordinate is judged by the one it has: outside by
// that one alone it goes, inside it stays; with none it stays.
TEST(DBRepair, TextLabelWithAMissingCoordinateIsJudgedByTheOther)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    {
        // The fields are Required now; a label from an older file, written
        // before they were, can still lack a coordinate.
        Database db = Database::open(file);
        // The triggers have to be gone before runSql stores the rows, as they would refuse a
        // missing coordinate.
        dropRuleTriggers(db, s("TextLabels"));
    }
    // Y = 500 and X = -1 are each outside by themselves, so those two labels go; Y = 50 is inside.
    runSql(file, {s("INSERT INTO TextLabels (Text, X, Y) VALUES ('noX far', NULL, 500)"),
                  s("INSERT INTO TextLabels (Text, X, Y) VALUES ('noX in', NULL, 50)"),
                  s("INSERT INTO TextLabels (Text, X, Y) VALUES ('noY far', -1, NULL)"),
                  s("INSERT INTO TextLabels (Text, X, Y) VALUES ('none', NULL, NULL)")});
    ScriptedPrompter prompter;
    Database connection = Database::open(file);
    prompter.expectMessage(RepairTitle, s("Deleted 2 Text Labels\rwhich occured outside the current Window."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    // This calls one step of the repair directly, so neither the confirmation nor the closing
    // message is expected. The return value is the number of labels removed.
    EXPECT_EQ(RemoveStrayTextLabels(connection, Window, prompter), 2);
    EXPECT_EQ(joined(file, s("SELECT Text FROM TextLabels ORDER BY rowid")), s("noX in;none"));
}

} // namespace
