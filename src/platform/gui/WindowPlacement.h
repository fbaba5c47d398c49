#pragma once

#include <QRect>

class QWidget;

namespace quarn {

// Centres a window (its outer frame) on an area, usually the main window's
// frame, and keeps it whole on that area's screen.  A dialog larger than a
// small main window would otherwise start off the screen's left or top edge,
// where its buttons cannot be reached.
void centreOn(QWidget &window, const QRect &area);

// Gives a window the client size it wants as far as the screen of `area`
// allows (with room for the frame the window manager adds), then centres it
// whole on `area`.  An empty area stands for that screen's free area.
void sizeAndCentreOn(QWidget &window, const QSize &wanted, const QRect &area);

} // namespace quarn
