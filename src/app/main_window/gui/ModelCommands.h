#pragma once
// The model commands moved to the solver's run folder.
#include "solver/run/gui/ModelCommands.h"
