/*
 * Reads and writes BBM base maps: a fixed header, then either a drawing stream of opcodes or a run
 * of point, line and area records, as isStream() tells. readBbm loads the whole file and walks it
 * with a bounds-checked Reader; writeBbm gathers the bytes in a Writer and hands them to
 * writeFileAtomically. Records are kept in one vector per kind, while order holds their sequence
 * in the file, so the add methods must be used to keep these in step. writeBbm writes the map's
 * box as it stands, so computeBox has to be called first when coordinates have changed.
 */
#include "BbmFile.h"

#include "AtomicFile.h"
#include "CompanionMain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace quarn::companions {

namespace {

// The sum of the header's fields: 4 bytes of signature, 3 version words (12), 3 texts of 80 (240),
// then 10 words (40).
constexpr std::size_t kHeaderSize = 296;
constexpr std::int32_t kPointTag = 0x7F00;
constexpr std::int32_t kLineTag = 0x7F01;
constexpr std::int32_t kAreaTag = 0x7F02;
constexpr std::int32_t kStreamEnd = 999;

// Keeps references to the bytes and the path, so both must outlive it.
class Reader
{
public:
    Reader(const std::string &bytes, const std::string &path) : mBytes(bytes), mPath(path) {}

    std::size_t position() const { return mPos; }
    std::size_t remaining() const { return mBytes.size() - mPos; }
    bool atEnd() const { return mPos >= mBytes.size(); }

    // Puts the word together from its low byte up, whatever the byte order of the machine: 01 02
    // 00 00 gives 513. The bytes are widened to unsigned first, so that shifting into the top bit
    // is well defined.
    std::int32_t word()
    {
        if (remaining() < 4)
            throw CompanionError(mPath + " ends inside a record");
        const auto *p = reinterpret_cast<const unsigned char *>(mBytes.data() + mPos);
        mPos += 4;
        return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                            | std::uint32_t(p[3]) << 24);
    }
    std::string text(std::size_t width)
    {
        if (remaining() < width)
            throw CompanionError(mPath + " ends inside its header");
        std::string t = mBytes.substr(mPos, width);
        mPos += width;
        return t;
    }
    // A count read from the file, checked against what is left of it so that a
    // damaged count cannot ask for more memory than the file holds.
    std::size_t count(std::int32_t value, std::size_t wordsEach)
    {
        // The sign is tested first because the cast would turn -1 into a huge size. wordsEach is
        // in words of 4 bytes, so 3 attributes of 2 words need 24 bytes.
        if (value < 0 || std::size_t(value) * wordsEach * 4 > remaining())
            throw CompanionError(mPath + " holds a record longer than the file");
        return std::size_t(value);
    }

private:
    const std::string &mBytes;
    const std::string &mPath;
    std::size_t mPos = 0;
};

class Writer
{
public:
    void word(std::int32_t value)
    {
        const auto u = std::uint32_t(value);
        const char b[4] = {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
        mOut.append(b, 4);
    }
    // Cuts or pads with blanks to exactly width bytes, since the fields after a text are found by
    // position alone.
    void text(const std::string &value, std::size_t width)
    {
        std::string t = value.substr(0, width);
        t.resize(width, ' ');
        mOut += t;
    }
    std::string &bytes() { return mOut; }

private:
    std::string mOut;
};

// The count is checked before the vector is allocated, and readWords does the same.
std::vector<BbmAttribute> readAttributes(Reader &in, std::int32_t count)
{
    std::vector<BbmAttribute> attributes(in.count(count, 2));
    for (BbmAttribute &a : attributes) {
        a.major = in.word();
        a.minor = in.word();
    }
    return attributes;
}

std::vector<std::int32_t> readWords(Reader &in, std::int32_t count)
{
    std::vector<std::int32_t> words(in.count(count, 1));
    for (std::int32_t &w : words)
        w = in.word();
    return words;
}

// Starts inside out, with the minimum at the largest value and the maximum at the smallest, so the
// first point sets all four sides. A single point gives xmin == xmax, which does not count as
// empty.
struct Box
{
    std::int64_t xmin = std::numeric_limits<std::int32_t>::max(), ymin = xmin;
    std::int64_t xmax = std::numeric_limits<std::int32_t>::min(), ymax = xmax;
    bool empty() const { return xmin > xmax; }
    void add(std::int32_t x, std::int32_t y)
    {
        xmin = std::min<std::int64_t>(xmin, x);
        xmax = std::max<std::int64_t>(xmax, x);
        ymin = std::min<std::int64_t>(ymin, y);
        ymax = std::max<std::int64_t>(ymax, y);
    }
};

// An empty box is written as four zeros, not as its inside-out limits.
void writeBox(Writer &out, const Box &box)
{
    if (box.empty()) {
        for (int i = 0; i < 4; ++i)
            out.word(0);
        return;
    }
    out.word(std::int32_t(box.xmin));
    out.word(std::int32_t(box.ymin));
    out.word(std::int32_t(box.xmax));
    out.word(std::int32_t(box.ymax));
}

} // namespace

void BbmMap::addPoint(BbmPoint point)
{
    points.push_back(std::move(point));
    order.push_back(BbmRecordKind::Point);
}

void BbmMap::addLine(BbmLine line)
{
    lines.push_back(std::move(line));
    order.push_back(BbmRecordKind::Line);
}

void BbmMap::addArea(BbmArea area)
{
    areas.push_back(std::move(area));
    order.push_back(BbmRecordKind::Area);
}

// Areas add nothing of their own: they only refer to lines, whose vertices are counted here.
void BbmMap::computeBox()
{
    Box box;
    for (const BbmPoint &p : points)
        box.add(p.at.x, p.at.y);
    for (const BbmLine &l : lines)
        for (const BbmVertex &v : l.vertices)
            box.add(v.x, v.y);
    for (const BbmStreamOp &op : stream) {
        if ((op.opcode == 0 || op.opcode == 1) && op.operands.size() == 2)
            box.add(op.operands[0], op.operands[1]);
        // The first operand of opcode 4 is its vertex count, so the pairs start at index 1: {2,
        // 10, 20, 30, 40} adds (10, 20) and (30, 40).
        if (op.opcode == 4)
            for (std::size_t i = 1; i + 1 < op.operands.size(); i += 2)
                box.add(op.operands[i], op.operands[i + 1]);
    }
    if (box.empty()) {
        x1 = y1 = x2 = y2 = 0;
        return;
    }
    x1 = std::int32_t(box.xmin);
    y1 = std::int32_t(box.ymin);
    x2 = std::int32_t(box.xmax);
    y2 = std::int32_t(box.ymax);
}

BbmMap readBbm(const std::string &path)
{
    const std::string bytes = readWholeFile(path);
    // The size test also ensures that the header reads below cannot run out of bytes.
    if (bytes.size() < kHeaderSize || bytes.compare(0, 4, "*BBM") != 0)
        throw CompanionError(path + " is not a BBM base map");
    Reader in(bytes, path);
    in.text(4);
    BbmMap map;
    map.versionMajor = in.word();
    map.versionMinor = in.word();
    map.versionRevision = in.word();
    // Each number is tested by itself: 1.0.2 and 1.0.0 pass, while 0.1.0 is refused for its minor
    // number.
    if (map.versionMajor > 1 || map.versionMinor > 0 || map.versionRevision > 2)
        throw CompanionError(path + " has a BBM version this program does not know");
    map.title = in.text(80);
    map.source = in.text(80);
    map.description = in.text(80);
    map.dataType = in.word();
    map.projection = in.word();
    map.multiplier = in.word();
    // These words, named by their byte offsets, mean different things in the two layouts: display
    // values for a stream, the counts of points, lines and areas for records. Declarators are
    // evaluated from left to right, so the reads keep the file's order.
    const std::int32_t w268 = in.word(), w272 = in.word(), w276 = in.word();
    map.x1 = in.word();
    map.y1 = in.word();
    map.x2 = in.word();
    map.y2 = in.word();

    if (map.isStream()) {
        map.logicalPixelsX = w268;
        map.logicalPixelsY = w272;
        map.reserved = w276;
        while (in.remaining() >= 4) {
            BbmStreamOp op;
            op.opcode = in.word();
            // The opcode alone fixes how many operands follow. One outside 0 to 4, such as the end
            // mark, is stored with none.
            if (op.opcode == 0 || op.opcode == 1)
                op.operands = readWords(in, 2);
            else if (op.opcode == 2 || op.opcode == 3)
                op.operands = readWords(in, 1);
            else if (op.opcode == 4) {
                const std::int32_t n = in.word();
                // The count stays in front of the coordinates so that writeBbm can repeat the
                // operands as they are; code that changes the vertices must change it too.
                op.operands.push_back(n);
                // A vertex takes 8 bytes, so a count of 5 needs 40 bytes still unread.
                if (n < 0 || std::int64_t(n) * 8 > std::int64_t(in.remaining()))
                    throw CompanionError(path + " holds a polygon longer than the file");
                for (std::int32_t i = 0; i < 2 * n; ++i)
                    op.operands.push_back(in.word());
            }
            map.stream.push_back(std::move(op));
            // The end mark is stored before the loop stops, so it is written back with the stream.
            // Bytes after it are ignored.
            if (map.stream.back().opcode == kStreamEnd)
                break;
        }
        // A stream declares its end: one cut short has lost what followed.
        if (map.stream.empty() || map.stream.back().opcode != kStreamEnd)
            throw CompanionError(path + " ends before the end of its drawing stream");
        return map;
    }

    // Records up to the end of the file, or up to a tag that is no record's.
    while (in.remaining() >= 8) {
        const std::int32_t tag = in.word();
        const std::int32_t recordId = in.word();
        if (tag == kPointTag) {
            BbmPoint p;
            p.recordId = recordId;
            // The value count comes before the attribute count, but the attributes themselves come
            // before the values.
            const std::int32_t valueCount = in.word(), attributeCount = in.word();
            for (int i = 0; i < 4; ++i)
                in.word(); // the record's box, recomputed on writing
            p.at.x = in.word();
            p.at.y = in.word();
            p.attributes = readAttributes(in, attributeCount);
            p.values = readWords(in, valueCount);
            map.addPoint(std::move(p));
        } else if (tag == kLineTag) {
            BbmLine l;
            l.recordId = recordId;
            l.valueCount = in.word();
            const std::int32_t attributeCount = in.word(), vertexCount = in.word();
            for (int i = 0; i < 4; ++i)
                in.word();
            l.attributes = readAttributes(in, attributeCount);
            if (l.valueCount < 0)
                throw CompanionError(path + " holds a line with a negative value count");
            // A vertex is stored as x, y and its values together: 3 vertices with 2 values each
            // take 3 * 4 words, or 48 bytes.
            const std::size_t n = in.count(vertexCount, 2 + std::size_t(l.valueCount));
            l.vertices.resize(n);
            // The values go into one flat list, where value k of vertex i is at i * valueCount +
            // k.
            l.values.reserve(n * std::size_t(l.valueCount));
            for (BbmVertex &v : l.vertices) {
                v.x = in.word();
                v.y = in.word();
                for (std::int32_t k = 0; k < l.valueCount; ++k)
                    l.values.push_back(in.word());
            }
            map.addLine(std::move(l));
        } else if (tag == kAreaTag) {
            BbmArea a;
            a.recordId = recordId;
            // Unlike points and lines, an area record has no box between its counts and its
            // attributes.
            const std::int32_t valueCount = in.word(), attributeCount = in.word(), lineCount = in.word();
            a.attributes = readAttributes(in, attributeCount);
            a.lineRefs = readWords(in, lineCount);
            a.values = readWords(in, valueCount);
            map.addArea(std::move(a));
        } else {
            // Stopping here is not yet an error; the counts compared below decide whether records
            // are lacking.
            break;
        }
    }
    // The header declares the numbers of records: a map cut at a record's
    // end reads as a smaller one without them.
    const auto compare = [&path](const char *what, std::int32_t declared, std::size_t read) {
        if (declared < 0 || std::size_t(declared) != read)
            throw CompanionError(path + " holds " + std::to_string(read) + " " + what + " of the "
                                 + std::to_string(declared) + " its header declares");
    };
    compare("points", w268, map.points.size());
    compare("lines", w272, map.lines.size());
    compare("areas", w276, map.areas.size());
    return map;
}

void writeBbm(const BbmMap &map, const std::string &path)
{
    Writer out;
    out.bytes().append("*BBM", 4);
    out.word(map.versionMajor);
    out.word(map.versionMinor);
    out.word(map.versionRevision);
    out.text(map.title, 80);
    out.text(map.source, 80);
    out.text(map.description, 80);
    out.word(map.dataType);
    out.word(map.projection);
    out.word(map.multiplier);
    if (map.isStream()) {
        out.word(map.logicalPixelsX);
        out.word(map.logicalPixelsY);
        out.word(map.reserved);
    } else {
        // The counts come from the vectures but the records below follow order. If the two
        // disagree, readBbm will refuse the file.
        out.word(std::int32_t(map.points.size()));
        out.word(std::int32_t(map.lines.size()));
        out.word(std::int32_t(map.areas.size()));
    }
    out.word(map.x1);
    out.word(map.y1);
    out.word(map.x2);
    out.word(map.y2);

    if (map.isStream()) {
        for (const BbmStreamOp &op : map.stream) {
            out.word(op.opcode);
            for (std::int32_t w : op.operands)
                out.word(w);
        }
        writeFileAtomically(path, out.bytes());
        return;
    }

    // One cursor per kind: an order of Line, Point, Line takes lines[0], points[0] and lines[1].
    // If order names more records than a vector holds, at() throws before anything is written to
    // disk.
    std::size_t p = 0, l = 0, a = 0;
    for (BbmRecordKind kind : map.order) {
        if (kind == BbmRecordKind::Point) {
            const BbmPoint &point = map.points.at(p++);
            out.word(kPointTag);
            out.word(point.recordId);
            out.word(std::int32_t(point.values.size()));
            out.word(std::int32_t(point.attributes.size()));
            Box box;
            box.add(point.at.x, point.at.y);
            writeBox(out, box);
            out.word(point.at.x);
            out.word(point.at.y);
            for (const BbmAttribute &attr : point.attributes) {
                out.word(attr.major);
                out.word(attr.minor);
            }
            for (std::int32_t v : point.values)
                out.word(v);
        } else if (kind == BbmRecordKind::Line) {
            const BbmLine &line = map.lines.at(l++);
            out.word(kLineTag);
            out.word(line.recordId);
            out.word(line.valueCount);
            out.word(std::int32_t(line.attributes.size()));
            out.word(std::int32_t(line.vertices.size()));
            // The box is worked out from the vertices as they are now, so a line that was edited
            // needs no other update.
            Box box;
            for (const BbmVertex &v : line.vertices)
                box.add(v.x, v.y);
            writeBox(out, box);
            for (const BbmAttribute &attr : line.attributes) {
                out.word(attr.major);
                out.word(attr.minor);
            }
            std::size_t value = 0;
            for (const BbmVertex &v : line.vertices) {
                out.word(v.x);
                out.word(v.y);
                // Missing values are written as 0 to keep the record as long as its counts say: 3
                // vertices of 2 values with only 5 in the list end in one 0.
                for (std::int32_t k = 0; k < line.valueCount; ++k)
                    out.word(value < line.values.size() ? line.values[value++] : 0);
            }
        } else {
            const BbmArea &area = map.areas.at(a++);
            out.word(kAreaTag);
            out.word(area.recordId);
            out.word(std::int32_t(area.values.size()));
            out.word(std::int32_t(area.attributes.size()));
            out.word(std::int32_t(area.lineRefs.size()));
            for (const BbmAttribute &attr : area.attributes) {
                out.word(attr.major);
                out.word(attr.minor);
            }
            for (std::int32_t ref : area.lineRefs)
                out.word(ref);
            for (std::int32_t v : area.values)
                out.word(v);
        }
    }
    writeFileAtomically(path, out.bytes());
}

// Turns a world coordinate into a stored whole number, with halves rounded away from zero: at
// multiplier 1, 12.5 becomes 13 and -12.5 becomes -13.
std::int32_t toStored(double world, std::int32_t multiplier)
{
    const double scaled = std::round(world * multiplier);
    // The range is checked on the double, because converting one that does not fit an int32 is
    // undefined. Infinity and NaN are caught by isfinite.
    if (!std::isfinite(scaled) || scaled > double(std::numeric_limits<std::int32_t>::max())
        || scaled < double(std::numeric_limits<std::int32_t>::min())) {
        std::ostringstream text;
        // The default of 6 digits would show 1234567.5 as 1.23457e+06.
        text.precision(15);
        text << "the coordinate " << world << " does not fit a BBM map (multiplier " << multiplier << ")";
        throw CompanionError(text.str());
    }
    return std::int32_t(scaled);
}

} // namespace quarn::companions
