#pragma once

// The inhomogeneity information pop-up's contents: the input values of the
// inhomogeneity of a vertex while no solution exists, the solver's results
// for that vertex after a solve.

#include <QString>

#include <array>
#include <cstdint>

namespace quarn {

class Database;

struct InhomogeneityInfo
{
    // Label, conductivity, bottom elevation, recharge, porosity, domain area,
    // % error node, % error center, solver label.
    std::array<QString, 9> values;
    // Units of rows 1..7 (index 0 is always empty).
    std::array<QString, 8> units;
};

inline constexpr int kInhoInfoRows = 9;
QString inhomogeneityInfoCaption();
// The captions of the rows, top to bottom, with the index of their value.
QString inhomogeneityInfoRowCaption(int row);
int inhomogeneityInfoValueIndex(int row);

// The solver's label prefix of a vertex: "IN_" + PID as 000000 + "_" + Seq as 0000.
QString inhomogeneityResultPrefix(std::int32_t pid, std::int32_t seq);

// NoSolutionInit and init.  Throw QuarnError when the vertex, the
// inhomogeneity or its result row is missing.
InhomogeneityInfo inhomogeneityInfoNoSolution(Database &db, std::int32_t vid);
InhomogeneityInfo inhomogeneityInfoSolved(Database &db, std::int32_t vid);

} // namespace quarn
