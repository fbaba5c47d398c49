/*
 * Connects the property dialogs of the model's elements to the main window, the map and the open
 * project. The constructor hands the map a set of callbacks; a command or mouse action runs one,
 * which fetches the project's database and passes the work to one of two editors. The editors get
 * this object as their host, and the short methods near the end answer them by forwarding to the
 * window, project, model commands or map. The callbacks hold a plain pointer to this object, so
 * the destructor takes them out again while window and map still exist.
 */
#include "app/main_window/gui/PropertyCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/gui/MapCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "editing/SelectionState.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "dialogs/FeaturePropertyEditing.h"
#include "dialogs/gui/FeatureDialogWindows.h"
#include "dialogs/gui/PropertyDialogWindows.h"
#include "settings/ModelSettingsForm.h"

namespace quarn {

// The conductivity callback reads the settings form when it is called, so an edit made after
// construction is seen.
PropertyCommands::PropertyCommands(MainWindow &window, ProjectController &project, ModelCommands &model,
                                   MapCommands &map)
    : QObject(&window), mWindow(window), mProject(project), mModel(model), mMap(map),
      mDialogs(std::make_unique<PropertyDialogWindows>(window.prompter(), &window)),
      mEditor(std::make_unique<ElementPropertyEditor>(*this, *mDialogs)),
      mFeatureDialogs(std::make_unique<FeatureDialogWindows>(window.prompter(), &window)),
      mFeatures(std::make_unique<FeaturePropertyEditor>(*this, *mFeatureDialogs,
                                                        [this] { return mModel.settingsForm().values().hydCond; }))
{
    // The feature editor joins the element editor before any command is registered, so the first
    // edit already finds it in place.
    mFeatures->install(*mEditor);
    // The program's one selection says what is edited.
    mSelection = [this] {
        // Read anew at each call, so an edit acts on the selection of that moment and not on the
        // one at construction.
        const SelectionState &selection = mProject.projectState().selection;
        // A text label is named by its row, not by a vertex.
        const std::int32_t vid =
            selection.kind == int(SelectedKind::TextLabel) ? std::int32_t(selection.labelRowId) : selection.vid;
        // A text label with labelRowId 7 gives 7 as its second value, whatever vid holds; for any
        // other kind that value is vid itself.
        return SelectedElement{selection.kind, vid, selection.CurrentPID};
    };
    mWindow.commands().setHandler(QStringLiteral("ElemSetProperties"), [this](int) { editSelection(); });
    // The map's double click, and the dialogs of a new well and of a
    // finished string.
    AppMapSources &sources = mMap.operations().sources();
    sources.setProperties = [this] { editSelection(); };
    sources.wellDialog = [this](const WellProperties &presets) -> std::optional<WellProperties> {
        // Without an open project the callback returns an empty optional and no dialog is shown;
        // the other callbacks that need a database do the same.
        Database *db = database();
        return db ? mEditor->newWellDialog(*db, presets) : std::nullopt;
    };
    // Element > New > Linesink: the dialog first; on OK the map starts the
    // string's entry with the mouse, and its finish shows the dialog again.
    sources.linesinkDialog = [this](const LinesinkProperties &) -> std::optional<LinesinkProperties> {
        // The properties passed in are ignored here and in the finish callback: the element editor
        // gets only the database.
        Database *db = database();
        return db ? mEditor->startLinesinkDialog(*db) : std::nullopt;
    };
    sources.noFlowDialog = [this](const NoFlowProperties &preset) -> std::optional<NoFlowProperties> {
        Database *db = database();
        return db ? mFeatures->newBarrierDialog(*db, preset) : std::nullopt;
    };
    // Text labels, particles and particle grids need no database for their dialogs, so these
    // callbacks have no check for an open project.
    sources.textDialog = [this](const TextLabelProperties &preset) { return mFeatures->newTextLabelDialog(preset); };
    sources.particleDialog = [this](const ParticleProperties &last, const QString &countText) {
        return mFeatures->newParticleDialog(last, countText);
    };
    // The entry of a new inhomogeneity, uniform flow and particle grid shows
    // the property dialogs of its kind.
    sources.inhoDialog = [this](const InhomogeneityProperties &preset) -> std::optional<InhomogeneityProperties> {
        Database *db = database();
        return db ? mFeatures->newInhomogeneityDialog(*db, preset) : std::nullopt;
    };
    sources.uniformFlowDialog = [this](const UniformFlowValues &stored) -> std::optional<UniformFlowValues> {
        Database *db = database();
        return db ? mFeatures->newUniformFlowDialog(*db, stored) : std::nullopt;
    };
    sources.particleGridDialog = [this](const ParticleGridEntry &preset) {
        return mFeatures->newParticleGridDialog(preset);
    };
    sources.testPointDialog = [this](const TestPointProperties &preset) -> std::optional<TestPointProperties> {
        Database *db = database();
        return db ? mFeatures->newTestPointDialog(*db, preset) : std::nullopt;
    };
    sources.linesinkFinishDialog = [this](const LinesinkProperties &) -> std::optional<LinesinkFinish> {
        Database *db = database();
        return db ? mEditor->finishLinesinkDialog(*db) : std::nullopt;
    };
    // The dialogs and their forms go with the project (CloseAll).
    mProject.addProjectClosedHook([this] {
        // Each editor is closed before the dialog windows it works with.
        mEditor->closeAll();
        mDialogs->closeAll();
        mFeatures->closeAll();
        mFeatureDialogs->closeAll();
    });
    // The right press on an inhomogeneity's vertex opens its information pop-up.
    sources.inhomogeneityInformation = [this](std::int32_t vid) {
        Database *db = database();
        // Counts the inhomogeneities that share the vertex's PID. A count of 0, as for a well's
        // vertex, returns false and opens nothing; true says that the pop-up was shown.
        if (!db || db->scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices v JOIN Inhomogeneities i ON i.PID = v.PID "
                                             "WHERE v.VID = ?"),
                              {vid})
                           .toLongLong()
                       == 0)
            return false;
        mFeatureDialogs->showInhomogeneityInfo(*db, vid, validSolution());
        return true;
    };
}

PropertyCommands::~PropertyCommands()
{
    // The handler and every callback set on the map capture this object, so a callback added to
    // the constructor needs its line here as well. Otherwise the map would call into a destroyed
    // object.
    mWindow.commands().removeHandler(QStringLiteral("ElemSetProperties"));
    AppMapSources &sources = mMap.operations().sources();
    sources.setProperties = nullptr;
    sources.inhomogeneityInformation = nullptr;
    sources.wellDialog = nullptr;
    sources.linesinkDialog = nullptr;
    sources.noFlowDialog = nullptr;
    sources.textDialog = nullptr;
    sources.particleDialog = nullptr;
    sources.inhoDialog = nullptr;
    sources.uniformFlowDialog = nullptr;
    sources.particleGridDialog = nullptr;
    sources.testPointDialog = nullptr;
    sources.linesinkFinishDialog = nullptr;
}

Database *PropertyCommands::database()
{
    // The flag is tested as well as the pointer because the two differ for a while: opening sets
    // the database before ProjectIsOpen, and closing clears the flag before the database is
    // released. The pointer is borrowed; fetch it anew for each action rather than keep it.
    ProjectState &state = mProject.projectState();
    return state.ProjectIsOpen ? state.database.get() : nullptr;
}

void PropertyCommands::editSelection()
{
    if (Database *db = database())
        mEditor->ElemSetProperties(*db, mSelection());
}

Prompter &PropertyCommands::prompter() { return mWindow.prompter(); }

bool PropertyCommands::validSolution() const { return mProject.projectState().validSolution(); }

void PropertyCommands::invalidateSolution() { mModel.invalidateSolution(true, true); }

// Clears the path flag alone and leaves the rest of the solution's state as it is, unlike
// invalidateSolution above.
void PropertyCommands::setPathsOutOfDate() { mProject.projectState().solver.flags.validPath = false; }

void PropertyCommands::regrid() { mModel.regrid(); }

// Goes through the zoom command, not mModel.redraw, so whatever that command resets is reset here
// too.
void PropertyCommands::redrawMap() { mMap.zoomActions(0); }

// The map is drawn anew after the check; nothing to mark on its own.
void PropertyCommands::highlightLinesink(std::int32_t) {}

void PropertyCommands::resetPickCycle() { mProject.projectState().selection.cycle.close(); }

void PropertyCommands::turnOffSelection()
{
    mMap.host().elemTurnOffSelection();
    mMap.host().dropSelection();
}

// Handed over as the text in the settings form, without conversion to a number; the thickness
// below likewise.
QString PropertyCommands::aquiferBaseText() { return mModel.settingsForm().values().base; }

QString PropertyCommands::aquiferThicknessText() { return mModel.settingsForm().values().thickness; }

void PropertyCommands::showElementsLayer()
{
    const QString elements = QStringLiteral("Layermenu(1)");
    // Enabled as well as checked, since the item may still be disabled when the first element is
    // made. Only the menu state changes here; the redraw is a separate call.
    mWindow.state().setEnabled(elements, true);
    mWindow.state().setChecked(elements, true);
}

void PropertyCommands::notAvailable()
{
    prompter().message(notAvailableText(), MsgButtons::Ok, MsgIcon::Information);
}

} // namespace quarn
