#pragma once

// The editor grid of the open project (View > Editor Grid): shown or not,
// whether placed vertices snap to it, and its spacing in map units.  The
// Model row stores it; the program state keeps the open project's.

namespace quarn {

struct EditorGrid
{
    bool show = false;
    bool snap = false;
    double spacing = 10;
};

} // namespace quarn
