/*
 * Turns text into doubles and doubles into text, with a rule for every case that a fixed column
 * cannot hold. Readers strip what from_chars refuses and then let it do the parsing, turning down
 * infinities and NaN. Writers test for non-finite values first, then format into a stack buffer
 * and append, so the string-returning forms are thin wrappers around the append forms. The fitted
 * form tries fixed point from the most decimals downwards and falls back on the scientific form.
 */
#include "solver/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace quarn::engine {

std::optional<double> parseNumber(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    // from_chars takes a minus sign but no plus, so one plus is removed here.
    if (token.front() == '+')
        token.remove_prefix(1);
    if (token.empty() || token.front() == '+' || token.front() == ' ')
        return std::nullopt;
    double value = 0.0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    // Both tests are needed: "12x" parses without an error but stops at the x, while "1E+999" is
    // used up whole and reports out of range.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    // from_chars also accepts "inf" and "nan", which must not come through as numbers.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double leadingNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    // The end pointer is ignored on purpose: "12.5 m" gives 12.5. A number too large for a double
    // gives 0, just as text without a number does.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::optional<int> wholeNumber(double value, int lowest, int highest)
{
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest)))
        return std::nullopt; // NaN fails both comparisons
    // 3.5 differs from its floor 3 and is turned down; what passes is converted without loss.
    if (value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

bool isWritable(double value)
{
    return std::isfinite(value) && std::fabs(value) < kLargestWritable;
}

namespace {

std::string nonFiniteText(double value)
{
    // NaN has to be tested first: it compares false with 0 and would otherwise read "-Inf".
    return std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf";
}

} // namespace

std::string sciText(double value, int decimals)
{
    std::string text;
    appendSciText(text, value, decimals);
    return text;
}

void appendSciText(std::string& out, double value, int decimals)
{
    if (!std::isfinite(value)) {
        // The 7 places besides the decimals are the sign, the first digit, the point and the four
        // of "E+05"; 7 decimals make 14 characters.
        out += padLeft(nonFiniteText(value), static_cast<std::size_t>(decimals) + 7);
        return;
    }
    // Done before formatting, so a three-digit exponent further down can only be a positive one.
    if (value != 0.0 && std::fabs(value) < 1e-99)
        value = 0.0;
    // One blank ahead of the digits, kept for a value without a sign.
    char buffer[72];
    buffer[0] = ' ';
    char* const digits = buffer + 1;
    const auto result = std::to_chars(digits, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    char* const e = std::find(digits, result.ptr, 'e');
    if (e != result.ptr) {
        // to_chars writes "e+05"; a rounded mantissa may still reach e+100.
        *e = 'E';
        // e + 2 is the first exponent digit. With one decimal, 9.99E+99 rounds to 1.0e+100 and is
        // written as " 9.9E+99"; larger finite values take the same path.
        if (result.ptr - (e + 2) > 2) {
            out += value < 0 ? '-' : ' ';
            out += "9.";
            out.append(static_cast<std::size_t>(decimals), '9');
            out += "E+99";
            return;
        }
    }
    // A minus sign takes the place of the blank, so both signs give the same width.
    out.append(*digits == '-' ? digits : buffer, result.ptr);
}

namespace {

// The fixed form into `buffer` (room for 400 characters); its length.
std::size_t fixedChars(char* buffer, double value, int decimals)
{
    // The largest double has 309 digits before the point, so with sign and point there is room for
    // 89 decimals.
    const auto result = std::to_chars(buffer, buffer + 400, value, std::chars_format::fixed, decimals);
    std::size_t size = static_cast<std::size_t>(result.ptr - buffer);
    // Only a negative value rounded to zero consists of nothing but these characters: -0.004 with
    // two decimals becomes "0.00".
    if (size > 1 && buffer[0] == '-' && std::string_view(buffer, size).find_first_not_of("-0.") == std::string_view::npos) {
        std::memmove(buffer, buffer + 1, size - 1); // no "-0.00"
        --size;
    }
    return size;
}

// 10 to the power -k as std::pow gives it: the choice between the fixed and
// the scientific form compares with these, so a table must hold the very
// same doubles (a volatile base keeps the compiler from folding its own).
double tenToMinus(int k)
{
    constexpr int kSize = 32;
    static const std::array<double, kSize> table = [] {
        volatile double ten = 10.0;
        std::array<double, kSize> powers{};
        for (int i = 0; i < kSize; ++i)
            powers[static_cast<std::size_t>(i)] = std::pow(ten, -i);
        return powers;
    }();
    // Exponents outside the table, negative ones included, are computed on the spot.
    return k >= 0 && k < kSize ? table[static_cast<std::size_t>(k)] : std::pow(10.0, -k);
}

void appendPadded(std::string& out, const char* text, std::size_t size, std::size_t width)
{
    if (size < width)
        out.append(width - size, ' ');
    out.append(text, size);
}

} // namespace

std::string fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[400];
    return std::string(buffer, fixedChars(buffer, value, decimals));
}

std::string fitText(double value, std::size_t width)
{
    std::string text;
    appendFitText(text, value, width);
    return text;
}

void appendFitText(std::string& out, double value, std::size_t width)
{
    if (!std::isfinite(value)) {
        const std::string text = nonFiniteText(value);
        appendPadded(out, text.data(), text.size(), width);
        return;
    }
    // Makes the scientific form exactly `width` characters: 13 gives 6 decimals.
    const int sciDecimals = static_cast<int>(width) - 7;
    const double magnitude = std::fabs(value);
    char buffer[400];
    // Zero is handled apart because its logarithm below would be minus infinity. Width 13 gives
    // ten decimals, 12 characters, and one blank in front.
    if (magnitude == 0.0) {
        appendPadded(out, buffer, fixedChars(buffer, 0.0, static_cast<int>(width) - 3), width);
        return;
    }
    // Roughly the step of the last scientific digit, at least one and less than ten of them:
    // 1234.5 at width 13 gives about 0.0012.
    const double sciError = magnitude * tenToMinus(sciDecimals);
    const int intDigits = magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // Starts at the most decimals that can fit beside the sign position and the point. Rounding
    // may add a digit: 9.99999999999 at width 13 becomes 10.0000000000 with ten decimals, one too
    // long, and the next turn fits with nine. For 1E+12 the start is below 1 and the loop is
    // skipped.
    for (int decimals = std::min(15, static_cast<int>(width) - 2 - intDigits); decimals >= 1; --decimals) {
        // A fixed form this coarse holds no more than the scientific one: 0.00001234 at width 13
        // allows steps of 1E-10 against about 1.2E-11, so it goes scientific.
        if (tenToMinus(decimals) >= sciError)
            break;
        const std::size_t size = fixedChars(buffer, value, decimals);
        if (size + (buffer[0] == '-' ? 0 : 1) <= width) { // keep the sign position
            appendPadded(out, buffer, size, width);
            return;
        }
    }
    // The scientific form only where no fixed one fits: most values take the
    // first fixed form, and an extract writes tens of thousands of them.
    const std::size_t before = out.size();
    appendSciText(out, value, sciDecimals);
    const std::size_t size = out.size() - before;
    // `out` may already hold earlier columns, so the blanks go in at `before`, not at the front.
    if (size < width)
        out.insert(before, width - size, ' ');
}

std::string messageText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[64];
    // Nothing is clamped here, so a three-digit exponent stays and the width varies.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 7);
    std::string text(buffer, result.ptr);
    text[text.find('e')] = 'E';
    return text;
}

std::string exactText(double value)
{
    std::string text;
    appendExactText(text, value);
    return text;
}

void appendExactText(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += nonFiniteText(value);
        return;
    }
    char buffer[64];
    // Without a format or precision to_chars picks the shortest round-trip form, at most 24
    // characters for a double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string padLeft(const std::string& text, std::size_t width)
{
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), ' ') + text;
}

} // namespace quarn::engine
