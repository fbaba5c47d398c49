// The results overlay: its modes, bar widths and colours, the dialog's
// ranges and proposals, its OK, and the bars on a small picture.

#include "results/display/ResultsOverlay.h"

#include "ScriptedPrompter.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

// The option has no effect while show is false, so the untouched settings read "off"; with show
// set, the option number picks the mode.
TEST(OverlaySettings, ModeFollowsTheShowBoxAndTheOption)
{
    ResultOverlaySettings s;
    EXPECT_EQ(s.LSMode(), QStringLiteral("off"));
    s.show = true;
    const char *modes[] = {"Head Error", "Strength", "Baseflow", "Streamflow", "Recharging", "Percolating"};
    for (int i = 0; i < 6; ++i) {
        s.option = i;
        EXPECT_EQ(s.LSMode(), QString::fromLatin1(modes[i]));
    }
    // The scale is kept as text and read by its leading number, so a trailing unit is tolerated.
    // Text without a number counts as 0, which means no bars.
    s.scaleText = QStringLiteral("12.5 m");
    EXPECT_DOUBLE_EQ(s.LSScaleMax(), 12.5);
    s.scaleText = QStringLiteral("abc");
    EXPECT_DOUBLE_EQ(s.LSScaleMax(), 0);
}

// The widths checked here fit 12 * |value| / scale + 0.05 points, held between 2 and 24: 0.5 on 10
// gives 0.65 and rises to 2, 25 on 10 gives 30.05 and drops to 24. A negative scale ends at the
// lower limit.
TEST(OverlayBars, WidthsAndColours)
{
    EXPECT_DOUBLE_EQ(overlayBarWidth(10, 10), 12.05);
    EXPECT_DOUBLE_EQ(overlayBarWidth(-10, 10), 12.05);
    EXPECT_DOUBLE_EQ(overlayBarWidth(0.5, 10), 2);
    EXPECT_DOUBLE_EQ(overlayBarWidth(25, 10), 24);
    EXPECT_DOUBLE_EQ(overlayBarWidth(10, -10), 2);

    // Turns a row's lines into text such as "ffff00/6.05", so one comparison covers their number,
    // order, colour and width. The hex digits run blue, green, red: ffff00 is cyan and 000080 dark
    // red.
    const auto lines = [](OverlayRow row, const char *mode) {
        QStringList out;
        for (const OverlayLine &l : overlayLines(row, QString::fromLatin1(mode), 10))
            out << QStringLiteral("%1/%2").arg(l.color, 6, 16, QLatin1Char('0')).arg(l.widthPoints);
        return out.join(QLatin1Char(' '));
    };
    const QString grey = QStringLiteral("c0c0c0/2");
    const QString darkCyan = QStringLiteral("808000/2");
    OverlayRow row;
    EXPECT_EQ(lines(row, "Strength"), grey);
    row.Discharge = 5;
    EXPECT_EQ(lines(row, "Strength"), QStringLiteral("ffff00/6.05"));
    row.Discharge = -5;
    EXPECT_EQ(lines(row, "Strength"), QStringLiteral("ff00ff/6.05"));
    row = OverlayRow{};
    // Base flow and overland flow cancel to 0, which still draws the minimum width. The nonzero
    // discharge keeps the grey line away, as the empty row after it shows.
    row.BaseFlow = 3;
    row.OverlandFlow = -3;
    row.Discharge = 1;
    EXPECT_EQ(lines(row, "Streamflow"), darkCyan);
    row = OverlayRow{};
    EXPECT_EQ(lines(row, "Streamflow"), darkCyan + QLatin1Char(' ') + grey);
    EXPECT_EQ(lines(row, "Baseflow"), darkCyan + QLatin1Char(' ') + grey);
    EXPECT_EQ(lines(row, "Head Error"), QStringLiteral("000080/2"));
    EXPECT_EQ(lines(row, "off"), QString());
    EXPECT_EQ(lines(row, "Recharging"), QString());
    // The stream bottom is 10 - 2 = 8 and the calculated head of 7.5 lies below it, so this losing
    // segment counts as percolating as well as recharging.
    row.Discharge = -1;
    row.SpecifiedHead = 10;
    row.Depth = 2;
    row.CalculatedHead = 7.5;
    EXPECT_EQ(lines(row, "Recharging"), QStringLiteral("00ff00/2"));
    EXPECT_EQ(lines(row, "Percolating"), QStringLiteral("00ff00/2"));
    row.CalculatedHead = 8; // exactly the stream bottom
    EXPECT_EQ(lines(row, "Percolating"), QString());
}

class OverlayProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ScriptedPrompter creation;
        ASSERT_TRUE(DBNewDatabase(dir.filePath(QStringLiteral("p.qrn")), NewDatabaseSettings(), creation));
        db = Database::open(dir.filePath(QStringLiteral("p.qrn")));
    }

    // The parameters put error before discharge, while the bound list follows the column order
    // with discharge first. Mixing them up would swap the ranges of options 0 and 1 without any
    // SQL error.
    void segment(double x1, double y1, double x2, double y2, double specified, double error, double discharge,
                 double base = 0, double overland = 0)
    {
        db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, "
                                  "CalculatedHead, Resistance, Error, BaseFlow, OverlandFlow) "
                                  "VALUES ('L', 'LS', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)"),
                   {x1, y1, x2, y2, specified, discharge, error, base, overland});
    }

    // Declared before db because members are destroyed in reverse order: the database goes first,
    // then the folder it lies in.
    QTemporaryDir dir;
    Database db;
};

TEST_F(OverlayProject, OptionRangesAndProposals)
{
    ResultOverlaySettings s;
    EXPECT_FALSE(selectOverlayOption(s, 0, db)); // no head-specified line sink
    EXPECT_EQ(s.scaleText, QStringLiteral("0"));

    segment(0, 0, 10, 0, 5, -12.5, 2, 1, 4);
    segment(10, 0, 20, 0, 5, 3, -1, -6, 1);
    EXPECT_TRUE(selectOverlayOption(s, 0, db));
    EXPECT_EQ(s.minText, displayNumber(-12.5));
    EXPECT_EQ(s.maxText, displayNumber(3));
    EXPECT_EQ(s.scaleText, displayNumber(12.5));

    // A typed 50 gives way to the larger magnitude of 2 and -1: picking an option that has a range
    // replaces the scale.
    s.scaleText = QStringLiteral("50");
    EXPECT_TRUE(selectOverlayOption(s, 1, db));
    EXPECT_EQ(s.scaleText, displayNumber(2));
    EXPECT_TRUE(selectOverlayOption(s, 3, db)); // base + overland: 5 and -5
    EXPECT_EQ(s.minText, displayNumber(-5));
    EXPECT_EQ(s.scaleText, displayNumber(5));
    s.scaleText = QStringLiteral("7");
    // Option 4 has no range to propose from. The call returns false and leaves the 7 in place, yet
    // the option itself is stored.
    EXPECT_FALSE(selectOverlayOption(s, 4, db));
    EXPECT_EQ(s.scaleText, QStringLiteral("7"));
    EXPECT_EQ(s.option, 4);
}

// Under a comma decimal mark the proposed scale is shown as "0,35"; the
// drawing must read it as 0.35, not as 0 (which would draw no bars).
TEST_F(OverlayProject, ProposedScaleReadsUnderACommaDecimalMark)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    segment(0, 0, 10, 0, 5, 0.1, 0.35);
    ResultOverlaySettings s;
    const bool selected = selectOverlayOption(s, 1, db);
    const QString shown = s.scaleText;
    const double scale = s.LSScaleMax();
    // Restored before the first assertion, because ASSERT_TRUE leaves the test early and would
    // otherwise keep the German locale for later tests.
    QLocale::setDefault(before);
    ASSERT_TRUE(selected);
    EXPECT_EQ(shown, QStringLiteral("0,35"));
    EXPECT_DOUBLE_EQ(scale, 0.35);
}

TEST_F(OverlayProject, OkWarnsOfAZeroScale)
{
    ResultOverlaySettings s;
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Error in Results overlay"),
                           QStringLiteral("Scaling parameter is zero - line widths will not be plotted\r"
                                          "Check the scaling in the results overlay settings box"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The scale text is still at its default, which reads as 0. The warning does not refuse the
    // settings: the call returns true with show on, and false below with show off although the
    // scale is then 3.
    s.show = true;
    EXPECT_TRUE(acceptOverlaySettings(s, prompter));
    EXPECT_EQ(s.result, 1);
    s.scaleText = QStringLiteral("3");
    s.show = false;
    EXPECT_FALSE(acceptOverlaySettings(s, prompter));
}

TEST_F(OverlayProject, BarsOnThePicture)
{
    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    PictureBox box{QSize(200, 200)};
    // 100 world units over 200 pixels make 2 pixels per unit, so a segment from x = 10 to 90
    // covers 160 pixels.
    WorldWindow window{.X1 = 0, .X2 = 100, .Y2 = 100, .Y1 = 0};
    ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
    segment(10, 50, 90, 50, 5, 10, 1);
    ResultOverlaySettings s;
    s.show = true;
    s.option = 0;
    s.scaleText = QStringLiteral("10");
    const auto count = [&box](ColorRef colour) {
        const QImage &img = box.image();
        const QRgb want = toQColor(colour).rgb() & 0xFFFFFF;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == want;
        return n;
    };
    // The calls that must draw nothing come first: the picture is not cleared in between, so bars
    // drawn earlier would spoil the zero counts.
    ModelDrawResultsOverlay(gdi, db, false, s, prompter);
    EXPECT_EQ(count(paletteColor(4)), 0); // the layer is off
    s.scaleText = QStringLiteral("0");
    ModelDrawResultsOverlay(gdi, db, true, s, prompter);
    EXPECT_EQ(count(paletteColor(4)), 0); // no scale
    s.scaleText = QStringLiteral("10");
    ModelDrawResultsOverlay(gdi, db, true, s, prompter);
    const int wide = count(paletteColor(4));
    // 12.05 points at the picture's resolution, 160 pixels long.
    EXPECT_GT(wide, 160 * gdi.pointsToPixels(12.05) * 9 / 10);

    // A needed value that is empty ends in the failure box.
    db.execute(QStringLiteral("UPDATE LSResults SET Error = NULL"));
    // Option 0 needs the error, which is now null. The failure arrives as a message through the
    // prompter and not as an exception, so the call returns normally.
    prompter.expectMessage(unhandledErrorTitle(), unhandledErrorText(QStringLiteral("ModelDrawResultsOverlay"),
                                                                     FailureForm::Long,
                                                                     QStringLiteral("Invalid use of Null")));
    ModelDrawResultsOverlay(gdi, db, true, s, prompter);
}
