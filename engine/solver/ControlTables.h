#pragma once
// The optional control tables of the solution folder: Relax.tab (relaxation
// factor per iteration of the surface-water solution) and Converge.tab
// (minimum iterations and largest admissible boundary-condition errors per
// element type).  Both are text; "*" starts a comment, "quit" ends the table.

#include "solver/Solver.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace quarn::engine {

struct RelaxTable {
    // (first iteration, factor), in file order.
    std::vector<std::pair<int, double>> steps;
    double factorAt(int iteration) const;
};

class ControlTables {
public:
    // Throw InputError (with the table's file name and line) on a malformed table.
    static RelaxTable readRelax(const std::filesystem::path& path);
    static ConvergeTable readConverge(const std::filesystem::path& path);
};

} // namespace quarn::engine
