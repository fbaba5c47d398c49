#include "SurferGrid.h"

#include "IsolinerError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace quarn::engine {

namespace {

// Grids beyond this many nodes are refused before any allocation: the edge
// numbering of the tracer is 32-bit, and no contour grid is anywhere near it.
constexpr long long kMaxNodes = 400'000'000LL;

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Splits a line into blank-separated tokens.
std::vector<std::string_view> tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlankChar(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !isBlankChar(line[pos]))
            ++pos;
        if (pos > start)
            out.push_back(line.substr(start, pos - start));
    }
    return out;
}

std::string quoted(std::string_view token)
{
    // Keep messages one line long whatever the file holds.
    std::string shown(token.substr(0, 40));
    if (token.size() > 40)
        shown += "...";
    return "'" + shown + "'";
}

[[noreturn]] void fail(const std::string &fileName, int line, const std::string &what)
{
    std::ostringstream message;
    message << fileName;
    if (line > 0)
        message << ": line " << line;
    message << ": " << what;
    throw IsolinerError(message.str());
}

// Reads header line `lineNo` (2..5) as exactly two numbers.
void headerPair(std::string_view line, int lineNo, const std::string &fileName, const char *what,
                double &first, double &second)
{
    const auto fields = tokens(line);
    if (fields.size() != 2)
        fail(fileName, lineNo, std::string("expected two numbers (") + what + ")");
    if (!parseGridNumber(fields[0], first))
        fail(fileName, lineNo, "bad number " + quoted(fields[0]) + " (" + what + ")");
    if (!parseGridNumber(fields[1], second))
        fail(fileName, lineNo, "bad number " + quoted(fields[1]) + " (" + what + ")");
}

bool parseCount(std::string_view token, long long &count)
{
    const char *end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, count);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

double SurferGrid::x(int i) const
{
    if (i == nx - 1)
        return xMax;
    return xMin + (xMax - xMin) * static_cast<double>(i) / static_cast<double>(nx - 1);
}

double SurferGrid::y(int j) const
{
    if (j == ny - 1)
        return yMax;
    return yMin + (yMax - yMin) * static_cast<double>(j) / static_cast<double>(ny - 1);
}

bool parseGridNumber(std::string_view token, double &value)
{
    if (token.empty())
        return false;
    // from_chars takes no leading '+' and no Fortran "D" exponent; both are
    // accepted here because grid writers of that heritage produce them.
    if (token.front() == '+') {
        token.remove_prefix(1);
        if (token.empty() || token.front() == '-' || token.front() == '+')
            return false;
    }
    std::string copy;
    const auto exponentD = token.find_first_of("Dd");
    if (exponentD != std::string_view::npos) {
        copy.assign(token);
        copy[exponentD] = 'E';
        token = copy;
    }
    // Only digits, signs, points and exponents: refuses "inf", "nan", hex.
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    const char *end = token.data() + token.size();
    double parsed = 0.0;
    const auto result = std::from_chars(token.data(), end, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

SurferGrid parseSurferGrid(std::string_view text, const std::string &fileName)
{
    // Header: five lines.
    std::size_t pos = 0;
    std::string_view header[5];
    for (int k = 0; k < 5; ++k) {
        if (pos >= text.size())
            fail(fileName, k + 1, "the header ends early");
        const std::size_t eol = text.find('\n', pos);
        const std::size_t stop = eol == std::string_view::npos ? text.size() : eol;
        header[k] = text.substr(pos, stop - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
    }

    const auto first = tokens(header[0]);
    if (first.size() != 1 || first[0] != "DSAA")
        fail(fileName, 1, "not a Surfer ASCII grid (expected DSAA)");

    SurferGrid grid;
    const auto size = tokens(header[1]);
    long long nx = 0;
    long long ny = 0;
    if (size.size() != 2 || !parseCount(size[0], nx) || !parseCount(size[1], ny))
        fail(fileName, 2, "expected two whole numbers (columns and rows)");
    if (nx < 2 || ny < 2)
        fail(fileName, 2, "a grid needs at least 2 columns and 2 rows");
    if (nx > kMaxNodes || ny > kMaxNodes || nx * ny > kMaxNodes)
        fail(fileName, 2, "the grid is too large");
    grid.nx = static_cast<int>(nx);
    grid.ny = static_cast<int>(ny);

    headerPair(header[2], 3, fileName, "x minimum and maximum", grid.xMin, grid.xMax);
    headerPair(header[3], 4, fileName, "y minimum and maximum", grid.yMin, grid.yMax);
    headerPair(header[4], 5, fileName, "z minimum and maximum", grid.zMin, grid.zMax);
    if (!(grid.xMax > grid.xMin))
        fail(fileName, 3, "x maximum must be greater than x minimum");
    if (!(grid.yMax > grid.yMin))
        fail(fileName, 4, "y maximum must be greater than y minimum");
    if (grid.zMax < grid.zMin)
        fail(fileName, 5, "z maximum must not be less than z minimum");
    // The header's range is written at full precision, the values rounded to
    // their printed digits: a value may pass the range by its rounding.
    const double zTolerance = 1e-6 * std::max(std::abs(grid.zMin), std::abs(grid.zMax));

    // Values: blank-separated, wrapped over any number of lines.  The
    // header's count is not trusted for allocation beyond what the text can
    // hold (every value takes at least two characters).
    const std::size_t expected = static_cast<std::size_t>(nx * ny);
    grid.values.reserve(std::min(expected, (text.size() - pos) / 2 + 1));
    int line = 6;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\n') {
            ++line;
            ++pos;
            continue;
        }
        if (isBlankChar(c)) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !isBlankChar(text[pos]))
            ++pos;
        const std::string_view token = text.substr(start, pos - start);
        if (grid.values.size() == expected)
            fail(fileName, line, "too many values: expected " + std::to_string(expected));
        double z = 0.0;
        if (!parseGridNumber(token, z))
            fail(fileName, line, "bad number " + quoted(token));
        // A file cut inside its last value ("-1.0333572E+01" cut to "-1.0")
        // still holds a number there: only the missing line end tells.
        if (grid.values.size() + 1 == expected && text.find('\n', pos) == std::string_view::npos)
            fail(fileName, line, "the last value has no line end: the file is cut short");
        if (!SurferGrid::isBlank(z) && (z < grid.zMin - zTolerance || z > grid.zMax + zTolerance))
            fail(fileName, line, "the value " + quoted(token) + " lies outside the z range of line 5");
        grid.values.push_back(z);
    }
    if (grid.values.size() < expected)
        fail(fileName, 0,
             "too few values: expected " + std::to_string(expected) + ", found "
                 + std::to_string(grid.values.size()));
    return grid;
}

SurferGrid readSurferGrid(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw IsolinerError("cannot open grid file " + path.string());
    // Read in one piece: a fine grid is tens of megabytes.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        throw IsolinerError("cannot read grid file " + path.string());
    return parseSurferGrid(text, path.string());
}

} // namespace quarn::engine
