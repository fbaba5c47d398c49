#pragma once

// The main-window state that the project lifecycle sets and other operations
// read: whether a project is open, its one database connection, its folder,
// the view state restored from the Model row, the project settings binding,
// and the solution state.  The main window owns one ProjectState and hands it
// to ProjectLifecycle; the solver runs, the result import and
// InvalidateSolution get its `solver` member, so opening, closing, the project
// settings, the runs and the invalidation all read and write the same flags,
// run folder and name.
//
// `database` is the open project: opened by the lifecycle's open, released by
// its close (and around duplicate and compaction), and handed to every
// operation as `Database&`.  Nothing else opens the project's file, so every
// part of the program sees the same rows and one transaction can span a
// whole operation.

#include "settings/ProjectSettings.h"
#include "settings/UnitDialogs.h"
#include "db/Database.h"
#include "editing/SelectionState.h"
#include "solver/run/SolverSession.h"
#include "view/MapProjectState.h"

#include <QString>

#include <memory>

namespace quarn {

// The map's part (view window, extents, editor grid, ...) is MapProjectState.
struct ProjectState : MapProjectState
{
    bool ProjectIsOpen = false;
    // The open project's connection; null when no project is open.
    std::unique_ptr<Database> database;
    // Folder of the open project, ending in "/" (the configuration folder
    // while none is open); empty before the first use.
    QString ProjectFolder;

    // The one solution state: the four flags (solver.flags), the solution
    // folder and name (solver.write.solutionPath / solutionName, the folder
    // ending in "/"), the solution time, the project's run-file folder and
    // base name that Model > Solve copies, the live parameters of a run.
    SolverSession solver;

    QString VersionCaption;
    QString caption;

    // The one selection of the program: the map, the menus, the property
    // dialogs and the editing commands all read this object.
    SelectionState selection;

    // Created on first use, discarded by CloseAll (which unbinds the project).
    std::unique_ptr<ProjectSettings> projectSettings;
    // Kept for the whole program run: a second new project offers the
    // description and units chosen for the first.
    NewDatabaseWizardValues wizard;

    ProjectSettings &settings()
    {
        if (!projectSettings)
            projectSettings = std::make_unique<ProjectSettings>();
        return *projectSettings;
    }
    QString dbName() const { return database ? database->path() : QString(); }
    // The solver's write context points at the same connection.
    void setDatabase(std::unique_ptr<Database> db)
    {
        database = std::move(db);
        solver.write.database = database.get();
    }
    void releaseDatabase()
    {
        solver.write.database = nullptr;
        database.reset();
    }
    void clearSolutionFlags() { solver.flags = SolutionState{}; }
    bool validSolution() const { return solver.flags.validSolution; }
    QString solutionPath() const { return solver.write.solutionPath; }
    QString solutionName() const { return solver.write.solutionName; }
    // The project's run-file folder and base name become the solution's.
    void setRunFiles(const QString &folder, const QString &baseName)
    {
        solver.runFolder = folder;
        solver.runBaseName = baseName;
        solver.write.solutionPath = folder;
        solver.write.solutionName = baseName;
        solver.write.baseName = baseName;
    }
};

} // namespace quarn
