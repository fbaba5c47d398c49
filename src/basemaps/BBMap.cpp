#include "basemaps/BBMap.h"

#include "basemaps/BbmBytes.h"

#include <QFile>

namespace quarn {

namespace {

const QString kFileErrorTitle = QStringLiteral("BBM file error!");

QString signedWord(std::int32_t value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// The smallest size of each kind of record, with no pairs, vertices or values.
constexpr qint64 kPointRecordSize = 40;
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
    const auto damaged = [&](const QString &what) {
        prompter.message(QStringLiteral("The BBM file ") + path + QStringLiteral(" is damaged: ") + what
                             + QStringLiteral(". It cannot be used as a base map."),
                         MsgButtons::Ok, MsgIcon::Critical, kFileErrorTitle);
    };
    if (size < kBbmHeaderSize) {
        damaged(QStringLiteral("its header is incomplete"));
        return;
    }
    const uchar *data = file.map(0, size);
    QByteArray copy;
    if (!data) {
        copy = file.readAll();
        copy.prepend(magic);
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    BbmBytes bytes(data, size);
    VersionMajor = bytes.int32(4);
    VersionMinor = bytes.int32(8);
    VersionRevision = bytes.int32(12);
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
    PointIndex.clear();
    LineIndex.clear();
    AreaIndex.clear();
    if (DataType == BbmVectorStream) {
        LogicalPixelsX = bytes.int32(268);
        LogicalPixelsY = bytes.int32(272);
        NumberOfPoints = NumberOfLines = NumberOfAreas = 0;
    } else {
        NumberOfPoints = bytes.int32(268);
        NumberOfLines = bytes.int32(272);
        NumberOfAreas = bytes.int32(276);
        if (NumberOfPoints < 0 || NumberOfLines < 0 || NumberOfAreas < 0) {
            damaged(QStringLiteral("its header gives a negative number of records"));
            return;
        }
        // Every record takes at least its fixed part: counts the body cannot
        // hold are refused before the indexes are made.
        const qint64 least = NumberOfPoints * kPointRecordSize + NumberOfLines * kLineRecordSize
            + NumberOfAreas * kAreaRecordSize;
        if (least > size - kBbmHeaderSize) {
            damaged(QStringLiteral("its header counts more records than the file holds"));
            return;
        }
        PointIndex.assign(std::size_t(NumberOfPoints) + 1, BbmIndexEntry{});
        LineIndex.assign(std::size_t(NumberOfLines) + 1, BbmIndexEntry{});
        AreaIndex.assign(std::size_t(NumberOfAreas) + 1, BbmIndexEntry{});
        QString damage;
        if (!scanRecords(data, size, damage)) {
            PointIndex.clear();
            LineIndex.clear();
            AreaIndex.clear();
            damaged(damage);
            return;
        }
    }
    Connected = true;
    FilePath = path;
}

bool BBMap::scanRecords(const uchar *data, qint64 size, QString &damage)
{
    BbmBytes bytes(data, size);
    qint64 pos = kBbmHeaderSize;
    std::size_t points = 0, lines = 0, areas = 0;
    const auto pastTheEnd = [&] {
        damage = QStringLiteral("a record at byte ") + QString::number(pos) + QStringLiteral(" runs past the end of the file");
        return false;
    };
    const auto fits = [&](qint64 length) { return length <= size - pos || pastTheEnd(); };
    const auto counts = [&](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t v : values) {
            if (v < 0) {
                damage = QStringLiteral("a record at byte ") + QString::number(pos) + QStringLiteral(" has a negative count");
                return false;
            }
        }
        return true;
    };
    // Fewer than 8 bytes left cannot open a record: the body ends there.
    while (size - pos >= 8) {
        const std::int32_t tag = bytes.int32(pos);
        BbmIndexEntry e;
        e.RecordId = bytes.int32(pos + 4);
        if (tag == BbmPointTag) {
            if (!fits(kPointRecordSize))
                return false;
            e.ValueCount = bytes.int32(pos + 8);
            e.AttributeCount = bytes.int32(pos + 12);
            if (!counts({e.ValueCount, e.AttributeCount}))
                return false;
            e.XMin = bytes.int32(pos + 16);
            e.YMin = bytes.int32(pos + 20);
            e.XMax = bytes.int32(pos + 24);
            e.YMax = bytes.int32(pos + 28);
            e.DataOffset = std::int32_t(pos + 32);
            if (!fits(kPointRecordSize + 8 * qint64(e.AttributeCount) + 4 * qint64(e.ValueCount)))
                return false;
            pos += kPointRecordSize + 8 * qint64(e.AttributeCount) + 4 * qint64(e.ValueCount);
            if (++points < PointIndex.size())
                PointIndex[points] = e;
        } else if (tag == BbmLineTag) {
            if (!fits(kLineRecordSize))
                return false;
            e.ValueCount = bytes.int32(pos + 8);
            e.AttributeCount = bytes.int32(pos + 12);
            e.VertexCount = bytes.int32(pos + 16);
            if (!counts({e.ValueCount, e.AttributeCount, e.VertexCount}))
                return false;
            e.XMin = bytes.int32(pos + 20);
            e.YMin = bytes.int32(pos + 24);
            e.XMax = bytes.int32(pos + 28);
            e.YMax = bytes.int32(pos + 32);
            e.DataOffset = std::int32_t(pos + 36);
            const qint64 head = kLineRecordSize + 8 * qint64(e.AttributeCount);
            const qint64 perVertex = 8 + 4 * qint64(e.ValueCount);
            if (!fits(head))
                return false;
            // Compared by division: the product of two counts read from the
            // file can pass the range of 64 bits.
            if (e.VertexCount > 0 && perVertex > (size - pos - head) / e.VertexCount)
                return pastTheEnd();
            pos += head + qint64(e.VertexCount) * perVertex;
            if (++lines < LineIndex.size())
                LineIndex[lines] = e;
        } else if (tag == BbmAreaTag) {
            if (!fits(kAreaRecordSize))
                return false;
            e.ValueCount = bytes.int32(pos + 8);
            e.AttributeCount = bytes.int32(pos + 12);
            e.LineCount = bytes.int32(pos + 16);
            if (!counts({e.ValueCount, e.AttributeCount, e.LineCount}))
                return false;
            e.DataOffset = std::int32_t(pos + 20);
            const qint64 length = kAreaRecordSize + 8 * qint64(e.AttributeCount) + 4 * qint64(e.LineCount)
                + 4 * qint64(e.ValueCount);
            if (!fits(length))
                return false;
            pos += length;
            if (++areas < AreaIndex.size())
                AreaIndex[areas] = e;
        } else {
            // Any other tag ends the body; the colour is not set.
            return true;
        }
    }
    if (DataType == BbmLineGraph) {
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
    return true;
}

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
    if (map.Bottom() <= y && y <= map.Top())
        return map.Left() <= x && x <= map.Right();
    return false;
}

} // namespace quarn
