/*
 * Tests the uniform flow settings, which live in the Model row, along with the one reference
 * vertex kept under PID -10. ElemAddUniformFlow asks a dialog callback for the values and writes
 * both places, then runs the hooks; uniformFlowCommand asks whether to use, keep or remove the
 * flow; ElemDrawUniformFlow draws its symbol. The tests read the row and the vertex together after
 * each step, since the two have to stay in agreement.
 */
#include "elements/UniformFlow.h"

#include "ElementFixture.h"
#include "db/SqlQuery.h"
#include "elements/VertexRecords.h"

#include <cmath>

namespace quarn {
namespace {

// Adds hooks that count and also note their names in a list, so a test can check the order of the
// calls and not just their number. The lambdas write to the fixture's own members, and gtest makes
// a new fixture for each test, so the counts start at 0.
class UniformFlows : public test::ElementFixture
{
protected:
    int invalidated = 0;
    int shown = 0;
    QStringList order;
    ElementEditHooks hooks;

    void SetUp() override
    {
        // The base set-up runs first, so the fixture is ready before the hooks are filled in.
        test::ElementFixture::SetUp();
        hooks.invalidateSolution = [this] {
            ++invalidated;
            order << QStringLiteral("question");
        };
        hooks.showElementsLayer = [this] {
            ++shown;
            order << QStringLiteral("elements");
        };
        hooks.redraw = [this] { order << QStringLiteral("redraw"); };
    }

    // Builds a dialog that answers with fixed values, or with Cancel if given nullopt. When seen
    // is passed, the stored values the dialog was opened with are copied there; the pointer is
    // kept in the callback, so its target must live until the dialog has been asked.
    static UniformFlowDialog answer(std::optional<UniformFlowValues> values, UniformFlowValues *seen = nullptr)
    {
        return [values, seen](const UniformFlowValues &stored) {
            if (seen)
                *seen = stored;
            return values;
        };
    }

    // The order of the columns matters to the callers: position, head, gradient, orientation, and
    // last, at index 5, the flag that the flow is in use.
    QVariantList stored()
    {
        return db.firstRow(QStringLiteral("SELECT UNIFLOWRefX, UNIFLOWRefY, UNIFLOWRefHead, UNIFLOWGradient, "
                                          "UNIFLOWOrientation, UNIFLOWCompute FROM Model"));
    }

    // Returns every vertex under PID -10 and not just the first, so that a second one left behind
    // by a new placement would be noticed.
    QList<VertexRow> referenceVertices()
    {
        QList<VertexRow> rows;
        SqlQuery q(db, QStringLiteral("SELECT VID, Seq, X, Y FROM Vertices WHERE PID = -10"));
        while (q.next())
            rows << VertexRow{std::int32_t(q.toInt(0)), -10, std::int32_t(q.toInt(1)), q.toDouble(2), q.toDouble(3)};
        return rows;
    }
};

TEST_F(UniformFlows, PlacementsKeepOneReferenceVertexWithTheModelRow)
{
    // The false after the point means that the press places the reference point; with true only
    // the values are edited and the point is ignored.
    ASSERT_TRUE(ElemAddUniformFlow(db, prompter, hooks, MapPoint{120.5, 80.25}, false,
                                   answer(UniformFlowValues{50, 0.001, 30})));
    EXPECT_EQ(stored(), (QVariantList{120.5, 80.25, 50.0, 0.001, 30.0, 1}));
    QList<VertexRow> refs = referenceVertices();
    ASSERT_EQ(refs.size(), 1);
    EXPECT_EQ(refs[0].Seq, 0);
    EXPECT_EQ(QPointF(refs[0].X, refs[0].Y), QPointF(120.5, 80.25));
    // The placement invalidates through the hook itself, once for each accepted dialog.
    EXPECT_EQ(invalidated, 1);
    // The redraw, then View > Elements, then the question about the solution.
    EXPECT_EQ(order, (QStringList{"redraw", "elements", "question"}));
    EXPECT_EQ(shown, 1);

    // A second placement moves the point; the dialog showed the stored values.
    UniformFlowValues seen;
    ASSERT_TRUE(ElemAddUniformFlow(db, prompter, hooks, MapPoint{10, 20}, false,
                                   answer(UniformFlowValues{51, 0.002, -45}, &seen)));
    // The dialog opens with the values of the first placement, read back from the database.
    EXPECT_EQ(seen, (UniformFlowValues{50, 0.001, 30}));
    EXPECT_EQ(stored(), (QVariantList{10.0, 20.0, 51.0, 0.002, -45.0, 1}));
    refs = referenceVertices();
    // Still one vertex: the second placement must replace or move the first and not add to it.
    ASSERT_EQ(refs.size(), 1);
    EXPECT_EQ(QPointF(refs[0].X, refs[0].Y), QPointF(10, 20));

    // Editing the values keeps the point and its vertex.
    const std::int32_t vid = refs[0].VID;
    // The press at (99, 99) must have no effect, as the stored position stays (10, 20) and the
    // vertex keeps its VID.
    ASSERT_TRUE(ElemAddUniformFlow(db, prompter, hooks, MapPoint{99, 99}, true,
                                   answer(UniformFlowValues{52, 0.003, 90})));
    EXPECT_EQ(stored(), (QVariantList{10.0, 20.0, 52.0, 0.003, 90.0, 1}));
    EXPECT_EQ(referenceVertices()[0].VID, vid);
    // One for each of the three accepted dialogs, the edit included.
    EXPECT_EQ(invalidated, 3);
}

TEST_F(UniformFlows, CancelChangesNothing)
{
    // A flow is placed first so that there are values which a cancelled dialog could spoil.
    ASSERT_TRUE(ElemAddUniformFlow(db, prompter, hooks, MapPoint{1, 2}, false, answer(UniformFlowValues{5, 0.1, 0})));
    const QVariantList before = stored();
    prompter.expectMessage(QStringLiteral("No Change"), QStringLiteral("Uniform Flow settings have not been changed."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_FALSE(ElemAddUniformFlow(db, prompter, hooks, MapPoint{7, 8}, false, answer(std::nullopt)));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(referenceVertices().size(), 1);
    // The single call comes from the placement at the top; the cancelled one adds none.
    EXPECT_EQ(invalidated, 1);
}

TEST_F(UniformFlows, CommandRemovesAfterAskingAndCancelKeeps)
{
    const QString warningTitle = QStringLiteral("Warning - Uniform Flow");
    const QString warning = QStringLiteral(
        "Uniform flow is not an analytic element, but an approximation\r"
        "of local ambient flow used for conceptual modeling purposes.\r"
        "While it technically can be combined with analytic elements it\r"
        "should not generally  be part of a groundwater flow model.\r\r"
        "Please refer to the the QUARN manual for details about the proper\r"
        "use of uniform flow.\r\r"
        "Press NO to remove any current uniform flow settings.\r\r"
        "Do you wish to use uniform flow? ");
    prompter.expectMessage(warningTitle, warning, MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::Yes);
    // Yes writes nothing by itself; it only tells the caller to go on to placing the point.
    EXPECT_EQ(uniformFlowCommand(db, prompter), UniformFlowChoice::Place);
    // No uniform flow yet: No asks nothing more.
    prompter.expectMessage(warningTitle, warning, MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::No);
    EXPECT_EQ(uniformFlowCommand(db, prompter), UniformFlowChoice::Kept);

    // From here on a flow exists, so answering No leads to a second question before anything is
    // removed.
    ASSERT_TRUE(ElemAddUniformFlow(db, prompter, hooks, MapPoint{1, 2}, false, answer(UniformFlowValues{5, 0.1, 0})));
    // Three boxes come in this order: the warning answered with No, the question about removal
    // answered with No, and the note that the flow is still in use.
    prompter.expectMessage(warningTitle, warning, MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Remove function"), QStringLiteral("Remove the current uniform flow field?"),
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Operation canceled"), QStringLiteral("Uniform flow is still in use"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_EQ(uniformFlowCommand(db, prompter), UniformFlowChoice::Kept);
    prompter.expectMessage(warningTitle, warning, MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::Cancel);
    prompter.expectMessage(QStringLiteral("No Change"), QStringLiteral("Uniform Flow settings have not been changed."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    // Cancel at the warning gives Unchanged, while refusing the removal gives Kept; the stored
    // flow survives both.
    EXPECT_EQ(uniformFlowCommand(db, prompter), UniformFlowChoice::Unchanged);
    // Index 5 is the flag that the flow is in use.
    EXPECT_EQ(stored()[5].toInt(), 1);

    prompter.expectMessage(warningTitle, warning, MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Remove function"), QStringLiteral("Remove the current uniform flow field?"),
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    EXPECT_EQ(uniformFlowCommand(db, prompter), UniformFlowChoice::Removed);
    // Removal sets the position and the values to 0 as well as the flag, and deletes the reference
    // vertex with them.
    EXPECT_EQ(stored(), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0}));
    EXPECT_TRUE(referenceVertices().isEmpty());
}

TEST_F(UniformFlows, SymbolRayPointsAlongTheOrientation)
{
    const QRgb green = rgb(0, 128, 0);
    // Without a uniform flow nothing is drawn, whatever the mode.
    ElemDrawUniformFlow(ctx(), DrawNormal);
    EXPECT_TRUE(blank());
    struct Case
    {
        double orientation;
        // Angles run counterclockwise from the x axis with y pointing up: 0 goes to the right and
        // 90 upwards to (100, 120). Both 180 and -180 point left.
        double dx, dy; // a point on the ray, outside both circles
    } const cases[] = {{0, 20, 0}, {90, 0, 20}, {180, -20, 0}, {-180, -20, 0}, {-90, 0, -20}};
    for (const Case &c : cases) {
        // Each case places the flow again at the same point, so only the orientation changes
        // between the drawings.
        ASSERT_TRUE(ElemAddUniformFlow(db, prompter, {}, MapPoint{100, 100}, false,
                                       answer(UniformFlowValues{1, 0.01, c.orientation})));
        box->clear();
        ElemDrawUniformFlow(ctx(), DrawNormal);
        EXPECT_EQ(at(100 + c.dx, 100 + c.dy), green) << c.orientation;
        // The opposite side must not be green, or a line drawn through the centre both ways would
        // pass for a ray.
        EXPECT_NE(at(100 - c.dx, 100 - c.dy), green) << c.orientation;
    }
    box->clear();
    ElemDrawUniformFlow(ctx(), DrawSelected);
    // The last case left the orientation at -90, so the ray runs down through (100, 80); selected,
    // it is red.
    EXPECT_EQ(at(100, 80), rgb(255, 0, 0));
    box->clear();
    // In this mode the symbol is left out even though a flow is stored.
    ElemDrawUniformFlow(ctx(), DrawHeadBelowLimit);
    EXPECT_TRUE(blank());
}

} // namespace
} // namespace quarn
