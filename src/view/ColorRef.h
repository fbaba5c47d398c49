#pragma once

// Colours as the project database stores them: 0x00BBGGRR, red in the lowest
// byte.  Signed, because a negative brush colour means "do not fill".

#include <QColor>

#include <cstdint>

namespace quarn {

using ColorRef = std::int32_t;

constexpr ColorRef rgbColor(int red, int green, int blue)
{
    return ColorRef((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

inline QColor toQColor(ColorRef color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline ColorRef fromQColor(const QColor &color)
{
    return rgbColor(color.red(), color.green(), color.blue());
}

} // namespace quarn
