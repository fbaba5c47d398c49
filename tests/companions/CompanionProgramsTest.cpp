// The converters and the reprojection programs, each run as a process.

#include "BaseMapFixtures.h"
#include "CompanionTestSupport.h"
#include "LoopbackServer.h"

#include "basemaps/GdalSupport.h"

#include "GdalSetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Gives each test an empty temporary folder, which also serves as the working directory of the
// programs it starts. Relative names on a command line and the zone tables are therefore looked up
// there, and the folder goes with its contents when the test ends.
class CompanionPrograms : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
    QString folder() const { return dir.path(); }
    // The State Plane zone tables where mapreproj looks for them.
    void copyZoneTables()
    {
        // QFile::copy does not overwrite, so this can be called once per test. A failed assertion
        // leaves this helper only; the test itself runs on and then fails where the program misses
        // its table.
        for (const char *table : {"NAD27SP", "NAD83SP"})
            ASSERT_TRUE(QFile::copy(buildProgramFolder() + QLatin1String(table), file(QLatin1String(table))));
    }
};

// A .prj of UTM zone 15 north on NAD83 beside a shapefile.
void writeUtm15Prj(const QString &shapefile)
{
    // EPSG 26915 is UTM zone 15 north on NAD83. The definition is turned into ESRI's form of WKT
    // before it is exported, because that is the form a .prj file holds.
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 26915);
    OSRMorphToESRI(srs);
    char *wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    QString prj = shapefile;
    // The replacement acts on the whole path, so the shapefile's name must end in ".shp" and no
    // folder above it may contain that text.
    prj.replace(QStringLiteral(".shp"), QStringLiteral(".prj"));
    writeBytes(prj, QByteArray(wkt));
    // GDAL allocated the text and the caller has to release it with GDAL's own function;
    // writeBytes has been given its own QByteArray copy by then.
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
}

// gdaltransform's own point (PROJ through GDAL) between two CRSs it knows.
std::pair<double, double> gdalTransform(const char *from, const char *to, double x, double y)
{
    // An independent reference for the programs' results: gdaltransform reads points from its
    // standard input and prints the transformed ones. It must be on the PATH of the machine that
    // runs the tests.
    QProcess process;
    process.start(QStringLiteral("gdaltransform"),
                  {QStringLiteral("-s_srs"), QLatin1String(from), QStringLiteral("-t_srs"), QLatin1String(to),
                   QStringLiteral("-output_xy")});
    process.write(QByteArray::number(x, 'f', 6) + ' ' + QByteArray::number(y, 'f', 6) + '\n');
    // Closing the channel ends the input. Without it gdaltransform would wait for another point
    // and the wait below would run into its 30 seconds.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    // The output is one line "x y"; simplified() removes the line end, so that splitting at blanks
    // gives exactly two words.
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    EXPECT_EQ(words.size(), 2) << from << " " << to;
    // After a failed run the point (0, 0) is returned instead of reading words that are not there.
    // The expectation above has already marked the test as failed, and the caller's comparison
    // will fail too.
    return words.size() == 2 ? std::pair{words[0].toDouble(), words[1].toDouble()} : std::pair{0.0, 0.0};
}

} // namespace

TEST_F(CompanionPrograms, ShapefileBecomesARecordMapWithItsCoordinatesAndZone)
{
    const QString roads = file(QStringLiteral("roads.shp"));
    // The first line has three vertices and the second two, and the extremes are spread over both:
    // the left and bottom edges come from the first, the right and top edges from the second. A
    // box taken from a single record would be noticed.
    writeShapefile(roads, 1, {}, {{{500000.25, 4500000.5, 500100, 4500100, 500200, 4500050}, {}},
                                   {{501000, 4501000, 501500, 4501500}, {}}});
    writeUtm15Prj(roads);
    const QString output = file(QStringLiteral("roads.bbm"));
    const ProgramRun run = runProgram(QStringLiteral("shpconv"), {roads, output}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    const auto map = readMap(output);
    EXPECT_EQ(map->DataType, -100005);
    EXPECT_EQ(map->Projection, 15);
    EXPECT_EQ(map->Multiplier, 100);
    EXPECT_EQ(map->NumberOfLines, 2);
    EXPECT_EQ(map->NumberOfPoints, 0);
    EXPECT_EQ(map->NumberOfAreas, 0);
    // The box functions give map units, while the vertices below are the stored whole numbers, map
    // units times the multiplier: 500000.25 x 100 = 50000025.
    EXPECT_DOUBLE_EQ(map->Left(), 500000.25);
    EXPECT_DOUBLE_EQ(map->Right(), 501500);
    EXPECT_DOUBLE_EQ(map->Bottom(), 4500000.5);
    EXPECT_DOUBLE_EQ(map->Top(), 4501500);
    // Records are counted from 1 in these maps, so 1 is the first line here and LineIndex[2] below
    // is the second.
    const auto vertices = lineVertices(output, *map, 1);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0], std::make_pair(50000025, 450000050));
    EXPECT_EQ(vertices[2], std::make_pair(50020000, 450005000));
    EXPECT_EQ(map->LineIndex[2].VertexCount, 2);
}

TEST_F(CompanionPrograms, ShapefilePointsAndPolygonRings)
{
    const QString wells = file(QStringLiteral("wells.shp"));
    writeShapefile(wells, 0, {}, {{{10, 20}, {}}, {{30, 40}, {}}, {{50, 60}, {}}});
    const QString lakes = file(QStringLiteral("lakes.shp"));
    // The ring is given as its four corners without the closing one, so the fifth vertex expected
    // below has to come from the way to the output, not from this list.
    writeShapefile(lakes, 2, {}, {{{0, 0, 100, 0, 100, 100, 0, 100}, {}}});

    ASSERT_EQ(runProgram(QStringLiteral("shpconv"), {wells, file(QStringLiteral("wells.bbm"))}, folder()).exitCode, 0);
    const auto points = readMap(file(QStringLiteral("wells.bbm")));
    EXPECT_EQ(points->NumberOfPoints, 3);
    EXPECT_EQ(points->Projection, 0); // no .prj: unknown
    // PointIndex[2] is the second well, (30, 40) times 100. A point's box has no extent, so its
    // minimum and maximum are the point itself and either may be compared.
    EXPECT_EQ(points->PointIndex[2].XMin, 3000);
    EXPECT_EQ(points->PointIndex[2].YMax, 4000);

    ASSERT_EQ(runProgram(QStringLiteral("shpconv"), {lakes, file(QStringLiteral("lakes.bbm"))}, folder()).exitCode, 0);
    const auto rings = readMap(file(QStringLiteral("lakes.bbm")));
    ASSERT_EQ(rings->NumberOfLines, 1);
    const auto ring = lineVertices(file(QStringLiteral("lakes.bbm")), *rings, 1);
    ASSERT_EQ(ring.size(), 5u); // closed: the first point again at the end
    EXPECT_EQ(ring.front(), ring.back());
}

TEST_F(CompanionPrograms, AFailedConversionLeavesTheOldOutputAndSaysWhy)
{
    // The output exists before the run, so the test can tell a program that keeps it on failure
    // from one that empties or removes it before the input has been read.
    const QString output = file(QStringLiteral("kept.bbm"));
    writeBytes(output, "old map");
    writeBytes(file(QStringLiteral("bad.shp")), "this is no shapefile");
    const ProgramRun run = runProgram(QStringLiteral("shpconv"), {file(QStringLiteral("bad.shp")), output}, folder());
    EXPECT_EQ(run.exitCode, 1);
    // Only the beginning is compared, because the program may add further detail after it.
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("shpconv: ") + file(QStringLiteral("bad.shp"))
                                      + QStringLiteral(" cannot be read as a shapefile")))
        << run.output.toStdString();
    EXPECT_EQ(fileBytes(output), QByteArray("old map"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral(".part")).size(), 0);

    // With one argument the program has no output name. It must end with the usage line and exit
    // status 1, and not take the single name for its input.
    const ProgramRun usage = runProgram(QStringLiteral("shpconv"), {output}, folder());
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_EQ(usage.output, QStringLiteral("usage: shpconv <shapefile> <output.bbm>"));
}

TEST_F(CompanionPrograms, DamagedOrCutInputsFailWithTheirReasonAndKeepTheOldOutput)
{
    // Each run ends within the test's time limit (runProgram waits a minute).
    const QByteArray drawing = fileBytes(writeSampleDxf(file(QStringLiteral("sample.dxf"))));
    // Small stored drawings with damage that is hard to produce by editing the sample. They are
    // read from the source tree through a path fixed at build time.
    const QString seeds = QStringLiteral(QUARN_TEST_DATA_DIR "/fuzz/dxf/");
    const QString roads = file(QStringLiteral("roads.shp"));
    // Two lines of two points give sizes that can be checked by hand. A record is 8 bytes of
    // header and 80 of content, so the .shp has 100 + 2 x 88 = 276 bytes, and the .shx 100 + 2 x 8
    // = 116. The messages expected below quote these numbers.
    writeShapefile(roads, 1, {{QStringLiteral("NAME"), 4}},
                   {{{0, 0, 100, 0}, {QStringLiteral("first")}}, {{0, 10, 100, 10}, {QStringLiteral("second")}}});
    const QByteArray shp = fileBytes(roads), shx = fileBytes(file(QStringLiteral("roads.shx"))),
                     dbf = fileBytes(file(QStringLiteral("roads.dbf")));
    // An entity added at the end of the drawing.
    const auto withEntity = [&drawing](const QByteArray &entity) {
        // The last ENDSEC closes the section at the end of the drawing, so the text is cut just
        // before it, the entity is added, and the section and file are closed again. Searching
        // from the front would find the end of an earlier section.
        return drawing.left(drawing.lastIndexOf("0\nENDSEC")) + entity + "0\nENDSEC\n0\nEOF\n";
    };
    // A polyline of two vertices, its count declared (90).
    const auto withPolyline = [&withEntity](const char *declared, const QByteArray &vertices) {
        // The count is passed apart from the vertices, so a case can declare 3 and supply 2. With
        // "2" and twoVertices the polyline is whole.
        return withEntity("0\nLWPOLYLINE\n5\n1E\n8\n0\n90\n" + QByteArray(declared) + "\n70\n0\n" + vertices);
    };
    const QByteArray twoVertices = "10\n0.0\n20\n0.0\n10\n50.0\n20\n50.0\n";
    // A solid hatch of one polyline path (92 flag 2) whose vertices are
    // counted (93), and of one edge path of two line edges (72 type 1).
    const auto withHatch = [&withEntity](const char *paths, const char *vertices, const char *edges) {
        // Three counts can be made wrong one at a time: the paths (91), the vertices of path 1 and
        // the edges of path 2 (both 93). The text holds two paths, three vertices and two edges,
        // so "2", "3", "2" is the consistent choice and any other makes exactly the disagreement
        // its message names.
        return withEntity("0\nHATCH\n5\n1F\n8\n0\n62\n3\n10\n0.0\n20\n0.0\n30\n0.0\n2\nSOLID\n70\n1\n71\n0\n91\n"
                          + QByteArray(paths) + "\n92\n2\n72\n0\n73\n1\n93\n" + vertices
                          + "\n10\n60.0\n20\n60.0\n10\n70.0\n20\n60.0\n10\n70.0\n20\n70.0\n97\n0\n92\n1\n93\n" + edges
                          + "\n72\n1\n10\n60.0\n20\n60.0\n11\n70.0\n21\n70.0\n72\n1\n10\n70.0\n20\n70.0\n11\n60.0\n"
                            "21\n60.0\n97\n0\n75\n0\n76\n1\n98\n0\n");
    };
    // The first record's shape type (after its 8-byte header), and its
    // point count (after the type, the box and the part count).
    const auto shpWith = [&shp](int at, char value) {
        QByteArray bytes = shp;
        // 100 bytes of file header and 8 of record header come before the content. At 0 stands the
        // shape type; at 4 + 32 + 4 = 40 the point count. Both are little-endian, so changing the
        // lowest byte changes the small number. With the count at 3 the record would need 44 + 4 +
        // 3 x 16 = 96 bytes, but it has 80.
        bytes[100 + 8 + at] = value;
        return bytes;
    };
    // The three shapefile parts are damaged one at a time while the other two stay whole, so each
    // message has to name the right file. The replacements in the drawing keep the number of lines
    // or change it only from the damage on, so that the line numbers in the messages can be fixed
    // text.
    const struct
    {
        const char *program;
        QByteArray input;            // the drawing, or the .shp
        QByteArray shx, dbf;         // the other files of a shapefile
        // %1 stands for the path of the shapefile without its extension; cadconv's messages do not
        // name the file and have no such mark.
        const char *message;
    } cases[] = {
        {"cadconv", QByteArray(drawing).replace("62\n1\n10\n", "62\n1\n1O\n"), {}, {},
         "cadconv: the drawing file is damaged: \"1O\" is no group code on line 47"},
        {"cadconv", QByteArray(drawing).replace("11\n100.0\n", "11\n1OO.0\n"), {}, {},
         "cadconv: the drawing file is damaged: \"1OO.0\" is no number for the group code 11 on line 54"},
        {"cadconv", drawing.left(drawing.lastIndexOf("0\nENDSEC")), {}, {},
         "cadconv: the drawing file is cut short: its last section is not closed"},
        {"cadconv", fileBytes(seeds + QStringLiteral("reader-loop.dxf")), {}, {},
         "cadconv: the drawing file is damaged: \"0BT\" is no group code on line 5"},
        // A line that lost its start point before the NUL byte that follows it.
        {"cadconv", fileBytes(seeds + QStringLiteral("reader-loop-nul.dxf")), {}, {},
         "cadconv: the drawing file is damaged: the LINE on line 26 has no point 10 (group codes 10 and 20)"},
        {"cadconv", QByteArray(drawing).replace("Hello", QByteArray("Hel\0lo", 6)), {}, {},
         "cadconv: the drawing file is damaged: a NUL byte on line 88"},
        {"cadconv", fileBytes(seeds + QStringLiteral("reader-loop-cut-short.dxf")), {}, {},
         "cadconv: the drawing file is damaged: a group outside any section on line 2"},
        // A line's first y under a valid code of another meaning, or gone:
        // read as y = 0 without a word, the line would move.
        {"cadconv", QByteArray(drawing).replace("10\n0.0\n20\n0.0\n", "10\n0.0\n40\n0.0\n"), {}, {},
         "cadconv: the drawing file is damaged: the LINE on line 40 has an x coordinate (group code 10) without its y "
         "(group code 20)"},
        {"cadconv", QByteArray(drawing).replace("10\n0.0\n20\n0.0\n", "10\n0.0\n"), {}, {},
         "cadconv: the drawing file is damaged: the LINE on line 40 has an x coordinate (group code 10) without its y "
         "(group code 20)"},
        {"cadconv", QByteArray(drawing).replace("10\n0.0\n20\n0.0\n30\n0.0\n", ""), {}, {},
         "cadconv: the drawing file is damaged: the LINE on line 40 has no point 10 (group codes 10 and 20)"},
        {"cadconv", withPolyline("3", twoVertices), {}, {},
         "cadconv: the drawing file is damaged: the LWPOLYLINE on line 122 declares 3 vertices (group code 90) but "
         "holds 2"},
        {"cadconv", withPolyline("2", "10\n0.0\n20\n0.0\n10\n50.0\n"), {}, {},
         "cadconv: the drawing file is damaged: the LWPOLYLINE on line 122 has an x coordinate (group code 10) "
         "without its y (group code 20)"},
        {"cadconv", withHatch("2", "4", "2"), {}, {},
         "cadconv: the drawing file is damaged: the HATCH on line 122 declares 4 vertices (group code 93) in its "
         "boundary path 1 but holds 3"},
        {"cadconv", withHatch("2", "3", "3"), {}, {},
         "cadconv: the drawing file is damaged: the HATCH on line 122 declares 3 edges (group code 93) in its "
         "boundary path 2 but holds 2"},
        {"cadconv", withHatch("3", "3", "2"), {}, {},
         "cadconv: the drawing file is damaged: the HATCH on line 122 declares 3 boundary paths (group code 91) but "
         "holds 2"},
        {"shpconv", shpWith(0, 77), shx, dbf,
         "shpconv: %1.shp is damaged: its record 1 has the shape type 77, not the file's 3"},
        {"shpconv", shpWith(40, 3), shx, dbf,
         "shpconv: %1.shp is damaged: its record 1 declares 1 part and 3 points but holds 80 bytes of the 96 they "
         "take"},
        {"shpconv", shp.left(shp.size() - 8), shx, dbf, "shpconv: %1.shp is cut short: it holds 268 bytes of the 276 its header declares"},
        {"shpconv", shp, shx.left(shx.size() - 8), dbf, "shpconv: %1.shx is cut short: it holds 108 bytes of the 116 its header declares"},
        {"shpconv", shp, shx, dbf.left(dbf.size() - 12), "shpconv: %1.dbf is cut short: it holds fewer records than the 2 its header declares"},
    };
    for (const auto &c : cases) {
        // The program decides what is written: a single drawing, or the .shp with its two side
        // files. The side files are rewritten for each case, so damage from the case before cannot
        // carry over.
        const bool drawingCase = QByteArray(c.program) == "cadconv";
        const QString input = file(drawingCase ? QStringLiteral("damaged.dxf") : QStringLiteral("damaged.shp"));
        writeBytes(input, c.input);
        if (!drawingCase) {
            writeBytes(file(QStringLiteral("damaged.shx")), c.shx);
            writeBytes(file(QStringLiteral("damaged.dbf")), c.dbf);
        }
        const QString output = file(QStringLiteral("kept.bbm"));
        // The old content is put back before each run, so a case that destroys the output cannot
        // make the next one fail as well.
        writeBytes(output, "old map");
        QStringList arguments = {input, output};
        // cadconv takes the zone number as a third argument, as a drawing's coordinates do not say
        // where they lie; shpconv is called with two.
        if (drawingCase)
            arguments << QStringLiteral("17");
        const ProgramRun run = runProgram(QLatin1String(c.program), arguments, folder());
        const QString message = QString::fromLatin1(c.message).arg(file(QStringLiteral("damaged")));
        EXPECT_EQ(run.exitCode, 1) << message.toStdString();
        // The whole output is compared, so a second message or a warning from a library would fail
        // the case too.
        EXPECT_EQ(run.output, message);
        EXPECT_EQ(fileBytes(output), QByteArray("old map")) << message.toStdString();
    }

    // The same polyline and hatch whole are drawn.
    for (const auto &[bytes, top] : {std::pair{withPolyline("2", twoVertices), 5000},
                                     std::pair{withHatch("2", "3", "2"), 7000}}) {
        writeBytes(file(QStringLiteral("whole.dxf")), bytes);
        const ProgramRun whole = runProgram(QStringLiteral("cadconv"),
                                            {file(QStringLiteral("whole.dxf")), file(QStringLiteral("whole.bbm")),
                                             QStringLiteral("17")},
                                            folder());
        EXPECT_EQ(whole.exitCode, 0) << whole.output.toStdString();
        // The sample alone reaches up to y = 40, stored as 4000. The polyline ends at 50 and the
        // hatch at 70, so 5000 and 7000 show that the added entity was really drawn and not
        // skipped in silence.
        EXPECT_EQ(readMap(file(QStringLiteral("whole.bbm")))->Y2, top);
    }

    // The BBM reader of maptodxf and mapreproj: a record map cut after its
    // first line (the header counts two), a stream cut before its end.
    copyZoneTables();
    // The writer sets the counts of its header from the lines added. Cutting the finished bytes
    // afterwards leaves a header that still declares two lines while one whole line follows.
    BbmWriter records;
    records.addLine({{0, 0}, {10000, 0}});
    records.addLine({{0, 100}, {10000, 100}});
    const QByteArray recordBytes = records.bytes();
    BbmWriter stream;
    stream.dataType = -100006;
    stream.projection = 15;
    // The words are a pen width (2, 0), a colour (3, 4), a move (0, x, y), a line drawn to a point
    // (1, x, y) and the end mark 999. Each is 4 bytes, so cutting 4 bytes below removes just the
    // end mark and leaves the drawing itself complete.
    stream.addWords({2, 0, 3, 4, 0, 70000000, 450000000, 1, 70010000, 450010000, 999});
    const QByteArray streamBytes = stream.bytes();
    const struct
    {
        const char *program;
        QByteArray input;
        const char *message;
    } maps[] = {
        {"maptodxf", recordBytes.left(recordBytes.size() - 52), "maptodxf: %1 holds 1 lines of the 2 its header declares"},
        {"mapreproj", recordBytes.left(recordBytes.size() - 52), "mapreproj: %1 holds 1 lines of the 2 its header declares"},
        {"mapreproj", streamBytes.left(streamBytes.size() - 4), "mapreproj: %1 ends before the end of its drawing stream"},
    };
    for (const auto &m : maps) {
        const QString input = file(QStringLiteral("cut.bbm")), output = file(QStringLiteral("kept.out"));
        writeBytes(input, m.input);
        writeBytes(output, "old output");
        QStringList arguments = {input, output};
        // mapreproj also needs the old projection, the datum and the new projection. They are
        // valid here, so the cut input is the one thing it can object to.
        if (QByteArray(m.program) == "mapreproj")
            arguments << QStringLiteral("15") << QStringLiteral("NAD83") << QStringLiteral("16");
        const ProgramRun run = runProgram(QLatin1String(m.program), arguments, folder());
        EXPECT_EQ(run.exitCode, 1) << m.message;
        EXPECT_EQ(run.output, QString::fromLatin1(m.message).arg(input));
        // As with the converters, a reader that finds the damage halfway through must not have
        // touched the output by then.
        EXPECT_EQ(fileBytes(output), QByteArray("old output")) << m.message;
    }
}

namespace {

// A drawing of block B (two lines), block A (B inserted aRows x aColumns
// times) and, in its entities, A inserted rows x columns times.
QByteArray insertDrawing(int rows, int columns, int aRows, int aColumns)
{
    // The counts appear as text in the list below. The block B holds two lines and A places it
    // aRows x aColumns times, so the drawing stands for rows x columns x aRows x aColumns x 2
    // lines besides the one drawn directly, though its text hardly grows with the counts.
    const QString r = QString::number(rows), c = QString::number(columns);
    const QString ar = QString::number(aRows), ac = QString::number(aColumns);
    // The strings alternate between a group code and its value, one per line in the file, so an
    // odd number of them would shift the meaning of everything after. In an INSERT, 70 is the
    // number of columns and 71 the number of rows, with the spacing in 44 and 45.
    const QStringList pairs = {
        "0", "SECTION", "2", "HEADER", "0", "ENDSEC",
        "0", "SECTION", "2", "BLOCKS",
        "0", "BLOCK", "8", "0", "2", "B", "70", "0", "10", "0.0", "20", "0.0", "30", "0.0", "3", "B",
        "0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "1.0", "21", "0.0", "31", "0.0",
        "0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "0.0", "21", "1.0", "31", "0.0",
        "0", "ENDBLK", "8", "0",
        "0", "BLOCK", "8", "0", "2", "A", "70", "0", "10", "0.0", "20", "0.0", "30", "0.0", "3", "A",
        "0", "INSERT", "8", "0", "2", "B", "10", "0.0", "20", "0.0", "30", "0.0", "70", ac, "71", ar, "44", "2.0", "45", "2.0",
        "0", "ENDBLK", "8", "0",
        "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "0.0",
        "0", "INSERT", "8", "0", "2", "A", "10", "0.0", "20", "0.0", "30", "0.0", "70", c, "71", r, "44", "50.0", "45", "50.0",
        "0", "ENDSEC", "0", "EOF"};
    return pairs.join(QLatin1Char('\n')).toLatin1() + "\n";
}

} // namespace

// A small drawing whose inserts repeat a block millions of times would be
// built in memory by the reader until it ran out: it is refused at once,
// the old output kept.  Inserts of a sane size convert.
TEST_F(CompanionPrograms, ADrawingWhoseInsertsMakeMillionsOfEntitiesIsRefusedAtOnce)
{
    // The lines made are 5000 x 4000 x 2 = 40,000,000 for the first case, 1000 x 1500 x 2 =
    // 3,000,000 for the second and 10 x 10 x 6 x 2 = 1200 for the last. In the second no single
    // insert repeats its block more than 1500 times; the limit is passed only when the nested
    // counts are multiplied.
    const struct
    {
        const char *name;
        int rows, columns, aRows, aColumns;
        const char *message; // empty: converted
    } cases[] = {
        {"one large MINSERT", 5000, 4000, 1, 1,
         "cadconv: the drawing's block inserts make more than 2000000 entities, too many to convert (the insert of "
         "block \"A\" makes more than that alone)"},
        {"inserts within inserts", 1000, 1, 1500, 1,
         "cadconv: the drawing's block inserts make more than 2000000 entities, too many to convert (the insert of "
         "block \"A\" makes more than that alone)"},
        {"a sane MINSERT", 10, 10, 2, 3, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString input = file(QStringLiteral("inserts.dxf"));
        writeBytes(input, insertDrawing(c.rows, c.columns, c.aRows, c.aColumns));
        // Keeps the cases honest: the file must stay small, so that its size cannot be the reason
        // for the refusal.
        EXPECT_LT(QFileInfo(input).size(), 14 * 1024);
        const QString output = file(QStringLiteral("inserts.bbm"));
        writeBytes(output, "old map");
        // The clock covers the whole process, its start included. Ten seconds is generous for a
        // refusal made from the counts, and too short for a run that first builds millions of
        // entities.
        QElapsedTimer clock;
        clock.start();
        const ProgramRun run = runProgram(QStringLiteral("cadconv"), {input, output, QStringLiteral("17")}, folder());
        EXPECT_LT(clock.elapsed(), 10000);
        // An empty message marks the case that has to convert. It guards against a limit so strict
        // that ordinary repeated blocks are refused.
        if (QByteArray(c.message).isEmpty()) {
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            EXPECT_NE(fileBytes(output), QByteArray("old map"));
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output, QString::fromLatin1(c.message));
            EXPECT_EQ(fileBytes(output), QByteArray("old map"));
        }
    }
}

TEST_F(CompanionPrograms, DrawingFileBecomesAVectorStreamInPaletteColours)
{
    const QString dxf = writeSampleDxf(file(QStringLiteral("site.dxf")));
    const QString output = file(QStringLiteral("site.bbm"));
    const ProgramRun run = runProgram(QStringLiteral("cadconv"), {dxf, output, QStringLiteral("17")}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const auto map = readMap(output);
    EXPECT_EQ(map->DataType, -100006);
    EXPECT_EQ(map->Projection, 17);
    EXPECT_EQ(map->Multiplier, 100);
    // The red line (0,0)-(100,0) and the yellow solid (20..40); the point and the
    // text have no place in a stream.
    EXPECT_EQ(map->X1, 0);
    // The line's end at x = 100 and the solid's top at y = 40, each times 100.
    EXPECT_EQ(map->X2, 10000);
    EXPECT_EQ(map->Y1, 0);
    EXPECT_EQ(map->Y2, 4000);
    // The drawing stream begins at byte 296 of the file, after the header, and is read as 32-bit
    // whole numbers up to the end.
    const std::vector<std::int32_t> w = words(output, 296);
    // Colour 12, a move to (0, 0) and a line drawn to (100, 0), stored as 10000, 0.
    const std::vector<std::int32_t> red = {3, 12, 0, 0, 0, 1, 10000, 0};
    // The sequence is searched for and not expected at a fixed place, since other words may come
    // before it.
    EXPECT_NE(std::search(w.begin(), w.end(), red.begin(), red.end()), w.end());
    // Yellow (palette 14), a move to the line's end that draws it, then the
    // solid as a filled polygon of its closed ring; the blue point and the
    // green text leave no colour behind.
    const std::vector<std::int32_t> yellow = {1, 10000, 0, 3, 14, 0, 10000, 0, 4, 5, 2000, 2000, 4000, 2000};
    // The pattern starts with the last words of the red line, so it also proves that nothing
    // stands between that line and the change of colour. It ends after two of the five points of
    // the ring.
    EXPECT_NE(std::search(w.begin(), w.end(), yellow.begin(), yellow.end()), w.end());
    EXPECT_EQ(w.back(), 999);

    // The drawing is the same good one, so the refusal can come from the zone argument alone.
    const ProgramRun zone = runProgram(QStringLiteral("cadconv"), {dxf, output, QStringLiteral("x")}, folder());
    EXPECT_EQ(zone.exitCode, 1);
    EXPECT_EQ(zone.output, QStringLiteral("cadconv: not a whole number for the zone: \"x\""));
}

TEST_F(CompanionPrograms, BbmToDxfIsReadByOgrAndEzdxf)
{
    BbmWriter writer;
    writer.dataType = -100000;
    writer.description = "HYDROGRAPHY";
    writer.x1 = 0, writer.y1 = 0, writer.x2 = 50000, writer.y2 = 40000;
    // Two lines of three points run round a rectangle of 500 by 400 units, each one half of it,
    // and the second starts where the first ends. The area refers to them by number as 1 and 2, so
    // the ring can be built only by joining both in the right order.
    writer.addLine({{0, 0}, {50000, 0}, {50000, 40000}}, {{50, 412}});
    writer.addLine({{50000, 40000}, {0, 40000}, {0, 0}}, {{50, 412}});
    writer.addArea({1, 2, 0}, {{50, 101}});
    writer.addPoint({25000, 20000}, {{50, 300}});
    const QString bbm = writer.write(file(QStringLiteral("lake.bbm")));
    const QString dxf = file(QStringLiteral("lake.dxf"));
    const ProgramRun run = runProgram(QStringLiteral("maptodxf"), {bbm, dxf, QStringLiteral("Lakes")}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    ensureGdalRegistered();
    // Read back through GDAL's vector interface, so the file is judged by a reader that shares no
    // code with the program that wrote it.
    GDALDatasetH ds = gdalsetup::openLocalDataset(dxf.toStdString(), GDAL_OF_VECTOR, nullptr);
    ASSERT_NE(ds, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    int lines = 0, points = 0, closed = 0;
    OGR_L_ResetReading(layer);
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        EXPECT_STREQ(OGR_F_GetFieldAsString(f, OGR_F_GetFieldIndex(f, "Layer")), "Lakes");
        OGRGeometryH g = OGR_F_GetGeometryRef(f);
        // Removes a possible height flag from the type, so a point written with a z value is still
        // counted as a point.
        const auto type = wkbFlatten(OGR_G_GetGeometryType(g));
        if (type == wkbPoint) {
            ++points;
            EXPECT_DOUBLE_EQ(OGR_G_GetX(g, 0), 250.0);
            EXPECT_DOUBLE_EQ(OGR_G_GetY(g, 0), 200.0);
        } else {
            ++lines;
            const int n = OGR_G_GetPointCount(g);
            // The two plain lines have three points each, so seven can only be the ring. Its point
            // 2 is the corner (500, 400), where the first line ends and the second begins.
            if (n == 7) {
                ++closed; // the area's ring: both lines joined and closed
                EXPECT_DOUBLE_EQ(OGR_G_GetX(g, 2), 500.0);
                EXPECT_DOUBLE_EQ(OGR_G_GetY(g, 2), 400.0);
            }
        }
        // The feature belongs to the caller and is destroyed in each round; its geometry was only
        // borrowed from it and must not be used after this.
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    // Both lines are exported in their own right and once more as the ring of the area, which
    // makes three.
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(points, 1);

    // ezdxf, the reader of many CAD programs' files, reads the same entities.
    QProcess python;
    // The script gets the drawing as its first argument. It sorts what it prints, so the order of
    // the entities in the file does not matter. Python must have the ezdxf module, otherwise the
    // exit status below is not 0.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import ezdxf,sys\n"
                                 "doc=ezdxf.readfile(sys.argv[1])\n"
                                 "msp=doc.modelspace()\n"
                                 "print(sorted(e.dxftype() for e in msp))\n"
                                 "print(sorted(set(e.dxf.layer for e in msp)))\n"),
                  dxf});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(out, QStringLiteral("['LWPOLYLINE', 'LWPOLYLINE', 'LWPOLYLINE', 'POINT']\n['Lakes']"));
}

TEST_F(CompanionPrograms, StreamMapToDxfAndTheDefaultLayer)
{
    BbmWriter writer;
    writer.dataType = -100006;
    writer.x2 = 1000, writer.y2 = 1000;
    // Colour 12, a move to (0, 0), a line to (1000, 1000), then a polygon: 4, the number of its
    // points, 3, and three pairs of coordinates. The line and the polygon are the two features
    // expected below.
    writer.addWords({3, 12, 0, 0, 0, 1, 1000, 1000, 4, 3, 0, 1000, 1000, 1000, 0, 0, 999});
    const QString bbm = writer.write(file(QStringLiteral("stream.bbm")));
    const QString dxf = file(QStringLiteral("stream.dxf"));
    // The layer name may be empty (the input box cancelled): layer "0".
    ASSERT_EQ(runProgram(QStringLiteral("maptodxf"), {bbm, dxf, QString()}, folder()).exitCode, 0);
    ensureGdalRegistered();
    GDALDatasetH ds = gdalsetup::openLocalDataset(dxf.toStdString(), GDAL_OF_VECTOR, nullptr);
    ASSERT_NE(ds, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    EXPECT_EQ(OGR_L_GetFeatureCount(layer, TRUE), 2);
    OGR_L_ResetReading(layer);
    OGRFeatureH f = OGR_L_GetNextFeature(layer);
    EXPECT_STREQ(OGR_F_GetFieldAsString(f, OGR_F_GetFieldIndex(f, "Layer")), "0");
    // Colour 12 of the map's palette has to arrive in the drawing as pure red, the same colour
    // that cadconv turns into 12 in the other direction.
    EXPECT_NE(QString::fromUtf8(OGR_F_GetStyleString(f)).indexOf(QStringLiteral("#ff0000")), -1);
    OGR_F_Destroy(f);
    GDALClose(ds);
}

TEST_F(CompanionPrograms, ReprojectingBetweenUtmZonesAgreesWithProj)
{
    copyZoneTables();
    BbmWriter writer;
    writer.dataType = -100000;
    writer.projection = 15;
    writer.description = "ROADS";
    // Coordinates are centimetres: 70012345 is 700123.45 m east. The first point has uneven
    // digits, so an error in scaling or rounding does not hide behind zeros.
    const QList<BbmWriter::Point> road = {{70012345, 450067890}, {70100000, 450100000}, {69950000, 449990000}};
    // The last argument is the line's count of values, which must come out unchanged as ValueCount
    // below; the pairs are its attribute codes.
    writer.addLine(road, {{170, 201}, {172, 94}}, 1);
    writer.addPoint({69980000, 450020000}, {{170, 300}});
    writer.addArea({1, 0}, {{50, 101}});
    // The box is set by hand and has to enclose the three road points and the single point, as the
    // writer is given it here and not asked to work it out.
    writer.x1 = 69950000, writer.y1 = 449990000, writer.x2 = 70100000, writer.y2 = 450100000;
    const QString input = writer.write(file(QStringLiteral("zone15.bbm")));
    const QString output = file(QStringLiteral("zone16.bbm"));
    const ProgramRun run = runProgram(QStringLiteral("mapreproj"),
                                      {input, output, QStringLiteral("15"), QStringLiteral("NAD83"), QStringLiteral("16")},
                                      folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    const auto map = readMap(output);
    EXPECT_EQ(map->Projection, 16);
    EXPECT_EQ(map->DataType, -100000);
    EXPECT_EQ(QString::fromLatin1(map->Description).trimmed(), QStringLiteral("ROADS"));
    const auto moved = lineVertices(output, *map, 1);
    ASSERT_EQ(moved.size(), 3u);
    std::int32_t minX = INT32_MAX, maxY = INT32_MIN;
    for (int i = 0; i < 3; ++i) {
        // EPSG 26915 and 26916 are UTM zones 15 and 16 on NAD83, the pair the command line asks
        // for. The stored centimetres are divided by 100 to get metres.
        const auto [x, y] = projTransform("EPSG:26915", "EPSG:26916", road[i].x / 100.0, road[i].y / 100.0);
        // PROJ's point, to the centimetre the map stores (a millimetre before rounding).
        EXPECT_LE(std::fabs(moved[std::size_t(i)].first / 100.0 - x), 0.005 + 1e-9) << i;
        // Rounding to a whole centimetre moves a coordinate by up to half of one, 0.005 m; the
        // tiny addition covers floating-point error. The exact comparisons that follow also
        // require that it was rounded to the nearest and not cut off.
        EXPECT_LE(std::fabs(moved[std::size_t(i)].second / 100.0 - y), 0.005 + 1e-9) << i;
        EXPECT_EQ(moved[std::size_t(i)].first, std::int32_t(std::lround(x * 100))) << i;
        EXPECT_EQ(moved[std::size_t(i)].second, std::int32_t(std::lround(y * 100))) << i;
        // The extremes are collected from the stored, rounded vertices, because the line's own box
        // is compared with them exactly further down.
        minX = std::min(minX, moved[std::size_t(i)].first);
        maxY = std::max(maxY, moved[std::size_t(i)].second);
    }
    // Codes, record numbers and the box follow; the line keeps its values word.
    EXPECT_EQ(lineAttributes(output, *map, 1), (std::vector<std::pair<std::int32_t, std::int32_t>>{{170, 201}, {172, 94}}));
    EXPECT_EQ(map->LineIndex[1].ValueCount, 1);
    EXPECT_EQ(map->LineIndex[1].XMin, minX);
    EXPECT_EQ(map->LineIndex[1].YMax, maxY);
    // An area holds line numbers and no coordinates, so its references must pass through the
    // reprojection unchanged.
    EXPECT_EQ(areaRefs(output, *map, 1), (std::vector<std::int32_t>{1, 0}));
    const auto [px, py] = projTransform("EPSG:26915", "EPSG:26916", 699800.0, 4500200.0);
    EXPECT_EQ(map->PointIndex[1].XMin, std::int32_t(std::lround(px * 100)));
    EXPECT_EQ(map->PointIndex[1].YMin, std::int32_t(std::lround(py * 100)));
    // The map's box must be worked out anew from the moved coordinates; the old one, in zone 15,
    // would not contain this point.
    EXPECT_LE(map->X1, map->PointIndex[1].XMin);
    // The input is only read.
    EXPECT_EQ(fileBytes(input), writer.bytes());
}

TEST_F(CompanionPrograms, AStreamMapIsReprojectedToo)
{
    copyZoneTables();
    BbmWriter writer;
    writer.dataType = -100006;
    writer.projection = 15;
    // The coordinate pairs stand at words 5 and 6, 8 and 9, and 12 and 13; all others are
    // commands, counts or settings. A program that took one of those for a coordinate, or lost
    // step after the polygon's count, would show it in the checks below.
    writer.addWords({2, 0, 3, 4, 0, 70000000, 450000000, 1, 70010000, 450010000, 4, 1, 70005000, 450005000, 999});
    const QString input = writer.write(file(QStringLiteral("stream15.bbm")));
    const QString output = file(QStringLiteral("stream16.bbm"));
    // Datum and zones are taken from the command line; the header written above holds just the
    // projection code 15.
    ASSERT_EQ(runProgram(QStringLiteral("mapreproj"),
                         {input, output, QStringLiteral("15"), QStringLiteral("NAD27"), QStringLiteral("16")}, folder())
                  .exitCode,
              0);
    const std::vector<std::int32_t> w = words(output, 296);
    // Reprojection changes numbers but not the structure, so the stream keeps its 15 words. The
    // assertion also protects the fixed indexes that follow.
    ASSERT_EQ(w.size(), 15u);
    // On NAD27, as the command line says: Clarke 1866, not NAD83's ellipsoid.
    const auto [x, y] = projTransform("EPSG:26715", "EPSG:26716", 700000.0, 4500000.0);
    EXPECT_EQ(w[5], std::int32_t(std::lround(x * 100)));
    EXPECT_EQ(w[6], std::int32_t(std::lround(y * 100)));
    EXPECT_EQ(w[0], 2); // pen width, colour and the end are kept
    EXPECT_EQ(w[3], 4);
    EXPECT_EQ(w[14], 999);
    // The single point of the polygon lies behind the command 4 and its count, so this shows that
    // points inside a polygon are moved like those of a line.
    const auto [qx, qy] = projTransform("EPSG:26715", "EPSG:26716", 700050.0, 4500050.0);
    EXPECT_EQ(w[12], std::int32_t(std::lround(qx * 100)));
    EXPECT_EQ(w[13], std::int32_t(std::lround(qy * 100)));
    // The projection code stands at byte 260 of the header and must be the new zone, or a later
    // run would reproject from the wrong one.
    EXPECT_EQ(words(output, 260).front(), 16);
}

TEST_F(CompanionPrograms, UtmAndStatePlaneOnOneDatumNeedNoGrid)
{
    // A map in Minnesota South (zone 2203) to UTM zone 15 and back, on NAD27
    // and on NAD83: each within its datum, as gdaltransform (PROJ) has it
    // between the EPSG systems of the same names.
    copyZoneTables();
    const struct
    {
        const char *datum, *statePlane, *utm;
        // The map stores hundredths of a metre on both datums, but the EPSG system on NAD27 counts
        // US survey feet. 600000 m is 600000 x 3937 / 1200 = 1968500 feet, the number
        // gdaltransform must be given; on NAD83 the factor is 1.
        double unit; // metres per unit of the EPSG State Plane system
    } cases[] = {{"NAD27", "EPSG:26793", "EPSG:26715", 1200.0 / 3937.0}, {"NAD83", "EPSG:26993", "EPSG:26915", 1.0}};
    for (const auto &c : cases) {
        BbmWriter writer;
        writer.projection = 2203;
        // The points are (600000, 300000) and (601000, 301000) in metres, the values that the loop
        // below builds again from i.
        writer.addLine({{60000000, 30000000}, {60100000, 30100000}});
        writer.x1 = 60000000, writer.y1 = 30000000, writer.x2 = 60100000, writer.y2 = 30100000;
        const QString input = writer.write(file(QStringLiteral("minnesota.bbm")));
        const QString output = file(QStringLiteral("utm.bbm"));
        ProgramRun run = runProgram(QStringLiteral("mapreproj"),
                                    {input, output, QStringLiteral("2203"), QLatin1String(c.datum), QStringLiteral("15")},
                                    folder());
        ASSERT_EQ(run.exitCode, 0) << c.datum << ": " << run.output.toStdString();
        const auto map = readMap(output);
        EXPECT_EQ(map->Projection, 15);
        const auto vertices = lineVertices(output, *map, 1);
        ASSERT_EQ(vertices.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto [x, y] = gdalTransform(c.statePlane, c.utm, (600000 + 1000.0 * double(i)) / c.unit,
                                              (300000 + 1000.0 * double(i)) / c.unit);
            // Half a centimetre is the rounding of the stored value. The added allowance is wider
            // than for projTransform because the points reach gdaltransform as text with six
            // decimals.
            EXPECT_LE(std::fabs(vertices[i].first / 100.0 - x), 0.005 + 1e-6) << c.datum << " " << i;
            EXPECT_LE(std::fabs(vertices[i].second / 100.0 - y), 0.005 + 1e-6) << c.datum << " " << i;
        }

        // UTM zone 15 to zone 16 on the same datum.
        run = runProgram(QStringLiteral("mapreproj"),
                         {output, file(QStringLiteral("zone16.bbm")), QStringLiteral("15"), QLatin1String(c.datum),
                          QStringLiteral("16")},
                         folder());
        ASSERT_EQ(run.exitCode, 0) << c.datum << ": " << run.output.toStdString();
        const auto moved = lineVertices(file(QStringLiteral("zone16.bbm")), *readMap(file(QStringLiteral("zone16.bbm"))), 1);
        // Changes EPSG:26715 to EPSG:26716, or EPSG:26915 to EPSG:26916. This works because "15"
        // occurs once in either name.
        const QByteArray zone16 = QByteArray(c.utm).replace("15", "16");
        // The reference starts from the vertex as the first run stored it, already rounded, since
        // that is what the second run read. Starting from the State Plane point would mix the
        // rounding of both steps.
        const auto [x, y] = gdalTransform(c.utm, zone16.constData(), vertices[0].first / 100.0, vertices[0].second / 100.0);
        EXPECT_LE(std::fabs(moved[0].first / 100.0 - x), 0.005 + 1e-6) << c.datum;
        EXPECT_LE(std::fabs(moved[0].second / 100.0 - y), 0.005 + 1e-6) << c.datum;
    }
}

TEST_F(CompanionPrograms, UnknownCodesAndDatumsAreRefused)
{
    // With both tables in place the refusals below cannot come from a missing file.
    copyZoneTables();
    BbmWriter writer;
    writer.addLine({{0, 0}, {100, 100}});
    const QString input = writer.write(file(QStringLiteral("a.bbm")));
    // One argument is wrong in each case: the old code, the datum, a zone that is not defined on
    // the chosen datum, and a new code that is no number. Zone 2101 is a known number, so it must
    // be refused for its datum.
    const struct
    {
        const char *from, *datum, *to, *message;
    } cases[] = {
        {"0", "NAD27", "15", "mapreproj: the projection code 0 names no known projection"},
        {"15", "WGS84", "16", "mapreproj: the datum must be NAD27 or NAD83, not \"WGS84\""},
        {"2101", "NAD83", "15", "mapreproj: State Plane zone 2101 has no definition on NAD83"},
        {"15", "NAD83", "x", "mapreproj: not a whole number for the new projection: \"x\""},
    };
    for (const auto &c : cases) {
        const ProgramRun run = runProgram(QStringLiteral("mapreproj"),
                                          {input, file(QStringLiteral("b.bbm")), QLatin1String(c.from),
                                           QLatin1String(c.datum), QLatin1String(c.to)},
                                          folder());
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_EQ(run.output, QLatin1String(c.message));
    }
    // Checked once after the loop: no case may have created the output, not even an empty one.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("b.bbm"))));
    // Without the zone tables in its folder the program says which is missing.
    QFile::remove(file(QStringLiteral("NAD27SP")));
    const ProgramRun run = runProgram(QStringLiteral("mapreproj"),
                                      {input, file(QStringLiteral("b.bbm")), QStringLiteral("15"), QStringLiteral("NAD83"),
                                       QStringLiteral("16")},
                                      folder());
    EXPECT_EQ(run.output, QStringLiteral("mapreproj: cannot open ./NAD27SP"));
}

TEST_F(CompanionPrograms, AnImageOf120KilometresIsWarpedWherePROJPutsEveryPixel)
{
    // 2000 by 2000 pixels of 60 m in UTM 15 on NAD27, reaching over the zone's
    // edge, in zone 16: marks of 3 by 3 pixels at the corners and the middle,
    // each where gdaltransform (PROJ) puts it, within half a pixel.
    ensureGdalRegistered();
    const int size = 2000;
    // The image spans 2000 x 60 = 120000 m each way, from 640000 to 760000 east and from 4560000
    // down to 4440000 north. left and top are its outer edges, not pixel centres.
    const double pixel = 60, left = 640000, top = 4560000;
    const QString image = file(QStringLiteral("sheet.tif"));
    // Each mark has a value of its own, so it can be found again by value wherever the warp has
    // put it. The corner marks lie one pixel inside, which leaves room for the 3 by 3 block
    // without leaving the image.
    const struct
    {
        int col, row; // the middle pixel of the mark
        std::uint8_t value;
    } marks[] = {{1, 1, 50}, {size - 2, 1, 100}, {1, size - 2, 150}, {size - 2, size - 2, 200}, {size / 2, size / 2, 250}};
    {
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), image.toUtf8().constData(), size, size, 1, GDT_Byte,
                                     nullptr);
        ASSERT_NE(ds, nullptr);
        std::vector<std::uint8_t> pixels(std::size_t(size) * size, 0);
        for (const auto &m : marks)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    pixels[std::size_t(m.row + dr) * size + std::size_t(m.col + dc)] = m.value;
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, size, size, pixels.data(), size, size, GDT_Byte,
                               0, 0),
                  CE_None);
        // Closing writes what GDAL still holds in memory; the program started below would
        // otherwise find an incomplete file.
        GDALClose(ds);
    }
    // A world file gives the centre of the upper left pixel, hence half a pixel, 30 m, from the
    // edges: 640030 and 4559970. The pixel height is negative because rows run southwards.
    writeBytes(file(QStringLiteral("sheet.tfw.old")),
               QStringLiteral("60\r\n0\r\n0\r\n-60\r\n%1\r\n%2\r\n").arg(left + 30).arg(top - 30).toLatin1());
    // Read before the run, because the program puts the warped image under the same name.
    const QByteArray original = fileBytes(image);
    // The control file has one item per line, in this order: the old world file, the new one,
    // columns, rows, old projection, datum, new projection and the two zone tables. The image
    // itself is not listed; it is the sheet.tif beside the world files.
    const QStringList control = {file(QStringLiteral("sheet.tfw.old")), file(QStringLiteral("sheet.tfw")),
                                 QString::number(size), QString::number(size), "15", "NAD27", "16",
                                 buildProgramFolder() + QStringLiteral("nad27sp"),
                                 buildProgramFolder() + QStringLiteral("nad83sp")};
    writeBytes(file(QStringLiteral("RasterProj.dat")), control.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    const ProgramRun run = runProgram(QStringLiteral("imgreproj"), {QStringLiteral("RasterProj.dat")}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The image as it was is kept beside the warped one.
    EXPECT_EQ(fileBytes(image + QStringLiteral(".old")), original);

    // North-up: no rotation terms.
    const QList<QByteArray> lines = fileBytes(file(QStringLiteral("sheet.tfw"))).split('\n');
    // Guards the six reads below against a short or missing world file.
    ASSERT_GE(lines.size(), 6);
    double w[6];
    for (int i = 0; i < 6; ++i)
        w[i] = lines[i].trimmed().toDouble();
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 0);
    // The signs are asserted, as the tolerances at the end are w[0] / 2 and -w[3] / 2: with a
    // wrong sign they would be negative and no mark could pass.
    ASSERT_GT(w[0], 0);
    ASSERT_LT(w[3], 0);

    GDALDatasetH warped = gdalsetup::openLocalDataset(image.toStdString(), GDAL_OF_RASTER, nullptr);
    ASSERT_NE(warped, nullptr);
    // The warped image has a size of its own, since the turned square needs a different frame in
    // the new zone, so the dimensions are read and not taken from size.
    const int columns = GDALGetRasterXSize(warped), rows = GDALGetRasterYSize(warped);
    std::vector<std::uint8_t> pixels(std::size_t(columns) * rows);
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(warped, 1), GF_Read, 0, 0, columns, rows, pixels.data(), columns, rows,
                           GDT_Byte, 0, 0),
              CE_None);
    GDALClose(warped);
    for (const auto &m : marks) {
        // The middle of the mark in the warped image, from its pixels.
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (pixels[std::size_t(r) * columns + std::size_t(c)] == m.value) {
                    // w[4] and w[5] are the centre of the first pixel, so column c lies at w[0] *
                    // c + w[4]. The mean over all pixels of the mark gives its middle, even when
                    // the warp has turned it or changed the number of its pixels.
                    sumX += w[0] * c + w[4];
                    sumY += w[3] * r + w[5];
                    ++count;
                }
        // A mark that was lost or blended into other values would leave nothing to divide by in
        // the means below.
        ASSERT_GT(count, 0) << int(m.value);
        // The same middle in the source image. For the first mark, column 1 and row 1, it is
        // 640000 + 60 x 1.5 = 640090 east and 4560000 - 90 = 4559910 north.
        const auto [px, py] = gdalTransform("EPSG:26715", "EPSG:26716", left + pixel * (m.col + 0.5),
                                            top - pixel * (m.row + 0.5));
        // The allowance is half a pixel of the warped image, whose size the program chose, and not
        // half of the original 60 m.
        EXPECT_LE(std::fabs(sumX / count - px), w[0] / 2) << int(m.value);
        EXPECT_LE(std::fabs(sumY / count - py), -w[3] / 2) << int(m.value);
    }
}

// An image's ".ovr" beside it may be a virtual raster that reads a URL or
// another file of this machine as the image's overviews, and its ".aux.xml"
// may name any dataset as its overview file: imgreproj warps the image
// itself, connects nowhere and draws no pixel of the other file.
TEST_F(CompanionPrograms, ImgreprojFollowsNoOverviewFileOfTheImage)
{
    // Listens on this machine and counts connections, so an attempt to fetch an overview is seen
    // even if it brings nothing back.
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    const QString url = QString::fromStdString(server.url());
    ensureGdalRegistered();
    const int size = 300;
    // size is usable here without a capture because it is a constant known at compile time. The
    // assertions leave this lambda only, not the test.
    const auto writeImage = [](const QString &path, int value) {
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), size, size, 1, GDT_Byte,
                                     nullptr);
        ASSERT_NE(ds, nullptr);
        ASSERT_EQ(GDALFillRaster(GDALGetRasterBand(ds, 1), value, 0), CE_None);
        GDALClose(ds);
    };
    const QString other = file(QStringLiteral("other.tif"));
    // The values separate the sources: 201 and 202 belong to the other files and 60 to the image.
    // A pixel above 200 in the result therefore betrays the file it came from.
    writeImage(other, 201);
    writeBytes(file(QStringLiteral("other.raw")), QByteArray(size * size, char(202)));
    // A virtual raster whose band is read from plain bytes: one byte per pixel and one row every
    // %1 bytes, which is why the size appears there again. other.raw has exactly size x size bytes
    // and would be read without error.
    const QString rawBand = QStringLiteral(
        "<VRTDataset rasterXSize=\"%1\" rasterYSize=\"%1\"><VRTRasterBand dataType=\"Byte\" band=\"1\" "
        "subClass=\"VRTRawRasterBand\"><SourceFilename relativetoVRT=\"0\">%2</SourceFilename>"
        "<ImageOffset>0</ImageOffset><PixelOffset>1</PixelOffset><LineOffset>%1</LineOffset></VRTRasterBand>"
        "</VRTDataset>\n");
    // The second kind names ordinary datasets as sources, one at the server and one on disk. %2 is
    // directly followed by the file name x.tif.
    const QString sources = QStringLiteral(
        "<VRTDataset rasterXSize=\"%1\" rasterYSize=\"%1\"><VRTRasterBand dataType=\"Byte\" band=\"1\">"
        "<SimpleSource><SourceFilename relativeToVRT=\"0\">/vsicurl/%2x.tif</SourceFilename>"
        "<SourceBand>1</SourceBand></SimpleSource><SimpleSource><SourceFilename relativeToVRT=\"0\">%3"
        "</SourceFilename><SourceBand>1</SourceBand></SimpleSource></VRTRasterBand></VRTDataset>\n");
    // Here the image's side file carries no pixels but the name of another dataset to be used as
    // its overviews.
    const QString aux = QStringLiteral("<PAMDataset><Metadata domain=\"OVERVIEWS\"><MDI key=\"OVERVIEW_FILE\">%1</MDI>"
                                       "</Metadata></PAMDataset>\n");
    const struct
    {
        const char *name;
        const char *sideFile;
        QString text;
    } cases[] = {
        {"raw band at a URL", ".ovr", rawBand.arg(size).arg(QStringLiteral("/vsicurl/") + url + QStringLiteral("x.raw"))},
        {"raw band of another file", ".ovr", rawBand.arg(size).arg(file(QStringLiteral("other.raw")))},
        {"sources at a URL and in another file", ".ovr", sources.arg(size).arg(url, other)},
        {"overview file at a URL", ".aux.xml", aux.arg(QStringLiteral("/vsicurl/") + url + QStringLiteral("x.tif"))},
        {"overview file of another file", ".aux.xml", aux.arg(other)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The server counts on through all cases, so the number before the run is kept and
        // compared with the number after it.
        const int connections = server.connections();
        const QString image = file(QStringLiteral("sheet.tif"));
        // The side files of the case before are removed first; otherwise two of them could be in
        // force at once, or one could already apply while the image is written again.
        QFile::remove(image + QStringLiteral(".ovr"));
        QFile::remove(image + QStringLiteral(".aux.xml"));
        // The previous run replaced this image by its warped form, so it is made anew at the size
        // and place the control file states.
        writeImage(image, 60);
        writeBytes(image + QLatin1String(c.sideFile), c.text.toUtf8());
        writeBytes(file(QStringLiteral("sheet.tfw.old")), "60\r\n0\r\n0\r\n-60\r\n640030\r\n4559970\r\n");
        const QStringList control = {file(QStringLiteral("sheet.tfw.old")), file(QStringLiteral("sheet.tfw")),
                                     QString::number(size), QString::number(size), "15", "NAD27", "16",
                                     buildProgramFolder() + QStringLiteral("nad27sp"),
                                     buildProgramFolder() + QStringLiteral("nad83sp")};
        writeBytes(file(QStringLiteral("RasterProj.dat")), control.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        const ProgramRun run = runProgram(QStringLiteral("imgreproj"), {QStringLiteral("RasterProj.dat")}, folder());
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        // Checked after the exit status, so a run that failed early and for that reason connected
        // nowhere does not count as a success.
        EXPECT_EQ(server.connections(), connections) << "imgreproj connected to " << url.toStdString();

        GDALDatasetH warped = gdalsetup::openLocalDataset(image.toStdString(), GDAL_OF_RASTER, nullptr);
        ASSERT_NE(warped, nullptr);
        const int columns = GDALGetRasterXSize(warped), rows = GDALGetRasterYSize(warped);
        std::vector<std::uint8_t> pixels(std::size_t(columns) * rows);
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(warped, 1), GF_Read, 0, 0, columns, rows, pixels.data(), columns,
                               rows, GDT_Byte, 0, 0),
                  CE_None);
        GDALClose(warped);
        // Some pixels must still be 60: an empty result would also hold nothing above 200 and
        // would pass the next check alone. Pixels outside the turned image may have another value.
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), 60), 0);
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v > 200; }), 0);
    }
}

TEST_F(CompanionPrograms, AWorldFileNumberWithTrailingCharactersIsRefusedNotCutShort)
{
    // A pixel size written with a decimal comma or a stray character would
    // otherwise be read up to that character (60 for "60,5"): the image
    // warped to the wrong place with exit status 0.
    const struct
    {
        // The number as written in the file. Each begins with digits that a lenient reader would
        // accept, such as 60 or -60.5, and goes on with something that is not part of a number.
        const char *token;
        int line; // 0-based line of the world file that holds it
    } cases[] = {{"60,5", 0}, {"-60.5m", 3}, {"4559970;", 5}, {"640030,25", 4}};
    for (const auto &c : cases) {
        // A complete and valid world file, in which the loop replaces one line. The cases cover
        // the pixel width (0), the pixel height (3) and both coordinates of the first pixel (4 and
        // 5).
        QStringList world = {"60.5", "0", "0", "-60.5", "640030", "4559970"};
        world[c.line] = QLatin1String(c.token);
        const QString oldWorld = file(QStringLiteral("sheet.tfw.old"));
        writeBytes(oldWorld, world.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        // This is no image at all. As the expected message is about the world file, the case also
        // proves that the world file is checked first.
        writeBytes(file(QStringLiteral("sheet.tif")), "not read before the world file");
        QFile::remove(file(QStringLiteral("sheet.tfw")));
        const QStringList control = {oldWorld, file(QStringLiteral("sheet.tfw")), "20", "20", "15", "NAD27", "16",
                                     buildProgramFolder() + QStringLiteral("nad27sp"),
                                     buildProgramFolder() + QStringLiteral("nad83sp")};
        writeBytes(file(QStringLiteral("RasterProj.dat")), control.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        const ProgramRun run = runProgram(QStringLiteral("imgreproj"), {QStringLiteral("RasterProj.dat")}, folder());
        EXPECT_EQ(run.exitCode, 1) << c.token;
        // The message has to quote the token whole, stray characters included, so that the user
        // can find it in the file.
        EXPECT_EQ(run.output.trimmed(), QStringLiteral("imgreproj: %1 is not a world file: \"%2\" is no number")
                                            .arg(oldWorld, QLatin1String(c.token)))
            << c.token;
        // Removed before the run, so its absence now shows that the failed run wrote no new world
        // file for an image that was not warped.
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("sheet.tfw")))) << c.token;
    }
}

TEST_F(CompanionPrograms, GunzipTarAndSplitrec)
{
    // gunzip: the name without ".gz" (any case), the compressed file gone.
    ensureGdalRegistered();
    const QByteArray content(5000, 'x');
    {
        // GDAL's /vsigzip/ prefix compresses whatever is written through it, so the test needs no
        // gzip program. The stream is complete only after it has been closed.
        VSILFILE *gz = VSIFOpenL(("/vsigzip/" + file(QStringLiteral("QUARN2K.GZ")).toStdString()).c_str(), "wb");
        ASSERT_NE(gz, nullptr);
        VSIFWriteL(content.constData(), 1, std::size_t(content.size()), gz);
        VSIFCloseL(gz);
    }
    ProgramRun run = runProgram(QStringLiteral("gunzip"), {QStringLiteral("QUARN2K.GZ")}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(fileBytes(file(QStringLiteral("QUARN2K"))), content);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("QUARN2K.GZ"))));
    writeBytes(file(QStringLiteral("plain.gz")), "not compressed");
    run = runProgram(QStringLiteral("gunzip"), {QStringLiteral("plain.gz")}, folder());
    // On failure the input has to stay: it is deleted only in exchange for a whole output, and
    // here there is none.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("plain.gz"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("plain"))));

    // tar: regular members into the current folder under their own names only.
    const auto header = [](const QByteArray &name, qint64 size, char type) {
        // A tar header is one block of 512 bytes with fields at fixed places: the name at 0, the
        // size at 124 as eleven octal digits, the type at 156 and the format's mark at 257. The 9
        // bytes of "catalogue" are written as 00000000011. The other fields stay NUL.
        QByteArray h(512, '\0');
        h.replace(0, name.size(), name);
        const QByteArray octal = QByteArray::number(size, 8).rightJustified(11, '0');
        h.replace(124, octal.size(), octal);
        h[156] = type;
        h.replace(257, 5, "ustar");
        return h;
    };
    QByteArray tar;
    for (const auto &[name, data] : {std::pair<QByteArray, QByteArray>{"TR01CATD.DDF", "catalogue"},
                                     {"../../escape.txt", "outside"},
                                     {"sub/TR01LE01.DDF", "lines"}}) {
        // Data is filled up to whole blocks of 512: 9 bytes get 503 more. The outer remainder
        // gives 0 instead of 512 when the data already ends on a block. A wrong fill would make
        // the reader take data for the next header.
        tar += header(name, data.size(), '0') + data + QByteArray((512 - data.size() % 512) % 512, '\0');
    }
    // A directory member, type 5, with no data. It must be passed over: neither the folder nor its
    // name appears in the results below.
    tar += header("sub", 0, '5');
    // Two blocks of zeros end the archive.
    tar += QByteArray(1024, '\0');
    // The archive is unpacked one folder down, so a file that climbed out by one or two levels
    // would land where the checks below look for it.
    const QString work = file(QStringLiteral("work"));
    QDir().mkpath(work);
    writeBytes(work + QStringLiteral("/temp_tar"), tar);
    run = runProgram(QStringLiteral("tar"), {QStringLiteral("xvf"), QStringLiteral("temp_tar")}, work);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The names are listed as they were written to disk, without their folders, and in the order
    // of the archive.
    EXPECT_EQ(run.output, QStringLiteral("TR01CATD.DDF\nescape.txt\nTR01LE01.DDF"));
    EXPECT_EQ(fileBytes(work + QStringLiteral("/TR01LE01.DDF")), QByteArray("lines"));
    EXPECT_EQ(fileBytes(work + QStringLiteral("/escape.txt")), QByteArray("outside"));
    // The member's path climbs two levels; the file must be in neither of the two folders above
    // work, only inside it.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/../escape.txt")));

    // splitrec: records of the length asked, each a line.
    writeBytes(file(QStringLiteral("QUARN2K.TMP")), QByteArray(80, 'a') + QByteArray(80, 'b') + "cc");
    run = runProgram(QStringLiteral("splitrec"),
                     {QStringLiteral("80"), QStringLiteral("QUARN2K.TMP"), QStringLiteral("QUARN2K.DLG")}, folder());
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileBytes(file(QStringLiteral("QUARN2K.DLG"))),
              QByteArray(80, 'a') + "\r\n" + QByteArray(80, 'b') + "\r\ncc\r\n");
}
