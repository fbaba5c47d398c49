#pragma once

// The Model and Tools commands that work on the open project's model and its
// solution: Model > Settings..., Solve (F9), Continue Solve (Ctrl+F9), the
// toolbar's Run!, Model Size..., View Results Table, View Model Run Files,
// the database viewer and Database Repair.
//
// It keeps no solution state of its own: every command reads and writes the
// one SolverSession of the project controller's ProjectState, so opening,
// closing, the project settings, the runs, the settings commit and
// InvalidateSolution all see the same flags, folder and name.  It is the
// window's SolverRunHost (the dialogs a run needs, repaint, redraw, text
// viewer, status note) and owns the model-settings form, which is loaded at
// its first use after a project opens and dropped when the project closes.

#include "solver/run/SolutionMenus.h"
#include "app/main_window/SolverRunCommands.h"
#include "solver/run/SolverRunHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace quarn {

class ContinueSolveForm;
class IterationsDialog;
class MainWindow;
class ModelSettingsDialog;
class ModelSettingsForm;
class ProjectController;
class ResultViewer;
class SearchWindow;
class SolvePromptDialog;
struct ProjectState;
struct RunArguments;

class ModelCommands : public QObject, public SolverRunHost
{
    Q_OBJECT
public:
    ModelCommands(MainWindow &window, ProjectController &project);
    ~ModelCommands() override;

    // The live model settings of the open project (loaded here when needed).
    // Throws QuarnError when the Model row cannot be read.
    ModelSettingsForm &settingsForm();
    bool settingsLoaded() const;
    // Drops the form and the windows bound to the project (at close).
    void projectClosed();
    // Called after projectClosed() drops what this object holds: the other
    // command groups drop their project-bound state too.
    // Draws one match of the search window on the map (entry, selected).
    using SearchHighlight = std::function<void(SearchWindow &window, int index, bool selected)>;
    void setSearchHighlight(SearchHighlight highlight) { mSearchHighlight = std::move(highlight); }
    void addProjectClosedListener(std::function<void()> listener) { mClosedListeners.push_back(std::move(listener)); }
    // InvalidateSolution on the one solution state, with the menus it switches
    // applied: what every model edit calls.
    void invalidateSolution(bool message, bool redrawFigure);
    // ModelSettings.DefaultStepSize: the map's default tracing step for its
    // window.  Loads the settings while a project is open.
    void setDefaultStepSize(double step);
    // ModelSettings.chkComputePaths as the settings now hold it.
    bool computePaths();

    // ModelRunQuarn with all six switches off: a regrid of the kept solution.
    void regrid();
    // Model > Settings...: the dialog, then what its OK decided.
    void showModelSettings();
    ModelSettingsDialog *settingsDialog() const;
    // What one run gets from the window; brings the session up to date first
    // (live parameters, map window, run folder and name).
    SolverRunTarget runTarget();
    // ModelRunQuarn with these arguments on the open project, the result
    // menus switched after it (Model > Time's regrid).
    void runModel(RunArguments args);
    // A run of another subsystem (the coupled MODFLOW run) on the same
    // session and services, the result menus switched after it.
    void runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run);
    // The MODFLOW coupling grid: what the writer reads of it, and the
    // re-reading of its leakages after a run.
    void setCouplingGrid(std::function<void(CouplingSettings &)> settings, std::function<void()> readLeakages);
    // The session's coupling settings brought up to date.
    void syncCoupling();

    // SolverRunHost
    bool continueSolveDialog() override;
    int solvePrompt() override;
    void clearMouseMode() override;
    void repaint() override;
    void redraw(bool redrawMessage) override;
    void openTextViewer(const QString &path) override;
    void setNote(const QString &text) override;
    bool projectOpen() const override;
    void readCouplingLeakages() override;

private:
    ProjectState &project();
    void registerCommands();
    void syncSession();
    void applyMenus();

    MainWindow &mWindow;
    ProjectController &mProject;
    SolutionMenus mMenus;
    std::unique_ptr<ModelSettingsForm> mSettings;
    std::unique_ptr<ContinueSolveForm> mContinue;
    QPointer<ModelSettingsDialog> mSettingsDialog;
    QPointer<SolvePromptDialog> mSolvePrompt;
    QPointer<ResultViewer> mResultViewer;
    QPointer<SearchWindow> mSearch;
    void showSearch();
    void closeSearch();
    QPointer<IterationsDialog> mIterations;
    std::vector<std::function<void()>> mClosedListeners;
    SearchHighlight mSearchHighlight;
    std::function<void(CouplingSettings &)> mCouplingSettings;
    std::function<void()> mCouplingLeakages;
};

} // namespace quarn
