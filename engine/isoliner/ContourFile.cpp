/*
 * Turns traced contour lines into the fixed-width text of a contour file and puts finished text on
 * disk. formatContourFile builds the whole text in memory from level and point lines; the columns
 * hold because formatCoordinate limits the width that the padding step relies on. Writing is a
 * separate step that knows nothing of the layout.
 */
#include "ContourFile.h"

#include "IsolinerError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace quarn::engine {

namespace {

constexpr int kFieldWidth = 14;
constexpr std::size_t kMaxValueChars = 13;

// The value must not exceed 14 characters, or the unsigned subtraction wraps; formatCoordinate
// stays within 13.
void appendRightAligned(std::string &out, const std::string &value)
{
    out.append(static_cast<std::size_t>(kFieldWidth) - value.size(), ' ');
    out += value;
}

} // namespace

std::string formatCoordinate(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    char text[64];
    // Decimals are given up one at a time until the text fits: 1234567.5 takes 15 characters with
    // six decimals and 13 with four, giving "+1234567.5000". A huge value cut off by the buffer
    // still counts as too long and goes on to the exponent form.
    for (int decimals = 6; decimals >= 0; --decimals) {
        std::snprintf(text, sizeof text, "%+.*f", decimals, value);
        if (std::strlen(text) <= kMaxValueChars)
            break;
    }
    if (std::strlen(text) > kMaxValueChars) {
        // Beyond 1e11 no fixed form fits; the readers all take an exponent.
        for (int decimals = 6; decimals >= 0; --decimals) {
            std::snprintf(text, sizeof text, "%+.*E", decimals, value);
            if (std::strlen(text) <= kMaxValueChars)
                break;
        }
    }
    // A tiny negative value rounds to all zeros: write it without its minus.
    if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1))
        text[0] = '+';
    return text;
}

std::string formatLevelLine(double level)
{
    if (level == 0.0)
        level = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "LEVEL %.15G\r\n", level);
    return text;
}

std::string formatPointLine(double x, double y)
{
    std::string line(6, ' ');
    appendRightAligned(line, formatCoordinate(x));
    appendRightAligned(line, formatCoordinate(y));
    line += "\r\n";
    return line;
}

std::string formatContourFile(const std::vector<ContourLine> &lines, std::size_t maxVertices)
{
    // With a limit of 1 a piece would end where it starts and the loop below would never advance.
    if (maxVertices < 2)
        maxVertices = 2;
    std::string out;
    for (const ContourLine &line : lines) {
        const std::size_t count = line.points.size();
        if (count < 2)
            continue;
        const std::string header = formatLevelLine(line.level);
        std::size_t first = 0;
        while (first + 1 < count) {
            // Neighbouring pieces share one point: five points with a limit of 3 give 0 to 2 and 2
            // to 4. The loop then stops, since a lone last point makes no piece.
            const std::size_t last = std::min(first + maxVertices, count) - 1;
            out += header;
            for (std::size_t k = first; k <= last; ++k)
                out += formatPointLine(line.points[k].x, line.points[k].y);
            first = last; // the next piece starts where this one ends
        }
    }
    return out;
}

void writeFileAtomically(const std::filesystem::path &path, const std::string &contents)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw IsolinerError("cannot create " + temporary.string());
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        // Flushing brings out write errors before the test; the end of this scope then closes the
        // file, as Windows does not rename one that is open.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            // The error_code form keeps a failed clean-up from throwing in place of the
            // IsolinerError.
            std::filesystem::remove(temporary, ignored);
            throw IsolinerError("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw IsolinerError("cannot rename " + temporary.string() + " to " + path.string() + ": "
                            + error.message());
    }
}

} // namespace quarn::engine
