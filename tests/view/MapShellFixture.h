/*
 * Supplies a shell, a project, a map view and the host that joins them, so map redraws can run
 * without a window. The view asks the host for what it needs, and the host gets its answers
 * through hooks that look into this fixture's members. A test therefore changes the project or the
 * shell directly and the next redraw sees it. Boxes go to the scripted prompter, and the busy
 * display does nothing.
 */
#pragma once

// The program's own shell state and map view over a project made as the
// program makes it, without widgets: what the map's redraw and element entry
// tests start from.

#include "app/main_window/ShellState.h"
#include "app/project/ProjectState.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "view/DisplayOptions.h"
#include "view/MapShell.h"
#include "view/MapView.h"

#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"

#include <QSize>

#include <gtest/gtest.h>

namespace quarn::test {

class SilentBusy : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

class MapShellFixture : public quarn::test::NewProjectFixture
{
protected:
    // clientSize: the map's client area in pixels.
    explicit MapShellFixture(QSize clientSize) : mClientSize(clientSize) {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp ends just that function, so it has to be tested for
        // here before going on.
        NewProjectFixture::SetUp();
        if (HasFatalFailure())
            return;
        shell.enterNoProjectState();
    }
    MapShell::Hooks hooks()
    {
        // The hooks capture this and read the members when called, not when the host is built.
        MapShell::Hooks h;
        h.database = [this] { return &db; };
        h.clientSize = [this] { return mClientSize; };
        h.projectOpen = [this] { return project.ProjectIsOpen; };
        h.validSolution = [this] { return project.solver.flags.validSolution; };
        h.validGrid = [this] { return project.solver.flags.validGrid; };
        // validSolution is left alone: what was drawn from the solution becomes stale, not the
        // solution itself.
        h.clearSolutionDisplayFlags = [this] {
            SolutionState &flags = project.solver.flags;
            flags.validPath = false;
            flags.validContour = false;
            flags.validGrid = false;
        };
        // projectSettings may be null; that counts as no redraw wanted, and clearing is then a
        // no-op.
        h.mustRedraw = [this] { return project.projectSettings && project.projectSettings->mustRedraw(); };
        h.clearMustRedraw = [this] {
            if (project.projectSettings)
                project.projectSettings->setMustRedraw(false);
        };
        return h;
    }

    // Members are initialised in this order, and later ones are built from earlier ones: busy
    // needs busyView and prompter, view needs busy and options, host needs shell and project. Keep
    // the order when adding members.
    QSize mClientSize;
    ScriptedPrompter prompter;
    SilentBusy busyView;
    BusyBox busy{busyView, prompter};
    DisplayOptions options;
    MapView view{prompter, busy, options};
    ShellState shell;
    ProjectState project;
    MapShell host{shell, project, hooks()};
};

} // namespace quarn::test
