/*
 * Checks how BBMap reads BBM map files: what it indexes, which files it refuses, and what it
 * derives from the header. A test typically builds a file with BbmWriter, saves it in the
 * fixture's temporary folder, connects a fresh BBMap to it and looks at the indexes, edges, colour
 * or header text. Boxes are the second thing watched: one that a test expects is scripted before
 * the call that raises it. Expected offsets and counts follow from BbmWriter's layout, so a change
 * there has to be matched here.
 */
#include "basemaps/BBMap.h"

#include "BaseMapFixtures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

const QString kError = QStringLiteral("BBM file error!");

// GoogleTest builds a new fixture object for each test, so neither the folder nor the prompter's
// script carries over. Within a test, path() without an argument names the same file each time,
// and the loops rely on a later write replacing the earlier file.
class BBMapTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString path(const QString &name = QStringLiteral("map.bbm")) const { return dir.filePath(name); }
};

// The two lines stand first and last in the body, yet take slots 1 and 2 of LineIndex. Slot 0 of
// each index is a placeholder, which is why two lines give size 3 and one point gives size 2.
TEST_F(BBMapTest, ConnectsAndIndexesRecordsOfEachKindInFileOrder)
{
    BbmWriter w;
    w.x1 = 100, w.y1 = 200, w.x2 = 5100, w.y2 = 10200;
    w.addLine({{0, 0}, {10, 10}}, {{50, 412}}, 1);
    w.addPoint({5, 6}, {{1, 2}});
    w.addArea({1, -2, 0}, {{50, 101}});
    w.addLine({{20, 20}, {30, 30}, {40, 40}}, {});
    w.write(path());

    BBMap map;
    map.connect(path(), prompter);
    ASSERT_TRUE(map.isConnected());
    EXPECT_EQ(map.Fname(), path());
    // Edges are the stored integers divided by the writer's default multiplier of 100: x2 = 5100
    // becomes 51.0 and y2 = 10200 becomes 102.0.
    EXPECT_DOUBLE_EQ(map.Left(), 1.0);
    EXPECT_DOUBLE_EQ(map.Bottom(), 2.0);
    EXPECT_DOUBLE_EQ(map.Right(), 51.0);
    EXPECT_DOUBLE_EQ(map.Top(), 102.0);
    ASSERT_EQ(map.LineIndex.size(), 3u);
    ASSERT_EQ(map.PointIndex.size(), 2u);
    ASSERT_EQ(map.AreaIndex.size(), 2u);
    // DataOffset points past the record's fixed head, not at its tag. The header takes 296 bytes
    // and a line's nine head words take 36, so the first line's data begin at byte 332.
    EXPECT_EQ(map.LineIndex[1].DataOffset, 296 + 36);
    EXPECT_EQ(map.LineIndex[1].VertexCount, 2);
    EXPECT_EQ(map.LineIndex[1].ValueCount, 1);
    EXPECT_EQ(map.LineIndex[2].VertexCount, 3);
    EXPECT_EQ(map.LineIndex[2].XMax, 40);
    EXPECT_EQ(map.PointIndex[1].AttributeCount, 1);
    // The closing 0 counts as a reference, so {1, -2, 0} gives 3. An area record stores no
    // bounding box, which leaves XMax at 0.
    EXPECT_EQ(map.AreaIndex[1].LineCount, 3);
    EXPECT_EQ(map.AreaIndex[1].XMax, 0);
    EXPECT_EQ(map.LineIndex[0].DataOffset, 0);
}

TEST_F(BBMapTest, HeaderOnlyFileIsAnEmptyRecordMap)
{
    BbmWriter w;
    w.write(path());
    // Magic, version, three texts and ten number words: 4 + 12 + 240 + 40 = 296.
    ASSERT_EQ(QFile(path()).size(), 296);
    BBMap map;
    map.connect(path(), prompter);
    EXPECT_TRUE(map.isConnected());
    EXPECT_EQ(map.LineIndex.size(), 1u);
}

TEST_F(BBMapTest, MissingFileStaysUnconnectedQuietlyAndSaysSoWhenAsked)
{
    BBMap map;
    map.connect(path(QStringLiteral("none.bbm")), prompter);
    EXPECT_FALSE(map.isConnected());
    EXPECT_TRUE(map.Fname().isEmpty());
    EXPECT_DOUBLE_EQ(map.Left(), 0.0);
    prompter.expectMessage(QStringLiteral("Not Connected"), QStringLiteral("Cannot access map -- not connected"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_TRUE(map.connectedPath(prompter).isEmpty());
}

TEST_F(BBMapTest, WrongMagicIsRefusedWithTheCharactersRead)
{
    BbmWriter w;
    w.magic = "*bbm";
    w.write(path());
    prompter.expectMessage(kError, QStringLiteral("Illegal BBM file header found in file ") + path() + QStringLiteral(" --*bbm"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    BBMap map;
    map.connect(path(), prompter);
    EXPECT_FALSE(map.isConnected());
}

TEST_F(BBMapTest, VersionsAreTestedWordByWord)
{
    struct Case
    {
        std::int32_t major, minor, revision;
        bool accepted;
        const char *text;
    };
    // Accepted rows keep the three words at or below 1, 0 and 2; each refused row passes exactly
    // one of these limits. {1, 0, 3} fails by its revision alone, while the negative words of {-1,
    // -5, -2} do no harm.
    const Case cases[] = {
        {1, 0, 0, true, ""},          {1, 0, 2, true, ""},          {0, 0, 0, true, ""},
        {-1, -5, -2, true, ""},       {1, 0, 3, false, " 1. 0. 3"}, {1, 1, 0, false, " 1. 1. 0"},
        {2, 0, 0, false, " 2. 0. 0"},
    };
    for (const Case &c : cases) {
        BbmWriter w;
        w.version[0] = c.major, w.version[1] = c.minor, w.version[2] = c.revision;
        w.write(path());
        if (!c.accepted)
            prompter.expectMessage(kError, QStringLiteral("Illegal BBM version found in file ") + path() + QStringLiteral(": ")
                                               + QLatin1String(c.text),
                                   MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
        BBMap map;
        map.connect(path(), prompter);
        EXPECT_EQ(map.isConnected(), c.accepted) << c.major << c.minor << c.revision;
    }
}

TEST_F(BBMapTest, ColourOfLineGraphMapsComesFromTheCategoryExactly)
{
    const std::pair<const char *, ColorRef> cases[] = {
        {"HYDROGRAPHY", rgbColor(0, 192, 192)}, {"Hydrography", 0}, {"ROADS", rgbColor(0, 128, 0)},
        {"MISC", rgbColor(0, 128, 128)},      {"HYPS", rgbColor(128, 128, 0)}, {"RAIL", 0}};
    for (const auto &[description, color] : cases) {
        BbmWriter w;
        w.dataType = -100000;
        w.description = description;
        w.write(path());
        BBMap map;
        // A colour set beforehand shows that connecting replaces it, even with 0 when the category
        // has no colour.
        map.setColor(rgbColor(1, 2, 3));
        map.connect(path(), prompter);
        EXPECT_EQ(map.color(), color) << description;
    }
}

TEST_F(BBMapTest, AStrayTagEndsTheBodyAndKeepsTheColour)
{
    BbmWriter w;
    w.dataType = -100000;
    w.description = "ROAD";
    w.addLine({{0, 0}, {1, 1}}, {{170, 201}});
    // The tag separates two line records: the first is indexed, the second is not reached. Its
    // slot exists all the same, because the index is sized from the header count of 2, and keeps
    // offset 0.
    w.addTag(0);
    w.addLine({{0, 0}, {1, 1}}, {{170, 201}});
    w.lines = 2;
    w.write(path());
    BBMap map;
    map.connect(path(), prompter);
    ASSERT_TRUE(map.isConnected());
    EXPECT_EQ(map.color(), 0);
    EXPECT_NE(map.LineIndex[1].DataOffset, 0);
    EXPECT_EQ(map.LineIndex[2].DataOffset, 0);
}

// A damaged file gives what it holds, without a box: header counts are
// bounded by what the body can hold, a record cut short by the end of the
// file keeps its whole vertices, and a file too short for its header stays
// unconnected.  The prompter has no script: any box fails the test.
TEST_F(BBMapTest, DamagedFilesGiveWhatTheyHoldWithoutABox)
{
    // The QFile is closed when the lambda returns, so the bytes are on disk before connect() reads
    // them.
    const auto writeBytes = [&](const QByteArray &bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    {
        BbmWriter w;
        w.lines = 1000000; // more records than the file could hold
        w.points = -5;
        // Head, pair and two vertices make a body of 36 + 8 + 16 = 60 bytes. A second line cannot
        // fit, as its head alone needs 36, so the claimed million shrinks to 1, plus the
        // placeholder.
        w.addLine({{0, 0}, {1, 1}}, {{1, 1}});
        w.write(path());
        BBMap map;
        map.connect(path(), prompter);
        ASSERT_TRUE(map.isConnected());
        EXPECT_EQ(map.LineIndex.size(), 2u); // one line record fits the body
        EXPECT_EQ(map.LineIndex[1].VertexCount, 2);
        EXPECT_EQ(map.PointIndex.size(), 1u);
    }
    {
        BbmWriter w;
        w.dataType = -100000;
        w.description = "HYDR";
        w.addLine({{0, 0}, {1, 1}, {2, 2}}, {{1, 1}});
        QByteArray bytes = w.bytes();
        bytes.chop(4); // the last vertex is cut short
        writeBytes(bytes);
        BBMap map;
        map.connect(path(), prompter);
        ASSERT_TRUE(map.isConnected());
        ASSERT_EQ(map.LineIndex.size(), 2u);
        EXPECT_EQ(map.LineIndex[1].VertexCount, 2);
        EXPECT_EQ(map.LineIndex[1].AttributeCount, 1);
        EXPECT_EQ(map.color(), rgbColor(0, 192, 192)); // the end of the file was reached
    }
    {
        BbmWriter w;
        w.addArea({1, 2, 3, 0}, {{50, 101}, {50, 105}});
        QByteArray bytes = w.bytes();
        bytes.chop(12); // the references 2, 3 and 0 are missing
        writeBytes(bytes);
        BBMap map;
        map.connect(path(), prompter);
        ASSERT_TRUE(map.isConnected());
        // Attribute pairs come before the references in the record, so both survive the cut.
        EXPECT_EQ(map.AreaIndex[1].AttributeCount, 2);
        EXPECT_EQ(map.AreaIndex[1].LineCount, 1);
    }
    {
        // Vertex and value counts whose product passes 64 bits (a fuzzing
        // finding: the record's length overflowed): the record holds no
        // whole vertex and is the last one.
        BbmWriter w;
        w.addLine({{0, 0}, {1, 1}}, {{1, 1}});
        QByteArray bytes = w.bytes();
        const auto put = [&bytes](int at, std::int32_t value) {
            for (int k = 0; k < 4; ++k)
                bytes[at + k] = char((value >> (8 * k)) & 0xFF);
        };
        // One vertex would take 8 + 4 * 0x7FFFFFFF = 2^33 + 4 bytes. Times 0x7FFFFFFF vertices
        // that is 2^64 - 4, more than a signed 64-bit length can hold.
        put(296 + 8, 0x7FFFFFFF);  // values per vertex
        put(296 + 16, 0x7FFFFFFF); // vertices
        writeBytes(bytes);
        BBMap map;
        map.connect(path(), prompter);
        ASSERT_TRUE(map.isConnected());
        ASSERT_EQ(map.LineIndex.size(), 2u);
        EXPECT_EQ(map.LineIndex[1].VertexCount, 0);
    }
    {
        writeBytes(BbmWriter().bytes().left(100));
        BBMap map;
        map.connect(path(), prompter);
        EXPECT_FALSE(map.isConnected());
    }
    EXPECT_TRUE(prompter.records().isEmpty());
}

// Any header and any body words: connecting never crashes and never reads
// past the file; whatever it accepts has indexes inside the file.
TEST_F(BBMapTest, FuzzedHeadersAndBodiesNeverCrash)
{
    // The fixed seed yields the same 800 files on each run, so a failing round can be repeated.
    QRandomGenerator rng(20261217);
    BbmWriter w;
    w.addLine({{0, 0}, {100, 100}}, {{50, 412}}, 1);
    w.addPoint({5, 5}, {{1, 1}});
    w.addArea({1, 0}, {{50, 101}});
    const QByteArray good = w.bytes();
    for (int round = 0; round < 800; ++round) {
        QByteArray bytes = good;
        const int flips = 1 + int(rng.bounded(8));
        for (int i = 0; i < flips; ++i) {
            const int at = int(rng.bounded(quint32(bytes.size())));
            // Favour the words that size things: counts and record counts.
            const std::int32_t word = rng.bounded(4) == 0 ? std::int32_t(rng.generate()) : std::int32_t(rng.bounded(200)) - 100;
            // The test on at + 4 keeps the whole word inside the array once at is rounded down to
            // a multiple of 4. Rounding lines it up with the file's words: at = 298 replaces bytes
            // 296 to 299, the first record's tag.
            if (at + 4 <= bytes.size() && rng.bounded(2) == 0)
                qToLittleEndian(word, bytes.data() + (at & ~3));
            else
                bytes[at] = char(rng.generate());
        }
        if (rng.bounded(5) == 0)
            bytes.truncate(int(rng.bounded(quint32(bytes.size()))));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closed by hand because f lives until the round ends, while connect() needs the bytes on
        // disk.
        f.close();
        QuietPrompter quiet;
        BBMap map;
        map.connect(path(), quiet);
        if (!map.isConnected())
            continue;
        // An offset equal to the file size is allowed, since a record may end right after its
        // head.
        for (const auto *index : {&map.PointIndex, &map.LineIndex, &map.AreaIndex})
            for (const BbmIndexEntry &e : *index)
                EXPECT_LE(e.DataOffset, bytes.size());
    }
}

TEST_F(BBMapTest, HeaderBoxListsTheFieldsLineByLine)
{
    BbmWriter w;
    w.title = "T";
    w.projection = 15;
    w.x1 = -5;
    w.addPoint({1, 1});
    w.write(path());
    BBMap map;
    map.connect(path(), prompter);
    // The text separates its lines with a lone carriage return. Numbers keep a blank in the place
    // of the sign, so 15 has one more space before it than -5.
    const QStringList lines = map.headerText().split(QLatin1Char('\r'));
    EXPECT_EQ(lines[0], QStringLiteral("Filename:         ") + path());
    EXPECT_EQ(lines[1], QStringLiteral("Version:           1. 0. 0"));
    EXPECT_EQ(lines[2], QStringLiteral("Title:            T") + QString(79, QLatin1Char(' ')));
    EXPECT_EQ(lines[5], QStringLiteral("Data type:        -100005"));
    EXPECT_EQ(lines[6], QStringLiteral("Projection:        15"));
    EXPECT_EQ(lines[8], QStringLiteral("Number of Points:  1"));
    EXPECT_EQ(lines[11], QStringLiteral("Bounding box"));
    EXPECT_EQ(lines[12], QStringLiteral("             X1:  -5"));
}

TEST_F(BBMapTest, MapOfOnePointWithoutMultiplierHasEdgesAtZero)
{
    BbmWriter w;
    // With multiplier 0 there is nothing to divide by: the edges come out as 0 although the
    // corners are 500 and 700.
    w.multiplier = 0;
    w.x1 = w.x2 = 500;
    w.y1 = w.y2 = 700;
    w.addPoint({500, 700}, {{1, 1}});
    w.write(path());
    BBMap map;
    map.connect(path(), prompter);
    ASSERT_TRUE(map.isConnected());
    EXPECT_DOUBLE_EQ(map.Left(), 0.0);
    EXPECT_DOUBLE_EQ(map.Top(), 0.0);
}

TEST_F(BBMapTest, ContainsPointIncludesEdgesAndCorners)
{
    BbmWriter w;
    // The multiplier of 100 makes this box 0 to 10 by 0 to 20 in map units, which BBMContainsPoint
    // takes. (10, 20) is thus a corner, and 10.001 lies just outside.
    w.x1 = 0, w.y1 = 0, w.x2 = 1000, w.y2 = 2000;
    w.write(path());
    BBMap map;
    map.connect(path(), prompter);
    EXPECT_TRUE(BBMContainsPoint(10, 20, map));
    EXPECT_TRUE(BBMContainsPoint(0, 0, map));
    EXPECT_TRUE(BBMContainsPoint(5, 10, map));
    EXPECT_FALSE(BBMContainsPoint(10.001, 5, map));
    EXPECT_FALSE(BBMContainsPoint(5, -0.001, map));
}

} // namespace
} // namespace quarn::test
