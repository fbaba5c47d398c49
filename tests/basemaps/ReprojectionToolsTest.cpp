// Reprojecting BBM maps and raster images in place, as the tools run the
// companion programs.

#include "BaseMapFixtures.h"
#include "BaseMapToolsSupport.h"

#include "basemaps/BbmReprojection.h"
#include "basemaps/ImageLayer.h"
#include "basemaps/RasterReprojection.h"
#include "basemaps/ReprojectMaps.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <proj.h>

#include <cmath>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so tests that care
// about the difference check for existence separately.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// There is no check of the length: the bytes must reach at least to offset + 4.
qint32 wordAt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Computes the expected coordinates with PROJ directly, independently of the code under test.
// Normalizing puts easting first and northing second, whatever axis order the two systems define.
// It returns a new object beside the first, so both are destroyed, and the context they belong to
// goes last.
std::pair<double, double> proj(const char *from, const char *to, double x, double y)
{
    PJ_CONTEXT *ctx = proj_context_create();
    PJ *op = proj_create_crs_to_crs(ctx, from, to, nullptr);
    PJ *norm = proj_normalize_for_visualization(ctx, op);
    const PJ_COORD c = proj_trans(norm, PJ_FWD, proj_coord(x, y, 0, 0));
    proj_destroy(norm);
    proj_destroy(op);
    proj_context_destroy(ctx);
    return {c.xy.x, c.xy.y};
}

// Writes a map in UTM zone 15 with a single line of two points and a box that fits it exactly.
// Coordinates are whole hundredths, so 70012345 stands for 700123.45.
QString utm15Map(const QString &path)
{
    BbmWriter w;
    w.projection = 15;
    w.addLine({{70012345, 450067890}, {70100000, 450100000}});
    w.x1 = 70012345, w.y1 = 450067890, w.x2 = 70100000, w.y2 = 450100000;
    return w.write(path);
}

// The text after the final line end is an empty piece and is dropped; blank lines elsewhere stay
// and are counted. A missing file gives an empty list.
QStringList worldLines(const QString &path)
{
    QStringList lines = QString::fromLatin1(bytesOf(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(BbmProjection, ReadsTheWordAtOffset260)
{
    QTemporaryDir dir;
    BbmWriter w;
    w.projection = 5001;
    const QString path = w.write(dir.filePath(QStringLiteral("a.bbm")));
    EXPECT_EQ(GetBBMProjection(path), 5001);
    // 100 bytes end before the word at offset 260. A file too short and a file that does not exist
    // both read as 0, the code of UNKNOWN.
    putBytes(dir.filePath(QStringLiteral("short.bbm")), QByteArray(100, 'x'));
    EXPECT_EQ(GetBBMProjection(dir.filePath(QStringLiteral("short.bbm"))), 0);
    EXPECT_EQ(GetBBMProjection(dir.filePath(QStringLiteral("none.bbm"))), 0);
}

// Follows one target through a success and two failures. After the success its bytes are kept in
// "out", and each failure must leave exactly those bytes behind.
TEST_F(BaseMapTools, ReprojectBbmReplacesTheTargetOnlyWithACompleteMap)
{
    const QString from = utm15Map(file(QStringLiteral("from.bbm")));
    const QByteArray original = bytesOf(from);
    const QString to = file(QStringLiteral("to.bbm"));
    putBytes(to, "the old target");
    ASSERT_TRUE(ReprojectBBM(mPrompter, mRunner, from, to, 15, QStringLiteral("NAD83"), 16));
    EXPECT_EQ(bytesOf(from), original);
    const QByteArray out = bytesOf(to);
    EXPECT_EQ(wordAt(out, 260), 16);
    const auto [x, y] = proj("EPSG:26915", "EPSG:26916", 700123.45, 4500678.90);
    // The words at 332 and 336 are the first point's x and y in hundredths. PROJ's result is
    // scaled by 100 and rounded to the nearest whole number before it is compared.
    EXPECT_EQ(wordAt(out, 296 + 36), qint32(std::lround(x * 100)));
    EXPECT_EQ(wordAt(out, 296 + 40), qint32(std::lround(y * 100)));
    // No work files are left in the shared temporary folder.
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/TEMP-IN.BBM")));
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/TEMP-OUT.BBM")));
    // Work files beside the target would begin with its name and a dot; none may remain either.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral("to.bbm.")).isEmpty());

    // A reprojection the program refuses (a zone the datum's table lacks):
    // reported, the target kept.
    BbmWriter sp;
    sp.projection = 2101;
    sp.addLine({{60000000, 30000000}, {60100000, 30100000}});
    sp.x1 = 60000000, sp.y1 = 30000000, sp.x2 = 60100000, sp.y2 = 30100000;
    const QString michigan = sp.write(file(QStringLiteral("mi.bbm")));
    // The box joins the target's path with the words of the companion program itself, separated by
    // a carriage return.
    mPrompter.expectMessage(QStringLiteral("Reprojection Failed"),
                            to + QStringLiteral(" was not reprojected.\rmapreproj: State Plane zone 2101 has no "
                                                "definition on NAD83"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(ReprojectBBM(mPrompter, mRunner, michigan, to, 2101, QStringLiteral("NAD83"), 15));
    EXPECT_EQ(bytesOf(to), out);

    // The program missing from the program folder: noexecutable's box.
    removeProgram(QStringLiteral("mapreproj"));
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
                            QStringLiteral("MAPREPROJ.EXE does not exist in the quarn directory!"), MsgButtons::Ok,
                            MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(ReprojectBBM(mPrompter, mRunner, from, to, 15, QStringLiteral("NAD83"), 16));
    EXPECT_EQ(bytesOf(to), out);
}

TEST_F(BaseMapTools, ReprojectBbmNeedsTheZoneTablesOfTheProgramFolder)
{
    const QString from = utm15Map(file(QStringLiteral("from.bbm")));
    // The run goes from one UTM zone to another on NAD83, and the NAD27 table is required all the
    // same. It is missed before anything is written, so no target appears. The path from
    // programs() already ends in a slash.
    QFile::remove(programs() + QStringLiteral("NAD27SP"));
    mPrompter.expectMessage(QStringLiteral("Reprojection Failed"),
                            file(QStringLiteral("to.bbm")) + QStringLiteral(" was not reprojected.\rNAD27SP is missing "
                                                                            "from the program folder."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(ReprojectBBM(mPrompter, mRunner, from, file(QStringLiteral("to.bbm")), 15, QStringLiteral("NAD83"), 16));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("to.bbm"))));
}

TEST(WorldFiles, ValuesAndNames)
{
    // A value is right-aligned in 24 characters and has no zero before its point: ".5" gets 22
    // blanks, "-.5" gets 21 and "501.5" gets 19.
    EXPECT_EQ(worldFileValueText(0.5), QString(22, QLatin1Char(' ')) + QStringLiteral(".5"));
    EXPECT_EQ(worldFileValueText(-0.5), QString(21, QLatin1Char(' ')) + QStringLiteral("-.5"));
    EXPECT_EQ(worldFileValueText(0), QString(23, QLatin1Char(' ')) + QStringLiteral("0"));
    EXPECT_EQ(worldFileValueText(501.5), QString(18, QLatin1Char(' ')) + QStringLiteral(" 501.5"));
    // The names here are the first and last letter of the image's extension plus "w", in small
    // letters: bil gives blw, BMP gives bpw, jpeg and jpg both give jgw. For png and bbm there is
    // none, shown by an empty string.
    const struct
    {
        const char *raster, *world;
    } names[] = {{"bil", "blw"}, {"BMP", "bpw"}, {"jpeg", "jgw"}, {"jpg", "jgw"}, {"rs", "rsw"},
                 {"ras", "rsw"}, {"tff", "tfw"}, {"sid", "sdw"}, {"png", ""}, {"bbm", ""}};
    for (const auto &n : names)
        EXPECT_EQ(worldExtensionWritten(QLatin1String(n.raster)), QLatin1String(n.world)) << n.raster;

    QString head, ext;
    splitImagePath(QStringLiteral("/maps.v2/site.TIF"), head, ext);
    EXPECT_EQ(head, QStringLiteral("/maps.v2/site"));
    EXPECT_EQ(ext, QStringLiteral("tif"));
    // With the closing dot passed over, the last dot left is the one in the folder name, and the
    // path is split there.
    splitImagePath(QStringLiteral("/maps.v2/site."), head, ext); // the last character never counts
    EXPECT_EQ(head, QStringLiteral("/maps"));
    EXPECT_EQ(ext, QStringLiteral("v2/site."));

    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    EXPECT_EQ(WorldFileExists(bmp), QString());
    putBytes(dir.filePath(QStringLiteral("a.bpw")), "1");
    EXPECT_EQ(WorldFileExists(bmp), QStringLiteral("bpw"));
    putBytes(dir.filePath(QStringLiteral("a.bmpw")), "1");
    // Both files exist now, and the long form, the full extension plus "w", is found before the
    // short one. A new short world file therefore stays hidden as long as a long one lies beside
    // it.
    EXPECT_EQ(WorldFileExists(bmp), QStringLiteral("bmpw"));
    putBytes(dir.filePath(QStringLiteral("b.jpgw")), "1");
    EXPECT_EQ(WorldFileExists(dir.filePath(QStringLiteral("b.jpg"))), QStringLiteral("jpgw"));
    // b.jpgw has the same base name but belongs to the jpg, so it does not count for b.png.
    EXPECT_EQ(WorldFileExists(dir.filePath(QStringLiteral("b.png"))), QString());

    ScriptedPrompter prompter;
    // The caller gives the pixel sizes and the centre of the top left pixel; the two rotation
    // lines between the sizes are written as 0.
    ASSERT_TRUE(WriteWorldFile(prompter, dir.filePath(QStringLiteral("c.tfw")), 3, -3, 501.5, 898.5));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("c.tfw"))),
              QByteArray("                       3\r\n                       0\r\n                       0\r\n"
                         "                      -3\r\n                   501.5\r\n                   898.5\r\n"));
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in WriteWorldFile\rIf the problem persists, contact the "
                                          "authors\rPath/File access error"),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    // The folder "none" does not exist, so the file cannot be opened. The error ends in a box and
    // a false result, not in an exception.
    EXPECT_FALSE(WriteWorldFile(prompter, dir.filePath(QStringLiteral("none/c.tfw")), 3, -3, 0, 0));
}

TEST_F(BaseMapTools, RasterKeepsItsOldPlacementAndTheControlFileSaysWhatToDo)
{
    // The image of the example: 100 by 50 pixels, left 500, top 900, 3 units a pixel.
    const double geo[6] = {500, 3, 0, 900, 0, -3};
    const QString image = file(QStringLiteral("map.tif"));
    writeGeoTiff(image, 100, 50, geo, qRgb(1, 2, 3));
    putBytes(file(QStringLiteral("map.tfw")), "3\r\n0\r\n0\r\n-3\r\n501.5\r\n898.5\r\n");
    const QByteArray imageBytes = bytesOf(image);
    // A stand-in that keeps the control file it was given and writes the new world file.
    qputenv("QUARN_TEST_CONTROL", file(QStringLiteral("control.dat")).toUtf8());
    // The script copies the control file, its first argument, and adds the folder it runs in. It
    // then takes the second line, the path of the new world file, strips the carriage return and
    // writes "new" there.
    writeStandIn(QStringLiteral("imgreproj"),
                 QStringLiteral("cp \"$1\" \"$QUARN_TEST_CONTROL\"\npwd >> \"$QUARN_TEST_CONTROL\"\n"
                                "printf 'new\\r\\n' > \"$(sed -n 2p \"$1\" | tr -d '\\r')\""));
    ASSERT_TRUE(ReprojectRasterFile(mPrompter, mRunner, image, QStringLiteral("15"), QStringLiteral("16"),
                                    QStringLiteral("NAD83")));
    // The old placement is not a copy of map.tfw: its "3" comes back padded to 24 characters, so
    // the values were read and written anew.
    EXPECT_EQ(worldLines(file(QStringLiteral("map.tfw.old"))),
              (QStringList{worldFileValueText(3), worldFileValueText(0), worldFileValueText(0), worldFileValueText(-3),
                           worldFileValueText(501.5), worldFileValueText(898.5)}));
    QStringList control = QString::fromLatin1(bytesOf(file(QStringLiteral("control.dat")))).split(QStringLiteral("\r\n"));
    // Nine lines end in a carriage return and line feed, and the folder added by pwd makes the
    // tenth piece. It ends in a bare line feed, which trimmed() takes off.
    ASSERT_EQ(control.size(), 10);
    const QString runFolder = control.last().trimmed();
    control.removeLast();
    // The order is fixed, as the program reads by line: old world file, new world file, width,
    // height, source zone, datum, target zone, then the two zone tables.
    EXPECT_EQ(control, (QStringList{file(QStringLiteral("map.tfw.old")), file(QStringLiteral("map.tfw")), "100", "50",
                                    "15", "NAD83", "16", programs() + QStringLiteral("nad27sp"),
                                    programs() + QStringLiteral("nad83sp")}));
    // The control file lives in a private folder of the run, gone afterwards.
    EXPECT_NE(runFolder, programs().chopped(1));
    EXPECT_FALSE(QFile::exists(runFolder));
    EXPECT_FALSE(QFile::exists(programs() + QStringLiteral("RasterProj.dat")));
    EXPECT_EQ(bytesOf(file(QStringLiteral("map.tfw"))), QByteArray("new\r\n"));
    // The image was never renamed nor changed.
    EXPECT_EQ(bytesOf(image), imageBytes);
    EXPECT_TRUE(QDir(folder()).entryList().filter(QStringLiteral("_temp_mrk")).isEmpty());
}

TEST_F(BaseMapTools, ARasterIsReprojectedFromItsWorldFileNotFromThePlacementInsideIt)
{
    // A GeoTIFF whose own placement is stale: its world file is what the map shows.
    const double inside[6] = {0, 1, 0, 0, 0, -1};
    const QString image = file(QStringLiteral("map.tif"));
    writeGeoTiff(image, 100, 50, inside, qRgb(1, 2, 3));
    putBytes(file(QStringLiteral("map.tfw")), "3\r\n0\r\n0\r\n-3\r\n501.5\r\n898.5\r\n");
    writeStandIn(QStringLiteral("imgreproj"), QStringLiteral("printf 'new\\r\\n' > \"$(sed -n 2p \"$1\" | tr -d '\\r')\""));
    ASSERT_TRUE(ReprojectRasterFile(mPrompter, mRunner, image, QStringLiteral("15"), QStringLiteral("16"),
                                    QStringLiteral("NAD83")));
    // Had the placement inside the image been used, these lines would hold 1, 0, 0, -1, .5 and
    // -.5.
    EXPECT_EQ(worldLines(file(QStringLiteral("map.tfw.old"))),
              (QStringList{worldFileValueText(3), worldFileValueText(0), worldFileValueText(0), worldFileValueText(-3),
                           worldFileValueText(501.5), worldFileValueText(898.5)}));
}

TEST_F(BaseMapTools, AGeoTiffReprojectedBetweenUtmZonesIsDrawnWhereProjPutsIt)
{
    // 100 by 50 pixels of 3 m in UTM 15, placed inside the GeoTIFF and by its world file alike.
    const double geo[6] = {699000, 3, 0, 4500900, 0, -3};
    const QString image = file(QStringLiteral("sheet.tif"));
    writeGeoTiff(image, 100, 50, geo, qRgb(0, 0, 255));
    putBytes(file(QStringLiteral("sheet.tfw")), "3\r\n0\r\n0\r\n-3\r\n699001.5\r\n4500898.5\r\n");
    linkProgram(QStringLiteral("imgreproj"));
    ASSERT_TRUE(ReprojectRasterFile(mPrompter, mRunner, image, QStringLiteral("15"), QStringLiteral("16"),
                                    QStringLiteral("NAD83")));
    // The map takes the new world file: the image warped north-up over the
    // box of its corners where PROJ puts them (to a pixel, the warped grid's
    // own size).
    ImageLayer layer(image);
    ASSERT_TRUE(layer.valid());
    // Starts inside out, with extremes no coordinate reaches, so the first corner replaces every
    // side.
    MapExtent expected{1e300, -1e300, -1e300, 1e300};
    // 100 pixels of 3 m are 300 m across and 50 are 150 m down. All four corners are projected,
    // because the sheet is turned in the other zone and each side of its box may touch a different
    // corner.
    for (const double x : {geo[0], geo[0] + 300})
        for (const double y : {geo[3], geo[3] - 150}) {
            const auto [px, py] = proj("EPSG:26915", "EPSG:26916", x, y);
            expected.Left = std::min(expected.Left, px), expected.Right = std::max(expected.Right, px);
            expected.Bottom = std::min(expected.Bottom, py), expected.Top = std::max(expected.Top, py);
        }
    // 3.0 is one pixel of the image in metres.
    EXPECT_NEAR(layer.extent().Left, expected.Left, 3.0);
    EXPECT_NEAR(layer.extent().Right, expected.Right, 3.0);
    EXPECT_NEAR(layer.extent().Top, expected.Top, 3.0);
    EXPECT_NEAR(layer.extent().Bottom, expected.Bottom, 3.0);
    // Drawn turned: the middle of the sheet is blue, the corners of its extent, off the turned sheet, are not.
    const auto [midX, midY] = proj("EPSG:26915", "EPSG:26916", geo[0] + 150, geo[3] - 75);
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        // The window is 340 m wide and high, which leaves a margin around the 300 m sheet and
        // makes a picture pixel 1.7 m.
        const double half = 170; // metres on each side of the middle
        layer.draw(painter, MapTransform{WorldWindow{midX - half, midX + half, midY + half, midY - half},
                                         QRectF(0, 0, 200, 200)});
    }
    // The mask removes the alpha byte, so only the colour is compared.
    EXPECT_EQ(picture.pixel(100, 100) & 0xFFFFFFu, 0x0000FFu);
    // The same mapping as the window above, with y counted from the top edge because picture rows
    // grow downwards.
    const auto onPicture = [&](double x, double y) {
        return QPoint(int((x - (midX - 170)) / 340 * 200), int(((midY + 170) - y) / 340 * 200));
    };
    // Two metres is a little more than a picture pixel, so both points lie inside the extent. A
    // north-up sheet would cover them; the turned one leaves them white.
    const QPoint topLeft = onPicture(expected.Left + 2, expected.Top - 2);
    const QPoint bottomRight = onPicture(expected.Right - 2, expected.Bottom + 2);
    EXPECT_EQ(picture.pixel(topLeft) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(bottomRight) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(BaseMapTools, ARasterWithTwoWorldFilesAndAFailedRun)
{
    const double geo[6] = {1000, 2, 0, 5000, 0, -2};
    const QString image = file(QStringLiteral("photo.bmp"));
    // Written under a .tif name and renamed afterwards, so the test gets an image with a .bmp name
    // and two possible world file names.
    writeGeoTiff(file(QStringLiteral("photo.tif")), 10, 10, geo, qRgb(1, 2, 3));
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("photo.tif")), image)); // content read by GDAL whatever its name
    putBytes(file(QStringLiteral("photo.bpw")), "2\r\n0\r\n0\r\n-2\r\n1001\r\n4999\r\n");
    putBytes(file(QStringLiteral("photo.bmpw")), "2\r\n0\r\n0\r\n-2\r\n1001\r\n4999\r\n");

    // A failed companion: its words in the failure box, both world files kept.
    writeStandIn(QStringLiteral("imgreproj"), QStringLiteral("echo 'imgreproj: cannot do that' >&2\nexit 1"));
    mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                            QStringLiteral("Unhandled error in ReprojectRasterFile\rQUARN may have become unstable.  For "
                                           "best results, exit QUARN and restart\rIf the problem persists, contact the "
                                           "authors\rimgreproj: cannot do that"),
                            MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_FALSE(ReprojectRasterFile(mPrompter, mRunner, image, QStringLiteral("15"), QStringLiteral("16"),
                                     QStringLiteral("NAD83")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("photo.bmpw"))));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("photo.bpw"))));
    // The .old file is written before the program runs, so it exists after a failure too. It does
    // not stand in the way of the next run.
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("photo.bpw.old"))));

    // The real program: the new placement in .bpw, the .bmpw it replaces removed.
    linkProgram(QStringLiteral("imgreproj"));
    ASSERT_TRUE(ReprojectRasterFile(mPrompter, mRunner, image, QStringLiteral("15"), QStringLiteral("16"),
                                    QStringLiteral("NAD83")));
    // The long name is looked up first, so a .bmpw left behind would go on showing the old
    // placement instead of the new .bpw.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("photo.bmpw"))));
    const QStringList world = worldLines(file(QStringLiteral("photo.bpw")));
    ASSERT_EQ(world.size(), 6);
    // Note: the .bmpw was the image's placement as GDAL read it; .old holds it.
    const QStringList old = worldLines(file(QStringLiteral("photo.bpw.old")));
    ASSERT_EQ(old.size(), 6);
    // The fifth line is the x of the first pixel's centre: 1000 + 2 / 2 = 1001.
    EXPECT_EQ(old[4].trimmed(), QStringLiteral("1001"));
}

// Runs the same folder three times: with read-only files, back to the first zone, and without the
// companion program. The file a.bbm is followed through all three by its bytes.
TEST_F(BaseMapTools, ReprojectMapsRefusesReadOnlyFilesAndCountsOnlyWhatWasDone)
{
    QDir(mDir.path()).mkpath(QStringLiteral("maps"));
    const QString maps = file(QStringLiteral("maps"));
    const QString a = utm15Map(maps + QStringLiteral("/a.bbm"));
    const QString b = utm15Map(maps + QStringLiteral("/b.BBM"));
    const QString c = utm15Map(maps + QStringLiteral("/c.bbm"));
    putBytes(maps + QStringLiteral("/notes.txt"), "x");
    QFile::setPermissions(b, QFile::ReadOwner | QFile::ReadGroup);
    QFile::setPermissions(c, QFile::ReadOwner);
    const QByteArray original = bytesOf(a);
    // The extension is matched in any case and the text file is left out.
    EXPECT_EQ(reprojectableFiles(maps), (QStringList{"a.bbm", "b.BBM", "c.bbm"}));

    ReprojectMapsValues values;
    values.SourcePath = maps;
    values.files = reprojectableFiles(maps);
    // One flag for each name in files, in the same order.
    values.selected = {true, true, false};
    values.projections.setSourceProjection(15);
    values.projections.setTargetProjection(16);
    const QString readOnly = QStringLiteral(" is read only. QUARN cannot reproject a read-only file.\rNote: If the file is "
                                            "on a read-only device it must be copied to the hard disk first and "
                                            "read-only needs to be unchecked.");
    // Every read-only entry, chosen or not, gets its box.
    mPrompter.expectMessage(QStringLiteral("File is read-only"), QStringLiteral("b.BBM") + readOnly, MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("File is read-only"), QStringLiteral("c.bbm") + readOnly, MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    // b.BBM is chosen but read-only, so it counts among the 2 and not as done. c.bbm is not chosen
    // and counts in neither number.
    mPrompter.expectMessage(QStringLiteral("Reproject Complete"),
                            QStringLiteral("1 of 2 files reprojected to:\r") + maps + QLatin1Char('/'), MsgButtons::Ok,
                            MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_EQ(reprojectChosenMaps(mPrompter, mRunner, values), 1);
    EXPECT_EQ(bytesOf(a + QStringLiteral(".old")), original);
    EXPECT_EQ(wordAt(bytesOf(a), 260), 16);

    // A second run keeps the first run's result as .old; a failed one is not counted.
    const QByteArray first = bytesOf(a);
    values.selected = {true, false, false};
    // Made writable again, since a read-only file brings up its box even when it is not chosen.
    QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner);
    mPrompter.expectMessage(QStringLiteral("Reproject Complete"),
                            QStringLiteral("1 of 1 files reprojected to:\r") + maps + QLatin1Char('/'), MsgButtons::Ok,
                            MsgIcon::Information, MsgAnswer::Ok);
    // Only the copy made here goes from 16 back to 15; "values" keeps 15 to 16 for the third run.
    ASSERT_EQ(reprojectChosenMaps(mPrompter, mRunner, [&] {
                  ReprojectMapsValues again = values;
                  again.projections.setSourceProjection(16);
                  again.projections.setTargetProjection(15);
                  return again;
              }()),
              1);
    // There is one .old for each map. It now holds the zone 16 result, and the map from before the
    // first run is gone.
    EXPECT_EQ(bytesOf(a + QStringLiteral(".old")), first);
    removeProgram(QStringLiteral("mapreproj"));
    const QByteArray second = bytesOf(a);
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
                            QStringLiteral("MAPREPROJ.EXE does not exist in the quarn directory!"), MsgButtons::Ok,
                            MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Reproject Complete"),
                            QStringLiteral("0 of 1 files reprojected to:\r") + maps + QLatin1Char('/'), MsgButtons::Ok,
                            MsgIcon::Information, MsgAnswer::Ok);
    // The failure brings its own box, and the closing summary still follows with 0 of 1. The map
    // is in its place with the bytes it had.
    EXPECT_EQ(reprojectChosenMaps(mPrompter, mRunner, values), 0);
    EXPECT_EQ(bytesOf(a), second);
}

// Each step puts right what the previous message complained about, so the next check in the order
// comes to light. At first the zones are equal as well, yet the missing selection is reported.
TEST(ReprojectMapsCheck, OkChecksInOrder)
{
    ReprojectMapsValues v;
    v.files = {"a.bbm"};
    v.selected = {false};
    EXPECT_EQ(checkReprojectMaps(v), QStringLiteral("No maps selected to reproject."));
    v.selected = {true};
    // Both projections are still 0. Equal zones are checked before UNKNOWN, so 0 to 0 is refused
    // as the same zone, whereas checkMapTarget accepts that pair.
    EXPECT_EQ(checkReprojectMaps(v), QStringLiteral("You cannot reproject to the same zone."));
    v.projections.setSourceProjection(1501);
    v.projections.setTargetProjection(1501);
    v.projections.setDatum(QStringLiteral("NAD83"));
    EXPECT_EQ(checkReprojectMaps(v), QStringLiteral("You cannot reproject to the same zone."));
    // With 1501 against 0 the zones differ, and only now does the check for UNKNOWN have its turn.
    v.projections.setTargetProjection(0);
    EXPECT_EQ(checkReprojectMaps(v), QStringLiteral("Projections may not be set to 'UNKNOWN'"));
    v.projections.setTargetProjection(15);
    EXPECT_EQ(checkReprojectMaps(v), QString());
}
