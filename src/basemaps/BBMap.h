#pragma once

// BBMap: one binary base map (BBM file).  The loading of the project's base
// maps connects one object per BBM row; connecting reads and checks the
// header and indexes every point, line and area record, then closes the
// file.  Drawing (BBMapDraw.cpp) maps the file again for the length of one
// draw and reads the records at their indexed offsets, so no coordinates stay
// in memory between draws.
//
// File layout: a 296-byte header (magic "*BBM", version, three 80-character
// texts, data type, projection, multiplier, three counts, bounding box, all
// little-endian Int32) and a body of point, line and area records, or for
// data type -100006 a stream of drawing operations.  Counts and record sizes
// are bounded by the file's size before anything is allocated or indexed: a
// damaged file gives what it holds and is never read past its end.

#include "base/Prompter.h"
#include "view/ColorRef.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace quarn {

class VGraphGDI;

enum BbmDataType : std::int32_t {
    BbmLineGraph = -100000,
    BbmFirstPairColors = -100001,
    BbmMinorCodeColor = -100004,
    BbmDrawAll = -100005,
    BbmVectorStream = -100006,
};

enum BbmRecordTag : std::int32_t { BbmPointTag = 0x7F00, BbmLineTag = 0x7F01, BbmAreaTag = 0x7F02 };

enum BbmStreamOpcode : std::int32_t {
    BbmMove = 0,
    BbmLineTo = 1,
    BbmPenWidth = 2,
    BbmColor = 3,
    BbmFilledPolygon = 4,
    BbmEnd = 999,
};

inline constexpr int kBbmHeaderSize = 296;

struct BbmIndexEntry
{
    std::int32_t RecordId = 0;
    std::int32_t DataOffset = 0;
    std::int32_t ValueCount = 0;
    std::int32_t AttributeCount = 0;
    std::int32_t LineCount = 0;
    std::int32_t VertexCount = 0;
    std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};


// What a draw needs of the main window: View > "View Hypsography Labels"
// (checked, and a callback that enables it), whether the project computes
// in metres, and the prompter for the stream error box.
struct BbmDrawOptions
{
    bool hypsographyLabels = false;
    bool computeInMeters = false;
    std::function<void()> enableHypsographyLabels;
};

class BBMap
{
public:
    BBMap() = default;

    // Connect (write): opens, checks and indexes the file.  A file that cannot
    // be opened or is too short for its header leaves the map unconnected
    // without a message; a wrong magic or version is reported and leaves it
    // unconnected.  A damaged body is indexed as far as it goes.
    void connect(const QString &path, Prompter &prompter);
    // Connect (read): the path, or "Cannot access map -- not connected".
    QString connectedPath(Prompter &prompter) const;
    bool isConnected() const { return Connected; }

    ColorRef color() const { return MapColor; }
    void setColor(ColorRef color) { MapColor = color; }
    QString Fname() const { return FilePath; }
    // Edges in world units; 0 for a map without a multiplier.
    double Left() const { return edge(X1); }
    double Right() const { return edge(X2); }
    double Top() const { return edge(Y2); }
    double Bottom() const { return edge(Y1); }
    // The header box text (ShowInfo) and its box.
    QString headerText() const;
    void ShowInfo(Prompter &prompter) const;

    // --- drawing (BBMapDraw.cpp) -----------------------------------------
    // Draws areas, lines and points (or the stream) into the drawing layer's
    // current target.  Throws QuarnError when the file cannot be read again.
    void Draw(VGraphGDI &gdi, Prompter &prompter, const BbmDrawOptions &options, bool areas = true,
              bool lines = true, bool points = true);

    // Header fields, as stored.
    std::int32_t VersionMajor = 0, VersionMinor = 0, VersionRevision = 0;
    QByteArray Title, Source, Description;
    std::int32_t DataType = 0;
    std::int32_t Projection = 0;
    std::int32_t NumberOfPoints = 0, NumberOfLines = 0, NumberOfAreas = 0;
    std::int32_t Multiplier = 0;
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::int32_t DataStart = kBbmHeaderSize;
    std::int32_t LogicalPixelsX = 0, LogicalPixelsY = 0;
    // Slot 0 unused; slot k the k-th record of the kind in file order.
    std::vector<BbmIndexEntry> PointIndex, LineIndex, AreaIndex;

private:
    double edge(std::int32_t value) const { return Multiplier == 0 ? 0.0 : double(value) / Multiplier; }
    QString versionText() const;
    void scanRecords(const uchar *data, qint64 size);

    bool Connected = false;
    ColorRef MapColor = 0;
    QString FilePath;
};

// BBMContainsPoint: the map's extent holds the point, edges included.
bool BBMContainsPoint(double x, double y, const BBMap &map);

} // namespace quarn
