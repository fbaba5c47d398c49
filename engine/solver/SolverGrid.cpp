#include "solver/SolverGrid.h"

#include "solver/FarField.h"
#include "solver/NumberText.h"
#include "solver/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace quarn::engine {

namespace {
constexpr const char* kEol = "\r\n";
constexpr int kValuesPerLine = 10;
// The most nodes along one side that quarn1 computes (horizontal points and
// rows): a saved grid beyond it is not one of its own.
constexpr int kMaxSide = 5000;

// One grid value in its field of 15: a blank, then the sign (a blank for a
// positive value), then the digits.  Every value is set off by at least one
// blank whatever its sign, so readers that split at blanks take negative
// values (drawdowns, stream functions, heads below sea level) one by one.
void appendGridValue(std::string& out, double value)
{
    out += ' ';
    appendSciText(out, value, 7);
}

// From this many line sinks and wells on, the grid takes their grouped
// far-field series (FarField: errors far below the seven printed digits);
// smaller models sum every element at every node.
constexpr std::size_t kFarFieldSources = 256;

// The elements the series do not stand for, summed exactly.
struct Remainder {
    std::vector<const Element*> elements;

    template <typename Value, typename Influence>
    Value sum(Complex z, Influence influence) const
    {
        std::vector<Value> values(4);
        Value total = 0.0;
        for (const Element* e : elements) {
            values.resize(std::max<std::size_t>(values.size(), static_cast<std::size_t>(e->parameterCount())));
            influence(*e, z, values.data());
            const auto& s = e->strengths();
            for (std::size_t i = 0; i < s.size(); ++i)
                total += s[i] * values[i];
        }
        return total;
    }
    double potential(Complex z) const
    {
        return sum<double>(z, [](const Element& e, Complex p, double* out) { e.potentialInfluence(p, out); });
    }
    Complex discharge(Complex z) const
    {
        return sum<Complex>(z, [](const Element& e, Complex p, Complex* out) { e.dischargeInfluence(p, out); });
    }
};
} // namespace

SolverGrid SolverGrid::compute(const Model& model, const Window& window, int horizontalPoints,
                               GridQuantity quantity, ThreadPool* pool)
{
    SolverGrid grid;
    grid.window = window;
    grid.nx = std::max(2, horizontalPoints);
    const double dx = (window.x2 - window.x1) / (grid.nx - 1);
    // Square cells where the window allows; a very tall window is capped at
    // the largest row count the program accepts for columns.
    const double rows = std::min(5000.0, std::round((window.y2 - window.y1) / dx) + 1.0);
    grid.ny = std::max(2, static_cast<int>(rows));
    const double dy = (window.y2 - window.y1) / (grid.ny - 1);
    grid.values.assign(static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny), 0.0);
    std::size_t sources = 0;
    Remainder remainder;
    for (const auto& element : model.elements()) {
        if (FarField::isSource(*element))
            ++sources;
        else
            remainder.elements.push_back(element.get());
    }
    // A solved model's own fast field serves where it has one.
    std::optional<FarField> far;
    if (sources >= kFarFieldSources && quantity != GridQuantity::StreamFunction && !model.fieldReady())
        far.emplace(FarField::ofModel(model, pool));
    auto body = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const int row = static_cast<int>(i / static_cast<std::size_t>(grid.nx));
            const int column = static_cast<int>(i % static_cast<std::size_t>(grid.nx));
            const Complex node(window.x1 + column * dx, window.y1 + row * dy);
            // A node on a zone's edge or vertex takes the limit from its zone.
            const Complex z = quantity == GridQuantity::StreamFunction ? node : model.sample(node).at;
            double value = 0.0;
            if (far) {
                if (quantity == GridQuantity::Discharge) {
                    value = std::abs(far->discharge(z) + remainder.discharge(z));
                } else {
                    const double potential = far->potential(z) + remainder.potential(z);
                    value = quantity == GridQuantity::Heads ? model.aquiferAt(node).headAtPotential(potential)
                                                            : potential;
                }
                grid.values[i] = value;
                continue;
            }
            switch (quantity) {
            case GridQuantity::Heads: value = model.head(node); break;
            case GridQuantity::Potentials: value = model.potential(z); break;
            case GridQuantity::Discharge: value = std::abs(model.discharge(z)); break;
            case GridQuantity::StreamFunction: value = model.omega(z).imag(); break;
            case GridQuantity::Interface: value = model.aquiferAt(node).interfaceElevation(model.head(node)); break;
            }
            grid.values[i] = value;
        }
    };
    forEachChunk(pool, grid.values.size(), body, 64);
    return grid;
}

std::string SolverGrid::text() const
{
    std::string out = "DSAA";
    // Each value takes 16 characters, each line its end, each row a blank line.
    out.reserve(values.size() * 16 + static_cast<std::size_t>(ny) * (nx / kValuesPerLine + 2) * 2 + 256);
    out += kEol;
    out += std::to_string(nx) + " " + std::to_string(ny) + kEol;
    out += exactText(window.x1) + " " + exactText(window.x2) + kEol;
    out += exactText(window.y1) + " " + exactText(window.y2) + kEol;
    double lo = 0.0;
    double hi = 0.0;
    if (!values.empty()) {
        const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
        lo = *mn;
        hi = *mx;
    }
    out += exactText(lo) + " " + exactText(hi) + kEol;
    for (int row = 0; row < ny; ++row) {
        for (int column = 0; column < nx; ++column) {
            appendGridValue(out, at(column, row));
            if ((column + 1) % kValuesPerLine == 0 || column + 1 == nx)
                out += kEol;
        }
        out += kEol; // a blank line between rows, as Surfer writes them
    }
    return out;
}

SolverGrid SolverGrid::read(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("Cannot open the grid file " + name + ".");
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // Every token is read as text, so the reading does not depend on the
    // locale and a count is range-checked before it becomes an integer.
    std::istringstream words(text);
    auto token = [&](std::string& word) { return static_cast<bool>(words >> word); };
    auto notGrid = [&] { return InputError("The file " + name + " is not a Surfer ASCII grid."); };
    std::string word;
    if (!token(word) || word != "DSAA")
        throw notGrid();
    SolverGrid grid;
    int* counts[2] = {&grid.nx, &grid.ny};
    for (int* count : counts) {
        const auto value = token(word) ? parseNumber(word) : std::nullopt;
        const auto side = value ? wholeNumber(*value, 2, kMaxSide) : std::nullopt;
        if (!side)
            throw notGrid();
        *count = *side;
    }
    double zMin = 0.0;
    double zMax = 0.0;
    double* ranges[6] = {&grid.window.x1, &grid.window.x2, &grid.window.y1, &grid.window.y2, &zMin, &zMax};
    for (double* range : ranges) {
        const auto value = token(word) ? parseNumber(word) : std::nullopt;
        if (!value)
            throw notGrid();
        *range = *value;
    }
    if (!grid.window.valid() || zMax < zMin)
        throw notGrid();
    // The range is written at full precision, the values to their printed
    // digits: a value may pass the range by its rounding.
    const double zTolerance = 1e-6 * std::max(std::abs(zMin), std::abs(zMax));
    const std::size_t count = static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny);
    // Each value takes at least two characters (a digit and a blank): a
    // count the file cannot hold is refused before anything is allocated.
    if (count > text.size() / 2)
        throw InputError("The grid file " + name + " ends before its last value.");
    grid.values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!token(word))
            throw InputError("The grid file " + name + " ends before its last value.");
        const auto value = parseNumber(word);
        if (!value)
            throw InputError("The grid file " + name + " holds the bad value \"" + word + "\".");
        // A file cut inside its last value ("-1.0333572E+01" cut to "-1.0")
        // still ends in a number: only the missing line end tells.
        if (i + 1 == count) {
            const auto end = words.tellg();
            if (end < 0 || text.find('\n', static_cast<std::size_t>(end)) == std::string::npos)
                throw InputError("The grid file " + name + " ends inside its last value.");
        }
        if (*value < zMin - zTolerance || *value > zMax + zTolerance)
            throw InputError("The grid file " + name + " holds the value \"" + word
                             + "\" outside the range of its header.");
        grid.values[i] = *value;
    }
    if (token(word))
        throw InputError("The grid file " + name + " holds more values than its " + std::to_string(grid.nx) + " x "
                         + std::to_string(grid.ny) + " nodes.");
    return grid;
}

} // namespace quarn::engine
