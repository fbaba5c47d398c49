/*
 * Cuts a text into lines, applies one to three random edits to that list and joins it again. Each
 * round works on what the round before left, so edits can pile up on one line or empty the list.
 * Every choice is drawn from the one generator seeded in the constructor, so a result depends on
 * the seed and on the calls made before it.
 */
#include "TextMutator.h"

#include <cctype>

namespace quarn::test {

namespace {

// Numbers that readers get wrong: beyond an int, beyond a double's
// integers, beyond the written exponent, not finite, malformed.
const char *const kNumbers[] = {"0",    "-1",    "1e300",      "-1e300",     "1.7e308", "2147483648",
                                "-2147483649",   "9e18",       "1e-320",     "nan",     "inf",
                                "-0",   "0.5",   "99999999999999999999999",  "1e",      "--2",
                                "3",    "5001",  "1,5",        "."};

// Picked from by sizeof, so the closing '\0' counts as an entry like the others.
const char kBytes[] = {' ', '\t', '-', '+', '.', 'e', 'E', '0', '9', '/', '\n', '\r', '*', 'x', '\0'};

bool isNumberChar(char c)
{
    // isdigit is undefined for a negative char other than EOF, hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'E'
           || c == 'e';
}

// Each line keeps its '\n', so joining the lines gives the text back: "a\nb" becomes "a\n" and
// "b", and an empty text gives no lines.
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

TextMutator::TextMutator(std::uint32_t seed)
    : mRandom(seed)
{
}

// An index from 0 to count - 1; a count of 0 gives 0 and draws nothing.
std::size_t TextMutator::below(std::size_t count)
{
    // mt19937's sequence is fixed by the standard; the distributions are not.
    return count == 0 ? 0 : static_cast<std::size_t>(mRandom()) % count;
}

std::string TextMutator::mutate(const std::string &text)
{
    std::vector<std::string> lines = splitLines(text);
    const std::size_t rounds = 1 + below(3);
    for (std::size_t k = 0; k < rounds; ++k)
        mutateOnce(lines);
    std::string out;
    for (const std::string &line : lines)
        out += line;
    return out;
}

void TextMutator::mutateOnce(std::vector<std::string> &lines)
{
    // An earlier round may have dropped the last line left.
    if (lines.empty())
        return;
    const std::size_t at = below(lines.size());
    std::string &line = lines[at];
    switch (below(7)) {
    case 0:
    case 1: { // a number of the line becomes another
        std::vector<std::pair<std::size_t, std::size_t>> numbers;
        for (std::size_t i = 0; i < line.size();) {
            if (isNumberChar(line[i]) && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                std::size_t end = i;
                while (end < line.size() && isNumberChar(line[end]))
                    ++end;
                // A run stopped by another character is passed over: in "12,5" the 12 ends at a
                // comma and is not collected.
                if (end == line.size() || line[end] == ' ' || line[end] == '\r' || line[end] == '\n')
                    numbers.emplace_back(i, end - i);
                i = end;
            } else {
                ++i;
            }
        }
        if (numbers.empty())
            break;
        const auto [start, length] = numbers[below(numbers.size())];
        line.replace(start, length, kNumbers[below(std::size(kNumbers))]);
        break;
    }
    case 2: // a line dropped
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    case 3: { // a line repeated
        const std::string copy = line;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), 1 + below(3), copy);
        break;
    }
    case 4: // two lines swapped
        std::swap(line, lines[below(lines.size())]);
        break;
    case 5: // a byte changed
        if (!line.empty())
            line[below(line.size())] = kBytes[below(sizeof kBytes)];
        break;
    case 6: // the text cut short
        // Keeps from none to all of the line's characters, its ending included, then drops every
        // line after it.
        line.resize(below(line.size() + 1));
        lines.resize(at + 1);
        break;
    }
}

} // namespace quarn::test
