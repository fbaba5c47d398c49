#pragma once

// The menu items that follow the solution state, as a record of switches.
//
// The solver run, its post-run step and InvalidateSolution decide which items
// go on or off; the main window owns the menus.  The operations write their
// decisions here in the order they make them and the window applies them to
// its menu state (ShellState::setEnabled / setChecked under the same keys):
//
//     for (const MenuSwitch &s : menus.takeSwitches())
//         s.check ? shell.setChecked(s.key, s.on) : shell.setEnabled(s.key, s.on);
//
// so core code never touches a menu and tests read the decisions directly.

#include <QList>
#include <QString>

#include <optional>

namespace quarn {

struct MenuSwitch
{
    QString key;        // item key of the menu table, e.g. "RESULTS_TABLE(0)"
    bool check = false; // false: enabled state; true: check mark
    bool on = false;

    bool operator==(const MenuSwitch &other) const = default;
};

// Item keys of the menu table.
namespace SolutionMenuKeys {
inline QString resultsTable() { return QStringLiteral("RESULTS_TABLE(0)"); }
inline QString modelRunFiles() { return QStringLiteral("MODELRUNFILES(0)"); }
inline QString calibrationStats() { return QStringLiteral("CALIBRATION_STATS(0)"); }
inline QString integrityCheck() { return QStringLiteral("SolverIntegrityCheck"); }
inline QString continueSolve() { return QStringLiteral("MODEL_CMDS(3)"); }
inline QString contours() { return QStringLiteral("Layermenu(2)"); }
inline QString pathlines() { return QStringLiteral("Layermenu(3)"); }
inline QString testPoints() { return QStringLiteral("Layermenu(4)"); }
inline QString resultsOverlay() { return QStringLiteral("Layermenu(5)"); }
inline QString wellheadAreas() { return QStringLiteral("Layermenu(6)"); }
inline QString streamLinkages() { return QStringLiteral("Layermenu(12)"); }
inline QString surferGridExport() { return QStringLiteral("EXPORT(2)"); }
} // namespace SolutionMenuKeys

class SolutionMenus
{
public:
    void setEnabled(const QString &key, bool on) { mSwitches.append({key, false, on}); }
    void setChecked(const QString &key, bool on) { mSwitches.append({key, true, on}); }

    // Every switch recorded so far, in order.
    const QList<MenuSwitch> &switches() const { return mSwitches; }
    // Hands the switches to the window and starts a new record.
    QList<MenuSwitch> takeSwitches();

    // The last state recorded for an item; nullopt when it was not switched.
    std::optional<bool> enabled(const QString &key) const;
    std::optional<bool> checked(const QString &key) const;

private:
    std::optional<bool> last(const QString &key, bool check) const;

    QList<MenuSwitch> mSwitches;
};

} // namespace quarn
