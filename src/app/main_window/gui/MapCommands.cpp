/*
 * Builds the map's working parts for the window and binds the map commands to them. The
 * constructor makes the view, then the shell that answers its questions about sizes and project
 * data, then the widget, the operations and the controller, in that order because the later ones
 * are built from the earlier. Mouse and key events go from the widget to the controller; menu
 * commands go through the registry to the handlers set in registerCommands. Most handlers change
 * shared state (options, tics or project state) and then call redrawRequest, which ends in
 * zoomActions. The destructor withdraws the handlers, since the window can outlive this object.
 */
#include "app/main_window/gui/MapCommands.h"

#include "app/gui/MainWindow.h"
#include "elements/MapLayerRoutines.h"
#include "app/main_window/MenuTable.h"
#include "app/project/gui/ProjectController.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "results/display/ResultLayers.h"
#include "view/MapPrint.h"
#include "view/MapZoom.h"
#include "view/ProjectExtents.h"
#include "elements/gui/ElementEntryDialogs.h"
#include "elements/gui/SelectAreaDialog.h"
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

// The destructor's second removal loop walks this list. A command bound in registerCommands must
// stand here or in the destructor's own list, or its handler stays in the registry with a dangling
// this.
constexpr const char *kElementEntryCommands[] = {"ElemAddInhomogeneity", "UniformFlow", "ModelAddFluxInspect",
                                                 "ModelAddCapzone", "ModelAddDomain", "ModelAddFarFieldBoundary",
                                                 "ModelAddModelBoundary"};

// Gives the key of one entry of an indexed menu, so k("Layermenu", 9) names entry 9 of Layermenu.
// The array name is read as Latin-1, which fits the plain ASCII literals passed here.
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
    // The hooks look up the database and the project state when they are called, not now, so one
    // shell serves whichever project is open at that moment.
    hooks.database = [this] { return database(); };
    hooks.modelCheckExtents = [this] { modelCheckExtents(mProject.projectState()); };
    // A dialog supplied through mRestoreDialog takes precedence. The built-in one works on the
    // database by reference, so it needs an open project.
    hooks.restoreWindow = [this] {
        if (mRestoreDialog)
            return mRestoreDialog();
        SavedWindowsDialog dialog(*database(), mWindow.prompter(), &mWindow);
        return dialog.run();
    };
    // Without a receiver in mDefaultStep the computed step is dropped.
    hooks.defaultStepSize = [this](double step) {
        if (mDefaultStep)
            mDefaultStep(step);
    };
    // The map widget fills what toolbar and status bar leave, so the client
    // area is measured from it.
    hooks.clientSize = [this] {
        // The toolbar counts only while its View entry is checked; the status bar always counts. A
        // widget of 800 by 500 with a toolbar of 30 and a status bar of 20 gives 800 by 550, or
        // 800 by 520 with the toolbar unchecked.
        const bool toolbar = mWindow.state().isChecked(k("Layermenu", 9));
        return QSize(mWidget->width(),
                     mWidget->height() + (toolbar ? mWindow.toolbar()->sizeHint().height() : 0)
                         + mWindow.statusBar()->height());
    };
    // Uses the size hint, as clientSize does, so both agree on the toolbar's height. Unlike
    // clientSize, it returns that height for an unchecked toolbar too.
    hooks.toolbarHeight = [this] { return mWindow.toolbar()->sizeHint().height(); };
    hooks.statusBarHeight = [this] { return mWindow.statusBar()->height(); };
    mHost = std::make_unique<MapShell>(window.state(), project.projectState(), std::move(hooks));

    // One MouseDisabled flag: the program state's, which the lifecycle sets too.
    window.state().bindMouseDisabled(project.projectState().MouseDisabled);
    // The base maps under everything else.
    mView->setBaseMapPainter(&project.baseMaps());
    // Both installers get a bundle of their own, but its pointers lead to the same options, tics,
    // overlay and selection, so a change to one of these members reaches both sets of layers.
    installElementLayers(*mView, layerSources());
    installResultLayers(*mView, layerSources());

    mWidget = new MapWidget(mView->map(), &window);
    window.setMapWidget(mWidget);
    connect(mWidget, &MapWidget::resized, this, [this] {
        // The base picture belongs to the old size, so it is marked as changed before the window
        // is redrawn.
        mProject.projectState().BBMMapChange = true;
        if (!trapFailures(mWindow.prompter(), QStringLiteral("Form_Resize"), FailureForm::Long,
                          [this] { mView->Redraw_Window(*mHost); }))
            return;
        // A toolbar shown or hidden resizes the map without resizing the
        // window: the map is drawn again for its new size.
        if (!mRedrawQueued && mProject.projectState().ProjectIsOpen) {
            // The flag folds a burst of resizes into one redraw: three resize events before the
            // event loop runs again start one timer. If zoomActions draws the map in the meantime
            // it clears the flag, and the timer then does nothing. Passing this as the context
            // cancels the timer when the object is deleted.
            mRedrawQueued = true;
            QTimer::singleShot(0, this, [this] {
                if (mRedrawQueued)
                    redrawRequest();
            });
        }
    });
    // The widget only forwards; the controller decides and repaints.
    mOperations = std::make_unique<AppMapOperations>(*mView, *mHost, window.prompter(), operationSources());
    mController = std::make_unique<MapController>(*mView, *mHost, *mOperations, window.prompter());
    connect(mWidget, &MapWidget::mousePressed, this, [this](int button, int shift, QPointF at) {
        mController->Map_MouseDown(button, shift, float(at.x()), float(at.y()));
    });
    connect(mWidget, &MapWidget::mouseMoved, this, [this](int button, int shift, QPointF at) {
        mController->Map_MouseMove(button, shift, float(at.x()), float(at.y()));
    });
    connect(mWidget, &MapWidget::mouseReleased, this, [this](int button, int shift, QPointF at) {
        mController->Map_MouseUp(button, shift, float(at.x()), float(at.y()));
    });
    connect(mWidget, &MapWidget::doubleClicked, this, [this] { mController->Map_DblClick(); });
    connect(mWidget, &MapWidget::escapePressed, this, [this] { mController->Map_Escape(); });
    window.setMapModesEnabled(true);
    project.setMapShell(this);
    registerCommands();
    if (QMenu *viewMenu = window.menu(QStringLiteral("VIEWMENU")))
        connect(viewMenu, &QMenu::aboutToShow, this,
                guarded(window.prompter(), QStringLiteral("VIEWMENU_Click"), FailureForm::Long, [this] {
                    // Runs as the View menu opens. The entry is only ever switched off here; with
                    // no callback, no open project or a true answer it keeps the state it had.
                    if (mComputePaths && mProject.projectState().ProjectIsOpen && !mComputePaths())
                        mWindow.state().setEnabled(k("Layermenu", 3), false);
                }));
}

MapCommands::~MapCommands()
{
    // The widget paints from this object's picture: it must not outlive it,
    // even when the window that holds it lives on.
    delete mWidget;
    mProject.setMapShell(nullptr);
    mWindow.setMapModesEnabled(false);
    // These handlers capture this, so one left in the registry would run on a deleted object. The
    // list has to grow together with registerCommands.
    for (const char *command : {"ZoomActions", "RefreshRequest", "RedrawRequest", "Fileprint", "FilePrintSetup",
                                "GUIOptions", "TimeTics", "ElevationTics", "EditorGrid", "BaseMapToggle",
                                "ShowStreamLinkages", "EditSelectWithWindow", "ElemAddLinesinkString",
                                "ElemAddNoFlowString"})
        mWindow.commands().removeHandler(QString::fromLatin1(command));
    for (const char *command : kElementEntryCommands)
        mWindow.commands().removeHandler(QString::fromLatin1(command));
}

// Returns a borrowed pointer that is null while no database is held. Callers fetch it for each
// command and test it, because a stored copy would dangle after the project closes.
Database *MapCommands::database()
{
    return mProject.projectState().database.get();
}

void MapCommands::redrawRequest()
{
    // Goes through zoomActions and not straight to the view, so that a redraw still queued by a
    // resize is cancelled as well.
    zoomActions(ZoomCmdRedraw);
}

void MapCommands::registerCommands()
{
    CommandRegistry &commands = mWindow.commands();
    // The commands that start the entry of an element (their map work is the
    // controller's); nothing happens without an open project.
    const auto entry = [this](void (AppMapOperations::*start)()) {
        // Turns a pointer to a start routine into a command handler. The handler ignores the
        // command's index and calls the routine on mOperations when the command fires, so the
        // controller's and the menu's work share one operations object.
        return [this, start](int) {
            if (mProject.projectState().ProjectIsOpen)
                (mOperations.get()->*start)();
        };
    };
    commands.setHandler(QStringLiteral("ElemAddInhomogeneity"), entry(&AppMapOperations::ElemAddInhomogeneity));
    commands.setHandler(QStringLiteral("UniformFlow"), entry(&AppMapOperations::UniformFlowCommand));
    commands.setHandler(QStringLiteral("ModelAddFluxInspect"), entry(&AppMapOperations::ModelAddFluxInspect));
    commands.setHandler(QStringLiteral("ModelAddCapzone"), entry(&AppMapOperations::ModelAddCapzone));
    commands.setHandler(QStringLiteral("ModelAddDomain"), entry(&AppMapOperations::ModelAddDomain));
    commands.setHandler(QStringLiteral("ModelAddFarFieldBoundary"),
                        entry(&AppMapOperations::ModelAddFarFieldBoundary));
    commands.setHandler(QStringLiteral("ModelAddModelBoundary"), entry(&AppMapOperations::ModelAddModelBoundary));
    // A negative code becomes 0 and others pass unchanged: -1 runs action 0, while 5 runs action
    // 5.
    commands.setHandler(QStringLiteral("ZoomActions"), [this](int code) { zoomActions(code < 0 ? 0 : code); });
    commands.setHandler(QStringLiteral("RedrawRequest"), [this](int) { redrawRequest(); });
    commands.setHandler(QStringLiteral("RefreshRequest"), [this](int) { zoomActions(ZoomCmdRefresh); });
    commands.setHandler(QStringLiteral("Fileprint"), [this](int) { printMap(); });
    commands.setHandler(QStringLiteral("FilePrintSetup"), [this](int) { pageSetup(); });
    commands.setHandler(QStringLiteral("GUIOptions"), [this](int) { showDisplayOptions(); });
    // The click works on mTics, which the layers read through a pointer, so a redraw is enough to
    // show the new tics. It is skipped when the click reports no change to draw.
    commands.setHandler(QStringLiteral("TimeTics"), [this](int index) {
        if (TimeTicsClick(index, mWindow.state(), mTics, mWindow.prompter()))
            redrawRequest();
    });
    commands.setHandler(QStringLiteral("ElevationTics"), [this](int index) {
        // The elevation spacing lives in two places: the project state keeps it, and mTics is what
        // the layers draw from. It is copied in before the click, so the prompt starts from this
        // project's value, and copied back afterwards even when no redraw follows.
        ProjectState &state = mProject.projectState();
        mTics.elevation = state.ElevationTicSpacing;
        const bool redraw = ElevationTicsClick(index, mWindow.state(), mTics, mWindow.prompter());
        state.ElevationTicSpacing = mTics.elevation;
        if (redraw)
            redrawRequest();
    });
    commands.setHandler(QStringLiteral("EditorGrid"), [this](int index) {
        // The database is tested first in the condition, so EditorGridClick is not reached without
        // one.
        Database *db = database();
        if (db && EditorGridClick(index, mWindow.state(), mProject.projectState().editorGrid, *db, mWindow.prompter()))
            redrawRequest();
    });
    // Haze Background and View Hypsography Labels change the base picture.
    commands.setHandler(QStringLiteral("BaseMapToggle"), [this](int) {
        mProject.projectState().BBMMapChange = true;
        redrawRequest();
    });
    commands.setHandler(QStringLiteral("EditSelectWithWindow"), [this](int) { selectWithWindow(); });
    commands.setHandler(QStringLiteral("ElemAddLinesinkString"), entry(&AppMapOperations::ElemAddLinesinkString));
    commands.setHandler(QStringLiteral("ElemAddNoFlowString"), entry(&AppMapOperations::ElemAddNoFlowString));
    commands.setHandler(QStringLiteral("ShowStreamLinkages"), [this](int) {
        const QString key = k("Layermenu", 12);
        // Without a valid solution the command leaves the check mark alone, so the mark cannot be
        // flipped while there is nothing to show.
        if (!mHost->validSolution())
            return;
        mWindow.state().setChecked(key, !mWindow.state().isChecked(key));
        // Calls the view directly and not through zoomActions, so a redraw queued by a resize
        // stays queued and still runs.
        mView->Redraw(*mHost, true);
    });
}

void MapCommands::zoomActions(int command)
{
    mView->ZoomActions(*mHost, command);
    // Cleared after the drawing, so a resize redraw queued before or during it is dropped. The
    // timer still fires, finds the flag false and leaves the map alone.
    mRedrawQueued = false;
}

void MapCommands::setUpLayers()
{
    // A failure while reading the layers is reported and goes no further. Without a database the
    // View menu keeps its entries as they are.
    trapFailures(mWindow.prompter(), QStringLiteral("SetupLayers"), FailureForm::Long, [&] {
        if (Database *db = database())
            SetUpLayers(*db, mWindow.state());
    });
}

// The database comes from mProject, while the view window and the result belong to the state
// passed in, so both have to describe the same project.
void MapCommands::modelCheckExtents(ProjectState &state)
{
    Database *db = database();
    if (!db)
        return;
    // Stays empty when there is no base-map painter or when reading the maps fails. The check then
    // goes on from the project's own data, so a bad base map does not stop the extents from being
    // set.
    std::optional<WorldWindow> mapExtents;
    if (BaseMapPainter *baseMaps = mView->baseMapPainter())
        trapFailures(mWindow.prompter(), QStringLiteral("ModelCheckMapExtents"), FailureForm::Long,
                     [&] { mapExtents = baseMaps->extents(*db); });
    const ExtentsResult result =
        checkProjectExtents(*db, state.ViewWindow, mapExtents, mOptions.suppressTranslation());
    state.ModelExtents = result.extents;
}

void MapCommands::viewGraphicsInit()
{
    // The opened project's editor grid, read from its Model row, shows in the View menu.
    setEditorGridItems(mWindow.state(), mProject.projectState().editorGrid);
}

void MapCommands::guiOptionsInit()
{
    // The options are reloaded in place because the layers and the options dialog work on this one
    // mOptions object.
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
    // Declared before the dialog, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the printer outlives the dialog.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &mWindow);
    // Printing goes to a printer only: no print-to-file choice.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Prints the picture as it now stands, without a new drawing for the printer. The margins and
    // the box setting are the fields that pageSetup edits.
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
    // The dialog is kept between uses, so its texts are filled from the project state each time.
    // Otherwise it could show another project's margins or entries left from a cancelled opening.
    mPageSetup->setTexts(pageSetupTexts(state.printMargins, state.printDrawBox));
    if (mPageSetup->run())
        FilePrintSetup(*db, mPageSetup->texts(), state.printMargins, state.printDrawBox, mWindow.prompter());
}

void MapCommands::showDisplayOptions()
{
    Database *db = database();
    if (!db)
        return;
    // The dialog is bound once to mOptions, which lives as long as this object. The database can
    // differ from one opening to the next, so it is passed to each run instead.
    if (!mOptionsDialog)
        mOptionsDialog = new DisplayOptionsDialog(mOptions, mWindow.prompter(), &mWindow);
    if (mOptionsDialog->run(*db, mProject.projectState().BBMMapChange))
        redrawRequest();
}

MapLayerSources MapCommands::layerSources()
{
    MapLayerSources layers;
    // The bundle holds plain pointers to members and to the project state, so its users must not
    // outlive this object. The selection is pointed to inside the project state, which therefore
    // has to stay at the same address.
    layers.prompter = &mWindow.prompter();
    layers.shell = &mWindow.state();
    layers.options = &mOptions;
    layers.tics = &mTics;
    layers.overlay = &mOverlay;
    layers.selection = &mProject.projectState().selection;
    layers.testPointDisplay = &mTestPointDisplay;
    // The folder and name are functions, not stored texts, because they change with the project
    // and its solution.
    layers.solutionFolder = [this] { return mProject.projectState().solutionPath(); };
    layers.solutionName = [this] { return mProject.projectState().solutionName(); };
    return layers;
}

AppMapSources MapCommands::operationSources()
{
    AppMapSources sources;
    sources.layers = layerSources();
    ElementEditHooks &hooks = sources.hooks;
    // Until a receiver is given in mInvalidate, an edit leaves the solution's flags as they are.
    hooks.invalidateSolution = [this] {
        if (mInvalidate)
            mInvalidate();
    };
    // Marks only the pathlines as stale and keeps the solution. Without a valid solution,
    // validPath is not touched.
    hooks.invalidatePaths = [this] {
        SolutionState &flags = mProject.projectState().solver.flags;
        if (flags.validSolution)
            flags.validPath = false;
    };
    hooks.showElementsLayer = [this] {
        mWindow.state().setEnabled(k("Layermenu", 1), true);
        mWindow.state().setChecked(k("Layermenu", 1), true);
    };
    // The counterpart of hydrographyLabelsOff in MenuCommands, which unchecks and disables the
    // same entry.
    hooks.showHydrographyLabels = [this] {
        mWindow.state().setEnabled(k("Layermenu", 7), true);
        mWindow.state().setChecked(k("Layermenu", 7), true);
    };
    sources.turnOffSelection = [this] { mHost->elemTurnOffSelection(); };
    // The inhomogeneity, uniform-flow and particle-grid dialogs are the
    // property dialogs, which PropertyCommands gives.
    sources.namedFeatureDialog = [this](const NamedFeaturePreset &preset) -> std::optional<NamedFeature> {
        // With no database the answer is nullopt, so no feature is made. Otherwise a dialog
        // function is built for the current database and called at once with the preset.
        Database *db = database();
        if (!db)
            return std::nullopt;
        return namedFeatureDialog(*db, mWindow.prompter(), &mWindow)(preset);
    };
    // Reports None until selectWithWindow has opened its dialog for the first time; after that,
    // the kind chosen there.
    sources.areaKind = [this] { return mSelectArea ? mSelectArea->selection() : AreaKind::None; };
    sources.areaDialogs.options = [this](const QString &label, bool noEdit) {
        if (!mSelectAreaOptions)
            mSelectAreaOptions = new SelectAreaOptionsDialog(&mWindow);
        return mSelectAreaOptions->run(label, noEdit);
    };
    return sources;
}

void MapCommands::selectWithWindow()
{
    if (!mProject.projectState().ProjectIsOpen)
        return;
    if (!mSelectArea)
        mSelectArea = new SelectAreaDialog(&mWindow);
    // Cancelling returns before anything is changed, so the present selection and mouse mode stay.
    // After OK the choice remains in the dialog, where the areaKind source reads it when the drag
    // has marked the area.
    if (!mSelectArea->run())
        return;
    ShellState &shell = mWindow.state();
    mHost->elemTurnOffSelection();
    shell.setMouseMode(3, 34);
    // Forgets a press recorded by an earlier interaction, so the new area starts from its own
    // press.
    mController->state().PressActive = false;
    shell.setActivity(QStringLiteral("Select Area"));
    shell.setFeedback(QStringLiteral("Click drag and release to select all elements in the selected area."));
    shell.setMapPointer(MapPointer::Crosshair);
    shell.turnOffMenus();
}

} // namespace quarn
