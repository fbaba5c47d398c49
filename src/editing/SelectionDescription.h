#pragma once

// The status-bar line that describes a selected element: its label and main
// input values and, while the solution is valid, what the solver computed
// for it.  Result rows are found by their solver label compared as a whole
// text, so well 123456 never shows the results of well 1234567.

#include "editing/EditingView.h"

#include <QString>

#include <optional>

namespace quarn {

class Database;

// "WL_" and the VID in at least six digits; "LS_", the PID in at least six
// digits, "_" and the end vertex's Seq in at least four.
QString linesinkSegmentLabel(std::int32_t pid, std::int32_t seq);

// The description of the selected element, or nullopt when the kind writes
// none (the uniform-flow point; a flux-inspection line without its result
// row while the solution is valid; a test point of an unknown type).
// Failures reach the caller.
std::optional<QString> describeSelection(Database &db, const ElementRef &element, bool validSolution);

} // namespace quarn
