// cadconv <drawing.dxf|drawing.dwg> <output.bbm> <zone>
//
// Converts a drawing file into a BBM vector-stream map: every line and
// polyline becomes a polyline of the stream, every filled entity (hatch,
// solid) a filled polygon, each in the colour of the program folder's palette
// ADINIT.DAT nearest to the entity's own.  Points and texts have no place in
// a stream and are left out.  The zone becomes the map's projection code.

#include "AtomicFile.h"
#include "BbmFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"

#include <gdal.h>
#include <ogr_api.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

using namespace quarn::companions;

namespace {

struct PaletteEntry
{
    int index = 0;
    int r = 0, g = 0, b = 0;
};

std::vector<PaletteEntry> readPalette()
{
    const std::string path = findFileNoCase(programFolderOfThisProcess(), "ADINIT.DAT");
    if (!std::filesystem::exists(path))
        throw CompanionError("ADINIT.DAT is missing from the program folder");
    std::istringstream in(readWholeFile(path));
    std::vector<PaletteEntry> palette;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream fields(line);
        PaletteEntry e;
        if (!(fields >> e.index >> e.r >> e.g >> e.b) || e.index < 0 || e.index > 15)
            throw CompanionError("ADINIT.DAT holds a line that is no colour: " + line);
        palette.push_back(e);
    }
    if (palette.empty())
        throw CompanionError("ADINIT.DAT holds no colours");
    return palette;
}

// The colour of a feature's style string ("PEN(c:#rrggbb...)", "BRUSH(fc:#rrggbb)").
bool styleColor(const char *style, int &r, int &g, int &b)
{
    if (!style)
        return false;
    const std::string s = style;
    for (const char *key : {"c:#", "fc:#"}) {
        const auto at = s.find(key);
        if (at == std::string::npos)
            continue;
        unsigned rr = 0, gg = 0, bb = 0;
        if (std::sscanf(s.c_str() + at + std::char_traits<char>::length(key), "%2x%2x%2x", &rr, &gg, &bb) == 3) {
            r = int(rr), g = int(gg), b = int(bb);
            return true;
        }
    }
    return false;
}

int nearestIndex(const std::vector<PaletteEntry> &palette, int r, int g, int b)
{
    // White draws black in a stream: a white entity stays white on paper
    // only in the drawing program, so it takes the palette's black.
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (const PaletteEntry &e : palette) {
        if (e.index == 15)
            continue;
        const long d = long(e.r - r) * (e.r - r) + long(e.g - g) * (e.g - g) + long(e.b - b) * (e.b - b);
        if (d < bestDistance) {
            bestDistance = d;
            best = e.index;
        }
    }
    return best;
}

class StreamBuilder
{
public:
    explicit StreamBuilder(BbmMap &map) : mMap(map) {}

    // The colour of what follows; written only before something is drawn in it.
    void color(int index) { mWanted = index; }
    void polyline(OGRGeometryH g)
    {
        const int n = OGR_G_GetPointCount(g);
        if (n < 2)
            return;
        emitColor();
        for (int i = 0; i < n; ++i)
            mMap.stream.push_back({i == 0 ? 0 : 1, {st(OGR_G_GetX(g, i)), st(OGR_G_GetY(g, i))}});
        mLast = mMap.stream.back().operands;
        mPending = true;
    }
    void polygon(OGRGeometryH ring)
    {
        const int n = OGR_G_GetPointCount(ring);
        if (n < 3)
            return;
        emitColor();
        // A polygon ends the polyline being built without drawing it: a move
        // to its last point draws it first.
        if (mPending) {
            mMap.stream.push_back({0, mLast});
            mPending = false;
        }
        BbmStreamOp op{4, {n}};
        for (int i = 0; i < n; ++i) {
            op.operands.push_back(st(OGR_G_GetX(ring, i)));
            op.operands.push_back(st(OGR_G_GetY(ring, i)));
        }
        mMap.stream.push_back(std::move(op));
    }

private:
    static std::int32_t st(double v) { return toStored(v, kBbmMultiplier); }
    void emitColor()
    {
        if (mWanted == mColor)
            return;
        mColor = mWanted;
        mMap.stream.push_back({3, {mColor}});
    }
    BbmMap &mMap;
    int mColor = 0;
    int mWanted = 0;
    bool mPending = false;
    std::vector<std::int32_t> mLast;
};

void addGeometry(StreamBuilder &stream, OGRGeometryH g)
{
    if (!g)
        return;
    switch (wkbFlatten(OGR_G_GetGeometryType(g))) {
    case wkbLineString:
    case wkbLinearRing:
        stream.polyline(g);
        break;
    case wkbPolygon:
        // The outer ring filled; holes cannot be cut out of a stream polygon,
        // so they are drawn as outlines over it.
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) {
            if (i == 0)
                stream.polygon(OGR_G_GetGeometryRef(g, i));
            else
                stream.polyline(OGR_G_GetGeometryRef(g, i));
        }
        break;
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection:
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i)
            addGeometry(stream, OGR_G_GetGeometryRef(g, i));
        break;
    default:
        break; // points and texts
    }
}

void convert(const std::string &input, const std::string &output, int zone)
{
    const std::vector<PaletteEntry> palette = readPalette();
    startGdal();
    const char *drivers[] = {"DXF", "CAD", nullptr};
    GDALDatasetH source = GDALOpenEx(input.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    if (!source) {
        const std::string why = gdalMessage();
        throw CompanionError(input + " cannot be read as a DXF or DWG drawing" + (why.empty() ? "" : ": " + why));
    }
    BbmMap map;
    map.dataType = kBbmVectorStream;
    map.projection = zone;
    map.title = std::filesystem::path(input).filename().string();
    map.source = "Drawing file";
    StreamBuilder stream(map);
    map.stream.push_back({2, {0}});
    map.stream.push_back({3, {0}});
    try {
        for (int l = 0; l < GDALDatasetGetLayerCount(source); ++l) {
            OGRLayerH layer = GDALDatasetGetLayer(source, l);
            OGR_L_ResetReading(layer);
            while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
                int r = 0, g = 0, b = 0;
                if (styleColor(OGR_F_GetStyleString(feature), r, g, b))
                    stream.color(nearestIndex(palette, r, g, b));
                else
                    stream.color(0);
                addGeometry(stream, OGR_F_GetGeometryRef(feature));
                OGR_F_Destroy(feature);
            }
        }
    } catch (...) {
        GDALClose(source);
        throw;
    }
    GDALClose(source);
    map.stream.push_back({999, {}});
    map.computeBox();
    writeBbm(map, output);
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("cadconv", argc, argv, 3, 3, "<drawing> <output.bbm> <zone>",
                        [](const std::vector<std::string> &args) {
                            convert(args[0], args[1], parseWholeNumber(args[2], "zone"));
                        });
}
