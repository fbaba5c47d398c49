/*
 * Writes doubles as text and reads them back. Going out, the value becomes DecimalDigits first:
 * strNumber, cstrNumber and cstrNumberBytes lay these out by generalDigits, while formatNumber
 * parses a picture into tokens and lets formatSection fill them. Coming in, valNumber,
 * leadingNumber and parseNumber share scanDecimal and decimalValue and differ in what they do with
 * text that is not a number. A value too large for its type throws QuarnError 6, which parseNumber
 * turns into nullopt. The only lasting state is the list of parsed pictures formatNumber keeps per
 * thread.
 */
#include "base/NumberFormat.h"

#include <QLocale>

#include "base/DecimalDigits.h"
#include "base/QuarnError.h"

#include <QList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace quarn {

using detail::DecimalDigits;
using detail::HalfRounding;

namespace {

QuarnError overflow() { return QuarnError(6, QStringLiteral("Overflow")); }

// The general form of |value| without sign: 15 significant digits, exponent
// form for decimal exponents of 15 or more or below -4.
std::string generalDigits(const DecimalDigits &d)
{
    // The limits at work: 1E+14 is still written out and 1E+15 is not; .0001 is written out and
    // 1E-05 is not. plainText puts no 0 before the point, which is why cstrNumber adds one.
    if (d.isZero() || (d.exponent >= -4 && d.exponent < 15))
        return detail::plainText(d);
    std::string text(1, d.digits.front());
    if (d.digits.size() > 1) {
        text.append(1, '.');
        text.append(d.digits, 1);
    }
    const int e = std::abs(d.exponent);
    text += d.exponent < 0 ? "E-" : "E+";
    if (e < 10)
        text += '0';
    text += std::to_string(e);
    return text;
}

// ---- Format pictures -------------------------------------------------------

struct PictureToken
{
    enum Kind { Digit, Point, Comma, Percent, Exponent, Literal };
    Kind kind;
    QChar ch;          // Digit: '0' or '#'; Exponent: 'E' or 'e'
    QString text;      // Literal
    bool signAlways = false; // Exponent: "E+" rather than "E-"
    int minDigits = 0;       // Exponent: number of '0' placeholders
    int placeholders = 0;    // Exponent: number of '0' and '#' placeholders
};

// Reads one section of a picture. Quoted text, an escaped character and anything without a meaning
// of its own become literals, and neighbouring ones are joined.
QList<PictureToken> parsePicture(const QString &picture)
{
    QList<PictureToken> tokens;
    bool seenPoint = false;
    bool seenExponent = false;
    auto literal = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && tokens.last().kind == PictureToken::Literal)
            tokens.last().text += text;
        else
            tokens.append({PictureToken::Literal, QChar(), text});
    };
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == u'"') {
            const qsizetype end = picture.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? picture.size() : end;
            literal(picture.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < picture.size())
                literal(QString(picture.at(++i)));
        } else if (seenExponent) {
            // After the exponent, placeholders, points and the rest are plain text; quotes and
            // backslashes, tested above, still work.
            literal(QString(c));
        } else if (c == u'0' || c == u'#') {
            tokens.append({PictureToken::Digit, c, {}});
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            tokens.append({PictureToken::Point, c, {}});
        } else if (c == u',') {
            tokens.append({PictureToken::Comma, c, {}});
        } else if (c == u'%') {
            tokens.append({PictureToken::Percent, c, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < picture.size() &&
                   (picture.at(i + 1) == u'+' || picture.at(i + 1) == u'-')) {
            // An E counts as an exponent only with a sign after it; in "E0" it is a literal
            // followed by a digit placeholder.
            PictureToken t{PictureToken::Exponent, c, {}};
            t.signAlways = picture.at(i + 1) == u'+';
            i += 2;
            while (i < picture.size() && (picture.at(i) == u'0' || picture.at(i) == u'#')) {
                if (picture.at(i) == u'0')
                    ++t.minDigits;
                ++t.placeholders;
                ++i;
            }
            // The inner loop has stopped one past the placeholders, and the outer loop steps on
            // again.
            --i;
            tokens.append(t);
            seenExponent = true;
        } else {
            literal(QString(c));
        }
    }
    return tokens;
}

// Splits at ";" outside quotes and escapes.
QStringList pictureSections(const QString &picture)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == u'"')
            quoted = !quoted;
        // Escapes and quotes stay in the section's text, for parsePicture to interpret. Inside
        // quotes a backslash is an ordinary character in both functions.
        if (!quoted && c == u'\\' && i + 1 < picture.size()) {
            current += c;
            current += picture.at(++i);
            continue;
        }
        if (!quoted && c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // Added even when empty, so there is at least one section, and "0;;" has three.
    sections.append(current);
    return sections;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// Works in three steps: count what the picture asks for, round the scaled digits to that many
// decimals, then walk the tokens again and place the digits. Takes no notice of the sign, which
// formatNumber sees to.
QString formatSection(DecimalDigits d, const QList<PictureToken> &tokens)
{
    // Where the integer part ends: the point, the exponent or the end.
    qsizetype intEnd = tokens.size();
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == PictureToken::Point || tokens[i].kind == PictureToken::Exponent) {
            intEnd = i;
            break;
        }
    }
    int intPlaces = 0;
    int minIntDigits = 0;
    bool grouping = false;
    int scaleCommas = 0;
    int fracPlaces = 0;
    int minDecimals = 0;
    const PictureToken *exponent = nullptr;
    int percents = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const PictureToken &t = tokens[i];
        if (t.kind == PictureToken::Percent)
            ++percents;
        if (t.kind == PictureToken::Exponent)
            exponent = &t;
        if (t.kind == PictureToken::Digit && i < intEnd) {
            ++intPlaces;
            // From the leftmost 0 on, a # counts as a 0 too: "#0##" needs three digits. In the
            // decimals the last 0 decides: ".0#0#" keeps at least three.
            if (t.ch == u'0' || minIntDigits > 0)
                ++minIntDigits;
        } else if (t.kind == PictureToken::Digit && !exponent) {
            ++fracPlaces;
            if (t.ch == u'0')
                minDecimals = fracPlaces;
        } else if (t.kind == PictureToken::Comma && i < intEnd) {
            // A comma with digit placeholders on both sides turns on grouping. One with digits
            // only before it divides by 1000: "0,," shows 1234567 as "1". One before all digits
            // does nothing.
            bool digitBefore = false;
            bool digitAfter = false;
            for (qsizetype j = 0; j < i; ++j)
                digitBefore = digitBefore || tokens[j].kind == PictureToken::Digit;
            for (qsizetype j = i + 1; j < intEnd; ++j)
                digitAfter = digitAfter || tokens[j].kind == PictureToken::Digit;
            if (digitBefore && digitAfter)
                grouping = true;
            else if (digitBefore)
                ++scaleCommas;
        }
    }
    // Scaling moves the decimal exponent alone, so no digit is lost: under "0.0%" 0.256 becomes
    // 25.6 and prints "25.6%".
    if (!d.isZero())
        d.exponent += 2 * percents - 3 * scaleCommas;

    QString intDigits;
    QString fracDigits;
    int exp10 = 0;
    if (exponent) {
        if (d.isZero()) {
            fracDigits = QString(fracPlaces, u'0');
        } else if (intPlaces > 0) {
            // One digit goes before the point, however many integer placeholders there are: 1234
            // under "0.0E+00" has mantissa digits "12" and exponent 3, giving "1.2E+03".
            const auto m = detail::roundedMantissa(d, 1 + fracPlaces, HalfRounding::AwayFromZero);
            intDigits = QString::fromStdString(m.digits.substr(0, 1));
            fracDigits = QString::fromStdString(m.digits.substr(1));
            exp10 = m.exponent;
        } else {
            // With no integer placeholder the digits all go behind the point, so the exponent
            // rises by one: ".00E+00" shows 1234 as ".12E+04".
            const auto m = detail::roundedMantissa(d, fracPlaces, HalfRounding::AwayFromZero);
            fracDigits = QString::fromStdString(m.digits).left(fracPlaces);
            exp10 = m.exponent + 1;
        }
        if (d.isZero() && intDigits.size() < minIntDigits)
            intDigits = QString(minIntDigits, u'0');
    } else {
        const QString all = QString::fromStdString(detail::roundedInteger(d, fracPlaces, HalfRounding::AwayFromZero));
        // Holds at least one digit more than the decimals, so that both cuts below are in range:
        // 0.05 under "0.00" gives "5", then "005", split into "0" and "05".
        const QString padded = all.size() <= fracPlaces ? QString(fracPlaces + 1 - all.size(), u'0') + all : all;
        intDigits = padded.left(padded.size() - fracPlaces);
        fracDigits = padded.right(fracPlaces);
        // Zeros in front are dropped and then put back up to minIntDigits, so 0.05 prints as ".05"
        // under "#.00" and as "00.05" under "00.00".
        while (intDigits.startsWith(u'0'))
            intDigits.remove(0, 1);
        if (intDigits.size() < minIntDigits)
            intDigits = QString(minIntDigits - intDigits.size(), u'0') + intDigits;
    }
    while (fracDigits.size() > minDecimals && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // Comes after the zero filling, so that added zeros are grouped as well: "0,000" shows 5 as
    // "0,005".
    if (grouping)
        intDigits = groupThousands(intDigits);

    QString out;
    int intIndex = 0;  // integer placeholders seen so far
    int fracIndex = 0; // fraction placeholders seen so far
    // Digits that outnumber the placeholders go out with the first one, and text between
    // placeholders keeps its place from the right: "00-00" shows 12345 as "123-45". With grouping
    // the first placeholder writes the whole integer part.
    const qsizetype excess = grouping ? 0 : intDigits.size() - intPlaces;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const PictureToken &t = tokens[i];
        switch (t.kind) {
        case PictureToken::Digit:
            if (i < intEnd) {
                if (grouping) {
                    if (intIndex == 0)
                        out += intDigits;
                } else {
                    if (intIndex == 0 && excess > 0)
                        out += intDigits.left(excess);
                    const qsizetype at = intIndex - (intPlaces - intDigits.size());
                    if (at >= 0 && at < intDigits.size())
                        out += intDigits.at(at);
                }
                ++intIndex;
            } else {
                if (fracIndex < fracDigits.size())
                    out += fracDigits.at(fracIndex);
                ++fracIndex;
            }
            break;
        case PictureToken::Point:
            if (intPlaces == 0)
                out += intDigits; // no integer placeholder: the digits still show
            // Written even when no decimals are left: "#.##" shows 3 as "3.".
            out += u'.';
            break;
        case PictureToken::Comma:
            break;
        case PictureToken::Percent:
            out += u'%';
            break;
        case PictureToken::Exponent: {
            out += t.ch;
            // The "E-" form shows a sign only for a negative exponent: "0.0E-0" prints 1234 as
            // "1.2E3".
            if (exp10 < 0)
                out += u'-';
            else if (t.signAlways)
                out += u'+';
            QString e = QString::number(std::abs(exp10));
            if (e == QLatin1String("0") && t.minDigits == 0)
                e.clear();
            if (e.size() < t.minDigits)
                e = QString(t.minDigits - e.size(), u'0') + e;
            out += e;
            break;
        }
        case PictureToken::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

// ---- Reading ---------------------------------------------------------------

// Reads the longest number at the start of s (no blanks in it).  Returns the
// count of characters used, 0 when s does not begin with a number.
qsizetype scanDecimal(const QString &s, std::string &normalized)
{
    // Builds the text for std::from_chars: a leading plus is dropped, which it would refuse, and
    // E, D and their small forms become "e".
    qsizetype i = 0;
    normalized.clear();
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-')
            normalized += '-';
        ++i;
    }
    bool digits = false;
    while (i < s.size() && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
        normalized += char(s[i].unicode());
        digits = true;
        ++i;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        std::string frac;
        while (i < s.size() && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            frac += char(s[i].unicode());
            ++i;
        }
        if (!digits && frac.empty())
            return 0;
        normalized += '.';
        normalized += frac;
        digits = true;
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
            if (s[j] == u'-')
                exp += '-';
            ++j;
        }
        bool expDigits = false;
        while (j < s.size() && s[j].unicode() >= '0' && s[j].unicode() <= '9') {
            exp += char(s[j].unicode());
            expDigits = true;
            ++j;
        }
        // The exponent letter is used up only when digits follow it. "12E" counts two characters,
        // which valNumber takes as 12 and parseNumber refuses.
        if (expDigits) {
            normalized += exp;
            i = j;
        }
    }
    return i;
}

// Converts a normalized decimal text; a magnitude beyond the double range is
// Overflow, one below it is 0.
double decimalValue(const std::string &normalized)
{
    double value = 0;
    const char *first = normalized.data();
    const char *last = first + normalized.size();
    const auto res = std::from_chars(first, last, value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars says only "out of range": find out which side
        const auto ePos = normalized.find('e');
        const std::string mant = normalized.substr(0, ePos);
        // An exponent of any length: strtoll stops at the long long range,
        // which is then narrowed so that adding the digits cannot overflow.
        long long exp = ePos == std::string::npos ? 0 : std::strtoll(normalized.c_str() + ePos + 1, nullptr, 10);
        exp = std::clamp(exp, -1000000000LL, 1000000000LL);
        const auto point = mant.find('.');
        const std::string whole = mant.substr(0, point);
        const auto firstDigit = whole.find_first_not_of("-0");
        // The whole digits from the first that is not zero, plus the exponent, tell the side:
        // 1e400 gives 401 and overflows, 1e-400 gives -399 and becomes 0.
        if (firstDigit != std::string::npos)
            exp += static_cast<long long>(whole.size() - firstDigit);
        if (exp > 0)
            throw overflow();
        return 0.0;
    }
    return value;
}

// "&H..." or "&O..." at the start of s: the value, and the count of characters.
qsizetype scanRadix(const QString &s, double &value)
{
    if (s.size() < 2 || s[0] != u'&')
        return 0;
    const QChar kind = s[1].toUpper();
    const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (radix == 0)
        return 0;
    qsizetype i = 2;
    quint64 v = 0;
    bool any = false;
    while (i < s.size()) {
        const char16_t c = s[i].toUpper().unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        v = v * static_cast<quint64>(radix) + static_cast<quint64>(digit);
        // Tested after each digit, so v is at most 32 bits wide before it is multiplied and cannot
        // overflow.
        if (v > 0xFFFFFFFFull)
            throw overflow();
        any = true;
        ++i;
    }
    // A prefix without digits has value 0 but still counts two characters; valNumber returns that
    // 0, while parseNumber asks for more than two.
    if (!any) {
        value = 0;
        return i;
    }
    // Up to 0xFFFF the value is taken as a signed 16-bit number, above it as a signed 32-bit one:
    // &HFFFF is -1, &H8000 is -32768, &H10000 is 65536.
    if (v <= 0xFFFF)
        value = static_cast<qint16>(static_cast<quint16>(v));
    else
        value = static_cast<qint32>(static_cast<quint32>(v));
    return i;
}

} // namespace

// The first character is the sign's place, a blank when there is no minus: 0.5 gives " .5" and
// -0.5 gives "-.5".
QString strNumber(double value)
{
    const DecimalDigits d = detail::toDecimalDigits(value);
    const std::string digits = generalDigits(d);
    // One text, built once: the tables of large exports hold millions of these.
    QString text;
    text.reserve(qsizetype(digits.size()) + 1);
    text += QLatin1Char(d.negative ? '-' : ' ');
    text += QLatin1StringView(digits.data(), qsizetype(digits.size()));
    return text;
}

QString printNumber(double value) { return strNumber(value) + u' '; }

// Like strNumber without the blank and with a 0 before a leading point: .5 becomes "0.5".
// cstrNumberBytes repeats these rules for bytes, so a change to one belongs in both.
QString cstrNumber(double value)
{
    const DecimalDigits d = detail::toDecimalDigits(value);
    const std::string digits = generalDigits(d);
    QString text;
    text.reserve(qsizetype(digits.size()) + 2);
    if (d.negative)
        text += QLatin1Char('-');
    if (!digits.empty() && digits.front() == '.')
        text += QLatin1Char('0');
    text += QLatin1StringView(digits.data(), qsizetype(digits.size()));
    return text;
}

std::string cstrNumberBytes(double value)
{
    const DecimalDigits d = detail::toDecimalDigits(value);
    const std::string digits = generalDigits(d);
    std::string text;
    text.reserve(digits.size() + 2);
    if (d.negative)
        text += '-';
    if (!digits.empty() && digits.front() == '.')
        text += '0';
    text += digits;
    return text;
}

// Writes out what cstrNumber leaves in exponent form, by moving the point among the digits and
// filling with zeros.
QString fixedNumber(double value)
{
    const QString general = cstrNumber(value);
    const qsizetype e = general.indexOf(u'E');
    if (e < 0)
        return general;
    QString mantissa = general.left(e);
    const int exponent = general.mid(e + 1).toInt();
    QString sign;
    if (mantissa.startsWith(u'-')) {
        sign = QStringLiteral("-");
        mantissa.remove(0, 1);
    }
    qsizetype point = mantissa.indexOf(u'.');
    if (point < 0)
        point = mantissa.size();
    const QString digits = QString(mantissa).remove(u'.');
    const qsizetype at = point + exponent; // the point's place among the digits
    // 2.5E-07 has the point at 1 - 7 = -6: six zeros, then 25, giving 0.00000025.
    if (at <= 0)
        return sign + QStringLiteral("0.") + QString(-at, u'0') + digits;
    if (at >= digits.size())
        return sign + digits + QString(at - digits.size(), u'0');
    return sign + digits.left(at) + u'.' + digits.mid(at);
}

QString formatNumber(double value, const QString &picture)
{
    if (picture.isEmpty())
        return cstrNumber(value);
    DecimalDigits d = detail::toDecimalDigits(value);
    // Writers format long runs of values with a few pictures taken in turn
    // (a line's coordinates, its value, its label's two numbers): each is
    // parsed once and kept.
    struct Parsed
    {
        QString picture;
        QList<QList<PictureToken>> sections;
    };
    constexpr qsizetype kKept = 8;
    thread_local QList<Parsed> kept;
    qsizetype at = 0;
    // The newest picture stands first and a hit does not move it, so with eight kept the one
    // parsed longest ago goes. The list belongs to the thread, so no lock is needed.
    while (at < kept.size() && kept[at].picture != picture)
        ++at;
    if (at == kept.size()) {
        Parsed parsed;
        parsed.picture = picture;
        for (const QString &section : pictureSections(picture))
            parsed.sections.append(section.isEmpty() ? QList<PictureToken>() : parsePicture(section));
        if (kept.size() == kKept)
            kept.removeLast();
        kept.prepend(std::move(parsed));
        at = 0;
    }
    const auto &sections = kept[at].sections;
    const bool negative = d.negative;
    d.negative = false;
    // A negative section has to show the sign itself: "0.0;(0.0)" prints -2.5 as "(2.5)". When
    // that section is missing or empty, the first one is used with a minus in front.
    if (negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(d, sections[1]);
    // Asks about the value before rounding: 0.001 under "0.0;;zero" goes by the first section and
    // prints "0.0".
    if (d.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(d, sections[2]);
    const QString text = formatSection(d, sections[0]);
    return negative ? u'-' + text : text;
}

double valNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    // Blanks go everywhere, also between digits: "1 234 m" reads as 1234. What follows the number
    // is ignored, and text without one gives 0.
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    }
    double radixValue = 0;
    if (scanRadix(s, radixValue) > 0)
        return radixValue;
    std::string normalized;
    if (scanDecimal(s, normalized) == 0)
        return 0.0;
    return decimalValue(normalized);
}

// Unlike valNumber it skips blanks only at the start and knows no "&" forms: "1 234" gives 1 and
// "&H10" gives 0.
double leadingNumber(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    std::string normalized;
    if (scanDecimal(text.mid(begin), normalized) == 0)
        return 0.0;
    return decimalValue(normalized);
}

// The whole text apart from outer blanks and tabs must be the number: "12abc" and "1 234" are
// refused.
std::optional<double> parseNumber(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    const QString s = text.mid(begin, end - begin);
    if (s.isEmpty())
        return std::nullopt;
    try {
        double radixValue = 0;
        const qsizetype radixUsed = scanRadix(s, radixValue);
        if (radixUsed > 0)
            return radixUsed == s.size() && radixUsed > 2 ? std::optional<double>(radixValue) : std::nullopt;
        std::string normalized;
        if (scanDecimal(s, normalized) != s.size())
            return std::nullopt;
        return decimalValue(normalized);
    } catch (const QuarnError &) {
        return std::nullopt;
    }
}

// Keeps out what parseNumber accepts beyond plain decimals: "1D5", there 100000, is refused.
std::optional<double> parseDecimalNumber(const QString &text)
{
    for (const QChar c : text)
        if (c == u'&' || c == u'D' || c == u'd')
            return std::nullopt;
    return parseNumber(text);
}

// Rounds the decimal digits rather than the binary value, then reads the digits with their
// exponent back to the nearest double: 0.125 to two decimals is "12", then "12e-2", which is 0.12.
double roundHalfEven(double value, int decimals)
{
    const DecimalDigits d = detail::toDecimalDigits(value);
    if (d.isZero())
        return 0.0;
    const std::string digits = detail::roundedInteger(d, decimals, HalfRounding::ToEven);
    std::string text(d.negative ? "-" : "");
    text.append(digits).append(1, 'e').append(std::to_string(-decimals));
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

qint16 cInt(double value)
{
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    // Written as a negation so that NaN, for which both comparisons are false, overflows as well.
    // Tested after rounding: 32767.4 passes, 32767.5 becomes 32768 and throws.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw overflow();
    return static_cast<qint16>(r);
}

qint32 cLng(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw overflow();
    return static_cast<qint32>(r);
}

// Unreadable text gives error 13, a number beyond 32 bits error 6: "3000000000" overflows, but
// "1e400" is a mismatch because parseNumber already refuses it.
qint32 cLngText(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        throw QuarnError(13, QStringLiteral("Type mismatch"));
    return cLng(*value);
}

// For showing only: where the locale's point is a comma, a text with decimals no longer reads back
// through parseNumber.
QString displayNumber(double value)
{
    QString text = cstrNumber(value);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

} // namespace quarn
