#pragma once

// The colour index numbers of a drawing file's entities, read from the text
// of the file: the entity's own colour (group 62), or, for an entity drawn
// BYLAYER (256 or no colour given), its layer's colour from the LAYER table.
// Entities are known by their handle (group 5), which the reader reports in
// its EntityHandle field.

#include <QHash>
#include <QString>

namespace quarn {

struct DxfColorIndex
{
    QHash<QString, int> entityColor; // handle (upper case) -> colour index
    QHash<QString, int> layerColor;  // layer name -> colour index
    // False when a text drawing file is damaged: a group code line holds no
    // whole number, a line holds a NUL byte, a section is opened inside
    // another or closed without being opened, or the end marker (0 EOF) is
    // missing or stands inside a section (a file cut short).  GDAL's reader (3.6) can loop for ever on
    // such files, so they are not handed to it.
    bool wellFormed = true;

    static DxfColorIndex read(const QString &path);
    // The colour index of an entity; 7 when neither it nor its layer gives one.
    int colorOf(const QString &handle, const QString &layer) const;
};

} // namespace quarn
