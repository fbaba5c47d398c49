/*
 * Turns a DXF or DWG drawing into a BBM vector stream. readDrawing loads the bytes, has
 * checkDrawingText walk them as pairs of group code and value, then chooses a route: a binary
 * drawing is read in a forked child under a time limit, a text one passes checkDrawingSize and is
 * read in this process. Both routes use readWithGdal, which hands each feature's colour and
 * geometry to a StreamBuilder that appends operations to the map. The child sends back only those
 * operations, so the parent fills in the other map fields and the box again.
 */
#include "DrawingConversion.h"
#include "DrawingSize.h"

#include "AtomicFile.h"
#include "DrawingLines.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"
#include "GdalSetup.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarn::companions {

namespace {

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
        // Each %2x takes at most two hex digits, so "ff8000" gives 255, 128, 0 and digits after
        // the sixth are ignored. The outputs are set only when all three parts were read;
        // otherwise the caller's values stay as they were.
        if (std::sscanf(s.c_str() + at + std::char_traits<char>::length(key), "%2x%2x%2x", &rr, &gg, &bb) == 3) {
            r = int(rr), g = int(gg), b = int(bb);
            return true;
        }
    }
    return false;
}

// Picks the entry with the smallest squared distance in RGB. On a tie the earlier palette entry
// wins, and 0 comes back when the palette holds nothing but index 15.
int nearestIndex(const std::vector<PaletteEntry> &palette, int r, int g, int b)
{
    // White draws black in a stream: a white entity stays white on paper
    // only in the drawing program, so it takes the palette's black.
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (const PaletteEntry &e : palette) {
        if (e.index == 15)
            continue;
        // For 250, 10, 10 against an entry 255, 0, 0 this is 25 + 100 + 100 = 225. No root is
        // taken, since only the order of the distances matters.
        const long d = long(e.r - r) * (e.r - r) + long(e.g - g) * (e.g - g) + long(e.b - b) * (e.b - b);
        if (d < bestDistance) {
            bestDistance = d;
            best = e.index;
        }
    }
    return best;
}

// Appends operations to a map's stream and remembers the state between them: the colour last
// written, the colour wanted next and the end of the latest polyline. It holds the map by
// reference, so the map must outlive it.
class StreamBuilder
{
public:
    explicit StreamBuilder(BbmMap &map) : mMap(map) {}

    // The colour of what follows; written only before something is drawn in it.
    void color(int index) { mWanted = index; }
    void polyline(OGRGeometryH g)
    {
        const int n = OGR_G_GetPointCount(g);
        // One point makes no line. Returning before emitColor also keeps a colour change out of
        // the stream when nothing is drawn in it.
        if (n < 2)
            return;
        emitColor();
        // Operation 0 moves to the first point and operation 1 draws to each later one, so three
        // points give the opcodes 0, 1, 1.
        for (int i = 0; i < n; ++i)
            mMap.stream.push_back({i == 0 ? 0 : 1, {st(OGR_G_GetX(g, i)), st(OGR_G_GetY(g, i))}});
        // Kept in stored units for polygon(), which may have to move back to this point.
        mLast = mMap.stream.back().operands;
        mPending = true;
    }
    void polygon(OGRGeometryH ring)
    {
        const int n = OGR_G_GetPointCount(ring);
        // Fewer than three points enclose no area, and the stream stays untouched.
        if (n < 3)
            return;
        emitColor();
        // A polygon ends the polyline being built without drawing it: a move
        // to its last point draws it first.
        if (mPending) {
            // mLast is already in stored units and goes out unchanged.
            mMap.stream.push_back({0, mLast});
            mPending = false;
        }
        // The operands are the point count and then x, y for each point: a ring of four points
        // gives nine operands, the first of them 4.
        BbmStreamOp op{4, {n}};
        for (int i = 0; i < n; ++i) {
            op.operands.push_back(st(OGR_G_GetX(ring, i)));
            op.operands.push_back(st(OGR_G_GetY(ring, i)));
        }
        mMap.stream.push_back(std::move(op));
    }

private:
    // Every coordinate passes through here, so polylines and polygons share one scale.
    static std::int32_t st(double v) { return toStored(v, kBbmMultiplier); }
    void emitColor()
    {
        // Neighbouring entities of one colour share a single colour operation.
        if (mWanted == mColor)
            return;
        mColor = mWanted;
        mMap.stream.push_back({3, {mColor}});
    }
    BbmMap &mMap;
    // The colour last written. It can start at 0 without an operation of its own because
    // readWithGdal writes colour 0 before the first feature.
    int mColor = 0;
    int mWanted = 0;
    // True from a polyline until the next polygon has written the closing move.
    bool mPending = false;
    std::vector<std::int32_t> mLast;
};

// Sends one geometry to the stream, calling itself for the members of collections at any depth. A
// feature without geometry arrives as null and adds nothing.
void addGeometry(StreamBuilder &stream, OGRGeometryH g)
{
    if (!g)
        return;
    // Flattening drops the Z and M variants of a type, so a 3D line string takes the same case as
    // a flat one; only x and y are read later.
    switch (wkbFlatten(OGR_G_GetGeometryType(g))) {
    case wkbLineString:
    case wkbLinearRing:
        stream.polyline(g);
        break;
    case wkbPolygon:
        // The outer ring filled; holes cannot be cut out of a stream polygon,
        // so they are drawn as outlines over it.
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) {
            // OGR keeps the exterior ring at index 0 and the holes after it.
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

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    // Both ends count, hence the + 1: in " 10\r" the first kept character is at 1 and the last at
    // 2, giving a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Accepts text only when all of it is one decimal number that fits a long long. Empty text leaves
// value untouched; other failing text may still change it, so callers must look at the result
// first.
bool isWhole(const std::string &text, long long &value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // The end pointer must reach the end of the text: "12a" stops after two characters and fails.
    return errno == 0 && end == text.c_str() + text.size();
}

bool isReal(const std::string &text)
{
    if (text.empty())
        return false;
    std::istringstream in(text);
    // The classic locale keeps the decimal point a point, whatever locale the program runs in.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // The number must use up the whole text, so "1.5x" fails on the "x" that is left, and a value
    // too large for a double fails in the extraction.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

// The group codes whose values are reals (coordinates, distances, angles,
// scales) and whole numbers, as the drawing format assigns them.
bool realCode(long long code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239)
        || (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// Shares no code with realCode, so a value is tested as one kind at most. Codes in neither set,
// such as 2 or 8, hold text and are not tested.
bool wholeCode(long long code)
{
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289)
        || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429)
        || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

// The groups of one entity that its reader counts on: how often each code
// came, and the first value of each whole-number code (the declared counts).
struct EntityGroups
{
    // Empty while no entity is open; checkDrawingText relies on that to tell whether a group
    // belongs to one.
    std::string type;
    // The line that holds the entity's type name, used in messages.
    long long line = 0;
    std::map<long long, long long> seen;
    std::map<long long, long long> declared;
    // A hatch's groups in order: its counts hold per boundary path.
    std::vector<std::pair<long long, long long>> groups;

    void add(long long code, long long whole)
    {
        ++seen[code];
        // The first value wins, so a later group with the same code cannot replace a declared
        // count.
        if (wholeCode(code) && !declared.count(code))
            declared[code] = whole;
        // Other entities are judged by totals alone; only a hatch needs its groups in order.
        if (type == "HATCH")
            groups.emplace_back(code, whole);
    }
    long long count(long long code) const
    {
        const auto at = seen.find(code);
        return at == seen.end() ? 0 : at->second;
    }
};

// A hatch's boundary: 91 paths, each opened by its flags (92) and holding
// the count (93) of its vertices (a polyline path, flag 2: each a 10) or of
// its edges (each opened by its type, 72); the hatch style (75), the pattern
// type (76) or the seed points (98) follow the last path.
std::string hatchFault(const EntityGroups &e)
{
    const auto &g = e.groups;
    std::size_t at = 0;
    while (at < g.size() && g[at].first != 91)
        ++at;
    // Without a declared number of paths there is nothing to compare, so this is no fault.
    if (at == g.size())
        return std::string();
    const long long declaredPaths = g[at].second;
    std::size_t end = at + 1;
    // Stopping at the first of these codes keeps points that follow the boundary, such as seed
    // points, from being counted as vertices.
    while (end < g.size() && g[end].first != 75 && g[end].first != 76 && g[end].first != 98)
        ++end;
    long long paths = 0;
    for (std::size_t i = at + 1; i < end;) {
        // Groups between the path count and the first 92 belong to no path.
        if (g[i].first != 92) {
            ++i;
            continue;
        }
        ++paths;
        // The flags are a bit set: 7 includes bit 2 and means a polyline path, while 1 means a
        // path of edges.
        const bool polyline = (g[i].second & 2) != 0;
        // A path reaches to the next 92, or to the end of the boundary for the last one.
        std::size_t next = i + 1;
        while (next < end && g[next].first != 92)
            ++next;
        // -1 stands for no count seen yet.
        long long count = -1, held = 0;
        // Items are counted only after the 93. A 72 ahead of it therefore is no edge, and a
        // polyline path with 93 = 4 followed by three 10s is reported as declaring 4 and holding
        // 3.
        for (std::size_t k = i + 1; k < next; ++k) {
            if (g[k].first == 93 && count < 0)
                count = g[k].second;
            else if (count >= 0 && g[k].first == (polyline ? 10 : 72))
                ++held;
        }
        // A path without a 93 declares nothing and is let through.
        if (count >= 0 && held != count)
            return "declares " + std::to_string(count) + (polyline ? " vertices" : " edges")
                + " (group code 93) in its boundary path " + std::to_string(paths) + " but holds "
                + std::to_string(held);
        i = next;
    }
    if (paths != declaredPaths)
        return "declares " + std::to_string(declaredPaths) + " boundary paths (group code 91) but holds "
            + std::to_string(paths);
    return std::string();
}

// What is wrong with an entity whose points or declared counts are
// incomplete ("declares 3 vertices (group code 90) but holds 2"); empty when
// nothing is.  The reader would otherwise draw what is there, a point it
// lacks at 0.
std::string entityFault(const EntityGroups &e)
{
    struct Point
    {
        const char *type;
        long long code;
    };
    // The x code alone is enough here, because checkDrawingText has already made sure that each of
    // these x values is followed by its y. The fourth corner (13) of a SOLID, TRACE or 3DFACE is
    // not demanded.
    static const Point required[] = {
        {"LINE", 10}, {"LINE", 11}, {"POINT", 10}, {"CIRCLE", 10}, {"ARC", 10}, {"ELLIPSE", 10},
        {"VERTEX", 10}, {"SOLID", 10}, {"SOLID", 11}, {"SOLID", 12}, {"TRACE", 10}, {"TRACE", 11},
        {"TRACE", 12}, {"3DFACE", 10}, {"3DFACE", 11}, {"3DFACE", 12}, {"INSERT", 10}};
    for (const Point &p : required)
        if (e.type == p.type && e.count(p.code) == 0)
            return "has no point " + std::to_string(p.code) + " (group codes " + std::to_string(p.code) + " and "
                + std::to_string(p.code + 10) + ")";
    struct Count
    {
        const char *type;
        long long countCode;
        long long itemCode;
        const char *items;
    };
    // Each row ties the code that declares a number to the code that appears once per item. An
    // LWPOLYLINE with 90 = 4 and only three 10s is at fault. A SPLINE has three rows, and the
    // first that disagrees is reported.
    static const Count counts[] = {
        {"LWPOLYLINE", 90, 10, "vertices"}, {"LEADER", 76, 10, "vertices"}, {"SPLINE", 72, 40, "knots"},
        {"SPLINE", 73, 10, "control points"}, {"SPLINE", 74, 11, "fit points"}, {"MLINE", 72, 11, "vertices"}};
    for (const Count &c : counts) {
        if (e.type != c.type)
            continue;
        const auto declared = e.declared.find(c.countCode);
        // A count that is not given is not a fault; only a given one must hold.
        if (declared == e.declared.end())
            continue;
        const long long held = e.count(c.itemCode);
        if (held != declared->second)
            return "declares " + std::to_string(declared->second) + " " + c.items + " (group code "
                + std::to_string(c.countCode) + ") but holds " + std::to_string(held);
    }
    if (e.type == "HATCH")
        return hatchFault(e);
    return std::string();
}

} // namespace

std::vector<PaletteEntry> parsePalette(const std::string &text)
{
    std::istringstream in(text);
    std::vector<PaletteEntry> palette;
    std::string line;
    while (std::getline(in, line)) {
        // The '#' counts only in the first column, whereas a line of blanks is skipped whatever
        // its length.
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream fields(line);
        PaletteEntry e;
        // Four numbers must be readable and the index must lie in 0 to 15. Whatever follows the
        // fourth number on the line is ignored, so it can serve as a remark.
        if (!(fields >> e.index >> e.r >> e.g >> e.b) || e.index < 0 || e.index > 15)
            throw CompanionError("ADINIT.DAT holds a line that is no colour: " + line);
        // Entries keep the order of the file, which decides ties in nearestIndex.
        palette.push_back(e);
    }
    if (palette.empty())
        throw CompanionError("ADINIT.DAT holds no colours");
    return palette;
}

// compare stops at the end of a short string, so a file shorter than a signature, even an empty
// one, gives false and does not throw.
bool isBinaryDrawing(const std::string &bytes)
{
    // GDAL reads binary drawings of one kind each: binary DXF, and DWG of
    // AutoCAD 2000 (AC1015) only.
    return bytes.compare(0, 18, "AutoCAD Binary DXF") == 0 || bytes.compare(0, 6, "AC1015") == 0;
}

void checkDrawingText(const std::string &bytes)
{
    if (isBinaryDrawing(bytes))
        return;
    // The first character from position 4 on that is no digit must lie at 6 or later, or not exist
    // (npos is larger still), so "AC10" followed by two digits matches. AC1015 has already
    // returned above.
    if (bytes.size() >= 6 && bytes.compare(0, 4, "AC10") == 0
        && bytes.find_first_not_of("0123456789", 4) >= 6)
        throw CompanionError("the drawing is a DWG file of a version that cannot be read (only AutoCAD 2000 DWG files, "
                             "AC1015, can); save it as DXF");
    DrawingLines lines(bytes);
    const auto nextLine = [&lines](std::string &line) { return lines.next(line); };
    // Does not return: it throws with the number of the line read last, so it must be called
    // before another line is read.
    const auto damaged = [&lines](const std::string &what) {
        throw CompanionError("the drawing file is damaged: " + what + " on line " + std::to_string(lines.number()));
    };
    bool inSection = false;
    bool expectSectionName = false;
    bool entitySection = false; // ENTITIES or BLOCKS: each group 0 starts an entity
    EntityGroups entity;
    // -1 when the group before was no tracked x.
    long long pendingX = -1;    // the x code whose y must come next
    // Judges the entity gathered so far and clears it. It must run at every group 0, before the
    // next type is stored, or the groups of two entities would be added together.
    const auto endEntity = [&]() {
        if (!entity.type.empty()) {
            const std::string fault = entityFault(entity);
            if (!fault.empty())
                throw CompanionError("the drawing file is damaged: the " + entity.type + " on line "
                                     + std::to_string(entity.line) + " " + fault);
        }
        entity = EntityGroups();
    };
    std::string codeLine, valueLine;
    while (nextLine(codeLine)) {
        if (codeLine.find('\0') != std::string::npos)
            damaged("a NUL byte");
        const std::string codeText = trimmed(codeLine);
        // An empty line is accepted only as the very last one; elsewhere it fails below as a group
        // code.
        if (codeText.empty() && lines.atEnd())
            break; // the final line end
        long long code = 0;
        if (!isWhole(codeText, code) || code < 0 || code > 1071)
            damaged("\"" + codeText + "\" is no group code");
        if (!nextLine(valueLine))
            damaged("the group code " + codeText + " has no value");
        if (valueLine.find('\0') != std::string::npos)
            damaged("a NUL byte");
        const std::string value = trimmed(valueLine);
        // Stays 0 for codes that are not whole numbers; such a 0 is never taken for a declared
        // count, since add() stores only whole-number codes there.
        long long whole = 0;
        if (realCode(code) && !isReal(value))
            damaged("\"" + value + "\" is no number for the group code " + codeText);
        if (wholeCode(code) && !isWhole(value, whole))
            damaged("\"" + value + "\" is no whole number for the group code " + codeText);
        // A point's y follows its x at once: a y under another code, or none,
        // would leave the reader a point at y = 0.
        if (pendingX >= 0 && code != pendingX + 10) {
            const std::string missing = "an x coordinate (group code " + std::to_string(pendingX)
                + ") without its y (group code " + std::to_string(pendingX + 10) + ")";
            // Inside an entity the message names the entity and where it starts; elsewhere it can
            // give only the current line.
            if (!entity.type.empty())
                throw CompanionError("the drawing file is damaged: the " + entity.type + " on line "
                                     + std::to_string(entity.line) + " has " + missing);
            damaged(missing);
        }
        // Remembers the x codes that need a partner 10 higher: 10 must be followed by 20, 11 by 21
        // and 1010 by 1020. Other real codes, such as 40 or 210, set no such demand.
        pendingX = (code >= 10 && code <= 18) || (code >= 1010 && code <= 1013) ? code : -1;
        if (code != 0 && !entity.type.empty())
            entity.add(code, whole);
        if (code == 0) {
            endEntity();
            // The markers that end a section or the file open no entity. Everything else in these
            // sections does, BLOCK and ENDBLK included, which entityFault has no rules for.
            if (entitySection && value != "ENDSEC" && value != "EOF") {
                entity.type = value;
                entity.line = lines.number();
            }
            expectSectionName = false;
            if (value == "SECTION") {
                if (inSection)
                    damaged("a section opened inside another");
                inSection = true;
                expectSectionName = true;
            } else if (value == "ENDSEC") {
                if (!inSection)
                    damaged("a section closed without being opened");
                inSection = false;
                entitySection = false;
            } else if (value == "EOF") {
                if (inSection)
                    damaged("the end marker inside a section");
                // Nothing after the end marker is looked at.
                return;
            } else if (!inSection) {
                damaged("a group outside any section");
            }
        } else if (expectSectionName) {
            if (code != 2)
                damaged("a section without its name");
            expectSectionName = false;
            entitySection = value == "ENTITIES" || value == "BLOCKS";
        }
    }
    // The last entity is judged first, so a file that breaks off inside one gets the more exact
    // message about that entity when its points or counts are incomplete.
    endEntity();
    throw CompanionError(inSection ? "the drawing file is cut short: its last section is not closed"
                                   : "the drawing file is cut short: its end marker (0 EOF) is missing");
}

namespace {

// Opens the file with the DXF and CAD drivers only and turns all layers into one stream. The
// stream starts with operations 2 and 3, ends with 999, and the box is computed once it is
// complete.
BbmMap readWithGdal(const std::string &path, const std::vector<PaletteEntry> &palette, int zone)
{
    startGdal();
    // The check after each layer looks at the last error, so one left over from earlier work would
    // make a good drawing fail.
    CPLErrorReset();
    const char *drivers[] = {"DXF", "CAD", nullptr};
    GDALDatasetH source = gdalsetup::openLocalDataset(path, GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers);
    if (!source) {
        const std::string why = gdalMessage();
        throw CompanionError(path + " cannot be read as a DXF or DWG drawing" + (why.empty() ? "" : ": " + why));
    }
    BbmMap map;
    map.dataType = kBbmVectorStream;
    map.projection = zone;
    map.title = std::filesystem::path(path).filename().string();
    map.source = "Drawing file";
    StreamBuilder stream(map);
    map.stream.push_back({2, {0}});
    // Matches the colour 0 a StreamBuilder starts with; the two must change together.
    map.stream.push_back({3, {0}});
    // The dataset is a plain handle, so a failure on the way has to close it by hand before it
    // passes on.
    try {
        for (int l = 0; l < GDALDatasetGetLayerCount(source); ++l) {
            OGRLayerH layer = GDALDatasetGetLayer(source, l);
            OGR_L_ResetReading(layer);
            while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
                // The caller owns each feature OGR returns; this frees it at the end of the round
                // and also when an exception leaves the loop.
                const std::unique_ptr<void, void (*)(OGRFeatureH)> owner(feature, OGR_F_Destroy);
                int r = 0, g = 0, b = 0;
                if (styleColor(OGR_F_GetStyleString(feature), r, g, b))
                    stream.color(nearestIndex(palette, r, g, b));
                else
                    stream.color(0);
                addGeometry(stream, OGR_F_GetGeometryRef(feature));
            }
            // A feature that cannot be read ends the layer as if it were
            // complete: only the error tells them apart.
            if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
                throw CompanionError(path + " could not be read whole: " + gdalMessage());
        }
    } catch (...) {
        GDALClose(source);
        throw;
    }
    GDALClose(source);
    map.stream.push_back({999, {}});
    map.computeBox();
    return map;
}

// Appends the word in the machine's own byte order, which is enough because the reader is the
// parent process on the same machine.
void putWord(std::string &out, std::int32_t word)
{
    out.append(reinterpret_cast<const char *>(&word), sizeof word);
}

// Reads a binary drawing in a child process that is killed when it has not
// ended within the time limit: GDAL's binary readers can loop for ever on a
// damaged file, and no check of the bytes beforehand can rule that out.  The
// child hands the stream back through a pipe.
BbmMap readInChild(const std::string &path, const std::vector<PaletteEntry> &palette, int zone, int seconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw CompanionError(std::string("cannot read the drawing: ") + std::strerror(errno));
    // Text still waiting in stdio buffers would be copied into the child by fork and could then be
    // written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw CompanionError(std::string("cannot read the drawing: ") + std::strerror(errno));
    }
    if (child == 0) {
        // The child only writes. With its copy of the read end closed, its writes fail once the
        // parent has stopped reading and do not block for ever.
        close(fds[0]);
        std::string out;
        try {
            const BbmMap map = readWithGdal(path, palette, zone);
            // A good answer is 0, the number of operations, then for each its opcode, its operand
            // count and its operands: a colour operation 3 with operand 5 is sent as 3, 1, 5. The
            // reading code below must follow the same order.
            putWord(out, 0);
            putWord(out, std::int32_t(map.stream.size()));
            for (const BbmStreamOp &op : map.stream) {
                putWord(out, op.opcode);
                putWord(out, std::int32_t(op.operands.size()));
                for (std::int32_t w : op.operands)
                    putWord(out, w);
            }
        } catch (const std::exception &error) {
            // Words of a half-built answer must go, since the parent decides by the first word.
            // After the 1 comes the message as plain text.
            out.clear();
            putWord(out, 1);
            out += error.what();
        }
        // write may take only part of the data, as a pipe holds a limited amount, so the rest is
        // offered again until all is gone.
        for (std::size_t at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0)
                _exit(2);
            at += std::size_t(n);
        }
        // _exit leaves out the exit handlers and static destructors that the child inherited and
        // that belong to the parent.
        _exit(0);
    }
    // While the parent holds a write end itself, read would never report the end of the data and
    // each reading would last until the deadline.
    close(fds[1]);
    std::string in;
    bool timedOut = false;
    // The steady clock does not jump when the system time is set.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most a second at a time. A round without data, or one broken off by a signal,
        // goes back to the deadline test.
        const int ready = poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        // 0 means that the child has closed its end, normally by exiting; whether the answer is
        // complete shows only when it is decoded.
        if (n <= 0)
            break;
        in.append(buffer, std::size_t(n));
    }
    // Closed before waiting, so a child still writing gets an error and ends, and waitpid does not
    // wait on a blocked writer.
    close(fds[0]);
    if (timedOut)
        kill(child, SIGKILL);
    int status = 0;
    // Collects the ended child so that no zombie stays behind, and tries again when a signal
    // interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        throw CompanionError(path + " could not be read within " + std::to_string(seconds)
                             + " seconds: the drawing is damaged");
    std::size_t at = 0;
    const auto word = [&in, &at, &path]() {
        // Catches a child that crashed or stopped early: its answer is empty or breaks off before
        // a word that is still due.
        if (at + 4 > in.size())
            throw CompanionError(path + " could not be read: its reader ended abnormally");
        std::int32_t w = 0;
        std::memcpy(&w, in.data() + at, 4);
        at += 4;
        return w;
    };
    // The message starts after the four bytes of the status word.
    if (word() != 0)
        throw CompanionError(in.substr(4));
    // These fields do not travel through the pipe and must be given the same values as in
    // readWithGdal.
    BbmMap map;
    map.dataType = kBbmVectorStream;
    map.projection = zone;
    map.title = std::filesystem::path(path).filename().string();
    map.source = "Drawing file";
    const std::int32_t count = word();
    for (std::int32_t i = 0; i < count; ++i) {
        BbmStreamOp op;
        op.opcode = word();
        const std::int32_t n = word();
        for (std::int32_t k = 0; k < n; ++k)
            op.operands.push_back(word());
        map.stream.push_back(std::move(op));
    }
    map.computeBox();
    return map;
}

} // namespace

BbmMap readDrawing(const std::string &path, const std::vector<PaletteEntry> &palette, int zone, int binaryTimeLimit)
{
    const std::string bytes = readWholeFile(path);
    // Comes first because it also refuses the DWG versions that cannot be read, before any reader
    // is chosen.
    checkDrawingText(bytes);
    if (isBinaryDrawing(bytes))
        return readInChild(path, palette, zone, binaryTimeLimit);
    // Only for text, since the count reads the drawing as lines of codes and values. It must
    // precede GDAL, which would otherwise start on the inserts that are to be refused.
    checkDrawingSize(bytes);
    return readWithGdal(path, palette, zone);
}

} // namespace quarn::companions
