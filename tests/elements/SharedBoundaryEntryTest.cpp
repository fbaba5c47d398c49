/*
 * Enters zones, boundaries and lines press by press and checks what is stored, snapped, reported
 * and drawn. An entry is started with its properties, takes addVertex once per press and is
 * written by finish; until then its vertices live in the StringEntry alone, and cancel drops them.
 * The result of finish carries the new PID, or for a refused boundary what has to be entered
 * again. Domain boundaries are tied to their unit by label, so the unit comes first, then the far
 * field, then the model boundary. Expected messages have to be queued before the call that raises
 * them.
 */
#include "elements/StringEntry.h"

#include "ElementFixture.h"
#include "elements/Capzones.h"
#include "elements/FluxInspect.h"
#include "elements/Linesinks.h"

#include <deque>

namespace quarn {
namespace {

// Counts the hook calls. The lambdas capture this, so the object must stay where it is and outlive
// the calls: a copy's callbacks would still count in the original.
struct Hooks
{
    int invalidated = 0;
    int shown = 0;
    ElementEditHooks hooks;
    Hooks()
    {
        hooks.invalidateSolution = [this] { ++invalidated; };
        hooks.showElementsLayer = [this] { ++shown; };
    }
};

// One press of an entry: where, and whether Ctrl was held.
struct Press
{
    // An aggregate, so {20, 20} is a plain press and {102, 21, true} one with Ctrl.
    double x;
    double y;
    bool ctrl = false;
};

class SharedBoundaryEntries : public test::ElementFixture
{
protected:
    // Compared with a squared distance: from (102, 21) to (100.37, 20.21) it is 1.63 * 1.63 + 0.79
    // * 0.79, about 3.3, and so within reach.
    static constexpr double kTolerance = 25.0; // squared: presses within 5 units snap

    // Presses through an entry that has already been started and then finishes it. It returns the
    // new PID, or 0 when finish refused to store, which the tests use as the sign of a refusal.
    std::int32_t enter(StringEntry &entry, const QList<Press> &presses, Hooks *hooks = nullptr)
    {
        for (const Press &p : presses)
            EXPECT_EQ(entry.addVertex(ctx(), MapPoint{p.x, p.y}, p.ctrl, kTolerance), 0);
        // Stands in when the caller wants no counts; it has to live until finish has returned.
        Hooks none;
        const auto result = entry.finish(db, prompter, hooks ? hooks->hooks : none.hooks);
        return result.stored ? result.pid : 0;
    }

    // Only label and colour are set; the other properties keep their defaults. Too few vertices
    // give 0, as from enter.
    std::int32_t inho(const char *label, const QList<Press> &presses, ColorRef color = rgbColor(0, 128, 0))
    {
        InhomogeneityProperties p;
        p.Label = QString::fromLatin1(label);
        p.color = color;
        StringEntry entry;
        entry.startInhomogeneity(p);
        return enter(entry, presses);
    }

    // For the far-field and model boundaries the label has to be built with farFieldLabel or
    // modelBoundaryLabel, because finish works out from it which unit is meant.
    std::int32_t domain(DomainKind kind, const QString &label, const QList<Press> &presses)
    {
        StringEntry entry;
        entry.startDomain(kind, NamedFeature{label, rgbColor(0, 0, 255)});
        return enter(entry, presses);
    }

    // Reads the stored places in the order loadVertices gives, so a test can compare shape and
    // sequence together.
    QList<QPointF> ring(std::int32_t pid)
    {
        QList<QPointF> points;
        for (const VertexRow &v : loadVertices(db, pid))
            points << QPointF(v.X, v.Y);
        return points;
    }

    QList<std::int32_t> seqs(std::int32_t pid)
    {
        QList<std::int32_t> s;
        for (const VertexRow &v : loadVertices(db, pid))
            s << v.Seq;
        return s;
    }
};

TEST_F(SharedBoundaryEntries, InhomogeneityIsWrittenWithItsVerticesAtTheFinish)
{
    InhomogeneityProperties p;
    p.Label = QStringLiteral("Clay");
    p.HydCond = 0.5;
    p.BottomElevation = 12;
    p.Recharge = 0.001;
    p.Porosity = 0.3;
    p.color = rgbColor(0, 128, 0);
    // The conductivity switches are set and their recharge counterparts are not, so a mix-up of
    // the two would show in the row below as a wrong ChangeR, ScenRecharge or chkScenarioRecharge.
    p.ChangeK = true;
    p.chkScenarioHydCond = true;
    p.Scenario_HydCond = QStringLiteral("K_CLAY");
    StringEntry entry;
    entry.startInhomogeneity(p);
    EXPECT_EQ(entry.mouseAction(), 5);
    EXPECT_EQ(entry.activity(), QStringLiteral("Add Inhomogeneity"));
    EXPECT_EQ(entry.feedback(), QStringLiteral("Click mouse at vertices -- right-click to end"));
    for (const Press &press : {Press{20, 20}, Press{100, 20}, Press{100, 100}})
        EXPECT_EQ(entry.addVertex(ctx(), MapPoint{press.x, press.y}, false, kTolerance), 0);
    // Nothing is in the project while the polygon is entered; it is drawn open.
    EXPECT_EQ(count(QStringLiteral("Polygons")), 0);
    EXPECT_EQ(count(QStringLiteral("Inhomogeneities")), 0);
    // (60, 20) is the middle of the first segment. (60, 60) is the middle of the edge from (100,
    // 100) back to (20, 20), which must still be missing.
    EXPECT_EQ(at(60, 20), rgb(0, 128, 0));
    EXPECT_EQ(at(60, 60), rgb(255, 255, 255));

    Hooks h;
    const auto result = entry.finish(db, prompter, h.hooks);
    ASSERT_TRUE(result.stored);
    // Seq starts at 1 and rises by 100 per vertex, so the third has 1 + 2 * 100 = 201.
    EXPECT_EQ(seqs(result.pid), (QList<std::int32_t>{1, 101, 201}));
    // Closed stays 0 after entry, yet ElemDrawInho draws the edge back to the first vertex all the
    // same.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Closed FROM Polygons WHERE PID = ?"), {result.pid}).toInt(), 0);
    const QVariantList row = db.firstRow(
        QStringLiteral("SELECT Label, HydCond, BottomElevation, Recharge, Porosity, Color, ChangeK, ChangeR, "
                       "ScenHydCond, ScenRecharge, chkScenarioHydCond, chkScenarioRecharge FROM Inhomogeneities "
                       "WHERE PID = ?"),
        {result.pid});
    EXPECT_EQ(row, (QVariantList{QStringLiteral("Clay"), 0.5, 12.0, 0.001, 0.3, rgbColor(0, 128, 0), 1, 0,
                                 QStringLiteral("K_CLAY"), QStringLiteral("__NONE__"), 1, 0}));
    // The caller drops the solution after its redraw.
    EXPECT_TRUE(result.invalidate);
    EXPECT_EQ(h.invalidated, 0);
    EXPECT_EQ(h.shown, 1);
}

TEST_F(SharedBoundaryEntries, AnInhomogeneityOfTwoVerticesLeavesNoRows)
{
    prompter.expectMessage(QString(),
                           QStringLiteral("Not enough vertices to complete the current inhomogeneity!\r"
                                          "You must add at least 2 vertices to create this element."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(inho("Thin", {{20, 20}, {100, 20}}), 0);
    // A stored inhomogeneity has rows in all three tables, so a refusal is checked in all three
    // for leftovers.
    for (const char *table : {"Polygons", "Vertices", "Inhomogeneities"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

TEST_F(SharedBoundaryEntries, CtrlPressTakesTheExactPlaceOfAnotherInhomogeneitysVertex)
{
    // Odd fractions, so a snapped coordinate cannot be mistaken for the round one that was
    // pressed.
    const std::int32_t a = inho("A", {{20, 20}, {100.37, 20.21}, {100.37, 100.44}, {20, 100}});
    ASSERT_NE(a, 0);
    // Also a line-sink vertex near (150, 150), to which an inhomogeneity never snaps.
    StringEntry river;
    LinesinkProperties brook;
    brook.Label = QStringLiteral("Brook");
    river.startLinesink(brook);
    EXPECT_NE(enter(river, {{150, 150}, {190, 190}}), 0);

    // The presses near a vertex are all within the tolerance, so other rules decide. (102, 99) is
    // about 4.7 squared units from (100.37, 100.44) and stays put only for want of Ctrl; (151,
    // 151) is 2 from the line-sink vertex and stays put because that is no inhomogeneity.
    struct Case
    {
        const char *what;
        Press press;
        QPointF stored;
    } const cases[] = {
        {"near a vertex of another inhomogeneity", {102, 21, true}, {100.37, 20.21}},
        {"the same without Ctrl", {102, 99, false}, {102, 99}},
        {"near the other's vertex with Ctrl", {101, 102, true}, {100.37, 100.44}},
        {"near a line-sink vertex", {151, 151, true}, {151, 151}},
        {"near nothing", {170, 60, true}, {170, 60}},
    };
    for (const Case &c : cases) {
        InhomogeneityProperties p;
        p.Label = QString::fromLatin1(c.what);
        StringEntry entry;
        entry.startInhomogeneity(p);
        // The first vertex is never snapped, Ctrl or not.
        entry.addVertex(ctx(), MapPoint{19, 21}, true, kTolerance);
        // A's vertex (20, 20) is just 2 squared units away, so distance alone would have allowed a
        // snap.
        EXPECT_EQ(entry.vertices().first().X, 19) << c.what;
        entry.addVertex(ctx(), MapPoint{c.press.x, c.press.y}, c.press.ctrl, kTolerance);
        EXPECT_EQ(QPointF(entry.vertices().last().X, entry.vertices().last().Y), c.stored) << c.what;
        // The flag describes the latest press: true when the stored place differs from the pressed
        // one.
        EXPECT_EQ(entry.lastSnapped(), c.stored != QPointF(c.press.x, c.press.y)) << c.what;
        // Dropping the entry keeps the database the same for the next case, with A and Brook as
        // the only strings.
        entry.cancel();
    }
}

TEST_F(SharedBoundaryEntries, NeighboursSharingAnEdgeKeepTheirSharedVertices)
{
    const std::int32_t a = inho("West", {{20, 20}, {100.37, 20.21}, {100.37, 100.44}, {20, 100}});
    // The east zone is entered along the west zone's edge with Ctrl.
    const std::int32_t b =
        inho("East", {{180, 20}, {101, 21, true}, {99, 101, true}, {180, 100}}, rgbColor(0, 0, 128));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // The presses (101, 21) and (99, 101) are about 1.0 and 2.2 squared units from the west zone's
    // corners. Both move onto them, so the zones share the edge without a gap or an overlap.
    const QList<QPointF> east = ring(b);
    EXPECT_EQ(east, (QList<QPointF>{{180, 20}, {100.37, 20.21}, {100.37, 100.44}, {180, 100}}));
    // Each keeps its own row at the shared place.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE X = 100.37 AND Y = 20.21")).toInt(), 2);

    // The grey double-size diamond marks a shared vertex only when asked for.
    const QRgb grey = rgb(128, 128, 128);
    // Entering the zones has already painted the canvas; it is cleared so that the probes see this
    // redraw alone.
    box->clear();
    ElemDrawAllInhos(ctx());
    EXPECT_NE(at(100.37 + 3, 20.21 + 3), grey);
    box->clear();
    display.showInhoVertices = true;
    ElemDrawAllInhos(ctx());
    EXPECT_EQ(at(100.37 + 3, 20.21 + 3), grey); // the big diamond reaches beyond the small one
    EXPECT_NE(at(180 + 3, 20 + 3), grey);       // an unshared vertex has none
}

TEST_F(SharedBoundaryEntries, SelectedInhomogeneityShowsItsPickedSegmentInYellow)
{
    const std::int32_t a = inho("A", {{20, 20}, {100, 20}, {100, 100}, {20, 100}});
    const QList<VertexRow> vs = loadVertices(db, a);
    // The picked vertex names the segment that starts at it. For the last vertex (20, 100) that is
    // the edge back to (20, 20), whose middle (20, 60) is probed below.
    ElemDrawInho(ctx(), a, DrawSelected, false, 0, vs.last().VID);
    // The last vertex picked: the closing segment is the yellow one.
    EXPECT_EQ(at(20, 60), rgb(255, 255, 0));
    EXPECT_EQ(at(60, 20), rgb(255, 0, 0));
    // The red segments cover part of the diamond at (100, 100), so black pixels are counted in a 7
    // by 7 patch rather than one being probed.
    int black = 0; // the vertex diamonds, under the segments
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            black += at(100 + dx, 100 + dy) == rgb(0, 0, 0);
    EXPECT_GT(black, 4);
    box->clear();
    // Erasing on a cleared canvas has to leave it blank: any stroke not in the background colour
    // would show.
    ElemDrawInho(ctx(), a, DrawErase, false, 0);
    EXPECT_TRUE(blank());
}

TEST_F(SharedBoundaryEntries, HydrologicUnitNamesAreUniqueWhateverTheirCase)
{
    ASSERT_NE(domain(DomainKind::Unit, QStringLiteral("Basin"), {{50, 50}, {150, 50}, {150, 150}}), 0);
    // BASIN clashes with the stored Basin and leads to a second question. The apostrophe in the
    // other name also checks that the search for duplicates copes with a quote in a label.
    std::deque<std::optional<NamedFeature>> answers{NamedFeature{QStringLiteral("BASIN"), 1},
                                                    NamedFeature{QStringLiteral("Ridge's"), 2}};
    QList<NamedFeaturePreset> presets;
    // Hands out one answer per call and keeps what it was shown. There are two answers, so
    // ModelAddDomain has to stop asking once a label is accepted.
    const NamedFeatureDialog dialog = [&](const NamedFeaturePreset &preset) {
        presets << preset;
        auto a = answers.front();
        answers.pop_front();
        return a;
    };
    prompter.expectMessage(QStringLiteral("Non-unique label"),
                           QStringLiteral("A Hydrologic Unit Boundary with that label already exists!\r\n"
                                          "Please choose another name."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    const auto accepted = ModelAddDomain(db, prompter, dialog);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Label, QStringLiteral("Ridge's"));
    // The second question starts blank again instead of repeating the refused BASIN.
    ASSERT_EQ(presets.size(), 2);
    for (const NamedFeaturePreset &p : presets) {
        EXPECT_EQ(p.Prompt, QStringLiteral("Domain Properties"));
        EXPECT_TRUE(p.Label.isEmpty());
        EXPECT_EQ(p.color, 0);
        EXPECT_EQ(p.helpContext, 11003);
    }
    // The boundaries' dialogs carry the unit's label, fixed.
    const auto farField = ModelAddFarFieldBoundary(QStringLiteral("Basin"), [](const NamedFeaturePreset &p) {
        EXPECT_EQ(p.Prompt, QStringLiteral("Farfield Properties"));
        // The label is what links a boundary to its unit, so the user must not be able to change
        // it.
        EXPECT_FALSE(p.labelEditable);
        return std::optional<NamedFeature>(NamedFeature{p.Label, 0});
    });
    EXPECT_EQ(farField->Label, QStringLiteral("Far_Field_Basin"));
    const auto model = ModelAddModelBoundary(QStringLiteral("Basin"), [](const NamedFeaturePreset &p) {
        EXPECT_EQ(p.Prompt, QStringLiteral("Model Boundary Properties"));
        return std::optional<NamedFeature>(NamedFeature{p.Label, 0});
    });
    EXPECT_EQ(model->Label, QStringLiteral("Model_Basin"));
}

TEST_F(SharedBoundaryEntries, BoundariesMustEncloseWhatTheyBound)
{
    const std::int32_t unit = domain(DomainKind::Unit, QStringLiteral("U"), {{80, 80}, {120, 80}, {120, 120}, {80, 120}});
    ASSERT_NE(unit, 0);
    // A unit is told from a far-field boundary by these flags: 0 and 1 here, while
    // FarFieldBoundary is 1 for the far field stored below.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT FarFieldBoundary, NearFieldHU FROM Domains WHERE PID = ?"), {unit}),
              (QVariantList{0, 1}));

    // A far-field boundary that cuts the unit is refused and to be entered again.
    prompter.expectMessage(QStringLiteral("Please Re-enter FarField Boundary"),
                           QStringLiteral("The Hydrologic Unit Boundary 'U' is not inside the\r"
                                          "FarField boundary which you just entered.\r"
                                          "Or the FarField Boundary is not inside the Model Boundary.\r\r"
                                          "Please Re-enter the FarField boundary."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    StringEntry entry;
    entry.startDomain(DomainKind::FarField, NamedFeature{farFieldLabel(QStringLiteral("U")), 0});
    EXPECT_EQ(entry.activity(), QStringLiteral("Specify FarField Boundary"));
    // The rectangle starts at x = 90 while the unit starts at x = 80, so the unit's corners (80,
    // 80) and (80, 120) stay outside.
    for (const Press &p : {Press{90, 60}, Press{140, 60}, Press{140, 140}, Press{90, 140}})
        entry.addVertex(ctx(), MapPoint{p.x, p.y}, false, kTolerance);
    Hooks h;
    auto result = entry.finish(db, prompter, h.hooks);
    EXPECT_FALSE(result.stored);
    // The kind and the unit's label give the caller what it needs to start the same entry again.
    // The refused presses leave no rows, so both counts stay at the unit's own 1.
    EXPECT_TRUE(result.reenterBoundary);
    EXPECT_EQ(result.domainKind, DomainKind::FarField);
    EXPECT_EQ(result.unitLabel, QStringLiteral("U"));
    EXPECT_EQ(count(QStringLiteral("Domains")), 1);
    EXPECT_EQ(count(QStringLiteral("Polygons")), 1);

    // One that encloses it is stored; a Domains polygon leaves the solution alone.
    const std::int32_t ff = domain(DomainKind::FarField, farFieldLabel(QStringLiteral("U")),
                                   {{60, 60}, {140, 60}, {140, 140}, {60, 140}});
    ASSERT_NE(ff, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FarFieldBoundary FROM Domains WHERE PID = ?"), {ff}).toInt(), 1);

    // The model boundary must enclose the far-field boundary; a Ctrl+press
    // takes a far-field vertex's exact place.
    prompter.expectMessage(QStringLiteral("Please Re-enter FarField Boundary"),
                           QStringLiteral("The Farfield Boundary  'Far_Field_U' is not inside the\r"
                                          "Model boundary which you just entered.\r\r"
                                          "Please Re-enter the Model boundary."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // This triangle ends at x = 100 while the far field reaches 140, so it cannot enclose it.
    EXPECT_EQ(domain(DomainKind::Model, modelBoundaryLabel(QStringLiteral("U")), {{10, 10}, {100, 10}, {100, 190}}),
              0);
    StringEntry model;
    model.startDomain(DomainKind::Model, NamedFeature{modelBoundaryLabel(QStringLiteral("U")), 0});
    // The press at (61, 141) is 2 squared units from the far field's corner (60, 140) and lands on
    // it. Touching the far field at that corner still counts as enclosing it.
    const std::int32_t mb = enter(model, {{20, 20}, {180, 20}, {180, 180}, {61, 141, true}, {20, 180}}, &h);
    ASSERT_NE(mb, 0);
    EXPECT_EQ(ring(mb)[3], QPointF(60, 140));
    EXPECT_EQ(h.invalidated, 0);
}

TEST_F(SharedBoundaryEntries, DomainLayerFollowsTheHydrologicUnitSwitches)
{
    domain(DomainKind::Unit, QStringLiteral("U"), {{80, 80}, {120, 80}, {120, 120}, {80, 120}});
    domain(DomainKind::FarField, farFieldLabel(QStringLiteral("U")), {{40, 40}, {160, 40}, {160, 160}, {40, 160}});
    const QRgb blue = rgb(0, 0, 255);
    // All four combinations, so that neither switch can hide or show the other kind of boundary.
    struct Case
    {
        bool units;
        bool farFields;
        bool unitShown;
        bool farFieldShown;
    } const cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false},
                       {false, false, false, false}};
    for (const Case &c : cases) {
        box->clear();
        display.showUnitBoundaries = c.units;
        display.showFarFieldBoundaries = c.farFields;
        ModelDrawAllDomains(ctx());
        // (100, 80) lies on an edge of the unit and (100, 40) on one of the far field, so one
        // probe can't pick up the other boundary.
        EXPECT_EQ(at(100, 80) == blue, c.unitShown) << c.units << c.farFields;
        EXPECT_EQ(at(100, 40) == blue, c.farFieldShown) << c.units << c.farFields;
    }
    // A Domains polygon that does not exist is a failure of its own drawing.
    expectFailureBox(QStringLiteral("ModelDrawDomain"), QStringLiteral("No current record."));
    ModelDrawDomain(ctx(), 999, DrawNormal, 0, false);
}

TEST_F(SharedBoundaryEntries, FluxLineIsStoredWithItsNoteAndDrawnDotted)
{
    StringEntry entry;
    entry.startFluxInspect(NamedFeature{QStringLiteral("Section A"), 0});
    EXPECT_EQ(entry.mouseAction(), 23);
    EXPECT_EQ(entry.activity(), QStringLiteral("Add Flux"));
    // The note comes up during finish. Storing the line does not call the invalidation hook, so
    // the user is asked to solve for its results.
    prompter.expectMessage(QStringLiteral("Please Note"),
                           QStringLiteral("To inspect results for the new inspection line, please click solve"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    Hooks h;
    const std::int32_t pid = enter(entry, {{20, 100}, {100, 100}, {180, 60}}, &h);
    ASSERT_NE(pid, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Label FROM FluxInspect WHERE PID = ?"), {pid}).toString(),
              QStringLiteral("Section A"));
    EXPECT_EQ(seqs(pid), (QList<std::int32_t>{1, 101, 201}));
    EXPECT_EQ(h.invalidated, 0);

    box->clear();
    ModelDrawAllFluxInspect(ctx());
    const QRgb magenta = rgb(128, 0, 128);
    EXPECT_EQ(at(20, 100), magenta); // start marker
    int onLine = 0;
    // Covers 50 pixels of the level first segment, well away from the start marker at x = 20; a
    // solid line would give 50.
    for (int x = 40; x < 90; ++x)
        onLine += at(x, 100) == magenta;
    EXPECT_GT(onLine, 10); // dotted: some pixels, not all
    EXPECT_LT(onLine, 50);
    // Erased, the start marker's outer diamond stays magenta.
    box->clear();
    ModelDrawFluxInspect(ctx(), pid, DrawErase);
    // Counts over 19 by 19 pixels around the start, so the test does not depend on the exact
    // outline of the diamond.
    int outer = 0;
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy)
            outer += at(20 + dx, 100 + dy) == magenta;
    EXPECT_GT(outer, 8);
    // The second vertex lies on the line itself, which must leave no colour behind.
    EXPECT_EQ(at(100, 100), rgb(255, 255, 255));
}

TEST_F(SharedBoundaryEntries, ProtectionAreaIsClosedAfterEntryAndFollowsItsLayer)
{
    StringEntry entry;
    entry.startCapzone(NamedFeature{QStringLiteral("Wellfield"), 0});
    EXPECT_EQ(entry.mouseAction(), 24);
    EXPECT_EQ(entry.activity(), QStringLiteral("Add Flux"));
    for (const Press &p : {Press{20, 20}, Press{100, 20}, Press{100, 100}})
        entry.addVertex(ctx(), MapPoint{p.x, p.y}, false, kTolerance);
    const QRgb blue = rgb(0, 0, 255);
    EXPECT_EQ(at(60, 20), blue);
    EXPECT_NE(at(60, 60), blue); // open while entered
    Hooks h;
    const auto result = entry.finish(db, prompter, h.hooks);
    ASSERT_TRUE(result.stored);
    EXPECT_EQ(h.invalidated, 0);
    box->clear();
    ModelDrawAllCapzones(ctx());
    // The middle of the edge from (100, 100) back to (20, 20): the layer's drawing adds it,
    // although it was missing during entry.
    EXPECT_EQ(at(60, 60), blue); // closed
    box->clear();
    // The canvas is cleared before the switch is turned off, so a blank result means that the
    // layer drew nothing.
    display.showCapzones = false;
    ModelDrawAllCapzones(ctx());
    EXPECT_TRUE(blank());
}

} // namespace
} // namespace quarn
