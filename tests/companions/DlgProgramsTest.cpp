// Digital Line Graph files: lgconv and lgbuild run as processes on DLG-3
// optional files written record by record here.

#include "CompanionTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

QByteArray record(const QString &text)
{
    return text.leftJustified(80, QLatin1Char(' '), true).toLatin1();
}

// A small hydrography file in UTM zone 16: two nodes, the outer area and a
// lake, three lines (the lake's two shores and a stream) and a point feature
// (a line of one point).  File-to-map transformation: scale 1, offsets 1000.
QList<QByteArray> sampleDlg()
{
    QList<QByteArray> r;
    r << record(QStringLiteral("USGS-NMD  DLG DATA - CHARACTER FORMAT - 09-29-86 VERSION"));
    r << record(QStringLiteral("LAKE TOWN, MN                            1986,     100000.0"));
    r << record(QString());
    r << record(QString::asprintf("%6d%6d%6d%6d%18s%6d%6d%6d%6d", 3, 1, 16, 2, "0.61000000000D+01", 4, 0, 4, 1));
    for (int i = 0; i < 5; ++i)
        r << record(QStringLiteral("   0.000000000000000D+00   0.000000000000000D+00   0.000000000000000D+00"));
    r << record(QStringLiteral(" 0.10000000000D+01 0.00000000000D+00 0.10000000000D+04 0.10000000000D+04"));
    for (const char *corner : {"SW", "NW", "NE", "SE"})
        r << record(QLatin1String(corner));
    r << record(QStringLiteral("HYDROGRAPHY            0     2     2 010     2     2 010     4     4     1"));
    r << record(QString::asprintf("N%5d%12.2f%12.2f%6d%6d%6d%6d", 1, 500000.0, 5000000.0, 0, 2, 0, 0));
    r << record(QString::asprintf("%6d%6d", 1, -2));
    r << record(QString::asprintf("N%5d%12.2f%12.2f%6d%6d%6d%6d", 2, 500500.0, 5000500.0, 0, 1, 0, 1));
    r << record(QString::asprintf("%6d", 3));
    r << record(QString::asprintf("%6d%6d", 50, 4));
    r << record(QString::asprintf("A%5d%12.2f%12.2f%6d%6d%6d%6d%6d%6d", 1, 0.0, 0.0, 0, 2, 0, 0, 0, 0));
    r << record(QString::asprintf("%6d%6d", -1, -2));
    r << record(QString::asprintf("A%5d%12.2f%12.2f%6d%6d%6d%6d%6d%6d", 2, 500250.0, 5000250.0, 0, 2, 3, 2, 0, 0));
    r << record(QString::asprintf("%6d%6d", 1, 2));
    r << record(QString::asprintf("%12.2f%12.2f%12.2f%12.2f%12.2f%12.2f", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0));
    r << record(QString::asprintf("%6d%6d%6d%6d", 50, 421, 50, 101));
    // Line 1: four points over two coordinate records, one pair of codes.
    r << record(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 1, 1, 2, 1, 2, "", 4, 1));
    r << record(QString::asprintf("%12.2f%12.2f%12.2f%12.2f%12.2f%12.2f", 500000.0, 5000000.0, 500500.0, 5000000.0,
                                  500500.0, 5000500.0));
    r << record(QString::asprintf("%12.2f%12.2f", 500000.5, 5000500.25));
    r << record(QString::asprintf("%6d%6d", 50, 421));
    r << record(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 2, 2, 1, 1, 2, "", 2, 1));
    r << record(QString::asprintf("%12.2f%12.2f%12.2f%12.2f", 500000.5, 5000500.25, 500000.0, 5000000.0));
    r << record(QString::asprintf("%6d%6d", 50, 421));
    r << record(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 3, 2, 2, 1, 1, "", 2, 2));
    r << record(QString::asprintf("%12.2f%12.2f%12.2f%12.2f", 500500.0, 5000500.0, 501000.0, 5001000.0));
    r << record(QString::asprintf("%6d%6d%6d%6d", 50, 412, 50, 610));
    r << record(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 4, 0, 0, 1, 1, "", 1, 1));
    r << record(QString::asprintf("%12.2f%12.2f", 500100.0, 5000100.0));
    r << record(QString::asprintf("%6d%6d", 50, 300));
    return r;
}

class DlgPrograms : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(DlgPrograms, LineGraphBecomesALineGraphMapInLineOrder)
{
    // Records as lines (CR LF) and as 80-character records without line ends
    // give the same map.
    for (const bool lineEnds : {true, false}) {
        SCOPED_TRACE(lineEnds);
        const QString input = file(QStringLiteral("lake.dlg"));
        writeBytes(input, sampleDlg().join(lineEnds ? "\r\n" : "") + (lineEnds ? "\r\n" : ""));
        const QString output = file(QStringLiteral("lake.bbm"));
        const ProgramRun run = runProgram(QStringLiteral("lgconv"), {input, output, QStringLiteral("100")}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const auto map = readMap(output);
        EXPECT_EQ(map->DataType, -100000);
        EXPECT_EQ(map->Projection, 16);
        EXPECT_EQ(map->Multiplier, 100);
        EXPECT_EQ(QString::fromLatin1(map->Description.left(20)), QStringLiteral("HYDROGRAPHY         "));
        EXPECT_EQ(map->color(), 0x00C0C000u); // RGB(0,192,192): the hydrography colour
        EXPECT_EQ(map->NumberOfLines, 4);
        EXPECT_EQ(map->NumberOfAreas, 2);
        EXPECT_EQ(map->NumberOfPoints, 1);
        // Coordinates through the file-to-map transformation (offsets 1000).
        const auto first = lineVertices(output, *map, 1);
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(first[0], std::make_pair(50100000, 500100000));
        EXPECT_EQ(first[3], std::make_pair(50100050, 500150025));
        EXPECT_EQ(lineAttributes(output, *map, 3),
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{50, 412}, {50, 610}}));
        // The lake's line list names the BBM lines, its codes follow.
        EXPECT_EQ(areaRefs(output, *map, 2), (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(areaRefs(output, *map, 1), (std::vector<std::int32_t>{-1, -2}));
        EXPECT_EQ(map->AreaIndex[2].AttributeCount, 2);
        // The point feature is also a point record.
        EXPECT_EQ(map->PointIndex[1].XMin, 50110000);
        EXPECT_EQ(map->X1, 50100000);
        EXPECT_EQ(map->Y2, 500200000);
    }
}

TEST_F(DlgPrograms, DamagedFilesAreRefusedWithTheReason)
{
    QList<QByteArray> records = sampleDlg();
    records[30] = record(QStringLiteral("L    9 x"));
    writeBytes(file(QStringLiteral("bad.dlg")), records.join("\r\n"));
    ProgramRun run = runProgram(QStringLiteral("lgconv"), {file(QStringLiteral("bad.dlg")), file(QStringLiteral("bad.bbm")),
                                                           QStringLiteral("100")},
                                dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, QStringLiteral("lgconv: the DLG file holds no number for the start node: \" x    \""));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("bad.bbm"))));

    writeBytes(file(QStringLiteral("short.dlg")), sampleDlg().mid(0, 7).join("\r\n"));
    run = runProgram(QStringLiteral("lgconv"),
                     {file(QStringLiteral("short.dlg")), file(QStringLiteral("s.bbm")), QStringLiteral("100")}, dir.path());
    EXPECT_EQ(run.output, QStringLiteral("lgconv: the DLG file ends before its projection parameters"));
}

TEST_F(DlgPrograms, LgbuildWritesTheSameGraphWithCountsThatAgree)
{
    const QString input = file(QStringLiteral("temp.dlg"));
    QList<QByteArray> records = sampleDlg();
    records[14] = record(QStringLiteral("HYDROGRAPHY            0     9     9 010     9     9 010     9     9     1"));
    writeBytes(input, records.join("\r\n") + "\r\n");
    ProgramRun run = runProgram(QStringLiteral("lgbuild"), {QStringLiteral("temp.dlg"), QStringLiteral("temp-o.dlg")},
                                dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QList<QByteArray> rebuilt = fileBytes(file(QStringLiteral("temp-o.dlg"))).split('\n');
    EXPECT_EQ(rebuilt[14], record(QStringLiteral("HYDROGRAPHY            0     2     2 010     2     2 010     4     4     1"))
                               + "\r");
    // The rebuilt file converts to the same map.
    run = runProgram(QStringLiteral("lgconv"), {QStringLiteral("temp-o.dlg"), QStringLiteral("a.bbm"), QStringLiteral("100")},
                     dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    writeBytes(input, sampleDlg().join("\r\n"));
    run = runProgram(QStringLiteral("lgconv"), {QStringLiteral("temp.dlg"), QStringLiteral("b.bbm"), QStringLiteral("100")},
                     dir.path());
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileBytes(file(QStringLiteral("a.bbm"))).mid(256), fileBytes(file(QStringLiteral("b.bbm"))).mid(256));
}
