/*
 * Joins the coupling grid to the main window in both directions. The constructor registers command
 * handlers, map entries, a drawing layer and hooks with the shell; these pass menu clicks, mouse
 * events and solver requests on to mQuarn. mQuarn in turn calls back through the host methods at
 * the end, which mostly forward to the shell and in several cases first check that a project is
 * open. Dialogs are built on first use and kept, so syncDialog() has to follow changes made
 * outside them. The destructor withdraws the registrations before the members they point to are
 * destroyed.
 */
#include "modflow/coupling/gui/CouplingCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/ShellServices.h"
#include "modflow/coupling/CoupledRun.h"
#include "modflow/coupling/gui/EditModflowCellDialog.h"
#include "modflow/coupling/gui/MQSolutionSettingsDialog.h"
#include "modflow/coupling/gui/ModflowQuarnDialog.h"
#include "platform/gui/WindowPlacement.h"
#include "settings/ModelSettingsForm.h"
#include "solver/input/SolverWriteTypes.h"
#include "solver/run/LeakageCheck.h"
#include "solver/run/SolverSession.h"
#include "view/MapController.h"
#include "view/MapOperations.h"
#include "view/MapView.h"

#include <QWidget>

namespace quarn {

namespace {

// These keys both set the handlers and remove them in the destructor. A new command needs its key
// in the destructor's list too, or a handler holding a dead pointer stays registered.
const QString kShowDialog = QStringLiteral("ShowCouplingDialog");
const QString kQuarnModflow = QStringLiteral("QuarnModflow");
const QString kInitialValues = QStringLiteral("QMInitValMenu");
const QString kLeakageCheck = QStringLiteral("LeakageCheck");

} // namespace

// The map's entries for the coupling grid.
class CouplingCommands::MapEntries : public MapOperations
{
public:
    MapEntries(CouplingCommands &owner, Prompter &prompter)
        : MapOperations(prompter)
        , mOwner(owner)
    {
    }

    void ModflowEditByCell(const MapPoint &point) override { mOwner.mQuarn.EditByCell(point); }
    void ModflowSetCouplingCorner(const MapPoint &point) override
    {
        // The corner setters take box text, so the picked coordinates are turned into text first;
        // the stored corner then follows from that text.
        mOwner.mQuarn.setLeakageX(cstrNumber(point.X));
        mOwner.mQuarn.setLeakageY(cstrNumber(point.Y));
        mOwner.syncDialog();
    }
    void ModflowFocusCouplingWindow() override { mOwner.focusForm(); }
    // The polygon is not passed in: the ring is read from the map's interaction state, so it must
    // still be there when this entry runs.
    void ModflowEditByPolygon() override { mOwner.mQuarn.EditByPolygon(interaction().SelectionPolygon); }
    void ModflowEditByWindow(double bottom, double top, double left, double right) override
    {
        mOwner.mQuarn.EditByWindow(bottom, top, left, right);
    }
    void ModflowLeakageCheck(double bottom, double top, double left, double right) override
    {
        mOwner.mQuarn.LeakageCheck(bottom, top, left, right);
    }
    bool ModflowGridPresent() override { return mOwner.mQuarn.GridPresent(); }
    void ModflowTrack(const MapPoint &point) override
    {
        // Track() puts its result in the readout, which is then pushed to the dialog, so the order
        // matters. Just the tracking boxes are updated here, not the whole dialog as syncDialog()
        // would do.
        mOwner.mQuarn.Track(point);
        if (mOwner.mDialog)
            mOwner.mDialog->showTrack(mOwner.mQuarn.trackReadout());
    }

private:
    CouplingCommands &mOwner;
};

// mQuarn receives this object as its host while the members are still being built. Load()
// therefore waits for the body, where mShell and the other members are ready for calls back into
// the host.
CouplingCommands::CouplingCommands(ShellServices &shell)
    : QObject(shell.dialogParent())
    , mShell(shell)
    , mMapEntries(std::make_unique<MapEntries>(*this, shell.prompter()))
{
    mQuarn.Load();
    CommandRegistry &commands = mShell.commands();
    commands.setHandler(kShowDialog, [this](int) { QuarnModflow(2); });
    commands.setHandler(kQuarnModflow, [this](int index) { QuarnModflow(index); });
    commands.setHandler(kInitialValues, [this](int index) {
        trapFailures(mShell.prompter(), QStringLiteral("QMInitValMenu_Click"), FailureForm::Long,
            [&] { mQuarn.QMInitValMenu(index); });
        syncDialog();
    });
    commands.setHandler(kLeakageCheck, [this](int) {
        // A rectangle drag whose release runs the leakage check.
        mShell.setMouseMode(MouseRectangle, ActionLeakageCheckWindow);
        mShell.setMapPointer(int(MapCursor::Size));
    });
    // The shell gets a plain pointer; mMapEntries keeps the ownership.
    mShell.setGridOperations(ShellServices::MapGrid::Coupling, mMapEntries.get());
    // Over the base maps and the extract grid, under the elements; on the
    // screen only.
    mShell.map().setCouplingGrid([this](MapDrawContext &context) {
        if (mQuarn.GridPresent())
            mQuarn.DrawGrid(context.gdi, false);
    });
    ShellServices::CouplingGridHooks hooks;
    hooks.settings = [this](CouplingSettings &settings) {
        // Both calls fill the same structure, first the grid's part and then the solution
        // settings.
        mQuarn.fill(settings);
        mSettings.fill(settings);
    };
    hooks.readLeakages = [this] {
        // Without a grid the path would be built from the placeholder label, giving "Not
        // Applicable.vlk". With folder "C:/run/" and base name "grid" it is "C:/run/grid.vlk".
        if (mQuarn.GridPresent())
            mQuarn.ReadLeakages(mQuarn.matrixBasePath() + QStringLiteral(".vlk"));
    };
    hooks.unload = [this] {
        // The dialog may still be open when the project closes, so it is synced after the grid is
        // gone.
        mQuarn.Unload();
        syncDialog();
    };
    mShell.setCouplingGrid(hooks);
}

CouplingCommands::~CouplingCommands()
{
    // The hooks and the drawing layer capture this object, and the grid operations point into
    // mMapEntries, so they are cleared first.
    mShell.setCouplingGrid({});
    mShell.map().setCouplingGrid({});
    mShell.setGridOperations(ShellServices::MapGrid::Coupling, nullptr);
    for (const QString &command : { kShowDialog, kQuarnModflow, kInitialValues, kLeakageCheck })
        mShell.commands().removeHandler(command);
    // These dialogs work on data held by this object, so they go before the members do. If the
    // parent window has already deleted one, its QPointer is null and the delete does nothing.
    delete mEditCellDialog;
    delete mSettingsDialog;
    delete mDialog;
}

void CouplingCommands::QuarnModflow(int index)
{
    // Index values without a case, such as 1 or 3, do nothing.
    switch (index) {
    case 2:
        trapFailures(mShell.prompter(), QStringLiteral("QuarnModflow_Click"), FailureForm::Long, [this] { showGridDialog(); });
        break;
    case 4:
        trapFailures(mShell.prompter(), QStringLiteral("QuarnModflow_Click"), FailureForm::Long, [this] { showSettings(); });
        break;
    case 5:
        trapFailures(mShell.prompter(), QStringLiteral("QuarnModflow_Click"), FailureForm::Long, [this] { coupledSolve(); });
        break;
    default:
        break;
    }
}

void CouplingCommands::showGridDialog()
{
    // Tab state and unit captions must be set before sync() shows them.
    mQuarn.init();
    if (!mDialog)
        mDialog = new ModflowQuarnDialog(mQuarn, mShell.prompter(), mShell.dialogParent());
    mDialog->sync();
    // Centred on the first showing alone, so a position the user chose later is kept.
    if (!mPlaced) {
        if (QWidget *window = mShell.dialogParent())
            centreOn(*mDialog, window->frameGeometry());
        mPlaced = true;
    }
    mDialog->show();
    mDialog->raise();
}

void CouplingCommands::showSettings()
{
    if (!mSettingsDialog)
        mSettingsDialog = new MQSolutionSettingsDialog(mSettings, mShell.prompter(), mShell.dialogParent());
    mSettingsDialog->sync();
    mSettingsDialog->show();
    mSettingsDialog->raise();
}

void CouplingCommands::coupledSolve()
{
    if (mShell.prompter().message(coupledSolutionText(), MsgButtons::OkCancel, MsgIcon::None, coupledSolutionTitle())
        != MsgAnswer::Ok)
        return;
    const double passes = mSettings.niter();
    if (!mOutputWindow)
        mOutputWindow = new ProcessOutputWindow(mOutput, mShell.dialogParent());
    ProcessOutputFeed *output = &mOutput;
    // The pass count is captured by value, so a later change of the settings does not affect this
    // run. The output feed is captured as a pointer to a member, so this object must outlive the
    // run.
    mShell.runSolver([passes, output](SolverSession &session, const SolverRunServices &services) {
        ConjunctiveQuarnModflow(passes, session, services, output);
    });
    syncDialog();
}

void CouplingCommands::syncDialog()
{
    if (mDialog)
        mDialog->sync();
}

// --- ModflowQuarnHost -----------------------------------------------------------------

Prompter &CouplingCommands::prompter()
{
    return mShell.prompter();
}

CouplingModelValues CouplingCommands::modelValues()
{
    // Throwing stops the operation; returning the defaults would let it go on with a conversion
    // factor of 1.0.
    if (!mShell.database())
        throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
    ModelSettingsForm &form = mShell.modelSettings();
    CouplingModelValues values;
    // With a factor of 0.3048, a map length of 100 becomes a computation length of 30.48. The
    // factor comes from the form, the two unit flags from its stored row.
    values.basemapConvert = form.basemapConvert();
    values.computeMeters = form.storedRow().ComputeMeters;
    values.basemapMeters = form.storedRow().BasemapMeters;
    return values;
}

QString CouplingCommands::runFolder()
{
    return mShell.solver().runFolder;
}

QString CouplingCommands::runBaseName()
{
    return mShell.solver().runBaseName;
}

QString CouplingCommands::readDefaultFolder(const QString &entry)
{
    return mShell.readDefaultFolder(entry);
}

void CouplingCommands::recordDefaultFolder(const QString &entry, const QString &folder)
{
    mShell.recordDefaultFolder(entry, folder);
}

void CouplingCommands::setItemEnabled(const QString &key, bool enabled)
{
    mShell.setItemEnabled(key, enabled);
}

void CouplingCommands::invalidateSolution(bool message, bool redraw)
{
    // With no project open the request is dropped quietly, unlike in modelValues(). The parameter
    // redraw hides the method of the same name here.
    if (mShell.database())
        mShell.invalidateSolution(message, redraw);
}

void CouplingCommands::redraw()
{
    if (mShell.database())
        mShell.redrawMap();
}

void CouplingCommands::refresh()
{
    if (mShell.database())
        mShell.refreshMap();
}

VGraphGDI *CouplingCommands::drawing()
{
    // Only onto the map picture: never onto a printer page the last print left.
    VGraphGDI &gdi = mShell.map().gdi();
    // The target can change between calls, so callers should ask again for each drawing and test
    // for null.
    if (!mShell.database() || gdi.pictureTarget() != &mShell.map().map())
        return nullptr;
    return &gdi;
}

void CouplingCommands::refreshPicture()
{
    mShell.map().map().refresh();
}

void CouplingCommands::elemTurnOffSelection()
{
    mShell.elemTurnOffSelection();
}

void CouplingCommands::setMouseMode(int mode, int action)
{
    mShell.setMouseMode(mode, action);
}

void CouplingCommands::setMapPointer(int pointer)
{
    mShell.setMapPointer(pointer);
}

void CouplingCommands::startSelectionPolygon()
{
    mShell.startSelectionPolygon();
}

void CouplingCommands::focusMainWindow()
{
    if (QWidget *window = mShell.dialogParent())
        window->activateWindow();
}

void CouplingCommands::focusForm()
{
    // A hidden or not yet built dialog is left alone, so a corner pick does not reopen it.
    if (mDialog && mDialog->isVisible()) {
        mDialog->raise();
        mDialog->activateWindow();
    }
}

BusyBox *CouplingCommands::busyBox()
{
    return &mShell.busyBox();
}

qint16 CouplingCommands::editCell(EditModflowCell &values)
{
    // The dialog is built over the values of the first call and later calls do not hand theirs on,
    // so the caller must pass the same object each time.
    if (!mEditCellDialog)
        mEditCellDialog = new EditModflowCellDialog(values, mShell.prompter(), mShell.dialogParent());
    return mEditCellDialog->ask();
}

void CouplingCommands::inspectLeakage(const LeakageBlock &block)
{
    SolverSession *session = mShell.solverForRun();
    if (!session)
        return;
    // The query runs on a copy: it changes nothing of the solution.
    SolverSession query = *session;
    PointQueryServices services { &mShell.prompter(), &mShell.processRunner(), &mShell.busyBox() };
    // The copy and the services are locals, so they last just until this call returns. The
    // callback goes through redraw() and so keeps its check for an open project.
    ModelInspectLeakage(block, query, services, [this] { redraw(); });
}

} // namespace quarn
