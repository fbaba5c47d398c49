#include "modflow/packages/PackageNumbers.h"

#include "base/NumberFormat.h"

#include <cmath>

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

} // namespace quarn
