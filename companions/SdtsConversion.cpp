/*
 * Builds a DLG file in memory from an SDTS transfer by two separate readings. GDAL supplies the
 * features, which are sorted by geometry type and layer name into nodes, lines and polygons; the
 * polygons wait until every layer has been read and then become an outline line plus an area each.
 * The reference system comes from a small ISO 8211 parser working on the raw bytes: the first
 * record describes the subfields, and a later record is cut up by that description. Record lengths
 * and offsets pass through one bounds-checking number reader, and damage ends in a CompanionError.
 */
#include "SdtsConversion.h"

#include "AtomicFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"
#include "GdalSetup.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace quarn::companions {

namespace {

// ISO 8211 delimiters: 0x1e ends a field and also a record's directory, 0x1f ends a part or
// subfield inside a field.
constexpr char kFieldEnd = 0x1e;
constexpr char kUnitEnd = 0x1f;

[[noreturn]] void damagedModule(const std::string &what)
{
    throw CompanionError("the spatial reference module (XREF) is damaged: " + what);
}

// Reads a fixed-width decimal number and throws unless it lies wholly within the bytes. Blanks are
// skipped wherever they stand, so " 45" gives 45 and an all-blank number gives 0.
std::size_t digits(const std::string &bytes, std::size_t at, std::size_t count)
{
    // A count of 0 comes from a leader that declares a zero-width directory part; refusing it also
    // keeps the directory loop in readRecord from stepping by nothing.
    if (at + count > bytes.size() || count == 0)
        damagedModule("a record ends early");
    std::size_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char ch = bytes[i];
        if (ch == ' ')
            continue;
        if (ch < '0' || ch > '9')
            damagedModule("a length holds \"" + std::string(1, ch) + "\"");
        value = value * 10 + std::size_t(ch - '0');
        // Tested after each digit, so the value cannot overflow however many digits there are, and
        // no accepted number exceeds the file size.
        if (value > bytes.size())
            damagedModule("a length beyond the file");
    }
    return value;
}

// One ISO 8211 record: its fields by tag, in the order of its directory.
struct Record
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t end = 0; // where the next record starts
};

// Reads the record at start: a 24-byte leader, a directory of fixed-size entries, then the field
// contents. The leader gives the record length, the offset at which the contents begin and the
// widths of the three parts of a directory entry. Field positions count from that offset, not from
// the start of the record.
Record readRecord(const std::string &bytes, std::size_t start)
{
    if (start + 24 > bytes.size())
        damagedModule("a record ends early");
    const std::size_t length = digits(bytes, start, 5);
    const std::size_t base = digits(bytes, start + 12, 5);
    const std::size_t sizeOfLength = digits(bytes, start + 20, 1);
    const std::size_t sizeOfPosition = digits(bytes, start + 21, 1);
    const std::size_t sizeOfTag = digits(bytes, start + 23, 1);
    // A length of at least 24 puts each record's end past its start, which is what brings the
    // record loop in readSdtsReference to an end.
    if (length < 24 || start + length > bytes.size() || base < 24 || base > length)
        damagedModule("a record longer than the file");
    Record record;
    record.end = start + length;
    // With widths of 4 for the tag, 3 for the length and 4 for the position an entry takes 11
    // bytes: "XREF0450120" is a field of 45 bytes that begins 120 bytes into the contents.
    const std::size_t entry = sizeOfTag + sizeOfLength + sizeOfPosition;
    for (std::size_t at = start + 24; at + entry <= start + base && bytes[at] != kFieldEnd; at += entry) {
        const std::string tag = bytes.substr(at, sizeOfTag);
        const std::size_t fieldLength = digits(bytes, at + sizeOfTag, sizeOfLength);
        const std::size_t position = digits(bytes, at + sizeOfTag + sizeOfLength, sizeOfPosition);
        // Both numbers are at most the file size, so the sum cannot wrap, and base was checked
        // against length above, so the difference cannot go below zero.
        if (position + fieldLength > length - base)
            damagedModule("a field beyond its record");
        record.fields.emplace_back(tag, bytes.substr(start + base + position, fieldLength));
    }
    return record;
}

// The subfield widths of a format control such as "(A(4),I(6),3A,I(2))":
// 0 for a subfield that ends at the unit terminator.
std::vector<std::size_t> subfieldWidths(std::string format)
{
    format.erase(std::remove(format.begin(), format.end(), ' '), format.end());
    if (format.size() >= 2 && format.front() == '(' && format.back() == ')')
        format = format.substr(1, format.size() - 2);
    // One width per subfield, in the order of the subfield names: the example above gives 4, 6, 0,
    // 0, 0, 2.
    std::vector<std::size_t> widths;
    std::size_t at = 0;
    while (at < format.size()) {
        std::size_t repeat = 0;
        // The cap of 1000 keeps a damaged repeat count from overflowing or from filling memory
        // with widths.
        while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])))
            repeat = std::min<std::size_t>(repeat * 10 + std::size_t(format[at++] - '0'), 1000);
        if (at >= format.size() || !std::isalpha(static_cast<unsigned char>(format[at])))
            damagedModule("the format \"" + format + "\"");
        const char type = format[at++];
        std::size_t width = 0;
        if (at < format.size() && format[at] == '(') {
            const std::size_t close = format.find(')', at);
            if (close == std::string::npos)
                damagedModule("the format \"" + format + "\"");
            for (std::size_t i = at + 1; i < close; ++i) {
                if (!std::isdigit(static_cast<unsigned char>(format[i])))
                    damagedModule("the format \"" + format + "\"");
                width = std::min<std::size_t>(width * 10 + std::size_t(format[i] - '0'), 100000);
            }
            at = close + 1;
        }
        // B(32) becomes 4 bytes, and B(12) is rounded up to 2.
        if (type == 'B' || type == 'b')
            width = (width + 7) / 8; // binary widths are given in bits
        // An item without a repeat count leaves repeat at 0 and still stands for one subfield.
        for (std::size_t i = 0; i < std::max<std::size_t>(repeat, 1); ++i)
            widths.push_back(width);
        if (at < format.size() && format[at] == ',')
            ++at;
    }
    return widths;
}

std::string trimmedText(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Looks at the fields whose name, in upper case, ends in ENTITY_LABEL, so a prefix before it does
// not matter. A feature may have several, and each adds one code: "1700201" gives major 170 and
// minor 201. A value that is not exactly seven digits is passed over without an error, which also
// means std::stoi cannot throw here.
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

// Gives 0 both when the layer has no such field and when this feature leaves it unset.
int intField(OGRFeatureH feature, const char *name)
{
    const int index = OGR_F_GetFieldIndex(feature, name);
    return index >= 0 && OGR_F_IsFieldSet(feature, index) ? OGR_F_GetFieldAsInteger(feature, index) : 0;
}

// Takes the counts keyed by major code divided by 10, so major 170 counts for family 17. Only a
// strictly larger count replaces the best and the map runs in ascending order, so a tie goes to
// the lower family: 5 and 17 with three codes each give HYDROGRAPHY. Without any codes best stays
// -1 and the name is UNKNOWN.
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

} // namespace

// The first record yields subfield names and widths, matched by index; the records after it are
// searched for an XREF field, whose content is then cut up in that order.
SdtsReference readSdtsReference(const std::string &bytes)
{
    // The descriptive record names each field's subfields and their format.
    const Record ddr = readRecord(bytes, 0);
    std::vector<std::string> names;
    std::vector<std::size_t> widths;
    for (const auto &[tag, content] : ddr.fields) {
        if (tag != "XREF")
            continue;
        // field controls, name, subfield names, format, each part ended by a unit terminator
        std::vector<std::string> parts;
        std::size_t from = 0;
        // The end of the content counts as a terminator, so a last part without one is kept too.
        // Controls and name share parts[0], which puts the subfield names in parts[1] and the
        // format in parts[2].
        for (std::size_t i = 0; i <= content.size(); ++i)
            if (i == content.size() || content[i] == kUnitEnd || content[i] == kFieldEnd) {
                parts.push_back(content.substr(from, i - from));
                from = i + 1;
            }
        if (parts.size() < 3)
            damagedModule("the description of its XREF field");
        // "RSNM!HDAT!ZONE" gives three names; running one step past the end adds the last, which
        // has no '!' after it.
        for (std::size_t from2 = 0, i = 0; i <= parts[1].size(); ++i)
            if (i == parts[1].size() || parts[1][i] == '!') {
                names.push_back(parts[1].substr(from2, i - from2));
                from2 = i + 1;
            }
        widths = subfieldWidths(parts[2]);
    }
    if (names.empty())
        damagedModule("it describes no XREF field");
    for (std::size_t at = ddr.end; at < bytes.size();) {
        const Record record = readRecord(bytes, at);
        at = record.end;
        for (const auto &[tag, content] : record.fields) {
            if (tag != "XREF")
                continue;
            SdtsReference reference;
            std::size_t pos = 0;
            // Content that ends early leaves the remaining subfields at their defaults, so a
            // missing zone stays 0.
            for (std::size_t i = 0; i < names.size() && pos < content.size(); ++i) {
                // A name without a width of its own is read up to the next terminator.
                const std::size_t width = i < widths.size() ? widths[i] : 0;
                std::string value;
                if (width > 0) {
                    // No terminator follows a fixed-width subfield, so pos moves by exactly the
                    // width; substr stops at the end of the content if that comes first.
                    value = content.substr(pos, width);
                    pos += width;
                } else {
                    // The braces make a string of these two characters; parentheses would select
                    // the constructor that takes a count and a character.
                    std::size_t end = content.find_first_of(std::string{kUnitEnd, kFieldEnd}, pos);
                    if (end == std::string::npos)
                        end = content.size();
                    value = content.substr(pos, end - pos);
                    pos = end + 1;
                }
                value = trimmedText(value);
                if (names[i] == "RSNM")
                    reference.system = value;
                else if (names[i] == "HDAT")
                    reference.datum = value;
                else if (names[i] == "ZONE" && !value.empty())
                    reference.zone = parseWholeNumber(value, "zone of the spatial reference module (XREF)");
            }
            return reference;
        }
    }
    damagedModule("it holds no XREF record");
}

DlgFile readSdtsTransfer(const std::string &folder, const std::string &prefix)
{
    startGdal();
    // The check after the reading loop looks at GDAL's last error, so one left from earlier work
    // would be blamed on this transfer.
    CPLErrorReset();
    const std::string catalogue = findFileNoCase(folder, prefix + "CATD.DDF");
    const char *drivers[] = {"OGR_SDTS", nullptr};
    GDALDatasetH source = gdalsetup::openLocalDataset(catalogue, GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers);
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
            // wkbFlatten drops the Z and M variants, so a line with heights still counts as
            // wkbLineString. A feature without geometry becomes wkbNone and matches no branch
            // below.
            const OGRwkbGeometryType type = g ? wkbFlatten(OGR_G_GetGeometryType(g)) : wkbNone;
            const std::vector<DlgAttribute> codes = entityCodes(feature);
            // Counted before the geometry is looked at, so a feature that yields no shape still
            // weighs in the category name.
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
                // This branch has to stand before the plain point branch, which would otherwise
                // take the nodes as lines of one point.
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
                // Ring 0 is the exterior ring; the count tested above ensures that there is one.
                OGRGeometryH ring = OGR_G_GetGeometryRef(g, 0);
                std::vector<std::pair<double, double>> coords;
                for (int i = 0; i < OGR_G_GetPointCount(ring); ++i)
                    coords.emplace_back(OGR_G_GetX(ring, i), OGR_G_GetY(ring, i));
                polygonRings.push_back(std::move(coords));
                polygonCodes.push_back(codes);
            }
            // The geometry belongs to its feature, so coordinates must be copied out before this
            // call frees both.
            OGR_F_Destroy(feature);
        }
    }
    // OGR_L_GetNextFeature returns null at the end and on a failure alike; only the last error
    // tells them apart. It is read, with its message, before GDALClose can change it.
    const bool failed = CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal;
    const std::string why = gdalMessage();
    GDALClose(source);
    if (failed)
        throw CompanionError(catalogue + " could not be read whole: " + why);

    // Each polygon's outline as a line without codes (so that it is drawn
    // only as the area's edge) and the area over it.
    for (std::size_t i = 0; i < polygonRings.size(); ++i) {
        DlgLine outline;
        outline.id = int(dlg.lines.size()) + 1;
        outline.coordinates = polygonRings[i];
        dlg.lines.push_back(outline);
        DlgArea area;
        area.id = int(dlg.areas.size()) + 1;
        // The area's reference point is the first vertex of its outline, so it lies on the edge
        // and not inside.
        if (!polygonRings[i].empty())
            area.x = polygonRings[i][0].first, area.y = polygonRings[i][0].second;
        area.lineList = {outline.id};
        area.attributes = polygonCodes[i];
        dlg.areas.push_back(std::move(area));
    }
    dlg.categoryName = categoryName(families);

    // The projection the transfer declares; a transfer without the module
    // stays without one, as GDAL reads it.
    const std::string xref = findFileNoCase(folder, prefix + "XREF.DDF");
    // With an error_code exists returns false instead of throwing, so a path that cannot be
    // examined counts as having no module.
    std::error_code error;
    if (std::filesystem::exists(xref, error)) {
        const SdtsReference reference = readSdtsReference(readWholeFile(xref));
        if (reference.system == "UTM")
            dlg.planimetricCode = 1;
        else if (reference.system == "SPCS")
            dlg.planimetricCode = 2;
        // A zone number means something only together with its system, so for one such as "GEO"
        // neither code nor zone is set from the module.
        if (dlg.planimetricCode != 0)
            dlg.zone = reference.zone;
    }
    // Taken last, so that the counts include the outlines and areas made from polygons.
    dlg.declaredNodes = (long long)dlg.nodes.size();
    dlg.declaredAreas = (long long)dlg.areas.size();
    dlg.declaredLines = (long long)dlg.lines.size();
    return dlg;
}

} // namespace quarn::companions
