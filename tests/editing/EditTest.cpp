/*
 * Runs the element edits on a small project and compares rows, messages and the state of the view
 * with values worked out by hand. A test adds elements, selects one with a click, prepares the
 * answers and calls the edit with ec(). The edits work on the shared selection, so a test selects
 * again after a deletion has cleared it. Answers come two ways: message boxes are scripted in
 * prompter, the choice between a vertex and its whole element is read from view->answer. Failures
 * are provoked with a trigger, after which the tables must be as before.
 */
#include "base/FailureReport.h"
#include "editing/ElemDeleteElements.h"
#include "editing/ElemMoveVertex.h"
#include "editing/ElemRefine.h"
#include "editing/ElementSelection.h"
#include "editing/VertexChecks.h"

#include "EditingFixture.h"

namespace quarn {
namespace {

// Adds the selecting, answering and failure helpers to the base fixture. In the tests shape(pid)
// lists an element's vertices as Seq:X:Y, and addElement numbers them 1, 101, 201 and so on, which
// is where the expected numbers come from.
class Editing : public test::EditingFixture
{
protected:
    // As a double click on the vertex does.
    void selectVertex(std::int32_t vid)
    {
        // The click goes to the vertex's own position and the id is passed as well, because
        // several elements may have a vertex on the same point.
        if (const std::optional<VertexAt> v = vertexRow(db, vid))
            click(v->X, v->Y);
        selection.cycle.close();
        ElemSelectElement(ec(), vid);
    }
    // Selects by position alone: 0 names no vertex, so what lies near the click is picked. Text
    // labels need this, as they have no row in Vertices.
    void selectAt(double x, double y)
    {
        click(x, y);
        selection.cycle.close();
        ElemSelectElement(ec(), 0);
    }
    std::int32_t lastVid() { return db.scalar(QStringLiteral("SELECT MAX(VID) FROM Vertices")).toInt(); }
    // Wells, test points, particles, labels and the uniform flow are confirmed in this box;
    // strings and polygons ask through view->answer instead.
    void answerConfirm(const char *text, MsgAnswer answer = MsgAnswer::Ok)
    {
        prompter.expectMessage(QStringLiteral("Confirm"), QLatin1String(text), MsgButtons::OkCancel, MsgIcon::Question,
                               answer);
    }
    // A trigger that makes the next matching write fail, as a full disk would.
    void failOn(const QString &event, const QString &when = QStringLiteral("1"))
    {
        // event is the verb with its table, such as DELETE ON Polygons, and when may use OLD to
        // pick out one row. Both go in with a single arg() call, so a percent sign in one is not
        // taken for a place marker. The trigger's name is fixed, so a second call on the same
        // project needs the first trigger dropped.
        db.execute(QStringLiteral("CREATE TRIGGER injected BEFORE %1 WHEN %2 BEGIN SELECT RAISE(ABORT, "
                                  "'injected failure'); END")
                       .arg(event, when));
    }
    void expectInjectedFailureBox(const char *operation)
    {
        // The cause must be the text raised by the trigger in failOn, and operation the name of
        // the edit that reports it.
        prompter.expectMessage(unhandledErrorTitle(),
                               unhandledErrorText(QLatin1String(operation), FailureForm::Long,
                                                  QStringLiteral("injected failure")));
    }
};

// --- Deleting ----------------------------------------------------------------

TEST_F(Editing, DeletingPointElementsAndLabels)
{
    // Deletes one element of each kind in turn without resetting the counters. Only the well drops
    // the solution, so invalidations must stay at 1 through the test point, the particle and the
    // label.
    const std::int32_t well = addWell(20, 20);
    const std::int32_t tp = addPoint(QStringLiteral("TestPoints"), 60, 20);
    db.execute(QStringLiteral("INSERT INTO TPResults (VID, Label, Type, X, Y, ObsHead, ModelHead, ObsStreamFlow, "
                              "ModelFlow, Difference) VALUES (?, 'T', 'Piezometer', 60, 20, 1, 1, 0, 0, 0)"),
               {tp});
    const std::int32_t particle = addPoint(QStringLiteral("Particles"), 100, 20);
    db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize) VALUES ('L', 140, 20, 'Arial', "
                              "10)"));
    view->valid = true;
    view->dropOnInvalidate = false;

    // Cancel comes first: the row must stay, and since the well stays selected too, the second
    // call needs no new click.
    selectVertex(well);
    answerConfirm("Delete this element?", MsgAnswer::Cancel);
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("Wells")), 1);
    EXPECT_EQ(selection.kind, SelWell); // still selected after Cancel
    answerConfirm("Delete this element?");
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);
    EXPECT_EQ(view->invalidations, 1);
    EXPECT_EQ(selection.kind, SelNone);

    selectVertex(tp);
    answerConfirm("Delete this test point?");
    ElemDeleteElements(ec());
    // The result row goes with its test point, and as no test point is left, the menu item for
    // them goes off.
    EXPECT_EQ(count(QStringLiteral("TestPoints")), 0);
    EXPECT_EQ(count(QStringLiteral("TPResults")), 0);
    EXPECT_FALSE(view->items[EditItem::ScaledPiezometers]);
    EXPECT_EQ(view->invalidations, 1);

    selectVertex(particle);
    answerConfirm("Delete this particle?");
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("Particles")), 0);
    // A particle drops the paths and leaves the solution alone, so only the path counter moves.
    EXPECT_EQ(view->pathInvalidations, 1);
    EXPECT_EQ(view->invalidations, 1);

    // The label lies at (140, 20); a click one unit off in both directions must still find it.
    selectAt(141, 21);
    ASSERT_EQ(selection.kind, SelTextLabel);
    answerConfirm("Delete this label?");
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("TextLabels")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(view->invalidations, 1);
}

// The uniform flow is kept in two places, a vertex with kUniformFlowPID and the UNIFLOW fields of
// Model, and removing it must clear both. If only the vertex went, the model would still hold a
// reference point and a gradient.
TEST_F(Editing, RemovingTheUniformFlowClearsItsFields)
{
    db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefX = 50, UNIFLOWRefY = 60, UNIFLOWGradient = 0.01, "
                              "UNIFLOWCompute = 1"));
    const std::int32_t ref = addVertex(kUniformFlowPID, 0, 50, 60);
    selectVertex(ref);
    ASSERT_EQ(selection.kind, SelUniformFlow);
    // Cancel brings a second box here, so two messages are scripted for the first call and one for
    // the second.
    answerConfirm("Remove the current uniform flow field?", MsgAnswer::Cancel);
    prompter.expectMessage(QStringLiteral("Operation canceled"), QStringLiteral("Uniform flow is still in use"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("Vertices")), 1);
    answerConfirm("Remove the current uniform flow field?");
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT UNIFLOWRefX, UNIFLOWRefY, UNIFLOWGradient, UNIFLOWCompute FROM "
                                         "Model")),
              (QVariantList{0.0, 0.0, 0.0, 0}));
    EXPECT_EQ(selection.kind, SelNone);
}

// Each case adds an element of five vertices, selects the second and answers the box: 0 takes the
// whole element, 1 takes the vertex alone and leaves 5 - 1 = 4, and 2 takes nothing.
TEST_F(Editing, TheVertexOrStringBoxDecidesWhatGoes)
{
    // A bystander that no case selects; its 2 vertices must still be there at the end.
    const std::int32_t other = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("O"), {{10, 190}, {50, 190}});
    struct Case
    {
        const char *table;
        int kind;
        int answer;
        const char *question;
        int verticesLeft; // of the selected element; -1: element gone
    };
    const Case cases[] = {
        {"LinesinkStrings", SelLinesink, 0, "Delete this vertex or the entire string?", -1},
        {"LinesinkStrings", SelLinesink, 1, "Delete this vertex or the entire string?", 4},
        {"LinesinkStrings", SelLinesink, 2, "Delete this vertex or the entire string?", 5},
        {"Lakes", SelLake, 1, "Delete this vertex or the entire string?", 4},
        {"FluxInspect", SelFluxInspect, 0, "Delete this vertex or the flux inspection line?", -1},
        {"Capzones", SelCapzone, 1, "Delete this vertex or the entire protection area?", 4},
        {"Domains", SelDomain, 0, "Delete this vertex or the entire Domain?", -1},
        {"NoFlowStrings", SelNoFlow, 1, "Delete this vertex or the entire string?", 4},
    };
    for (const Case &c : cases) {
        const std::int32_t pid = addElement(QLatin1String(c.table), QStringLiteral("E"),
                                            {{60, 100}, {100, 100}, {140, 100}, {140, 140}, {100, 150}});
        selectVertex(vids(pid).at(1));
        ASSERT_EQ(selection.kind, c.kind) << c.table;
        view->answer = c.answer;
        // The view keeps the questions of earlier cases, so the list is emptied to compare this
        // one alone.
        view->questions.clear();
        ElemDeleteElements(ec());
        EXPECT_EQ(view->questions, QStringList{QLatin1String(c.question)}) << c.table;
        // scalar() gives an invalid value when there is no row, so gone means that the element's
        // row is missing. The Polygons row checked below must share its fate, whichever way the
        // box is answered.
        const bool gone = !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE PID = ?").arg(QLatin1String(c.table)), {pid})
                               .isValid();
        EXPECT_EQ(gone, c.verticesLeft < 0) << c.table;
        EXPECT_EQ(!db.scalar(QStringLiteral("SELECT 1 FROM Polygons WHERE PID = ?"), {pid}).isValid(), c.verticesLeft < 0);
        EXPECT_EQ(vertexCount(pid), std::max(c.verticesLeft, 0)) << c.table;
        EXPECT_EQ(selection.kind, c.answer == 2 ? c.kind : SelNone) << c.table;
        // The cases use the same coordinates, so vertices left over after answers 1 and 2 would
        // lie under the next case's click.
        db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID = ?"), {pid});
        db.execute(QStringLiteral("DELETE FROM %1 WHERE PID = ?").arg(QLatin1String(c.table)), {pid});
    }
    EXPECT_EQ(vertexCount(other), 2);
}

// Seq gives only the order, so a gap is allowed: when 200 goes, 100 and 300 keep their numbers and
// are not closed up.
TEST_F(Editing, DeletingAVertexKeepsTheOthersNumbers)
{
    const std::int32_t pid = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{0, 0}, {50, 0}, {100, 0}});
    const QList<std::int32_t> v = vids(pid);
    for (int i = 0; i < 3; ++i)
        db.execute(QStringLiteral("UPDATE Vertices SET Seq = ? WHERE VID = ?"), {100 * (i + 1), v[i]});
    ASSERT_EQ(shape(pid), (QStringList{"100:0:0", "200:50:0", "300:100:0"}));
    selectVertex(v[1]);
    view->answer = 1;
    ElemDeleteElements(ec());
    EXPECT_EQ(shape(pid), (QStringList{"100:0:0", "300:100:0"}));
}

// Deleting one of two vertices leaves a single point, which is no line any more, so a clean-up
// follows and takes the string, its Polygons row and the last vertex. Two deletions run here, but
// the solution is dropped once and the map redrawn once.
TEST_F(Editing, ALinesinkLeftWithOneVertexIsDeleted)
{
    const std::int32_t pid = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{0, 0}, {50, 0}});
    selectVertex(vids(pid).at(1));
    view->answer = 1;
    view->valid = true;
    prompter.expectMessage(QStringLiteral("Warning"),
                           QStringLiteral("The currently selected linesink string has only one point.  The string will "
                                          "be deleted."));
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 0);
    EXPECT_EQ(count(QStringLiteral("Polygons")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(view->invalidations, 1);
    EXPECT_EQ(view->redraws, 1);
}

// The warning for a barrier has a Cancel button, unlike the one for line-sinks, but the string
// goes even on Cancel, as the row count shows. One scripted message and one invalidation stand for
// a clean-up that runs a single time.
TEST_F(Editing, AClosedBarrierLeftWithOneVertexIsDeletedOnceAndAsksOnce)
{
    const std::int32_t pid = addElement(QStringLiteral("NoFlowStrings"), QStringLiteral("B"), {{0, 0}, {50, 0}});
    selectVertex(vids(pid).at(0));
    view->answer = 1;
    view->valid = true;
    view->dropOnInvalidate = false;
    prompter.expectMessage(QStringLiteral("Warning"),
                           QStringLiteral("The currently selected no-flow boundary has only one point.  The string "
                                          "will be deleted."),
                           MsgButtons::OkCancel, MsgIcon::None, MsgAnswer::Cancel);
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("NoFlowStrings")), 0);
    EXPECT_EQ(view->invalidations, 1);
}

// No clean-up runs for polygons and flux lines: a lake may lose vertex after
// vertex and keep its rows (the solver leaves a polygon without area out and
// says so); a flux line may keep a single vertex.
TEST_F(Editing, APolygonLosesVerticesOneByOneAndKeepsItsRows)
{
    const std::int32_t lake = addElement(QStringLiteral("Lakes"), QStringLiteral("L"), {{0, 0}, {50, 0}, {25, 40}});
    view->answer = 1;
    for (int left = 2; left >= 0; --left) {
        // The ids are read again on each pass, because the vertex that was first has just been
        // deleted. The counts go 2, 1, 0.
        selectVertex(vids(lake).at(0));
        ElemDeleteElements(ec());
        EXPECT_EQ(vertexCount(lake), left);
    }
    EXPECT_EQ(count(QStringLiteral("Lakes")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Polygons WHERE PID = ?"), {lake}).toInt(), 1);

    const std::int32_t flux = addElement(QStringLiteral("FluxInspect"), QStringLiteral("F"), {{100, 100}, {150, 100}});
    selectVertex(vids(flux).at(0));
    // view->answer is still 1 from the lake, so only the vertex goes and the line keeps the other
    // one.
    ElemDeleteElements(ec());
    EXPECT_EQ(vertexCount(flux), 1);
    EXPECT_EQ(count(QStringLiteral("FluxInspect")), 1);
}

// Shared means close enough, not equal: R's vertex lies 0.0000005 from L's and goes with it, F's
// lies 0.000002 away and stays. The line-sink vertex on exactly the same point stays as well,
// since only inhomogeneities are tied together.
TEST_F(Editing, ASharedInhomogeneityVertexGoesFromEveryInhomogeneity)
{
    const std::int32_t left = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("L"),
                                         {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
    const std::int32_t right = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("R"),
                                          {{100.0000005, 60}, {140, 60}, {140, 100}, {100, 100}});
    const std::int32_t far = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("F"),
                                        {{100.000002, 60}, {100, 20}, {140, 20}});
    const std::int32_t line = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{100, 60}, {100, 0}});
    selectVertex(vids(left).at(1));
    // Several elements have a vertex at this spot; the counts below mean something only if L is
    // the one selected.
    ASSERT_EQ(selection.CurrentPID, left);
    view->answer = 1;
    view->valid = true;
    view->dropOnInvalidate = false;
    ElemDeleteElements(ec());
    EXPECT_EQ(vertexCount(left), 3);
    EXPECT_EQ(vertexCount(right), 3);
    EXPECT_EQ(vertexCount(far), 3);
    EXPECT_EQ(vertexCount(line), 2);
    // Two elements changed, but in one edit, so the solution is dropped once.
    EXPECT_EQ(view->invalidations, 1);
}

TEST_F(Editing, AHydrologicUnitGoesWithItsBoundaries)
{
    // The apostrophe would end an SQL string literal, so a label pasted into a statement instead
    // of bound to it would make the deletion fail.
    const QString unit = QStringLiteral("O'Hare");
    const std::int32_t hu = addElement(QStringLiteral("Domains"), unit, {{80, 80}, {120, 80}, {100, 120}});
    // A boundary is tied to its unit by its label, the unit's own with Far_Field_ or Model_ before
    // it. Unit B has a label of its own and must be left alone.
    addElement(QStringLiteral("Domains"), QStringLiteral("Far_Field_") + unit, {{40, 40}, {160, 40}, {100, 170}},
               QStringLiteral("FarFieldBoundary"), {1});
    const std::int32_t model =
        addElement(QStringLiteral("Domains"), QStringLiteral("Model_") + unit, {{0, 0}, {199, 0}, {100, 199}});
    const std::int32_t other = addElement(QStringLiteral("Domains"), QStringLiteral("B"), {{5, 190}, {20, 190}, {10, 198}});
    selectVertex(vids(model).at(0));
    view->answer = 0;
    ElemDeleteElements(ec()); // a model boundary goes alone
    EXPECT_EQ(count(QStringLiteral("Domains")), 3);
    // Now the unit takes its far-field boundary along: 3 domains become 1, and what remains is B
    // with its Polygons row and 3 vertices.
    selectVertex(vids(hu).at(0));
    ElemDeleteElements(ec());
    EXPECT_EQ(count(QStringLiteral("Domains")), 1);
    EXPECT_EQ(count(QStringLiteral("Polygons")), 1);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 3);
    EXPECT_FALSE(view->items[EditItem::ViewFarField]);
    EXPECT_FALSE(view->checks[EditItem::ViewFarField]);
    selectVertex(vids(other).at(0));
    ElemDeleteElements(ec());
    // With no domain left there is nothing to show, so the view item goes off and the import item
    // comes on.
    EXPECT_FALSE(view->items[EditItem::ViewHydrologicUnit]);
    EXPECT_TRUE(view->items[EditItem::ImportHydrologicUnit]);
}

// Each case lets a deletion fail at a chosen statement. The equal snapshots show that whatever was
// deleted before it came back, and a depth of 0 that no transaction was left open, which would
// hold back later writes.
TEST_F(Editing, AFailurePartWayThroughACascadeLeavesEveryTableAsItWas)
{
    struct Case
    {
        const char *name;
        const char *event;
        const char *when; // %1: the second inhomogeneity's PID
        int answer;
    };
    // The condition picks the row that fails. The hydrologic unit stops only at the row of its
    // model boundary and the shared vertex only at the second inhomogeneity, so the other rows of
    // the cascade can go through and have to be restored.
    const Case cases[] = {
        {"whole string", "DELETE ON Polygons", "1", 0},
        {"hydrologic unit", "DELETE ON Domains", "OLD.Label = 'Model_U'", 0},
        {"shared vertex", "DELETE ON Vertices", "OLD.PID = %1", 1},
        {"test point", "DELETE ON Vertices", "1", 0},
        {"line-sink clean-up", "DELETE ON LinesinkStrings", "1", 1},
    };
    for (const Case &c : cases) {
        // The old trigger must go before the tables are emptied, or it would refuse these
        // deletions too; SQLite also accepts no second trigger of the same name.
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS injected"));
        for (const char *table : {"Vertices", "Polygons", "Inhomogeneities", "Domains", "LinesinkStrings",
                                  "TestPoints", "TPResults"})
            db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const std::int32_t inho = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("I"),
                                             {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
        const std::int32_t second = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("J"),
                                               {{100, 60}, {140, 60}, {140, 100}, {100, 100}});
        const std::int32_t hu = addElement(QStringLiteral("Domains"), QStringLiteral("U"), {{10, 150}, {30, 150}, {20, 170}});
        addElement(QStringLiteral("Domains"), QStringLiteral("Far_Field_U"), {{5, 145}, {35, 145}, {20, 180}},
                   QStringLiteral("FarFieldBoundary"), {1});
        addElement(QStringLiteral("Domains"), QStringLiteral("Model_U"), {{0, 140}, {40, 140}, {20, 190}});
        const std::int32_t ls = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{150, 10}, {190, 10}});
        const std::int32_t tp = addPoint(QStringLiteral("TestPoints"), 180, 180);
        db.execute(QStringLiteral("INSERT INTO TPResults (VID, Label, Type, X, Y, ObsHead, ModelHead, ObsStreamFlow, "
                                  "ModelFlow, Difference) VALUES (?, 'T', 'Piezometer', 1, 1, 1, 1, 0, 0, 0)"),
                   {tp});
        const QString name = QLatin1String(c.name);
        if (name == QLatin1String("whole string") || name == QLatin1String("line-sink clean-up"))
            selectVertex(vids(ls).at(0));
        else if (name == QLatin1String("hydrologic unit"))
            selectVertex(vids(hu).at(0));
        else if (name == QLatin1String("shared vertex"))
            selectVertex(vids(inho).at(1));
        else
            selectVertex(tp);
        // Only the shared vertex case has a place marker, filled here because the PID is known
        // only after the insert. Qt prints a warning when arg() finds no marker, hence the check.
        QString when = QString::fromLatin1(c.when);
        if (when.contains(QLatin1Char('%')))
            when = when.arg(second);
        // Armed once the rows and the selection are ready. The snapshot follows at once, so the
        // edit is the only thing that could change a row between the two snapshots.
        failOn(QLatin1String(c.event), when);
        const QString before = snapshot();
        view->answer = c.answer;
        if (name == QLatin1String("test point"))
            answerConfirm("Delete this test point?");
        // The clean-up warns before it deletes the string, so its message is scripted ahead of the
        // failure box.
        if (name == QLatin1String("line-sink clean-up"))
            prompter.expectMessage(QStringLiteral("Warning"),
                                   QStringLiteral("The currently selected linesink string has only one point.  The "
                                                  "string will be deleted."));
        expectInjectedFailureBox("ElemDeleteElements");
        ElemDeleteElements(ec());
        EXPECT_EQ(snapshot(), before) << c.name;
        EXPECT_EQ(db.transactionDepth(), 0) << c.name;
    }
}

// --- Moving ------------------------------------------------------------------

// Arming a move of an inhomogeneity vertex draws the inhomogeneities again
// and highlights the picked one with its vertex; a well draws nothing.
TEST_F(Editing, ArmingAMoveHighlightsThePolygonAndItsVertex)
{
    const std::int32_t inho = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("I"),
                                         {{60, 60}, {140, 60}, {140, 140}, {60, 140}});
    selectVertex(vids(inho).at(1));
    ASSERT_EQ(selection.kind, SelInhomogeneity);
    // Wipes what the selection has drawn, so that the red pixels found below come from
    // highlightBeforeMove alone.
    box->clear();
    highlightBeforeMove(ec());
    // The pixels are taken in the middle of edges, away from the corners. (100, 140) is on the
    // edge from (140, 140) to (60, 140), and (60, 100) is on the closing edge from (60, 140) to
    // (60, 60), so the outline must be drawn as a ring.
    EXPECT_EQ(at(100, 140), rgb(255, 0, 0)) << "the polygon's edge in the selection colour";
    EXPECT_EQ(at(60, 100), rgb(255, 0, 0));
    EXPECT_NE(at(140, 60), rgb(255, 255, 255)) << "the vertex's marker";

    addWell(20, 180);
    selectAt(20, 180);
    ASSERT_EQ(selection.kind, SelWell);
    box->clear();
    highlightBeforeMove(ec());
    EXPECT_TRUE(blank());
}

TEST_F(Editing, MovingAWellStoresItsPositionAndDropsTheSolutionOnce)
{
    const std::int32_t well = addWell(20, 20);
    selectVertex(well);
    view->valid = true;
    view->dropOnInvalidate = false;
    // The move takes its target from this last click. The second argument of ElemMoveVertex stands
    // for Ctrl, which turns snapping on; false stores the clicked point itself.
    click(70, 80);
    EXPECT_TRUE(ElemMoveVertex(ec(), false));
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?"), {well}), (QVariantList{70.0, 80.0}));
    EXPECT_EQ(view->invalidations, 1);
    EXPECT_EQ(selection.kind, SelWell);
    // The well stays selected and is drawn in the selection colour at its new place without
    // another click.
    EXPECT_EQ(at(70, 80), rgb(255, 0, 0));
}

// What a move costs depends on the kind: a well or the uniform flow drops the solution, a particle
// only the paths, a test point or a capzone neither. A flux line keeps the solution too, but tells
// the user to solve again for new results.
TEST_F(Editing, WhatAMoveDoesToTheSolution)
{
    struct Case
    {
        int kind;
        int invalidations, paths;
        bool note;
    };
    addWell(10, 10);
    addPoint(QStringLiteral("Particles"), 30, 10);
    addPoint(QStringLiteral("TestPoints"), 50, 10);
    addElement(QStringLiteral("FluxInspect"), QStringLiteral("F"), {{70, 10}, {90, 10}});
    addElement(QStringLiteral("Capzones"), QStringLiteral("C"), {{110, 10}, {130, 10}, {120, 30}});
    addVertex(kUniformFlowPID, 0, 150, 10);
    const Case cases[] = {{SelWell, 1, 0, false},       {SelParticle, 0, 1, false}, {SelTestPoint, 0, 0, false},
                          {SelFluxInspect, 0, 0, true}, {SelCapzone, 0, 0, false},  {SelUniformFlow, 1, 0, false}};
    // The x of each element's first vertex, in the order of cases, so the two lists must be kept
    // in step. Neighbouring vertices are 20 apart, which lets each click find its own element.
    const double xs[] = {10, 30, 50, 70, 110, 150};
    view->valid = true;
    view->dropOnInvalidate = false;
    for (int i = 0; i < 6; ++i) {
        selectAt(xs[i], 10);
        ASSERT_EQ(selection.kind, cases[i].kind);
        view->invalidations = view->pathInvalidations = 0;
        if (cases[i].note)
            prompter.expectMessage(QStringLiteral("Please Note"),
                                   QStringLiteral("To view the new results for the flux inspection line, you must "
                                                  "re-solve the model"),
                                   MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
        // The target at y = 100 takes the vertex out of the row at y = 10, so it cannot get in the
        // way of a later pick.
        click(xs[i] + 1, 100);
        EXPECT_TRUE(ElemMoveVertex(ec(), false));
        EXPECT_EQ(view->invalidations, cases[i].invalidations) << cases[i].kind;
        EXPECT_EQ(view->pathInvalidations, cases[i].paths) << cases[i].kind;
    }
    // Moving the uniform flow's vertex must also rewrite the reference point in Model: 150 + 1 =
    // 151.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT UNIFLOWRefX, UNIFLOWRefY FROM Model")), (QVariantList{151.0, 100.0}));
}

// The corner (100, 100) is the third vertex of L and the fourth of R. One move must bring both to
// (105, 110) while each keeps its own Seq, 201 and 301. A label is moved through the same call,
// although its position is stored in TextLabels and not in Vertices.
TEST_F(Editing, ASharedInhomogeneityVertexMovesInBothAndLabelsMoveToo)
{
    const std::int32_t left = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("L"),
                                         {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
    const std::int32_t right = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("R"),
                                          {{100, 60}, {140, 60}, {140, 100}, {100, 100}});
    selectVertex(vids(left).at(2));
    click(105, 110);
    EXPECT_TRUE(ElemMoveVertex(ec(), false));
    EXPECT_EQ(shape(left).at(2), QStringLiteral("201:105:110"));
    EXPECT_EQ(shape(right).at(3), QStringLiteral("301:105:110"));

    db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize) VALUES ('T', 10, 180, 'Arial', "
                              "10)"));
    selectAt(11, 181);
    ASSERT_EQ(selection.kind, SelTextLabel);
    click(30, 30);
    EXPECT_TRUE(ElemMoveVertex(ec(), true));
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT X, Y FROM TextLabels")), (QVariantList{30.0, 30.0}));
}

TEST_F(Editing, LinesinkVerticesSnapOntoAnotherStringOnlyWithCtrl)
{
    const std::int32_t a = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("A"), {{20, 20}, {60, 20}});
    addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("B"), {{100, 100}, {150, 100}});
    addElement(QStringLiteral("NoFlowStrings"), QStringLiteral("N"), {{20, 150}, {60, 150}});
    selectVertex(vids(a).at(1));
    // This click is about 2.2 units from B's first vertex. With Ctrl the moved vertex lands
    // exactly on (100, 100); the next click is also near that vertex, but without Ctrl it is
    // stored as it is.
    click(102, 101);
    ElemMoveVertex(ec(), true);
    EXPECT_EQ(shape(a).at(1), QStringLiteral("101:100:100"));
    click(103, 102);
    ElemMoveVertex(ec(), false);
    EXPECT_EQ(shape(a).at(1), QStringLiteral("101:103:102"));
    // This click is as near to a vertex as the one that snapped, and the one beside the barrier is
    // nearer still at 1.4 units. So it is not distance that rules these out, but whose vertex it
    // is.
    click(21, 22); // near its own first vertex: no snap
    ElemMoveVertex(ec(), true);
    EXPECT_EQ(shape(a).at(1), QStringLiteral("101:21:22"));
    click(59, 151); // near a barrier: no snap
    ElemMoveVertex(ec(), true);
    EXPECT_EQ(shape(a).at(1), QStringLiteral("101:59:151"));
}

// The vertex search answers a hit for a text label near the release even when
// the nearest vertex lies far away: only a vertex within the pick tolerance
// attracts the moved vertex.
TEST_F(Editing, AMovedVertexSnapsOnlyWithinThePickTolerance)
{
    const std::int32_t a = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("A"), {{20, 20}, {60, 20}});
    addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("B"), {{150, 150}, {190, 150}});
    db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize) VALUES ('Ford', 100, 100, "
                              "'Arial', 10)"));
    selectVertex(vids(a).at(1));
    click(102, 101); // beside the label; string B's nearest vertex is 60 units away
    ElemMoveVertex(ec(), true);
    EXPECT_EQ(shape(a).at(1), QStringLiteral("101:102:101"));
    // The same vertex and Ctrl as before, now about 2.2 units from B's first vertex: here the snap
    // must happen, which shows that the first move was refused it for the distance alone.
    click(152, 149); // within the tolerance of B's vertex
    ElemMoveVertex(ec(), true);
    EXPECT_EQ(shape(a).at(1), QStringLiteral("101:150:150"));
}

// Three outlines lie inside each other: the unit, the far field from 40 to 160 and the model
// boundary from 10 to 190. A moved vertex must stay on its own side of the outlines next to it,
// both inwards and outwards.
TEST_F(Editing, DomainVerticesKeepTheUnitInsideItsBoundaries)
{
    const std::int32_t unit = addElement(QStringLiteral("Domains"), QStringLiteral("A"), {{80, 80}, {120, 80}, {100, 120}});
    const std::int32_t far = addElement(QStringLiteral("Domains"), QStringLiteral("Far_Field_A"),
                                        {{40, 40}, {160, 40}, {160, 160}, {40, 160}}, QStringLiteral("FarFieldBoundary"),
                                        {1});
    const std::int32_t model = addElement(QStringLiteral("Domains"), QStringLiteral("Model_A"),
                                          {{10, 10}, {190, 10}, {190, 190}, {10, 190}});
    struct Case
    {
        std::int32_t pid;
        int vertex;
        double x, y;
        const char *first, *second; // null: accepted
    };
    // Nothing is put back between cases, so their order counts: the accepted moves come last,
    // because a far-field corner at (170, 30) would change the answer for the unit at that very
    // point. As a worked example, (90, 90) is refused to the far field because the unit spans x =
    // 85 to 115 at y = 90.
    const Case cases[] = {
        {model, 0, 50, 50, "Selected point is inside of the Far Field Boundary!",
         "Please choose a point outside of this boundary."},
        {far, 0, 90, 90, "Selected point is inside of Hydrologic Unit Boundary!",
         "Please choose a point outside of this boundary."},
        {far, 0, 5, 5, "Selected point is outside of Model Boundary!", "Please choose a point inside this boundary."},
        {unit, 0, 170, 30, "Selected point is outside of Far_Field Boundary!", "Please choose a point inside this boundary."},
        {unit, 0, 70, 70, nullptr, nullptr},
        {far, 1, 170, 30, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        selectVertex(vids(c.pid).at(c.vertex));
        ASSERT_EQ(selection.CurrentPID, c.pid);
        const QStringList before = shape(c.pid);
        if (c.first)
            prompter.expectMessage(QStringLiteral("Re-enter Point"),
                                   QLatin1String(c.first) + QStringLiteral("\r\n") + QLatin1String(c.second),
                                   MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        click(c.x, c.y);
        ElemMoveVertex(ec(), false);
        if (c.first)
            EXPECT_EQ(shape(c.pid), before) << c.first;
        else
            EXPECT_NE(shape(c.pid), before);
    }
    // A unit without a far-field boundary takes any point.
    const std::int32_t lone = addElement(QStringLiteral("Domains"), QStringLiteral("Z"), {{5, 195}, {9, 195}, {7, 198}});
    // The target (195, 5) lies outside A's model boundary as well, yet it is accepted: the
    // outlines of one unit do not bind another.
    selectVertex(vids(lone).at(0));
    click(195, 5);
    ElemMoveVertex(ec(), false);
    EXPECT_EQ(shape(lone).at(0), QStringLiteral("1:195:5"));
}

TEST_F(Editing, AFailedMoveLeavesEveryRowWhereItWas)
{
    const std::int32_t left = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("L"),
                                         {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
    const std::int32_t right = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("R"),
                                          {{100, 60}, {140, 60}, {140, 100}, {100, 100}});
    selectVertex(vids(left).at(1));
    // Only the update of L's vertex is refused. R has a vertex on the same point that may already
    // have been written by then, so R's position is checked on its own as well as in the snapshot.
    failOn(QStringLiteral("UPDATE ON Vertices"), QStringLiteral("OLD.PID = %1").arg(left));
    const QString before = snapshot();
    expectInjectedFailureBox("ElemMoveVertex");
    click(110, 50);
    EXPECT_FALSE(ElemMoveVertex(ec(), false));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shape(right).at(0), QStringLiteral("1:100:60"));
}

// --- Resequencing, checks, refining -------------------------------------------

TEST_F(Editing, ResequenceNumbersInHundredsInTheirOrder)
{
    const std::int32_t pid = addElement(QStringLiteral("Lakes"), QStringLiteral("L"), {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    const std::int32_t other = addElement(QStringLiteral("Lakes"), QStringLiteral("M"), {{0, 0}});
    const QList<std::int32_t> v = vids(pid);
    // Uneven numbers, with no room at all between 101 and 102, become 100 to 400 in the same
    // order. M's vertex keeps its 1, because only the given PID is renumbered.
    const int seqs[] = {1, 51, 101, 102};
    for (int i = 0; i < 4; ++i)
        db.execute(QStringLiteral("UPDATE Vertices SET Seq = ? WHERE VID = ?"), {seqs[i], v[i]});
    EXPECT_TRUE(Resequence(db, pid, prompter));
    EXPECT_EQ(shape(pid), (QStringList{"100:0:0", "200:1:0", "300:2:0", "400:3:0"}));
    EXPECT_EQ(shape(other), QStringList{"1:0:0"});
    // A PID without vertices is no error: there is nothing to renumber and the result is still
    // true.
    EXPECT_TRUE(Resequence(db, 999, prompter));
}

TEST_F(Editing, VerticesTooCloseToTheOneBeforeAreRemoved)
{
    struct Case
    {
        // An initializer_list only refers to its points. They live as long as the table because
        // they are written directly in its braces; a list assigned later would be left without
        // them.
        std::initializer_list<std::pair<double, double>> points;
        int removed;
        QStringList left;
    };
    // The later vertex of a close pair goes: 0.5 apart drops 101, 0.1 apart drops 201, and of
    // three equal points two go. The others keep their numbers, gaps included. The last case is
    // the limit: two equal points both stay, so the check does not cut a string below two
    // vertices.
    const Case cases[] = {
        {{{0, 0}, {0.5, 0}, {10, 0}, {20, 0}}, 1, {"1:0:0", "201:10:0", "301:20:0"}},
        {{{0, 0}, {10, 0}, {10, 0.1}, {20, 0}}, 1, {"1:0:0", "101:10:0", "301:20:0"}},
        {{{0, 0}, {0, 0}, {0, 0}, {30, 0}}, 2, {"1:0:0", "301:30:0"}},
        {{{5, 5}, {5, 5}}, 0, {"1:5:5", "101:5:5"}},
    };
    for (const Case &c : cases) {
        const std::int32_t pid = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), c.points);
        // One box for each vertex removed, so the last case scripts none.
        for (int i = 0; i < c.removed; ++i)
            prompter.expectMessage(QStringLiteral("Vertex Too Close"),
                                   QStringLiteral("Found a vertex which is too close to another vertex. Removing..."));
        ElemCheckPolyVertices(ec(), pid);
        EXPECT_EQ(shape(pid), c.left);
    }
}

// The second vertex keeps the point from being pushed off one vertex and onto another: (11, 11)
// would lie only 0.7 from it, and the point ends at (12, 12). x and y are changed in place, and
// the result tells whether they were.
TEST_F(Editing, ElemCheckVerticesShiftsAPointOffTheVerticesAndLogsIt)
{
    addVertex(-1, 0, 10, 10);
    addVertex(-1, 0, 10.5, 10.5);
    double x = 10, y = 10;
    EXPECT_EQ(ElemCheckVertices(db, x, y, 0, QString(), QStringLiteral("n")), 0);
    EXPECT_EQ(x, 10);
    const QString log = dir.filePath(QStringLiteral("shift.log"));
    EXPECT_EQ(ElemCheckVertices(db, x, y, 1, log, QStringLiteral("W1")), 1);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 12);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log line holds the old position, the new one and the name passed in, separated by tabs
    // and closed with CR LF.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("X:\t10\t Y:\t10\t | X:\t12\t Y:\t12\tW1\r\n"));
}

// Refining puts a midpoint on each segment that meets the selected vertex, numbered halfway
// between its neighbours: (1 + 101) / 2 = 51. The end of an open string has one such segment, so
// it gains one vertex instead of two.
TEST_F(Editing, RefiningInsertsMidpointsWithHandComputedNumbers)
{
    struct Case
    {
        const char *table;
        QList<int> seqs;
        int selected;
        QStringList after;
    };
    // In the ring cases the closing segment needs a number outside the row. Past the last vertex
    // that is 201 + 100 = 301. Before the first there is no room below 1, so the ring is
    // renumbered to 100, 200, 300 and the midpoint gets 50.
    const Case cases[] = {
        // An open string entered with the mouse.
        {"LinesinkStrings", {1, 101, 201}, 1, {"1:0:0", "51:50:0", "101:100:0", "151:100:50", "201:100:100"}},
        {"LinesinkStrings", {1, 101, 201}, 0, {"1:0:0", "51:50:0", "101:100:0", "201:100:100"}},
        {"LinesinkStrings", {1, 101, 201}, 2, {"1:0:0", "101:100:0", "151:100:50", "201:100:100"}},
        // A ring: the closing segment too.
        {"Lakes", {1, 101, 201}, 0, {"50:50:50", "100:0:0", "150:50:0", "200:100:0", "300:100:100"}},
        {"Lakes", {1, 101, 201}, 2, {"1:0:0", "101:100:0", "151:100:50", "201:100:100", "301:50:50"}},
        // No room before the selected vertex: renumbered first.
        {"LinesinkStrings", {100, 101, 200}, 1, {"100:0:0", "150:50:0", "200:100:0", "250:100:50", "300:100:100"}},
    };
    for (const Case &c : cases) {
        const std::int32_t pid =
            addElement(QLatin1String(c.table), QStringLiteral("E"), {{0, 0}, {100, 0}, {100, 100}});
        // The ids are taken before refining: Seq may change and new rows appear, but the selected
        // vertex must still be the same row afterwards.
        const QList<std::int32_t> v = vids(pid);
        for (int i = 0; i < 3; ++i)
            db.execute(QStringLiteral("UPDATE Vertices SET Seq = ? WHERE VID = ?"), {c.seqs[i], v[i]});
        selectVertex(v[c.selected]);
        ElemRefine(ec());
        EXPECT_EQ(shape(pid), c.after) << c.table << " " << c.selected;
        EXPECT_EQ(selection.vid, v[c.selected]);
        // The next case uses the same three points, so the old vertices must not lie under its
        // click.
        db.execute(QStringLiteral("DELETE FROM Vertices"));
    }
}

TEST_F(Editing, RepeatedRefiningHalvesTheGapThenRenumbers)
{
    // The length of 1024 leaves the last of the eight midpoints still 4 units from the first
    // vertex, so the test is about numbers and not about points falling together.
    const std::int32_t pid = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{0, 0}, {1024, 0}});
    const QList<std::int32_t> v = vids(pid);
    db.execute(QStringLiteral("UPDATE Vertices SET Seq = 100 WHERE VID = ?"), {v[0]});
    db.execute(QStringLiteral("UPDATE Vertices SET Seq = 200 WHERE VID = ?"), {v[1]});
    selectVertex(v[0]);
    QList<int> seen;
    for (int i = 0; i < 8; ++i) {
        ElemRefine(ec());
        // The selected vertex is the first of an open string, so the new midpoint comes directly
        // after it, at index 1.
        seen << loadVertices(db, pid).at(1).Seq;
    }
    // Each number is half of 100 plus the one before, and an exact half goes to the even number:
    // 112.5 gives 112, but 101.5 gives 102. Between 100 and 101 nothing fits, so the eighth call
    // renumbers first and starts again at 150.
    EXPECT_EQ(seen, (QList<int>{150, 125, 112, 106, 103, 102, 101, 150}));
}

// The corner (100, 60) belongs to L, R and the lake. Both inhomogeneities gain two midpoints, 4 +
// 2 = 6, so that their common edge keeps matching vertices; the lake is another kind and keeps its
// 3. It is one edit, so the solution is dropped once.
TEST_F(Editing, RefiningASharedVertexRefinesTheNeighboursOfTheSameKindOnly)
{
    const std::int32_t left = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("L"),
                                         {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
    const std::int32_t right = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("R"),
                                          {{100, 60}, {140, 60}, {140, 100}, {100, 100}});
    const std::int32_t lake = addElement(QStringLiteral("Lakes"), QStringLiteral("K"), {{100, 60}, {100, 20}, {140, 20}});
    view->valid = true;
    view->dropOnInvalidate = false;
    selectVertex(vids(left).at(1));
    ElemRefine(ec());
    EXPECT_EQ(vertexCount(left), 6);
    EXPECT_EQ(vertexCount(right), 6);
    EXPECT_EQ(vertexCount(lake), 3);
    EXPECT_EQ(view->invalidations, 1);
    // Point elements are not refined.
    const std::int32_t well = addWell(10, 10);
    // A well has no segments to divide, so the call must change no row at all, although the well
    // is selected as usual.
    const QString before = snapshot();
    selectVertex(well);
    ElemRefine(ec());
    EXPECT_EQ(snapshot(), before);
}

// The end of a two-point line gains one midpoint, 2 + 1 = 3. A flux line is not part of what was
// solved, so the solution stays, as it does when the line is moved, and a note with its own
// wording appears.
TEST_F(Editing, ARefinedFluxLineKeepsTheSolutionWithANote)
{
    const std::int32_t flux = addElement(QStringLiteral("FluxInspect"), QStringLiteral("F"), {{0, 0}, {100, 0}});
    view->valid = true;
    selectVertex(vids(flux).at(0));
    prompter.expectMessage(QStringLiteral("Please Note"),
                           QStringLiteral("To view the changes to the flux inspector, you must re-solve the model"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ElemRefine(ec());
    EXPECT_EQ(vertexCount(flux), 3);
    EXPECT_EQ(view->invalidations, 0);
}

} // namespace
} // namespace quarn
