/*
 * Reads the six numbers of a world file strictly and writes them back as padded text. The order a,
 * d, b, e, c, f binds the reader, the writer and the declaration of WorldFileValues together.
 */
#include "WorldFile.h"

#include "AtomicFile.h"
#include "CompanionMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace quarn::companions {

WorldFileValues readWorldFile(const std::string &path)
{
    std::istringstream in(readWholeFile(path));
    in.imbue(std::locale::classic());
    double v[6];
    for (double &value : v) {
        std::string token;
        if (!(in >> token))
            throw CompanionError(path + " is not a world file: it holds fewer than six numbers");
        // A "D" exponent, as Fortran writes it, is unknown to the stream: 1.5D+02 becomes 1.5E+02.
        for (char &ch : token)
            if (ch == 'D' || ch == 'd')
                ch = 'E';
        std::istringstream number(token);
        // The classic locale keeps the point as decimal sign whatever the global locale is.
        number.imbue(std::locale::classic());
        // The whole token or nothing: "60,5" from a writer with a decimal
        // comma must not pass as 60.
        if (!(number >> value) || number.peek() != std::char_traits<char>::eof() || !std::isfinite(value))
            throw CompanionError(path + " is not a world file: \"" + token + "\" is no number");
    }
    // The values are matched to members by position, so reordering the struct would silently swap
    // them.
    return WorldFileValues{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Values outside 1e-6 to 1e15 take an exponent form. Otherwise the decimals are what 15 digits
// leave after the integer part: 12345.678 has 5 digits before the point, gets 10 decimals, and is
// trimmed back to 12345.678.
std::string worldFileNumber(double value)
{
    char buffer[64];
    if (value == 0.0)
        return "0";
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e15 || magnitude < 1e-6) {
        std::snprintf(buffer, sizeof buffer, "%.14E", value);
        return buffer;
    }
    const int digitsBefore = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
    const int decimals = std::max(0, 15 - std::max(digitsBefore, 1));
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Zeros are trimmed only behind a point: 100000000000000 is printed without decimals and would
    // otherwise shrink to 1.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

void writeWorldFile(const std::string &path, const WorldFileValues &values)
{
    std::string out;
    for (double value : {values.a, values.d, values.b, values.e, values.c, values.f}) {
        std::string text = worldFileNumber(value);
        // The test keeps the unsigned subtraction from wrapping on a longer text.
        if (text.size() < 24)
            text.insert(0, 24 - text.size(), ' ');
        out += text + "\r\n";
    }
    writeFileAtomically(path, out);
}

} // namespace quarn::companions
