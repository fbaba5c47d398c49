/*
 * Turns the text of the coupling grid's files into numbers and cell values back into text. The
 * path versions load the whole file and hand its text to the text versions, which do all the
 * checking and use the name for messages alone. The grid file is one stream of numbers in which
 * line ends mean nothing, while in a matrix file the lines are the rows and are counted against
 * the grid. Reading stops with an InputError at the first fault, so a caller never gets a partly
 * filled result.
 */
#include "solver/CouplingFiles.h"

#include "solver/NumberText.h"
#include "solver/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace quarn::engine {

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path, const std::string& what)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("The " + what + " " + path.filename().string() + " does not exist in the run folder.");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Marked noreturn because callers go on to use a value right after testing it, relying on this
// call not coming back.
[[noreturn]] void bad(const std::string& name, const std::string& why)
{
    throw InputError("The coupling file " + name + " cannot be used: " + why + ".");
}

} // namespace

CouplingGridGeometry readCouplingGridFile(const fs::path& path)
{
    return readCouplingGridText(readAll(path, "coupling grid file"), path.filename().string());
}

CouplingGridGeometry readCouplingGridText(const std::string& text, const std::string& path)
{
    std::vector<std::string> items;
    std::string item;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
            // Neighbouring separators such as a comma and a blank give no empty item between them.
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(item);
    std::size_t next = 0;
    // Takes the next item and moves on; the argument says what was expected there, for the
    // message.
    auto number = [&](const std::string& what) {
        if (next >= items.size())
            bad(path, "it ends before " + what);
        const auto value = parseNumber(items[next]);
        if (!value || !std::isfinite(*value))
            bad(path, "\"" + items[next] + "\" is not a number (" + what + ")");
        ++next;
        return *value;
    };
    // Reads a count and then that many sizes. Both calls below share the position, so rows must be
    // read before columns: "2 10 20 3 5 5 5" gives heights 10 and 20 and three widths of 5.
    auto sizes = [&](const std::string& count, const std::string& size) {
        const auto n = wholeNumber(number("the " + count), 1, 99999);
        if (!n)
            bad(path, "the " + count + " must be a whole number from 1 to 99999");
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(*n));
        for (int i = 0; i < *n; ++i) {
            const double v = number("a " + size);
            if (!(v > 0))
                bad(path, "every " + size + " must be above 0");
            values.push_back(v);
        }
        return values;
    };
    CouplingGridGeometry grid;
    grid.rowHeights = sizes("number of rows", "row height");
    grid.columnWidths = sizes("number of columns", "column width");
    return grid;
}

std::vector<double> readCellMatrix(const fs::path& path, int rows, int columns)
{
    return readCellMatrixText(readAll(path, "coupling file"), rows, columns, path.filename().string());
}

std::vector<double> readCellMatrixText(const std::string& text, int rows, int columns, const std::string& path)
{
    if (rows < 1 || columns < 1)
        bad(path, "the grid has no cells");
    // A text too short to hold a number per cell is found out first.
    if (static_cast<double>(text.size()) + 1 < 2.0 * rows * static_cast<double>(columns))
        bad(path, "it holds fewer values than the grid's " + std::to_string(rows) + " x " + std::to_string(columns)
                      + " cells");
    // Reserving waits for the length test above, so a large grid with a tiny file allocates
    // nothing. That test counts one digit per value and a separator between values: 2 x 3 cells
    // need at least 11 characters.
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    int row = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::istringstream line(text.substr(pos, end - pos));
        // For a last line without a line end this lands past the text and ends the loop.
        pos = end + 1;
        std::vector<std::string> words;
        std::string word;
        while (line >> word)
            words.push_back(word);
        if (words.empty())
            continue;
        // Blank lines were skipped before this count, so they may stand anywhere and the row in a
        // message is the grid's row.
        if (++row > rows)
            bad(path, "it has more rows than the grid's " + std::to_string(rows));
        if (static_cast<int>(words.size()) != columns)
            bad(path, "row " + std::to_string(row) + " has " + std::to_string(words.size())
                          + " values for the grid's " + std::to_string(columns) + " columns");
        for (const std::string& w : words) {
            const auto value = parseNumber(w);
            if (!value || !std::isfinite(*value))
                bad(path, "\"" + w + "\" in row " + std::to_string(row) + " is not a number");
            values.push_back(*value);
        }
    }
    if (row < rows)
        bad(path, "it has " + std::to_string(row) + " rows for the grid's " + std::to_string(rows));
    return values;
}

// Pads the exponent that to_chars writes with at least two digits: 1.0 with six decimals comes as
// "1.000000e+00" and one zero goes in after the sign, giving "1.000000e+000". An exponent of three
// digits, or a text without one such as "inf", is returned as it is. With 16 decimals the longest
// result has 24 characters, well within the buffer.
std::string matrixNumber(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    std::string text(buffer, result.ptr);
    // The exponent with at least three digits.
    const auto e = text.find('e');
    if (e == std::string::npos || text.size() >= e + 5)
        return text;
    const std::size_t digits = text.size() - (e + 2);
    return text.substr(0, e + 2) + std::string(3 - digits, '0') + text.substr(e + 2);
}

// Values are taken row by row in one run, so there must be at least rows times columns of them.
std::string cellMatrixText(int rows, int columns, const std::vector<double>& values, int decimals)
{
    std::string text;
    std::size_t k = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += "  " + matrixNumber(values[k++], decimals);
        text += "\r\n";
    }
    return text;
}

} // namespace quarn::engine
