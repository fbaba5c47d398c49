#pragma once
// The map commands moved to view/gui; this forwards until the last includes are gone.
#include "view/gui/MapCommands.h"
