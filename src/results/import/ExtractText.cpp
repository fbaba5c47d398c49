/*
 * Turns raw text from the solver's extract files into typed pieces: fields, numbers, label numbers
 * and section kinds. The functions keep no state between calls and work only on what is passed in,
 * so the order of calls is left to the caller. A header line is matched against one fixed key
 * table to give a section kind, and that kind then selects the least field count and the prompt
 * words for the section's records. Text that cannot be read comes back as nullopt, 0 or None
 * rather than as an exception.
 */
#include "results/import/ExtractText.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace quarn {

QStringList extractFields(QStringView line, QChar delim)
{
    QStringList fields;
    // start is the index where the open piece began, or -1 between pieces. This makes a run of
    // delimiters one cut: "a,,b" gives "a" and "b", so an empty field moves the later ones down by
    // one index.
    qsizetype start = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == delim) {
            if (start >= 0) {
                fields.append(line.mid(start, i - start).toString());
                start = -1;
            }
        } else if (start < 0) {
            start = i;
        }
    }
    // The last piece has no delimiter to close it, so it is added here. After a trailing delimiter
    // start is -1 and nothing is added.
    if (start >= 0)
        fields.append(line.mid(start).toString());
    return fields;
}

std::optional<double> extractLeadingNumber(QStringView text)
{
    // Blanks, tabs and line feeds vanish wherever they stand, so "1 234" is 1234.
    std::string s;
    s.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r'))
            continue;
        // A character beyond ASCII cannot belong to a number and would be altered by the narrowing
        // cast below. What stands before it still counts.
        if (c.unicode() > 127)
            break;
        s.push_back(static_cast<char>(c.unicode()));
    }

    size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "-", "." and
    // "abc" are not.
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        number.push_back(s[i++]);
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            number.push_back(s[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // The letter is rewritten as e because from_chars does not know the d form: "1.5D+03"
        // becomes 1.5e+03, which is 1500. The exponent is built apart and joined only when it has
        // digits, so "2e+" reads as 2.
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exponent.push_back(s[j++]);
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }

    // from_chars takes a leading minus but no plus, so the plus is stepped over.
    const char *first = number.data();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), value);
    // from_chars reports both range errors with the same code, so the sign of the exponent tells
    // them apart: "1e-400" gives 0 and "1e400" gives nullopt.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is not a usable number.
        const bool negativeExponent = number.find("e-") != std::string::npos;
        if (negativeExponent)
            return 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || ptr != number.data() + number.size())
        return std::nullopt;
    return value;
}

// An overflowing number such as "1e400" also gives 0 here, so a caller that must tell it from a
// real zero needs extractLeadingNumber.
double extractNumber(QStringView text)
{
    return extractLeadingNumber(text).value_or(0.0);
}

std::optional<int> extractLabelNumber(QStringView label)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const QStringView trimmed = label.trimmed();
    // "TP_000012" has 9 characters, so reading starts at index 3 and gives 12. In "TP_1234567" it
    // starts at index 4, reaches the end of the label, and is moved back to index 3 to take in the
    // 1.
    qsizetype start = trimmed.size() > 6 ? trimmed.size() - 6 : 0;
    qsizetype end = start;
    while (end < trimmed.size() && isDigit(trimmed[end]))
        ++end;
    if (end == start)
        return std::nullopt;
    // Six digits that end the label may be the tail of a longer number.
    if (end == trimmed.size())
        while (start > 0 && isDigit(trimmed[start - 1]))
            --start;
    // The limit is tested after each digit, so the 64-bit value cannot overflow however long the
    // run of digits is.
    qint64 value = 0;
    for (qsizetype i = start; i < end; ++i) {
        value = value * 10 + (trimmed[i].unicode() - '0');
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return int(value);
}

namespace {

// text points at a string literal, which lives as long as the program, so the table owns nothing
// and can be constexpr.
struct SectionKey
{
    const char16_t *text;
    ExtractSectionKind kind;
};

// The order matters: the first key found anywhere in the header wins, so a
// header naming both drains and head-specified line sinks is a drain section.
constexpr std::array<SectionKey, 13> kSectionKeys{{
    {u"discharge specified wells", ExtractSectionKind::DischargeWells},
    {u"head specified wells", ExtractSectionKind::HeadWells},
    {u"discharge specified line sinks", ExtractSectionKind::DischargeLineSinks},
    {u"drain", ExtractSectionKind::Drains},
    {u"galleries", ExtractSectionKind::Galleries},
    {u"head specified line sinks", ExtractSectionKind::HeadLineSinks},
    {u"trans", ExtractSectionKind::Inhomogeneities},
    {u"slurry", ExtractSectionKind::Barriers},
    {u"flux", ExtractSectionKind::FluxLines},
    {u"head specified partially penetrating wells", ExtractSectionKind::HeadPartialWells},
    {u"discharge specified partially penetrating wells", ExtractSectionKind::DischargePartialWells},
    {u"Theis wells", ExtractSectionKind::TheisWells},
    {u"stream linkages", ExtractSectionKind::StreamLinkages},
}};

} // namespace

ExtractSectionKind extractSectionOfHeader(QStringView line)
{
    // The first character is dropped without being looked at, so the caller must already know that
    // this is a header. A line of one character or none leaves an empty body and gives None.
    const QStringView body = line.size() > 1 ? line.mid(1) : QStringView();
    for (const SectionKey &key : kSectionKeys) {
        if (body.contains(QStringView(key.text), Qt::CaseSensitive))
            return key.kind;
    }
    return ExtractSectionKind::None;
}

int extractLeastFields(ExtractSectionKind kind)
{
    // There is no default branch, so a compiler can warn when a new section kind has no count. The
    // return after the switch covers values outside the enumerators.
    switch (kind) {
    case ExtractSectionKind::None: return 0;
    case ExtractSectionKind::HeadWells:
    case ExtractSectionKind::HeadPartialWells: return 7;
    case ExtractSectionKind::DischargeWells:
    case ExtractSectionKind::DischargePartialWells:
    case ExtractSectionKind::TheisWells: return 6;
    case ExtractSectionKind::HeadLineSinks: return 14;
    case ExtractSectionKind::DischargeLineSinks: return 6;
    case ExtractSectionKind::Drains:
    case ExtractSectionKind::Galleries: return 12;
    case ExtractSectionKind::Inhomogeneities: return 7;
    case ExtractSectionKind::Barriers: return 5;
    case ExtractSectionKind::FluxLines:
    case ExtractSectionKind::StreamLinkages: return 2;
    }
    return 0;
}

// Kinds that share a wording are grouped, so a short Theis well record is announced as a discharge
// well. The texts end in a blank so that a record number can follow directly.
QString extractShortRecordWords(ExtractSectionKind kind)
{
    switch (kind) {
    case ExtractSectionKind::HeadWells:
    case ExtractSectionKind::HeadPartialWells: return QStringLiteral("Bad HEAD WELL record: Record ");
    case ExtractSectionKind::DischargeWells:
    case ExtractSectionKind::DischargePartialWells:
    case ExtractSectionKind::TheisWells: return QStringLiteral("Bad DISCHARGE WELL record: Record ");
    case ExtractSectionKind::HeadLineSinks: return QStringLiteral("Bad HEAD LINESINK record: Record ");
    case ExtractSectionKind::DischargeLineSinks:
        return QStringLiteral("Bad DISCHARGE LINESINK record: Record ");
    case ExtractSectionKind::Drains: return QStringLiteral("Bad DRAIN record: Record ");
    case ExtractSectionKind::Galleries: return QStringLiteral("Bad GALLERY record: Record ");
    case ExtractSectionKind::FluxLines: return QStringLiteral("Bad FLUX INSPECTOR record: Record ");
    case ExtractSectionKind::StreamLinkages: return QStringLiteral("Bad STREAM LINKAGE record: Record ");
    case ExtractSectionKind::None:
    case ExtractSectionKind::Inhomogeneities:
    case ExtractSectionKind::Barriers: return QString();
    }
    return QString();
}

} // namespace quarn
