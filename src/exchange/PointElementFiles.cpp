/*
 * Holds the line format of the point files: splitting a line into fields, deciding which lines to
 * pass over, recognising the typed test-point form, and composing the lines for export. Fields are
 * counted from 1 because element 0 of a split line is empty, so the number of fields is size() - 1
 * throughout.
 */
#include "exchange/PointElementFiles.h"

#include "base/NumberFormat.h"
#include "base/TextHelpers.h"

namespace quarn {

int requiredFieldCount(PointFileKind kind)
{
    return kind == PointFileKind::Wells ? 5 : 4;
}

QStringList pointFields(const QString &line, QChar delimiter)
{
    QStringList fields;
    ParseString(line, fields, QString(delimiter));
    return fields;
}

std::optional<QChar> chooseDelimiter(const QString &firstLine, int n)
{
    // The comma is tried first. With n = 5, "10,20,5,0.3,W1" gives five fields at commas; "10 20 5
    // 0.3 W1" gives one at commas and five at blanks, so the blank is chosen.
    for (QChar delimiter : {QChar(u','), QChar(u' ')})
        if (pointFields(firstLine, delimiter).size() - 1 >= n)
            return delimiter;
    return std::nullopt;
}

QString joinFields(const QStringList &fields, int from, QChar delimiter)
{
    return fields.mid(from).join(delimiter);
}

bool skipWellLine(const QStringList &fields)
{
    if (fields.size() <= 1)
        return true;
    const QString &first = fields.at(1);
    // The match is exact: "END" or "end of file" as a comma field is no end word. A match skips
    // this line only and does not stop the reading.
    for (const char *word : {"quit", "Quit", "end", "End", "Exit", "exit"})
        if (first == QLatin1String(word))
            return true;
    return first.startsWith(QLatin1Char('*'));
}

bool skipTestPointLine(const QStringList &fields)
{
    return fields.size() <= 1 || fields.at(1).startsWith(QLatin1Char('*'));
}

std::optional<QString> testPointType(const QStringList &fields)
{
    // Without a fifth field the line can only be the short form.
    if (fields.size() - 1 < 5)
        return std::nullopt;
    QString word = fields.at(5);
    while (word.startsWith(QLatin1Char(' ')))
        word.remove(0, 1);
    while (word.endsWith(QLatin1Char(' ')))
        word.chop(1);
    if (word == QLatin1String("Piezometer") || word == QLatin1String("Lake Stage") || word == QLatin1String("Gage"))
        return word;
    if (word == QLatin1String("Gauge"))
        return QStringLiteral("Gage");
    return std::nullopt;
}

namespace {

QString ten(double v)
{
    // Ten significant digits and a trailing blank: 12345.678 becomes "1.234567800E+04 ".
    return formatNumber(v, QStringLiteral("0.000000000E+00")) + QLatin1Char(' ');
}

QString six(double v)
{
    return formatNumber(v, QStringLiteral("0.00000E+00"));
}

} // namespace

QString wellFileLine(double x, double y, double head, double radius, const QString &label, double topElev,
                     double bottomElev)
{
    return ten(x) + QLatin1Char(',') + ten(y) + QLatin1Char(',') + six(head) + QLatin1Char(' ') + QLatin1Char(',') +
           six(radius) + QLatin1Char(',') + label + QLatin1Char(',') + ten(topElev) + QLatin1Char(',') + ten(bottomElev);
}

QString testPointFileLine(double x, double y, double obsHead, double obsStreamFlow, const QString &type,
                          const QString &label)
{
    // The blanks around the comma after the type are removed again on reading, by testPointType
    // and by the label trimming in the import.
    return ten(x) + QLatin1Char(',') + ten(y) + QLatin1Char(',') + six(obsHead) + QLatin1Char(' ') +
           QLatin1Char(',') + six(obsStreamFlow) + QLatin1Char(' ') + QLatin1Char(',') + type +
           QStringLiteral(" , ") + label;
}

QString labelFileLine(double x, double y, int labelType, const QString &text)
{
    return six(x) + QLatin1Char(' ') + QLatin1Char(',') + six(y) + QLatin1Char(' ') + QLatin1Char(',') +
           formatNumber(labelType, QStringLiteral("0")) + QLatin1Char(' ') + QLatin1Char(',') + text;
}

} // namespace quarn
