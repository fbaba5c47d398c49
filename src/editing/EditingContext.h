#pragma once

// What every selection and editing operation is handed: the open project,
// the one selection of the program, the main window's view of the map,
// menus and solution, the Prompter, the pick tolerance of the current map
// window and the last point pressed or released on the map.

#include "editing/EditingView.h"
#include "editing/SelectionState.h"
#include "view/MapPoint.h"

namespace quarn {

class Database;
class Prompter;

struct EditingContext
{
    Database &db;
    SelectionState &selection;
    EditingView &view;
    Prompter &prompter;
    // Squared world distance: 0.0005 x the squared diagonal of the view window.
    double PickTolerance = 0.0;
    MapPoint LastMousePoint;
};

// The status texts of select mode.
inline QString selectActivityText() { return QStringLiteral("Select"); }
inline QString selectFeedbackText() { return QStringLiteral("Click mouse button to select element"); }

} // namespace quarn
