#pragma once

// The open project's map state: the view window restored from the Model row,
// the data extents, the print margins, the editor grid, the map units and
// the tick-mark spacing, the base-map change flag and the one MouseDisabled
// flag.  The program's project state holds it (ProjectState derives from
// it); the map reaches it through ShellServices::mapState().

#include "view/EditorGrid.h"
#include "view/VGraphGDI.h"
#include "view/WorldWindow.h"

#include <QString>

namespace quarn {

struct MapProjectState
{
    bool MouseDisabled = false;
    bool BBMMapChange = false;

    WorldWindow ViewWindow;
    WorldWindow ModelExtents;
    PrintMargins printMargins;
    int printDrawBox = 0; // MARGINDrawBox: frame the printed map
    EditorGrid editorGrid;
    QString MapUnitSuffix;
    double ElevationTicSpacing = 1;
};

} // namespace quarn
