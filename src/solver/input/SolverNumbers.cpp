#include "solver/input/SolverNumbers.h"

#include "platform/QuarnError.h"

#include <cmath>
#include <cstdio>

namespace quarn::solvernum {

namespace {

// printf is locale-dependent only through LC_NUMERIC, which Qt and our main
// leave at "C"; the point is still forced below to be safe.
QString printfDouble(const char *format, int precision, double value)
{
    // No number form can show these, and a placeholder would hand the solver
    // a value the user never entered.
    if (!std::isfinite(value))
        throw QuarnError(6, QStringLiteral("Overflow"));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    QString text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

double withoutNegativeZero(double value) { return value == 0.0 ? 0.0 : value; }

QString dropLeadingZero(QString text)
{
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

} // namespace

QString scientific(double value, int decimals, bool digitWhenZero)
{
    value = withoutNegativeZero(value);
    QString text = printfDouble("%.*E", decimals, value);
    if (value == 0.0 && !digitWhenZero)
        text.remove(0, 1);
    return text;
}

QString fixed(double value, int decimals)
{
    QString text = printfDouble("%.*f", decimals, withoutNegativeZero(value));
    // A tiny negative value rounds to "-0.00"; the picture shows it unsigned.
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1);
    return text;
}

QString fixedNoLeadingZero(double value, int decimals)
{
    return dropLeadingZero(fixed(value, decimals));
}

QString zeroPadded(qint64 value, int width)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(width, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString plain(double value)
{
    return printfDouble("%.*G", 15, withoutNegativeZero(value));
}

QString signedGeneral(double value)
{
    value = withoutNegativeZero(value);
    const QString text = dropLeadingZero(plain(value));
    return value < 0 ? text : QLatin1Char(' ') + text;
}

QString bare(double value) { return signedGeneral(value) + QLatin1Char(' '); }

} // namespace quarn::solvernum
