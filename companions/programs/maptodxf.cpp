// maptodxf <input.bbm> <output.dxf> [layer]
//
// Writes a BBM base map as a DXF drawing through GDAL's DXF writer: lines and
// the rings of areas as polylines, points as points, a vector stream's
// polylines and filled polygons as polylines and closed polylines, all on the
// given layer ("0" when none is given).  Coordinates are world units (the
// stored integers divided by the map's multiplier).

#include "AtomicFile.h"
#include "BbmFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdio>

using namespace quarn::companions;

namespace {

// Colours of the stream's colour operation (index 15 draws black).
const int kPalette[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                             {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                             {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                             {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {0, 0, 0}};

// Owns the GDAL dataset of one drawing and its single entity layer. Construct it, add the
// geometries, then call close: the destructor also closes the dataset but reports no failure, so
// it serves only the way out after an exception.
class DxfWriter
{
public:
    DxfWriter(const std::string &path, std::string layerName) : mLayerName(std::move(layerName))
    {
        startGdal();
        GDALDriverH driver = GDALGetDriverByName("DXF");
        if (!driver)
            throw CompanionError("GDAL has no DXF writer");
        mDataset = GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        if (!mDataset)
            throw CompanionError("cannot create " + path + ": " + gdalMessage());
        // The unknown geometry type lets the one layer take both polylines and points.
        mLayer = GDALDatasetCreateLayer(mDataset, "entities", nullptr, wkbUnknown, nullptr);
        if (!mLayer)
            throw CompanionError("cannot create the drawing's entities: " + gdalMessage());
        // GDAL's DXF writer takes the drawing layer of an entity from its "Layer" field, which add
        // fills in. The definition stays the caller's and is destroyed here.
        OGRFieldDefnH layerField = OGR_Fld_Create("Layer", OFTString);
        OGR_L_CreateField(mLayer, layerField, TRUE);
        OGR_Fld_Destroy(layerField);
    }
    ~DxfWriter()
    {
        if (mDataset)
            GDALClose(mDataset);
    }
    void close()
    {
        // Closing can still write output, and a failure then shows in GDAL's error state. The
        // reset keeps an earlier error from being blamed on the close.
        CPLErrorReset();
        GDALClose(mDataset);
        // Cleared before the throw, so that the destructor does not close the dataset a second
        // time.
        mDataset = nullptr;
        if (CPLGetLastErrorType() == CE_Failure)
            throw CompanionError("the drawing could not be written: " + gdalMessage());
    }

    // Takes ownership of geometry, whether or not the entity is accepted, so callers must not use
    // or free it afterwards. A null rgb leaves the entity without a style of its own.
    void add(OGRGeometryH geometry, const int *rgb)
    {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(mLayer));
        OGR_F_SetFieldString(feature, OGR_F_GetFieldIndex(feature, "Layer"), mLayerName.c_str());
        if (rgb) {
            char style[64];
            // The colour {0, 0, 128} gives "PEN(c:#000080)".
            std::snprintf(style, sizeof style, "PEN(c:#%02x%02x%02x)", rgb[0], rgb[1], rgb[2]);
            OGR_F_SetStyleString(feature, style);
        }
        OGR_F_SetGeometryDirectly(feature, geometry);
        const OGRErr error = OGR_L_CreateFeature(mLayer, feature);
        // Destroying the feature also frees its geometry, and it happens before the error test so
        // that the throw leaks neither.
        OGR_F_Destroy(feature);
        if (error != OGRERR_NONE)
            throw CompanionError("the drawing could not take an entity: " + gdalMessage());
    }

private:
    std::string mLayerName;
    GDALDatasetH mDataset = nullptr;
    OGRLayerH mLayer = nullptr;
};

// The cast comes before the division to keep the fraction: 12345 stored with multiplier 100 is
// 123.45. The multiplier must not be 0, which convert checks before any writing.
double world(std::int32_t stored, std::int32_t multiplier)
{
    return double(stored) / multiplier;
}

void writeRecordMap(DxfWriter &dxf, const BbmMap &map)
{
    const std::int32_t m = map.multiplier;
    for (const BbmLine &line : map.lines) {
        if (line.vertices.size() < 2)
            continue;
        OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
        for (const BbmVertex &v : line.vertices)
            OGR_G_AddPoint_2D(g, world(v.x, m), world(v.y, m));
        dxf.add(g, nullptr);
    }
    // Each area becomes one polyline, strung together from the lines it refers to. Lines are added
    // whole, so a vertex where two of them meet appears twice.
    for (const BbmArea &area : map.areas) {
        OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
        for (std::int32_t ref : area.lineRefs) {
            if (ref == 0)
                break;
            // References count from 1, and a negative one means the line is walked backwards: -3
            // is index 2, from its last vertex to its first. Widening to 64 bits lets even the
            // smallest 32-bit value be negated. A zero has already ended the list, and a reference
            // past the last line is skipped.
            const std::size_t index = std::size_t(ref < 0 ? -std::int64_t(ref) : ref) - 1;
            if (index >= map.lines.size())
                continue;
            const auto &vertices = map.lines[index].vertices;
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                const BbmVertex &v = ref > 0 ? vertices[i] : vertices[vertices.size() - 1 - i];
                OGR_G_AddPoint_2D(g, world(v.x, m), world(v.y, m));
            }
        }
        // Fewer than three points enclose nothing. The geometry was not handed to add, so it must
        // be freed here.
        if (OGR_G_GetPointCount(g) < 3) {
            OGR_G_DestroyGeometry(g);
            continue;
        }
        OGR_G_AddPoint_2D(g, OGR_G_GetX(g, 0), OGR_G_GetY(g, 0));
        dxf.add(g, nullptr);
    }
    for (const BbmPoint &point : map.points) {
        OGRGeometryH g = OGR_G_CreateGeometry(wkbPoint);
        OGR_G_SetPoint_2D(g, 0, world(point.at.x, m), world(point.at.y, m));
        dxf.add(g, nullptr);
    }
}

// Replays the stream in order with two pieces of state: the current colour and the polyline still
// being built. Opcode 0 starts a polyline, 1 extends it, 3 sets the colour and 4 holds a whole
// polygon; other opcodes are passed over.
void writeStreamMap(DxfWriter &dxf, const BbmMap &map)
{
    const std::int32_t m = map.multiplier;
    int color = 0;
    OGRGeometryH polyline = nullptr;
    int polylineColor = 0;
    // Ends the pending polyline, if there is one: add takes it over, or it is freed when it has a
    // single point. Resetting the pointer stops later operations from extending a geometry that is
    // gone.
    const auto flush = [&] {
        if (polyline && OGR_G_GetPointCount(polyline) > 1)
            dxf.add(polyline, kPalette[polylineColor]);
        else if (polyline)
            OGR_G_DestroyGeometry(polyline);
        polyline = nullptr;
    };
    for (const BbmStreamOp &op : map.stream) {
        switch (op.opcode) {
        case 0:
            flush();
            polyline = OGR_G_CreateGeometry(wkbLineString);
            // The colour is fixed at the start, so a colour change between two vertices affects
            // the next polyline and not this one.
            polylineColor = color;
            OGR_G_AddPoint_2D(polyline, world(op.operands[0], m), world(op.operands[1], m));
            break;
        case 1:
            // Without a pending polyline, as after a polygon, a continuation has nothing to extend
            // and is dropped.
            if (polyline)
                OGR_G_AddPoint_2D(polyline, world(op.operands[0], m), world(op.operands[1], m));
            break;
        case 3:
            // The range test guards the index into the 16 palette entries; any other value leaves
            // the colour as it was.
            if (op.operands[0] >= 0 && op.operands[0] <= 15)
                color = op.operands[0];
            break;
        case 4: {
            flush();
            OGRGeometryH ring = OGR_G_CreateGeometry(wkbLineString);
            // Coordinates start at operand 1. Seven operands give three points, and an eighth
            // without a partner is ignored.
            for (std::size_t i = 1; i + 1 < op.operands.size(); i += 2)
                OGR_G_AddPoint_2D(ring, world(op.operands[i], m), world(op.operands[i + 1], m));
            if (OGR_G_GetPointCount(ring) < 2) {
                OGR_G_DestroyGeometry(ring);
                break;
            }
            OGR_G_AddPoint_2D(ring, OGR_G_GetX(ring, 0), OGR_G_GetY(ring, 0));
            dxf.add(ring, kPalette[color]);
            break;
        }
        default:
            break;
        }
    }
    // No further operation follows to end the last polyline.
    flush();
}

void convert(const std::string &input, const std::string &output, const std::string &layer)
{
    const BbmMap map = readBbm(input);
    if (map.multiplier == 0)
        throw CompanionError(input + " has no coordinate multiplier");
    AtomicFile file(output);
    {
        DxfWriter dxf(file.temporaryPath(), layer.empty() ? std::string(1, '0') : layer);
        if (map.isStream())
            writeStreamMap(dxf, map);
        else
            writeRecordMap(dxf, map);
        // The writer must be closed before the commit, since closing may still write to the
        // temporary file. A failure throws here and the commit is not reached.
        dxf.close();
    }
    file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("maptodxf", argc, argv, 2, 3, "<input.bbm> <output.dxf> [layer]",
                        [](const std::vector<std::string> &args) {
                            // A missing layer is passed as an empty string, which convert turns
                            // into "0".
                            convert(args[0], args[1], args.size() > 2 ? args[2] : std::string());
                        });
}
