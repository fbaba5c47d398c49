// The exports and the converters as a new user meets them: a new project at
// the program's defaults (its contour levels and particle settings too), one
// pumping well and a reference point, solved; then the exports of the Export
// menu and the converters run on what they wrote, every file read back by
// the other programs' readers.

#include "app/gui/SubsystemCommands.h"
#include "settings/ModelSettingsForm.h"
#include "view/gui/MapCommands.h"
#include "app/main_window/gui/MenuCommands.h"
#include "export/cad/gui/CadExportCommands.h"
#include "export/cad/gui/VectorExportDialog.h"
#include "export/shapefile/gui/ExportShapefileDialog.h"

#include "BaseMapFixtures.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// The tests name a menu item by its array and index, so ("EXPORT", 4) reaches the shapefile
// export. The array name is read as Latin-1.
QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// What a reader prints, its errors included.
QString run(const QString &program, const QStringList &arguments)
{
    // A program that does not start gives an empty string here and no failure of its own, so the
    // checks on the text have to notice it. The wait ends after 60 seconds at the latest.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAll());
}

int featureCount(const QString &ogrinfo)
{
    // Takes the first count in the text: "Feature Count: 12" gives 12. Text without such a line
    // gives -1, which keeps a reader that failed apart from a file with no features.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).match(ogrinfo);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ExportsAtDefaults : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is asked for
        // here before its window, project and model are used.
        if (HasFatalFailure())
            return;
        const QString bin = QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/');
        const QString prog = mDir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        // The programs are linked and the data files copied into the test's own "prog" folder.
        // Both calls refuse a name that exists already, so the folder must not hold these files
        // beforehand.
        for (const char *name : {"shpconv", "maptodxf", "cadconv"})
            ASSERT_TRUE(QFile::link(bin + QLatin1String(name), prog + QLatin1String(name)));
        for (const char *data : {"NAD27SP", "NAD83SP", "ADINIT.DAT"})
            ASSERT_TRUE(QFile::copy(bin + QLatin1String(data), prog + QLatin1String(data)));
        // The order matters: the map commands are looked up in the subsystems, and the menu
        // commands are then built on them.
        mSubsystems = std::make_unique<SubsystemCommands>(*mWindow, *mProject, *mModel);
        mMap = mSubsystems->find<MapCommands>();
        mMenus = std::make_unique<MenuCommands>(*mWindow, *mProject, *mModel, *mMap);
        mWindow->resize(1000, 760);
    }
    void releaseCommands() override
    {
        // Goes against the order of SetUp: the menu commands were given the map commands, so they
        // go first, and the pointer is cleared before the subsystems it was found in are
        // destroyed.
        mMenus.reset();
        mMap = nullptr;
        mSubsystems.reset();
    }

    // A well in the middle of the new project's window, a reference point
    // at its edge; everything else as the program made it.
    void enterAndSolve()
    {
        // Must come first, since the view window and the database used below are those of the new
        // project.
        createProject();
        const WorldWindow v = state().ViewWindow;
        const double cx = (v.X1 + v.X2) / 2, cy = (v.Y1 + v.Y2) / 2;
        Database &db = *state().database;
        // The well is spread over two rows joined by VID 11: its place is in Vertices, its label
        // and head in Wells. With a window from X 0 to 1000 it stands at X 500.
        db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, ?, ?)"), {cx, cy});
        db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head) VALUES (11, 'Pump', 500)"));
        db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, ?, ?)"), {v.X2, cy});
        // The reference point is stored twice, as vertex 31 and in the Model row, both at the
        // right edge at half height. Change the two together.
        db.execute(QStringLiteral("UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = ?, UNIFLOWRefY = ?, "
                                  "UNIFLOWRefHead = 100"),
                   {v.X2, cy});
        // The live model settings read the Model row again, as they do when a
        // project opens (the map's first redraw loaded them).
        mModel->settingsForm().load(db);
        mWindow->show();
        // This item runs the solve, so the rows and the settings must be in place before it.
        mWindow->chooseMenuItem(k("MODEL_CMDS", 2));
        ASSERT_TRUE(state().validSolution());
        closeLogViewers();
    }

    // One dialog serves both the DXF and the BLN export, so it is looked up in its commands and
    // not taken from the widget that opens.
    VectorExportDialog &vectorExport() { return mSubsystems->find<CadExportCommands>()->vectorExportDialog(); }

    // Tools > Export > DXF... or BLN... with the option chosen.
    void exportVector(int item, int option, const QString &saveTitle, const QString &file, const QString &done)
    {
        // The answers to the dialog, the file prompt and the closing box are all set up before the
        // menu item is chosen, because the export runs through them inside that one call.
        onNextDialog([this, option](QWidget *) {
            // A click, unlike setChecked, also sends the button's clicked signal, as a user's
            // choice would.
            vectorExport().option(option)->click();
            vectorExport().okButton()->click();
        });
        mPrompter.expectSaveFile(saveTitle, file);
        mPrompter.expectMessage(QStringLiteral("Export Complete"), done, MsgButtons::Ok, MsgIcon::Information,
                                MsgAnswer::Ok);
        mWindow->chooseMenuItem(k("EXPORT", item));
        EXPECT_TRUE(mPrompter.allPlayed());
    }

    // Tools > Export > Shapefile with the option chosen, ending in the box given.
    void exportShapefile(int option, const QString &saveTitle, const QString &file, const QString &boxTitle,
                         const QString &boxText, MsgIcon icon)
    {
        onNextDialog([option](QWidget *w) {
            auto *dialog = qobject_cast<ExportShapefileDialog *>(w);
            // Another dialog opening here makes the cast null. The assertion then leaves only this
            // lambda, before OK is pressed.
            ASSERT_NE(dialog, nullptr);
            // setChecked works on a disabled button too, so without this check the test could
            // choose an option that a user cannot.
            ASSERT_TRUE(dialog->option(option)->isEnabled());
            dialog->option(option)->setChecked(true);
            clickButton(w, QStringLiteral("OK"));
        });
        mPrompter.expectSaveFile(saveTitle, file);
        // Title, text and icon come from the caller because the same steps serve an export that
        // succeeds and one that ends in a failure box.
        mPrompter.expectMessage(boxTitle, boxText, MsgButtons::Ok, icon, MsgAnswer::Ok);
        mWindow->chooseMenuItem(k("EXPORT", 4));
        EXPECT_TRUE(mPrompter.allPlayed());
    }

    // Not owned: it points into mSubsystems and is null again after releaseCommands.
    MapCommands *mMap = nullptr;
    // Members are destroyed in reverse order of declaration, which would take mSubsystems before
    // mMenus. releaseCommands resets them explicitly in the order they need.
    std::unique_ptr<MenuCommands> mMenus;
    std::unique_ptr<SubsystemCommands> mSubsystems;
};

} // namespace

// The steps form a chain: heads.shp is converted to heads.bbm and that to back.dxf, so a step
// moved or dropped breaks those after it. The number of contours in the first DXF is the yardstick
// for the shapefile and for the DXF that comes back.
TEST_F(ExportsAtDefaults, ContoursGoOutEveryWayAndComeBackThroughTheConverters)
{
    enterAndSolve();
    const QString folder = QFileInfo(mPath).absolutePath() + QLatin1Char('/');

    // DXF: a drawing a strict reader finds nothing to repair in.
    const QString dxf = folder + QStringLiteral("heads.dxf");
    exportVector(0, 0, QStringLiteral("Write DXF File"), dxf,
                 QStringLiteral("DXF contour file export is complete\rDXF version AC1015 (Autocad 2000)"));
    const int contours = featureCount(run(QStringLiteral("ogrinfo"), {QStringLiteral("-so"), QStringLiteral("-al"), dxf}));
    // Without this, two readers that both failed would agree on -1 and the comparisons below would
    // hold.
    EXPECT_GT(contours, 0);
    const QString audit = run(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral(QUARN_SOURCE_DIR "/tests/export/cad/dxf_check.py"), dxf});
    EXPECT_FALSE(audit.contains(QLatin1String("PROBLEM"))) << audit.toStdString();
    // Also catches an audit that printed nothing, which passes the check for "PROBLEM" but counts
    // no polylines.
    EXPECT_EQ(audit.count(QStringLiteral("ENTITY LWPOLYLINE")), contours) << audit.toStdString();

    // Shapefile: the same contour lines with their levels.
    const QString shp = folder + QStringLiteral("heads.shp");
    exportShapefile(0, QStringLiteral("Output ShapeFile name for contours"), shp, QStringLiteral("Export Complete"),
                    shp + QStringLiteral(" has been written."), MsgIcon::Information);
    const QString shapeInfo = run(QStringLiteral("ogrinfo"), {QStringLiteral("-so"), QStringLiteral("-al"), shp});
    EXPECT_TRUE(shapeInfo.contains(QLatin1String("Geometry: Line String"))) << shapeInfo.toStdString();
    EXPECT_EQ(featureCount(shapeInfo), contours);

    // Surfer boundary lines and grid; the grid in world coordinates around the well.
    const QString bln = folder + QStringLiteral("heads.bln");
    exportVector(1, 0, QStringLiteral("Write SURFER(tm) Boundary Line File"), bln, bln + QStringLiteral(" has been written."));
    // The file is opened without text translation, so the carriage returns stay visible. A file
    // that cannot be opened gives empty bytes, and the check below then fails.
    const QByteArray lines = [&] {
        QFile f(bln);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Looks at the first line alone, its line end included: in "12,  1\r\n" the newline is at
    // index 7, so the first 8 bytes are taken. Without a newline nothing is taken and the check
    // fails.
    EXPECT_TRUE(lines.left(lines.indexOf('\n') + 1).endsWith("  1\r\n")) << lines.left(200).toStdString();
    const QString grid = folder + QStringLiteral("heads.grd");
    // The grid export asks no options: a notice comes first, then the file name, then the closing
    // box.
    mPrompter.expectMessage(QStringLiteral("Grid Export"),
                            QStringLiteral("A Surfer Grid file will be written with the\rcurrent contour grid data: Heads"),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Grid File"), grid);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), QStringLiteral("Grid file export is complete"),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("EXPORT", 2));
    EXPECT_TRUE(mPrompter.allPlayed());
    const QString gridInfo = run(QStringLiteral("gdalinfo"), {grid});
    EXPECT_TRUE(gridInfo.contains(QLatin1String("GSAG/Golden Software ASCII Grid"))) << gridInfo.toStdString();
    const WorldWindow v = state().ViewWindow;
    const QRegularExpressionMatch centre =
        QRegularExpression(QStringLiteral("Center\\s*\\(\\s*([-0-9.]+),\\s*([-0-9.]+)\\)")).match(gridInfo);
    // Fatal, because empty captures would read as 0 and could pass for a centre near the origin.
    ASSERT_TRUE(centre.hasMatch()) << gridInfo.toStdString();
    // The middle of the window is also where the well was put. With X from 0 to 1000 the centre
    // may lie between 499 and 501.
    EXPECT_NEAR(centre.captured(1).toDouble(), (v.X1 + v.X2) / 2, 1.0);
    EXPECT_NEAR(centre.captured(2).toDouble(), (v.Y1 + v.Y2) / 2, 1.0);

    // The shapefile to BBM, the BBM back to DXF: the same contour lines.
    const QString bbm = folder + QStringLiteral("heads.bbm");
    mPrompter.expectMessage(
        QStringLiteral("Shapefile to BBM Conversion"),
        QStringLiteral("This utility will convert ESRI Shapefiles (SHP) to Binary \rBaseMap format (BBM).  The projection "
                       "and units of \rthe Shapefile will be maintained.  Compatibility with a \rcommercial product does "
                       "not constitute endorsement \rby the QVA.  Do you want to continue? "),
        MsgButtons::OkCancel, MsgIcon::None, MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Shapefile to be converted to BBM"), {shp});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), bbm);
    mWindow->commands().run(QStringLiteral("CONVERT"), k("CONVERT", 5));
    EXPECT_TRUE(mPrompter.allPlayed());
    // A name of its own, so that the first DXF cannot be counted in place of the converted one.
    const QString back = folder + QStringLiteral("back.dxf");
    mPrompter.expectMessage(QStringLiteral("CAD File Converter"),
                            QStringLiteral("This tool provides conversion from BBM files into DXF files (e.g. for use in "
                                           "CAD programs).\rYou will be prompted for the layer name to be used in the "
                                           "DXF file.\r\rPress OK to proceed or Cancel to abort the conversion process"),
                            MsgButtons::OkCancel, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Convert BBM file to DXF"), {bbm});
    mPrompter.expectSaveFile(QStringLiteral("Output DXF file name"), back);
    mPrompter.expectInput(QStringLiteral("Enter the layer name:"), QStringLiteral("HEADS"));
    mPrompter.expectMessage(QStringLiteral("Conversion Complete"),
                            QStringLiteral("BBMtoDXF conversion has finished.\rThe file %1 has been written.").arg(back),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->commands().run(QStringLiteral("CONVERT"), k("CONVERT", 4));
    EXPECT_TRUE(mPrompter.allPlayed());
    // Read without "-so" this time: the summary leaves out the single features, and their layer is
    // checked below.
    const QString backInfo = run(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), back});
    EXPECT_EQ(featureCount(backInfo), contours) << backInfo.left(2000).toStdString();
    // A feature on any layer but the one typed in would leave this count short.
    EXPECT_EQ(backInfo.count(QStringLiteral("Layer (String) = HEADS")), contours);
}

TEST_F(ExportsAtDefaults, PathLinesOfASolutionWithoutAnyLeaveNoShapefile)
{
    // At the defaults the solve writes its path-line file without a path.
    enterAndSolve();
    const QString shp = QFileInfo(mPath).absolutePath() + QStringLiteral("/paths.shp");
    // The failure box comes after the file name has been asked for, so the export already knows
    // where to write when it finds no records.
    exportShapefile(1, QStringLiteral("Output ShapeFile name for path lines"), shp, QStringLiteral("Export Failed"),
                    QStringLiteral("Export Failed - The table has no records."), MsgIcon::Critical);
    // Not a main file without its table.
    EXPECT_EQ(QDir(QFileInfo(mPath).absolutePath()).entryList({QStringLiteral("paths.*")}, QDir::Files), QStringList());
}
