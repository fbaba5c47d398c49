// The DXF drawings of the four kinds: their entities, handles and layers, the
// refusals, the failures, and the drawings as outside readers take them
// (ezdxf's audit and GDAL's DXF driver).

#include "export/cad/CadExports.h"
#include "export/cad/ExportSources.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "export/cad/ExportFileChoice.h"
#include "export/cad/VectorExport.h"

#include "CadTestSupport.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// ASSERT_TRUE leaves only this helper, which is why it returns void; the calling test goes on. The
// file is opened without text translation, so the CR LF ends in the literals reach the disk as
// written.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, which entities then turns into an empty list
    // instead of a crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ENTITIES section's lines of a drawing.
QStringList entityLines(const QString &path)
{
    const QStringList lines = crlfLines(readBytes(path));
    const qsizetype start = lines.indexOf(QStringLiteral("ENTITIES"));
    if (start < 0)
        return {};
    // A DXF text is pairs of lines, a group code and its value. The line after "ENTITIES" is a
    // code line, and steps of two stay on code lines, so "ENDSEC" is matched only as the value of
    // a code 0.
    qsizetype end = start + 1;
    while (end + 1 < lines.size() && !(lines[end] == "  0" && lines[end + 1] == "ENDSEC"))
        end += 2;
    return lines.mid(start + 1, end - start - 1);
}

// (type, handle, layer, vertex count) of each entity.
struct Entity
{
    QString type, handle, layer;
    // Stays 0 for circles, which have no group 90.
    int count = 0;
    QStringList values; // the 10/20/40 values in order
    // Compares every member, the coordinates as text, so "1013" and "1013.0" differ and the number
    // format is tested too.
    bool operator==(const Entity &) const = default;
};

// GoogleTest finds this by the argument's type and uses it to print an entity when a comparison
// fails. It has to stay in the namespace of Entity.
void PrintTo(const Entity &e, std::ostream *os)
{
    *os << (e.type + QLatin1Char(' ') + e.handle + QLatin1String(" [") + e.layer + QLatin1String("] ") +
            QString::number(e.count) + QLatin1Char(' ') + e.values.join(QLatin1Char(',')))
               .toStdString();
}

std::vector<Entity> entities(const QString &path)
{
    std::vector<Entity> list;
    const QStringList lines = entityLines(path);
    // Code 0 opens a new entity and the codes after it fill the last one, so the first pair has to
    // be a code 0; list.back() on an empty list would be undefined. For a polyline the values are
    // x, y for each vertex, for a circle x, y and radius. Other codes are skipped.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString code = lines[i].trimmed();
        const QString value = lines[i + 1];
        if (code == "0")
            list.push_back(Entity{value, {}, {}, 0, {}});
        else if (code == "5")
            list.back().handle = value;
        else if (code == "8")
            list.back().layer = value;
        else if (code == "90")
            list.back().count = value.trimmed().toInt();
        else if (code == "10" || code == "20" || code == "40")
            list.back().values << value;
    }
    return list;
}

// Each test gets its own project folder, a model that points into it and a prompter to script. A
// test writes solution files or adds rows, queues the boxes it expects, runs the export to out and
// reads that file back.
class DxfExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.database = &project.db();
        // The folder ends with a slash, so run and out can append a bare file name.
        model.solutionFolder = project.folder();
        model.solutionName = QStringLiteral("valley");
        model.validSolution = true;
        // Contour and path points are moved by this origin: 12.34, -20.06 becomes 1012.34,
        // 1979.94. The expected capture zones, elements and tic marks keep the coordinates they
        // were given.
        model.frame = ModelFrame{1.0, MapPoint{1000, 2000}};
        // The order is left, right, top, bottom, so the lower left corner expected in $EXTMIN is
        // 990, 1990.
        model.viewWindow = WorldWindow{990, 1100, 2100, 1990};
        model.modelExtents = WorldWindow{0, 13420, 2105, 0}; // tic radius 1.0
        out = project.folder() + QStringLiteral("out.dxf");
    }
    QString run(const QString &name) const { return project.folder() + name; }

    // The box is queued before the export runs, because the prompter answers from its script while
    // the drawing is being written.
    void expectWritten(int mode, const char *completion)
    {
        prompter.expectMessage(QStringLiteral("Export Complete"),
                               QString::fromLatin1(completion) + QStringLiteral("\rDXF version AC1015 (Autocad 2000)"),
                               MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
        EXPECT_TRUE(writeDxfDrawing(mode, out, model, prompter));
        EXPECT_TRUE(prompter.allPlayed());
    }

    // ezdxf reads the drawing without a problem; returns its entity lines.
    QStringList audited()
    {
        const ProgramRun check = checkDxf(out);
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        const QStringList lines = check.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The report is searched as well as the exit code, so a finding fails the test with the
        // whole report as its message.
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^PROBLEM"))).isEmpty())
            << check.output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("LAYOUTS Model _PAPER_SPACE"))) << check.output.toStdString();
        return lines.filter(QRegularExpression(QStringLiteral("^ENTITY")));
    }

    // GDAL's DXF driver: "layer handle" of each feature it reads.
    QStringList ogrFeatures()
    {
        const ProgramRun run = runProgram(QStringLiteral("ogrinfo"),
                                          {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-geom=NO"), out});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // ogrinfo can print a warning and still exit with 0, so its text is searched too. That
        // works because runProgram merges standard error into the output.
        EXPECT_FALSE(run.output.contains(QLatin1String("ERROR"))) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(QLatin1String("Warning"))) << run.output.toStdString();
        QStringList features;
        QString layer;
        static const QRegularExpression field(QStringLiteral("^  (Layer|EntityHandle) \\(String\\) = (.*)$"));
        for (const QString &line : run.output.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = field.match(line);
            if (!m.hasMatch())
                continue;
            // Relies on the Layer line coming before the EntityHandle line within a feature: the
            // layer is kept until the handle completes the entry. In the other order a handle
            // would get the layer of the feature before it.
            if (m.captured(1) == QLatin1String("Layer"))
                layer = m.captured(2);
            else
                features << layer + QLatin1Char(' ') + m.captured(2);
        }
        return features;
    }

    // Declared before the model, which holds a pointer to its database, so it is destroyed after
    // it.
    ExportProject project;
    CadExportModel model;
    ScriptedPrompter prompter;
    QString out;
};

TEST_F(DxfExport, ContourLinesAreOpenPolylinesInWorldCoordinatesWithHandlesFromTheCounter)
{
    // Level 16 has no points and gives no entity. Level 17 starts with exponent notation: 1.5E+01
    // reads as 15 and is drawn at 1015.0.
    writeText(run(QStringLiteral("VALLEY.CTR")), // found without regard to letter case
              QStringLiteral("LEVEL 15.5\r\n"
                             "          +12.340000    -20.060000\r\n"
                             "          +13.000000    +21.000000\r\n"
                             "          +14.000000    +22.000000\r\n"
                             "LEVEL 16\r\n"
                             "LEVEL 17\r\n"
                             "            +1.5E+01      +2.5E+01\r\n"
                             "          +16.000000    +26.000000\r\n"));
    expectWritten(0, "DXF contour file export is complete");
    const std::vector<Entity> expected = {
        {"LWPOLYLINE", "101", "Contours", 3, {"1012.34", "1979.94", "1013.0", "2021.0", "1014.0", "2022.0"}},
        {"LWPOLYLINE", "105", "Contours", 2, {"1015.0", "2025.0", "1016.0", "2026.0"}}};
    EXPECT_EQ(entities(out), expected);
    EXPECT_EQ(audited().size(), 2);
    EXPECT_EQ(ogrFeatures(), (QStringList{"Contours 101", "Contours 105"}));

    // The header's extents are the map's window; its seed follows the last handle.
    const QStringList lines = crlfLines(readBytes(out));
    const qsizetype extMin = lines.indexOf(QStringLiteral("$EXTMIN"));
    // Six lines after the variable's name are its three code and value pairs: left, bottom and a z
    // of 0.
    EXPECT_EQ(lines.mid(extMin + 1, 6), (QStringList{" 10", "990.0", " 20", "1990.0", " 30", "0.0"}));
    const qsizetype seed = lines.indexOf(QStringLiteral("$HANDSEED"));
    // The name is followed by its code line, so the value is two lines on. Handles are
    // hexadecimal: 2E5 plus 1 is 2E6.
    EXPECT_EQ(lines[seed + 2], "2E6"); // above the linetype $SNAPEXT (2E5), the largest handle
    EXPECT_EQ(lines.last(), "EOF");
}

TEST_F(DxfExport, PathlinesCarryTheirStartPointAndTheTicMarksFollowAsCircles)
{
    // The first two numbers on the START line are the path's first vertex, so 1, 2 is drawn at
    // 1001.0, 2002.0 and the first path has three vertices with only two lines below START. The
    // third number, 30, does not appear in the drawing.
    writeText(run(QStringLiteral("valley.pth")),
              QStringLiteral("START  1 2 30 0 0\r\n"
                             "      3 4 31 1 1\r\n"
                             "      5 6 32 2 2\r\n"
                             "END   forward, left the window\r\n"
                             "START  7 8 33 0 0\r\n"
                             "      9 10 34 1 1\r\n"
                             "END   forward, left the window\r\n"));
    // Blanks or a comma may separate the two numbers. The circles take the radius 1.0 that follows
    // from the model extents in SetUp.
    writeText(run(QStringLiteral("TICMARKST.TIC")), QStringLiteral(" 1003.04  2004 \r\n 1005,2006\r\n"));
    // The third number picks the layer: 1 is up, -1 is down, and the mark with 2 is not drawn.
    writeText(run(QStringLiteral("ticmarksz.tic")), QStringLiteral(" 1 2 1 \r\n 3 4 -1 \r\n 5 6 2 \r\n"));
    expectWritten(1, "DXF pathline file export is complete");
    const std::vector<Entity> expected = {
        {"LWPOLYLINE", "101", "Pathlines", 3, {"1001.0", "2002.0", "1003.0", "2004.0", "1005.0", "2006.0"}},
        {"LWPOLYLINE", "106", "Pathlines", 2, {"1007.0", "2008.0", "1009.0", "2010.0"}},
        {"CIRCLE", "111", "Time Ticmarks", 0, {"1003.04", "2004.0", "1.0"}},
        {"CIRCLE", "112", "Time Ticmarks", 0, {"1005.0", "2006.0", "1.0"}},
        {"CIRCLE", "113", "Vertical Ticmarks Up", 0, {"1.0", "2.0", "1.0"}},
        {"CIRCLE", "114", "Vertical Ticmarks Down", 0, {"3.0", "4.0", "1.0"}}};
    EXPECT_EQ(entities(out), expected);
    EXPECT_EQ(audited().size(), 6);
    EXPECT_EQ(ogrFeatures(), (QStringList{"Pathlines 101", "Pathlines 106", "Time Ticmarks 111", "Time Ticmarks 112",
                                          "Vertical Ticmarks Up 113", "Vertical Ticmarks Down 114"}));
}

TEST_F(DxfExport, CaptureZonesAreClosedByTheirFirstVertexAndAnEmptyZoneStillMovesTheCounter)
{
    // The three points give four vertices, the first repeated at the end. The empty zone still has
    // its Capzones and Polygons rows, so the export meets a zone without vertices. A single point
    // is closed onto itself and counts two.
    project.capzone({{0, 0}, {10, 0}, {10, 10}});
    project.capzone({});
    project.capzone({{5, 5}});
    expectWritten(2, "DXF capture zone file export is complete");
    const std::vector<Entity> expected = {
        {"LWPOLYLINE", "101", "Capture Zones", 4, {"0.0", "0.0", "10.0", "0.0", "10.0", "10.0", "0.0", "0.0"}},
        {"LWPOLYLINE", "108", "Capture Zones", 2, {"5.0", "5.0", "5.0", "5.0"}}};
    EXPECT_EQ(entities(out), expected);
    EXPECT_EQ(audited().size(), 2);
}

TEST_F(DxfExport, ElementsTakeTheirLayersAndTheCounterSkipsAsTheDrawingsAlwaysDid)
{
    project.well(100, 200);
    project.well(300, 400);
    project.inhomogeneity({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // headSpecified defaults to 1 in linesink, so it is set to 0 here to reach the discharge
    // layer.
    project.linesink({{0, 0}, {50, 50}, {80, 90}}, 0, 0, 0, /*headSpecified*/ 0);
    project.barrier({{1, 1}, {2, 2}}, 0);
    project.barrier({{3, 3}, {4, 4}, {5, 3}}, 1);
    project.barrier({}, 1); // no vertices: no entity, the counter stays
    // With all three flags set the string lands on the streams and lakes layer, so routing wins
    // over drain and gallery; the next string shows drain winning over gallery.
    project.linesink({{6, 6}, {7, 7}}, /*routing*/ 1, 1, 1, 0);
    project.linesink({{6, 6}, {7, 7}}, 0, /*drain*/ 1, 1, 0);
    project.linesink({{6, 6}, {7, 7}}, 0, 0, /*gallery*/ 1, 0);
    // These two differ only in endStream: with 0 the farField flag puts the string on the farfield
    // layer, with 1 it goes to the near field layer in spite of that flag.
    project.linesink({{6, 6}, {7, 7}}, 0, 0, 0, 1, /*endStream*/ 0, /*farField*/ 1);
    project.linesink({{6, 6}, {7, 7}}, 0, 0, 0, 1, 1, 1);
    project.capzone({{9, 9}}); // not part of the element drawing
    expectWritten(3, "DXF element file export is complete");
    const std::vector<Entity> all = entities(out);
    // An ASSERT, since the lines below index the list. The 11 are two wells, one inhomogeneity,
    // six line-sink strings and the two barriers that have vertices.
    ASSERT_EQ(all.size(), 11u);
    // The expected radius of 3.3 is not the 7.5 that ExportProject::well stores, so the drawn size
    // does not come from the Wells row.
    EXPECT_EQ(all[0], (Entity{"CIRCLE", "101", "Wells", 0, {"100.0", "200.0", "3.3"}}));
    EXPECT_EQ(all[1], (Entity{"CIRCLE", "102", "Wells", 0, {"300.0", "400.0", "3.3"}}));
    EXPECT_EQ(all[2], (Entity{"LWPOLYLINE", "103", "Inhomogeneities", 5,
                              {"0.0", "0.0", "100.0", "0.0", "100.0", "100.0", "0.0", "100.0", "0.0", "0.0"}}));
    EXPECT_EQ(all[3].handle, "110");
    EXPECT_EQ(all[3].count, 3);
    QStringList layers;
    for (const Entity &e : all)
        layers << e.layer;
    // The drawing goes by kind, not by order of insertion: the barriers were added before most of
    // the line-sinks and still come last.
    EXPECT_EQ(layers, (QStringList{"Wells", "Wells", "Inhomogeneities", "Line-sinks (discharge)",
                                   "Line-sinks (streams and lakes)", "Line-sinks (drains)", "Line-sinks (galleries)",
                                   "Line-sinks (farfield)", "Line-sinks (near field)", "Horizontal Barriers",
                                   "Horizontal Barriers"}));
    // Open barrier: its two vertices; closed: three and the first again.
    EXPECT_EQ(all[9].count, 2);
    EXPECT_EQ(all[10].count, 4);
    // Three vertices fill the first six values, so what remains is the fourth vertex, equal to the
    // first.
    EXPECT_EQ(all[10].values.mid(6), (QStringList{"3.0", "3.0"}));
    EXPECT_EQ(audited().size(), 11);
    EXPECT_EQ(ogrFeatures().size(), 11);
    // The seed lies above the layer "Horizontal Barriers" (34653cd3).
    const QStringList lines = crlfLines(readBytes(out));
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("$HANDSEED")) + 2], "34653CD4");
}

TEST_F(DxfExport, EveryClosedBarrierIsDrawnClosed)
{
    // Closed 2 and 3 are closed barriers too (bounding the domain, one side
    // ignored): drawn closed, as the boundary-line file writes them.
    for (int closed : {0, 1, 2, 3})
        project.barrier({{1, 1}, {2, 2}, {3, 1}}, closed);
    expectWritten(3, "DXF element file export is complete");
    const std::vector<Entity> all = entities(out);
    ASSERT_EQ(all.size(), 4u);
    // Indexed by the Closed value, as the barriers were added in that order: only 0 keeps its
    // three vertices, the others get the first one again.
    const int counts[] = {3, 4, 4, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(all[std::size_t(i)].count, counts[i]) << "Closed " << i;
    EXPECT_EQ(all[2].values.mid(6), (QStringList{"1.0", "1.0"}));
    const QStringList read = audited();
    ASSERT_EQ(read.size(), 4);
    // The outside reader has to see the same: layer, vertex count, then the points, with no
    // repeated point for the open barrier.
    EXPECT_TRUE(read[0].endsWith(QStringLiteral("[Horizontal Barriers] 3 1,1 2,2 3,1"))) << read[0].toStdString();
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(read[i].endsWith(QStringLiteral("[Horizontal Barriers] 4 1,1 2,2 3,1 1,1"))) << read[i].toStdString();
}

TEST_F(DxfExport, AFullDiskIsSaidToBeFull)
{
    // A disk smaller than the drawing: made where the test may mount one (as root).
    const QString disk = project.folder() + QStringLiteral("disk");
    // The mount point has to exist before the mount. The user check comes first in the condition,
    // so no mount is tried without root.
    QDir().mkpath(disk);
    if (::getuid() != 0 || QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                      QStringLiteral("-o"), QStringLiteral("size=4k"),
                                                                      QStringLiteral("tmpfs"), disk}) != 0)
        GTEST_SKIP() << "no small disk can be made here";
    project.barrier({{1, 1}, {2, 2}, {3, 1}}, 1);
    out = disk + QStringLiteral("/out.dxf");
    // The write that finds the disk full is the first the file's buffer passes on.
    prompter.expectMessage(QString(),
                           QStringLiteral("An Unhandled Error occured while attempting to write the Tables Section in "
                                          "the Dxf file.\r\nDisk full"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(writeDxfDrawing(3, out, model, prompter));
    EXPECT_TRUE(prompter.allPlayed());
    // The part written before the failure must not be left behind as a drawing.
    EXPECT_FALSE(QFileInfo::exists(out));
    // Has to be reached once the mount is made, or the temporary folder can't be removed with the
    // disk still in it. That is why the checks above are EXPECTs, which don't leave the test.
    QProcess::execute(QStringLiteral("umount"), {disk});
}

TEST_F(DxfExport, KindsWithNothingToWriteSayWhyAndWriteNothing)
{
    struct Case
    {
        int mode;
        const char *text;
        const char *title;
    };
    project.well(1, 1); // wells alone do not make an element drawing
    // A path file that exists but holds only a START point is refused like a missing one: one
    // point makes no line.
    writeText(run(QStringLiteral("valley.PTH")), QStringLiteral("* \r\nSTART 1 2 3\r\nEND\r\n"));
    for (const Case &c : {Case{0, "No Contours to be exported", "Can't export"},
                          Case{1, "No pathlines to be exported", "Can't export"},
                          Case{2, "No capture zones to be exported!\r\r\nNo Dxf file written!", "Can't Export"},
                          Case{3, "No elements to be exported!\r\rNo Dxf file written!", "Can't Export"}}) {
        // Title and text are compared exactly, and they differ between kinds: "Can't export" for
        // contours and pathlines, "Can't Export" for the two read from the database.
        prompter.expectMessage(QString::fromLatin1(c.title), QString::fromLatin1(c.text), MsgButtons::Ok,
                               MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(writeDxfDrawing(c.mode, out, model, prompter));
        EXPECT_FALSE(QFileInfo::exists(out)) << c.mode;
    }
    // Capture zones make an element drawing possible (of the wells alone).
    project.capzone({{1, 1}});
    expectWritten(3, "DXF element file export is complete");
    ASSERT_EQ(entities(out).size(), 1u);
}

// After another solver's run the contour and path files there are quarn1's.
TEST_F(DxfExport, AnotherSolversSolutionHasNoContoursOrPathsToExport)
{
    // Both files hold drawable lines of two points, so the refusal can only come from
    // alternativeSolution.
    writeText(run(QStringLiteral("valley.CTR")), QStringLiteral("LEVEL 15.5\r\n  +12.34  -20.06\r\n  +13.00  +21.00\r\n"));
    writeText(run(QStringLiteral("valley.PTH")), QStringLiteral("START 1 2 3\r\n 1 2 3\r\n 4 5 6\r\nEND\r\n"));
    model.alternativeSolution = true;
    for (const auto &[mode, text] : {std::pair{0, "No Contours to be exported"}, std::pair{1, "No pathlines to be exported"}}) {
        prompter.expectMessage(QStringLiteral("Can't export"), QString::fromLatin1(text), MsgButtons::Ok,
                               MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(writeDxfDrawing(mode, out, model, prompter));
        // Checked within the loop, so the box of one kind can't be left over for the next.
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_FALSE(QFileInfo::exists(out)) << mode;
    }
}

TEST_F(DxfExport, AnInputThatCannotBeReadEndsInTheIoErrorBoxAndKeepsTheOldFile)
{
    writeText(out, QStringLiteral("the user's old drawing"));
    // The blank line where a path point should be raises error 9. The old drawing has to survive
    // this, so the export may not truncate the target before its input has been read.
    writeText(run(QStringLiteral("valley.pth")), QStringLiteral("START 1 2 3\r\n\r\nEND\r\n"));
    prompter.expectMessage(QStringLiteral("I/O Error"),
                           QStringLiteral("Internal error 9 occurred during DXF file export\rSubscript out of range"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(writeDxfDrawing(1, out, model, prompter));
    EXPECT_EQ(readBytes(out), "the user's old drawing");

    // A folder that is not there.
    writeText(run(QStringLiteral("valley.ctr")), QStringLiteral("LEVEL 1\r\n      1 2\r\n"));
    prompter.expectMessage(QStringLiteral("I/O Error"),
                           QStringLiteral("Internal error 76 occurred during DXF file export\rPath not found"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The one contour point gets the export past the refusal for missing contours, so it is the
    // absent folder that ends it, with error 76.
    EXPECT_FALSE(writeDxfDrawing(0, project.folder() + QStringLiteral("gone/out.dxf"), model, prompter));
}

TEST_F(DxfExport, TicRadiusIsTheSmallerQuotientOfTheExtents)
{
    // WorldWindow holds left, right, top, bottom.
    EXPECT_DOUBLE_EQ(dxfTicRadius(WorldWindow{0, 13420, 2105, 0}), 1.0);
    EXPECT_DOUBLE_EQ(dxfTicRadius(WorldWindow{0, 1342, 2105 * 20, 0}), 1.0);
    EXPECT_NEAR(dxfTicRadius(WorldWindow{0, 50, 100, 0}), 50.0 / 1342, 1e-12);
}

// --- the whole command, with the dialog, the file and the busy box ------------

class FakeChooser : public VectorExportChooser
{
public:
    void setSolutionOptionsEnabled(bool enabled) override { solutionOptions = enabled; }
    void setFileMode(const QString &fileMode) override { modes << fileMode; }
    int result() const override { return answer; }
    int mode() const override { return kind; }
    bool solutionOptions = true;
    QStringList modes;
    // 1 lets the command go on, 2 is Cancel.
    int answer = 1;
    int kind = 3;
};

class MapFolders : public ExportFolders
{
public:
    // Gives "/start/" until a folder has been recorded for the entry, so a test can tell a first
    // dialog from one that follows a recorded choice.
    QString folder(const QString &entry) override { return folders.value(entry, QStringLiteral("/start/")); }
    void record(const QString &entry, const QString &folder) override
    {
        folders[entry] = folder;
        recorded << entry + QStringLiteral("=") + folder;
    }
    QHash<QString, QString> folders;
    QStringList recorded;
};

class RecordingBusyView : public BusyView
{
public:
    // The width is appended to the text, so one string checks both: "Exporting..." with 2520 twips
    // is kept as "Exporting...2520".
    void showBusy(const QString &text, int widthTwips) override { shown << text + QString::number(widthTwips); }
    void hideBusy() override { shown << QStringLiteral("hidden"); }
    QStringList shown;
};

TEST_F(DxfExport, TheCommandAsksKindFileAndOverwriteThenWritesUnderTheBusyBox)
{
    project.inhomogeneity({{0, 0}, {1, 0}, {1, 1}});
    // An existing file is what brings up the overwrite question.
    writeText(out, QStringLiteral("old"));
    FakeChooser chooser;
    MapFolders folders;
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    CadExportServices services{prompter, busy, folders, &chooser, {}};
    // Overrides the fixture's value, so the chooser has to be told to disable its solution
    // options, while the element drawing still goes through.
    model.validSolution = false;

    // No, then the dialog again (in the folder just recorded), then Yes.
    prompter.expectSaveFile(QStringLiteral("Write DXF File"), out);
    prompter.expectMessage(QStringLiteral("File Exists"), fileExistsText(out), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectSaveFile(QStringLiteral("Write DXF File"), out);
    prompter.expectMessage(QStringLiteral("File Exists"), fileExistsText(out), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Export Complete"),
                           QStringLiteral("DXF element file export is complete\rDXF version AC1015 (Autocad 2000)"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsExportDXF(services, model);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(chooser.solutionOptions);
    EXPECT_EQ(chooser.modes, QStringList{"DXF"});
    // The prompts are recorded in order, file dialogs and boxes together: 0 is the first file
    // dialog, 1 its overwrite question and 2 the second file dialog.
    const auto &records = prompter.records();
    EXPECT_EQ(records[0].file.startFolder, "/start/");
    EXPECT_EQ(records[0].file.filter, "DXF Files (*.dxf)|*.DXF");
    EXPECT_EQ(records[0].file.defaultExtension, "DXF");
    EXPECT_EQ(records[2].file.startFolder, project.folder());
    // Two records for two chosen files: the folder is kept even when the overwrite question is
    // then answered with No.
    EXPECT_EQ(folders.recorded.size(), 2);
    EXPECT_EQ(folders.recorded[0], QStringLiteral("Default DXF conversion path=") + project.folder());
    EXPECT_EQ(view.shown, (QStringList{"Exporting...2520", "hidden"}));
    EXPECT_EQ(entities(out).size(), 1u);

    // Cancel in the dialog, and Cancel in the file dialog: nothing, silently.
    chooser.answer = 2;
    ToolsExportDXF(services, model);
    chooser.answer = 1;
    // An empty name stands for Cancel in the file dialog.
    prompter.expectSaveFile(QStringLiteral("Write DXF File"), QString());
    ToolsExportDXF(services, model);
    EXPECT_TRUE(prompter.allPlayed());
    // Still the two from the first run: neither way of cancelling records a folder.
    EXPECT_EQ(folders.recorded.size(), 2);
}

} // namespace
