#pragma once

// The View menu's handlers that keep state beyond a tick, and SetUpLayers,
// which sets the layer items from the open project's contents.  They switch
// the shell's items (MenuItemStates), ask through the Prompter, store the editor grid
// in the Model row, and tell their caller whether the map is to be redrawn
// (a redraw request: ZoomActions code 0).

#include "view/EditorGrid.h"

namespace quarn {

class Database;
class Prompter;
class MenuItemStates;

// SetUpLayers: the layer items after a project was opened and after the
// project and model settings dialogs.  keepTimeTics leaves the
// Time-of-Travel Tics items as the user set them (after the project
// settings, which change nothing the tick marks are drawn from).
void SetUpLayers(Database &db, MenuItemStates &shell, bool keepTimeTics = false);

// The contour layer unticked and disabled, the path layer disabled: the
// solution's contour and path files are not the solution's own.
void contourAndPathLayersOff(MenuItemStates &shell);

// Spacings of the pathline tic marks; TimeTicSpacing lasts the program run.
struct TicSpacings
{
    double time = 0;      // days
    double elevation = 1; // elevation units; 1 at each project open
};

// TMARKS_Click; returns whether to send a redraw request.
bool TimeTicsClick(int index, MenuItemStates &shell, TicSpacings &tics, Prompter &prompter);
// ZMARKS_Click; a spacing of 0 or less is refused (the pathline drawing
// divides by it).
bool ElevationTicsClick(int index, MenuItemStates &shell, TicSpacings &tics, Prompter &prompter);
// EDITORGRID_Click: the editor grid's show, snap and spacing, stored in Model.
bool EditorGridClick(int index, MenuItemStates &shell, EditorGrid &grid, Database &db, Prompter &prompter);
// Opening the project sets the editor-grid ticks from the stored grid.
void setEditorGridItems(MenuItemStates &shell, const EditorGrid &grid);

} // namespace quarn
