// Digital Line Graph files: lgconv and lgbuild run as processes on DLG-3
// optional files written record by record here.

#include "CompanionTestSupport.h"
#include "SdtsTransfer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Gives each test its own temporary directory, removed with the fixture, so files of one test
// cannot reach another. Within a test the names are often reused, and a later step may depend on
// what an earlier one left there.
class DlgPrograms : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace

// Converts the sample twice into the same output name and checks header, index and raw words of
// the map each time. The expected numbers follow from (value + 1000) * 100: the offset of the
// sample's transformation, then the multiplier given to lgconv.
TEST_F(DlgPrograms, LineGraphBecomesALineGraphMapInLineOrder)
{
    // Records as lines (CR LF) and as 80-character records without line ends
    // give the same map.
    for (const bool lineEnds : {true, false}) {
        // Names the round in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(lineEnds);
        const QString input = file(QStringLiteral("lake.dlg"));
        // join() puts line ends between records but not after the last one, so that one is added
        // here. Without line ends the 39 records make 3120 bytes, and just the fixed length
        // separates them.
        writeBytes(input, sampleDlgRecords().join(lineEnds ? "\r\n" : "") + (lineEnds ? "\r\n" : ""));
        const QString output = file(QStringLiteral("lake.bbm"));
        const ProgramRun run = runProgram(QStringLiteral("lgconv"), {input, output, QStringLiteral("100")}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const auto map = readMap(output);
        EXPECT_EQ(map->DataType, -100000);
        EXPECT_EQ(map->Projection, 16);
        EXPECT_EQ(map->Multiplier, 100);
        EXPECT_EQ(QString::fromLatin1(map->Description.left(20)), QStringLiteral("HYDROGRAPHY         "));
        EXPECT_EQ(map->color(), 0x00C0C000u); // RGB(0,192,192): the hydrography colour
        // The point feature is one of these four lines and is counted again below as a point.
        EXPECT_EQ(map->NumberOfLines, 4);
        EXPECT_EQ(map->NumberOfAreas, 2);
        EXPECT_EQ(map->NumberOfPoints, 1);
        // Coordinates through the file-to-map transformation (offsets 1000).
        const auto first = lineVertices(output, *map, 1);
        ASSERT_EQ(first.size(), 4u);
        // x is (500000 + 1000) * 100 = 50100000 and y is (5000000 + 1000) * 100 = 500100000.
        EXPECT_EQ(first[0], std::make_pair(50100000, 500100000));
        // This vertex comes from the second coordinate record of the line. Its fractions must
        // survive: 500000.5 gives 50100050 and 5000500.25 gives 500150025.
        EXPECT_EQ(first[3], std::make_pair(50100050, 500150025));
        EXPECT_EQ(lineAttributes(output, *map, 3),
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{50, 412}, {50, 610}}));
        // The lake's line list names the BBM lines, its codes follow.
        EXPECT_EQ(areaRefs(output, *map, 2), (std::vector<std::int32_t>{1, 2}));
        // The outer area lists the same shores with the sign turned, and the sign must be kept.
        EXPECT_EQ(areaRefs(output, *map, 1), (std::vector<std::int32_t>{-1, -2}));
        EXPECT_EQ(map->AreaIndex[2].AttributeCount, 2);
        // The point feature is also a point record.
        EXPECT_EQ(map->PointIndex[1].XMin, 50110000);
        EXPECT_EQ(map->X1, 50100000);
        // The northern end of the stream sets the upper limit: (5001000 + 1000) * 100.
        EXPECT_EQ(map->Y2, 500200000);
    }
}

// Damages one record at a time and expects exit code 1, a message that quotes the faulty field
// with its blanks, and no output file. The quoted blanks show that the field was cut at the right
// columns.
TEST_F(DlgPrograms, DamagedFilesAreRefusedWithTheReason)
{
    QList<QByteArray> records = sampleDlgRecords();
    records[30] = dlgRecord(QStringLiteral("L    9 x"));
    writeBytes(file(QStringLiteral("bad.dlg")), records.join("\r\n"));
    ProgramRun run = runProgram(QStringLiteral("lgconv"), {file(QStringLiteral("bad.dlg")), file(QStringLiteral("bad.bbm")),
                                                           QStringLiteral("100")},
                                dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, QStringLiteral("lgconv: the DLG file holds no number for the start node: \" x    \""));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("bad.bbm"))));

    // A field that holds a number and more (a decimal comma, a stray byte,
    // two numbers run together) is refused, not read up to the first
    // character that is no part of a number.
    const struct
    {
        int record;
        // The damaged fields begin with a plausible number. Reading "   1 2" up to the blank would
        // give node 1, which exists, and the damage would go unnoticed.
        QString text;
        QString output;
    } partly[] = {
        {27,
         QString::asprintf("%12s%12.2f%12.2f%12.2f%12.2f%12.2f", "500000,50", 5000000.0, 500500.0, 5000000.0, 500500.0,
                           5000500.0),
         QStringLiteral("lgconv: the DLG file holds no number for the coordinates of a line: \"   500000,50\"")},
        {15, QString::asprintf("N%5d%12s%12.2f%6d%6d%6d%6d", 1, "500000.00x", 5000000.0, 0, 2, 0, 0),
         QStringLiteral("lgconv: the DLG file holds no number for the node x: \"  500000.00x\"")},
        {26, QString::asprintf("L%5d%6s%6d%6d%6d%12s%6d%6d", 1, "1 2", 2, 1, 2, "", 4, 1),
         QStringLiteral("lgconv: the DLG file holds no number for the start node: \"   1 2\"")},
    };
    for (const auto &c : partly) {
        // Starts again from the whole sample, so that the damage of an earlier case cannot cause
        // the message of this one.
        records = sampleDlgRecords();
        records[c.record] = dlgRecord(c.text);
        writeBytes(file(QStringLiteral("partly.dlg")), records.join("\r\n"));
        run = runProgram(QStringLiteral("lgconv"),
                         {file(QStringLiteral("partly.dlg")), file(QStringLiteral("partly.bbm")), QStringLiteral("100")},
                         dir.path());
        EXPECT_EQ(run.exitCode, 1) << c.text.toStdString();
        EXPECT_EQ(run.output, c.output);
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("partly.bbm")))) << c.text.toStdString();
    }

    // Records 0 to 6 end after three of the five projection parameter records, so the file stops
    // inside that block and not at its start.
    writeBytes(file(QStringLiteral("short.dlg")), sampleDlgRecords().mid(0, 7).join("\r\n"));
    run = runProgram(QStringLiteral("lgconv"),
                     {file(QStringLiteral("short.dlg")), file(QStringLiteral("s.bbm")), QStringLiteral("100")}, dir.path());
    EXPECT_EQ(run.output, QStringLiteral("lgconv: the DLG file ends before its projection parameters"));
}

// Gives lgbuild a category record with false counts and expects the true ones back. The rebuilt
// file and the untouched sample are then both converted, and the two maps compared.
TEST_F(DlgPrograms, LgbuildWritesTheSameGraphWithCountsThatAgree)
{
    const QString input = file(QStringLiteral("temp.dlg"));
    QList<QByteArray> records = sampleDlgRecords();
    // The 9s agree with nothing in the file, so the 2, 2 and 4 expected below can only come from
    // counting the records.
    records[14] = dlgRecord(QStringLiteral("HYDROGRAPHY            0     9     9 010     9     9 010     9     9     1"));
    writeBytes(input, records.join("\r\n") + "\r\n");
    ProgramRun run = runProgram(QStringLiteral("lgbuild"), {QStringLiteral("temp.dlg"), QStringLiteral("temp-o.dlg")},
                                dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QList<QByteArray> rebuilt = fileBytes(file(QStringLiteral("temp-o.dlg"))).split('\n');
    // Splitting at the line feed leaves the carriage return on the record, so this also checks
    // that the line ends in CR LF.
    EXPECT_EQ(rebuilt[14], dlgRecord(QStringLiteral("HYDROGRAPHY            0     2     2 010     2     2 010     4     4     1"))
                               + "\r");
    // The rebuilt file converts to the same map.
    run = runProgram(QStringLiteral("lgconv"), {QStringLiteral("temp-o.dlg"), QStringLiteral("a.bbm"), QStringLiteral("100")},
                     dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Replaces the input with the unchanged sample. This has to wait until lgbuild has read the
    // version with the false counts.
    writeBytes(input, sampleDlgRecords().join("\r\n"));
    run = runProgram(QStringLiteral("lgconv"), {QStringLiteral("temp.dlg"), QStringLiteral("b.bbm"), QStringLiteral("100")},
                     dir.path());
    ASSERT_EQ(run.exitCode, 0);
    // The first 256 bytes are left out and may differ; from there on the two maps must agree byte
    // for byte.
    EXPECT_EQ(fileBytes(file(QStringLiteral("a.bbm"))).mid(256), fileBytes(file(QStringLiteral("b.bbm"))).mid(256));
}

// Follows three lines through sdts2dlg and then lgconv, so the labels and coordinates are checked
// after both steps. The third line has no label and must arrive without attribute pairs, not with
// a pair of zeros.
TEST_F(DlgPrograms, SdtsTransferBecomesALineGraphWithItsEntityLabels)
{
    // A label splits into three and four digits: "0500412" becomes 050 and 0412, the pair 50 and
    // 412 expected below.
    writeSdtsTransfer(dir.path(), QStringLiteral("HY01"),
                      {{{{500000, 5000000}, {500100, 5000000}, {500100, 5000100.5}}, QStringLiteral("0500412")},
                       {{{500100, 5000100.5}, {500300, 5000200}}, QStringLiteral("0500610")},
                       {{{500050, 5000050}, {500060, 5000060}}, QString()}});
    // GDAL's own reader sees the transfer as written.
    ProgramRun run = runProgram(QStringLiteral("sdts2dlg"), {QStringLiteral("HY01"), QStringLiteral("temp"),
                                                             QStringLiteral("01")},
                                dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QList<QByteArray> records = fileBytes(file(QStringLiteral("temp.dlg"))).split('\n');
    // Stops the test before record 14 is read from a file that is too short.
    ASSERT_GE(records.size(), 16);
    EXPECT_EQ(records[14].left(20), QByteArray("HYDROGRAPHY         "));
    run = runProgram(QStringLiteral("lgconv"), {QStringLiteral("temp.dlg"), QStringLiteral("hydro.bbm"), QStringLiteral("100")},
                     dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const auto map = readMap(file(QStringLiteral("hydro.bbm")));
    // The slots 1 to 3 are read below, so a different number of lines ends the test here.
    ASSERT_EQ(map->NumberOfLines, 3);
    EXPECT_EQ(map->color(), 0x00C0C000u);
    const auto first = lineVertices(file(QStringLiteral("hydro.bbm")), *map, 1);
    ASSERT_EQ(first.size(), 3u);
    // No offset of 1000 applies here, unlike in the sample: 500100 * 100 = 50010000 and 5000100.5
    // * 100 = 500010050.
    EXPECT_EQ(first[2], std::make_pair(50010000, 500010050));
    EXPECT_EQ(lineAttributes(file(QStringLiteral("hydro.bbm")), *map, 1),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{50, 412}}));
    EXPECT_EQ(lineAttributes(file(QStringLiteral("hydro.bbm")), *map, 2),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{50, 610}}));
    EXPECT_TRUE(lineAttributes(file(QStringLiteral("hydro.bbm")), *map, 3).empty());

    // No catalogue of that prefix: refused with the reason.
    run = runProgram(QStringLiteral("sdts2dlg"), {QStringLiteral("XX01"), QStringLiteral("temp"), QStringLiteral("01")},
                     dir.path());
    EXPECT_EQ(run.exitCode, 1);
    // The catalogue name is built from the prefix and looked up in the working directory. The text
    // after this beginning is left open.
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("sdts2dlg: ./XX01CATD.DDF cannot be read as an SDTS transfer")))
        << run.output.toStdString();
}

// In both files each record is well formed by itself, so only comparing the counts with the
// category record can reveal the fault. The refusal must also leave an existing output file as it
// was.
TEST_F(DlgPrograms, AFileThatHoldsOtherCountsThanItDeclaresIsRefused)
{
    // Cut at a record boundary (the point feature's three records gone), one
    // category record of the lines it lost, and a node too many.
    const QList<QByteArray> sample = sampleDlgRecords();
    QList<QByteArray> moreNodes = sample;
    // Declares one node while the two node records stay in the file; the area and line counts
    // remain true.
    moreNodes[14] = dlgRecord(QStringLiteral("HYDROGRAPHY            0     1     1 010     2     2 010     4     4     1"));
    const struct
    {
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {sample.mid(0, sample.size() - 3).join("\r\n") + "\r\n",
         "lgconv: the DLG file holds 3 lines of the 4 its category record declares"},
        {moreNodes.join("\r\n"), "lgconv: the DLG file holds 2 nodes of the 1 its category record declares"},
    };
    for (const auto &c : cases) {
        writeBytes(file(QStringLiteral("cut.dlg")), c.bytes);
        // Stands in for the map of an earlier run. If lgconv emptied or replaced its output before
        // checking the counts, the comparison at the end of the loop would fail.
        writeBytes(file(QStringLiteral("cut.bbm")), "old map");
        const ProgramRun run = runProgram(
            QStringLiteral("lgconv"), {file(QStringLiteral("cut.dlg")), file(QStringLiteral("cut.bbm")), QStringLiteral("100")},
            dir.path());
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_EQ(run.output, QLatin1String(c.message));
        EXPECT_EQ(fileBytes(file(QStringLiteral("cut.bbm"))), QByteArray("old map")) << c.message;
    }
}

// Checks the zone at both stages: in the fourth record of the DLG file, then in the Projection of
// the finished map. After the loop the reference module of the last transfer is cut short to test
// the refusal.
TEST_F(DlgPrograms, SdtsTransferKeepsTheZoneItsReferenceModuleDeclares)
{
    const struct
    {
        SdtsZone zone;
        // Six columns for the system and six for the zone, right-aligned: SPCS with zone 2203
        // gives "     2  2203".
        const char *reference; // the DLG's planimetric reference record, columns 7 to 18
        int projection;        // of the BBM
    } cases[] = {
        {{"UTM", "NAS", 16}, "     1    16", 16},
        {{"SPCS", "NAX", 2203}, "     2  2203", 2203},
        {{"GEO", "NAS", 0}, "     0     0", 0},
    };
    for (const auto &c : cases) {
        // Each round writes over the transfer of the one before. The last one stays in the
        // directory and is damaged after the loop.
        writeSdtsTransfer(dir.path(), QStringLiteral("HY01"),
                          {{{{500000, 5000000}, {500100, 5000000}}, QStringLiteral("0500412")}}, c.zone);
        ProgramRun run = runProgram(QStringLiteral("sdts2dlg"), {QStringLiteral("HY01"), QStringLiteral("temp"),
                                                                 QStringLiteral("01")},
                                    dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QList<QByteArray> records = fileBytes(file(QStringLiteral("temp.dlg"))).split('\n');
        ASSERT_GE(records.size(), 4);
        EXPECT_EQ(records[3].mid(6, 12), QByteArray(c.reference)) << c.zone.system.toStdString();
        run = runProgram(QStringLiteral("lgconv"), {QStringLiteral("temp.dlg"), QStringLiteral("hydro.bbm"), QStringLiteral("100")},
                         dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(readMap(file(QStringLiteral("hydro.bbm")))->Projection, c.projection) << c.zone.system.toStdString();
    }

    // A damaged reference module is refused, not read as no projection.
    QByteArray xref = fileBytes(file(QStringLiteral("HY01XREF.DDF")));
    // The module still exists and can be opened but breaks off after 30 bytes, so this is not the
    // case of a missing file.
    writeBytes(file(QStringLiteral("HY01XREF.DDF")), xref.left(30));
    const ProgramRun run = runProgram(QStringLiteral("sdts2dlg"), {QStringLiteral("HY01"), QStringLiteral("temp"),
                                                                   QStringLiteral("01")},
                                      dir.path());
    EXPECT_EQ(run.exitCode, 1);
    // Only the beginning is compared, as the detail after the colon is not fixed by this test.
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("sdts2dlg: the spatial reference module (XREF) is damaged: ")))
        << run.output.toStdString();
}
