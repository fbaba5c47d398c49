#pragma once

// The map modes the Element menu and the toolbar start for placing point
// elements: each says what the next clicks do, the status texts and the
// pointer, and whether the selection and the menus are switched off first.

#include "view/MapShellState.h"

namespace quarn {

MapModeStart addWellMode();
MapModeStart addTestPointMode();
MapModeStart toolbarParticleMode();
MapModeStart addTextMode();
MapModeStart particleGridMode();
MapModeStart deleteParticleMode();

} // namespace quarn
