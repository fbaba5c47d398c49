// Image base maps added (the add of the project settings) and loaded (as a
// project opens) with side files and rows that name other datasets: an
// overview file named in the image's ".aux.xml" or in its own metadata (a
// URL on the loopback, another image of this machine, a file inside a zip,
// the memory driver's "MEM:::" name) and project rows with a driver prefix or
// leaving the project's folder.  Nothing may connect to the loopback, the
// other image's pixels must never be drawn, nothing may crash, and a row that
// names something else than a file of the project is refused with the image
// layer's own box.

#include "basemaps/BaseMapList.h"
#include "basemaps/BaseMapSet.h"
#include "view/PictureBox.h"

#include "BaseMapFixtures.h"
#include "LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

// The grey of the image the user adds, and of the other image that a side
// file names: a pixel of the second in the picture means GDAL followed the
// name.
constexpr int kOwnGrey = 60;
constexpr int kOtherGrey = 201;

class ImageSideFiles : public BaseMapProject
{
protected:
    BaseMapSet set;
    WorldWindow extents;

    // The images lie over (0, 0)-(100, 100), drawn 300 pixels wide: an image
    // of 1200 pixels is read through an overview of 600 when it has one.
    void writeImage(const QString &path, int size, int grey, const QString &overviewFile = QString())
    {
        writeGreyGeoTiff(path, size, 0, 0, 100, 100, grey, overviewFile);
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The maps of the project loaded as an open loads them, and drawn.
    QImage loadAndDraw()
    {
        set.loadBaseMaps(db, prompter, extents);
        set.lists().init(db);
        PictureBox box(QSize(300, 300));
        WorldWindow window{0, 100, 100, 0};
        set.draw(box, window, prompter);
        return box.image();
    }
    static int greyPixels(const QImage &picture, int grey)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += (picture.pixel(x, y) & 0xFFFFFFu) == (qRgb(grey, grey, grey) & 0xFFFFFFu);
        return count;
    }
};

TEST_F(ImageSideFiles, OverviewFilesNamedInAnAuxXmlOrInTheImageAreNotFollowed)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    const QString url = QString::fromStdString(server.url());
    const QString other = file(QStringLiteral("other.tif"));
    writeImage(other, 600, kOtherGrey);
    const QString zip = file(QStringLiteral("maps.zip"));
    writeFile(zip, storedZip("other.tif", readFile(other)));

    const struct
    {
        const char *name;
        QString overviewFile;
        bool inImage; // in the image's own metadata, else in its ".aux.xml"
    } cases[] = {
        {"aux-vsicurl", QStringLiteral("/vsicurl/") + url + QStringLiteral("x.tif"), false},
        {"aux-url", url + QStringLiteral("x.tif"), false},
        {"aux-file", other, false},
        {"aux-beside", QStringLiteral(":::BASE:::other.tif"), false},
        {"aux-zip", QStringLiteral("/vsizip/") + zip + QStringLiteral("/other.tif"), false},
        {"image-vsicurl", QStringLiteral("/vsicurl/") + url + QStringLiteral("x.tif"), true},
        {"image-file", other, true},
        {"image-zip", QStringLiteral("/vsizip/") + zip + QStringLiteral("/other.tif"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int connections = server.connections();
        const QString image = file(QLatin1String(c.name) + QStringLiteral(".tif"));
        writeImage(image, 1200, kOwnGrey, c.inImage ? c.overviewFile : QString());
        if (!c.inImage)
            writeFile(image + QStringLiteral(".aux.xml"), overviewAuxXml(c.overviewFile));
        db.execute(QStringLiteral("delete from Basemaps"));
        EXPECT_EQ(addBaseMaps(db, prompter, {image}).added, 1);
        const QImage picture = loadAndDraw();
        EXPECT_EQ(set.control().count(), 1);
        EXPECT_GT(greyPixels(picture, kOwnGrey), 290 * 290) << "the image is drawn";
        EXPECT_EQ(greyPixels(picture, kOtherGrey), 0) << "the other image's pixels were drawn";
        EXPECT_EQ(server.connections(), connections) << "a reader connected to " << url.toStdString();
    }
    // GDAL wrote no side file beside an image it read.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("image-file.tif.aux.xml"))));
}

// The memory driver's name makes GDAL read the given address as pixels: the
// program crashed at the add and at every later load of the project.  Run in
// a child process, so that a crash fails this test alone.
TEST_F(ImageSideFiles, AMemoryDriverNameAsOverviewFileCrashesNeitherTheAddNorTheLoad)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString name = QStringLiteral("MEM:::DATAPOINTER=0x10,PIXELS=600,LINES=600");
    const QString aux = file(QStringLiteral("aux.tif"));
    writeImage(aux, 1200, kOwnGrey);
    writeFile(aux + QStringLiteral(".aux.xml"), overviewAuxXml(name));
    const QString inImage = file(QStringLiteral("image.tif"));
    writeImage(inImage, 1200, kOwnGrey, name);
    EXPECT_EXIT(
        {
            const bool added = addBaseMaps(db, prompter, {aux, inImage}).added == 2;
            const QImage first = loadAndDraw();
            BaseMapSet again;
            again.loadBaseMaps(db, prompter, extents);
            const bool drawn = greyPixels(first, kOwnGrey) > 290 * 290;
            std::_Exit(added && drawn && again.control().count() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A project's row is outside input.  GDAL reads "GTIFF_DIR:1:outside/other.tif"
// as the first image of "outside/other.tif", whereas a check of the name finds
// the file "other.tif" in the folder "GTIFF_DIR:1:outside": that row is
// refused with the image layer's box, as is a relative row leaving the
// project's folder, while a relative row naming an image inside it is drawn.
TEST_F(ImageSideFiles, RowsWithADriverPrefixOrLeavingTheProjectsFolderAreRefused)
{
    const QString project = QFileInfo(db.path()).absolutePath();
    for (const char *folder : {"GTIFF_DIR:1:outside", "outside", "maps"})
        ASSERT_TRUE(QDir(project).mkpath(QLatin1String(folder)));
    writeImage(project + QStringLiteral("/GTIFF_DIR:1:outside/other.tif"), 100, kOwnGrey);
    writeImage(project + QStringLiteral("/outside/other.tif"), 100, kOtherGrey);
    writeImage(project + QStringLiteral("/maps/inside.tif"), 100, kOwnGrey);
    QTemporaryDir elsewhere;
    writeImage(elsewhere.filePath(QStringLiteral("beside.tif")), 100, kOtherGrey);
    const QString leaving = QDir(project).relativeFilePath(elsewhere.filePath(QStringLiteral("beside.tif")));
    ASSERT_TRUE(leaving.startsWith(QLatin1String("../")));
    for (const QString &row : {QStringLiteral("GTIFF_DIR:1:outside/other.tif"), leaving,
                               QStringLiteral("maps/inside.tif")})
        addRow(row);
    for (const char *name : {"other.tif", "beside.tif"})
        prompter.expectMessage(QStringLiteral("Can't Add"),
                               QStringLiteral("Error adding raster image %1\rThe image is not a valid raster data set.")
                                   .arg(QLatin1String(name)),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // GDAL takes a relative name from the working folder: the project's,
    // where the prefixed name would reach "outside/other.tif".
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(project));
    const QImage picture = loadAndDraw();
    QDir::setCurrent(working);
    EXPECT_TRUE(prompter.allPlayed());
    ASSERT_EQ(set.control().count(), 1);
    EXPECT_EQ(set.control().layer(0).name(), QStringLiteral("inside.tif"));
    EXPECT_GT(greyPixels(picture, kOwnGrey), 290 * 290);
    EXPECT_EQ(greyPixels(picture, kOtherGrey), 0);
}

} // namespace
} // namespace quarn::test
