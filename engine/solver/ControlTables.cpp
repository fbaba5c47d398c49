/*
 * Reads the two control tables and looks up the relaxation factor for an iteration. Both readers
 * take their lines from one shared pass that drops comments and blanks, splits the rest into words
 * and notes whether quit was seen. They then hold the words against the form of their own table
 * and throw InputError at the first mismatch. A missing quit is reported after the lines
 * themselves have passed, so a table cut short is not taken for a complete one.
 */
#include "solver/ControlTables.h"

#include "solver/NumberText.h"
#include "solver/Script.h"

#include <array>
#include <fstream>
#include <sstream>

namespace quarn::engine {

namespace {

// The number counts skipped lines too, so that a message points at the line as an editor shows it;
// the text is kept beside the tokens to be quoted there.
struct TableLine {
    int number = 0;
    std::string text;
    std::vector<std::string> tokens;
};

// The table's lines up to "quit", comments and blank lines left out.
std::vector<TableLine> tableLines(const std::filesystem::path& path, bool& sawQuit)
{
    std::ifstream in(path, std::ios::binary);
    const std::string name = path.filename().string();
    if (!in)
        throw InputError("Cannot open " + name + ".", 0, {}, name);
    std::vector<TableLine> lines;
    std::string text;
    int number = 0;
    sawQuit = false;
    while (std::getline(in, text)) {
        ++number;
        // The stream is binary, so a CR LF file leaves its CR here, and it would end up in the
        // text that messages quote.
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        if (!text.empty() && text.front() == '*')
            continue;
        TableLine line{number, text, {}};
        std::istringstream words(text);
        std::string w;
        while (words >> w)
            line.tokens.push_back(w);
        if (line.tokens.empty())
            continue;
        // Reading stops here, so whatever follows quit is never checked.
        if (line.tokens.size() == 1 && (line.tokens[0] == "quit" || line.tokens[0] == "QUIT")) {
            sawQuit = true;
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// The last step in file order whose first iteration has been reached wins, and before that the
// factor is 1. With steps (1, 0.5) and (10, 0.8), iteration 9 gives 0.5 and iteration 10 gives
// 0.8.
double RelaxTable::factorAt(int iteration) const
{
    double factor = 1.0;
    for (const auto& [first, value] : steps)
        if (iteration >= first)
            factor = value;
    return factor;
}

RelaxTable ControlTables::readRelax(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    bool sawQuit = false;
    RelaxTable table;
    for (const TableLine& line : tableLines(path, sawQuit)) {
        auto fail = [&](const std::string& why) { throw InputError(why, line.number, line.text, name); };
        if (line.tokens.size() != 2)
            fail("A relaxation line holds an iteration number and a factor.");
        const auto iteration = parseNumber(line.tokens[0]);
        const auto factor = parseNumber(line.tokens[1]);
        // An unreadable number stays empty here, so it shares one message with a number that is
        // not whole.
        const auto whole = iteration ? wholeNumber(*iteration, 1) : std::nullopt;
        if (!whole)
            fail("Bad iteration number \"" + line.tokens[0] + "\".");
        if (!factor)
            fail("Bad relaxation factor \"" + line.tokens[1] + "\".");
        if (*factor <= 0.0 || *factor > 1.0)
            fail("The relaxation factor must lie above 0 and never exceed 1.0.");
        table.steps.emplace_back(*whole, *factor);
    }
    if (!sawQuit)
        throw InputError(name + " ends without its quit line.", 0, {}, name);
    return table;
}

ConvergeTable ControlTables::readConverge(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    ConvergeTable table;
    // The order is the one the file must keep. The first row has no target because its value is
    // stored as a whole number; the other pointers lead into the local table.
    const std::array<std::pair<const char*, double*>, 10> rows = {{
        {"minimum iterations", nullptr},
        {"reference point", &table.referencePoint},
        {"linesinks no_resistance", &table.lineSinksNoResistance},
        {"linesinks with_resistance", &table.lineSinksWithResistance},
        {"inhomogeneity domains", &table.inhomogeneityDomains},
        {"horizontal_barrier no_flow", &table.barrierNoFlow},
        {"horizontal_barrier resistance", &table.barrierResistance},
        {"wells 3D", &table.wells3D},
        {"wells 2D", &table.wells2D},
        {"lake waterbalance", &table.lakeWaterBalance},
    }};
    bool sawQuit = false;
    const auto lines = tableLines(path, sawQuit);
    std::size_t index = 0;
    for (const TableLine& line : lines) {
        auto fail = [&](const std::string& why) { throw InputError(why, line.number, line.text, name); };
        if (index >= rows.size())
            fail("Unexpected line after \"lake waterbalance\".");
        std::string key;
        // The words before the last are rejoined with single blanks, so spacing does not matter:
        // "wells   3D 0.5" gives the key "wells 3D" and the value 0.5.
        for (std::size_t i = 0; i + 1 < line.tokens.size(); ++i)
            key += (i ? " " : "") + line.tokens[i];
        if (key != rows[index].first)
            fail(std::string("\"") + rows[index].first + "\" was expected here: all lines must be present in order.");
        const auto value = parseNumber(line.tokens.back());
        if (!value || *value < 0.0)
            fail("Bad value \"" + line.tokens.back() + "\".");
        if (rows[index].second)
            *rows[index].second = *value;
        else if (const auto whole = wholeNumber(*value))
            table.minimumIterations = *whole;
        else
            fail("Bad minimum number of iterations \"" + line.tokens.back() + "\".");
        ++index;
    }
    if (index < rows.size())
        throw InputError(std::string(name) + " lacks the line \"" + rows[index].first + "\".", 0, {}, name);
    if (!sawQuit)
        throw InputError(name + " ends without its quit line.", 0, {}, name);
    return table;
}

} // namespace quarn::engine
