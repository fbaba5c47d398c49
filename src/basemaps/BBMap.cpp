/*
 * Reads the header of a BBM map file and builds an index of its records, so that each record's
 * bounds, counts and data position are known without reading the body again. connect() checks the
 * magic and the version, copies the header, sizes the three indexes and hands the bytes to
 * scanRecords(), which fills them in file order and picks the map's colour. Vector-stream maps get
 * a header but no index. Connected turns true only at the end of a successful connect(), and
 * connectedPath() relies on it. The remaining functions present the header or test a point against
 * the map's bounds.
 */
#include "basemaps/BBMap.h"

#include "basemaps/BbmBytes.h"

#include <QFile>

#include <algorithm>

namespace quarn {

namespace {

const QString kFileErrorTitle = QStringLiteral("BBM file error!");

// A blank stands where a minus sign would, so version 1.0.2 is shown as " 1. 0. 2".
QString signedWord(std::int32_t value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// The smallest size of each kind of record, with no pairs, vertices or values.
constexpr qint64 kPointRecordSize = 40;
// Nine 32-bit fields make up a line's fixed part and five an area's. A point's 40 bytes include 8
// that already belong to its data, which is why its DataOffset is 32 and not 40.
constexpr qint64 kLineRecordSize = 36;
constexpr qint64 kAreaRecordSize = 20;

} // namespace

QString BBMap::versionText() const
{
    return signedWord(VersionMajor) + QLatin1Char('.') + signedWord(VersionMinor) + QLatin1Char('.')
        + signedWord(VersionRevision);
}

void BBMap::connect(const QString &path, Prompter &prompter)
{
    // Cleared first, so every early return leaves the map unconnected even if it held another file
    // before. FilePath then still names that earlier file, so Connected alone tells whether the
    // map can be used.
    Connected = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    const QByteArray magic = file.read(4);
    if (magic != QByteArrayLiteral("*BBM")) {
        prompter.message(QStringLiteral("Illegal BBM file header found in file ") + path + QStringLiteral(" --")
                             + QString::fromLatin1(magic),
                         MsgButtons::Ok, MsgIcon::Critical, kFileErrorTitle);
        return;
    }
    // A file too short for its header holds nothing to draw: it stays
    // unconnected, as a file that cannot be opened does.
    if (size < kBbmHeaderSize)
        return;
    // The mapping ends when the local file object goes at return, so whatever is needed later must
    // be copied into members before then. No member may keep this pointer.
    const uchar *data = file.map(0, size);
    QByteArray copy;
    if (!data) {
        copy = file.readAll();
        // The magic was already read, so readAll() starts at byte 4. Putting the four bytes back
        // keeps all offsets counted from the start of the file, as in the mapped case. The copy is
        // declared outside this block because data points into it until the end of connect().
        copy.prepend(magic);
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    BbmBytes bytes(data, size);
    VersionMajor = bytes.int32(4);
    VersionMinor = bytes.int32(8);
    VersionRevision = bytes.int32(12);
    // Each part has its own upper limit, independent of the others: 1.0.2 and 0.0.1 pass, while
    // 0.1.0 and 1.0.3 are refused.
    if (VersionMajor > 1 || VersionMinor > 0 || VersionRevision > 2) {
        prompter.message(QStringLiteral("Illegal BBM version found in file ") + path + QStringLiteral(": ")
                             + versionText(),
                         MsgButtons::Ok, MsgIcon::Critical, kFileErrorTitle);
        return;
    }
    Title = bytes.text(16, 80);
    Source = bytes.text(96, 80);
    Description = bytes.text(176, 80);
    DataType = bytes.int32(256);
    Projection = bytes.int32(260);
    Multiplier = bytes.int32(264);
    X1 = bytes.int32(280);
    Y1 = bytes.int32(284);
    X2 = bytes.int32(288);
    Y2 = bytes.int32(292);
    DataStart = kBbmHeaderSize;
    // Emptied for every data type, so a vector stream opened after an indexed map does not keep
    // that map's entries.
    PointIndex.clear();
    LineIndex.clear();
    AreaIndex.clear();
    // The words at 268 and 272 have two meanings: pixel sizes in a vector stream, record counts
    // otherwise. The data type must therefore be read before them.
    if (DataType == BbmVectorStream) {
        LogicalPixelsX = bytes.int32(268);
        LogicalPixelsY = bytes.int32(272);
        NumberOfPoints = NumberOfLines = NumberOfAreas = 0;
    } else {
        NumberOfPoints = bytes.int32(268);
        NumberOfLines = bytes.int32(272);
        NumberOfAreas = bytes.int32(276);
        // The indexes are sized by the header's counts, bounded by what the
        // body can hold: every record takes at least its fixed part.  A
        // damaged count costs the slots it cannot fill, never memory.
        const qint64 body = size - kBbmHeaderSize;
        const auto indexSize = [body](std::int32_t count, qint64 least) {
            // The extra slot is number 0, which stays unused because records are numbered from 1.
            // With 400 bytes of body, a line count of 1,000,000 is held to 400 / 36 = 11 and gives
            // 12 slots; a count below zero gives one.
            return std::size_t(std::clamp<qint64>(count, 0, body / least)) + 1;
        };
        PointIndex.assign(indexSize(NumberOfPoints, kPointRecordSize), BbmIndexEntry{});
        LineIndex.assign(indexSize(NumberOfLines, kLineRecordSize), BbmIndexEntry{});
        AreaIndex.assign(indexSize(NumberOfAreas, kAreaRecordSize), BbmIndexEntry{});
        // The scan needs the indexes at their final size, since it stores only into existing
        // slots, and it reads DataType and Description for the colour.
        scanRecords(data, size);
    }
    Connected = true;
    FilePath = path;
}

// Walks the body record by record, each length being worked out from the counts in the record
// itself. Leaving by return keeps the colour as it was; leaving the loop by break or at the end of
// the bytes goes on to choose one.
void BBMap::scanRecords(const uchar *data, qint64 size)
{
    BbmBytes bytes(data, size);
    qint64 pos = kBbmHeaderSize;
    std::size_t points = 0, lines = 0, areas = 0;
    // Whole items of `each` bytes left from `from`, at most `count`.
    const auto present = [size](qint64 from, std::int32_t count, qint64 each) {
        // The count must not be negative, or the clamp's limits would cross; the callers reject
        // such counts first. A start past the end of the file gives 0.
        return std::int32_t(std::clamp<qint64>((size - from) / each, 0, count));
    };
    const auto index = [](std::vector<BbmIndexEntry> &entries, std::size_t &n, const BbmIndexEntry &e) {
        // Counting before storing puts the first record in slot 1. Records beyond the header's
        // count are still walked over but not stored, so the index never grows.
        if (++n < entries.size())
            entries[n] = e;
    };
    // Fewer than 8 bytes left cannot open a record: the body ends there.  A
    // record cut short by the end of the file keeps what it holds (its whole
    // attribute pairs, vertices and line references) and is the last one.
    bool truncated = false;
    while (!truncated && size - pos >= 8) {
        const std::int32_t tag = bytes.int32(pos);
        BbmIndexEntry e;
        e.RecordId = bytes.int32(pos + 4);
        if (tag == BbmPointTag) {
            if (size - pos < kPointRecordSize)
                break;
            e.ValueCount = bytes.int32(pos + 8);
            e.AttributeCount = bytes.int32(pos + 12);
            if (e.ValueCount < 0 || e.AttributeCount < 0)
                return; // no record can be read past counts below zero
            e.XMin = bytes.int32(pos + 16);
            e.YMin = bytes.int32(pos + 20);
            e.XMax = bytes.int32(pos + 24);
            e.YMax = bytes.int32(pos + 28);
            e.DataOffset = std::int32_t(pos + 32);
            // The counts are widened before multiplying, so large ones cannot overflow 32 bits.
            // Two attribute pairs and three values make 40 + 16 + 12 = 68 bytes.
            const qint64 length = kPointRecordSize + 8 * qint64(e.AttributeCount) + 4 * qint64(e.ValueCount);
            if (length > size - pos) {
                truncated = true;
                e.AttributeCount = present(pos + kPointRecordSize, e.AttributeCount, 8);
                e.ValueCount = present(pos + kPointRecordSize + 8 * qint64(e.AttributeCount), e.ValueCount, 4);
            }
            pos += length;
            index(PointIndex, points, e);
        } else if (tag == BbmLineTag) {
            if (size - pos < kLineRecordSize)
                break;
            e.ValueCount = bytes.int32(pos + 8);
            e.AttributeCount = bytes.int32(pos + 12);
            e.VertexCount = bytes.int32(pos + 16);
            if (e.ValueCount < 0 || e.AttributeCount < 0 || e.VertexCount < 0)
                return;
            e.XMin = bytes.int32(pos + 20);
            e.YMin = bytes.int32(pos + 24);
            e.XMax = bytes.int32(pos + 28);
            e.YMax = bytes.int32(pos + 32);
            e.DataOffset = std::int32_t(pos + 36);
            // Every vertex carries 8 bytes and its own set of values, so ValueCount multiplies
            // with VertexCount here instead of being added once as for points. Three values make a
            // vertex of 20 bytes.
            const qint64 vertex = 8 + 4 * qint64(e.ValueCount);
            const qint64 head = kLineRecordSize + 8 * qint64(e.AttributeCount);
            // Compared by division: the product of two counts read from the
            // file can pass the range of 64 bits.
            if (head > size - pos || (e.VertexCount > 0 && vertex > (size - pos - head) / e.VertexCount)) {
                // With 152 bytes left, a head of 52 and vertices of 20, five vertices fit exactly
                // (100 / 5 = 20). A count of six lands here and is cut to five. The position is
                // not advanced, as the flag ends the loop.
                truncated = true;
                const std::int32_t pairs = present(e.DataOffset, e.AttributeCount, 8);
                // Vertices follow the last attribute pair, so if pairs are missing there are none,
                // and the odd bytes left must not be taken for one. This has to come before
                // AttributeCount is overwritten, because it compares with the count from the file.
                e.VertexCount = pairs < e.AttributeCount
                    ? 0 : present(e.DataOffset + 8 * qint64(pairs), e.VertexCount, vertex);
                e.AttributeCount = pairs;
            } else {
                pos += head + qint64(e.VertexCount) * vertex;
            }
            index(LineIndex, lines, e);
        } else if (tag == BbmAreaTag) {
            if (size - pos < kAreaRecordSize)
                break;
            e.ValueCount = bytes.int32(pos + 8);
            e.AttributeCount = bytes.int32(pos + 12);
            e.LineCount = bytes.int32(pos + 16);
            if (e.ValueCount < 0 || e.AttributeCount < 0 || e.LineCount < 0)
                return;
            e.DataOffset = std::int32_t(pos + 20);
            // Three counts below 2^31, each times 8 or 4, stay far within 64 bits, so a plain sum
            // is enough here, unlike the product of two counts for lines.
            const qint64 length = kAreaRecordSize + 8 * qint64(e.AttributeCount) + 4 * qint64(e.LineCount)
                + 4 * qint64(e.ValueCount);
            if (length > size - pos) {
                truncated = true;
                const std::int32_t pairs = present(e.DataOffset, e.AttributeCount, 8);
                // Line references come after all the pairs, so the rule for vertices applies: a
                // missing pair means no references.
                e.LineCount = pairs < e.AttributeCount ? 0 : present(e.DataOffset + 8 * qint64(pairs), e.LineCount, 4);
                e.AttributeCount = pairs;
            }
            pos += length;
            index(AreaIndex, areas, e);
        } else {
            // Any other tag ends the body; the colour is not set.
            return;
        }
    }
    // The end of the file is reached: the data type gives the colour.
    if (DataType == BbmLineGraph) {
        // Only line graphs take their colour from the description, whose first four bytes must
        // match exactly, capitals included; anything else gives 0. Data types named in neither
        // branch keep the colour they had.
        const QByteArray category = Description.left(4);
        if (category == "HYDR")
            MapColor = rgbColor(0, 192, 192);
        else if (category == "ROAD")
            MapColor = paletteColor(2);
        else if (category == "MISC")
            MapColor = paletteColor(3);
        else if (category == "HYPS")
            MapColor = paletteColor(6);
        else
            MapColor = 0;
    } else if (DataType == BbmMinorCodeColor || DataType == BbmDrawAll) {
        MapColor = 0;
    }
}

// An empty result means that the user has already been told, so a caller can stop without a
// message of its own.
QString BBMap::connectedPath(Prompter &prompter) const
{
    if (Connected)
        return FilePath;
    prompter.message(QStringLiteral("Cannot access map -- not connected"), MsgButtons::Ok, MsgIcon::Critical,
                     QStringLiteral("Not Connected"));
    return QString();
}

QString BBMap::headerText() const
{
    // Lines end in a carriage return alone, without a line feed.
    const QString cr = QStringLiteral("\r");
    QString t;
    t += QStringLiteral("Filename:         ") + FilePath + cr;
    t += QStringLiteral("Version:          ") + versionText() + cr;
    t += QStringLiteral("Title:            ") + QString::fromLatin1(Title) + cr;
    t += QStringLiteral("Source:           ") + QString::fromLatin1(Source) + cr;
    t += QStringLiteral("Description:      ") + QString::fromLatin1(Description) + cr;
    t += QStringLiteral("Data type:        ") + signedWord(DataType) + cr;
    t += QStringLiteral("Projection:       ") + signedWord(Projection) + cr;
    t += QStringLiteral("Multiplier:       ") + signedWord(Multiplier) + cr;
    if (DataType == BbmVectorStream) {
        t += QStringLiteral("Logical Pixels X: ") + signedWord(LogicalPixelsX) + cr;
        t += QStringLiteral("Logical Pixels Y: ") + signedWord(LogicalPixelsY) + cr;
    } else {
        // These are the counts as the header states them, not the bounded index sizes, so a
        // damaged count is shown unchanged.
        t += QStringLiteral("Number of Points: ") + signedWord(NumberOfPoints) + cr;
        t += QStringLiteral("Number of Lines:  ") + signedWord(NumberOfLines) + cr;
        t += QStringLiteral("Number of Areas:  ") + signedWord(NumberOfAreas) + cr;
    }
    t += QStringLiteral("Bounding box") + cr;
    t += QStringLiteral("             X1:  ") + signedWord(X1) + cr;
    t += QStringLiteral("             Y1:  ") + signedWord(Y1) + cr;
    t += QStringLiteral("             X2:  ") + signedWord(X2) + cr;
    t += QStringLiteral("             Y2:  ") + signedWord(Y2) + cr;
    return t;
}

void BBMap::ShowInfo(Prompter &prompter) const
{
    prompter.message(headerText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("BBM File Header"));
}

bool BBMContainsPoint(double x, double y, const BBMap &map)
{
    // Both edges belong to the map, so a point on a border shared by two maps lies in both.
    if (map.Bottom() <= y && y <= map.Top())
        return map.Left() <= x && x <= map.Right();
    return false;
}

} // namespace quarn
