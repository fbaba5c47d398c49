/*
 * Translates between the program's own message-box, file-filter, colour, font and twip values and
 * the forms Qt uses. The functions keep no state between calls, so they can be called in any
 * order. Filters pass through two steps: qtNameFilters() cuts the string into pairs and
 * qtPatternList() rewrites the patterns of each. Colours and fonts have a function for each
 * direction, and input that does not fit a mapping mostly falls back to a default.
 */
#include "PromptMapping.h"

#include <QRegularExpression>

#include <cmath>

namespace quarn {

QString messageTitleFor(const QString &title)
{
    return title.isEmpty() ? defaultMessageTitle() : title;
}

QString messageDisplayText(const QString &text)
{
    QString shown = text;
    // The pairs go first; replacing single "\r" before them would turn each "\r\n" into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QList<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    // Reached only by a value outside the enumeration; it also keeps the list from being empty,
    // which defaultAnswerOf() needs for first().
    return {MsgAnswer::Ok};
}

MsgAnswer defaultAnswerOf(MsgButtons buttons, int defaultButton)
{
    const QList<MsgAnswer> answers = answersOf(buttons);
    // For YesNoCancel, 2 gives No, while 0 or 4 gives Yes.
    if (defaultButton < 1 || defaultButton > answers.size())
        return answers.first();
    return answers.at(defaultButton - 1);
}

std::optional<MsgAnswer> escapeAnswerOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
    case MsgButtons::YesNo: return std::nullopt;
    }
    return std::nullopt;
}

QString answerCaption(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("Cancel");
    case MsgAnswer::Abort: return QStringLiteral("&Abort");
    case MsgAnswer::Retry: return QStringLiteral("&Retry");
    case MsgAnswer::Ignore: return QStringLiteral("&Ignore");
    case MsgAnswer::Yes: return QStringLiteral("&Yes");
    case MsgAnswer::No: return QStringLiteral("&No");
    }
    return QString();
}

QString qtPatternList(const QString &patterns)
{
    QStringList out;
    // Blanks and commas separate patterns just as semicolons do, so a pattern cannot contain a
    // blank.
    const QStringList parts = patterns.split(QRegularExpression(QStringLiteral("[; ,]+")),
                                             Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString pattern = part.trimmed();
        out << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    // A pair without patterns shows all files instead of an empty list.
    if (out.isEmpty())
        out << QStringLiteral("*");
    out.removeDuplicates();
    return out.join(QLatin1Char(' '));
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    if (filter.trimmed().isEmpty())
        return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Matches only a parenthesised part at the very end, so "Data (old) files" keeps its brackets.
    static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Steps over description and patterns together. A last description without patterns still gets
    // a filter: "Text" alone becomes "Text (*)".
    for (int i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString patterns = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        if (description.isEmpty() && patterns.trimmed().isEmpty())
            continue; // a trailing "|" leaves an empty pair
        description.remove(trailingList);
        const QString list = qtPatternList(patterns);
        result << (description.isEmpty() ? QStringLiteral("(%1)").arg(list)
                                         : QStringLiteral("%1 (%2)").arg(description, list));
    }
    return result;
}

QColor colorFromColorRef(std::uint32_t colorRef)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

std::uint32_t colorRefFromColor(const QColor &color)
{
    // A colour may be held in another model such as HSV, so it is converted before its parts are
    // read. Alpha is dropped.
    const QColor rgb = color.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8)
        | (std::uint32_t(rgb.blue()) << 16);
}

QFont fontFromChoice(const FontChoice &choice)
{
    QFont font(choice.name);
    // Without a positive size the font keeps Qt's default one.
    if (choice.size > 0)
        font.setPointSizeF(choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeout);
    return font;
}

FontChoice choiceFromFont(const QFont &font)
{
    FontChoice choice;
    choice.name = font.family();
    // Qt reports -1 for a font sized in pixels; the default size of FontChoice then stays.
    choice.size = font.pointSizeF() > 0 ? font.pointSizeF() : choice.size;
    choice.bold = font.bold();
    choice.italic = font.italic();
    choice.underline = font.underline();
    choice.strikeout = font.strikeOut();
    return choice;
}

int twipsToPixels(double twips, double dpi)
{
    // At 96 dpi, 100 twips are 6.67 pixels and give 7; back through pixelsToTwips() that is 105,
    // so a round trip can shift a value.
    return int(std::lround(twips * dpi / 1440.0));
}

double pixelsToTwips(int pixels, double dpi)
{
    // A dpi of zero or less gives 0 instead of a division by zero.
    return dpi > 0 ? pixels * 1440.0 / dpi : 0.0;
}

} // namespace quarn
