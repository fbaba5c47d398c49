#pragma once

// What the solver runs need of the main window beyond its menus: the two
// modal dialogs that decide a run, the map (mode, repaint, redraw), the
// status-bar note, the search window, the text viewer and the MODFLOW
// coupling grid.  The window implements it; tests record the calls.  Every
// function but the two dialogs has a do-nothing default so a host only
// implements what it has.

#include <QString>

namespace quarn {

// The answers of the "Valid Solution Present... Resolve?" dialog, numbered as
// the message-box answers the run compares them with.
enum SolvePromptResult { SolvePromptYes = 6, SolvePromptNo = 7, SolvePromptCancel = 2 };

class SolverRunHost
{
public:
    virtual ~SolverRunHost() = default;

    // The continue-solve dialog, modal; OK stores its settings in the Model row
    // and returns true, Cancel returns false.
    virtual bool continueSolveDialog() = 0;
    // The SolvePrompt dialog, modal; returns its result code (6, 7 or 2).
    virtual int solvePrompt() = 0;

    // Select mode with no pending action (gblMouseMode and gblMouseAction 0).
    virtual void clearMouseMode() {}
    // Repaints the main window at once (before and after a blocking wait).
    virtual void repaint() {}
    // ZoomActions code 0: redraws the map in its window; takes the busy box down.
    virtual void redraw(bool redrawMessage) { (void)redrawMessage; }
    // Opens a file in the read-only text viewer; does not wait.
    virtual void openTextViewer(const QString &path) { (void)path; }
    // The status-bar note (third panel).
    virtual void setNote(const QString &text) { (void)text; }
    // Replaces the search window by a fresh hidden one (its categories follow
    // the solution).
    virtual void resetSearchWindow() {}
    // Whether a project is open (the "Results Overlay..." item follows it).
    virtual bool projectOpen() const { return true; }
    // Reads the MODFLOW coupling grid's leakage matrix (<grid folder><grid
    // name>.vlk) after a run.  Only a loaded coupling grid has one; the
    // default, for a window without coupling grid, does nothing.
    virtual void readCouplingLeakages() {}
};

} // namespace quarn
