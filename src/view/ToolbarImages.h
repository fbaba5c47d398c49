#pragma once

// The images of the toolbar's image list, drawn with QPainter so that the
// program carries no picture files: one small picture per key.

#include <QImage>
#include <QString>

namespace quarn {

// The picture for a toolbar image key ("FILENEW", ...), size x size pixels with a
// transparent background; an unknown key gives a plain frame.
QImage toolbarImage(const QString &key, int size = 24);

} // namespace quarn
