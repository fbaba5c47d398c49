#pragma once

// A small SDTS transfer written for the tests: ISO 8211 module files (a
// catalogue, the internal spatial reference, a line module and an attribute
// module whose records carry DLG entity labels), as GDAL's SDTS driver reads
// them.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quarn::test {

struct SdtsLine
{
    std::vector<std::pair<double, double>> vertices; // metres
    QString entityLabel;                             // seven digits, empty for none
};

// The external spatial reference (XREF module): reference system name
// ("UTM", "SPCS"), horizontal datum ("NAS" NAD27, "NAX" NAD83) and zone.
struct SdtsZone
{
    QByteArray system;
    QByteArray datum;
    int zone = 0;
};

// Writes "<prefix>CATD.DDF", "<prefix>IREF.DDF", "<prefix>LE01.DDF" and
// "<prefix>A001.DDF" into folder, and "<prefix>XREF.DDF" when a zone is
// given.  Coordinates are stored as 32-bit integers of centimetres.
void writeSdtsTransfer(const QString &folder, const QString &prefix, const std::vector<SdtsLine> &lines,
                       const std::optional<SdtsZone> &zone = std::nullopt);

} // namespace quarn::test
