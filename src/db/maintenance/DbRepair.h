#pragma once

// Database repair (Tools > Database Repair): deletes every test point, text
// label, well, line-sink string and inhomogeneity that lies outside the map
// window now shown, with their vertices, and reports per kind.  The user zooms
// so that everything worth keeping is inside the window first.

#include <QString>

#include <functional>

namespace quarn {

class Database;

class Prompter;

// The map window in base-map coordinates: X1 left, X2 right, Y1 bottom, Y2 top.
struct RepairWindow
{
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
};

// The five removals; each returns the number of elements deleted and shows its
// report box ("Database Repair").  Each runs in one transaction, so a failure
// deletes nothing of its kind; it throws QuarnError.
int RemoveStrayTestPoints(Database &db, const RepairWindow &window, Prompter &prompter);
int RemoveStrayTextLabels(Database &db, const RepairWindow &window, Prompter &prompter);
int RemoveStrayWells(Database &db, const RepairWindow &window, Prompter &prompter);
int RemoveStrayLinesinks(Database &db, const RepairWindow &window, Prompter &prompter);
int RemoveStrayInhos(Database &db, const RepairWindow &window, Prompter &prompter);

// The command: asks first (OK / Cancel, Cancel the default), runs the five
// removals, has the map redrawn (`redraw`, the map's ZoomActions with command
// 0) and says "Database Repair completed.".  A failure shows the standard
// failure box naming the removal that failed, skips the removals after it,
// still redraws (earlier kinds may be gone) and returns false.  Returns true
// also when the user cancels.
bool DBRepair_Click(Database &db, const RepairWindow &window, Prompter &prompter,
                    const std::function<void()> &redraw);

} // namespace quarn
