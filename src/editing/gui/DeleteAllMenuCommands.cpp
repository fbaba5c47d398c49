/*
 * Connects the Delete All menu to the routines that do the deleting. The two command handlers and
 * the submenu signal look up the database when they run, so without an open one they do nothing,
 * and they pass a freshly built set of hooks through which the routines act on the shell. The
 * registrations last as long as this object.
 */
#include "editing/gui/DeleteAllMenuCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/ShellServices.h"
#include "elements/AppMapOperations.h"

#include <QMenu>

namespace quarn {

DeleteAllMenuCommands::DeleteAllMenuCommands(ShellServices &shell) : mShell(shell)
{
    CommandRegistry &commands = mShell.commands();
    commands.setHandler(QStringLiteral("DeleteAll"), [this](int index) {
        if (Database *db = mShell.database())
            DeleteAll_Click(index, *db, mShell.prompter(), deleteAllHooks());
    });
    commands.setHandler(QStringLiteral("DeleteAllTP"), [this](int index) {
        if (Database *db = mShell.database())
            DeleteAllTP_Click(index, *db, mShell.prompter(), deleteAllHooks());
    });
    // Opening the submenu stands in for a click on item 1. The call is wrapped in guarded because
    // an exception must not escape from a slot into Qt's event loop.
    if (QMenu *testPoints = mShell.menu(itemKey(QStringLiteral("DeleteAll"), 1)))
        connect(testPoints, &QMenu::aboutToShow, this,
                guarded(mShell.prompter(), QStringLiteral("DeleteAllTP"), FailureForm::Long, [this] {
                    if (Database *db = mShell.database())
                        DeleteAll_Click(1, *db, mShell.prompter(), deleteAllHooks());
                }));
}

DeleteAllMenuCommands::~DeleteAllMenuCommands()
{
    // The handlers capture this object and must not outlive it. Qt drops the menu connection by
    // itself, as this object is its context.
    mShell.commands().removeHandler(QStringLiteral("DeleteAll"));
    mShell.commands().removeHandler(QStringLiteral("DeleteAllTP"));
}

DeleteAllHooks DeleteAllMenuCommands::deleteAllHooks()
{
    DeleteAllHooks hooks;
    hooks.turnOffSelection = [this] { mShell.elemTurnOffSelection(); };
    hooks.redraw = [this] { mShell.redrawMap(); };
    hooks.invalidateSolution = [this] { mShell.invalidateSolution(true, true); };
    // The same step an element edit takes when only the pathlines go stale.
    hooks.invalidatePaths = mShell.mapSources().hooks.invalidatePaths;
    // Uses the key that ShellEditingView reads to decide whether hydrography labels are shown.
    hooks.hydrographyLabelsOff = [this] {
        const QString key = itemKey(QStringLiteral("Layermenu"), 7);
        mShell.setItemChecked(key, false);
        mShell.setItemEnabled(key, false);
    };
    return hooks;
}

} // namespace quarn
