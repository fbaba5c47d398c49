/*
 * Turns contour text back into levels and points, once for each set of reading rules. The two
 * public number readers differ only in the blanks they drop and then share one scan for the
 * longest number and one conversion. The file readers all split at CR LF first and then cut each
 * line by fixed columns or, for BLN, by fields. Text that breaks a rule is recorded as a test
 * failure and the reader still returns what it has, so a caller may get a partial result.
 */
#include "ContourFileReaders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace quarn::engine::test {

namespace {

// Unlike std::isdigit, this depends on no locale and is defined for negative char values.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the longest decimal number at the start of `s`.
std::size_t numberPrefix(const std::string &s)
{
    std::size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-'))
        ++p;
    // Digits on both sides of the point count together, so ".5" and "5." are numbers while "+" and
    // "." are not.
    std::size_t digits = 0;
    while (p < s.size() && isDigit(s[p])) {
        ++p;
        ++digits;
    }
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && isDigit(s[p])) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e' || s[p] == 'D' || s[p] == 'd')) {
        // q runs ahead and p follows only when the exponent has a digit. "1.5D-3x" gives 6
        // characters, but "1E+" gives 1, since the unfinished exponent is not part of the number.
        std::size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-'))
            ++q;
        if (q < s.size() && isDigit(s[q])) {
            while (q < s.size() && isDigit(s[q]))
                ++q;
            p = q;
        }
    }
    return p;
}

double readPrefix(std::string s)
{
    const std::size_t n = numberPrefix(s);
    if (n == 0)
        return 0.0;
    // Cutting first keeps strtod from accepting forms the scan rejects, such as hexadecimal
    // digits.
    s.resize(n);
    for (char &c : s) {
        // strtod does not know D as an exponent letter: "1.5D3" has to become "1.5E3" to read as
        // 1500.
        if (c == 'D' || c == 'd')
            c = 'E';
    }
    return std::strtod(s.c_str(), nullptr);
}

// "the characters from column c, n long": at most n, none beyond the end.
std::string_view columns(std::string_view line, std::size_t column, std::size_t length)
{
    // Columns count from 1, so column must not be 0. A line that ends before the column gives an
    // empty text, which reads as 0, where substr could throw.
    if (line.size() < column)
        return {};
    return line.substr(column - 1, length);
}

std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < line.size()) {
        // A run of blanks separates only once, and blanks at either end make no empty field. A tab
        // is an ordinary character here.
        while (p < line.size() && line[p] == ' ')
            ++p;
        const std::size_t start = p;
        while (p < line.size() && line[p] != ' ')
            ++p;
        if (p > start)
            out.push_back(line.substr(start, p - start));
    }
    return out;
}

bool isHeader(const std::string &line)
{
    // Only the first five characters count, so "LEVEL2" is a header here, while the BLN reader
    // compares the whole first field.
    return line.compare(0, 5, "LEVEL") == 0 && line.size() >= 5;
}

} // namespace

double numberReading(std::string_view text)
{
    std::string kept;
    for (char c : text) {
        // Blanks inside a number vanish: "1 000.5" reads as 1000.5, where leadingNumber stops
        // after the 1.
        if (c != ' ' && c != '\t' && c != '\n')
            kept += c;
    }
    return readPrefix(kept);
}

double leadingNumber(std::string_view text)
{
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ')
        ++p;
    return readPrefix(std::string(text.substr(p)));
}

std::vector<std::string> splitCrLf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Empty text gives no lines, and a CR LF at the very end adds no empty line after it.
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        const std::string line = text.substr(pos, (end == std::string::npos ? text.size() : end) - pos);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare CR or LF in: " << line;
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        pos = end + 2;
    }
    return lines;
}

std::vector<ReadLine> readAsDrawing(const std::string &text)
{
    std::vector<ReadLine> lines;
    for (const std::string &line : splitCrLf(text)) {
        if (isHeader(line)) {
            lines.push_back({numberReading(line.substr(5)), {}});
            continue;
        }
        if (lines.empty())
            lines.push_back({0.0, {}}); // points before any header: level 0
        lines.back().points.push_back(
            {numberReading(columns(line, 7, 14)), numberReading(columns(line, 21, 14))});
    }
    return lines;
}

std::vector<ReadLine> readAsDxf(const std::string &text, bool dropBlanks)
{
    auto read = [dropBlanks](std::string_view t) { return dropBlanks ? numberReading(t) : leadingNumber(t); };
    std::vector<ReadLine> lines;
    for (const std::string &line : splitCrLf(text)) {
        if (isHeader(line)) {
            lines.push_back({0.0, {}}); // the DXF export does not use the level
            continue;
        }
        if (lines.empty())
            lines.push_back({0.0, {}});
        // The x text reaches column 26 and so takes in the start of y. With blanks dropped,
        // "-1234567.1250 +4500" becomes "-1234567.1250+4500", and only the sign of y ends x at the
        // right place. An unsigned y would add its digits to x.
        lines.back().points.push_back({read(columns(line, 7, 20)), read(columns(line, 21, 34))});
    }
    // A "LEVEL" line without point lines writes nothing.
    std::vector<ReadLine> written;
    for (auto &l : lines) {
        if (!l.points.empty())
            written.push_back(std::move(l));
    }
    return written;
}

std::vector<ReadLine> readAsBln(const std::string &text)
{
    std::vector<ReadLine> blocks;
    bool open = false;
    ReadLine current;
    // Runs at each "LEVEL" and once after the loop, since nothing in the file marks the end of the
    // last block. The level is not kept and stays 0.
    auto endBlock = [&] {
        if (open && current.points.size() >= 2)
            blocks.push_back(current);
        current = {};
    };
    for (const std::string &line : splitCrLf(text)) {
        const auto f = fields(line);
        if (f.empty()) {
            // Leaving the loop still passes through the final endBlock, so a block with two or
            // more points is returned despite the failure.
            ADD_FAILURE() << "line without fields";
            break;
        }
        if (f[0] == "LEVEL") {
            endBlock();
            open = true;
            continue;
        }
        if (!open || f.size() < 2) {
            ADD_FAILURE() << "point line the BLN export cannot take: " << line;
            break;
        }
        current.points.push_back({leadingNumber(f[0]), leadingNumber(f[1])});
    }
    endBlock();
    return blocks;
}

std::vector<ReadLine> readAsShapefile(const std::string &text, std::vector<std::string> *levelTexts)
{
    std::vector<ReadLine> lines;
    for (const std::string &line : splitCrLf(text)) {
        if (isHeader(line)) {
            const double level = numberReading(line.substr(5));
            // "######.#0": no leading zeros, two decimals.
            char formatted[64];
            std::snprintf(formatted, sizeof formatted, "%.2f", level);
            std::string t = formatted;
            // rfind with position 0 tests only the start of the text: "0.25" becomes ".25" and
            // "-0.25" becomes "-.25", while "10.25" is left alone.
            if (t.rfind("0.", 0) == 0)
                t.erase(0, 1);
            else if (t.rfind("-0.", 0) == 0)
                t.erase(1, 1);
            if (levelTexts)
                levelTexts->push_back(t);
            lines.push_back({level, {}});
            continue;
        }
        if (lines.empty()) {
            ADD_FAILURE() << "point line before the first LEVEL line";
            break;
        }
        lines.back().points.push_back(
            {numberReading(columns(line, 7, 14)), numberReading(columns(line, 21, 14))});
    }
    return lines;
}

} // namespace quarn::engine::test
