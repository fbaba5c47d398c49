#pragma once

// The main-window state that the project lifecycle sets and other operations
// read: whether a project is open, its folder, the run-file folder and name,
// the solution flags, the view state restored from the Model row, and the
// project settings binding.  The main window owns one ProjectState and hands
// it to ProjectLifecycle.

#include "app/project/ProjectSettings.h"
#include "app/project/UnitDialogs.h"

#include <QString>

#include <memory>

namespace quarn {

// A window in base-map units.
struct WorldWindow
{
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
    bool operator==(const WorldWindow &) const = default;
};

struct PrintMargins
{
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    int drawBox = 0;
};

struct EditorGrid
{
    bool show = false;
    bool snap = false;
    double spacing = 10;
};

struct ProjectState
{
    bool ProjectIsOpen = false;
    // Folder of the QUARN.def in use, ending in "/"; empty: the program's.
    QString ProjectFolder;
    bool MouseDisabled = false;
    bool BBMMapChange = false;

    WorldWindow ViewWindow;
    WorldWindow ModelExtents;
    PrintMargins printMargins;
    EditorGrid editorGrid;
    QString MapUnitSuffix;

    // Run files: folder (ending in "/") and base name.
    QString gblSolutionPath;
    QString gblSolutionName;
    bool gblValidSolution = false;
    bool gblValidContour = false;
    bool gblValidPath = false;
    bool gblValidGrid = false;
    double SolutionTime = 0;
    double ElevationTicSpacing = 1;
    double gblModelAvgHead = 0;

    QString VersionCaption;
    QString caption;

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
    QString dbName() const { return projectSettings ? projectSettings->dbName() : QString(); }
    void clearSolutionFlags()
    {
        gblValidSolution = gblValidContour = gblValidPath = gblValidGrid = false;
    }
};

} // namespace quarn
