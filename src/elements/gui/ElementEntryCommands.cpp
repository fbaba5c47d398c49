/*
 * Connects named commands to the map work that enters elements, and lends the map operations the
 * dialogs they need. Some handlers call an operation while a project is open, others start a map
 * mode whose clicks do the placing, and window selection and particle deletion have steps of their
 * own. The kind picked in the kept Select Area box is read later through the shared map sources.
 * The destructor takes the handlers and dialog hooks out again, because they hold a pointer to
 * this object.
 */
#include "elements/gui/ElementEntryCommands.h"

#include "base/CommandRegistry.h"
#include "base/ShellServices.h"
#include "elements/AppMapOperations.h"
#include "elements/ElementMapModes.h"
#include "elements/gui/ElementEntryDialogs.h"
#include "elements/gui/SelectAreaDialog.h"
#include "view/MapController.h"
#include "view/MapServices.h"
#include "view/MapShellState.h"

#include "base/Prompter.h"

namespace quarn {

namespace {

// The names the destructor unregisters. They must match the setHandler calls of the constructor: a
// command set there but absent here would keep a handler that points to a destroyed object.
constexpr const char *kCommands[] = {"ElemAddInhomogeneity", "UniformFlow", "ModelAddFluxInspect",
                                     "ModelAddCapzone", "ModelAddDomain", "ModelAddFarFieldBoundary",
                                     "ModelAddModelBoundary", "ElemAddLinesinkString", "ElemAddNoFlowString",
                                     "EditSelectWithWindow", "AddWell", "ModelAddTestPoint", "ToolbarAddParticle",
                                     "AddText", "ModelAddParticleGrid", "DeleteParticleMode"};

} // namespace

ElementEntryCommands::ElementEntryCommands(ShellServices &shell) : mShell(shell)
{
    CommandRegistry &commands = shell.commands();
    // The commands that start the entry of an element (their map work is the
    // controller's); nothing happens without an open project.
    const auto entry = [this](void (AppMapOperations::*start)()) {
        // The returned handler copies this and the member pointer, not the local entry, so it
        // stays valid after the constructor has returned.
        return [this, start](int) {
            if (mShell.projectOpen())
                (mShell.mapServices().operations().*start)();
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
    commands.setHandler(QStringLiteral("EditSelectWithWindow"), [this](int) { selectWithWindow(); });
    commands.setHandler(QStringLiteral("ElemAddLinesinkString"), entry(&AppMapOperations::ElemAddLinesinkString));
    commands.setHandler(QStringLiteral("ElemAddNoFlowString"), entry(&AppMapOperations::ElemAddNoFlowString));
    // The point elements are placed by the map's next clicks.
    const auto place = [this](MapModeStart (*mode)()) {
        // mode is called when the command runs, so each start gets a freshly built MapModeStart.
        return [this, mode](int) { mShell.shellState().startMapMode(mode()); };
    };
    commands.setHandler(QStringLiteral("AddWell"), place(&addWellMode));
    commands.setHandler(QStringLiteral("ModelAddTestPoint"), place(&addTestPointMode));
    commands.setHandler(QStringLiteral("ToolbarAddParticle"), place(&toolbarParticleMode));
    commands.setHandler(QStringLiteral("AddText"), place(&addTextMode));
    commands.setHandler(QStringLiteral("ModelAddParticleGrid"), place(&particleGridMode));
    commands.setHandler(QStringLiteral("DeleteParticleMode"), [this](int) {
        mShell.prompter().message(QStringLiteral("Click on particle to delete it.\rRight click to exit delete mode."),
                                  MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Delete Particle Mode"));
        mShell.shellState().startMapMode(deleteParticleMode());
    });

    AppMapSources &sources = shell.mapSources();
    sources.namedFeatureDialog = [this](const NamedFeaturePreset &preset) -> std::optional<NamedFeature> {
        // The database is looked up at each call, since the project can change while this object
        // lives. Without one the caller gets the same answer as after Cancel.
        Database *db = mShell.database();
        if (!db)
            return std::nullopt;
        return namedFeatureDialog(*db, mShell.prompter(), mShell.dialogParent())(preset);
    };
    // Before the first Select With Window there is no box yet, which counts as no kind chosen.
    sources.areaKind = [this] { return mSelectArea ? mSelectArea->selection() : AreaKind::None; };
    sources.areaDialogs.options = [this](const QString &label, bool noEdit) {
        // Made on first use and then reused. The parent owns the box; if it deletes it, the
        // QPointer turns null and the next call makes a new one.
        if (!mSelectAreaOptions)
            mSelectAreaOptions = new SelectAreaOptionsDialog(mShell.dialogParent());
        return mSelectAreaOptions->run(label, noEdit);
    };
    sources.areaDialogs.busy = &mShell.busyBox();
}

ElementEntryCommands::~ElementEntryCommands()
{
    // The map sources belong to the shell and outlive this object, so hooks left in place would
    // call into it after its end.
    AppMapSources &sources = mShell.mapSources();
    sources.namedFeatureDialog = nullptr;
    sources.areaKind = nullptr;
    sources.areaDialogs.options = nullptr;
    sources.areaDialogs.busy = nullptr;
    for (const char *command : kCommands)
        mShell.commands().removeHandler(QString::fromLatin1(command));
}

void ElementEntryCommands::selectWithWindow()
{
    if (!mShell.projectOpen())
        return;
    // The box stays alive after run(), because areaKind reads its choice when the window has been
    // dragged.
    if (!mSelectArea)
        mSelectArea = new SelectAreaDialog(mShell.dialogParent());
    if (!mSelectArea->run())
        return;
    MapShellState &shell = mShell.shellState();
    // Nothing is changed until the box was accepted, so Cancel keeps the present selection and
    // mouse mode.
    mShell.elemTurnOffSelection();
    shell.setMouseMode(3, 34);
    mShell.mapServices().controller().state().PressActive = false;
    shell.setActivity(QStringLiteral("Select Area"));
    shell.setFeedback(QStringLiteral("Click drag and release to select all elements in the selected area."));
    shell.setMapPointer(MapPointer::Crosshair);
    shell.turnOffMenus();
}

} // namespace quarn
