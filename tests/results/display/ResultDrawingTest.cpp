// Contour and pathline drawing: labels and their angles, where lines and
// marks land on a small picture, the tic-mark files, and damaged files.

#include "results/display/ResultDrawing.h"

#include "ScriptedPrompter.h"
#include "base/FailureReport.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Answers every box: a damaged file may well end in the failure box.
class AnyBoxPrompter : public Prompter
{
public:
    MsgAnswer message(const MessageRequest &) override { ++boxes; return MsgAnswer::Ok; }
    // The remaining requests are answered with nothing chosen, so no call can wait for a user.
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    int boxes = 0;
};

// Draws into a picture of 200 by 200 pixels that shows the world from 0 to 100 both ways. A world
// unit is therefore two pixels, and y runs upwards in the world but downwards in the picture: the
// point (20, 20) lands at pixel (40, 160). The tests derive the pixels they probe from this.
class ResultDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Designated initialisers must follow the order in which the members are declared, which
        // puts Y2 before Y1.
        window = WorldWindow{.X1 = 0, .X2 = 100, .Y2 = 100, .Y1 = 0};
        ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
    }

    // Returns the path of the file written. The QFile closes when it goes out of scope, so the
    // text is on disk before the caller draws from it. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    QString write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }

    // A file that cannot be opened reads as "<missing>", which keeps it apart from a file that
    // exists and is empty; several tests expect the latter.
    QByteArray read(const QString &name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Counts the pixels of exactly this colour. The alpha byte is masked off on both sides, and a
    // blended shade does not count.
    int pixelsOf(ColorRef color) const
    {
        const QImage &img = box.image();
        const QRgb want = toQColor(color).rgb();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }

    // Six blanks and 13-character fields with one blank between them put X at columns 7 to 19 and
    // Y at 21 to 33. Contour tests cut the line with left(34), which keeps X, Y and the blank
    // after them and drops the elevation and the time.
    static QByteArray point(double x, double y, double z = 0, double t = 0)
    {
        // The fixed columns every reader cuts: X 7-19, Y 21-33, Z 35-47, T 49-61.
        return QStringLiteral("      %1 %2 %3 %4 %5\r\n")
            .arg(x, 13, 'E', 5)
            .arg(y, 13, 'E', 5)
            .arg(z, 13, 'E', 5)
            .arg(t, 13, 'E', 5)
            .arg(0.0, 13, 'E', 5)
            .toLatin1();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, since members are constructed in this order and
    // destroyed in reverse.
    VGraphGDI gdi{prompter};
    PictureBox box{QSize(200, 200)};
    WorldWindow window;
};

TEST(ContourLabels, LevelTextAndAngle)
{
    EXPECT_EQ(contourLevelText(123.44), "123.4");
    EXPECT_EQ(contourLevelText(7), "7.0");
    EXPECT_EQ(contourLevelText(12345.6), "12345.6");
    // A half is rounded away from zero: -2.25 becomes -2.3, not -2.2.
    EXPECT_EQ(contourLevelText(-2.25), "-2.3");
    EXPECT_NEAR(contourLabelAngle(0, 0, 1, 1), 45, 1e-9);
    // A line falling to the right gives 360 - 45 = 315, whereas the vertical ones below give plain
    // 90 and -90. Two equal points have no direction and read 0.
    EXPECT_NEAR(contourLabelAngle(0, 0, 1, -1), 315, 1e-9);
    EXPECT_EQ(contourLabelAngle(0, 0, 0, 1), 90);
    EXPECT_EQ(contourLabelAngle(0, 0, 0, -1), -90);
    EXPECT_EQ(contourLabelAngle(3, 3, 3, 3), 0);
}

TEST(FixedColumns, ShortAndBlankFieldsReadZero)
{
    // The end column is exclusive, so 7 and 20 cut columns 7 to 19. This line stops at column 9,
    // and what is there is still read.
    EXPECT_EQ(columnNumber(QStringLiteral("      1.5"), 7, 20), 1.5);
    EXPECT_EQ(columnNumber(QStringLiteral("abc"), 7, 20), 0);
    EXPECT_EQ(columnNumber(QStringLiteral("      xx    "), 7, 20), 0);
}

TEST_F(ResultDrawingTest, ContourRingIsDrawnInItsColourWithOneLabel)
{
    const ColorRef green = rgbColor(0, 160, 0);
    QByteArray text = "LEVEL 12.34\r\n";
    // The first corner is repeated at the end, which closes the ring.
    for (const auto &p : {std::pair{20.0, 20.0}, {80.0, 20.0}, {80.0, 80.0}, {20.0, 80.0}, {20.0, 20.0}})
        text += point(p.first, p.second).left(34) + "\r\n";
    ContourDrawRequest request;
    request.file = write("run.CTR", text);
    request.viewWindow = window;
    request.style = LineStyle{green, 0, PenSolid};
    ModelDrawContours(gdi, request, prompter);
    // The closed ring: pixels on each side.
    for (QPoint at : {QPoint(100, 160), QPoint(160, 100), QPoint(100, 40), QPoint(40, 100)})
        EXPECT_EQ(box.image().pixel(at) & 0xFFFFFF, toQColor(green).rgb() & 0xFFFFFF) << at.x() << "," << at.y();
    EXPECT_GT(pixelsOf(paletteColor(1)), 0) << "the level label";

    // A stream-function contour is one-pixel red whatever the options say.
    box.image().fill(Qt::white);
    // The picture was whitened first because drawing adds to what is already there, and the green
    // of the first run would still be counted.
    request.streamFunction = true;
    ModelDrawContours(gdi, request, prompter);
    EXPECT_EQ(pixelsOf(green), 0);
    // The sides of the ring are 120 pixels each, about 480 in all, so 200 leaves room for the
    // label and for gaps.
    EXPECT_GT(pixelsOf(rgbColor(255, 0, 0)), 200);
}

TEST_F(ResultDrawingTest, ContourFilesWithoutDrawableLinesDrawNothing)
{
    ContourDrawRequest request;
    request.viewWindow = window;
    request.style = LineStyle{rgbColor(0, 0, 0), 0, PenSolid};
    // An empty file, two levels without points, and a level with a single point, where a line
    // needs two. None may leave a line or a label.
    for (const QByteArray &text : {QByteArray(), QByteArray("LEVEL 1\r\nLEVEL 2\r\n"),
                                   QByteArray("LEVEL 1\r\n") + point(50, 50).left(34) + "\r\n"}) {
        box.image().fill(Qt::white);
        request.file = write("run.CTR", text);
        ModelDrawContours(gdi, request, prompter);
        EXPECT_EQ(pixelsOf(rgbColor(0, 0, 0)), 0);
        EXPECT_EQ(pixelsOf(paletteColor(1)), 0);
    }
    request.file = dir.filePath("missing.CTR");
    // A missing file is passed over silently, unlike a failure while drawing.
    ModelDrawContours(gdi, request, prompter); // no box
}

TEST_F(ResultDrawingTest, ContourLongerThanOnePolylineIsDrawnWhole)
{
    QByteArray text = "LEVEL 5\r\n";
    // 12001 points run from x = 10 to x = 90 at y = 50, which is row 100 of the picture from pixel
    // 20 to pixel 180.
    for (int i = 0; i <= 12000; ++i)
        text += point(10 + 80.0 * i / 12000, 50).left(34) + "\r\n";
    ContourDrawRequest request;
    request.file = write("run.CTR", text);
    request.viewWindow = window;
    request.style = LineStyle{rgbColor(0, 0, 0), 0, PenSolid};
    ModelDrawContours(gdi, request, prompter);
    // Pixel 30 lies near the start and pixel 170 near the end, so a line of which just one piece
    // was drawn would fail one of the two checks.
    EXPECT_EQ(box.image().pixel(30, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(box.image().pixel(170, 100) & 0xFFFFFF, 0u);
}

TEST_F(ResultDrawingTest, TimeAndElevationTicsAtTheirPlaces)
{
    // Times 0, 200, 400, 1200 days with marks every 365: at 365 (82.5 % along
    // the second segment), 730 and 1095 (third).  Elevations 23, 47, 23, 31 with
    // spacing 10: rising 30 and 40, falling 40 and 30, rising 30.
    const QByteArray text = "START  PW1\r\n" + point(0, 50, 23, 0) + point(20, 50, 47, 200) +
                            point(40, 50, 23, 400) + point(80, 50, 31, 1200) + "END    PW1\r\n";
    PathlineDrawRequest request;
    request.file = write("run.PTH", text);
    // The tic files are written to this folder, the one read() looks in.
    request.ticFolder = dir.path();
    request.viewWindow = window;
    request.style = LineStyle{rgbColor(0, 0, 0), 0, PenSolid};
    request.timeTics = true;
    request.timeTicSpacing = 365;
    request.elevationTics = true;
    request.elevationTicSpacing = 10;
    const PathlineDrawResult r = ModelDrawPathlines(gdi, request, prompter);
    EXPECT_EQ(r.paths, 1);
    EXPECT_EQ(r.timeTics, 3);
    EXPECT_EQ(r.elevationTics, 5);
    // The mark at 365 lies at 20 + 165 / 200 * 20 = 36.5, the one at 730 at 40 + 330 / 800 * 40 =
    // 56.5, and the one at 1095 at 40 + 695 / 800 * 40 = 74.75.
    EXPECT_EQ(read("TICMARKST.TIC"), " 36.5  50 \r\n 56.5  50 \r\n 74.75  50 \r\n");
    // The third column is 1 where the path rises and -1 where it falls. Elevation 30 on the first
    // segment lies at 7 / 24 * 20 = 5.83, and on the last at 40 + 7 / 8 * 40 = 75.
    EXPECT_EQ(read("TICMARKSZ.TIC"), " 5.83333333333333  50  1 \r\n 14.1666666666667  50  1 \r\n"
                                     " 25.8333333333333  50 -1 \r\n 34.1666666666667  50 -1 \r\n"
                                     " 75  50  1 \r\n");
    EXPECT_GT(pixelsOf(paletteColor(4)), 0);
    EXPECT_GT(pixelsOf(paletteColor(10)), 0);
    EXPECT_GT(pixelsOf(paletteColor(9)), 0);
}

TEST_F(ResultDrawingTest, PointsOutsideTheWindowAreDroppedAndNonPositiveSpacingSkipsElevationMarks)
{
    // Both points of the first path lie outside the window, so it does not count as a path. The
    // second loses its middle point at x = 200 and keeps two, enough for a line.
    const QByteArray text = "START\r\n" + point(-50, 50, 0, 0) + point(-10, 50, 0, 10) + "END\r\n" + "START\r\n" +
                            point(10, 50, 5, 0) + point(200, 50, 50, 5) + point(90, 50, 95, 10) + "END\r\n";
    PathlineDrawRequest request;
    request.file = write("run.PTH", text);
    request.ticFolder = dir.path();
    request.viewWindow = window;
    request.style = LineStyle{rgbColor(0, 0, 0), 0, PenSolid};
    request.elevationTics = true;
    // A spacing of 0 would never step past an elevation, so the marks are left out, although the
    // path climbs from 5 to 95.
    request.elevationTicSpacing = 0;
    const PathlineDrawResult r = ModelDrawPathlines(gdi, request, prompter);
    EXPECT_EQ(r.paths, 1);
    EXPECT_EQ(r.elevationTics, 0);
    // The tic files are created even when no mark is made, so they read as empty and not as
    // missing.
    EXPECT_EQ(read("TICMARKSZ.TIC"), "");
    EXPECT_EQ(read("TICMARKST.TIC"), "");
}

TEST_F(ResultDrawingTest, AnAbsurdTravelTimeIsAFailureNotEndlessMarks)
{
    // The second point is reached after 1e300 days, which no count of marks can hold at any
    // ordinary spacing.
    const QByteArray text = "START\r\n" + point(10, 50, 0, 0) + point(20, 50, 0, 1e300) + "END\r\n";
    PathlineDrawRequest request;
    request.file = write("run.PTH", text);
    request.ticFolder = dir.path();
    request.viewWindow = window;
    request.timeTics = true;
    prompter.expectMessage("Unhandled Error -- Contact the Authors",
                           unhandledErrorText("ModelDrawPathlines", FailureForm::Long, "Overflow"), MsgButtons::Ok,
                           MsgIcon::None, MsgAnswer::Ok);
    // The failure is reported in the box and a result still comes back. No mark of the segment was
    // written before the overflow was noticed, so the file below is empty.
    EXPECT_EQ(ModelDrawPathlines(gdi, request, prompter).timeTics, 0);
    EXPECT_EQ(read("TICMARKST.TIC"), "");
}

// Many segments, each within the marks one segment may make, add up to no
// more than the marks one drawing may make (found by fuzzing: a damaged
// file's marks grew without bound across its segments).
TEST_F(ResultDrawingTest, MarksOfAllSegmentsTogetherAreBounded)
{
    QByteArray text = "START\r\n";
    // Four points make three segments of 400 days, from 0 to 1200.
    for (int k = 0; k <= 3; ++k)
        text += point(10 + k, 50, 0, 400.0 * k);
    text += "END\r\n";
    PathlineDrawRequest request;
    request.file = write("run.PTH", text);
    request.ticFolder = dir.path();
    request.viewWindow = window;
    request.timeTics = true;
    request.timeTicSpacing = 1;
    request.maxTics = 1200;
    EXPECT_EQ(ModelDrawPathlines(gdi, request, prompter).timeTics, 1199); // 400 a segment, the last at 1199
    // Two segments stay below this limit and the third passes it. The marks made up to then remain
    // counted, so the result is 1000 and not 0.
    request.maxTics = 1000;
    prompter.expectMessage("Unhandled Error -- Contact the Authors",
                           unhandledErrorText("ModelDrawPathlines", FailureForm::Long, "Overflow"), MsgButtons::Ok,
                           MsgIcon::None, MsgAnswer::Ok);
    EXPECT_EQ(ModelDrawPathlines(gdi, request, prompter).timeTics, 1000);
}

TEST_F(ResultDrawingTest, MutatedFilesNeverCrash)
{
    // Contour lines and a path stand in one text, so a single damaged file exercises both readers.
    QByteArray base = "LEVEL 3\r\n" + point(10, 10).left(34) + "\r\n" + point(90, 90).left(34) + "\r\nSTART\r\n" +
                      point(10, 10, 1, 0) + point(90, 90, 30, 500) + "END\r\n";
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    QRandomGenerator rng(1234);
    PathlineDrawRequest paths;
    paths.ticFolder = dir.path();
    paths.viewWindow = window;
    paths.timeTics = paths.elevationTics = true;
    paths.elevationTicSpacing = 1;
    ContourDrawRequest contours;
    contours.viewWindow = window;
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact text; otherwise the damage would pile up until nothing
        // was left to parse.
        QByteArray text = base;
        for (int k = 0; k < 6; ++k)
            text[int(rng.bounded(text.size()))] = char(rng.bounded(256));
        // Every third round also cuts the text at a random length, which may be 0.
        if (round % 3 == 0)
            text.truncate(int(rng.bounded(text.size())));
        paths.file = contours.file = write("fuzz.txt", text);
        // Whether a round ends in a failure box depends on the damage, so no box can be scripted
        // beforehand. The test passes when all rounds return.
        AnyBoxPrompter quiet;
        ModelDrawContours(gdi, contours, quiet);
        ModelDrawPathlines(gdi, paths, quiet);
    }
}

} // namespace
