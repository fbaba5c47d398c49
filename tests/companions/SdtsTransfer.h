#pragma once

// A small SDTS transfer written for the tests: ISO 8211 module files (a
// catalogue, the internal spatial reference, a line module and an attribute
// module whose records carry DLG entity labels), as GDAL's SDTS driver reads
// them.

#include <QString>

#include <utility>
#include <vector>

namespace quarn::test {

struct SdtsLine
{
    std::vector<std::pair<double, double>> vertices; // metres
    QString entityLabel;                             // seven digits, empty for none
};

// Writes "<prefix>CATD.DDF", "<prefix>IREF.DDF", "<prefix>LE01.DDF" and
// "<prefix>A001.DDF" into folder.  Coordinates are stored as 32-bit integers
// of centimetres.
void writeSdtsTransfer(const QString &folder, const QString &prefix, const std::vector<SdtsLine> &lines);

} // namespace quarn::test
