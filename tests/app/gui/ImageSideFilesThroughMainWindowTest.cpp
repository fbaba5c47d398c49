// Image base maps as a user adds them (Project > Project Settings > Add
// Map..., then Ok) and as a project holding them opens, with side files and
// rows that name other datasets: an overview file named in the image's
// ".aux.xml" or in its own metadata (a URL on the loopback, another image of
// this machine, a file inside a zip, the memory driver's "MEM:::" name) and a
// project row with a driver prefix.  Nothing may connect to the loopback, the
// other image's pixels must never reach the map, nothing may crash, and a row
// that names something else than a file of the project is refused with the
// image layer's own box.

#include "basemaps/BaseMapSet.h"
#include "view/gui/MapWidget.h"

#include "BaseMapFixtures.h"
#include "LoopbackServer.h"
#include "WholeWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>


#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// The grey of the image the user adds, and of the other image that a side
// file names: a pixel of the second on the map means GDAL followed the name.
constexpr int kOwnGrey = 60;
constexpr int kOtherGrey = 201;

void writeGreyImage(const QString &path, int size, const WorldWindow &view, int grey,
                    const QString &overviewFile = QString())
{
    writeGreyGeoTiff(path, size, view.X1, view.Y1, view.X2, view.Y2, grey, overviewFile);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ImageSideFilesThroughMainWindow : public WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(1000, 760);
    }

    // Project > Project Settings > Add Map... with `image`, then Ok: the map
    // is loaded again and drawn.
    void addMap(const QString &image)
    {
        mPrompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {image});
        onNextDialog([](QWidget *settings) {
            clickButton(settings, QStringLiteral("Add Map..."));
            clickButton(settings, QStringLiteral("Ok"));
        });
        mWindow->chooseMenuItem(k("FILE_CMDS", 5));
        ASSERT_TRUE(mPrompter.allPlayed());
        QApplication::processEvents();
    }

    // How many of the map's pixels are of the grey `grey`.
    int greyPixels(int grey)
    {
        const QImage &picture = mMap->map().map().image();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += (picture.pixel(x, y) & 0xFFFFFF) == (qRgb(grey, grey, grey) & 0xFFFFFF);
        return count;
    }

    // The other image, of half the size of the added ones and larger than the
    // map, so that GDAL would take it as their overview when the map shows
    // them smaller.
    QString writeOtherImage()
    {
        const QString other = mDir.filePath(QStringLiteral("other.tif"));
        writeGreyImage(other, 2400, state().ViewWindow, kOtherGrey);
        return other;
    }
};

} // namespace

TEST_F(ImageSideFilesThroughMainWindow, OverviewFilesNamedBySideFilesOrMetadataAreNotFollowed)
{
    createProject();
    mWindow->show();
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    const QString url = QString::fromStdString(server.url());
    const QString other = writeOtherImage();
    const QString zip = mDir.filePath(QStringLiteral("maps.zip"));
    writeFile(zip, storedZip("other.tif", readFile(other)));

    struct Case
    {
        const char *name;
        QString overviewFile;
        bool inMetadata; // in the image's own metadata, else in its .aux.xml
    };
    const Case cases[] = {
        {"aux-vsicurl", QStringLiteral("/vsicurl/") + url + QStringLiteral("x.tif"), false},
        {"aux-url", url + QStringLiteral("x.tif"), false},
        {"aux-file", other, false},
        {"aux-beside", QStringLiteral(":::BASE:::other.tif"), false},
        {"aux-zip", QStringLiteral("/vsizip/") + zip + QStringLiteral("/other.tif"), false},
        {"tag-vsicurl", QStringLiteral("/vsicurl/") + url + QStringLiteral("x.tif"), true},
        {"tag-file", other, true},
        {"tag-zip", QStringLiteral("/vsizip/") + zip + QStringLiteral("/other.tif"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int connections = server.connections();
        const QString image = mDir.filePath(QLatin1String(c.name) + QStringLiteral(".tif"));
        writeGreyImage(image, 4800, state().ViewWindow, kOwnGrey, c.inMetadata ? c.overviewFile : QString());
        if (!c.inMetadata)
            writeFile(image + QStringLiteral(".aux.xml"), overviewAuxXml(c.overviewFile));
        // One image at a time: an image drawn above would hide another's pixels.
        state().database->execute(QStringLiteral("delete from Basemaps"));
        addMap(image);
        EXPECT_EQ(mProject->baseMaps().control().count(), 1);
        EXPECT_GT(greyPixels(kOwnGrey), 0) << "the image is drawn";
        EXPECT_EQ(greyPixels(kOtherGrey), 0) << "the other image's pixels reached the map";
        EXPECT_EQ(server.connections(), connections) << "a reader connected to " << url.toStdString();
    }
    // GDAL wrote no side file.
    EXPECT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("tag-file.tif.aux.xml"))));
}

// The memory driver's name makes GDAL read the given address as pixels: the
// program crashed at the add and at every later open of the project.  Run in
// a child process, so that a crash fails this test alone.
TEST_F(ImageSideFilesThroughMainWindow, AMemoryDriverNameAsOverviewFileCrashesNeitherTheAddNorTheOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            createProject();
            mWindow->show();
            const QString name = QStringLiteral("MEM:::DATAPOINTER=0x10,PIXELS=2400,LINES=2400");
            const QString aux = mDir.filePath(QStringLiteral("aux.tif"));
            writeGreyImage(aux, 4800, state().ViewWindow, kOwnGrey);
            writeFile(aux + QStringLiteral(".aux.xml"), overviewAuxXml(name));
            addMap(aux);
            const QString tag = mDir.filePath(QStringLiteral("tag.tif"));
            writeGreyImage(tag, 4800, state().ViewWindow, kOwnGrey, name);
            addMap(tag);
            EXPECT_GT(greyPixels(kOwnGrey), 0);
            // The project closes and opens again with both maps.
            mWindow->chooseMenuItem(k("FILE_CMDS", 4));
            ASSERT_FALSE(state().ProjectIsOpen);
            ASSERT_TRUE(mProject->lifecycle().FileOpenProject(mPath));
            EXPECT_TRUE(mPrompter.allPlayed());
            EXPECT_EQ(mProject->baseMaps().control().count(), 2);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A project's row is outside input.  GDAL reads "GTIFF_DIR:1:outside/other.tif"
// as the first image of "outside/other.tif", whereas a check of the name finds
// the file "other.tif" in the folder "GTIFF_DIR:1:outside": the row is
// refused, as is a relative row that leaves the project's folder, while a
// relative row naming an image inside it is drawn.
TEST_F(ImageSideFilesThroughMainWindow, AProjectWithARowOfADriverPrefixOpensWithThatMapRefused)
{
    createProject();
    const WorldWindow view = state().ViewWindow;
    const QString project = QFileInfo(mPath).absolutePath();
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral("GTIFF_DIR:1:outside")));
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral("outside")));
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral("maps")));
    writeGreyImage(project + QStringLiteral("/GTIFF_DIR:1:outside/other.tif"), 200, view, kOwnGrey);
    writeGreyImage(project + QStringLiteral("/outside/other.tif"), 200, view, kOtherGrey);
    writeGreyImage(project + QStringLiteral("/maps/inside.tif"), 200, view, kOwnGrey);
    QTemporaryDir elsewhere;
    writeGreyImage(elsewhere.filePath(QStringLiteral("beside.tif")), 200, view, kOtherGrey);
    const QString leaving = QDir(project).relativeFilePath(elsewhere.filePath(QStringLiteral("beside.tif")));
    ASSERT_TRUE(leaving.startsWith(QLatin1String("../")));
    // GDAL takes a relative name from the working folder: the project's,
    // where the prefixed name would reach "outside/other.tif".
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(project));

    mWindow->chooseMenuItem(k("FILE_CMDS", 4));
    ASSERT_FALSE(state().ProjectIsOpen);
    {
        Database db = Database::open(mPath);
        for (const QString &row : {QStringLiteral("GTIFF_DIR:1:outside/other.tif"), leaving,
                                   QStringLiteral("maps/inside.tif")})
            db.execute(QStringLiteral("insert into Basemaps (MapName) values (?)"), {row});
    }
    for (const char *name : {"other.tif", "beside.tif"})
        mPrompter.expectMessage(QStringLiteral("Can't Add"),
                                QStringLiteral("Error adding raster image %1\rThe image is not a valid raster data set.")
                                    .arg(QLatin1String(name)),
                                MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    mWindow->show();
    const bool opened = mProject->lifecycle().FileOpenProject(mPath);
    QDir::setCurrent(working);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(state().ProjectIsOpen);
    ASSERT_EQ(mProject->baseMaps().control().count(), 1);
    EXPECT_EQ(mProject->baseMaps().control().layer(0).name(), QStringLiteral("inside.tif"));
    QApplication::processEvents();
    EXPECT_GT(greyPixels(kOwnGrey), 0);
    EXPECT_EQ(greyPixels(kOtherGrey), 0);
}
