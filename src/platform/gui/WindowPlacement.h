#pragma once

#include <QRect>

class QWidget;

namespace quarn {

// Centres a window (its outer frame) on an area, usually the main window's
// frame, and keeps it whole on that area's screen.  A dialog larger than a
// small main window would otherwise start off the screen's left or top edge,
// where its buttons cannot be reached.
void centreOn(QWidget &window, const QRect &area);

} // namespace quarn
