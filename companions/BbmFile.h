#pragma once

// The BBM base-map format as the companion programs read and write it.
//
// A 296-byte header (magic "*BBM", version, three 80-character texts, data
// type, projection, multiplier, three counts, bounding box; little-endian
// Int32 throughout) and a body: point, line and area records in any order, or,
// for data type -100006, a stream of drawing operations.  World coordinates
// are the stored integers divided by the multiplier; maps written here use a
// multiplier of 100, the one the program's drawing takes the integers in.
//
// A map is read whole into memory, keeping the order of its records and every
// stored word (record numbers, attribute pairs, trailing values), so that a
// program that changes only coordinates writes back the same map otherwise.

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::companions {

inline constexpr std::int32_t kBbmLineGraph = -100000;
inline constexpr std::int32_t kBbmDrawAll = -100005;
inline constexpr std::int32_t kBbmVectorStream = -100006;
inline constexpr std::int32_t kBbmMultiplier = 100;

struct BbmAttribute
{
    std::int32_t major = 0;
    std::int32_t minor = 0;
};

struct BbmVertex
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct BbmPoint
{
    std::int32_t recordId = 0;
    BbmVertex at;
    std::vector<BbmAttribute> attributes;
    std::vector<std::int32_t> values;
};

struct BbmLine
{
    std::int32_t recordId = 0;
    std::int32_t valueCount = 0; // values stored after each vertex
    std::vector<BbmAttribute> attributes;
    std::vector<BbmVertex> vertices;
    std::vector<std::int32_t> values; // valueCount per vertex, vertex by vertex
};

struct BbmArea
{
    std::int32_t recordId = 0;
    std::vector<BbmAttribute> attributes;
    std::vector<std::int32_t> lineRefs; // line numbers from 1, negative: reversed
    std::vector<std::int32_t> values;
};

enum class BbmRecordKind { Point, Line, Area };

// One operation of a vector stream: move (0: x, y), line to (1: x, y), pen
// width (2: w), colour (3: c), filled polygon (4: n, then n pairs), end (999),
// and any other opcode without operands.
struct BbmStreamOp
{
    std::int32_t opcode = 0;
    std::vector<std::int32_t> operands;
};

struct BbmMap
{
    std::int32_t versionMajor = 1, versionMinor = 0, versionRevision = 2;
    std::string title, source, description; // at most 80 characters each
    std::int32_t dataType = kBbmDrawAll;
    std::int32_t projection = 0;
    std::int32_t multiplier = kBbmMultiplier;
    // Record maps: the counts are written from the records.  Stream maps:
    // logical pixels x and y and the reserved word, kept as read.
    std::int32_t logicalPixelsX = 0, logicalPixelsY = 0, reserved = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    std::vector<BbmPoint> points;
    std::vector<BbmLine> lines;
    std::vector<BbmArea> areas;
    std::vector<BbmRecordKind> order; // the records' kinds in file order
    std::vector<BbmStreamOp> stream;

    bool isStream() const { return dataType == kBbmVectorStream; }
    void addPoint(BbmPoint point);
    void addLine(BbmLine line);
    void addArea(BbmArea area);
    // Sets the header box to the box of every coordinate of the map; an empty
    // map gets the box 0, 0, 0, 0.
    void computeBox();
};

// Reads a BBM file whole.  Throws CompanionError for a file that is not a BBM
// map, has an unknown version, ends inside a record, holds other numbers of
// points, lines and areas than its header declares, or (a stream map) ends
// before its end operation.
BbmMap readBbm(const std::string &path);
// Writes the map to path through a temporary file renamed at the end.
void writeBbm(const BbmMap &map, const std::string &path);

// World coordinate to stored integer: rounded to the nearest unit of the
// multiplier; throws CompanionError when it does not fit 32 bits.
std::int32_t toStored(double world, std::int32_t multiplier);

} // namespace quarn::companions
