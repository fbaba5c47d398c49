/*
 * Tests adding text labels and choosing which of them the layer shows. ModelAddText opens the
 * dialog callback over the last label's settings, and on OK stores a row, draws it and, for a
 * hydrography label, calls the hook that turns on that view item. ModelDrawAllText later filters
 * the stored rows by label type and by window width. Glyph shapes depend on the fonts installed,
 * so the tests look at painted areas and colours, not at exact pixels.
 */
#include "elements/TextLabels.h"

#include "ElementFixture.h"

namespace quarn {
namespace {

using TextLabels = test::ElementFixture;

TEST_F(TextLabels, OkStoresTheRowAtThePressAndDrawsIt)
{
    // Stands for the label entered before: its font is to be carried over to the new one, its text
    // is not.
    TextLabelProperties last;
    last.FntName = QStringLiteral("Arial");
    last.FntSize = 10.5;
    last.FntBold = true;
    last.Text = QStringLiteral("stale");
    TextLabelProperties shown;
    int hydro = 0;
    ElementEditHooks hooks;
    hooks.showHydrographyLabels = [&] { ++hydro; };
    EXPECT_TRUE(ModelAddText(ctx(), MapPoint{40, 100}, last,
                             [&](const TextLabelProperties &p) {
                                 shown = p;
                                 TextLabelProperties t = p;
                                 t.Text = QStringLiteral("Well field");
                                 return std::optional(t);
                             },
                             hooks));
    EXPECT_TRUE(shown.Text.isEmpty()); // the dialog opens with an empty text
    EXPECT_TRUE(shown.FntBold);        // over the last font
    // The size of 10.5 is stored as 10, because sizes are rounded to whole numbers with halves
    // going to the even one. ScalerX and LabelType keep their default of 0.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT Text, X, Y, ScalerX, FontName, FontSize, FontBold, FontItalic, "
                                         "FontUnderline, LabelType FROM TextLabels")),
              (QVariantList{QStringLiteral("Well field"), 40.0, 100.0, 0.0, QStringLiteral("Arial"), 10, true, false,
                            false, 0}));
    // The label is of type 0, so the hydrography view item is left alone.
    EXPECT_EQ(hydro, 0);
    const QRect r = painted();
    // A null rectangle would mean that nothing was painted, and the bounds below would then say
    // nothing about the label.
    EXPECT_FALSE(r.isNull());
    EXPECT_GE(r.left(), 40);
    EXPECT_LE(r.bottom(), 100); // above the base line
}

TEST_F(TextLabels, HydrographyLabelTurnsItsViewItemOn)
{
    TextLabelProperties last;
    // Type 1 is a hydrography label; the type is taken over from the last label, as the dialog
    // does not touch it.
    last.LabelType = 1;
    int hydro = 0;
    ElementEditHooks hooks;
    hooks.showHydrographyLabels = [&] { ++hydro; };
    EXPECT_TRUE(ModelAddText(ctx(), MapPoint{40, 100}, last,
                             [](const TextLabelProperties &p) {
                                 TextLabelProperties t = p;
                                 t.Text = QStringLiteral("Fox River");
                                 return std::optional(t);
                             },
                             hooks));
    EXPECT_EQ(hydro, 1);
    // Painting is ended before the image is read pixel by pixel.
    box->endPainting();
    // One magenta pixel anywhere is enough, since where the strokes fall depends on the font.
    bool magenta = false;
    for (int y = 0; y < box->height(); ++y)
        for (int x = 0; x < box->width(); ++x)
            magenta |= test::pixel(box->image(), x, y) == rgb(255, 0, 255);
    EXPECT_TRUE(magenta);
}

TEST_F(TextLabels, CancelStoresAndDrawsNothing)
{
    TextLabelProperties last;
    // The hooks are left empty, so a cancelled label has to get by without them.
    EXPECT_FALSE(ModelAddText(ctx(), MapPoint{40, 100}, last,
                              [](const TextLabelProperties &) { return std::optional<TextLabelProperties>(); }, {}));
    EXPECT_EQ(count(QStringLiteral("TextLabels")), 0);
    EXPECT_TRUE(blank());
}

TEST_F(TextLabels, FontSizeRoundsHalfToEven)
{
    // Both halves go to the even neighbour, 10.5 down to 10 and 11.5 up to 12; rounding halves up
    // would give 11 for the first.
    EXPECT_EQ(labelFontSize(10.5), 10);
    EXPECT_EQ(labelFontSize(11.5), 12);
    EXPECT_EQ(labelFontSize(9.4), 9);
}

TEST_F(TextLabels, WhichLabelsTheLayerShows)
{
    // A plain label is drawn while a tenth of its scaler is less than the window width, whatever
    // the hydrography setting. A hydrography label depends on that setting alone.
    struct Case
    {
        double scalerX;
        int type;
        bool hydrographyShown;
        bool drawn;
    };
    // The window is 200 units wide.
    const Case cases[] = {
        {0, 0, false, true},
        {1999, 0, false, true},  // 199.9 < 200
        {2000, 0, false, false}, // 200 is not less than the width
        {0, 1, false, false},
        {0, 1, true, true},
        {5000, 1, true, true},   // a hydrography label ignores its scaler
    };
    for (const Case &c : cases) {
        // The table is emptied so that the one label inserted next decides whether anything is
        // painted.
        db.execute(QStringLiteral("DELETE FROM TextLabels"));
        // The row is inserted directly because ModelAddText would also draw the label and call the
        // hooks, and only the filter of the layer is wanted here.
        db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, ScalerX, FontName, FontSize, LabelType) "
                                  "VALUES ('Label', 50, 100, ?, 'Arial', 12, ?)"),
                   {c.scalerX, c.type});
        box->clear();
        display.showHydrographyLabels = c.hydrographyShown;
        ModelDrawAllText(ctx());
        EXPECT_EQ(!blank(), c.drawn) << c.scalerX << c.type << c.hydrographyShown;
    }
}

} // namespace
} // namespace quarn
