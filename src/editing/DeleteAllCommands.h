#pragma once

// Edit > Delete All: removes every element of one kind from the open project
// after a question.  Each command deletes in one transaction on the project's
// connection, so a failure part-way leaves every row in place; Cancel/No
// deletes nothing.  What the commands change beyond the tables (the map, the
// solution state, the View menu) goes through the hooks.

#include <QString>

#include <functional>

namespace quarn {

class Database;
class Prompter;

struct DeleteAllHooks
{
    std::function<void()> turnOffSelection;      // ElemTurnOffSelection
    std::function<void()> redraw;                // ZoomActions(0) with its message
    std::function<void()> invalidateSolution;    // InvalidateSolution(True, True)
    std::function<void()> invalidatePaths;       // gblValidPath off while a solution is valid
    std::function<void()> hydrographyLabelsOff;  // "View Hydrography Labels" unticked and disabled
};

// DeleteAll_Click: 0 hydrography labels, 1 (the Test Points submenu opening)
// only turns the selection off, 2 particles, 3 text labels, 4 discharge- and
// 5 head-specified wells.  Returns the number of rows removed.
int DeleteAll_Click(int index, Database &db, Prompter &prompter, const DeleteAllHooks &hooks);
// DeleteAllTP_Click: 0 every test point, 1 piezometers, 2 gages, 3 lake stages.
int DeleteAllTP_Click(int index, Database &db, Prompter &prompter, const DeleteAllHooks &hooks);

} // namespace quarn
