#pragma once
// A rectangular grid of one quantity over a window, computed from the solved
// model on all cores, and its Surfer ASCII form ("DSAA"): the counts, the x
// and y ranges, the value range, then the rows from the bottom row up, ten
// values a line, each value a blank and its signed scientific form, so that
// negative values never run together.  (isoliner, which contours the file,
// has its own reader of that form.)  The run checks that every value can be
// written (isWritable) before it writes a grid.

#include "solver/Model.h"
#include "solver/Script.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quarn::engine {

class ThreadPool;

struct SolverGrid {
    int nx = 0;
    int ny = 0;
    Window window;
    std::vector<double> values; // row-major, row 0 at the bottom (ymin)

    double at(int column, int row) const { return values[static_cast<std::size_t>(row) * nx + column]; }

    // nx = horizontalPoints; ny keeps the node spacing close to square.
    static SolverGrid compute(const Model& model, const Window& window, int horizontalPoints,
                              GridQuantity quantity, ThreadPool* pool);

    std::string text() const; // lines ended by CR LF
    // Throws InputError when the file is missing or not a grid, when its
    // sides pass 5000 nodes or promise more values than the file holds, and
    // when it holds a bad value, a value outside the z range of its header,
    // more values than its nodes, or no line end after its last value (a
    // file cut inside its last value).
    static SolverGrid read(const std::filesystem::path& path);
};

} // namespace quarn::engine
