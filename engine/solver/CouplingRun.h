#pragma once
// What a run of quarn1 does with the MODFLOW coupling grid, around the
// steps of Quarn1Run: the grid built from <base>.del when the element
// sections place it, the cell files read before every solve, the result
// files written after it, the leakage check of a block of cells and its
// extract line.  The files are those of CouplingFiles.h, in the run folder,
// named after the model's base name.

#include "solver/LeakageGrid.h"
#include "solver/Script.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarn::engine {

class Model;

using MessageSink = std::function<void(const std::string&)>;
using FileSink = std::function<void(const std::string& name, const std::string& text)>;

// The grid of <base>.del with its lower-left corner at `origin`; its cells
// start with the leakages of <base>.vlk when that file exists.
std::unique_ptr<LeakageGrid> buildLeakageGrid(const std::filesystem::path& folder, const std::string& base,
                                              Complex origin, const MessageSink& message);

// The model's coupling grid, or null.
LeakageGrid* leakageGridOf(Model& model);
const LeakageGrid* leakageGridOf(const Model& model);

// Before a solve: the cell files present are read (a solved leakage needs
// the resistances and the lower heads) and the grid takes the way of the
// file's leakage solve block (given leakage without one).
void prepareLeakageSolve(LeakageGrid& grid, const std::filesystem::path& folder, const std::string& base,
                         const std::optional<LeakageSolveSpec>& spec, const MessageSink& message);

// After a solve: <base>.vlk (a solved leakage, relaxed), <base>.ler (when
// the resistances and lower heads are known) and <base>.qhd.
void writeLeakageResults(const LeakageGrid& grid, const std::string& base, const FileSink& write,
                         const MessageSink& message);

// The leakage check of a block; the totals are kept for the extract's
// " leakage" request.
LeakageCheckTotals runLeakageCheck(LeakageGrid& grid, const std::filesystem::path& folder, const std::string& base,
                                   const LeakageCheckAction& check);

// "leakage" and the two totals of the last check (zeros without one).
std::string leakageExtractLine(const Model& model);

} // namespace quarn::engine
