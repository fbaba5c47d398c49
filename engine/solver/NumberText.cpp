#include "solver/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quarn::engine {

std::optional<double> parseNumber(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    if (token.front() == '+')
        token.remove_prefix(1);
    if (token.empty() || token.front() == '+' || token.front() == ' ')
        return std::nullopt;
    double value = 0.0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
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
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::optional<int> wholeNumber(double value, int lowest, int highest)
{
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest)))
        return std::nullopt; // NaN fails both comparisons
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
        out += padLeft(nonFiniteText(value), static_cast<std::size_t>(decimals) + 7);
        return;
    }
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
        if (result.ptr - (e + 2) > 2) {
            out += value < 0 ? '-' : ' ';
            out += "9.";
            out.append(static_cast<std::size_t>(decimals), '9');
            out += "E+99";
            return;
        }
    }
    out.append(*digits == '-' ? digits : buffer, result.ptr);
}

std::string fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.size() > 1 && text.front() == '-'
        && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(text.begin()); // no "-0.00"
    return text;
}

std::string fitText(double value, std::size_t width)
{
    if (!std::isfinite(value))
        return padLeft(nonFiniteText(value), width);
    const int sciDecimals = static_cast<int>(width) - 7;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0)
        return padLeft(fixedText(0.0, static_cast<int>(width) - 3), width);
    const double sciError = magnitude * std::pow(10.0, -sciDecimals);
    const int intDigits = magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    for (int decimals = std::min(15, static_cast<int>(width) - 2 - intDigits); decimals >= 1; --decimals) {
        if (std::pow(10.0, -decimals) >= sciError)
            break;
        const std::string fixed = fixedText(value, decimals);
        if (fixed.size() + (fixed.front() == '-' ? 0 : 1) <= width) // keep the sign position
            return padLeft(fixed, width);
    }
    // The scientific form only where no fixed one fits: most values take the
    // first fixed form, and an extract writes tens of thousands of them.
    const std::string sci = sciText(value, sciDecimals);
    return sci.size() < width ? padLeft(sci, width) : sci;
}

std::string messageText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 7);
    std::string text(buffer, result.ptr);
    text[text.find('e')] = 'E';
    return text;
}

std::string exactText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string padLeft(const std::string& text, std::size_t width)
{
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), ' ') + text;
}

} // namespace quarn::engine
