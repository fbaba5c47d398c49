/*
 * Turns a shapefile into a BBM map of points and lines, checking the files byte by byte before
 * GDAL reads the shapes. The check follows each index entry (.shx) into the .shp, confirms that
 * the record has room for what it declares, and compares the row count when there is a table
 * (.dbf). GDAL then opens the set, and each geometry is taken apart recursively into stored
 * vertices. Once the dataset is closed, the shapes read plus the rows marked deleted are held
 * against the count GDAL gave. Attribute values are not carried over.
 */
#include "ShapefileConversion.h"

#include "AtomicFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"
#include "GdalSetup.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <filesystem>
#include <memory>

namespace quarn::companions {

namespace {

// The bytes 00 00 27 0A give 9994. The cast to std::uint8_t matters where char is signed: a byte
// above 0x7F would otherwise spread its sign over the higher bits. The 64-bit result lets callers
// double it without overflow. Callers must have checked that the four bytes exist.
std::uint64_t bigEndian32(const std::string &bytes, std::size_t at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// Goes from the last byte, the most significant, down to the first: 0A 27 gives 9994. The loop
// tests i before lowering it, because an unsigned i never falls below 0. As above, the caller
// checks the bounds.
std::uint64_t littleEndian(const std::string &bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// The file beside shpPath with the same name and another extension, found
// without regard to letter case; empty when there is none.
std::string sibling(const std::string &shpPath, const std::string &extension)
{
    const std::filesystem::path p(shpPath);
    std::string folder = p.parent_path().string();
    const std::string found = findFileNoCase(folder, p.stem().string() + extension);
    std::error_code error;
    return std::filesystem::exists(found, error) ? found : std::string();
}

// The length a shapefile header (.shp, .shx) declares, in bytes.
std::uint64_t declaredLength(const std::string &bytes, const std::string &path)
{
    if (bytes.size() < 100 || bigEndian32(bytes, 0) != 9994)
        throw CompanionError(path + " cannot be read as a shapefile: its header is missing");
    // The header counts in 16-bit words, hence the doubling: a file of nothing but its 100-byte
    // header declares 50.
    return 2 * bigEndian32(bytes, 24);
}

std::string several(std::uint64_t n, const char *thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// A record's shape: its type the file's (or none), and room in the record
// for every part and point it declares.  GDAL passes over a record of
// another type without a word and reads what it can of a short one.
void checkRecord(const std::string &shp, std::uint64_t at, std::uint64_t length, std::uint64_t fileType,
                 const std::string &shpPath, std::uint64_t number)
{
    const std::string record = shpPath + " is damaged: its record " + std::to_string(number);
    if (length < 4)
        throw CompanionError(record + " holds no shape type");
    // Here at is the start of the record's content, past its 8-byte header, and length covers the
    // content alone.
    const std::uint64_t type = littleEndian(shp, at, 4);
    // Tested before the comparison with the file's type, since a null shape may stand in a file of
    // any type.
    if (type == 0)
        return; // a null shape: nothing to draw
    if (type != fileType)
        throw CompanionError(record + " has the shape type " + std::to_string(type) + ", not the file's "
                             + std::to_string(fileType));
    std::uint64_t needed = 0;
    std::string counts;
    switch (type) {
    case 1: case 11: case 21: // points: x and y
        needed = 4 + 16;
        counts = "a point";
        break;
    case 8: case 18: case 28: { // multipoints: box, count, points
        if (length < 40)
            throw CompanionError(record + " is cut short before its point count");
        const std::uint64_t points = littleEndian(shp, at + 36, 4);
        // Type (4), box (32) and point count (4) make 40 bytes, then 16 for each x and y pair.
        needed = 40 + 16 * points;
        counts = several(points, "point");
        break;
    }
    case 3: case 5: case 13: case 15: case 23: case 25: case 31: { // box, part and point counts, parts, points
        if (length < 44)
            throw CompanionError(record + " is cut short before its part and point counts");
        const std::uint64_t parts = littleEndian(shp, at + 36, 4);
        const std::uint64_t points = littleEndian(shp, at + 40, 4);
        // Type 31 takes 8 bytes for each part, its start and its part type; the others take 4. A
        // polygon of one part and 5 points needs 44 + 4 + 80 = 128 bytes. The counts have 32 bits
        // and the arithmetic 64, so it cannot overflow.
        needed = 44 + (type == 31 ? 8 : 4) * parts + 16 * points;
        counts = several(parts, "part") + " and " + several(points, "point");
        break;
    }
    default:
        // Since the type equals the file's by now, this is reached only when the file header
        // itself carries an unknown type.
        throw CompanionError(record + " has the shape type " + std::to_string(type) + ", which no shapefile has");
    }
    // The Z and M values of the richer types are not counted in needed, so it is a lower limit,
    // and a longer record passes.
    if (needed > length)
        throw CompanionError(record + " declares " + counts + " but holds " + std::to_string(length)
                             + " bytes of the " + std::to_string(needed) + " they take");
}

BbmVertex stored(double x, double y)
{
    return BbmVertex{toStored(x, kBbmMultiplier), toStored(y, kBbmMultiplier)};
}

// Adds a geometry to the map, calling itself for the parts of polygons, multi-part shapes and
// collections. Each ring of a polygon becomes a line of its own, so a polygon with one hole gives
// two lines. recordId is shared through the whole recursion and rises only when something is
// stored, which keeps the ids unique and without gaps.
void addGeometry(BbmMap &map, OGRGeometryH geometry, std::int32_t &recordId)
{
    if (!geometry)
        return;
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(geometry));
    switch (type) {
    case wkbPoint:
        // An empty point has no coordinates to store, so it takes no id either.
        if (!OGR_G_IsEmpty(geometry)) {
            BbmPoint point;
            point.recordId = ++recordId;
            point.at = stored(OGR_G_GetX(geometry, 0), OGR_G_GetY(geometry, 0));
            map.addPoint(std::move(point));
        }
        break;
    case wkbLineString:
    case wkbLinearRing: {
        const int n = OGR_G_GetPointCount(geometry);
        if (n < 1)
            break;
        BbmLine line;
        line.recordId = ++recordId;
        for (int i = 0; i < n; ++i)
            line.vertices.push_back(stored(OGR_G_GetX(geometry, i), OGR_G_GetY(geometry, i)));
        map.addLine(std::move(line));
        break;
    }
    case wkbPolygon:
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection:
        for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i)
            addGeometry(map, OGR_G_GetGeometryRef(geometry, i), recordId);
        break;
    default:
        break;
    }
}

int utmZoneOf(OGRLayerH layer)
{
    OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer);
    if (!srs)
        return 0;
    int north = 0;
    const int zone = OSRGetUTMZone(srs, &north);
    // A zone above 36 or in the southern hemisphere gives 0, the same as a layer without a UTM
    // system.
    return zone >= 1 && zone <= 36 && north ? zone : 0;
}

// The records the table (.dbf) marks deleted, which GDAL passes over; -1
// when there is no table.
long long deletedRecords(const std::string &shpPath)
{
    const std::string dbfPath = sibling(shpPath, ".dbf");
    if (dbfPath.empty())
        return -1;
    const std::string dbf = readWholeFile(dbfPath);
    // These reads rely on checkShapefileSet having run first, which compares the table's size with
    // the count, header length and record size used here.
    const std::uint64_t records = littleEndian(dbf, 4, 4);
    const std::uint64_t header = littleEndian(dbf, 8, 2), size = littleEndian(dbf, 10, 2);
    long long deleted = 0;
    // The first byte of a row is its deletion flag. With a header of 97 bytes and rows of 20, the
    // flag of the third row is at 97 + 2 * 20 = 137.
    for (std::uint64_t i = 0; i < records; ++i)
        if (dbf[header + i * size] == '*')
            ++deleted;
    return deleted;
}

} // namespace

void checkShapefileSet(const std::string &shpPath)
{
    const std::string shp = readWholeFile(shpPath);
    const std::uint64_t shpLength = declaredLength(shp, shpPath);
    // Only a file shorter than declared is refused; extra bytes at the end are let through.
    if (shp.size() < shpLength)
        throw CompanionError(shpPath + " is cut short: it holds " + std::to_string(shp.size())
                             + " bytes of the " + std::to_string(shpLength) + " its header declares");

    const std::string shxPath = sibling(shpPath, ".shx");
    if (shxPath.empty())
        throw CompanionError(shpPath + " has no index file (.shx) beside it");
    const std::string shx = readWholeFile(shxPath);
    const std::uint64_t shxLength = declaredLength(shx, shxPath);
    // The index is a 100-byte header and 8 bytes for each record, so 140 bytes mean 5 records and
    // 143 cannot be right.
    if (shxLength < 100 || shx.size() < shxLength || (shxLength - 100) % 8 != 0)
        throw CompanionError(shxPath + " is cut short: it holds " + std::to_string(shx.size())
                             + " bytes of the " + std::to_string(shxLength) + " its header declares");
    const std::uint64_t records = (shxLength - 100) / 8;
    const std::uint64_t fileType = littleEndian(shp, 32, 4);
    for (std::uint64_t i = 0; i < records; ++i) {
        // An index entry is an offset and a content length, both in 16-bit words. The length
        // leaves out the record's own 8-byte header, which is why 8 is added below.
        const std::uint64_t offset = 2 * bigEndian32(shx, 100 + 8 * i);
        const std::uint64_t length = 2 * bigEndian32(shx, 104 + 8 * i);
        if (offset < 100 || offset + 8 + length > std::min<std::uint64_t>(shp.size(), shpLength))
            throw CompanionError(shpPath + " is cut short: its record " + std::to_string(i + 1)
                                 + " lies beyond the end of the file");
        checkRecord(shp, offset + 8, length, fileType, shpPath, i + 1);
    }

    const std::string dbfPath = sibling(shpPath, ".dbf");
    // The table is optional here: without one the shapes alone are enough.
    if (dbfPath.empty())
        return;
    const std::string dbf = readWholeFile(dbfPath);
    if (dbf.size() < 32)
        throw CompanionError(dbfPath + " is cut short: its header is missing");
    const std::uint64_t count = littleEndian(dbf, 4, 4);
    const std::uint64_t header = littleEndian(dbf, 8, 2), size = littleEndian(dbf, 10, 2);
    // A table header has at least 32 bytes and a terminator, hence 33. The product of a 32-bit
    // count and a 16-bit size fits easily in 64 bits.
    if (header < 33 || size < 1 || dbf.size() < header + count * size)
        throw CompanionError(dbfPath + " is cut short: it holds fewer records than the " + std::to_string(count)
                             + " its header declares");
    // Rows marked deleted still count in the table's header, so the two numbers agree even when
    // some are deleted.
    if (count != records)
        throw CompanionError(dbfPath + " holds " + std::to_string(count) + " records for the "
                             + std::to_string(records) + " shapes of " + shpPath);
}

BbmMap readShapefile(const std::string &shpPath)
{
    // Before GDAL opens it: GDAL sets aside room for every record the index
    // claims (a 100-byte index can ask for a gigabyte).
    checkShapefileSet(shpPath);
    startGdal();
    // Errors left by earlier GDAL calls would otherwise make the check after the loop fail.
    CPLErrorReset();
    const char *drivers[] = {"ESRI Shapefile", nullptr};
    GDALDatasetH source = gdalsetup::openLocalDataset(shpPath, GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers);
    if (!source || GDALDatasetGetLayerCount(source) < 1) {
        // The message is fetched before GDALClose, which might replace it. The source can be open
        // at this point, when it has no layer.
        const std::string why = gdalMessage();
        if (source)
            GDALClose(source);
        throw CompanionError(shpPath + " cannot be read as a shapefile" + (why.empty() ? "" : ": " + why));
    }
    OGRLayerH layer = GDALDatasetGetLayer(source, 0);
    BbmMap map;
    map.dataType = kBbmDrawAll;
    map.projection = utmZoneOf(layer);
    map.title = OGR_L_GetName(layer);
    map.source = "Shapefile " + std::filesystem::path(shpPath).filename().string();
    std::int32_t recordId = 0;
    long long read = 0;
    // FALSE asks only for a count that is cheap to get; a negative answer means unknown and turns
    // off the comparison at the end.
    const long long expected = OGR_L_GetFeatureCount(layer, FALSE);
    try {
        OGR_L_ResetReading(layer);
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            // Frees the feature on every way out of the loop body. When addGeometry throws, this
            // happens before the handler below closes the dataset the feature came from.
            const std::unique_ptr<void, void (*)(OGRFeatureH)> owner(feature, OGR_F_Destroy);
            addGeometry(map, OGR_F_GetGeometryRef(feature), recordId);
            ++read;
        }
    } catch (...) {
        GDALClose(source);
        throw;
    }
    // A null feature ends the loop both at the end and on a failure, so the last error decides
    // which it was.
    const bool failed = CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal;
    const std::string why = gdalMessage();
    GDALClose(source);
    if (failed)
        throw CompanionError(shpPath + " could not be read whole: " + why);
    const long long deleted = deletedRecords(shpPath);
    // Deleted rows explain a shortfall: with 100 expected, 97 read and 3 deleted pass, while 96
    // read do not. std::max turns the -1 of a missing table into 0.
    if (expected >= 0 && read + std::max(0LL, deleted) < expected)
        throw CompanionError(shpPath + " could not be read whole: " + std::to_string(read) + " of its "
                             + std::to_string(expected) + " shapes were read");
    // Comes after the last shape has been added, so that the box can take in all of them.
    map.computeBox();
    return map;
}

} // namespace quarn::companions
