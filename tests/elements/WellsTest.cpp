/*
 * Takes a well from the map click to the stored rows and the drawn picture. The dialog is a
 * callback that receives the presets and returns the edited well, or an empty optional for a
 * cancel, so the tests play both outcomes without a window. Storing writes a vertex first and then
 * the Wells row that carries its VID, and the tests demand both rows or neither. Drawing is judged
 * by single pixels of the fixture's box, which has to be cleared between two drawings.
 */
#include "elements/Wells.h"

#include "ElementFixture.h"
#include "db/DbErrors.h"
#include "elements/VertexRecords.h"

namespace quarn {
namespace {

using Wells = test::ElementFixture;

TEST_F(Wells, OkStoresTheVertexAndEveryFieldAtTheDialogsPosition)
{
    WellPresetInput input;
    input.aquiferBase = 5;
    input.aquiferThickness = 20;
    WellProperties shown;
    // Counting instead of setting a flag shows that each hook runs exactly once for one stored
    // well.
    int invalidated = 0, layerOn = 0;
    ElementEditHooks hooks;
    hooks.invalidateSolution = [&] { ++invalidated; };
    hooks.showElementsLayer = [&] { ++layerOn; };
    const std::int32_t vid = ElemAddWell(ctx(), MapPoint{50, 50}, input,
                                         [&](const WellProperties &preset) {
                                             // The presets exist only while the callback runs, so
                                             // a copy is kept for the checks after the call.
                                             shown = preset;
                                             // Starting from the preset lets fields the dialog
                                             // does not touch reach the database: Y stays 50,
                                             // TopElev 25 and BottomElev 5.
                                             WellProperties w = preset;
                                             w.Label = QStringLiteral("PW-1");
                                             w.X = 120; // edited in the dialog
                                             w.Head = -250;
                                             w.Radius = 10;
                                             w.Setback = 30;
                                             w.NParticles = 12;
                                             return std::optional(w);
                                         },
                                         hooks);
    ASSERT_GT(vid, 0);
    // Presets: discharge-specified, radius 1, screen from base to top, no setback.
    EXPECT_EQ(shown.X, 50);
    EXPECT_EQ(shown.Radius, 1);
    EXPECT_EQ(shown.BottomElev, 5);
    // Base 5 plus thickness 20.
    EXPECT_EQ(shown.TopElev, 25);
    EXPECT_EQ(shown.StartElev, 5);
    EXPECT_EQ(shown.Setback, 0);
    EXPECT_EQ(shown.HeadSpecified, 0);

    const QVariantList v = db.firstRow(QStringLiteral("SELECT PID, Seq, X, Y FROM Vertices WHERE VID = ?"), {vid});
    // A well belongs to no polygon, so its vertex has PID -1 and Seq 0.
    EXPECT_EQ(v.value(0).toInt(), -1);
    EXPECT_EQ(v.value(1).toInt(), 0);
    // X comes from the dialog, not from the click at 50, while Y was left as clicked.
    EXPECT_EQ(v.value(2).toDouble(), 120);
    EXPECT_EQ(v.value(3).toDouble(), 50);
    const QVariantList w = db.firstRow(
        QStringLiteral("SELECT Label, Head, Radius, Setback, NParticles, TopElev, BottomElev, Cyclic FROM Wells WHERE VID = ?"),
        {vid});
    EXPECT_EQ(w.value(0).toString(), QStringLiteral("PW-1"));
    EXPECT_EQ(w.value(1).toDouble(), -250);
    EXPECT_EQ(w.value(2).toDouble(), 10);
    EXPECT_EQ(w.value(3).toDouble(), 30);
    EXPECT_EQ(w.value(4).toInt(), 12);
    EXPECT_EQ(w.value(5).toDouble(), 25);
    EXPECT_EQ(w.value(6).toDouble(), 5);
    EXPECT_EQ(w.value(7).toInt(), 0);
    EXPECT_EQ(invalidated, 1);
    EXPECT_EQ(layerOn, 1);
    // Drawn at the edited position; the provisional marker at the click is gone.
    EXPECT_EQ(at(120, 50), rgb(128, 0, 128));
    EXPECT_EQ(at(50, 50), rgb(255, 255, 255));
    // The setback circle (30 units) and the radius circle (10 units).
    EXPECT_EQ(at(150, 50), rgb(128, 0, 128));
    // The circles are centred on the edited X: 120 + 30 = 150 for the pixel above and 120 + 10 =
    // 130 for this one.
    EXPECT_EQ(at(130, 50), rgb(128, 0, 128));
}

TEST_F(Wells, CancelStoresNothingAndLeavesNoMarker)
{
    int invalidated = 0;
    ElementEditHooks hooks;
    hooks.invalidateSolution = [&] { ++invalidated; };
    bool markerShown = false;
    EXPECT_EQ(ElemAddWell(ctx(), MapPoint{50, 50}, {},
                          [&](const WellProperties &) {
                              // The marker can only be seen from inside the callback, because it
                              // is drawn before the dialog opens and removed once the dialog
                              // returns.
                              markerShown = at(50, 50) == rgb(128, 0, 128);
                              return std::optional<WellProperties>();
                          },
                          hooks),
              0);
    EXPECT_TRUE(markerShown);
    // The click marker has been painted over, so the cancel leaves the map as it was.
    EXPECT_TRUE(blank());
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);
    EXPECT_EQ(invalidated, 0);
}

TEST_F(Wells, AFailurePartWayLeavesNoRow)
{
    // The label does not fit its 32 characters: the row is refused after the
    // vertex was added, and the vertex goes with it.
    expectFailureBox(QStringLiteral("ElemAddWell"), tooLongMessage());
    int invalidated = 0;
    ElementEditHooks hooks;
    hooks.invalidateSolution = [&] { ++invalidated; };
    EXPECT_EQ(ElemAddWell(ctx(), MapPoint{50, 50}, {},
                          [](const WellProperties &p) {
                              WellProperties w = p;
                              // One character more than the column takes.
                              w.Label = QString(33, QLatin1Char('W'));
                              return std::optional(w);
                          },
                          hooks),
              0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);
    // The hook belongs to a successful add only: a refused well leaves the present solution valid.
    EXPECT_EQ(invalidated, 0);
    // A vertex that cannot be stored: its own box, and no Wells row.
    WellProperties bad;
    bad.X = std::numeric_limits<double>::quiet_NaN();
    expectFailureBox(QStringLiteral("ElemAddVertex"), requiredMessage(QStringLiteral("Vertices"), QStringLiteral("X")));
    // This calls the storing step directly, without dialog or marker. The failed vertex ends it
    // with 0, so no Wells row can refer to a vertex that does not exist.
    EXPECT_EQ(storeWell(db, bad, prompter), 0);
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);
}

TEST_F(Wells, ColourByKindAndMode)
{
    struct Case
    {
        std::int32_t pp, transient;
        int mode;
        QRgb colour;
    };
    // The last case has partial penetration set and is still black, so in mode 5 the mode decides
    // before the kind does.
    const Case cases[] = {
        {1, 1, 1, rgb(43, 230, 210)}, // partial penetration is tested first
        {0, 1, 1, rgb(255, 255, 0)},
        {0, 0, 1, rgb(128, 0, 128)},
        {0, 0, 2, rgb(255, 0, 0)},
        {0, 0, 4, rgb(0, 255, 0)},
        {1, 0, 5, rgb(0, 0, 0)},
    };
    for (const Case &c : cases) {
        box->clear();
        // The two zeros are the setback and the radius, in that order. With no circles around it,
        // the pixel read is that of the well's own marker.
        ElemDrawWell(ctx(), 100, 100, 0, 0, c.pp, c.transient, c.mode);
        EXPECT_EQ(at(100, 100), c.colour) << c.pp << c.transient << c.mode;
    }
}

TEST_F(Wells, CirclesInComputationUnitsAndTheSetbackDotted)
{
    ElementDrawContext c = ctx();
    c.basemapConvert = 0.5; // two computation units per map unit: radius 40 -> 80 map units
    // 40 / 0.5 = 80, so the circle crosses this row at 100 + 80 = 180. Left unconverted it would
    // pass through 140, which has to stay white.
    ElemDrawWell(c, 100, 100, 0, 40, 0, 0, 1);
    EXPECT_EQ(at(180, 100), rgb(128, 0, 128));
    EXPECT_EQ(at(140, 100), rgb(255, 255, 255));
    box->clear();
    ElemDrawWell(c, 100, 100, 40, 0, 0, 0, 1);
    // A dotted circle leaves gaps: fewer painted pixels than the solid one.
    box->endPainting();
    // Counts every pixel that is not white. It reads the image itself, so painting is ended before
    // each count.
    const auto paintedCount = [&] {
        int n = 0;
        for (int y = 0; y < box->height(); ++y)
            for (int x = 0; x < box->width(); ++x)
                n += test::pixel(box->image(), x, y) != 0xFFFFFFu;
        return n;
    };
    const int dotted = paintedCount();
    // Otherwise the second count would include the dotted circle as well.
    box->clear();
    ElemDrawWell(c, 100, 100, 0, 40, 0, 0, 1);
    box->endPainting();
    // Both circles have the same size and centre, so only the line style can make the counts
    // differ.
    EXPECT_LT(dotted, paintedCount());
}

TEST_F(Wells, SolvedHeadBelowMinus1000DrawsGreenOnlyWithAValidSolution)
{
    // Without circles the wells, at least 20 units apart, cannot paint over each other's centres.
    auto well = [&](double x) {
        WellProperties w;
        w.X = x;
        w.Y = 100;
        w.Radius = 0;
        w.Setback = 0;
        return storeWell(db, w, prompter);
    };
    const std::int32_t a = well(40), b = well(100), c = well(160);
    well(180); // no result row
    // A result finds its well through QuarnLabel, which is built from the VID. The zero
    // coordinates play no part in the match.
    auto result = [&](std::int32_t vid, double head) {
        db.execute(QStringLiteral("INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, Discharge, "
                                  "Head) VALUES ('w', ?, 0, 0, 0, 0, 0, ?)"),
                   {wellSolverLabel(vid), head});
    };
    result(a, -1000);
    // The limit is strict: -1000 itself keeps the usual colour and -1000.5 turns green.
    result(b, -1000.5);
    result(c, 12);
    // The VID is padded with zeros to six digits.
    EXPECT_EQ(wellSolverLabel(42), QStringLiteral("WL_000042"));
    display.validSolution = true;
    ElemDrawAllWells(ctx());
    EXPECT_EQ(at(40, 100), rgb(128, 0, 128));
    EXPECT_EQ(at(100, 100), rgb(0, 255, 0));
    EXPECT_EQ(at(160, 100), rgb(128, 0, 128));
    EXPECT_EQ(at(180, 100), rgb(128, 0, 128));
    box->clear();
    // The result rows stay in the table, so the flag alone makes the drawing ignore them.
    display.validSolution = false;
    ElemDrawAllWells(ctx());
    EXPECT_EQ(at(100, 100), rgb(128, 0, 128));
}

TEST_F(Wells, ScreenBottomIsTheBaseOfTheSmallestInhomogeneityAround)
{
    auto square = [&](double half, double bottom) {
        const std::int32_t pid = ElemAddPolygon(db, true);
        db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, BottomElevation, ChangeB) VALUES (?, ?, ?, 1)"),
                   {pid, QStringLiteral("I%1").arg(pid), bottom});
        // Each polygon starts its own counter, so the corners get 1, 101, 201 and 301 and load in
        // ring order.
        std::int32_t next = 1;
        for (auto [x, y] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
            ElemAddVertex(db, 100 + x, 100 + y, pid, -1, next, prompter);
    };
    // The large square spans 20 to 180 both ways and the small one 80 to 120. The large one is
    // entered first, so taking the first match would give -20 at the centre instead of -35.
    square(80, -20);
    square(20, -35);
    WellPresetInput input;
    // This has to follow both squares, since the presets work on the loaded list and not on the
    // database.
    input.baseInhomogeneities = loadBaseInhomogeneities(db);
    ASSERT_EQ(input.baseInhomogeneities.size(), 2);
    EXPECT_EQ(wellPresets(MapPoint{100, 100}, input, prompter).BottomElev, -35);
    EXPECT_EQ(wellPresets(MapPoint{30, 100}, input, prompter).BottomElev, -20);
    // The point lies outside both squares, so the aquifer base applies, which is 0 in this input.
    EXPECT_EQ(wellPresets(MapPoint{1, 1}, input, prompter).BottomElev, 0);
}

} // namespace
} // namespace quarn
