/*
 * Carries out menu commands that either act at once or start a map mode whose click is dealt with
 * later. Deletions run in free functions that reach back to the window through DeleteAllHooks, and
 * a new solution time is handed to ModelCommands as a run. Picking a group of base maps starts a
 * mode, and its click returns through the bbmSelect source placed in the map's operations.
 * ModelCommands and MapCommands are held by reference, and the destructor still uses the latter,
 * so it must be alive until then.
 */
#include "app/main_window/gui/MenuCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "solver/run/SolutionTimeCommand.h"
#include "app/main_window/gui/MapCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "base/FailureReport.h"
#include "base/NotAvailable.h"
#include "base/Prompter.h"
#include "basemaps/BbmGroups.h"
#include "basemaps/gui/BbmGroupDialog.h"
#include "db/Database.h"
#include "solver/run/ModelRunQuarn.h"
#include "view/gui/MapWidget.h"
#include "view/MapZoom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace quarn {

MenuCommands::MenuCommands(MainWindow &window, ProjectController &project, ModelCommands &model, MapCommands &map)
    : QObject(&window), mWindow(window), mProject(project), mModel(model), mMap(map)
{
    registerCommands();
    // The map's operations call this with the clicked point. It captures this, so the destructor
    // clears it again.
    mMap.operations().sources().bbmSelect = [this](const MapPoint &point) { bbmSelect(point); };
    // Opening Delete All > Test Points turns the selection off, whatever is chosen then.
    if (QMenu *testPoints = mWindow.menu(itemKey(QStringLiteral("DeleteAll"), 1)))
        connect(testPoints, &QMenu::aboutToShow, this,
                guarded(mWindow.prompter(), QStringLiteral("DeleteAllTP"), FailureForm::Long, [this] {
                    if (Database *db = mProject.projectState().database.get())
                        DeleteAll_Click(1, *db, mWindow.prompter(), deleteAllHooks());
                }));
    // The listener is not withdrawn in the destructor; the QPointer makes it do nothing once this
    // object is gone. The dialog is hidden and not deleted, so the next project uses it again and
    // gets its database through showPick.
    mModel.addProjectClosedListener([self = QPointer<MenuCommands>(this)] {
        if (self && self->mGroupDialog)
            self->mGroupDialog->hide();
    });
}

MenuCommands::~MenuCommands()
{
    mMap.operations().sources().bbmSelect = nullptr;
    for (const QString &command : commandNames())
        mWindow.commands().removeHandler(command);
}

BbmGroupDialog *MenuCommands::groupDialog() const
{
    return mGroupDialog.data();
}

QStringList MenuCommands::commandNames()
{
    // The destructor removes exactly these names, so the list must match registerCommands. A name
    // left out would keep a handler that calls into a deleted object.
    return {QStringLiteral("DeleteAll"),        QStringLiteral("DeleteAllTP"), QStringLiteral("ModelAddParticle"),
            QStringLiteral("ModelAddParticleMode"), QStringLiteral("SetTime"), QStringLiteral("CopyImage"),
            QStringLiteral("SelectBBMGroup")};
}

void MenuCommands::redraw()
{
    mMap.zoomActions(ZoomCmdRedraw);
}

// Built afresh for each command. The hooks capture this and are meant for the call they are passed
// to.
DeleteAllHooks MenuCommands::deleteAllHooks()
{
    DeleteAllHooks hooks;
    hooks.turnOffSelection = [this] { mMap.host().elemTurnOffSelection(); };
    hooks.redraw = [this] { redraw(); };
    hooks.invalidateSolution = [this] { mModel.invalidateSolution(true, true); };
    // The same step an element edit takes when only the pathlines go stale.
    hooks.invalidatePaths = mMap.operations().sources().hooks.invalidatePaths;
    hooks.hydrographyLabelsOff = [this] {
        // Unchecks and disables together, since the entry has nothing left to show;
        // showHydrographyLabels in MapCommands turns it on again.
        const QString key = itemKey(QStringLiteral("Layermenu"), 7);
        mWindow.state().setChecked(key, false);
        mWindow.state().setEnabled(key, false);
    };
    return hooks;
}

void MenuCommands::registerCommands()
{
    CommandRegistry &commands = mWindow.commands();
    commands.setHandler(QStringLiteral("DeleteAll"), [this](int index) {
        // Without a database the command ends silently, with no message.
        if (Database *db = mProject.projectState().database.get())
            DeleteAll_Click(index, *db, mWindow.prompter(), deleteAllHooks());
    });
    commands.setHandler(QStringLiteral("DeleteAllTP"), [this](int index) {
        if (Database *db = mProject.projectState().database.get())
            DeleteAllTP_Click(index, *db, mWindow.prompter(), deleteAllHooks());
    });
    commands.setHandler(QStringLiteral("ModelAddParticle"), [this](int) { addParticle(false); });
    commands.setHandler(QStringLiteral("ModelAddParticleMode"), [this](int) { addParticle(true); });
    commands.setHandler(QStringLiteral("SetTime"), [this](int) { setTime(); });
    commands.setHandler(QStringLiteral("CopyImage"), [this](int) { copyImage(); });
    commands.setHandler(QStringLiteral("SelectBBMGroup"), [this](int) { selectBbmGroup(); });
}

void MenuCommands::addParticle(bool multiple)
{
    if (!mProject.projectState().ProjectIsOpen)
        return;
    AppMapOperations &ops = mMap.operations();
    // An empty function means that no dialog has been supplied, which the test below answers with
    // a message. For a single particle the selection is already off by then.
    const ParticleDialog &dialog = ops.sources().particleDialog;
    // Add Particle turns the selection off before its dialog, Add Particle
    // Mode only once the dialog was accepted.
    if (!multiple)
        mMap.host().elemTurnOffSelection();
    if (!dialog) {
        showNotAvailable(mWindow.prompter());
        return;
    }
    ParticleProperties preset = ops.particleOptions();
    // A single particle ignores the remembered options and starts from the defaults, while the
    // repeating mode begins with those chosen last.
    if (!multiple) {
        // One particle always starts forward from the top of the saturated thickness.
        preset = ParticleProperties{};
    }
    // The count box shows "0" for one particle; it has no meaning for the repeating mode.
    const std::optional<ParticleProperties> chosen =
        dialog(preset, multiple ? QStringLiteral("Not Applicable") : QStringLiteral("0"));
    // Cancelling keeps the remembered options and starts no map mode.
    if (!chosen)
        return;
    // Stored in both modes, so what is chosen for a single particle becomes the preset the next
    // time the repeating mode opens. The click that places the particle comes after this method
    // has returned.
    ops.particleOptions() = *chosen;
    MapModeStart start;
    // Only the repeating mode asks for this here, because the single one turned the selection off
    // before its dialog.
    start.selectionOff = multiple;
    start.toolsOff = multiple;
    start.mouseMode = 1;
    start.mouseAction = multiple ? 37 : 22;
    start.activity = QStringLiteral("Add Particle");
    start.feedback = multiple
        ? QStringLiteral("Click mouse at location for new particle, right click to exit add particle mode")
        : QStringLiteral("Click mouse at location for new particle");
    mWindow.state().startMapMode(start);
}

void MenuCommands::setTime()
{
    ProjectState &project = mProject.projectState();
    if (!project.ProjectIsOpen)
        return;
    const std::optional<double> time =
        askSolutionTime(project.validSolution(), project.solver.write.solutionTime, mWindow.prompter());
    // No answer leaves both the stored time and the present results alone.
    if (!time)
        return;
    // Must be set before runModel, which passes this same session to the run; syncSession does not
    // overwrite the time.
    project.solver.write.solutionTime = *time;
    // The existing solution is regridded at the new time without a fresh solve.
    RunArguments args;
    args.skip = true;
    args.RedrawMsg = true;
    args.ShowLogs = true;
    mModel.runModel(args);
}

void MenuCommands::copyImage()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        // Copies the map picture as it stands, without drawing it again first.
        clipboard->setImage(mMap.map().map().image());
    }
}

void MenuCommands::drawBbmGroups()
{
    const BbmCollection &maps = mProject.baseMaps().bbmaps();
    if (maps.empty())
        return;
    // The groups are drawn straight onto the picture, so the widget has to be told to repaint
    // before they are seen.
    ModelDrawBBMGroups(mMap.map().gdi(), maps);
    if (MapWidget *widget = mMap.widget())
        widget->update();
}

void MenuCommands::selectBbmGroup()
{
    ShellState &shell = mWindow.state();
    if (!mProject.projectState().ProjectIsOpen)
        return;
    // Also reached from the group dialog's callback while the picking mode is on, for instance
    // after the last map was removed. That is why the mode is ended here and not merely left
    // unstarted.
    if (mProject.baseMaps().bbmaps().empty()) {
        mWindow.prompter().message(QStringLiteral("No BBM Maps are loaded in current project!"), MsgButtons::Ok,
                                   MsgIcon::Exclamation, QStringLiteral("No Maps"));
        shell.endMapMode();
        return;
    }
    MapModeStart start;
    start.toolsOff = true;
    start.mouseMode = 1;
    start.mouseAction = 36;
    start.resetPid = false;
    start.activity = QStringLiteral("Select BBM Group");
    start.feedback = QStringLiteral("Click mouse on map to select a group of bbm maps");
    // The mode starts before the groups are drawn, so a drawing failure is reported but picking by
    // click stays on.
    shell.startMapMode(start);
    trapFailures(mWindow.prompter(), QStringLiteral("SelectBBMGroup"), FailureForm::Long, [&] { drawBbmGroups(); });
}

void MenuCommands::bbmSelect(const MapPoint &point)
{
    Database *db = mProject.projectState().database.get();
    if (!db)
        return;
    trapFailures(mWindow.prompter(), QStringLiteral("SelectBBMGroup"), FailureForm::Long, [&] {
        const BbmCollection &maps = mProject.baseMaps().bbmaps();
        // The maps may have gone since the mode began. The error is thrown inside trapFailures, so
        // it is reported and nothing is drawn or picked.
        if (maps.empty())
            throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
        // All groups are drawn again first, so the rectangle of the picked one lies on top.
        ModelDrawBBMGroups(mMap.map().gdi(), maps);
        const BbmGroupPick pick = pickBbmGroup(maps, point.X, point.Y);
        drawPickedGroup(mMap.map().gdi(), pick.rect);
        if (MapWidget *widget = mMap.widget())
            widget->update();
        if (!mGroupDialog) {
            mGroupDialog = new BbmGroupDialog(mProject.baseMaps(), mWindow.prompter(), &mWindow);
            // Both callbacks stay with the dialog, which is created once and kept. The base
            // picture is marked as changed before redraw, so that the map is drawn with the maps
            // now present.
            mGroupDialog->setRedrawAndPick([this] {
                mProject.projectState().BBMMapChange = true;
                redraw();
                // The picking starts anew over the new picture; with no BBM
                // map left it ends with its "No Maps" box.
                selectBbmGroup();
            });
            // The mode ends before the redraw, and no groups are drawn afterwards, so the map
            // returns to its ordinary picture.
            mGroupDialog->setDone([this] {
                mWindow.state().endMapMode();
                mProject.projectState().BBMMapChange = true;
                redraw();
            });
        }
        mGroupDialog->showPick(*db, pick);
    });
}

} // namespace quarn
