// The base-map tools as a user meets them in a new project: a shapefile
// converted by Tools > Convert > "Shape File to BBM...", the BBM added as a
// base map in the project settings and drawn on the map.  The menu items of
// the tools are created hidden and disabled, so the commands are run through
// their handlers, as the menu would run them.
//
// With QUARN_SCREENSHOT_DIR set, the window and the tools' dialogs are saved
// there as pictures for a look at them (run under Xvfb with openbox).

#include "basemaps/gui/BaseMapBrowserOptionsDialog.h"
#include "basemaps/gui/BaseMapConvertCommands.h"
#include "basemaps/gui/DxfInfoDialog.h"
#include "basemaps/gui/MapTargetDialog.h"
#include "basemaps/gui/ReprojectMapsDialog.h"
#include "view/gui/MapWidget.h"
#include "platform/ProgramFolder.h"

#include "BaseMapFixtures.h"
#include "WholeWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

void screenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
    if (folder.isEmpty() || !widget)
        return;
    QApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class BaseMapToolsThroughMainWindow : public WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        const QString bin = QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/');
        const QString prog = mDir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        for (const char *name : {"shpconv", "mapreproj", "maptodxf"})
            ASSERT_TRUE(QFile::link(bin + QLatin1String(name), prog + QLatin1String(name)));
        for (const char *data : {"NAD27SP", "NAD83SP", "ADINIT.DAT"})
            ASSERT_TRUE(QFile::copy(bin + QLatin1String(data), prog + QLatin1String(data)));
        mWindow->resize(1000, 760);
    }
    BaseMapConvertCommands &tools() { return *mSubsystems->find<BaseMapConvertCommands>(); }
};

} // namespace

TEST_F(BaseMapToolsThroughMainWindow, ConvertAShapefileAddItAsABaseMapAndSeeIt)
{
    createProject();
    mWindow->show();
    ASSERT_NE(mSubsystems->find<BaseMapConvertCommands>(), nullptr);
    // The menu item stays hidden: choosing it does nothing.
    const auto prompts = mPrompter.records().size();
    mWindow->chooseMenuItem(k("CONVERT", 5));
    EXPECT_EQ(mPrompter.records().size(), prompts);

    // A river across the middle of the new project's window.
    const WorldWindow view = state().ViewWindow;
    const double y = (view.Y1 + view.Y2) / 2;
    const QString shapefile = mDir.filePath(QStringLiteral("river.shp"));
    writeShapefile(shapefile, 1, {}, {{{view.X1, y, view.X2, y}, {}}});
    const QString bbm = mDir.filePath(QStringLiteral("river.bbm"));

    mPrompter.expectMessage(
        QStringLiteral("Shapefile to BBM Conversion"),
        QStringLiteral("This utility will convert ESRI Shapefiles (SHP) to Binary \rBaseMap format (BBM).  The projection "
                       "and units of \rthe Shapefile will be maintained.  Compatibility with a \rcommercial product does "
                       "not constitute endorsement \rby the QVA.  Do you want to continue? "),
        MsgButtons::OkCancel, MsgIcon::None, MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Shapefile to be converted to BBM"), {shapefile});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), bbm);
    ASSERT_TRUE(mWindow->commands().run(QStringLiteral("CONVERT"), k("CONVERT", 5)));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(QFile::exists(bbm));
    // Remembered in the user's settings file.
    QFile def(userConfigurationFolder() + QStringLiteral("QUARN.def"));
    ASSERT_TRUE(def.open(QIODevice::ReadOnly));
    EXPECT_TRUE(def.readAll().contains("Default Shape output conversion path = " + mDir.path().toUtf8()));

    // Project > Project Settings > Add Map..., then Ok: the map is drawn.
    mPrompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {bbm});
    onNextDialog([this](QWidget *settings) {
        screenshot(settings, QStringLiteral("project-settings"));
        clickButton(settings, QStringLiteral("Add Map..."));
        clickButton(settings, QStringLiteral("Ok"));
    });
    mWindow->chooseMenuItem(k("FILE_CMDS", 5));
    ASSERT_TRUE(mPrompter.allPlayed());
    QApplication::processEvents();
    const QImage &picture = mMap->map().map().image();
    int dark = 0;
    for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x) {
        bool hit = false;
        for (int yy = picture.height() / 2 - 3; yy <= picture.height() / 2 + 3 && !hit; ++yy)
            hit = (picture.pixel(x, yy) & 0xFFFFFF) == 0;
        dark += hit;
    }
    EXPECT_GT(dark, picture.width() / 2 - 4) << "the river is drawn in black across the map";
    screenshot(mWindow.get(), QStringLiteral("map-with-converted-bbm"));
}

TEST_F(BaseMapToolsThroughMainWindow, ReprojectMapsAndTheBrowserFromTheirHandlers)
{
    createProject();
    // Reproject Maps...: opens on the project's folder; Cancel touches nothing.
    BbmWriter writer;
    writer.projection = 15;
    writer.addLine({{70000000, 450000000}, {70010000, 450010000}});
    writer.x1 = 70000000, writer.y1 = 450000000, writer.x2 = 70010000, writer.y2 = 450010000;
    const QString map = writer.write(mDir.filePath(QStringLiteral("zone15.bbm")));
    onNextDialog([this](QWidget *dialog) {
        auto *reproject = qobject_cast<ReprojectMapsDialog *>(dialog);
        ASSERT_NE(reproject, nullptr);
        EXPECT_EQ(reproject->SourcePath(), QDir(mDir.path()).absolutePath());
        EXPECT_EQ(reproject->fileList()->count(), 1);
        reproject->fileList()->item(0)->setSelected(true);
        reproject->setSourceProjection(15);
        reproject->setTargetProjection(16);
        screenshot(dialog, QStringLiteral("reproject-maps"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    mPrompter.expectMessage(QStringLiteral("Reproject Complete"),
                            QStringLiteral("1 of 1 files reprojected to:\r") + mDir.path() + QLatin1Char('/'),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ASSERT_TRUE(mWindow->commands().run(QStringLiteral("REPROJECT"), k("REPROJECT", 0)));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(QFile::exists(map + QStringLiteral(".old")));

    // The browser options box, without waiting; Use Web with a refused address.
    ASSERT_TRUE(mWindow->commands().run(QStringLiteral("BaseMapBrowserOptions"), k("TOOLS_CMDS", 6)));
    BaseMapBrowserOptionsDialog &options = tools().browserOptions();
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(options.isModal());
    screenshot(&options, QStringLiteral("browser-options"));
    options.openAddress = [](const QString &) { return false; };
    mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                            QStringLiteral("Unhandled error in BaseMapBrowserOptions\rQUARN may have become unstable.  "
                                           "For best results, exit QUARN and restart\rIf the problem persists, contact "
                                           "the authors\r"),
                            MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    clickButton(&options, QStringLiteral("Use Web"));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(options.isVisible());

    // The target dialog lasts while the project is open and goes with it.
    MapTargetDialog *target = &tools().targetDialog();
    target->setTargetProjection(16);
    screenshot(target, QStringLiteral("map-target"));
    EXPECT_EQ(&tools().targetDialog(), target);
    EXPECT_EQ(tools().targetDialog().TargetProjection(), 16);
    mWindow->chooseMenuItem(k("FILE_CMDS", 4));
    EXPECT_EQ(tools().targetDialog().TargetProjection(), 0);

    DxfInfoDialog dxf(mPrompter, mWindow.get());
    dxf.AddLayer(QStringLiteral("ROADS"));
    dxf.show();
    screenshot(&dxf, QStringLiteral("dxf-options"));
}
