#pragma once

// The Model and Tools commands that work on the open project's model and its
// solution: Model > Settings..., Solve (F9), Continue Solve (Ctrl+F9), the
// toolbar's Run!, Model Size..., View Results Table, View Model Run Files,
// the database viewer and Database Repair.
//
// It keeps no solution state of its own: every command reads and writes the
// one SolverSession of the open project's state, so opening,
// closing, the project settings, the runs, the settings commit and
// InvalidateSolution all see the same flags, folder and name.  It reaches the
// shell through ModelHost: it is made before the shell's services, which
// reach it as ModelServices.  It is the window's SolverRunHost (the dialogs a
// run needs, repaint, redraw, text viewer, status note) and owns the
// model-settings form, which is loaded at its first use after a project
// opens and dropped when the project closes.

#include "solver/run/ModelServices.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunCommands.h"
#include "solver/run/SolverRunHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace quarn {

class ContinueSolveForm;
class IterationsDialog;
class ModelHost;
class ModelSettingsDialog;
class ModelSettingsForm;
class ResultViewer;
class SearchWindow;
class SolvePromptDialog;
struct RunArguments;

class ModelCommands : public QObject, public SolverRunHost, public ModelServices
{
    Q_OBJECT
public:
    explicit ModelCommands(ModelHost &host);
    ~ModelCommands() override;

    // The live model settings of the open project (loaded here when needed).
    // Throws QuarnError when the Model row cannot be read.
    ModelSettingsForm &settingsForm() override;
    bool settingsLoaded() const;
    // Drops the form and the windows bound to the project (at close).
    void projectClosed();
    // Called after projectClosed() drops what this object holds: the other
    // command groups drop their project-bound state too.
    // Draws one match of the search window on the map (entry, selected).
    using SearchHighlight = std::function<void(SearchWindow &window, int index, bool selected)>;
    void setSearchHighlight(SearchHighlight highlight) override { mSearchHighlight = std::move(highlight); }
    void addProjectClosedListener(std::function<void()> listener) override
    {
        mClosedListeners.push_back(std::move(listener));
    }
    // InvalidateSolution on the one solution state, with the menus it switches
    // applied: what every model edit calls.
    void invalidateSolution(bool message, bool redrawFigure) override;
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
    SolverSession *runSession() override { return runTarget().session; }
    // ModelRunQuarn with these arguments on the open project, the result
    // menus switched after it (Model > Time's regrid).
    void runModel(RunArguments args) override;
    // A run of another subsystem (the coupled MODFLOW run) on the same
    // session and services, the result menus switched after it.
    void runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run) override;
    // The MODFLOW coupling grid: what the writer reads of it, and the
    // re-reading of its leakages after a run.
    void setCouplingGrid(std::function<void(CouplingSettings &)> settings, std::function<void()> readLeakages) override;
    // The session's coupling settings brought up to date.
    void syncCoupling() override;

    // SolverRunHost
    bool continueSolveDialog() override;
    int solvePrompt() override;
    void clearMouseMode() override;
    void repaint() override;
    void redraw(bool redrawMessage) override;  // also ModelServices
    void openTextViewer(const QString &path) override;
    void setNote(const QString &text) override;
    bool projectOpen() const override;
    void readCouplingLeakages() override;

private:
    bool validSolution();
    void registerCommands();
    void syncSession();
    void applyMenus();
    void applyMenuSwitch(const MenuSwitch &s);

    ModelHost &mHost;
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
