/*
 * Connects the property dialogs to the rest of the program: the menu command, the map's callbacks
 * and the closing of a project. The constructor installs lambdas that fetch the open database and
 * pass the work to one of two editors, each paired with its own set of dialog windows. The editors
 * call back through the small methods at the end for the solution state, redrawing, the selection
 * and aquifer texts. The destructor takes the command handler and map callbacks out again.
 */
#include "dialogs/gui/PropertyCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/ShellServices.h"
#include "editing/SelectionState.h"
#include "elements/AppMapOperations.h"
#include "db/Database.h"
#include "dialogs/FeaturePropertyEditing.h"
#include "dialogs/gui/FeatureDialogWindows.h"
#include "dialogs/gui/PropertyDialogWindows.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/SolverSession.h"

namespace quarn {

// Each editor is given a reference to its window set, so the window sets must be declared before
// the editors in the class: members are built in declaration order, whatever the order written
// here. The conductivity lambda reads the model settings when called, so later changes to them are
// seen.
PropertyCommands::PropertyCommands(ShellServices &shell)
    : mShell(shell), mDialogs(std::make_unique<PropertyDialogWindows>(shell.prompter(), shell.dialogParent())),
      mEditor(std::make_unique<ElementPropertyEditor>(*this, *mDialogs)),
      mFeatureDialogs(std::make_unique<FeatureDialogWindows>(shell.prompter(), shell.dialogParent())),
      mFeatures(std::make_unique<FeaturePropertyEditor>(*this, *mFeatureDialogs,
                                                        [this] { return mShell.modelSettings().values().hydCond; }))
{
    mFeatures->install(*mEditor);
    // The program's one selection says what is edited.
    mSelection = [this] {
        const SelectionState &selection = mShell.selection();
        // A text label is named by its row, not by a vertex.
        const std::int32_t vid =
            selection.kind == int(SelectedKind::TextLabel) ? std::int32_t(selection.labelRowId) : selection.vid;
        return SelectedElement{selection.kind, vid, selection.CurrentPID};
    };
    mShell.commands().setHandler(QStringLiteral("ElemSetProperties"), [this](int) { editSelection(); });
    // The map's double click, and the dialogs of a new well and of a
    // finished string.
    AppMapSources &sources = mShell.mapSources();
    sources.setProperties = [this] { editSelection(); };
    // The map callbacks that need a database share this pattern: with no project open they return
    // an empty optional without showing a dialog. Otherwise the editor's own answer is passed on.
    sources.wellDialog = [this](const WellProperties &presets) -> std::optional<WellProperties> {
        Database *db = database();
        return db ? mEditor->newWellDialog(*db, presets) : std::nullopt;
    };
    // Element > New > Linesink: the dialog first; on OK the map starts the
    // string's entry with the mouse, and its finish shows the dialog again.
    sources.linesinkDialog = [this](const LinesinkProperties &) -> std::optional<LinesinkProperties> {
        Database *db = database();
        return db ? mEditor->startLinesinkDialog(*db) : std::nullopt;
    };
    sources.noFlowDialog = [this](const NoFlowProperties &preset) -> std::optional<NoFlowProperties> {
        Database *db = database();
        return db ? mFeatures->newBarrierDialog(*db, preset) : std::nullopt;
    };
    // The text, particle and particle grid dialogs take no database, so these callbacks skip the
    // open-project test.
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
    // As with the starting dialog, the properties handed in are ignored and the editor gets only
    // the database.
    sources.linesinkFinishDialog = [this](const LinesinkProperties &) -> std::optional<LinesinkFinish> {
        Database *db = database();
        return db ? mEditor->finishLinesinkDialog(*db) : std::nullopt;
    };
    // The dialogs and their forms go with the project (CloseAll).
    mShell.addProjectClosedListener([this] {
        mEditor->closeAll();
        mDialogs->closeAll();
        mFeatures->closeAll();
        mFeatureDialogs->closeAll();
    });
    // The right press on an inhomogeneity's vertex opens its information pop-up.
    sources.inhomogeneityInformation = [this](std::int32_t vid) {
        Database *db = database();
        // The join counts the vertex only if its PID belongs to an inhomogeneity. A vertex of a
        // linesink alone gives 0 and the callback returns false with no pop-up; a count of 1 shows
        // it and returns true.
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

// The handler and the map callbacks capture this object, and the shell outlives it, so one left in
// place would call into freed memory. A map callback added in the constructor needs its own line
// here.
PropertyCommands::~PropertyCommands()
{
    mShell.commands().removeHandler(QStringLiteral("ElemSetProperties"));
    AppMapSources &sources = mShell.mapSources();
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

// Gives null unless a project is open, even if the shell still has a database object. Callers test
// the result on each use and do not keep it.
Database *PropertyCommands::database()
{
    return mShell.projectOpen() ? mShell.database() : nullptr;
}

// Shared by the menu command and the map's double click. Without an open project it does nothing,
// and the selection is not read.
void PropertyCommands::editSelection()
{
    if (Database *db = database())
        mEditor->ElemSetProperties(*db, mSelection());
}

Prompter &PropertyCommands::prompter() { return mShell.prompter(); }

bool PropertyCommands::validSolution() const { return mShell.solver().flags.validSolution; }

void PropertyCommands::invalidateSolution() { mShell.invalidateSolution(true, true); }

// Only clears the flag; no path is traced again here.
void PropertyCommands::setPathsOutOfDate() { mShell.solver().flags.validPath = false; }

// ModelRunQuarn with all six switches off: a regrid of the kept solution.
void PropertyCommands::regrid() { mShell.runModel(RunArguments{}); }

void PropertyCommands::redrawMap() { mShell.redrawMap(); }

// The map is drawn anew after the check; nothing to mark on its own.
void PropertyCommands::highlightLinesink(std::int32_t) {}

void PropertyCommands::resetPickCycle() { mShell.selection().cycle.close(); }

void PropertyCommands::turnOffSelection()
{
    mShell.elemTurnOffSelection();
    mShell.dropSelection();
}

// This and the thickness below are returned as the text held in the settings, so a caller that
// needs a number has to convert it.
QString PropertyCommands::aquiferBaseText() { return mShell.modelSettings().values().base; }

QString PropertyCommands::aquiferThicknessText() { return mShell.modelSettings().values().thickness; }

// Enables the menu item as well as checking it, so the user can switch the layer off again.
void PropertyCommands::showElementsLayer()
{
    const QString elements = QStringLiteral("Layermenu(1)");
    mShell.setItemEnabled(elements, true);
    mShell.setItemChecked(elements, true);
}

void PropertyCommands::notAvailable()
{
    prompter().message(notAvailableText(), MsgButtons::Ok, MsgIcon::Information);
}

} // namespace quarn
