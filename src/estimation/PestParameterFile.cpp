/*
 * Reads PEST's parameter-value file into a list of values or a single fault.
 * readPestParameterFileAt fetches the bytes, and readPestParameterFile splits them into lines and
 * sends each line's three numbers through readPestNumber. The first fault ends the reading and
 * clears what was gathered, so a caller gets the whole list or none of it.
 */
#include "estimation/PestParameterFile.h"

#include "base/NumberFormat.h"
#include "base/TextHelpers.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace quarn {

bool readPestNumber(const QString &text, double &value)
{
    if (text.isEmpty() || text.size() > 64)
        return false;
    // parseNumber reads "E" and "D" exponents; blanks are already gone.
    if (const std::optional<double> parsed = parseNumber(text)) {
        // An infinite or undefined result is refused here and does not go on to the Fortran form.
        // The caller's value stays untouched on every false return.
        if (!std::isfinite(*parsed))
            return false;
        value = *parsed;
        return true;
    }
    // The sign and exactly three digits must follow the mantissa: 1.5-100 splits into 1.5 and
    // -100, while 1.5-10 does not match.
    static const QRegularExpression fortran(QStringLiteral("^([+-]?(?:\\d+\\.?\\d*|\\.\\d+))([+-]\\d{3})$"));
    const QRegularExpressionMatch m = fortran.match(text);
    if (!m.hasMatch())
        return false;
    const std::optional<double> mantissa = parseNumber(m.captured(1));
    const std::optional<double> exponent = parseNumber(m.captured(2));
    if (!mantissa || !exponent)
        return false;
    const double v = *mantissa * std::pow(10.0, *exponent);
    // An exponent such as +400 overflows to infinity and is refused; -400 gives 0, which is finite
    // and taken.
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

PestParameterFile readPestParameterFile(const QByteArray &bytes)
{
    PestParameterFile file;
    file.found = true;
    const QStringList lines = splitTextLines(bytes, TextCodePage::Windows1252);
    if (lines.isEmpty()) {
        file.empty = true;
        return file;
    }
    QSet<QString> seen;
    // Only records the fault; each caller has to return straight after it.
    auto fail = [&](int line, const QString &problem) {
        file.problem = problem;
        file.problemLine = line;
        file.values.clear();
    };
    // Starts at the second line, since the header's wording is not checked.
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty() && line.trimmed().isEmpty())
            continue;
        const int number = i + 1;
        if (fields.size() != 4) {
            fail(number, QStringLiteral("a parameter line must hold a name, a value, a scale and an offset"));
            return file;
        }
        PestParameterValue v;
        v.name = fields.at(0);
        v.valueText = fields.at(1);
        v.lineNumber = number;
        double scale = 0;
        double offset = 0;
        // Scale and offset must be numbers but are not kept, and the value is stored without
        // applying them.
        if (!readPestNumber(fields.at(1), v.value) || !readPestNumber(fields.at(2), scale)
            || !readPestNumber(fields.at(3), offset)) {
            fail(number, QStringLiteral("the value of ") + v.name + QStringLiteral(" is not a number"));
            return file;
        }
        // Names differing only in letter case count as the same parameter.
        const QString key = v.name.toLower();
        if (seen.contains(key)) {
            fail(number, QStringLiteral("the parameter ") + v.name + QStringLiteral(" is listed twice"));
            return file;
        }
        seen.insert(key);
        file.values.append(v);
    }
    return file;
}

PestParameterFile readPestParameterFileAt(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // found stays false, which tells an unreadable file from an empty one.
        PestParameterFile missing;
        return missing;
    }
    return readPestParameterFile(f.readAll());
}

} // namespace quarn
