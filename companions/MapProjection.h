#pragma once

// The map projections of the projection list as PROJ sees them, and the
// transformation between two of them.
//
// A projection code is 1 to 36 for a UTM zone (north), or a State Plane zone
// code (101 and up) whose projection the zone tables NAD27SP and NAD83SP give.
// Every code is taken on a datum ("NAD27" or "NAD83"): the companion programs
// hand the one datum of their command line to both sides, so that a UTM map
// on NAD27 (as most DLG and SDTS transfers are) goes to State Plane NAD27, or
// to another UTM zone, without any shift.  Coordinates are in metres.
//
// A transformation that has to shift the datum needs PROJ's grid for it.
// When the grid is not installed, the transformation is refused with a
// message that names the grid: the program never falls back on PROJ's
// approximate shift, which can be off by a hundred metres.  PROJ's network
// access stays off, so nothing is fetched behind the user's back.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quarn::companions {

// A zone table: code -> PROJ parameters.  Throws CompanionError when the file
// cannot be read or a line is malformed.
std::map<int, std::string> readZoneTable(const std::string &path);

struct ZoneTables
{
    std::map<int, std::string> nad27;
    std::map<int, std::string> nad83;
    // Reads the tables from their two files.
    static ZoneTables read(const std::string &nad27Path, const std::string &nad83Path);
};

// A box in the source projection's coordinates, to let PROJ choose the datum
// shift that serves this area.
struct SourceArea
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

class MapTransform
{
public:
    // Throws CompanionError for an unknown code or datum, a zone the datum's
    // table lacks, or a datum shift whose grid is missing.
    MapTransform(int fromCode, const std::string &datum, int toCode, const ZoneTables &tables,
                 const std::optional<SourceArea> &area = std::nullopt);
    // The same between two datums, which needs the shift grid between them.
    MapTransform(int fromCode, const std::string &fromDatum, int toCode, const std::string &toDatum,
                 const ZoneTables &tables, const std::optional<SourceArea> &area = std::nullopt);
    ~MapTransform();
    MapTransform(const MapTransform &) = delete;
    MapTransform &operator=(const MapTransform &) = delete;

    // Transforms one point in place; throws CompanionError when PROJ cannot.
    void transform(double &x, double &y) const;
    // The operation PROJ uses, in its own words (for messages and tests).
    std::string description() const;
    // The two coordinate reference systems as WKT, and the operation as a
    // PROJ pipeline, for GDAL's warper to use the very same transformation.
    std::string sourceWkt() const;
    std::string targetWkt() const;
    std::string pipeline() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quarn::companions
