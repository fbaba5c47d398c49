#pragma once

// Small helpers to look at pictures in tests.

#include <QImage>
#include <QRect>

namespace quarn::test {

// Bounding rectangle of the pixels that differ from `background`.
inline QRect paintedRect(const QImage &image, QRgb background = 0xFFFFFFFFu)
{
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] | 0xFF000000u) != (background | 0xFF000000u)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0)
        return QRect();
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

inline QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0x00FFFFFFu;
}

} // namespace quarn::test
