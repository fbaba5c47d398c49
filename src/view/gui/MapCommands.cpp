/*
 * Joins the map picture to the shell. The constructor builds the view, the host that answers
 * questions about the shell through hooks, the layers, the widget, the operations and the
 * controller, in an order where each finds what it needs. Mouse events go from the widget to the
 * controller, menu commands arrive through the handlers of registerCommands(), and a change that
 * needs a new picture usually ends in redrawRequest(), which reaches the view through
 * zoomActions(). Hooks and handlers capture this object, so the destructor has to undo the
 * registrations.
 */
#include "view/gui/MapCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "elements/MapLayerRoutines.h"
#include "results/display/ResultLayers.h"
#include "settings/ModelSettingsForm.h"
#include "settings/ProjectSettings.h"
#include "solver/run/SolverSession.h"
#include "view/MapPrint.h"
#include "view/MapProjectState.h"
#include "view/MapZoom.h"
#include "view/ProjectExtents.h"
#include "view/gui/DisplayOptionsDialog.h"
#include "view/gui/MapWidget.h"
#include "view/gui/PageSetupDialog.h"
#include "view/gui/SavedWindowsDialog.h"

#include <QMenu>
#include <QPrintDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace quarn {

namespace {

// Gives the key of one entry in an indexed menu: k("Layermenu", 9) is the entry at index 9. The
// same key serves for reading, ticking and enabling it.
QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

} // namespace

// mOptions is declared before mView in the class and is therefore already constructed when the
// view receives it.
MapCommands::MapCommands(ShellServices &shell)
    : mShell(shell), mView(std::make_unique<MapView>(shell.prompter(), shell.busyBox(), mOptions))
{
    MapShell::Hooks hooks;
    // The hooks ask the shell on each call instead of keeping a value, so a project or solution
    // opened later is seen without building the host anew.
    hooks.database = [this] { return mShell.database(); };
    hooks.projectOpen = [this] { return mShell.projectOpen(); };
    hooks.validSolution = [this] { return mShell.solver().flags.validSolution; };
    hooks.validGrid = [this] { return mShell.solver().flags.validGrid; };
    hooks.runFilesCurrent = [this] { return mShell.solver().flags.runFilesCurrent(); };
    // Drops what is displayed from a solution but leaves validSolution alone: the solution itself
    // still stands.
    hooks.clearSolutionDisplayFlags = [this] {
        SolutionState &flags = mShell.solver().flags;
        flags.validPath = false;
        flags.validContour = false;
        flags.validGrid = false;
    };
    // Without project settings the answer is false, and clearing the flag below does nothing.
    hooks.mustRedraw = [this] { return mShell.projectSettings() && mShell.projectSettings()->mustRedraw(); };
    hooks.clearMustRedraw = [this] {
        if (ProjectSettings *settings = mShell.projectSettings())
            settings->setMustRedraw(false);
    };
    hooks.modelCheckExtents = [this] { modelCheckExtents(mShell.mapState()); };
    // A dialog given to setRestoreWindowDialog() takes the place of the real one, which is built
    // afresh for each call.
    hooks.restoreWindow = [this] {
        if (mRestoreDialog)
            return mRestoreDialog();
        SavedWindowsDialog dialog(*mShell.database(), mShell.prompter(), mShell.dialogParent());
        return dialog.run();
    };
    // ModelSettings.DefaultStepSize: where the redraw puts the default tracing step.
    hooks.defaultStepSize = [this](double step) {
        // With no database there is nowhere to keep the step. A failure to store it is reported
        // here under its own name, apart from the redraw that asked for it.
        if (!mShell.database())
            return;
        trapFailures(mShell.prompter(), QStringLiteral("ComputeDefaultStep"), FailureForm::Long,
                     [&] { mShell.modelSettings().setDefaultStepSize(step); });
    };
    // The map widget fills what toolbar and status bar leave, so the client
    // area is measured from it.
    hooks.clientSize = [this] {
        // The toolbar counts only while its menu entry is ticked, the status bar always. With a
        // map 600 high, a toolbar of 40 and a status bar of 20, the height is 660, or 620 with the
        // toolbar hidden.
        const bool toolbar = mShell.isItemChecked(k("Layermenu", 9));
        return QSize(mWidget->width(),
                     mWidget->height() + (toolbar ? mShell.toolbarHeight() : 0) + mShell.statusBarHeight());
    };
    hooks.toolbarHeight = [this] { return mShell.toolbarHeight(); };
    hooks.statusBarHeight = [this] { return mShell.statusBarHeight(); };
    // The hooks are moved away here, so they must all be set before this line.
    mHost = std::make_unique<MapShell>(shell.shellState(), shell.mapState(), std::move(hooks));

    // The base maps under everything else.
    mView->setBaseMapPainter(&shell.baseMaps());
    installElementLayers(*mView, layerSources());
    installResultLayers(*mView, layerSources());

    mWidget = new MapWidget(mView->map(), shell.dialogParent());
    shell.setMapWidget(mWidget);
    // A resize is handled in two steps: the window is redrawn at once, and a full redraw is queued
    // for when the event loop runs again. If the first step fails, the second is not queued.
    connect(mWidget, &MapWidget::resized, this, [this] {
        mShell.mapState().BBMMapChange = true;
        if (!trapFailures(mShell.prompter(), QStringLiteral("Form_Resize"), FailureForm::Long,
                          [this] { mView->Redraw_Window(*mHost); }))
            return;
        // A toolbar shown or hidden resizes the map without resizing the
        // window: the map is drawn again for its new size.
        if (!mRedrawQueued && mShell.projectOpen()) {
            // The flag folds a burst of resizes into one redraw: three events before the timer
            // fires queue it once.
            mRedrawQueued = true;
            // The flag is tested again when the timer fires, because a zoom command run in the
            // meantime has cleared it and already drawn the map. Passing this object as context
            // drops the call if it has been destroyed.
            QTimer::singleShot(0, this, [this] {
                if (mRedrawQueued)
                    redrawRequest();
            });
        }
    });
    // The widget only forwards; the controller decides and repaints.
    mOperations = std::make_unique<AppMapOperations>(*mView, *mHost, shell.prompter(), operationSources());
    // The controller is handed the operations, so they have to exist first.
    mController = std::make_unique<MapController>(*mView, *mHost, *mOperations, shell.prompter());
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
    registerCommands();
    // ModelSettings' "Compute Particle Paths": opening the View menu disables
    // Pathlines while it is unticked.
    if (QMenu *viewMenu = shell.menu(QStringLiteral("VIEWMENU")))
        connect(viewMenu, &QMenu::aboutToShow, this,
                guarded(shell.prompter(), QStringLiteral("VIEWMENU_Click"), FailureForm::Long, [this] {
                    if (!mShell.projectOpen() || !mShell.database())
                        return;
                    // Starts as true so that a failed read leaves Pathlines as it is. This handler
                    // only disables the entry and does not enable it again.
                    bool computePaths = true;
                    trapFailures(mShell.prompter(), QStringLiteral("VIEWMENU_Click"), FailureForm::Long,
                                 [&] { computePaths = mShell.modelSettings().values().computePaths; });
                    if (!computePaths)
                        mShell.setItemEnabled(k("Layermenu", 3), false);
                }));
}

// mWidget is a QPointer: if the parent window has already destroyed the widget, it is null and the
// delete does nothing.
MapCommands::~MapCommands()
{
    // The widget paints from this object's picture: it must not outlive it,
    // even when the window that holds it lives on.
    delete mWidget;
    mShell.setMapWidget(nullptr);
    // This list must name the same commands as registerCommands(); a handler left behind would
    // call into a destroyed object.
    for (const char *command : {"ZoomActions", "RefreshRequest", "RedrawRequest", "Fileprint", "FilePrintSetup",
                                "GUIOptions", "TimeTics", "ElevationTics", "EditorGrid", "BaseMapToggle",
                                "ShowStreamLinkages"})
        mShell.commands().removeHandler(QString::fromLatin1(command));
}

// Going through zoomActions() also cancels a redraw still queued by a resize, so the map is not
// drawn twice.
void MapCommands::redrawRequest()
{
    zoomActions(ZoomCmdRedraw);
}

void MapCommands::registerCommands()
{
    CommandRegistry &commands = mShell.commands();
    // A negative code is taken as 0, so -1 runs command 0, while 3 stays 3.
    commands.setHandler(QStringLiteral("ZoomActions"), [this](int code) { zoomActions(code < 0 ? 0 : code); });
    commands.setHandler(QStringLiteral("RedrawRequest"), [this](int) { redrawRequest(); });
    commands.setHandler(QStringLiteral("RefreshRequest"), [this](int) { zoomActions(ZoomCmdRefresh); });
    commands.setHandler(QStringLiteral("Fileprint"), [this](int) { printMap(); });
    commands.setHandler(QStringLiteral("FilePrintSetup"), [this](int) { pageSetup(); });
    commands.setHandler(QStringLiteral("GUIOptions"), [this](int) { showDisplayOptions(); });
    commands.setHandler(QStringLiteral("TimeTics"), [this](int index) {
        if (TimeTicsClick(index, mShell.shellState(), mTics, mShell.prompter()))
            redrawRequest();
    });
    commands.setHandler(QStringLiteral("ElevationTics"), [this](int index) {
        // The project's map state owns the elevation spacing. It is copied into mTics before the
        // click, or a spacing left from another project would be used, and copied back afterwards
        // whether or not a redraw is needed.
        MapProjectState &state = mShell.mapState();
        mTics.elevation = state.ElevationTicSpacing;
        const bool redraw = ElevationTicsClick(index, mShell.shellState(), mTics, mShell.prompter());
        state.ElevationTicSpacing = mTics.elevation;
        if (redraw)
            redrawRequest();
    });
    commands.setHandler(QStringLiteral("EditorGrid"), [this](int index) {
        Database *db = mShell.database();
        if (db && EditorGridClick(index, mShell.shellState(), mShell.mapState().editorGrid, *db, mShell.prompter()))
            redrawRequest();
    });
    // Haze Background and View Hypsography Labels change the base picture.
    commands.setHandler(QStringLiteral("BaseMapToggle"), [this](int) {
        // Raised before the redraw is requested, so that the redraw finds it set.
        mShell.mapState().BBMMapChange = true;
        redrawRequest();
    });
    commands.setHandler(QStringLiteral("ShowStreamLinkages"), [this](int) {
        const QString key = k("Layermenu", 12);
        // Without a valid solution the tick is left as it was. The redraw below calls the view
        // directly, not zoomActions(), so a redraw queued by a resize stays pending.
        if (!mHost->validSolution())
            return;
        mShell.setItemChecked(key, !mShell.isItemChecked(key));
        mView->Redraw(*mHost, true);
    });
}

// Zoom and refresh commands as well as redraws pass through here, and any of them counts as the
// redraw a resize has queued.
void MapCommands::zoomActions(int command)
{
    mView->ZoomActions(*mHost, command);
    mRedrawQueued = false;
}

void MapCommands::setUpLayers(bool keepTimeTics)
{
    trapFailures(mShell.prompter(), QStringLiteral("SetupLayers"), FailureForm::Long, [&] {
        if (Database *db = mShell.database()) {
            SetUpLayers(*db, mShell.shellState(), keepTimeTics);
            // The layer items follow the Model row; another solver's solution
            // has no contour or path files to draw, whatever the row says.
            const SolutionState &flags = mShell.solver().flags;
            // This must follow SetUpLayers(), which sets the layer items from the Model row and
            // would undo it in the reverse order.
            if (flags.validSolution && !flags.runFilesCurrent())
                contourAndPathLayersOff(mShell.shellState());
        }
    });
}

// Updates only the state's ModelExtents, and nothing at all without a database. If there is no
// base map painter or its extents cannot be read, mapExtents stays empty and the check goes on
// without them.
void MapCommands::modelCheckExtents(MapProjectState &state)
{
    Database *db = mShell.database();
    if (!db)
        return;
    std::optional<WorldWindow> mapExtents;
    if (BaseMapPainter *baseMaps = mView->baseMapPainter())
        trapFailures(mShell.prompter(), QStringLiteral("ModelCheckMapExtents"), FailureForm::Long,
                     [&] { mapExtents = baseMaps->extents(*db); });
    const ExtentsResult result = checkMapExtents(*db, state.ViewWindow, mapExtents, mOptions.suppressTranslation(),
                                                 mShell.solver().flags.validSolution);
    state.ModelExtents = result.extents;
}

void MapCommands::viewGraphicsInit()
{
    // The opened project's editor grid, read from its Model row, shows in the View menu.
    setEditorGridItems(mShell.shellState(), mShell.mapState().editorGrid);
}

// The options dialog runs the same init itself on each showing; this call loads the options
// without it.
void MapCommands::guiOptionsInit()
{
    trapFailures(mShell.prompter(), QStringLiteral("GUIOptions_init"), FailureForm::Long, [&] {
        if (Database *db = mShell.database())
            mOptions.init(*db);
    });
}

void MapCommands::printMap()
{
    if (!mShell.projectOpen())
        return;
    MapProjectState &state = mShell.mapState();
    QPrinter printer(QPrinter::HighResolution);
    // The dialog keeps its "Print to File (PDF)": on a desktop without a
    // printer it is the one way to put the map on paper, and the file it
    // offers lies beside the project, named after it.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // For a database file named "site.v2.db" the offered name is "site.v2.pdf", since only the
        // last suffix is dropped. The folder is joined without a separator, so projectFolder() has
        // to end with one. With no name, no output file is set.
        const Database *db = mShell.database();
        const QString name = db ? QFileInfo(db->path()).completeBaseName() : QString();
        if (!name.isEmpty())
            printer.setOutputFileName(mShell.projectFolder() + name + QStringLiteral(".pdf"));
    }
    QPrintDialog dialog(&printer, mShell.dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A page of no size would print nothing without a word.
    if (!printer.isValid()) {
        mShell.prompter().message(noPrinterText(), MsgButtons::Ok, MsgIcon::Exclamation, noPrinterTitle());
        return;
    }
    // Prints the image the view holds now; the map is not drawn again at the printer's resolution
    // here.
    Fileprint(printer, mView->map().image(), state.printMargins, state.printDrawBox, mShell.prompter());
}

void MapCommands::pageSetup()
{
    MapProjectState &state = mShell.mapState();
    Database *db = mShell.database();
    if (!db)
        return;
    // Created on first use and kept. The QPointer turns null if the parent window destroys the
    // dialog, and the next use then builds a new one.
    if (!mPageSetup)
        mPageSetup = new PageSetupDialog(mShell.dialogParent());
    // Set on each opening, so entries abandoned with Cancel do not come back the next time.
    mPageSetup->setTexts(pageSetupTexts(state.printMargins, state.printDrawBox));
    if (mPageSetup->run())
        FilePrintSetup(*db, mPageSetup->texts(), state.printMargins, state.printDrawBox, mShell.prompter());
}

void MapCommands::showDisplayOptions()
{
    Database *db = mShell.database();
    if (!db)
        return;
    if (!mOptionsDialog)
        mOptionsDialog = new DisplayOptionsDialog(mOptions, mShell.prompter(), mShell.dialogParent());
    // The dialog gets the map state's own BBMMapChange, not a copy, so what OK sets there is in
    // place before the redraw.
    if (mOptionsDialog->run(*db, mShell.mapState().BBMMapChange))
        redrawRequest();
}

// Hands out pointers to this object's members, so the layers see later changes to the options,
// tics and overlay without being set up again.
MapLayerSources MapCommands::layerSources()
{
    MapLayerSources layers;
    layers.prompter = &mShell.prompter();
    layers.shell = &mShell.shellState();
    layers.options = &mOptions;
    layers.tics = &mTics;
    layers.overlay = &mOverlay;
    layers.selection = &mShell.selection();
    layers.testPointDisplay = &mTestPointDisplay;
    // Solution folder and name are functions because they change with the solution; they are read
    // at the time of use.
    layers.solutionFolder = [this] { return mShell.solver().write.solutionPath; };
    layers.solutionName = [this] { return mShell.solver().write.solutionName; };
    return layers;
}

AppMapSources MapCommands::operationSources()
{
    AppMapSources sources;
    // The same sources as the drawn layers get, so editing and drawing share one selection and one
    // set of options.
    sources.layers = layerSources();
    ElementEditHooks &hooks = sources.hooks;
    // InvalidateSolution(True, True) of the solution's owner: what an element edit calls.
    hooks.invalidateSolution = [this] { mShell.invalidateSolution(true, true); };
    // A milder step than invalidateSolution: only the path goes stale, and the flag is not touched
    // while there is no valid solution.
    hooks.invalidatePaths = [this] {
        SolutionState &flags = mShell.solver().flags;
        if (flags.validSolution)
            flags.validPath = false;
    };
    // Ticks the layer as well as enabling it, so that elements show even if the layer had been
    // switched off.
    hooks.showElementsLayer = [this] {
        mShell.setItemEnabled(k("Layermenu", 1), true);
        mShell.setItemChecked(k("Layermenu", 1), true);
    };
    hooks.showHydrographyLabels = [this] {
        mShell.setItemEnabled(k("Layermenu", 7), true);
        mShell.setItemChecked(k("Layermenu", 7), true);
    };
    sources.turnOffSelection = [this] { mHost->elemTurnOffSelection(); };
    // The inhomogeneity, uniform-flow and particle-grid dialogs are the
    // property dialogs, which PropertyCommands gives; the named features and
    // the area selection are the element entry's (ElementEntryCommands).
    return sources;
}

} // namespace quarn
