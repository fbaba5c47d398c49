#include "app/main_window/gui/MapCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/MapLayerRoutines.h"
#include "app/main_window/MenuTable.h"
#include "app/project/gui/ProjectController.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "view/MapPrint.h"
#include "view/MapZoom.h"
#include "view/ProjectExtents.h"
#include "view/gui/DisplayOptionsDialog.h"
#include "view/gui/MapWidget.h"
#include "view/gui/PageSetupDialog.h"
#include "view/gui/SavedWindowsDialog.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

} // namespace

MapCommands::MapCommands(MainWindow &window, ProjectController &project)
    : QObject(&window), mWindow(window), mProject(project),
      mView(std::make_unique<MapView>(window.prompter(), window.busyBox(), mOptions))
{
    MapShell::Hooks hooks;
    hooks.database = [this] { return database(); };
    hooks.modelCheckExtents = [this] { modelCheckExtents(mProject.projectState()); };
    hooks.restoreWindow = [this] {
        if (mRestoreDialog)
            return mRestoreDialog();
        SavedWindowsDialog dialog(*database(), &mWindow);
        return dialog.run();
    };
    hooks.defaultStepSize = [this](double step) {
        if (mDefaultStep)
            mDefaultStep(step);
    };
    // The map widget fills what toolbar and status bar leave, so the client
    // area is measured from it.
    hooks.clientSize = [this] {
        const bool toolbar = mWindow.state().isChecked(k("Layermenu", 9));
        return QSize(mWidget->width(),
                     mWidget->height() + (toolbar ? mWindow.toolbar()->sizeHint().height() : 0)
                         + mWindow.statusBar()->height());
    };
    hooks.toolbarHeight = [this] { return mWindow.toolbar()->sizeHint().height(); };
    hooks.statusBarHeight = [this] { return mWindow.statusBar()->height(); };
    mHost = std::make_unique<MapShell>(window.state(), project.projectState(), std::move(hooks));

    // One MouseDisabled flag: the program state's, which the lifecycle sets too.
    window.state().bindMouseDisabled(project.projectState().MouseDisabled);
    // The base maps under everything else.
    mView->setBaseMapPainter(&project.baseMaps());
    MapLayerSources layers;
    layers.prompter = &window.prompter();
    layers.shell = &window.state();
    layers.options = &mOptions;
    layers.tics = &mTics;
    layers.solutionFolder = [this] { return mProject.projectState().solutionPath(); };
    layers.solutionName = [this] { return mProject.projectState().solutionName(); };
    installMapLayers(*mView, layers);

    mWidget = new MapWidget(mView->map(), &window);
    window.setMapWidget(mWidget);
    connect(mWidget, &MapWidget::resized, this, [this] {
        mProject.projectState().BBMMapChange = true;
        mView->Redraw_Window(*mHost);
        // A toolbar shown or hidden resizes the map without resizing the
        // window: the map is drawn again for its new size.
        if (!mRedrawQueued && mProject.projectState().ProjectIsOpen) {
            mRedrawQueued = true;
            QTimer::singleShot(0, this, [this] {
                if (mRedrawQueued)
                    redrawRequest();
            });
        }
    });
    connect(mWidget, &MapWidget::mousePressed, this, &MapCommands::mousePressed);
    connect(mWidget, &MapWidget::mouseMoved, this, &MapCommands::mouseMoved);
    connect(mWidget, &MapWidget::mouseReleased, this, &MapCommands::mouseReleased);
    project.setMapShell(this);
    registerCommands();
    if (QMenu *viewMenu = window.menu(QStringLiteral("VIEWMENU")))
        connect(viewMenu, &QMenu::aboutToShow, this, [this] {
            if (mComputePaths && mProject.projectState().ProjectIsOpen && !mComputePaths())
                mWindow.state().setEnabled(k("Layermenu", 3), false);
        });
}

MapCommands::~MapCommands()
{
    mProject.setMapShell(nullptr);
    for (const char *command : {"ZoomActions", "RefreshRequest", "RedrawRequest", "Fileprint", "FilePrintSetup",
                                "GUIOptions", "TimeTics", "ElevationTics", "EditorGrid", "BaseMapToggle",
                                "ShowStreamLinkages"})
        mWindow.commands().removeHandler(QString::fromLatin1(command));
}

Database *MapCommands::database()
{
    return mProject.projectState().database.get();
}

void MapCommands::redrawRequest()
{
    mView->ZoomActions(*mHost, ZoomCmdRedraw);
    mRedrawQueued = false;
}

void MapCommands::registerCommands()
{
    CommandRegistry &commands = mWindow.commands();
    commands.setHandler(QStringLiteral("ZoomActions"), [this](int code) {
        mView->ZoomActions(*mHost, code < 0 ? 0 : code);
        mRedrawQueued = false;
    });
    commands.setHandler(QStringLiteral("RedrawRequest"), [this](int) { redrawRequest(); });
    commands.setHandler(QStringLiteral("RefreshRequest"), [this](int) {
        mView->ZoomActions(*mHost, ZoomCmdRefresh);
        mRedrawQueued = false;
    });
    commands.setHandler(QStringLiteral("Fileprint"), [this](int) { printMap(); });
    commands.setHandler(QStringLiteral("FilePrintSetup"), [this](int) { pageSetup(); });
    commands.setHandler(QStringLiteral("GUIOptions"), [this](int) { showDisplayOptions(); });
    commands.setHandler(QStringLiteral("TimeTics"), [this](int index) {
        if (TimeTicsClick(index, mWindow.state(), mTics, mWindow.prompter()))
            redrawRequest();
    });
    commands.setHandler(QStringLiteral("ElevationTics"), [this](int index) {
        ProjectState &state = mProject.projectState();
        mTics.elevation = state.ElevationTicSpacing;
        const bool redraw = ElevationTicsClick(index, mWindow.state(), mTics, mWindow.prompter());
        state.ElevationTicSpacing = mTics.elevation;
        if (redraw)
            redrawRequest();
    });
    commands.setHandler(QStringLiteral("EditorGrid"), [this](int index) {
        Database *db = database();
        if (db && EditorGridClick(index, mWindow.state(), mProject.projectState().editorGrid, *db, mWindow.prompter()))
            redrawRequest();
    });
    // Haze Background and View Hypsography Labels change the base picture.
    commands.setHandler(QStringLiteral("BaseMapToggle"), [this](int) {
        mProject.projectState().BBMMapChange = true;
        redrawRequest();
    });
    commands.setHandler(QStringLiteral("ShowStreamLinkages"), [this](int) {
        const QString key = k("Layermenu", 12);
        if (!mHost->validSolution())
            return;
        mWindow.state().setChecked(key, !mWindow.state().isChecked(key));
        mView->Redraw(*mHost, true);
    });
}

void MapCommands::zoomActions(int command)
{
    mView->ZoomActions(*mHost, command);
    mRedrawQueued = false;
}

void MapCommands::setUpLayers()
{
    trapFailures(mWindow.prompter(), QStringLiteral("SetupLayers"), FailureForm::Long, [&] {
        if (Database *db = database())
            SetUpLayers(*db, mWindow.state());
    });
}

void MapCommands::modelCheckExtents(ProjectState &state)
{
    Database *db = database();
    if (!db)
        return;
    BaseMapPainter *baseMaps = mView->baseMapPainter();
    const ExtentsResult result = checkProjectExtents(*db, state.ViewWindow,
                                                     baseMaps ? baseMaps->extents() : std::nullopt,
                                                     mOptions.suppressTranslation());
    state.ModelExtents = result.extents;
}

void MapCommands::viewGraphicsInit()
{
    // The opened project's editor grid, read from its Model row, shows in the View menu.
    setEditorGridItems(mWindow.state(), mProject.projectState().editorGrid);
}

void MapCommands::guiOptionsInit()
{
    trapFailures(mWindow.prompter(), QStringLiteral("GUIOptions_init"), FailureForm::Long, [&] {
        if (Database *db = database())
            mOptions.init(*db);
    });
}

void MapCommands::printMap()
{
    ProjectState &state = mProject.projectState();
    if (!state.ProjectIsOpen)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &mWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Fileprint(printer, mView->map().image(), state.printMargins, state.printDrawBox, mWindow.prompter());
}

void MapCommands::pageSetup()
{
    ProjectState &state = mProject.projectState();
    Database *db = database();
    if (!db)
        return;
    if (!mPageSetup)
        mPageSetup = new PageSetupDialog(&mWindow);
    mPageSetup->setTexts(pageSetupTexts(state.printMargins, state.printDrawBox));
    if (mPageSetup->run())
        FilePrintSetup(*db, mPageSetup->texts(), state.printMargins, state.printDrawBox, mWindow.prompter());
}

void MapCommands::showDisplayOptions()
{
    Database *db = database();
    if (!db)
        return;
    if (!mOptionsDialog)
        mOptionsDialog = new DisplayOptionsDialog(mOptions, mWindow.prompter(), &mWindow);
    if (mOptionsDialog->run(*db, mProject.projectState().BBMMapChange))
        redrawRequest();
}

MapPoint MapCommands::worldPoint(QPointF position) const
{
    const EditorGrid &grid = mProject.projectState().editorGrid;
    const bool snap = grid.show && grid.snap;
    return MapPoint{mView->gdi().vgGDIDeviceToWorldX(float(position.x()), snap),
                    mView->gdi().vgGDIDeviceToWorldY(float(position.y()), snap)};
}

void MapCommands::drawBand(QPoint from, QPoint to)
{
    // Drawn in inversion: the same rectangle drawn again erases it.
    PictureBox &picture = mView->map();
    picture.setRasterMode(PictureBox::RasterMode::Invert);
    const QPoint a(from.x(), to.y()), b(to.x(), from.y());
    picture.line(from, a, 0);
    picture.line(a, to, 0);
    picture.line(to, b, 0);
    picture.line(b, from, 0);
    picture.setRasterMode(PictureBox::RasterMode::Copy);
    picture.refresh();
}

void MapCommands::mousePressed(int button, int, QPointF position)
{
    ShellState &shell = mWindow.state();
    if (shell.mouseDisabled() || button != 1)
        return;
    if (shell.mouseMode() == 3 && shell.mouseAction() == 20) {
        mDragAnchor = mDragCurrent = position.toPoint();
        shell.setDragInProgress(true);
        drawBand(mDragAnchor, mDragCurrent);
    } else if (shell.mouseMode() == 1 && shell.mouseAction() == 31) {
        mHost->setLastMousePoint(worldPoint(position));
        trapFailures(mWindow.prompter(), QStringLiteral("Map_MouseDown"), FailureForm::Long,
                     [&] { zoomActions(ZoomCmdCentreOn); });
    }
}

void MapCommands::mouseMoved(int, int, QPointF position)
{
    ShellState &shell = mWindow.state();
    if (shell.mouseDisabled() || !shell.dragInProgress() || shell.mouseAction() != 20)
        return;
    drawBand(mDragAnchor, mDragCurrent);
    mDragCurrent = position.toPoint();
    drawBand(mDragAnchor, mDragCurrent);
}

void MapCommands::mouseReleased(int button, int, QPointF position)
{
    ShellState &shell = mWindow.state();
    if (shell.mouseDisabled() || button != 1 || !shell.dragInProgress() || shell.mouseAction() != 20)
        return;
    drawBand(mDragAnchor, mDragCurrent);
    mDragCurrent = position.toPoint();
    shell.setDragInProgress(false);
    const MapPoint a = worldPoint(mDragAnchor);
    const MapPoint b = worldPoint(mDragCurrent);
    mHost->setDragRectangle(WorldWindow{std::min(a.X, b.X), std::max(a.X, b.X), std::max(a.Y, b.Y), std::min(a.Y, b.Y)});
    mHost->setLastMousePoint(b);
    zoomActions(ZoomCmdDragged);
}

} // namespace quarn
