#include "settings/ModelParameters.h"

#include <cmath>

namespace quarn {

double ModelParameters::basemapConvert(bool computeMeters, bool basemapMeters)
{
    if (computeMeters == basemapMeters)
        return 1.0;
    return computeMeters ? 0.3048 : 1.0 / 0.3048;
}

double ModelParameters::basemapConvert() const { return basemapConvert(ComputeMeters, BasemapMeters); }

double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    const int n = t.size();
    auto digit = [&](int k) { return k < n && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9'); };
    if (end < n && (t.at(end) == QLatin1Char('+') || t.at(end) == QLatin1Char('-')))
        ++end;
    int digits = 0;
    while (digit(end)) { ++end; ++digits; }
    if (end < n && t.at(end) == QLatin1Char('.')) {
        ++end;
        while (digit(end)) { ++end; ++digits; }
    }
    if (digits == 0)
        return 0.0;
    if (end < n && (t.at(end) == QLatin1Char('E') || t.at(end) == QLatin1Char('e'))) {
        int j = end + 1;
        if (j < n && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
            ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            end = j;
        }
    }
    // QString::toDouble reads "." as the decimal point whatever the locale.
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double ModelParameters::aquiferThickness() const { return leadingNumber(AQThickness); }

int ModelParameters::contourTypeIndex() const
{
    const int code = CONTOURShow < 0 ? -CONTOURShow : CONTOURShow;
    return code >= 1 && code <= 6 ? code - 1 : 0;
}

QString ModelParameters::lengthUnit() const
{
    return ComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet");
}

QString ModelParameters::velocityUnit() const
{
    return ComputeMeters ? QStringLiteral("meters/day") : QStringLiteral("feet/day");
}

} // namespace quarn
