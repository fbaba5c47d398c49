/*
 * Takes the device's resolution first, because the page layout is converted to pixels with it; the
 * printable size and its offset on the paper then come from one rectangle.
 */
#include "view/PrinterMetrics.h"

#include <QPagedPaintDevice>
#include <QPageLayout>

namespace quarn {

PrinterMetrics PrinterMetrics::of(const QPagedPaintDevice &device)
{
    PrinterMetrics m;
    m.logPixelsX = device.logicalDpiX();
    m.logPixelsY = device.logicalDpiY();
    const QPageLayout layout = device.pageLayout();
    const QRect paint = layout.paintRectPixels(m.logPixelsX);
    m.horzRes = paint.width();
    m.vertRes = paint.height();
    m.physicalOffsetX = paint.left();
    m.physicalOffsetY = paint.top();
    return m;
}

} // namespace quarn
