#pragma once

// What the model commands need of the program's shell: the registry and the
// window's dialogs, the menus a run switches, the map's redraw, and the open
// project's connection and solution state.  The model commands are made
// before the shell's services (which reach the model through ModelServices),
// so they cannot take ShellServices; the project's controller implements this
// narrower interface instead.

#include <QString>

#include <functional>

class QWidget;

namespace quarn {

class BusyBox;
class CommandRegistry;
class Database;
class ProcessRunner;
class Prompter;
struct SolverSession;
struct WorldWindow;

class ModelHost
{
public:
    virtual ~ModelHost() = default;

    virtual CommandRegistry &commands() = 0;
    virtual Prompter &prompter() = 0;
    virtual BusyBox &busyBox() = 0;
    virtual ProcessRunner &processRunner() = 0;
    // The main window: the parent of the model's dialogs; repainted around a run.
    virtual QWidget *dialogParent() = 0;
    virtual void setItemEnabled(const QString &key, bool enabled) = 0;
    virtual void setItemChecked(const QString &key, bool checked) = 0;
    // Select mode with no pending action.
    virtual void endMapMode() = 0;
    // The status bar's note (third panel).
    virtual void setNote(const QString &text) = 0;
    // ZoomActions code 0 once the map has registered it, else the map widget
    // updated.
    virtual void redrawMap() = 0;
    // The View menu set up from the Model row.
    virtual void setUpLayers() = 0;

    // The open project's one connection (nullptr while none is open), its
    // state and its one solution state.
    virtual Database *database() = 0;
    virtual bool projectOpen() const = 0;
    virtual WorldWindow viewWindow() const = 0;
    virtual SolverSession &solver() = 0;

    // The model's share of the project close (run first of the close's
    // listeners) and its InvalidateSolution, which closing a project with a
    // valid solution runs; empty functions detach them.
    virtual void setModelHooks(std::function<void()> projectClosed,
                               std::function<void(bool message, bool redraw)> invalidate) = 0;
};

} // namespace quarn
