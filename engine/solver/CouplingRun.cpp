/*
 * Connects the coupling grid in the model with its files in the run folder. The grid is first
 * built from its geometry file, then given its cell data and settings before a solve, and its
 * results are written afterwards. A leakage check can later reread the layer data and leave its
 * totals on the grid, where the extract line picks them up. The cell matrices are optional one by
 * one, but solving and checking both refuse to go on until resistances and lower heads are known.
 * The grid itself carries all state between these steps.
 */
#include "solver/CouplingRun.h"

#include "solver/CouplingFiles.h"
#include "solver/Model.h"
#include "solver/NumberText.h"
#include "solver/Quarn1Run.h"
#include "solver/RunFiles.h"

#include <cmath>

namespace quarn::engine {

namespace fs = std::filesystem;

namespace {

// The largest number of cells (sub-cells included) a grid may bring: each is
// an area sink of its own.
constexpr long long kMaxPatches = 1000000;

// The name is checked before the folder is searched. The path returned need not exist: callers
// test it with isFile, or let the reader report the missing file.
fs::path couplingFile(const fs::path& folder, const std::string& base, const std::string& extension)
{
    const std::string name = base + extension;
    if (!isRunFileName(name))
        throw InputError("The coupling grid's files are named after the run's base name: " + runFileNameProblem(name));
    return findFileNoCase(folder, name);
}

// The error_code form does not throw, so a path that cannot be examined counts as an absent
// optional file.
bool isFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::unique_ptr<LeakageGrid> buildLeakageGrid(const fs::path& folder, const std::string& base, Complex origin,
                                              const MessageSink& message)
{
    if (base.empty())
        throw InputError("The MODFLOW coupling grid needs the run's base name (the bfname line): its grid is "
                         "<base name>.del in the run folder.");
    const fs::path path = couplingFile(folder, base, ".del");
    const CouplingGridGeometry geometry = readCouplingGridFile(path);
    // The product is formed in 64 bits because each count may reach 99999, and about 10 billion
    // cells would overflow an int. The test comes before the grid is built, so an oversized one is
    // never allocated.
    if (static_cast<long long>(geometry.rowHeights.size()) * static_cast<long long>(geometry.columnWidths.size())
        > kMaxPatches)
        throw InputError("The coupling grid " + path.filename().string() + " has more than "
                         + std::to_string(kMaxPatches) + " cells.");
    auto grid = std::make_unique<LeakageGrid>(origin, geometry.rowHeights, geometry.columnWidths);
    const fs::path leakage = couplingFile(folder, base, ".vlk");
    // Leakages are optional at this stage; when present they are stored before configure runs, the
    // same order as in prepareLeakageSolve.
    if (isFile(leakage)) {
        grid->given() = readCellMatrix(leakage, grid->rows(), grid->columns());
        grid->configure(LeakageSettings{});
    }
    message("Coupling grid " + path.filename().string() + ": " + std::to_string(grid->rows()) + " rows, "
            + std::to_string(grid->columns()) + " columns.");
    return grid;
}

// Gives the first grid in element order, or null when the model has none. The model keeps
// ownership, so the pointer must not outlive the element.
LeakageGrid* leakageGridOf(Model& model)
{
    for (auto& element : model.elements())
        if (auto* grid = dynamic_cast<LeakageGrid*>(element.get()))
            return grid;
    return nullptr;
}

const LeakageGrid* leakageGridOf(const Model& model)
{
    for (const auto& element : model.elements())
        if (const auto* grid = dynamic_cast<const LeakageGrid*>(element.get()))
            return grid;
    return nullptr;
}

// Loads the cell files into the grid, checks that they suffice for the requested solve and
// configures the grid last, when all its data are in place. Without a spec the default settings
// apply. Files are stored one after another, so an InputError midway leaves the earlier ones in
// the grid.
void prepareLeakageSolve(LeakageGrid& grid, const fs::path& folder, const std::string& base,
                         const std::optional<LeakageSolveSpec>& spec, const MessageSink& message)
{
    LeakageSettings settings;
    if (spec) {
        settings.solve = spec->solve;
        settings.averageHeads = spec->averageHeads;
        settings.updateResistances = spec->updateResistances;
        settings.subGrid = spec->subGrid;
        settings.relax = spec->relax;
    }
    const int rows = grid.rows();
    const int columns = grid.columns();
    const fs::path leakage = couplingFile(folder, base, ".vlk");
    if (isFile(leakage)) {
        grid.given() = readCellMatrix(leakage, rows, columns);
    } else {
        // What the cells carry now: nothing on a fresh grid, the last
        // solution's rates on a loaded one.
        for (int k = 0; k < grid.cellCount(); ++k)
            grid.given()[static_cast<std::size_t>(k)] = grid.cellLeakage(k);
        message("No leakage file " + base + ".vlk: the coupling grid's cells keep the leakage they have.");
    }
    // A missing file is no error yet, since the grid may already hold resistances; the test before
    // configure decides.
    const fs::path resistance = couplingFile(folder, base, ".rla");
    if (isFile(resistance)) {
        const std::vector<double> values = readCellMatrix(resistance, rows, columns);
        // Checked before storing, so a negative value leaves the grid's resistances as they were;
        // zero passes. The row is counted from 1: with 4 columns, index 9 lies in row 3.
        for (std::size_t k = 0; k < values.size(); ++k)
            if (values[k] < 0.0)
                throw InputError("The coupling file " + resistance.filename().string()
                                 + " cannot be used: a resistance below 0 in row "
                                 + std::to_string(k / static_cast<std::size_t>(columns) + 1) + ".");
        grid.resistances() = values;
        grid.hasResistances = true;
    }
    const fs::path lower = couplingFile(folder, base, ".fmt");
    if (isFile(lower)) {
        grid.lowerHeads() = readCellMatrix(lower, rows, columns);
        grid.hasLowerHeads = true;
    }
    const fs::path resolution = couplingFile(folder, base, ".grs");
    if (isFile(resolution)) {
        const std::vector<double> values = readCellMatrix(resolution, rows, columns);
        std::vector<int> whole;
        whole.reserve(values.size());
        long long patches = 0;
        for (const double v : values) {
            // Rounding comes first, so 2.9999999 counts as 3, while 0.4 becomes 0 and is refused.
            const auto n = wholeNumber(std::nearbyint(v), 1, 999);
            if (!n)
                throw InputError("The coupling file " + resolution.filename().string()
                                 + " cannot be used: every resolution must be a whole number from 1 to 999.");
            whole.push_back(*n);
            // A cell of resolution n is split into n x n sub-cells, hence the square. On 100 x 100
            // cells a resolution of 10 gives exactly 1000000 and passes; 11 gives 1210000.
            patches += static_cast<long long>(*n) * *n;
        }
        // The limit matters only when sub-grids are really solved; otherwise fine resolutions are
        // stored whatever their sum.
        if (settings.solve && settings.subGrid && patches > kMaxPatches)
            throw InputError("The coupling grid's sub-grids have " + std::to_string(patches) + " cells; at most "
                             + std::to_string(kMaxPatches) + " can be solved.");
        grid.resolutions() = whole;
    }
    // The flags may come from the files just read or from data the grid held before.
    if (settings.solve && (!grid.hasResistances || !grid.hasLowerHeads))
        throw InputError("Solving for the leakage through the coupling grid needs the resistances (" + base
                         + ".rla) and the heads of the MODFLOW layer (" + base + ".fmt) in the run folder.");
    grid.configure(settings);
    message(std::string("Coupling grid: ") + (settings.solve ? "leakage solved" : "leakage given") + " in "
            + std::to_string(grid.parameterCount()) + " cells.");
}

// Fills one buffer three times, for leakages, errors and heads, and checks it before each write so
// that no file gets a value its reader would refuse. A failure in a later quantity does not take
// back files already handed to the writer.
void writeLeakageResults(const LeakageGrid& grid, const std::string& base, const FileSink& write,
                         const MessageSink& message)
{
    const int cells = grid.cellCount();
    std::vector<double> values(static_cast<std::size_t>(cells));
    // Captures the buffer by reference, so each call tests whatever was filled in last.
    auto finite = [&](const std::string& what) {
        for (const double v : values)
            if (!std::isfinite(v))
                throw InputError("The " + what + " of the coupling grid's cells are not finite numbers.");
    };
    // With given leakage nothing is written here, so the .vlk file that served as input is not
    // replaced.
    if (grid.settings().solve) {
        for (int k = 0; k < cells; ++k)
            values[static_cast<std::size_t>(k)] = grid.relaxedLeakage(k);
        finite("leakages");
        write(base + ".vlk", cellMatrixText(grid.rows(), grid.columns(), values));
        message("Leakages of the coupling grid written to " + base + ".vlk.");
    }
    // Errors need both data sets of the layer below, but not a solve: they are also written for
    // given leakage.
    if (grid.hasResistances && grid.hasLowerHeads) {
        for (int k = 0; k < cells; ++k)
            values[static_cast<std::size_t>(k)] = grid.leakageError(k);
        finite("leakage errors");
        write(base + ".ler", cellMatrixText(grid.rows(), grid.columns(), values));
    }
    // Heads are written in every case; each cell is averaged with its own resolution, so the grid
    // must hold one resolution per cell.
    for (int k = 0; k < cells; ++k)
        values[static_cast<std::size_t>(k)] = grid.cellHead(k, grid.resolutions()[static_cast<std::size_t>(k)]);
    finite("heads");
    write(base + ".qhd", cellMatrixText(grid.rows(), grid.columns(), values, kAllDecimals));
    message("Leakage to the MODFLOW layer: " + sciText(grid.discharge(), 6) + " (positive: out of the aquifer).");
}

LeakageCheckTotals runLeakageCheck(LeakageGrid& grid, const fs::path& folder, const std::string& base,
                                   const LeakageCheckAction& check)
{
    // The block's last row and column are included, so a row2 equal to the row count still fits.
    // Testing this first means a bad block changes nothing in the grid.
    if (check.row2 > grid.rows() || check.col2 > grid.columns())
        throw InputError("The leakage check's block reaches beyond the coupling grid's " + std::to_string(grid.rows())
                             + " rows and " + std::to_string(grid.columns()) + " columns.",
                         check.line);
    // The layer below as it stands now.
    const fs::path resistance = couplingFile(folder, base, ".rla");
    // A file that is absent leaves the grid's earlier values in use, so a check can follow a solve
    // without the files being there again.
    if (isFile(resistance)) {
        grid.resistances() = readCellMatrix(resistance, grid.rows(), grid.columns());
        grid.hasResistances = true;
    }
    const fs::path lower = couplingFile(folder, base, ".fmt");
    if (isFile(lower)) {
        grid.lowerHeads() = readCellMatrix(lower, grid.rows(), grid.columns());
        grid.hasLowerHeads = true;
    }
    if (!grid.hasResistances || !grid.hasLowerHeads)
        throw InputError("The leakage check needs the resistances (" + base + ".rla) and the heads of the MODFLOW "
                         "layer (" + base + ".fmt) in the run folder.",
                         check.line);
    const LeakageCheckTotals totals = grid.check(check.row1, check.col1, check.row2, check.col2, check.resolution);
    // Kept on the grid for leakageExtractLine, which has only the model to go by; a later check
    // replaces it.
    grid.lastCheck = totals;
    return totals;
}

// Without a grid, or before any check has run, the line is still produced, from default totals, so
// its form stays the same for whoever reads it.
std::string leakageExtractLine(const Model& model)
{
    LeakageCheckTotals totals;
    if (const LeakageGrid* grid = leakageGridOf(model); grid && grid->lastCheck)
        totals = *grid->lastCheck;
    return "leakage " + sciText(totals.cells, 7) + " " + sciText(totals.integrated, 7);
}

} // namespace quarn::engine
