#pragma once

// What the drawing layer needs to know of a printer page, in device pixels:
// the printable area, the resolution and where the printable area starts on
// the paper.

class QPagedPaintDevice;

namespace quarn {

struct PrinterMetrics
{
    int horzRes = 0;          // printable width
    int vertRes = 0;          // printable height
    int logPixelsX = 0;       // pixels per inch
    int logPixelsY = 0;
    int physicalOffsetX = 0;  // paper edge to printable area
    int physicalOffsetY = 0;

    // Reads the page layout of a QPrinter or QPdfWriter.
    static PrinterMetrics of(const QPagedPaintDevice &device);
};

} // namespace quarn
