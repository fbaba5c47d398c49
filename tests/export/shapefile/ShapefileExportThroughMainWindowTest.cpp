// Tools > Export > Shapefile as a user runs it: a new project solved by the
// real solver and contouring program, its contours and wells exported
// through the menu, and the two shapefiles added back to the project as base
// maps, which the map then loads and draws.

#include "app/gui/SubsystemCommands.h"
#include "settings/ModelSettingsForm.h"
#include "view/gui/MapCommands.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/VectorLayer.h"
#include "export/shapefile/gui/ExportShapefileDialog.h"

#include "MainWindowFixture.h"
#include "ShapeTools.h"

#include <QProcess>
#include <QThread>
#include <QRadioButton>

using namespace quarn;
using namespace quarn::test;

namespace {

// Drives the whole path from an entered model to base maps through menu items, with dialogs
// clicked by queued callbacks and file choices answered by the scripted prompter. The fixture
// creates the commands on top of the base fixture's window, project and model. The test enters a
// model, solves it, exports contours and wells, checks both files with ogrinfo, then adds them to
// the project and inspects the loaded layers. Each step needs the one before it, and callbacks and
// answers must be queued before the menu item that uses them.
class ShapefileExportThroughMainWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would use objects that may not exist.
        if (HasFatalFailure())
            return;
        mSubsystems = std::make_unique<SubsystemCommands>(*mWindow, *mProject, *mModel);
        mMap = mSubsystems->find<MapCommands>();
        mWindow->resize(1000, 760);
    }
    void releaseCommands() override
    {
        // The map commands were found in this object, so the plain pointer to them is cleared
        // along with it.
        mSubsystems.reset();
        mMap = nullptr;
    }

    // Two pumping wells between a river and a reference point.
    void enterModel()
    {
        Database &db = *state().database;
        // The statements share keys: vertices 11 and 12 place the two wells, and the three
        // vertices with PID 5 form the river, whose head goes from 16 to 17.
        for (const char *statement : {
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
                 "CONTOURShow = 1, CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250), (12, -1, 0, 1300, 2500)",
                 "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3), (12, 'Second', 50, 0.3)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                 "(3, 5, 3, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                 "VALUES (5, 'River', 1, 16, 17)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                 "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                 "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
            db.execute(QString::fromLatin1(statement));
        // The live model settings read the Model row again, as they do when a
        // project opens (the map's first redraw loaded them).
        mModel->settingsForm().load(db);
        // The window surrounds everything entered, which spans x 1100 to 1500 and y 2100 to 2800.
        state().ViewWindow.X1 = 900;
        state().ViewWindow.X2 = 1600;
        state().ViewWindow.Y1 = 1900;
        state().ViewWindow.Y2 = 2900;
    }

    // Tools > Export > Shapefile with `option` chosen, saved as `file`.
    void exportThroughMenu(int option, const QString &title, const QString &file)
    {
        // Capturing by reference works because the dialog opens inside chooseMenuItem below, while
        // this function's arguments are still alive.
        onNextDialog([&](QWidget *w) {
            auto *dialog = qobject_cast<ExportShapefileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->option(option)->isEnabled());
            dialog->option(option)->setChecked(true);
            screenshot(dialog, QStringLiteral("export-dialog"));
            clickButton(w, QStringLiteral("OK"));
        });
        // Both answers are queued first, since the menu call runs the export to its end before it
        // returns: the file name, then the closing message.
        mPrompter.expectSaveFile(title, file);
        mPrompter.expectMessage(QStringLiteral("Export Complete"), file + QStringLiteral(" has been written."),
                                MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
        mWindow->chooseMenuItem(itemKey(QStringLiteral("EXPORT"), 4));
        EXPECT_TRUE(mPrompter.allPlayed());
    }

    // For looking at it under a real display (QUARN_SCREENSHOT_DIR set): the
    // widget, and the whole screen with the window manager's frames.
    static void screenshot(QWidget *widget, const QString &name)
    {
        // Without the variable nothing is saved and no time is spent waiting.
        if (!qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            return;
        const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QLatin1Char('/');
        // Twenty rounds of 25 ms give the window manager about half a second.
        for (int i = 0; i < 20; ++i) { // shown and painted, frames included
            QApplication::processEvents();
            QThread::msleep(25);
        }
        widget->grab().save(dir + name + QStringLiteral(".png"));
        // ImageMagick's import captures the root window, and execute() waits for it, so the screen
        // does not change before the picture is taken.
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), dir + name + QStringLiteral("-screen.png")});
    }

    MapCommands *mMap = nullptr;
    std::unique_ptr<SubsystemCommands> mSubsystems;
};

} // namespace

TEST_F(ShapefileExportThroughMainWindow, ContoursAndWellsExportedAndAddedBackAsBaseMaps)
{
    createProject();
    enterModel();
    mWindow->resize(1000, 760);
    mWindow->show();
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    // Asserted, because the exports that follow need a solution.
    ASSERT_TRUE(state().validSolution());
    closeLogViewers();
    EXPECT_TRUE(mWindow->state().isEnabled(itemKey(QStringLiteral("EXPORT"), 4)));

    const QString folder = QFileInfo(mPath).absolutePath() + QLatin1Char('/');
    const QString contours = folder + QStringLiteral("heads.shp");
    const QString wells = folder + QStringLiteral("valley_wells.shp");
    exportThroughMenu(0, QStringLiteral("Output ShapeFile name for contours"), contours);
    // An export leaves two records, the save dialog and the closing message, so the save is the
    // second from the end. Counting from the end ignores whatever earlier steps recorded.
    const int contourSave = int(mPrompter.records().size()) - 2;
    // The suggested name comes from the project, while the user's answer was heads.shp.
    EXPECT_EQ(mPrompter.records().at(contourSave).file.fileName, folder + QStringLiteral("valley_contours.shp"));
    exportThroughMenu(8, QStringLiteral("Output ShapeFile name for Wells"), wells);

    // What GDAL reads of them.
    const QString contourInfo = ogrinfo(contours);
    EXPECT_TRUE(contourInfo.contains(QStringLiteral("Geometry: Line String"))) << contourInfo.left(2000).toStdString();
    // Level 16.5 is one of the requested steps of 0.1 between 15 and 18, and lies between the
    // river's heads of 16 and 17.
    EXPECT_TRUE(contourInfo.contains(QStringLiteral("LEVEL (String) = 16.50"))) << contourInfo.left(3000).toStdString();
    const QString wellInfo = ogrinfo(wells);
    EXPECT_TRUE(wellInfo.contains(QStringLiteral("Feature Count: 2"))) << wellInfo.toStdString();
    EXPECT_TRUE(wellInfo.contains(QStringLiteral("  Label (String) = Pump\n")));
    // The second well appears at its vertex's own coordinates, with no origin added.
    EXPECT_TRUE(wellInfo.contains(QStringLiteral("POINT (1300 2500)")));

    // Project > Settings, "Add Map..." with both files, Ok.
    onNextDialog([](QWidget *settings) {
        // This click asks for files, and the answer queued below supplies both; only then is Ok
        // clicked to accept the settings.
        clickButton(settings, QStringLiteral("Add Map..."));
        clickButton(settings, QStringLiteral("Ok"));
    });
    mPrompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {contours, wells});
    mWindow->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 5));
    EXPECT_TRUE(mPrompter.allPlayed());

    const MapControl &control = mProject->baseMaps().control();
    ASSERT_EQ(control.count(), 2);
    // The loop sorts layers by file name, so their order does not matter. A file that was not
    // loaded leaves its count at -1, and the checks after the loop fail.
    int contourRecords = -1, wellRecords = -1;
    for (int i = 0; i < control.count(); ++i) {
        const auto *layer = dynamic_cast<const VectorLayer *>(&control.layer(i));
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->valid());
        (layer->file() == contours ? contourRecords : wellRecords) = layer->recordCount();
        if (layer->file() == wells) {
            EXPECT_EQ(layer->value(0, layer->fieldIndex(QStringLiteral("Label"))), QStringLiteral("Pump"));
            // The left edge is the x of Pump at 1200, the more westerly of the two wells.
            EXPECT_EQ(layer->extent().Left, 1200);
        }
    }
    EXPECT_GT(contourRecords, 0);
    EXPECT_EQ(wellRecords, 2);
    screenshot(mWindow.get(), QStringLiteral("base-maps"));
}
