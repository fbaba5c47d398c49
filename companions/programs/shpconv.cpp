// shpconv <shapefile> <output.bbm>
//
// Converts an ESRI shapefile into a BBM base map that keeps the shapefile's
// coordinates (its projection and units): points become point records, lines
// line records, and every ring of a polygon a closed line record.  The map is
// of the kind whose lines and points are drawn without attribute codes.  The
// BBM projection field is the UTM zone when the shapefile's .prj names a
// northern UTM zone from 1 to 36, else 0 (unknown).

#include "BbmFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <filesystem>

using namespace quarn::companions;

namespace {

BbmVertex stored(double x, double y)
{
    return BbmVertex{toStored(x, kBbmMultiplier), toStored(y, kBbmMultiplier)};
}

void addGeometry(BbmMap &map, OGRGeometryH geometry, std::int32_t &recordId)
{
    if (!geometry)
        return;
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(geometry));
    switch (type) {
    case wkbPoint:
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
    return zone >= 1 && zone <= 36 && north ? zone : 0;
}

void convert(const std::string &input, const std::string &output)
{
    startGdal();
    const char *drivers[] = {"ESRI Shapefile", nullptr};
    GDALDatasetH source = GDALOpenEx(input.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    if (!source || GDALDatasetGetLayerCount(source) < 1) {
        const std::string why = gdalMessage();
        if (source)
            GDALClose(source);
        throw CompanionError(input + " cannot be read as a shapefile" + (why.empty() ? "" : ": " + why));
    }
    OGRLayerH layer = GDALDatasetGetLayer(source, 0);
    BbmMap map;
    map.dataType = kBbmDrawAll;
    map.projection = utmZoneOf(layer);
    map.title = OGR_L_GetName(layer);
    map.source = "Shapefile " + std::filesystem::path(input).filename().string();
    std::int32_t recordId = 0;
    try {
        OGR_L_ResetReading(layer);
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            addGeometry(map, OGR_F_GetGeometryRef(feature), recordId);
            OGR_F_Destroy(feature);
        }
    } catch (...) {
        GDALClose(source);
        throw;
    }
    GDALClose(source);
    map.computeBox();
    writeBbm(map, output);
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("shpconv", argc, argv, 2, 2, "<shapefile> <output.bbm>",
                        [](const std::vector<std::string> &args) { convert(args[0], args[1]); });
}
