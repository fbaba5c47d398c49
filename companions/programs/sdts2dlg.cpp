// sdts2dlg <module prefix> <output name> <file number>
//
// Turns an SDTS transfer of the current folder (its catalogue
// "<prefix>CATD.DDF") into a DLG-3 optional file "<output name>.dlg", read
// through GDAL's SDTS driver: every line becomes a DLG line with its nodes and
// neighbouring areas, every entity point a DLG line of one point (the DLG
// form of a point feature), every node a node and every polygon an area whose
// outline is a line of its own.  Attribute codes come from the entity labels
// of the transfer's attribute records (seven digits: three of the major and
// four of the minor code).  The category name follows the most frequent
// family of major codes.  The file number is accepted for the classic command
// line and not used.

#include "CompanionMain.h"
#include "DlgFile.h"
#include "GdalHelpers.h"

#include <gdal.h>
#include <ogr_api.h>

#include <cctype>
#include <map>

using namespace quarn::companions;

namespace {

std::vector<DlgAttribute> entityCodes(OGRFeatureH feature)
{
    std::vector<DlgAttribute> out;
    OGRFeatureDefnH defn = OGR_F_GetDefnRef(feature);
    for (int i = 0; i < OGR_FD_GetFieldCount(defn); ++i) {
        std::string name = OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(defn, i));
        for (char &ch : name)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (name.size() < 12 || name.compare(name.size() - 12, 12, "ENTITY_LABEL") != 0 || !OGR_F_IsFieldSet(feature, i))
            continue;
        const std::string value = OGR_F_GetFieldAsString(feature, i);
        if (value.size() != 7 || value.find_first_not_of("0123456789") != std::string::npos)
            continue;
        out.push_back({std::stoi(value.substr(0, 3)), std::stoi(value.substr(3))});
    }
    return out;
}

int intField(OGRFeatureH feature, const char *name)
{
    const int index = OGR_F_GetFieldIndex(feature, name);
    return index >= 0 && OGR_F_IsFieldSet(feature, index) ? OGR_F_GetFieldAsInteger(feature, index) : 0;
}

std::string categoryName(const std::map<int, int> &families)
{
    int best = -1, count = 0;
    for (const auto &[family, n] : families)
        if (n > count)
            best = family, count = n;
    switch (best) {
    case 2: return "HYPSOGRAPHY";
    case 5: return "HYDROGRAPHY";
    case 9: return "BOUNDARIES";
    case 17: return "ROADS AND TRAILS";
    case 18: return "RAILROADS";
    case 19: return "MISC TRANSPORTATION";
    case 20: return "MANMADE FEATURES";
    default: return "UNKNOWN";
    }
}

void convert(const std::string &prefix, const std::string &outputName)
{
    startGdal();
    const std::string catalogue = findFileNoCase(".", prefix + "CATD.DDF");
    const char *drivers[] = {"OGR_SDTS", nullptr};
    GDALDatasetH source = GDALOpenEx(catalogue.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    if (!source) {
        const std::string why = gdalMessage();
        throw CompanionError(catalogue + " cannot be read as an SDTS transfer" + (why.empty() ? "" : ": " + why));
    }
    DlgFile dlg;
    dlg.banner = "SDTS transfer " + prefix;
    dlg.cartographicUnit = prefix;
    std::map<int, int> families;
    const auto countFamilies = [&families](const std::vector<DlgAttribute> &codes) {
        for (const DlgAttribute &a : codes)
            ++families[a.major / 10];
    };
    std::vector<std::vector<std::pair<double, double>>> polygonRings;
    std::vector<std::vector<DlgAttribute>> polygonCodes;

    for (int l = 0; l < GDALDatasetGetLayerCount(source); ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(source, l);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            OGRGeometryH g = OGR_F_GetGeometryRef(feature);
            const OGRwkbGeometryType type = g ? wkbFlatten(OGR_G_GetGeometryType(g)) : wkbNone;
            const std::vector<DlgAttribute> codes = entityCodes(feature);
            countFamilies(codes);
            const std::string layerName = OGR_L_GetName(layer);
            if (type == wkbLineString) {
                DlgLine line;
                line.id = int(dlg.lines.size()) + 1;
                line.startNode = intField(feature, "SNID");
                line.endNode = intField(feature, "ENID");
                line.leftArea = intField(feature, "PIDL");
                line.rightArea = intField(feature, "PIDR");
                for (int i = 0; i < OGR_G_GetPointCount(g); ++i)
                    line.coordinates.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
                line.attributes = codes;
                dlg.lines.push_back(std::move(line));
            } else if (type == wkbPoint && layerName.compare(0, 2, "NO") == 0) {
                DlgNode node;
                node.id = int(dlg.nodes.size()) + 1;
                node.x = OGR_G_GetX(g, 0);
                node.y = OGR_G_GetY(g, 0);
                node.attributes = codes;
                dlg.nodes.push_back(std::move(node));
            } else if (type == wkbPoint) {
                DlgLine point;
                point.id = int(dlg.lines.size()) + 1;
                point.coordinates.emplace_back(OGR_G_GetX(g, 0), OGR_G_GetY(g, 0));
                point.attributes = codes;
                dlg.lines.push_back(std::move(point));
            } else if (type == wkbPolygon && OGR_G_GetGeometryCount(g) > 0) {
                OGRGeometryH ring = OGR_G_GetGeometryRef(g, 0);
                std::vector<std::pair<double, double>> coords;
                for (int i = 0; i < OGR_G_GetPointCount(ring); ++i)
                    coords.emplace_back(OGR_G_GetX(ring, i), OGR_G_GetY(ring, i));
                polygonRings.push_back(std::move(coords));
                polygonCodes.push_back(codes);
            }
            OGR_F_Destroy(feature);
        }
    }
    GDALClose(source);

    // Each polygon's outline as a line without codes (so that it is drawn
    // only as the area's edge) and the area over it.
    for (std::size_t i = 0; i < polygonRings.size(); ++i) {
        DlgLine outline;
        outline.id = int(dlg.lines.size()) + 1;
        outline.coordinates = polygonRings[i];
        dlg.lines.push_back(outline);
        DlgArea area;
        area.id = int(dlg.areas.size()) + 1;
        if (!polygonRings[i].empty())
            area.x = polygonRings[i][0].first, area.y = polygonRings[i][0].second;
        area.lineList = {outline.id};
        area.attributes = polygonCodes[i];
        dlg.areas.push_back(std::move(area));
    }
    dlg.categoryName = categoryName(families);
    writeDlg(dlg, outputName + ".dlg");
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("sdts2dlg", argc, argv, 2, 3, "<module prefix> <output name> [file number]",
                        [](const std::vector<std::string> &args) { convert(args[0], args[1]); });
}
