#include "modflow/packages/PackageNumbers.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace quarn {

QString padded(double value, const QString &pattern)
{
    return formatNumber(value, pattern);
}

QString FormatSignedInt(qint64 n, const QString &pattern)
{
    const QString sign = n < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    return sign + padded(std::fabs(double(n)), pattern.mid(1));
}

QString FormatSignedReal(double x, const QString &pattern)
{
    const QString sign = x >= 0 ? QStringLiteral(" ") : QStringLiteral("-");
    return sign + padded(std::fabs(x), pattern);
}

namespace {

// The most significant digits std::to_chars needs for any double.
constexpr int kMaxDigits = 17;

std::string charsOf(double x, std::chars_format form, int precision)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, form, precision);
    return std::string(buffer, result.ptr);
}

// The significant digits a plain or E text shows (leading zeros are not).
int significantDigits(const std::string &text)
{
    int count = 0;
    bool leading = true;
    for (char ch : text) {
        if (ch == 'E')
            break;
        if (ch < '0' || ch > '9')
            continue;
        if (leading && ch == '0')
            continue;
        leading = false;
        ++count;
    }
    return count;
}

// Drops the fraction's trailing zeros (keeping the point) and gives a plain
// whole number its point.
std::string tidy(std::string text)
{
    const std::size_t e = text.find('E');
    std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
    const std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
    if (mantissa.find('.') == std::string::npos)
        mantissa += '.';
    while (mantissa.size() > 2 && mantissa.back() == '0' && mantissa.find('.') != std::string::npos)
        mantissa.pop_back();
    return mantissa + exponent;
}

// The plain text with the most decimals that fits the width; empty when none does.
std::string widestPlain(double x, int width)
{
    const double magnitude = std::fabs(x);
    const int exponent = magnitude > 0 ? int(std::floor(std::log10(magnitude))) : 0;
    const int sign = x < 0 ? 1 : 0;
    const int whole = std::max(1, exponent + 1);
    // Past 17 significant digits more decimals only add noise.
    int decimals = std::min(width - sign - whole - 1, std::max(0, kMaxDigits - 1 - exponent));
    // Rounding can carry into one more whole digit (99.96 to 100.0): one
    // decimal less then.
    for (; decimals >= 0; --decimals) {
        std::string text = charsOf(x, std::chars_format::fixed, decimals);
        if (decimals == 0)
            text += '.';
        if (int(text.size()) <= width)
            return text;
    }
    return std::string();
}

std::string widestExponent(double x, int width)
{
    const int sign = x < 0 ? 1 : 0;
    // "d." and "E+dd" (three exponent digits from 1E100 on) around the decimals.
    const double magnitude = std::fabs(x);
    const int exponentDigits = magnitude > 0 && std::fabs(std::log10(magnitude)) >= 99 ? 3 : 2;
    int decimals = std::min(width - sign - 4 - exponentDigits, kMaxDigits - 1);
    for (; decimals >= 0; --decimals) {
        std::string text = charsOf(x, std::chars_format::scientific, decimals);
        for (char &ch : text)
            if (ch == 'e')
                ch = 'E';
        if (decimals == 0)
            text.insert(text.find('E'), 1, '.');
        if (int(text.size()) <= width)
            return text;
    }
    return std::string();
}

} // namespace

QString FieldReal(double x, int width)
{
    if (!std::isfinite(x))
        throw QuarnError(6, QStringLiteral("Overflow"));
    if (x == 0)
        x = 0; // no "-0."
    const std::string plain = widestPlain(x, width);
    const std::string exponent = widestExponent(x, width);
    std::string best = plain;
    if (best.empty() || (!exponent.empty() && significantDigits(exponent) > significantDigits(plain)))
        best = exponent;
    best = tidy(best);
    if (int(best.size()) < width)
        best.insert(0, std::size_t(width) - best.size(), ' ');
    return QString::fromLatin1(best.data(), qsizetype(best.size()));
}

} // namespace quarn
