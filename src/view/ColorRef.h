#pragma once

// Colours as the project database stores them: 0x00BBGGRR, red in the lowest
// byte.  Signed, because a negative brush colour means "do not fill".

#include <QColor>

#include <cstdint>

namespace quarn {

using ColorRef = std::int32_t;

// The colour that erases: a figure drawn in it gives back what lies under the
// element layers there (the base maps and their haze, or the back colour
// where there are none), so an erased element leaves no mark over a base map.
// Only the map's picture knows that colour; elsewhere (a printer) it is the
// back colour white.
inline constexpr ColorRef kRestoreColor = ColorRef(0x01000000);

constexpr ColorRef rgbColor(int red, int green, int blue)
{
    return ColorRef((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

inline QColor toQColor(ColorRef color)
{
    if (color == kRestoreColor)
        return QColor(255, 255, 255);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline ColorRef fromQColor(const QColor &color)
{
    return rgbColor(color.red(), color.green(), color.blue());
}

// The classic 16-colour palette, entries 0 to 15 (others wrap).
inline ColorRef paletteColor(int index)
{
    static constexpr ColorRef colors[16] = {
        rgbColor(0, 0, 0),       rgbColor(0, 0, 128),   rgbColor(0, 128, 0),   rgbColor(0, 128, 128),
        rgbColor(128, 0, 0),     rgbColor(128, 0, 128), rgbColor(128, 128, 0), rgbColor(192, 192, 192),
        rgbColor(128, 128, 128), rgbColor(0, 0, 255),   rgbColor(0, 255, 0),   rgbColor(0, 255, 255),
        rgbColor(255, 0, 0),     rgbColor(255, 0, 255), rgbColor(255, 255, 0), rgbColor(255, 255, 255)};
    return colors[index & 15];
}

} // namespace quarn
