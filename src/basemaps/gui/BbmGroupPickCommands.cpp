/*
 * Runs the map mode in which a click picks a group of BBM maps. The menu command starts the mode
 * and outlines the groups; the map's click then reaches bbmSelect, which marks the picked group
 * and fills a dialog that is created once and reused. The dialog's callbacks lead back here,
 * either to start another pick or to end the mode.
 */
#include "basemaps/gui/BbmGroupPickCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "view/MapShellState.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/ShellServices.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/BbmGroups.h"
#include "basemaps/gui/BbmGroupDialog.h"
#include "elements/AppMapOperations.h"
#include "view/MapView.h"

namespace quarn {

BbmGroupPickCommands::BbmGroupPickCommands(ShellServices &shell) : mShell(shell)
{
    mShell.commands().setHandler(QStringLiteral("SelectBBMGroup"), [this](int) { selectBbmGroup(); });
    mShell.mapSources().bbmSelect = [this](const MapPoint &point) { bbmSelect(point); };
    // This listener is not removed in the destructor, so it holds a QPointer instead of a bare
    // this: once the object is gone, self is null and the call does nothing.
    mShell.addProjectClosedListener([self = QPointer<BbmGroupPickCommands>(this)] {
        if (self && self->mGroupDialog)
            self->mGroupDialog->hide();
    });
}

// Both entries hold lambdas that capture this, so they must go before the object does.
BbmGroupPickCommands::~BbmGroupPickCommands()
{
    mShell.mapSources().bbmSelect = nullptr;
    mShell.commands().removeHandler(QStringLiteral("SelectBBMGroup"));
}

BbmGroupDialog *BbmGroupPickCommands::groupDialog() const
{
    return mGroupDialog.data();
}

void BbmGroupPickCommands::drawBbmGroups()
{
    const BbmCollection &maps = mShell.baseMapSet().bbmaps();
    if (maps.empty())
        return;
    ModelDrawBBMGroups(mShell.map().gdi(), maps);
    mShell.updateMap();
}

void BbmGroupPickCommands::selectBbmGroup()
{
    if (!mShell.projectOpen())
        return;
    if (mShell.baseMapSet().bbmaps().empty()) {
        mShell.prompter().message(QStringLiteral("No BBM Maps are loaded in current project!"), MsgButtons::Ok,
                                  MsgIcon::Exclamation, QStringLiteral("No Maps"));
        // Needed when the call comes from the dialog after the last map was removed: the earlier
        // pick mode is still on and has to be ended.
        mShell.endMapMode();
        return;
    }
    MapModeStart start;
    start.toolsOff = true;
    start.mouseMode = 1;
    start.mouseAction = 36;
    start.resetPid = false;
    start.activity = QStringLiteral("Select BBM Group");
    start.feedback = QStringLiteral("Click mouse on map to select a group of bbm maps");
    mShell.startMapMode(start);
    // The mode is already started here, so a failure while drawing is handled after the mode has
    // been set up.
    trapFailures(mShell.prompter(), QStringLiteral("SelectBBMGroup"), FailureForm::Long, [&] { drawBbmGroups(); });
}

void BbmGroupPickCommands::bbmSelect(const MapPoint &point)
{
    Database *db = mShell.database();
    if (!db)
        return;
    trapFailures(mShell.prompter(), QStringLiteral("SelectBBMGroup"), FailureForm::Long, [&] {
        BaseMapSet &baseMaps = mShell.baseMapSet();
        const BbmCollection &maps = baseMaps.bbmaps();
        if (maps.empty())
            throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
        // The outlines are drawn again before the picked rectangle, so the new mark lies on top of
        // them.
        ModelDrawBBMGroups(mShell.map().gdi(), maps);
        const BbmGroupPick pick = pickBbmGroup(maps, point.X, point.Y);
        drawPickedGroup(mShell.map().gdi(), pick.rect);
        mShell.updateMap();
        if (!mGroupDialog) {
            mGroupDialog = new BbmGroupDialog(baseMaps, mShell.prompter(), mShell.dialogParent());
            mGroupDialog->setRedrawAndPick([this] {
                // Set before redrawMap, so that the redraw finds the flag and builds the base
                // picture anew.
                mShell.baseMapSet().BBMMapChange = true;
                mShell.redrawMap();
                // The picking starts anew over the new picture; with no BBM
                // map left it ends with its "No Maps" box.
                selectBbmGroup();
            });
            mGroupDialog->setDone([this] {
                // The mode ends before the redraw, so the new picture is drawn with the picking
                // already over.
                mShell.endMapMode();
                mShell.baseMapSet().BBMMapChange = true;
                mShell.redrawMap();
            });
        }
        mGroupDialog->showPick(*db, pick);
    });
}

} // namespace quarn
