/*
 * Expands a format in one pass from left to right, taking arguments in order. FormatPrintf copies
 * plain text and escapes, cuts out a conversion from its "%" to the ending letter, has
 * parseConversion read it and conversionText turn the next argument into text. asReal, asInt32 and
 * asText give nullopt for an argument that does not convert, and conversionText answers that with
 * a fixed replacement instead of an error. Reals are rounded on their decimal digits, not in
 * binary, before realText lays them out. PrintfToFile finishes the whole line before it writes.
 */
#include "base/FormatPrintf.h"

#include "base/CodePage1252.h"
#include "base/DecimalDigits.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"

#include <QIODevice>

#include <cmath>
#include <optional>

namespace quarn {

using detail::DecimalDigits;
using detail::HalfRounding;

namespace {

// The search for a conversion's end stops at the first of these, and case counts: "F" or "D" ends
// nothing. "l" is absent, so "%5ld" runs on to "d"; "%" is present so that a broken conversion
// stops where the next one may begin.
const QString ConversionEnds = QStringLiteral("gGxXeEpnfcdiosuz%");

// ---- arguments -------------------------------------------------------------

enum class ArgKind { Empty, Null, Bool, Number, Text, TextRef };

ArgKind kindOf(const QVariant &v)
{
    if (!v.isValid())
        return ArgKind::Empty;
    const int type = v.typeId();
    // Tested before isNull(), so that a null QString pointer is still a TextRef; the "n"
    // conversion checks the pointer itself before writing through it.
    if (type == qMetaTypeId<QString *>())
        return ArgKind::TextRef;
    if (v.isNull())
        return ArgKind::Null;
    switch (type) {
    case QMetaType::Bool:
        return ArgKind::Bool;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
    case QMetaType::Char:
        return ArgKind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ArgKind::Number;
    default:
        // an object with a default value: its number when it has one, else its text
        return v.canConvert<double>() && !v.canConvert<QString>() ? ArgKind::Number : ArgKind::Text;
    }
}

// Null and TextRef give nullopt. An empty QVariant counts as 0, but an empty text does not
// convert, since parseNumber refuses it.
std::optional<double> asReal(const QVariant &v)
{
    switch (kindOf(v)) {
    case ArgKind::Empty:
        return 0.0;
    case ArgKind::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case ArgKind::Number:
        return v.toDouble();
    case ArgKind::Text:
        return parseNumber(v.toString());
    default:
        return std::nullopt;
    }
}

// A number rounded to the nearest whole number, halves to even, within 32 bits.
std::optional<qint32> asInt32(const QVariant &v)
{
    if (kindOf(v) == ArgKind::Number && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong ||
                                         v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt)) {
        // A ULongLong above the signed range is held at INT64_MAX so that the range test refuses
        // it; 18446744073709551615 could otherwise wrap to -1 and pass as a valid number.
        const qint64 n = v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(INT64_MAX)
                             ? INT64_MAX
                             : v.toLongLong();
        if (n < INT32_MIN || n > INT32_MAX)
            return std::nullopt;
        return static_cast<qint32>(n);
    }
    const auto real = asReal(v);
    if (!real || !std::isfinite(*real))
        return std::nullopt;
    const double r = std::nearbyint(*real);
    // Tested after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5 becomes
    // 2147483648 and does not. The cast below needs a value in range.
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(r);
}

std::optional<QString> asText(const QVariant &v)
{
    switch (kindOf(v)) {
    case ArgKind::Empty:
        return QString();
    case ArgKind::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ArgKind::Number:
        return cstrNumber(v.toDouble());
    case ArgKind::Text:
        return v.toString();
    default:
        return std::nullopt;
    }
}

// ---- conversion spec -------------------------------------------------------

struct Conversion
{
    QChar letter;
    bool upper = false;
    int width = 0;
    // -1 means not given. parseConversion puts in the letter's default, except for s, c, p and n,
    // where it stays -1; "s" then cuts nothing off.
    int precision = -1;
    bool zeroFill = false;
    bool left = false;
    bool plus = false;
    bool alternate = false;
    bool starWidth = false;
};

// A whole number from a width or precision text, rounded; nullopt when unreadable.
std::optional<int> wholeNumber(const QString &text)
{
    const auto value = parseNumber(text);
    if (!value || std::fabs(*value) > 1e9)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(*value));
}

// Needs a text that begins with "%" and ends with the conversion letter. Flags are read up to the
// first character that is none, a blank being skipped, and the rest is split at the first point:
// "%-08.3f" gives left and zeroFill, then width 8 and precision 3.
Conversion parseConversion(const QString &text)
{
    Conversion c;
    c.letter = text.back();
    c.upper = c.letter == u'X' || c.letter == u'E' || c.letter == u'G';
    qsizetype i = 1;
    for (; i < text.size() - 1; ++i) {
        const QChar f = text.at(i);
        if (f == u'0')
            c.zeroFill = true;
        else if (f == u'-')
            c.left = true;
        else if (f == u'+')
            c.plus = true;
        else if (f == u'#')
            c.alternate = true;
        else if (f == u'*')
            c.starWidth = true;
        else if (f != u' ')
            break;
    }
    const QString middle = text.mid(i, text.size() - 1 - i);
    const qsizetype dot = middle.indexOf(u'.');
    const QString widthText = dot < 0 ? middle : middle.left(dot);
    // A width that does not read as a number becomes 0, and such a precision counts as not given:
    // "%.2lf" has the precision text "2l" and so falls back to 6 decimals.
    c.width = widthText.isEmpty() ? 0 : wholeNumber(widthText).value_or(0);
    if (dot >= 0) {
        const QString precisionText = middle.mid(dot + 1);
        if (!precisionText.isEmpty())
            c.precision = wholeNumber(precisionText).value_or(-1);
    }
    const char16_t l = c.letter.toLower().unicode();
    if (c.precision < 0) {
        switch (l) {
        case u'd':
        case u'i':
        case u'u':
            c.precision = 1;
            break;
        case u'o':
        case u'x':
            c.precision = 0;
            break;
        case u'f':
        case u'e':
        case u'z':
            c.precision = 6;
            break;
        case u'g':
            c.precision = 5;
            break;
        default:
            break;
        }
    }
    int limit = -1;
    if (l == u'd' || l == u'i' || l == u'u' || l == u'f')
        limit = 22;
    else if (l == u'o' || l == u'x')
        limit = 520;
    else if (l == u'e' || l == u'g' || l == u'z')
        limit = 500;
    if (limit >= 0 && c.precision > limit)
        c.precision = limit;
    return c;
}

// ---- texts -----------------------------------------------------------------

QString padded(const QString &text, const Conversion &c)
{
    if (text.size() >= c.width)
        return text;
    const QString blanks(c.width - text.size(), u' ');
    return c.left ? text + blanks : blanks + text;
}

QString zeroLeft(QString digits, int precision)
{
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    return digits;
}

QString caseRule(const QString &text, const Conversion &c)
{
    const char16_t l = c.letter.unicode();
    if (l == u'x' || l == u'e' || l == u'g' || l == u'z')
        return text.toLower();
    if (l == u'X' || l == u'E' || l == u'G')
        return text.toUpper();
    return text;
}

// Digits of an exponent, at least minDigits of them, with its sign.
QString exponentText(int exponent, int minDigits)
{
    return (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
           zeroLeft(QString::number(std::abs(exponent)), minDigits);
}

QString dropTrailingZeros(QString decimals)
{
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    return decimals;
}

// Exponent form: one digit, the point, `decimals` decimals, the exponent.
QString exponentForm(const DecimalDigits &d, int decimals, int exponentDigits, bool alternate)
{
    // One digit more than the decimals is asked for, the one before the point. The exponent is
    // read from the rounded mantissa, since rounding can carry: 9.96 with one decimal becomes
    // "1.0e+001".
    const auto m = detail::roundedMantissa(d, 1 + decimals, HalfRounding::AwayFromZero);
    const QString all = QString::fromStdString(m.digits);
    QString fraction = all.mid(1);
    if (alternate)
        fraction = dropTrailingZeros(fraction);
    return all.left(1) + u'.' + fraction + exponentText(m.exponent, exponentDigits);
}

QString fixedForm(const DecimalDigits &d, int decimals, bool alternate)
{
    const QString all = QString::fromStdString(detail::roundedInteger(d, decimals, HalfRounding::AwayFromZero));
    // The rounded number holds whole part and decimals in one run of digits. Padding to decimals +
    // 1 leaves a digit before the point: 0.05 with two decimals is "5", then "005", then "0.05".
    const QString digits = zeroLeft(all, decimals + 1);
    const QString whole = digits.left(digits.size() - decimals);
    if (decimals == 0)
        return whole;
    QString fraction = digits.right(decimals);
    if (alternate)
        fraction = dropTrailingZeros(fraction);
    return whole + u'.' + fraction;
}

QString realText(double value, const Conversion &c)
{
    const DecimalDigits d = detail::toDecimalDigits(value);
    // Kept apart from the body so that zeros go between the two: "%07.2f" of -1.5 gives "-001.50".
    const QString sign = d.negative ? QStringLiteral("-") : c.plus ? QStringLiteral("+") : QString();
    const char16_t l = c.letter.toLower().unicode();
    const int p = std::max(c.precision, 0);
    QString body;
    if (l == u'f') {
        body = fixedForm(d, p, c.alternate);
    } else if (l == u'e') {
        body = exponentForm(d, std::max(p, 1), 3, c.alternate);
    } else if (l == u'z') {
        body = exponentForm(d, std::max(p, 1) - 1, 2, c.alternate);
    } else { // g
        const int precision = std::max(p, 1);
        // The exponent after rounding picks the form, so a value just under a power of ten goes by
        // the power it rounds to: 99999.7 at precision 5 has e = 5 and becomes "1.0000e+005".
        const int e = detail::roundedMantissa(d, precision, HalfRounding::AwayFromZero).exponent;
        const bool belowOne = d.isZero() || d.exponent < 0;
        // Values below one, down to about 0.0001, keep their digits whatever the precision: "%g"
        // of 0.123456789 gives "0.123456789". e is 0 when such a value rounds up to 1; it still
        // keeps its own digits.
        if (belowOne && e <= 0 && e >= -4) {
            body = QString::fromStdString(detail::plainText(d));
            if (body.startsWith(u'.'))
                body.prepend(u'0');
        } else if (!belowOne && e < precision) {
            body = fixedForm(d, precision - e, c.alternate);
        } else {
            body = exponentForm(d, precision - 1, 3, c.alternate);
        }
    }
    // "-" stops the zeros for "f" only: "%-08.2f" of 1.5 gives "1.50" and four blanks, "%-012.2e"
    // gives "0001.50e+000".
    if (c.zeroFill && (l != u'f' || !c.left) && sign.size() + body.size() < c.width)
        body.prepend(QString(c.width - sign.size() - body.size(), u'0'));
    // Only a point at the very end goes: "%#f" of 3 gives "3", while "%#e" of 1000 keeps it as
    // "1.e+003".
    if (body.endsWith(u'.'))
        body.chop(1);
    return padded(caseRule(sign + body, c), c);
}

QString hexDump(const QString &text, const Conversion &c)
{
    QString out;
    for (const QChar ch : text) {
        // A text is dumped byte by byte in the code page, not read as a number: "12" under "%x"
        // gives "3132". A width above 0 also puts a blank after each byte, the last included.
        const int b = unicodeToCp1252(ch);
        out += zeroLeft(QString::number(b < 0 ? '?' : b, 16), 2);
        if (c.width > 0)
            out += u' ';
    }
    return padded(caseRule(out, c), c);
}

// The text of one conversion with its argument; *used* tells whether it is the
// replacement of an argument that does not convert (no width blanks then).
QString conversionText(const Conversion &c, const QVariant &arg, QString &output)
{
    // The returns for an argument that does not convert go round padded(), so "%6d" of "abc" is a
    // bare "0". output is the text written so far, for "n" alone.
    switch (c.letter.unicode()) {
    case u's': {
        const auto text = asText(arg);
        if (!text)
            return QString();
        QString s = *text;
        // Cut first, then filled: "%6.3s" of "abcdef" gives three blanks and "abc". Unlike the
        // integers, a text takes zeros as fill: "%05s" of "ab" gives "000ab".
        if (c.precision >= 0)
            s.truncate(c.precision);
        if (s.size() >= c.width)
            return s;
        const QString fill(c.width - s.size(), c.zeroFill ? u'0' : u' ');
        return c.left ? s + fill : fill + s;
    }
    case u'c': {
        if (kindOf(arg) == ArgKind::Text)
            return arg.toString().left(1);
        const auto code = asInt32(arg);
        if (!code || *code < 0 || *code > 255)
            return QString();
        return QString(cp1252ToUnicode(static_cast<unsigned char>(*code)));
    }
    case u'd':
    case u'i': {
        const auto n = asInt32(arg);
        if (!n)
            return QStringLiteral("0");
        // Held in 64 bits so that -2147483648 can be negated. The minus goes before the
        // precision's zeros: "%.4d" of -7 gives "-0007".
        const qint64 v = *n;
        const QString digits = zeroLeft(QString::number(v < 0 ? -v : v), c.precision);
        return padded(v < 0 ? u'-' + digits : digits, c);
    }
    case u'u': {
        const auto n = asInt32(arg);
        if (!n)
            return QStringLiteral("0");
        return padded(zeroLeft(QString::number(static_cast<quint32>(*n)), c.precision), c);
    }
    case u'o': {
        const auto n = asInt32(arg);
        if (!n)
            return QString();
        return padded(zeroLeft(QString::number(static_cast<quint32>(*n), 8), c.precision), c);
    }
    case u'x':
    case u'X': {
        const ArgKind kind = kindOf(arg);
        if (kind == ArgKind::Text)
            return hexDump(arg.toString(), c);
        const auto real = asReal(arg);
        if (!real)
            return QString();
        const quint32 v = static_cast<quint32>(cLng(*real)); // beyond 32 bits: Overflow
        QString text = caseRule(zeroLeft(QString::number(v, 16), c.precision), c);
        // Added after the precision's zeros, so it does not count towards them: "%#.4x" of 255
        // gives "0x00ff". Zero gets no prefix.
        if (c.alternate && v != 0)
            text.prepend(c.upper ? QStringLiteral("0X") : QStringLiteral("0x"));
        return padded(text, c);
    }
    case u'p': {
        const auto n = asInt32(arg);
        if (!n)
            return QStringLiteral("0000:0000");
        const QString hex = zeroLeft(QString::number(static_cast<quint32>(*n), 16).toUpper(), 8);
        return padded(hex.left(4) + u':' + hex.mid(4), c);
    }
    case u'n':
        if (kindOf(arg) == ArgKind::TextRef) {
            if (QString *target = arg.value<QString *>())
                *target = output;
        }
        return QString();
    default: { // f e E g G z
        const auto real = asReal(arg);
        if (!real)
            return QStringLiteral("0");
        return realText(*real, c);
    }
    }
}

} // namespace

QString FormatPrintf(const QString &format, const QVariantList &argList)
{
    const QVariantList &args = !argList.isEmpty() && argList.first().typeId() == QMetaType::QVariantList
                                   ? *static_cast<const QVariantList *>(argList.first().constData())
                                   : argList;
    QString out;
    qsizetype next = 0; // next argument
    // Set once an argument is missing and never cleared, so that later conversions are copied;
    // escapes and "%%" still work.
    bool exhausted = false;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = format.at(i);
        if (ch == u'\\') {
            if (i + 1 < n) {
                const QChar e = format.at(i + 1);
                if (e == u'n') {
                    out += QStringLiteral("\r\n");
                    i += 2;
                    continue;
                }
                if (e == u't') {
                    out += u'\t';
                    i += 2;
                    continue;
                }
                if (e == u'\\') {
                    out += u'\\';
                    i += 2;
                    continue;
                }
                if (e == u'f' || e == u'r' || e == u'b') {
                    i += 2;
                    continue;
                }
            }
            // An unknown escape gives up only its backslash here; the next character gets its own
            // round, so "\%d" of 5 gives "\5".
            out += ch;
            ++i;
            continue;
        }
        if (ch != u'%') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 == n) {
            out += u'%';
            break;
        }
        if (format.at(i + 1) == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // Whatever lies between is accepted, so a plain "%" in prose can open a conversion: in
        // "50% of" the part "% o" is one.
        qsizetype end = i + 1;
        while (end < n && !ConversionEnds.contains(format.at(end)))
            ++end;
        if (end == n)
            break; // never ended: dropped
        const QString text = format.mid(i, end - i + 1);
        if (format.at(end) == u'%') {
            out += text.chopped(1);
            i = end; // the "%" may open the next conversion
            continue;
        }
        i = end + 1;
        if (exhausted) {
            out += text;
            continue;
        }
        Conversion c = parseConversion(text);
        if (c.starWidth) {
            if (next >= args.size()) {
                exhausted = true;
                out += text;
                continue;
            }
            // A "*" takes an argument of its own ahead of the value: "%*d" of 6 and 42 gives four
            // blanks and "42". A negative width does not align left, it pads nothing.
            const auto width = asInt32(args.at(next++));
            c.width = width ? *width : -1;
        }
        if (next >= args.size()) {
            exhausted = true;
            out += text;
            continue;
        }
        out += conversionText(c, args.at(next++), out);
    }
    return out;
}

bool PrintfToFile(QIODevice *file, const QString &format, const QVariantList &args)
{
    if (!file || !file->isOpen() || !file->isWritable())
        return false;
    QByteArray bytes;
    try {
        // Formatted and converted in full before the write, so an Overflow leaves the file as it
        // was.
        bytes = toCp1252(FormatPrintf(format, args) + QStringLiteral("\r\n"));
    } catch (...) {
        return false;
    }
    return file->write(bytes) == bytes.size();
}

} // namespace quarn
