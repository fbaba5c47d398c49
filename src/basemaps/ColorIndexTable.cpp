/*
 * Turns drawing-file colour indexes into drawable colours. The 256 entries are computed once, on
 * first use, and CADColorConvert() then only looks them up. Entries not assigned while building
 * stay 0, which is black.
 */
#include "basemaps/ColorIndexTable.h"

#include "base/NumberFormat.h"

#include <array>
#include <cmath>

namespace quarn {

namespace {

int component(double value)
{
    // The default rounding mode rounds halves to even (127.5 to 128, 76.5 to 76).
    return int(std::nearbyint(255.0 * value));
}

// Expects n from 10 to 249: the tens give the hue in steps of 15 degrees, the last digit the
// brightness and whether saturation is full (even) or half (odd). For n = 30 the angle is 30, v
// and s are 1, f is 0.5 and t is 0.5, giving 255, 128, 0.
ColorRef hueColor(int n)
{
    const double angle = 15.0 * (n / 10 - 1);
    static constexpr std::array<double, 10> brightness = {1.0, 1.0, 0.65, 0.65, 0.5, 0.5, 0.3, 0.3, 0.15, 0.15};
    const double v = brightness[std::size_t(n % 10)];
    const double s = n % 2 == 0 ? 1.0 : 0.5;
    const int sector = int(angle) / 60;
    const double f = std::fmod(angle, 60.0) / 60.0;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return rgbColor(component(r), component(g), component(b));
}

const std::array<ColorRef, 256> &table()
{
    static const std::array<ColorRef, 256> colors = [] {
        std::array<ColorRef, 256> c{};
        c[1] = rgbColor(255, 0, 0);
        c[2] = rgbColor(255, 255, 0);
        c[3] = rgbColor(0, 255, 0);
        c[4] = rgbColor(0, 255, 255);
        c[5] = rgbColor(0, 0, 255);
        c[6] = rgbColor(255, 0, 255);
        for (int n = 10; n < 250; ++n)
            c[std::size_t(n)] = hueColor(n);
        for (int n = 250; n < 256; ++n) {
            // The ramp runs from 84 at index 250 (255 times 0.33) to 255 at index 255.
            const int level = component(0.33 + 0.134 * (n - 250));
            c[std::size_t(n)] = rgbColor(level, level, level);
        }
        return c;
    }();
    return colors;
}

} // namespace

ColorRef CADColorConvert(qint32 index)
{
    if (index >= 0 && index <= 255)
        return table()[std::size_t(index)];
    // Index 300, for example, is 0x00012C and so gives red 44, green 1, blue 0.
    return ColorRef(index % 16777216);
}

qint32 colorIndexFromText(const QString &text)
{
    return cLng(leadingNumber(text));
}

} // namespace quarn
