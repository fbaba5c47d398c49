#pragma once

// What the project lifecycle asks of the rest of the program: the menus and
// toolbar, the map and its redraw, base maps, bound table sources and the
// project dialogs.  The main window implements it; every function has a
// harmless default, so tests and a shell still being built override only what
// they have.

#include "app/project/ProjectState.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunHost.h"

#include <QString>

namespace quarn {

class ProjectShell
{
public:
    virtual ~ProjectShell() = default;

    // Menus, toolbar, status bar and captions.
    virtual void turnOnMenus() {}
    virtual void turnOffMenus() {}
    virtual void setUpToolbar() {}
    virtual void setCaption(const QString &caption) { (void)caption; }
    virtual void setStatus(const QString &activity, const QString &feedback) { (void)activity, (void)feedback; }
    // View > "View Hypsography Labels" unticked and disabled (a file was chosen to open).
    virtual void resetHypsographyLabels() {}
    // Tools > Import > "Hydrologic Unit", View > Hydrologic Unit and its two items,
    // from the project's Domains rows.
    virtual void setHydrologicUnitMenus(bool anyDomain, bool anyFarField, bool anyUnitBoundary)
    {
        (void)anyDomain, (void)anyFarField, (void)anyUnitBoundary;
    }
    // The result items switched off after an open or a close.
    virtual void solutionItemsOff() {}
    // The items FileCloseProject disables, the map pictures and base-map lists emptied.
    virtual void closeProjectMenus() {}
    // The steps of CloseAll that run whether or not a project was open.
    virtual void closeAllEveryCase() {}

    // Map and base maps.
    // Loads the base maps; returns the number of Basemaps rows and leaves
    // their union extent in state.ModelExtents.
    virtual int loadBaseMaps(ProjectState &state) { (void)state; return 0; }
    virtual void loadDataControls() {}
    // SetUpLayers; keepTimeTics leaves the time tick-mark items as they are.
    virtual void setUpLayers(bool keepTimeTics = false) { (void)keepTimeTics; }
    virtual void elemTurnOffSelection() {}
    virtual void modelCheckExtents(ProjectState &state) { (void)state; }
    virtual void viewGraphicsInit() {}
    virtual void zoomActions(int command) { (void)command; }
    virtual void highlightLinesink(qint32 pid) { (void)pid; }

    // Dialogs and forms.
    virtual void loadInspector() {}
    virtual void unloadInspector() {}
    virtual void guiOptionsInit() {}
    // The open has finished: every part of the program may read the project.
    virtual void projectOpened() {}
    // Unloads the dialogs that hold project state (line-sink string, well,
    // model settings, print setup, map target) and closes the bound sources.
    virtual void unloadProjectDialogs() {}
    virtual void closeDataSources() {}
    // Removes the MODFLOW coupling grid (which asks "Model Changed!" for a
    // valid solution).  Returns false when the shell has no coupling; the
    // lifecycle then asks the question itself.
    virtual bool unloadCouplingGrid() { return false; }
    // InvalidateSolution(Message, redrawfigure) on the project's solution:
    // run files deleted, flags cleared, result tables emptied, and the
    // window's menus, map and status panels as it leaves them.  The default
    // does the same without a window (menus and map are not there to follow).
    virtual void invalidateSolution(ProjectState &state, Prompter &prompter, bool Message, bool redrawfigure)
    {
        struct NoWindow : SolverRunHost
        {
            bool continueSolveDialog() override { return false; }
            int solvePrompt() override { return SolvePromptCancel; }
        } host;
        SolutionMenus menus;
        InvalidateSolution(Message, redrawfigure, state.solver, menus, host, prompter);
    }

    // Shows the project settings dialog modally (newProject: Cancel disabled).
    // The default stands for the user pressing Ok at once.
    virtual void showProjectSettings(ProjectSettings &settings, Prompter &prompter, bool newProject)
    {
        (void)newProject;
        settings.ok(prompter);
    }
    // Shows the new-project wizard modally; it sets values.result.  The
    // default stands for "Create Database" with the values as they are.
    virtual void showNewDatabaseWizard(NewDatabaseWizardValues &values)
    {
        values.result = NewDatabaseWizardValues::Create;
    }
};

} // namespace quarn
