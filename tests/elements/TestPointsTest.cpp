/*
 * Covers test points from the press to the drawn layer. ModelAddTestPoint shows a provisional
 * symbol, asks a dialog callback and on OK stores a vertex together with a test point row;
 * storeTestPoint does the storing alone. The scale, text and colour helpers are checked on their
 * own first. The layer test then joins stored points with rows put straight into TPResults, so no
 * solve has to run.
 */
#include "elements/TestPoints.h"

#include "ElementFixture.h"

namespace quarn {
namespace {

using TestPoints = test::ElementFixture;

TEST_F(TestPoints, OkStoresTheRowWithTheWeightsOfItsType)
{
    struct Case
    {
        const char *type;
        double pest, ucode;
    };
    // The weights come from the type chosen in the dialog, not from the Piezometer the dialog
    // opens with; the gage shows this, as its weights are far smaller.
    const Case cases[] = {{"Piezometer", 1, 10}, {"Gage", 0.0001, 0.1}, {"Lake Stage", 1, 10}};
    int n = 0;
    for (const Case &c : cases) {
        TestPointProperties shown;
        // The callback receives the point with the press as its position and returns the edited
        // copy. Keeping what it was shown in a separate variable lets the test check the defaults
        // after the edit.
        const std::int32_t vid = ModelAddTestPoint(ctx(), MapPoint{50, 60}, [&](const TestPointProperties &p) {
            shown = p;
            TestPointProperties t = p;
            t.Label = QStringLiteral("TP%1").arg(++n);
            t.TType = QString::fromLatin1(c.type);
            t.ObsHead = 4.5;
            t.Y = 80; // edited in the dialog
            return std::optional(t);
        });
        ASSERT_GT(vid, 0);
        EXPECT_EQ(shown.X, 50);
        EXPECT_EQ(shown.TType, QStringLiteral("Piezometer"));
        // The position lives in Vertices and the rest in TestPoints, joined by VID. The vertex
        // belongs to no real polygon and is stored under PID -1 with Seq 0.
        EXPECT_EQ(db.firstRow(QStringLiteral("SELECT Vertices.PID, Vertices.Seq, Vertices.Y, Type, ObsHead, PESTWeight, "
                                             "UCODEWeight FROM Vertices, TestPoints WHERE Vertices.VID = TestPoints.VID "
                                             "AND TestPoints.VID = ?"),
                              {vid}),
                  (QVariantList{-1, 0, 80.0, QString::fromLatin1(c.type), 4.5, c.pest, c.ucode}));
    }
    // The provisional symbol at the press is gone; the point is drawn where the dialog put it.
    EXPECT_EQ(at(50, 60), rgb(255, 255, 255));
    EXPECT_NE(at(50, 80), rgb(255, 255, 255));
}

TEST_F(TestPoints, CancelLeavesNoRowAndNoSymbol)
{
    // Cancel is an empty optional, and the return value is then 0 in place of a VID.
    EXPECT_EQ(ModelAddTestPoint(ctx(), MapPoint{50, 60},
                                [](const TestPointProperties &) { return std::optional<TestPointProperties>(); }),
              0);
    EXPECT_EQ(count(QStringLiteral("TestPoints")) + count(QStringLiteral("Vertices")), 0);
    // The whole image is checked, since the provisional symbol was already drawn when the dialog
    // was asked and has to be taken away again.
    EXPECT_TRUE(blank());
}

TEST_F(TestPoints, ScaleOfTheRelativeError)
{
    struct Case
    {
        double model, observed;
        const char *type;
        // The scale is 5 x relative error / full scale, cut to -5 .. 5. For -105 against -100 the
        // residual is -5, but -5 / -100 is +5 %, so the scale is +2.5.
        double scale;
    };
    // Full scale: 10 % piezometers, 50 % gages, 10 % lake stages.
    const Case cases[] = {
        {5, 0, "Piezometer", 0},       // no observation: scale 0
        {105, 100, "Piezometer", 2.5}, // 5 % of 10 %
        {150, 100, "Piezometer", 5},   // beyond full scale: 5, never more
        {50, 100, "Piezometer", -5},
        {125, 100, "Gage", 2.5},
        {-105, -100, "Lake Stage", 2.5}, // follows the relative error, not the residual
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(testPointScale(display, c.model, c.observed, QString::fromLatin1(c.type)), c.scale);
}

TEST_F(TestPoints, ResidualTextAndColours)
{
    // Two decimals and an explicit plus for positive values; zero carries no sign.
    EXPECT_EQ(residualText(1.234), QStringLiteral("+1.23"));
    EXPECT_EQ(residualText(0), QStringLiteral("0.00"));
    EXPECT_EQ(residualText(-12345.678), QStringLiteral("-12345.68"));
    struct Case
    {
        const char *type;
        double r;
        ColorRef colour;
    };
    // Each type has one colour for a residual above 0 and another for the rest, so 0 counts with
    // the negative ones.
    const Case cases[] = {
        {"Piezometer", 1, rgbColor(0, 128, 0)},   {"Piezometer", 0, rgbColor(128, 0, 0)},
        {"Gage", 1, rgbColor(0, 64, 128)},        {"Gage", -1, rgbColor(0, 255, 255)},
        {"Lake Stage", 1, rgbColor(128, 255, 128)}, {"Lake Stage", 0, rgbColor(255, 128, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(testPointColor(ctx(), c.r, 1, QString::fromLatin1(c.type)), c.colour) << c.type << c.r;
    // With 2 or 4 as the third argument the colour no longer follows the residual: this gage would
    // have the colour of a positive one with 1 there.
    EXPECT_EQ(testPointColor(ctx(), 1, 2, QStringLiteral("Gage")), rgbColor(255, 0, 0));
    EXPECT_EQ(testPointColor(ctx(), 1, 4, QStringLiteral("Gage")), rgbColor(0, 0, 0));
}

TEST_F(TestPoints, LayerWithResidualsAndPointsAddedAfterTheSolve)
{
    TestPointProperties piezo;
    piezo.X = 40;
    piezo.Y = 100;
    piezo.ObsHead = 10;
    // The returned id is the VID, which ties the result rows below to their points.
    const std::int32_t a = storeTestPoint(db, piezo, prompter);
    TestPointProperties gage;
    gage.X = 100;
    gage.Y = 100;
    gage.TType = QStringLiteral("Gage");
    gage.ObsStreamFlow = 100;
    const std::int32_t b = storeTestPoint(db, gage, prompter);
    // This point gets no row in TPResults, as if it had been added after the last solve.
    TestPointProperties later;
    later.X = 160;
    later.Y = 100;
    storeTestPoint(db, later, prompter);
    db.execute(QStringLiteral("INSERT INTO TPResults (VID, ObsHead, ModelHead, Difference, X, Y, ObsStreamFlow, ModelFlow, "
                              "Type) VALUES (?, 10, 10.5, 0.5, 40, 100, 0, 0, 'Piezometer')"),
               {a});
    // The heads in this row, 99 against 0, would give a positive residual, while the flows, 80
    // against 100, give a negative one. The colour therefore shows which pair was compared.
    db.execute(QStringLiteral("INSERT INTO TPResults (VID, ObsHead, ModelHead, Difference, X, Y, ObsStreamFlow, ModelFlow, "
                              "Type) VALUES (?, 0, 99, 0, 100, 100, 100, 80, 'Gage')"),
               {b});
    // Without a valid solution every point is the plain symbol in its r <= 0 colour.
    ModelDrawAllTestPoints(ctx());
    EXPECT_EQ(at(40, 100), rgb(128, 0, 0));
    EXPECT_EQ(at(100, 100), rgb(0, 255, 255));
    box->clear();
    display.validSolution = true;
    // Mode 3 is what the scaling menu gives for numerical values together with a piezometer tick.
    display.tpMode = 3;
    ModelDrawAllTestPoints(ctx());
    EXPECT_EQ(at(40, 100), rgb(0, 128, 0));    // model above observation
    EXPECT_EQ(at(100, 100), rgb(0, 255, 255)); // the gage is compared on flow: 80 < 100
    EXPECT_EQ(at(160, 100), rgb(128, 0, 0));   // no result yet
    // "Show Test Points" off: nothing, also with a valid solution.
    box->clear();
    display.showTestPoints = false;
    ModelDrawAllTestPoints(ctx());
    EXPECT_TRUE(blank());
}

} // namespace
} // namespace quarn
