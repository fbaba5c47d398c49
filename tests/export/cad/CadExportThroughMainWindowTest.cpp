// The DXF and Surfer exports as a user runs them: a model solved with the
// real solver and contouring program, Tools > Export > DXF... through the
// vector-export window and the file dialog, the drawing read by ezdxf and
// GDAL and drawn back on the map as a base map; the boundary-line and grid
// items of the same menu.

#include "app/gui/SubsystemCommands.h"
#include "app/main_window/MenuTable.h"
#include "view/gui/MapCommands.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/VectorLayer.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "export/cad/gui/CadExportCommands.h"
#include "export/cad/gui/VectorExportDialog.h"
#include "view/VGraphGDI.h"

#include "CadTestSupport.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Menu items are named in the tests by their menu array and index; this turns the pair into the
// key that the window takes.
QString k(const char *array, int index) { return itemKey(QString::fromLatin1(array), index); }

// For looking at it under a real display (Xvfb with a window manager): the
// screen as it is now, into the folder QUARN_CAD_DEMO_DIR names.
void demoScreenshot(const QString &name)
{
    // An ordinary run leaves here at once, without the wait or the external program.
    if (!qEnvironmentVariableIsSet("QUARN_CAD_DEMO_DIR"))
        return;
    QEventLoop wait; // the window manager maps and the window paints
    QTimer::singleShot(700, &wait, &QEventLoop::quit);
    wait.exec();
    // The exit code is not looked at, so a machine without the "import" program does not fail the
    // test.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 qEnvironmentVariable("QUARN_CAD_DEMO_DIR") + QLatin1Char('/') + name});
}

// Builds a small model that the solver and contouring program can run, and attaches the
// subsystems' commands to the main window. A test calls openAndSolve() first, because the exports
// need the results of a run.
class CadExportThroughMainWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in the base class only ends the base's SetUp, so it has to be asked for
        // here before its window and project are used.
        if (HasFatalFailure())
            return;
        mPath = mDir.filePath(QStringLiteral("valley.qrn"));
        createProjectDatabase(mPath);
        {
            // The inner block closes this connection before the main window opens the same file.
            Database db = Database::open(mPath);
            // The model is a well at (1200, 2250) with 6 particles, a line-sink string along x =
            // 1100 with heads from 16 to 17, and a reference head of 17 at (1500, 2800). The
            // contours asked for run from 15 to 18 in steps of 0.1, so these heads fall inside
            // their range. The well's particles are what the pathline export draws later.
            for (const char *statement : {
                     "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
                     "CONTOURShow = 1, CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18, "
                     "WINDOWX1 = 900, WINDOWX2 = 1600, WINDOWY1 = 1900, WINDOWY2 = 2900",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                     "INSERT INTO Wells (VID, Label, Head, Radius, NParticles) VALUES (11, 'Pump', 100, 0.3, 6)",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                     "(3, 5, 3, 1100, 2700)",
                     "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                     "VALUES (5, 'River', 1, 16, 17)",
                     "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                     "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                     "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
                db.execute(QString::fromLatin1(statement));
            // The path is bound as a parameter, so a quote in the temporary folder's name cannot
            // break the statement. The closing slash is added because QDir paths come without one.
            db.execute(QStringLiteral("update Project set QuarnBasePath = ?"), {mDir.path() + QLatin1Char('/')});
        }
        mSubsystems = std::make_unique<SubsystemCommands>(*mWindow, *mProject, *mModel);
        mMap = mSubsystems->find<MapCommands>();
        mWindow->resize(900, 700);
    }

    void releaseCommands() override
    {
        // The commands refer to the window, project and model they were made with, so they are
        // dropped here. mMap points to an object that mSubsystems found, and is cleared so that it
        // does not dangle.
        mSubsystems.reset();
        mMap = nullptr;
    }

    // Opens the project, shows the window, runs the model from its menu and closes the log
    // windows. The ASSERT checks leave only this helper; a test goes on after a failure here and
    // will show further failures that follow from it.
    void openAndSolve()
    {
        mWindow->startUp({{mPath}, false});
        ASSERT_TRUE(state().ProjectIsOpen);
        mWindow->show();
        QApplication::processEvents();
        mWindow->chooseMenuItem(k("MODEL_CMDS", 2));
        ASSERT_TRUE(state().validSolution());
        closeLogViewers();
        QApplication::processEvents();
    }

    VectorExportDialog &exportDialog() { return mSubsystems->find<CadExportCommands>()->vectorExportDialog(); }

    // The items of a drawing as ezdxf reads it, with no problem found.
    QStringList audited(const QString &path)
    {
        // The reading is done by a separate program, so the drawing is not judged by the code that
        // wrote it. Both the exit code and the word PROBLEM in its output are checked, with the
        // whole output shown on failure.
        const ProgramRun check = checkDxf(path);
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        EXPECT_FALSE(check.output.contains(QLatin1String("PROBLEM"))) << check.output.toStdString();
        // One line is kept for each entity, so the size of the list is the number of entities and
        // a filter on "[Contours]" picks those of one layer.
        return check.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .filter(QRegularExpression(QStringLiteral("^ENTITY")));
    }

    MapCommands *mMap = nullptr;
    std::unique_ptr<SubsystemCommands> mSubsystems;
};

TEST_F(CadExportThroughMainWindow, ContoursExportedToDxfComeBackAsABaseMap)
{
    openAndSolve();
    const QString dxf = mDir.filePath(QStringLiteral("heads.dxf"));
    // The handler must be set before the menu item is chosen: the option window, the file dialog
    // and the closing message all run inside that one call. The contours are already selected, so
    // the handler only checks the choice and presses OK.
    onNextDialog([this](QWidget *dialog) {
        EXPECT_EQ(dialog, &exportDialog());
        EXPECT_EQ(dialog->windowTitle(), "Export DXF File");
        EXPECT_TRUE(exportDialog().option(0)->isEnabled());
        EXPECT_TRUE(exportDialog().option(0)->isChecked());
        demoScreenshot(QStringLiteral("vector-export.png"));
        exportDialog().okButton()->click();
    });
    mPrompter.expectSaveFile(QStringLiteral("Write DXF File"), dxf);
    mPrompter.expectMessage(QStringLiteral("Export Complete"),
                            QStringLiteral("DXF contour file export is complete\rDXF version AC1015 (Autocad 2000)"),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("EXPORT", 0));
    ASSERT_TRUE(mPrompter.allPlayed());

    const QStringList drawn = audited(dxf);
    ASSERT_GT(drawn.size(), 3);
    // Filtering by layer must leave the list as long as it was, which means no entity lies on
    // another layer.
    EXPECT_EQ(drawn.filter(QStringLiteral("[Contours]")).size(), drawn.size());
    // A second reader, GDAL, has to count as many features as ezdxf found entities.
    const ProgramRun ogr = runProgram(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"),
                                                                  QStringLiteral("-al"), dxf});
    EXPECT_TRUE(ogr.output.contains(QStringLiteral("Feature Count: %1").arg(drawn.size()))) << ogr.output.toStdString();

    // Drawn back: Project > Project Settings, "Add Map...", the drawing, Ok.
    onNextDialog([&](QWidget *settings) {
        clickButton(settings, QStringLiteral("Add Map..."));
        clickButton(settings, QStringLiteral("Ok"));
    });
    mPrompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {dxf});
    // The map control takes a drawing's areas, lines, points and texts as
    // four layers; the kinds a contour drawing lacks are empty, without a box.
    mWindow->chooseMenuItem(k("FILE_CMDS", 5));
    EXPECT_TRUE(mPrompter.allPlayed());
    QApplication::processEvents();
    const BaseMapSet &maps = mProject->baseMaps();
    // The features are summed over the vector layers, since one drawing is spread over several.
    // The sum must equal the number of entities, so nothing is lost or doubled on the way back.
    int features = 0;
    for (int i = 0; i < maps.control().count(); ++i)
        if (const auto *vector = dynamic_cast<const VectorLayer *>(&maps.control().layer(i)))
            features += vector->recordCount();
    EXPECT_EQ(features, drawn.size());
    // The contours are blue on the map (layer colour 5), where the redraw put them.
    const QImage picture = mMap->map().map().image();
    // Only pixels of exactly (0, 0, 255) are counted. The limit of 100 asks for visible lines
    // without fixing their exact course, which depends on the solver's result.
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(0, 0, 255))
                ++blue;
    EXPECT_GT(blue, 100);
    demoScreenshot(QStringLiteral("contours-as-base-map.png"));
}

TEST_F(CadExportThroughMainWindow, PathlinesElementsBoundaryLinesAndTheGridFromTheExportMenu)
{
    openAndSolve();
    // Runs one DXF export from the menu to its closing message. The handler copies the option
    // number and clicks that choice before OK; the file dialog and the message are queued in the
    // order in which they come.
    const auto exportDxf = [&](int option, const QString &path, const char *completion) {
        onNextDialog([this, option](QWidget *) {
            exportDialog().option(option)->click();
            exportDialog().okButton()->click();
        });
        mPrompter.expectSaveFile(QStringLiteral("Write DXF File"), path);
        mPrompter.expectMessage(QStringLiteral("Export Complete"),
                                QString::fromLatin1(completion) + QStringLiteral("\rDXF version AC1015 (Autocad 2000)"),
                                MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
        mWindow->chooseMenuItem(k("EXPORT", 0));
        EXPECT_TRUE(mPrompter.allPlayed());
    };
    const QString paths = mDir.filePath(QStringLiteral("paths.dxf"));
    exportDxf(1, paths, "DXF pathline file export is complete");
    // The well releases 6 particles, so at least 6 entities are expected on the pathline layer.
    EXPECT_GE(audited(paths).filter(QStringLiteral("[Pathlines]")).size(), 6);
    const QString elements = mDir.filePath(QStringLiteral("elements.dxf"));
    exportDxf(3, elements, "DXF element file export is complete");
    const QStringList drawn = audited(elements);
    // One well and one string give one entity each; the string's three vertices are not drawn as
    // separate pieces.
    EXPECT_EQ(drawn.filter(QStringLiteral("[Wells]")).size(), 1);
    EXPECT_EQ(drawn.filter(QStringLiteral("[Line-sinks (near field)]")).size(), 1);

    // Surfer boundary lines of the contours.
    const QString bln = mDir.filePath(QStringLiteral("heads.bln"));
    onNextDialog([this](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Export SURFER\u00AE BLN File"));
        demoScreenshot(QStringLiteral("vector-export-bln.png"));
        // The option is clicked here, not assumed, because the export before this one chose option
        // 3 in the same window.
        exportDialog().option(0)->click();
        exportDialog().okButton()->click();
    });
    mPrompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Boundary Line File"), bln);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), bln + QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("EXPORT", 1));
    EXPECT_TRUE(mPrompter.allPlayed());
    QFile blnFile(bln);
    ASSERT_TRUE(blnFile.open(QIODevice::ReadOnly));
    // The number of points in the first contour depends on the solver, so only the end of the
    // count line is checked, as in "2   1" with its CRLF.
    EXPECT_TRUE(blnFile.readLine().endsWith("  1\r\n"));

    // The solver's grid in world coordinates.
    const QString grid = mDir.filePath(QStringLiteral("heads.grd"));
    // The grid export shows no option window. It first says which grid it will write, then asks
    // for the file, then reports the end, and the expectations are queued in that order.
    mPrompter.expectMessage(QStringLiteral("Grid Export"),
                            QStringLiteral("A Surfer Grid file will be written with the\rcurrent contour grid data: Heads"),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Grid File"), grid);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), QStringLiteral("Grid file export is complete"),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    // The item must be enabled after the solve; the ASSERT stops the test before a disabled item
    // is chosen.
    ASSERT_TRUE(mWindow->state().isEnabled(k("EXPORT", 2)));
    mWindow->chooseMenuItem(k("EXPORT", 2));
    EXPECT_TRUE(mPrompter.allPlayed());
    // GDAL has to recognise the format from the file itself, and its printed corner coordinates
    // are used for the next check.
    const ProgramRun info = runProgram(QStringLiteral("gdalinfo"), {grid});
    EXPECT_TRUE(info.output.contains(QLatin1String("GSAG/Golden Software ASCII Grid"))) << info.output.toStdString();
    // The grid covers the model around the well at (1200, 2250) in world units.
    const QRegularExpressionMatch corner =
        QRegularExpression(QStringLiteral("Upper Left\\s*\\(\\s*([-0-9.]+),\\s*([-0-9.]+)\\)")).match(info.output);
    // Without a match the captured texts would be empty and read as 0, and 0 would pass the check
    // against 1200. The test therefore stops here if the corner line is not found.
    ASSERT_TRUE(corner.hasMatch());
    // The upper left corner must lie to the left of the well and above it, so its x is below 1200
    // and its y above 2250.
    EXPECT_LT(corner.captured(1).toDouble(), 1200);
    EXPECT_GT(corner.captured(2).toDouble(), 2250);
}

} // namespace
