/*
 * Reduces a double to at most 15 significant decimal digits and does all further rounding on that
 * digit string, not on the binary value. The result of toDecimalDigits feeds roundedInteger,
 * roundedMantissa or plainText; the first two share the half rule of roundsUp and the carry of
 * incremented. None of the three writes a sign, so a caller has to take it from the negative
 * field.
 */
#include "base/DecimalDigits.h"

#include "base/QuarnError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quarn::detail {

namespace {

// Adds one to a string of decimal digits; "999" becomes "1000".
std::string incremented(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    // Reached only when every digit was a 9, or when the string was empty, which gives "1".
    digits.insert(digits.begin(), '1');
    return digits;
}

// Whether dropping `rest` (the digits after the kept ones) rounds the kept part up.
bool roundsUp(const std::string &kept, const std::string &rest, HalfRounding mode)
{
    if (rest.empty())
        return false;
    const char first = rest.front();
    if (first != '5')
        return first > '5';
    // digits carry no trailing zeros, so anything after the 5 makes it more than a half
    if (rest.size() > 1 || mode == HalfRounding::AwayFromZero)
        return true;
    // Half to even goes by the last kept digit: 2.5 keeps "2" and stays 2, while 3.5 keeps "3" and
    // goes up to 4. With nothing kept the digit counts as an even 0, so 0.5 gives 0.
    const int last = kept.empty() ? 0 : kept.back() - '0';
    return last % 2 == 1;
}

std::string withoutLeadingZeros(const std::string &digits)
{
    const auto pos = digits.find_first_not_of('0');
    return pos == std::string::npos ? std::string("0") : digits.substr(pos);
}

} // namespace

DecimalDigits toDecimalDigits(double value)
{
    if (!std::isfinite(value))
        throw QuarnError(6, QStringLiteral("Overflow"));
    DecimalDigits d;
    if (value == 0.0)
        return d;
    d.negative = value < 0;
    // 15 significant digits, correctly rounded, whatever the locale
    char buf[64];
    // Precision 14 counts the digits after the point, which makes 15 with the one before it. 2.675
    // ends up as digits "2675" with exponent 0.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    std::string mant = text.substr(0, ePos);
    mant.erase(1, 1); // the point after the first digit
    d.exponent = std::atoi(text.c_str() + ePos + 1);
    const auto lastNonZero = mant.find_last_not_of('0');
    d.digits = mant.substr(0, lastNonZero + 1);
    return d;
}

std::string roundedInteger(const DecimalDigits &d, int decimals, HalfRounding mode)
{
    if (d.isZero())
        return "0";
    // The number of digits left of the cut. 2.675 to two decimals gives 0 + 2 + 1 = 3: "267" is
    // kept, "5" is dropped, and rounding away from zero returns "268".
    const long long keep = static_cast<long long>(d.exponent) + decimals + 1;
    const long long n = static_cast<long long>(d.digits.size());
    if (keep >= n)
        return std::string(d.digits).append(static_cast<size_t>(keep - n), '0');
    if (keep < 0)
        return "0"; // below a tenth of the last place: less than a half
    // keep may be 0 here: 0.7 to no decimals keeps nothing and drops "7", and the carry turns the
    // empty string into "1".
    const std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
    const std::string rest = d.digits.substr(static_cast<size_t>(keep));
    const std::string result = roundsUp(kept, rest, mode) ? incremented(kept) : kept;
    return result.empty() ? std::string("0") : withoutLeadingZeros(result);
}

Mantissa roundedMantissa(const DecimalDigits &d, int significant, HalfRounding mode)
{
    Mantissa m;
    if (significant < 1)
        significant = 1;
    if (d.isZero()) {
        m.digits.assign(static_cast<size_t>(significant), '0');
        return m;
    }
    m.exponent = d.exponent;
    const size_t keep = static_cast<size_t>(significant);
    if (d.digits.size() <= keep) {
        m.digits = std::string(d.digits).append(keep - d.digits.size(), '0');
        return m;
    }
    const std::string kept = d.digits.substr(0, keep);
    if (!roundsUp(kept, d.digits.substr(keep), mode)) {
        m.digits = kept;
        return m;
    }
    std::string up = incremented(kept);
    if (up.size() > keep) { // 9.99 became 10.0
        // A carry through all nines leaves a 1 followed by zeros, so the digit removed is a zero
        // and raising the exponent keeps the value.
        up.pop_back();
        ++m.exponent;
    }
    m.digits = up;
    return m;
}

std::string plainText(const DecimalDigits &d)
{
    if (d.isZero())
        return "0";
    const int n = static_cast<int>(d.digits.size());
    std::string text;
    // 0.025 has digits "25" and exponent -2, so one zero goes after the point: ".025".
    if (d.exponent < 0) {
        text.append(1, '.');
        text.append(static_cast<size_t>(-d.exponent - 1), '0');
        text.append(d.digits);
    } else if (d.exponent + 1 >= n) {
        text.append(d.digits);
        text.append(static_cast<size_t>(d.exponent + 1 - n), '0');
    } else {
        // 12.5 has digits "125" and exponent 1, so two digits stand before the point.
        text.append(d.digits, 0, static_cast<size_t>(d.exponent + 1));
        text.append(1, '.');
        text.append(d.digits, static_cast<size_t>(d.exponent + 1));
    }
    return text;
}

} // namespace quarn::detail
