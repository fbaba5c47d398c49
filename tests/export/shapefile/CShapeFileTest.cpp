// The shapefile pair: the bytes of headers, records and index entries as the
// writer leaves them, the refusals of Add and SetFileSpec, reading records
// back, and shapelib's shpdump and GDAL's ogrinfo reading what was written.

#include "export/shapefile/CMultiPoint.h"
#include "export/shapefile/CPolyLine.h"
#include "export/shapefile/CPolygon.h"
#include "export/shapefile/CShapeFile.h"
#include "export/shapefile/ShapeError.h"

#include "ShapeTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace quarn;
using namespace quarn::test;

namespace {

// Builds a part with its points in the order given. Order matters to the callers, because they
// compare part indexes and read points back by position.
std::shared_ptr<CPart> part(std::initializer_list<std::pair<double, double>> points)
{
    auto p = std::make_shared<CPart>();
    for (const auto &[x, y] : points)
        p->Add(std::make_shared<CPoint>(x, y));
    return p;
}

// Runs the work and hands back a copy of the ShapeError it throws, so that number, source and
// description can be checked one by one. If nothing is thrown, the test is marked as failed and a
// blank error comes back, which lets the caller's remaining checks run. Exceptions of other types
// pass through.
ShapeError failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ShapeError &e) {
        return e;
    }
    ADD_FAILURE() << "no failure";
    return ShapeError(0, QString(), QString());
}

// GoogleTest builds a new fixture for each test, so each has its own temporary folder and file
// names such as "lines.shp" can be used again without clashing.
class CShapeFileTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return mDir.filePath(QString::fromLatin1(name)); }
    CFileName spec(const char *name) const
    {
        CFileName f;
        f.SetFileSpec(path(name));
        return f;
    }
    // The four box doubles of a header.
    static void expectBox(const QByteArray &header, double xmin, double ymin, double xmax, double ymax)
    {
        EXPECT_EQ(doubleAt(header, 36), xmin);
        EXPECT_EQ(doubleAt(header, 44), ymin);
        EXPECT_EQ(doubleAt(header, 52), xmax);
        EXPECT_EQ(doubleAt(header, 60), ymax);
    }

    QTemporaryDir mDir;
};

} // namespace

TEST_F(CShapeFileTest, EmptyPointPairHoldsTwoHeaders)
{
    CShapeFile shapes;
    shapes.SetFileSpec(spec("empty.shp"), CShapeFile::CreateIt, 1);
    EXPECT_EQ(shapes.Count(), 0);
    EXPECT_EQ(shapes.FileType(), 1);
    shapes.Close();
    // The pieces add up to 4 + 20 + 12 + 64 = 100 bytes. Integers come in both byte orders: the
    // file code and the length are big-endian, where 0x32 is 50 words of 16 bits, while the
    // version 1000 (e8030000) and the shape type 1 are little-endian. The box stays zero as long
    // as there is no shape.
    const QByteArray header = hexBytes("0000270a") + QByteArray(20, '\0') + hexBytes("00000032e803000001000000") +
                              QByteArray(64, '\0');
    EXPECT_EQ(fileBytes(path("empty.shp")), header);
    // With no records, main file and index have the same length of 50 words, so their headers are
    // equal byte for byte.
    EXPECT_EQ(fileBytes(path("empty.shx")), header);
}

TEST_F(CShapeFileTest, PointRecordsAndTheGrowingBox)
{
    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("wells.shp"), CShapeFile::CreateIt, 1);
        CPoint p(3, 4);
        shapes.Add(&p);
        EXPECT_EQ(shapes.Count(), 1);
        // The first shape replaces the zero box and is not merged with it; otherwise Left would be
        // 0 here and not 3.
        EXPECT_EQ(shapes.Left(), 3);
        EXPECT_EQ(shapes.Right(), 3);
        EXPECT_EQ(shapes.Top(), 4);
        EXPECT_EQ(shapes.Bottom(), 4);
        shapes.Close();
    }
    QByteArray shp = fileBytes(path("wells.shp"));
    QByteArray shx = fileBytes(path("wells.shx"));
    // The main file is 100 header bytes, 8 of record header and 20 of content (type 4, two doubles
    // 16). The index is 100 plus one entry of 8.
    ASSERT_EQ(shp.size(), 128);
    ASSERT_EQ(shx.size(), 108);
    // Record number 1 and content length 10 words (20 bytes) are big-endian; the shape type and
    // the doubles 3 and 4 are little-endian.
    EXPECT_EQ(shp.mid(100), hexBytes("00000001" "0000000a" "01000000" "0000000000000840" "0000000000001040"));
    EXPECT_EQ(bigEndianAt(shp, 24), 64);
    // The index entry repeats the content length and gives the record's offset in words: 50, which
    // is byte 100.
    EXPECT_EQ(shx.mid(100), hexBytes("00000032" "0000000a"));
    EXPECT_EQ(bigEndianAt(shx, 24), 54);
    expectBox(shp, 3, 4, 3, 4);
    expectBox(shx, 3, 4, 3, 4);

    // Appending to the pair opened again.
    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("wells.shp"), CShapeFile::OpenIt);
        EXPECT_EQ(shapes.Count(), 1);
        // The box comes from the stored header when a pair is opened, which is what lets a later
        // Add widen it without reading the old records.
        EXPECT_EQ(shapes.Left(), 3);
        CPoint a(1, 9);
        shapes.Add(&a);
        shapes.Close();
    }
    // Adding (1,9) to the box (3,4)-(3,4) moves the left edge to 1 and the top to 9, while the
    // other two edges stay.
    expectBox(fileBytes(path("wells.shp")), 1, 4, 3, 9);
    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("wells.shp"), CShapeFile::OpenIt);
        // This point lies inside the box, so the four values must come through another open, add
        // and close unchanged.
        CPoint b(2, 5);
        shapes.Add(&b);
        shapes.Close();
        // The count can still be asked for after Close.
        EXPECT_EQ(shapes.Count(), 3);
    }
    shp = fileBytes(path("wells.shp"));
    shx = fileBytes(path("wells.shx"));
    expectBox(shp, 1, 4, 3, 9);
    expectBox(shx, 1, 4, 3, 9);
    // Three entries of 4 words follow the 50 words of the header, giving 62.
    EXPECT_EQ(bigEndianAt(shx, 24), 62);
    // Each point record takes 4 words of header and 10 of content. The third therefore starts at
    // word 78, and its entry is at byte 100 + 2 * 8 of the index.
    EXPECT_EQ(bigEndianAt(shx, 100 + 16), 50 + 2 * 14); // third record's offset
}

TEST_F(CShapeFileTest, PolylinePartsNullRecordsAndOpenRings)
{
    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("lines.shp"), CShapeFile::CreateIt, 3);
        CPolyLine two;
        two.Add(part({{0, 0}, {1, 1}, {2, 0}}));
        two.Add(part({{5, 5}, {6, 7}}));
        shapes.Add(&two);
        CPolyLine empty;
        // Marking the shape null is what makes it a null record; a polyline with no parts and no
        // such mark is refused by Add.
        empty.MakeNull(true);
        shapes.Add(&empty);
        CPolyLine gaps;
        gaps.Add(part({{10, 10}, {11, 11}}));
        // The part without points stays in the record and counts as a part. Its start index equals
        // that of the part after it, hence 0, 2, 2.
        gaps.Add(std::make_shared<CPart>());
        gaps.Add(part({{12, 12}, {13, 13}, {14, 10}}));
        shapes.Add(&gaps);
        shapes.Close();
    }
    const QByteArray shp = fileBytes(path("lines.shp"));
    const QByteArray shx = fileBytes(path("lines.shx"));
    // Record 1: content (44 + 8 + 80) / 2 = 66 words, part index 0 and 3.
    EXPECT_EQ(bigEndianAt(shp, 104), 66);
    EXPECT_EQ(littleEndianAt(shp, 108), 3);
    EXPECT_EQ(littleEndianAt(shp, 108 + 36), 2);
    EXPECT_EQ(littleEndianAt(shp, 108 + 40), 5);
    EXPECT_EQ(littleEndianAt(shp, 108 + 44), 0);
    EXPECT_EQ(littleEndianAt(shp, 108 + 48), 3);
    // Record 2, null: content length 2 words, four zero bytes.
    const int second = 108 + 132 + 8;
    EXPECT_EQ(bigEndianAt(shp, second - 8), 2);
    EXPECT_EQ(bigEndianAt(shp, second - 4), 2);
    EXPECT_EQ(shp.mid(second, 4), QByteArray(4, '\0'));
    // Record 3: 3 parts, 5 points, part index 0, 2, 2.
    const int third = second + 4 + 8;
    EXPECT_EQ(littleEndianAt(shp, third + 36), 3);
    EXPECT_EQ(littleEndianAt(shp, third + 40), 5);
    EXPECT_EQ(littleEndianAt(shp, third + 44), 0);
    EXPECT_EQ(littleEndianAt(shp, third + 48), 2);
    EXPECT_EQ(littleEndianAt(shp, third + 52), 2);
    // Lengths and the index agree; the null record adds nothing to the box.
    EXPECT_EQ(bigEndianAt(shp, 24) * 2, shp.size());
    EXPECT_EQ(bigEndianAt(shx, 24), 50 + 4 * 3);
    // The second index entry starts at byte 108 and must give word 120, which is byte 240 of the
    // main file.
    EXPECT_EQ(bigEndianAt(shx, 108), (second - 8) / 2);
    // The box joins all parts of records 1 and 3: the largest x is 14 and the largest y is 13, and
    // these come from two different points of the same part.
    expectBox(shp, 0, 0, 14, 13);

    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("zone.shp"), CShapeFile::CreateIt, 5);
        CPolygon closed, open;
        closed.Add(part({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
        open.Add(part({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
        shapes.Add(&closed);
        shapes.Add(&open);
        shapes.Close();
    }
    const QByteArray zone = fileBytes(path("zone.shp"));
    // Five points in one ring take 44 + 4 + 80 = 128 bytes, or 64 words.
    EXPECT_EQ(bigEndianAt(zone, 104), 64);
    // The second record begins at 100 + 8 + 128, with its length 4 bytes further on. Four points
    // give 44 + 4 + 64 = 112 bytes, or 56 words; a closing point added by the writer would make it
    // 64.
    EXPECT_EQ(bigEndianAt(zone, 100 + 8 + 128 + 4), 56); // written as given: four points
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {path("zone.shp")});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Polygon   # of Shapes: 2"))) << dump.out.toStdString();
}

// Whether a shape is refused for its kind or for its content, the count and the bytes of the main
// file must stay as they were after creation.
TEST_F(CShapeFileTest, RefusedShapesWriteNothing)
{
    CShapeFile shapes;
    shapes.SetFileSpec(spec("lines.shp"), CShapeFile::CreateIt, 3);
    // These bytes are read while the pair is still open, so the comparison after Close also shows
    // that SetFileSpec has already put a full header on disk.
    const QByteArray before = fileBytes(path("lines.shp"));
    CPolygon polygon;
    polygon.Add(part({{0, 0}, {1, 1}}));
    CRect rect;
    CPoint point;
    CMultiPoint points;
    struct Row
    {
        const IShape *shape;
        int number;
        const char *description;
    };
    // Two refusals are told apart: a shape of a kind that files can hold, but not this one, gives
    // 0x80040210 and is named in the text. A rectangle and a null pointer give 0x80040211.
    const Row rows[] = {
        {&polygon, int(0x80040210u), "Cannot add type CPolygon to a ShapeFile initialized as other type"},
        {&point, int(0x80040210u), "Cannot add type CPoint to a ShapeFile initialized as other type"},
        {&points, int(0x80040210u), "Cannot add type CMultiPoint to a ShapeFile initialized as other type"},
        {&rect, int(0x80040211u), "Invalid shape type"},
        {nullptr, int(0x80040211u), "Invalid shape type"},
    };
    for (const Row &row : rows) {
        const ShapeError e = failureOf([&] { shapes.Add(row.shape); });
        EXPECT_EQ(e.number(), row.number);
        EXPECT_EQ(e.source(), QStringLiteral("CShapeFile::Add"));
        EXPECT_EQ(e.description(), QLatin1String(row.description));
    }
    CPolyLine noParts; // nothing to write a part index from
    // The kind is right here, so the shape gets past the type check and the error names
    // PutPolyLine as its source, not Add.
    EXPECT_EQ(failureOf([&] { shapes.Add(&noParts); }).source(), QStringLiteral("CShapeFile::PutPolyLine"));
    EXPECT_EQ(shapes.Count(), 0);
    shapes.Close();
    EXPECT_EQ(fileBytes(path("lines.shp")), before);
    // A polyline with one part is accepted by a file of the same type, which shows that the
    // refusals above come from the shapes and not from type 3 itself.
    CShapeFile polyline;
    polyline.SetFileSpec(spec("polyline.shp"), CShapeFile::CreateIt, 3);
    CPolyLine line;
    line.Add(part({{0, 0}, {1, 1}}));
    polyline.Add(&line);
    EXPECT_EQ(polyline.Count(), 1);
}

TEST_F(CShapeFileTest, CreatingReplacesAnExistingPair)
{
    // The first round leaves five points, a main file of 100 + 5 * 28 = 240 bytes. The second
    // writes a single point, so sizes of 128 and 108 show that nothing of the longer pair is left
    // behind.
    for (int round = 0; round < 2; ++round) {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("wells.shp"), CShapeFile::CreateIt, 1);
        for (int i = 0; i < (round == 0 ? 5 : 1); ++i) {
            CPoint p(i, i);
            shapes.Add(&p);
        }
    } // the destructor completes the pair
    EXPECT_EQ(fileBytes(path("wells.shp")).size(), 128);
    EXPECT_EQ(fileBytes(path("wells.shx")).size(), 108);
}

TEST_F(CShapeFileTest, SetFileSpecRefusals)
{
    // No shape type when creating.
    ShapeError e = failureOf([&] { CShapeFile().SetFileSpec(spec("x.shp"), CShapeFile::CreateIt); });
    EXPECT_EQ(e.number(), int(0x8004020Du));
    EXPECT_EQ(e.source(), QStringLiteral("C_ShapeFile::SetFileSpec"));
    EXPECT_EQ(e.description(), QStringLiteral("The ShapeType argument is not optional when argument status is CREATEIT"));
    // The missing type is noticed before anything is created, so no file is left on disk.
    EXPECT_FALSE(QFile::exists(path("x.shp")));

    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("pair.shp"), CShapeFile::CreateIt, 1);
    }
    // A missing index.
    QFile::rename(path("pair.shx"), path("kept.shx"));
    e = failureOf([&] { CShapeFile().SetFileSpec(spec("pair.shp"), CShapeFile::OpenIt); });
    EXPECT_EQ(e.number(), int(0x8004020Cu));
    EXPECT_EQ(e.description(), QStringLiteral("The specified file ") + path("pair.shx") + QStringLiteral(" does not exist."));
    QFile::rename(path("kept.shx"), path("pair.shx"));

    // A main file that does not begin with the file code.
    QFile shp(path("pair.shp"));
    // ReadWrite opens without cutting the file, so this write changes the first four bytes and
    // leaves the rest of the header in place.
    ASSERT_TRUE(shp.open(QIODevice::ReadWrite));
    shp.write(hexBytes("0000270b"));
    shp.close();
    e = failureOf([&] { CShapeFile().SetFileSpec(spec("pair.shp"), CShapeFile::OpenIt); });
    EXPECT_EQ(e.number(), int(0x80040207u));
    EXPECT_EQ(e.description(), QStringLiteral("The shp file has an invalid shape code in the main header."));
    QFile shx(path("pair.shx"));
    ASSERT_TRUE(shx.open(QIODevice::ReadWrite));
    shx.write(hexBytes("00000000"));
    shx.close();
    // The main file still has its wrong code at this point, yet the message is about the index:
    // the index header is checked before the main one.
    e = failureOf([&] { CShapeFile().SetFileSpec(spec("pair.shp"), CShapeFile::OpenIt); });
    EXPECT_EQ(e.description(), QStringLiteral("The shx file has an invalid shape code in the main header."));

    // No pair at all.
    e = failureOf([&] { CShapeFile().SetFileSpec(spec("none.shp"), CShapeFile::OpenIt); });
    EXPECT_EQ(e.number(), int(0x8004020Cu));
    // With both files missing, the main file is the one named, so its existence is tested before
    // that of the index.
    EXPECT_EQ(e.description(), QStringLiteral("The specified file ") + path("none.shp") + QStringLiteral(" does not exist."));

    // An unbound writer refuses every shape by its kind.
    CShapeFile unbound;
    CPoint p;
    EXPECT_EQ(failureOf([&] { unbound.Add(&p); }).number(), int(0x80040210u));
}

TEST_F(CShapeFileTest, ReadsRecordsBack)
{
    {
        CShapeFile shapes;
        // The pair is written under an upper-case name and opened below in lower case. Where the
        // file system tells the two apart, opening has to search the folder for a match.
        shapes.SetFileSpec(spec("ZONES.shp"), CShapeFile::CreateIt, 5);
        CPolygon twoRings;
        twoRings.Add(part({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
        twoRings.Add(part({{2, 2}, {4, 2}, {4, 4}, {2, 2}}));
        shapes.Add(&twoRings);
        CPolygon none;
        none.MakeNull(true);
        shapes.Add(&none);
        CPolygon one;
        one.Add(part({{20, 20}, {21, 20}, {20, 21}}));
        shapes.Add(&one);
    }
    // Found without regard to letter case.
    CShapeFile shapes;
    shapes.SetFileSpec(spec("zones.shp"), CShapeFile::OpenIt);
    EXPECT_EQ(shapes.Count(), 3);
    EXPECT_EQ(shapes.FileType(), 5);
    // The highest y comes from the third record; the first reaches 10 and the null one has no
    // extent.
    EXPECT_EQ(shapes.Top(), 21);
    // Item gives a shape of the general kind, so a cast to the polygon class is needed to reach
    // its parts. Records, parts and points are all counted from 1: Item(2)->Item(3) is the point
    // (4,4) of the second ring.
    const auto first = std::dynamic_pointer_cast<CPolygon>(shapes.Item(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Count(), 2);
    EXPECT_EQ(first->Item(2)->Count(), 4);
    EXPECT_EQ(first->Item(2)->Item(3)->X(), 4);
    // After Item(1) these two fields hold that record's totals: 2 rings and 5 + 4 = 9 points.
    EXPECT_EQ(shapes.PolyNumParts, 2);
    EXPECT_EQ(shapes.PolyNumPoints, 9);
    // A null record comes back as a shape that says it is null, not as a null pointer.
    EXPECT_TRUE(shapes.Item(2)->IsNull());
    EXPECT_EQ(shapes.Item(3)->Right(), 21);
    // There are three records, so asking a polygon file for a fourth throws.
    const ShapeError beyond = failureOf([&] { shapes.Item(4); });
    EXPECT_EQ(beyond.number(), int(0x80040206u));
    EXPECT_EQ(beyond.source(), QStringLiteral("CShapeFile::Item"));
    EXPECT_EQ(beyond.description(), QStringLiteral("The offset read from index file is larger then the mainfile size"));

    {
        CShapeFile points;
        points.SetFileSpec(spec("pts.shp"), CShapeFile::CreateIt, 1);
        CPoint p(3, 4);
        points.Add(&p);
    }
    CShapeFile points;
    points.SetFileSpec(spec("pts.shp"), CShapeFile::OpenIt);
    const auto p = std::dynamic_pointer_cast<CPoint>(points.Item(1));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X(), 3);
    EXPECT_EQ(p->Y(), 4);
    // In a point file, the position just after the last record gives a null pointer and no
    // exception, unlike the polygon file above. Callers have to allow for both.
    EXPECT_EQ(points.Item(2), nullptr);
}

// Two records are damaged in place with their sizes kept, so the index offsets still lead to them
// and each damage meets its own check.
TEST_F(CShapeFileTest, ReadingRefusesARecordTheIndexDoesNotDescribe)
{
    {
        CShapeFile shapes;
        shapes.SetFileSpec(spec("lines.shp"), CShapeFile::CreateIt, 3);
        for (int i = 0; i < 2; ++i) {
            CPolyLine line;
            line.Add(part({{0, 0}, {1, 1}}));
            shapes.Add(&line);
        }
    }
    QFile shp(path("lines.shp"));
    ASSERT_TRUE(shp.open(QIODevice::ReadWrite));
    shp.seek(100);
    shp.write(hexBytes("00000007")); // record 1 numbered 7
    // Record 1 has 8 bytes of header and 44 + 4 + 32 = 80 of content, so record 2 starts at byte
    // 188 and its shape type is at 196.
    const qint64 second = 100 + 8 + 44 + 4 + 32;
    shp.seek(second + 8);
    shp.write(hexBytes("05000000")); // record 2 typed as a polygon
    shp.close();
    CShapeFile shapes;
    // Opening succeeds because the damage lies behind the headers; it shows when a record is read.
    shapes.SetFileSpec(spec("lines.shp"), CShapeFile::OpenIt);
    ShapeError e = failureOf([&] { shapes.Item(1); });
    EXPECT_EQ(e.number(), int(0x80040205u));
    EXPECT_EQ(e.description(), QStringLiteral("Index Record does not match main file Record"));
    // Number and length of this record still agree with the index, so reading gets as far as the
    // type and finds 5 where the main header has 3.
    e = failureOf([&] { shapes.Item(2); });
    EXPECT_EQ(e.number(), int(0x8004020Eu));
    EXPECT_EQ(e.source(), QStringLiteral("CShapeFile::Item"));
    EXPECT_EQ(e.description(), QStringLiteral("A shape type does not match main header type."));
}

TEST_F(CShapeFileTest, ReadersSeeWhatWasWritten)
{
    {
        // The block ends the writer's life before the tools start, since its destructor is what
        // completes the pair on disk.
        CShapeFile shapes;
        shapes.SetFileSpec(spec("lines.shp"), CShapeFile::CreateIt, 3);
        CPolyLine line;
        // The coordinates are exact in binary, so the tools print them without rounding and the
        // texts can be compared as they are.
        line.Add(part({{1000.5, 2000.25}, {1010, 2020}}));
        shapes.Add(&line);
    }
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {QStringLiteral("-validate"), path("lines.shp")});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Arc   # of Shapes: 1"))) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("(1000.5,2000.25, 0)"))) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("(1010,2020, 0)")));
    // Without a .dbf GDAL still reads the geometry.
    const QString info = ogrinfo(path("lines.shp"));
    EXPECT_TRUE(info.contains(QStringLiteral("Geometry: Line String"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 1")));
    EXPECT_TRUE(info.contains(QStringLiteral("Extent: (1000.500000, 2000.250000) - (1010.000000, 2020.000000)")));
    EXPECT_TRUE(info.contains(QStringLiteral("LINESTRING (1000.5 2000.25,1010 2020)")));
}
