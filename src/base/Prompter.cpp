#include "Prompter.h"
// The interface is header-only; this file anchors the library.
