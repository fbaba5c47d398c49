#pragma once

// Model > Time...: the question and the reading of its answer, without a
// window; the caller stores the time and regrids.

#include <optional>

namespace quarn {

class Prompter;

// SET_TIME_Click.  Returns the new solution time, or nullopt when nothing
// changed (no valid solution, empty answer or Cancel, a negative value, a
// number beyond the range of a double).  The caller stores it and regrids.
std::optional<double> askSolutionTime(bool validSolution, double current, Prompter &prompter);

} // namespace quarn
