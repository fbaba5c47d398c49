/*
 * Ties the extract grid to the main window, in both directions. Map events arrive through
 * MapEntries and go on to GridInfo, after which the dialog is synced where its state may have
 * changed; GridInfo in turn calls back here for project values, mouse modes and drawing. A corner
 * pick spans several calls: GridChooseLocation stores the placement and hides the dialog,
 * gridPlacement hands it to the map meanwhile, and endCornerPick ends it. What the constructor
 * registers with the shell the destructor withdraws.
 */
#include "modflow/extract/gui/ExtractCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/ShellServices.h"
#include "modflow/extract/gui/GridInfoDialog.h"
#include "modflow/extract/gui/ModflowOptionsDialog.h"
#include "modflow/packages/MakeModflowFiles.h"
#include "platform/gui/WindowPlacement.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/SolverSession.h"
#include "view/MapController.h"
#include "view/MapOperations.h"
#include "view/MapView.h"

#include <QWidget>

namespace quarn {

namespace {

const QString kShowGridDialog = QStringLiteral("ShowGridDialog");

// Text that cannot be read as a number counts as 0, so a bad box does not stop modelValues.
double boxNumber(const QString &text)
{
    try {
        return leadingNumber(text);
    } catch (const QuarnError &) {
        return 0;
    }
}

} // namespace

// The map's entries for the extract grid.
class ExtractCommands::MapEntries : public MapOperations
{
public:
    MapEntries(ExtractCommands &owner, Prompter &prompter)
        : MapOperations(prompter)
        , mOwner(owner)
    {
    }

    void GridCornerPicked() override { mOwner.cornerPicked(); }
    void GridInfoClick(const MapPoint &point) override
    {
        // Without a loaded GridInfo the click is ignored. The dialog is synced after a trapped
        // failure too, since the click may have changed part of the state by then.
        if (GridInfo *info = mOwner.mInfo.get()) {
            trapFailures(prompter(), QStringLiteral("GridInfo.Click"), FailureForm::Short,
                [&] { info->Click(point); });
            if (mOwner.mDialog)
                mOwner.mDialog->sync();
        }
    }
    bool GridInfoGridPresent() override { return mOwner.mInfo && mOwner.mInfo->GridPresent(); }
    void GridInfoTrack(const MapPoint &point) override
    {
        if (!mOwner.mInfo || !mOwner.mDialog)
            return;
        // When Track returns nothing the boxes keep their last texts.
        if (const std::optional<TrackReadout> readout = mOwner.mInfo->Track(point))
            mOwner.mDialog->showTrack(*readout);
    }
    std::optional<GridPlacement> gridPlacement() override
    {
        // The placement outlives the pick in mPlacement, so mPicking decides whether it still
        // counts.
        if (!mOwner.mPicking)
            return std::nullopt;
        const GridInfo::Placement &p = mOwner.mPlacement;
        return GridPlacement { p.width, p.height, p.sine, p.cosine };
    }

private:
    ExtractCommands &mOwner;
};

ExtractCommands::ExtractCommands(ShellServices &shell)
    : QObject(shell.dialogParent())
    , mShell(shell)
    , mMapEntries(std::make_unique<MapEntries>(*this, shell.prompter()))
{
    mShell.commands().setHandler(kShowGridDialog, [this](int) {
        trapFailures(mShell.prompter(), QStringLiteral("GRID_SHOW_Click"), FailureForm::Long,
            [this] { showGridDialog(); });
    });
    // The shell gets a bare pointer and ownership stays here, which is why the destructor has to
    // take it back.
    mShell.setGridOperations(ShellServices::MapGrid::Extract, mMapEntries.get());
    // The grid lies over the base maps and under the elements.
    mShell.map().setExtractGrid([this](MapDrawContext &context) {
        if (mInfo && mInfo->GridPresent())
            mInfo->Draw(context.gdi);
    });
}

// The callbacks are withdrawn first, as they reach into this object. The dialogs are children of
// the shell's parent widget and not of this object, so they are deleted by hand; the main dialog
// must go while mInfo, to which it holds a reference, still exists.
ExtractCommands::~ExtractCommands()
{
    mShell.map().setExtractGrid({});
    mShell.setGridOperations(ShellServices::MapGrid::Extract, nullptr);
    mShell.commands().removeHandler(kShowGridDialog);
    delete mOptionsDialog;
    delete mDialog;
}

void ExtractCommands::showGridDialog()
{
    if (!mDialog) {
        mInfo = std::make_unique<GridInfo>(*this);
        // Load comes before the dialog is built, because the dialog's constructor already reads
        // its boxes, labels and menu states from GridInfo.
        mInfo->Load();
        mDialog = new GridInfoDialog(*mInfo, mShell.prompter(), mShell.dialogParent());
        mDialog->setExitHandler([this] { unloadDialog(); });
        mDialog->sync();
    }
    // The dialog is centred at each call, also when it is already open and has been moved.
    if (QWidget *window = mShell.dialogParent())
        centreOn(*mDialog, window->frameGeometry());
    mDialog->show();
    mDialog->raise();
}

// Reached through the dialog's exit handler, which runs from a timer, so the dialog is not deleted
// inside its own menu action.
void ExtractCommands::unloadDialog()
{
    // The grid is gone (Exit discarded it); the next showing starts afresh.
    delete mDialog;
    // GridInfo goes after the dialog, which refers to it.
    mInfo.reset();
    mPicking = false;
}

void ExtractCommands::cornerPicked()
{
    const MapPoint point = mMapEntries->interaction().LastMousePoint;
    // With no GridInfo left to take the corner, the pick is simply ended. If the step fails, the
    // shell's selection is turned off below, and the dialog is synced in either case.
    const bool done
        = trapFailures(mShell.prompter(), QStringLiteral("GridCornerPicked"), FailureForm::Long, [&] {
              if (mInfo)
                  mInfo->GridCornerPicked(point);
              else
                  endCornerPick();
          });
    if (!done)
        mShell.elemTurnOffSelection();
    if (mDialog)
        mDialog->sync();
}

// --- GridInfoHost -----------------------------------------------------------------------

Prompter &ExtractCommands::prompter()
{
    return mShell.prompter();
}

Database *ExtractCommands::database()
{
    return mShell.database();
}

// Base and thickness are read from the texts of the settings form, the two metre settings from its
// stored row. Without a project it throws, so callers need a trap around it.
GridModelValues ExtractCommands::modelValues()
{
    if (!mShell.database())
        throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
    ModelSettingsForm &form = mShell.modelSettings();
    GridModelValues values;
    values.basemapConvert = form.basemapConvert();
    values.aquiferBase = boxNumber(form.values().text(SettingsBox::Base));
    values.aquiferThickness = boxNumber(form.values().text(SettingsBox::Thickness));
    values.computeMeters = form.storedRow().ComputeMeters;
    values.basemapMeters = form.storedRow().BasemapMeters;
    return values;
}

SolverSession *ExtractCommands::solverSession()
{
    return mShell.database() ? &mShell.solver() : nullptr;
}

ProcessRunner &ExtractCommands::processRunner()
{
    return mShell.processRunner();
}

// The dialog stays hidden until endCornerPick shows it again, so each way out of the pick has to
// go through there.
void ExtractCommands::GridChooseLocation(double width, double height, double sine, double cosine)
{
    mShell.elemTurnOffSelection();
    mShell.turnOffMenus();
    mPlacement = GridInfo::Placement { width, height, sine, cosine };
    mPicking = true;
    mShell.setMouseMode(MouseSingleClick, ActionGridCorner);
    mShell.setStatus(QStringLiteral("Grid Center"),
        QStringLiteral("Click mouse at lower-left corner of finite-difference grid"));
    mShell.setMapPointer(int(MapCursor::Cross));
    if (mDialog)
        mDialog->hide();
}

void ExtractCommands::endCornerPick()
{
    if (mDialog)
        mDialog->show();
    mShell.setMouseMode(MouseSelect, ActionNone);
    mMapEntries->interaction().GridPreview[0] = QPointF(-999, 0);
    mPicking = false;
    // The menus come back only while a project is open, as in SetMouseModeGrid.
    if (mShell.database()) {
        mShell.turnOnMenus();
        mShell.setUpToolbar();
    }
}

void ExtractCommands::SetMouseModeGrid(bool on)
{
    mShell.elemTurnOffSelection();
    if (on) {
        mShell.setMouseMode(MouseSingleClick, ActionGridCellEdit);
        mShell.setStatus(QStringLiteral("Grid Edit"), QStringLiteral("Click on cell to edit"));
        mShell.turnOffMenus();
        return;
    }
    mShell.setMouseMode(MouseSelect, ActionNone);
    mShell.setStatus(QString(), QString());
    // Without a project the menus stay as the closed project left them.
    if (mShell.database()) {
        mShell.turnOnMenus();
        mShell.setUpToolbar();
    }
}

void ExtractCommands::Update()
{
    mShell.refreshMap();
}

// May return null, and callers have to be ready for that: it does so without a project or while
// the drawing target is something other than the map picture.
VGraphGDI *ExtractCommands::drawing()
{
    // Only onto the map picture: never onto a printer page the last print left.
    VGraphGDI &gdi = mShell.map().gdi();
    if (!mShell.database() || gdi.pictureTarget() != &mShell.map().map())
        return nullptr;
    return &gdi;
}

void ExtractCommands::refreshPicture()
{
    mShell.map().map().refresh();
}

void ExtractCommands::MakeModflowFiles(const ExtractGrid &grid)
{
    // The options take their folder and base name from the session of the first call, or empty
    // texts if there is none. Later calls keep what the user has set, even for another project.
    if (!mOptionsLoaded) {
        const SolverSession *session = solverSession();
        mOptions.load(session ? session->runFolder : QString(), session ? session->runBaseName : QString());
        mOptionsLoaded = true;
    }
    if (!mOptionsDialog)
        mOptionsDialog = new ModflowOptionsDialog(mOptions, mShell.prompter(), mShell.dialogParent());
    mOptionsDialog->showModal();
    // The dialog leaves its outcome in mOptions; a Result of 2 ends the command with no files
    // written.
    if (mOptions.Result == 2)
        return;
    const GridModelValues model = modelValues();
    // The qualified name is needed because the member function of the same name hides the free
    // function.
    quarn::MakeModflowFiles(
        grid, mOptions, PackageContext { mShell.versionId(), model.aquiferTop() }, mShell.prompter());
}

} // namespace quarn
