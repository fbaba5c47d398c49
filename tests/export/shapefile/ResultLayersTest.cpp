// The result layers from the files the solve leaves: contours from the
// contouring program's file, path lines from the solver's, their tick marks
// from the path-line drawing's files, and the capture zones of the project;
// each read back by ogrinfo, shpdump and dbfdump.

#include "export/shapefile/CFileName.h"
#include "export/shapefile/ResultLayers.h"

#include "ExportFixture.h"

#include "ContourFile.h"
#include "solver/PathlineFile.h"

#include "results/display/ResultDrawing.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QRegularExpression>

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the contour, path-line and capture-zone exports on small inputs and checks the results with
// independent readers. Run files are written into the solution folder, or rows into the project
// database, before a context is made and the layer exported; the scripted prompter answers the
// questions on the way. Path-line tick marks need one step more, because the drawing code has to
// write their files before the export can read them. Failure cases also check which output files
// are left behind.
CFileName spec(const QString &path)
{
    CFileName f;
    f.SetFileSpec(path);
    return f;
}

// Points are given in model coordinates; the export adds the project's origin, so (10, 20) is read
// back as (1010, 2020).
engine::ContourLine contour(double level, std::initializer_list<std::pair<double, double>> points)
{
    engine::ContourLine line;
    line.level = level;
    for (const auto &[x, y] : points)
        line.points.push_back({x, y});
    return line;
}

engine::Pathline pathline(const char *label, double x0, double z0)
{
    engine::Pathline p;
    p.label = label;
    // Eleven points: x grows by 10 a step, z falls by 1, and the fourth value, the time, runs from
    // 0 to 1000.
    for (int k = 0; k <= 10; ++k)
        p.points.push_back({x0 + 10.0 * k, 50.0, z0 - 1.0 * k, 100.0 * k, 10.0 * k});
    return p;
}

class ResultLayersTest : public ExportFixture
{
};

} // namespace

TEST_F(ResultLayersTest, ContoursFromTheContouringProgramsFile)
{
    writeRunFile(QStringLiteral("basename.CTR"),
                 QByteArray::fromStdString(engine::formatContourFile(
                     {contour(123.456, {{10, 20}, {11, 21}, {12, 20}}),
                      contour(50, {{0, 0}, {-5.5, 2}, {3, 4}, {0, 0}})})));
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("valley_contours.shp"));
    ASSERT_TRUE(ExportContourLayer(ctx, spec(shp), path(QStringLiteral("valley_contours.dbf"))));

    const ToolRun dump = runReader(QStringLiteral("shpdump"), {shp});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Arc   # of Shapes: 2"))) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:0 (Arc)  nVertices=3, nParts=1")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:1 (Arc)  nVertices=4, nParts=1")));
    const QString info = ogrinfo(shp);
    EXPECT_TRUE(info.contains(QStringLiteral("Geometry: Line String"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 2")));
    // The corners come from both contours with the origin added: -5.5 gives 994.5 and 12 gives
    // 1012, while y runs from 0 to 21 above 2000.
    EXPECT_TRUE(info.contains(QStringLiteral("Extent: (994.500000, 2000.000000) - (1012.000000, 2021.000000)")));
    // The field is six characters wide, which 123.46 fills exactly.
    EXPECT_TRUE(info.contains(QStringLiteral("LEVEL: String (6.0)")));
    EXPECT_TRUE(info.contains(QStringLiteral("LEVEL (String) = 123.46\n  LINESTRING (1010 2020,1011 2021,1012 2020)")));
    // A contour that closes on itself stays a line string with its first point repeated; it does
    // not become a polygon.
    EXPECT_TRUE(info.contains(QStringLiteral("LEVEL (String) = 50.00\n  LINESTRING (1000 2000,994.5 2002.0,1003 2004,1000 2000)")))
        << info.toStdString();
    const ToolRun table = runReader(QStringLiteral("dbfdump"), {QStringLiteral("-h"), path(QStringLiteral("valley_contours.dbf"))});
    EXPECT_TRUE(table.out.contains(QStringLiteral("Field 0: Type=C/String, Title=`LEVEL', Width=6, Decimals=0")))
        << table.out.toStdString();
}

TEST_F(ResultLayersTest, LevelTexts)
{
    EXPECT_EQ(contourLevelAttribute(QStringLiteral(" 123.456")), QStringLiteral("123.46"));
    EXPECT_EQ(contourLevelAttribute(QStringLiteral(" 12")), QStringLiteral("12.00"));
    // -3.125 is exact in binary, so this is a true tie, and it must go away from zero; rounding
    // half to even would give -3.12.
    EXPECT_EQ(contourLevelAttribute(QStringLiteral(" -3.125")), QStringLiteral("-3.13"));
    // Text that is no number passes through untouched, leading blank included.
    EXPECT_EQ(contourLevelAttribute(QStringLiteral(" high")), QStringLiteral(" high"));
}

TEST_F(ResultLayersTest, DamagedContourFiles)
{
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("c.shp"));
    // Caught by hand instead of with EXPECT_THROW, because the description has to be compared too.
    try {
        ExportContourLayer(ctx, spec(shp), path(QStringLiteral("c.dbf")));
        ADD_FAILURE() << "no contour file";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("File not found"));
    }
    // The pair was made before the file was looked for: headers only.
    EXPECT_EQ(fileBytes(shp).size(), 100);
    // The table comes later than the shape files, so this failure leaves none.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("c.dbf"))));

    // A coordinate line ahead of the first LEVEL line belongs to no contour and must raise an
    // error.
    writeRunFile(QStringLiteral("basename.CTR"), "        +1.000000     +2.000000\r\nLEVEL 3\r\n");
    EXPECT_THROW(ExportContourLayer(ctx, spec(shp), path(QStringLiteral("c.dbf"))), QuarnError);

    // No contour at all: the table has no records and says so itself.
    writeRunFile(QStringLiteral("basename.CTR"), "");
    // An empty file is not treated as damaged: the user gets a message and the export returns
    // false instead of throwing.
    mPrompter.expectMessage(QStringLiteral("Export Failed"), QStringLiteral("Export Failed - The table has no records."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(ExportContourLayer(ctx, spec(shp), path(QStringLiteral("c.dbf"))));
}

TEST_F(ResultLayersTest, PathLinesWithTheirTickMarks)
{
    const std::vector<engine::Pathline> paths = {pathline("P1", 0, 10), pathline("Well 2, forward", 100, 9),
                                                 pathline("cut", 200, 5)};
    std::string text = engine::PathlineFile::text(paths);
    // rfind finds the END of the third path, since no label contains that word. Its START line and
    // points stay in the file, so the reader meets a path that never ends.
    text.resize(text.rfind("END")); // the last path's end line is missing
    writeRunFile(QStringLiteral("basename.PTH"), QByteArray::fromStdString(text));

    // The tick-mark files as the map's path-line drawing writes them.
    ScriptedPrompter quiet;
    VGraphGDI gdi(quiet);
    PictureBox box(QSize(300, 300));
    // The three paths cover x 1000 to 1300 at y 2050 in map coordinates, so this window holds them
    // whole. Y2 stands before Y1 because designated initializers must follow the order of
    // declaration.
    WorldWindow window{.X1 = 900, .X2 = 1400, .Y2 = 2300, .Y1 = 1900};
    ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
    PathlineDrawRequest draw;
    draw.file = mSolution + QStringLiteral("basename.PTH");
    draw.ticFolder = mSolution;
    draw.frame = ModelFrame{1.0, MapPoint{1000, 2000}};
    draw.viewWindow = window;
    draw.timeTics = true;
    draw.timeTicSpacing = 365;
    draw.elevationTics = true;
    draw.elevationTicSpacing = 2;
    const PathlineDrawResult drawn = ModelDrawPathlines(gdi, draw, quiet);
    // Asserted, because with no tick marks drawn the counts compared further down would prove
    // nothing.
    ASSERT_GT(drawn.timeTics, 0);
    ASSERT_GT(drawn.elevationTics, 0);

    ShapeExportContext ctx = context();
    // The export gets the spacings separately from the drawing, so they must repeat the values
    // used above; they show up in the suggested file names and in the interval texts.
    ctx.timeTicSpacing = 365;
    ctx.elevationTicSpacing = 2;
    ctx.timeTics = ctx.elevationTics = true;
    const QString pathShp = path(QStringLiteral("valley_paths.shp"));
    ctx.outputName = pathShp;
    const QString timeShp = path(QStringLiteral("time.shp"));
    const QString elevationShp = path(QStringLiteral("valley_2elevation-tics.shp"));
    // The time marks are asked for first, then the elevation marks. The first answer differs from
    // the suggested valley_365day-tics.shp, which shows that the second suggestion is still built
    // on valley and not on the name just chosen.
    mPrompter.expectSaveFile(QStringLiteral("Output ShapeFile name for tick marks"), timeShp);
    mPrompter.expectSaveFile(QStringLiteral("Output ShapeFile name for tick marks"), elevationShp);
    ASSERT_TRUE(ExportPathLayer(ctx, spec(pathShp), path(QStringLiteral("valley_paths.dbf"))));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mPrompter.records().at(0).file.fileName, path(QStringLiteral("valley_365day-tics.shp")));
    EXPECT_EQ(mPrompter.records().at(1).file.fileName, elevationShp);
    EXPECT_EQ(mPrompter.records().at(0).file.startFolder, mDir.path() + QLatin1Char('/'));
    EXPECT_EQ(mPrompter.records().at(0).file.filter, QStringLiteral("Shapefiles (*.shp)|*.shp"));
    // The context ends up holding the name of the last shapefile written.
    EXPECT_EQ(ctx.outputName, elevationShp);

    // Two paths: the cut one is left out; labels from column 97 on.
    const QString pathInfo = ogrinfo(pathShp);
    EXPECT_TRUE(pathInfo.contains(QStringLiteral("Feature Count: 2"))) << pathInfo.toStdString();
    EXPECT_TRUE(pathInfo.contains(QStringLiteral("LABEL (String) = P1\n  LINESTRING (1000 2050,1010 2050,")));
    EXPECT_TRUE(pathInfo.contains(QStringLiteral("LABEL (String) = Well 2, forward\n  LINESTRING (1100 2050,")));

    // One point a tick mark, where the drawing put it.
    const QString timeInfo = ogrinfo(timeShp);
    EXPECT_TRUE(timeInfo.contains(QStringLiteral("Geometry: Point"))) << timeInfo.toStdString();
    EXPECT_TRUE(timeInfo.contains(QStringLiteral("Feature Count: %1").arg(drawn.timeTics)));
    // Time 365 lies 3.65 steps along P1, so x is 36.5 plus the origin's 1000, and y is 50 plus
    // 2000.
    EXPECT_TRUE(timeInfo.contains(QStringLiteral("T_Interval (String) = 365 Days\n  POINT (1036.5 2050.0)")))
        << timeInfo.toStdString();
    const QString elevationInfo = ogrinfo(elevationShp);
    EXPECT_TRUE(elevationInfo.contains(QStringLiteral("Feature Count: %1").arg(drawn.elevationTics)))
        << elevationInfo.toStdString();
    // P1 starts at elevation 10, and a mark is expected right at its first point.
    EXPECT_TRUE(elevationInfo.contains(QStringLiteral("Z_Interval (String) = 2\n  POINT (1000 2050)")))
        << elevationInfo.toStdString();
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {elevationShp});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Point   # of Shapes: %1").arg(drawn.elevationTics)));
}

TEST_F(ResultLayersTest, PathFileFaultsAndACancelledTickName)
{
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("valley_paths.shp"));
    // An END line with no START before it is an error, and so is a point line before START in the
    // next file.
    writeRunFile(QStringLiteral("basename.PTH"), "END   forward, time limit\r\n");
    EXPECT_THROW(ExportPathLayer(ctx, spec(shp), path(QStringLiteral("p.dbf"))), QuarnError);
    writeRunFile(QStringLiteral("basename.PTH"), "      1 2\r\nSTART\r\n");
    EXPECT_THROW(ExportPathLayer(ctx, spec(shp), path(QStringLiteral("p.dbf"))), QuarnError);

    // A short end line gives an empty label; a path of no points a part of none.
    writeRunFile(QStringLiteral("basename.PTH"), "START\r\nEND   forward\r\n");
    ctx.outputName = shp;
    ctx.timeTics = true;
    // An empty file name plays the user cancelling the save dialog.
    mPrompter.expectSaveFile(QStringLiteral("Output ShapeFile name for tick marks"), QString());
    try {
        ExportPathLayer(ctx, spec(shp), path(QStringLiteral("valley_paths.dbf")));
        ADD_FAILURE() << "a cancelled name ends the export";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Cancel was selected."));
    }
    // The text names the step that was under way when the exception left, so it must be set before
    // the name is asked for.
    EXPECT_EQ(ctx.failureMessage, QStringLiteral("Time-of-Travel Tic Export Failed - "));
    // The path layer was finished before the tick marks began, so it stays readable after the
    // cancel.
    const QString info = ogrinfo(shp);
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("LABEL (String) = (null)\n  LINESTRING EMPTY"))) << info.toStdString();
}

TEST_F(ResultLayersTest, CaptureZonesAsClosedRings)
{
    // The three zones have four vertices, one vertex and none.
    sql("INSERT INTO Capzones (Label, PID) VALUES ('Zone A', 5), ('Dot', 6), ('Lost', 7)");
    sql("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (5, 1, 0, 0), (5, 2, 0, 10), (5, 3, 10, 10), (5, 4, 10, 0), "
        "(6, 1, 50, 50)");
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("valley_whps.shp"));
    ASSERT_TRUE(ExportCapzoneLayer(ctx, spec(shp), path(QStringLiteral("valley_whps.dbf"))));
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {shp});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Polygon   # of Shapes: 3"))) << dump.out.toStdString();
    // Closing repeats the first vertex, so four become five and the single one becomes two. The
    // zone with no vertices is written as a null shape, which keeps shape and table records in
    // step.
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:0 (Polygon)  nVertices=5, nParts=1")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:1 (Polygon)  nVertices=2, nParts=1")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:2 (NullShape)")));
    const QString info = ogrinfo(shp);
    EXPECT_TRUE(info.contains(QStringLiteral("Label: String (6.0)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("PID: Integer (2.0)")));
    // Unlike contours and path lines, zone vertices are written as stored, with no origin added.
    EXPECT_TRUE(info.contains(QStringLiteral("Label (String) = Zone A\n  PID (Integer) = 5\n  POLYGON ((0 0,0 10,10 10,10 0,0 0))")));
    EXPECT_TRUE(info.contains(QStringLiteral("Label (String) = Lost\n  PID (Integer) = 7\n\n"))) << info.toStdString();
    const ToolRun table = runReader(QStringLiteral("dbfdump"), {QStringLiteral("-r"), path(QStringLiteral("valley_whps.dbf"))});
    EXPECT_TRUE(table.out.contains(QStringLiteral("Zone A 5   \n"))) << table.out.toStdString();

    // No zone: a pair without records and no table.
    sql("DELETE FROM Capzones");
    // The table of the first export has to go, or its presence would hide that the second made
    // none. The .shp stays, so its 100 bytes show that it was overwritten.
    QFile::remove(path(QStringLiteral("valley_whps.dbf")));
    ASSERT_TRUE(ExportCapzoneLayer(ctx, spec(shp), path(QStringLiteral("valley_whps.dbf"))));
    EXPECT_EQ(fileBytes(shp).size(), 100);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("valley_whps.dbf"))));
}

TEST_F(ResultLayersTest, OuterRingsRunClockwiseFromTheirFirstVertex)
{
    // Drawn counter-clockwise and clockwise: both written clockwise, as the
    // format's readers take an outer ring.
    sql("INSERT INTO Capzones (Label, PID) VALUES ('Ccw', 5), ('Cw', 6)");
    // Zone 5 runs counter-clockwise and must be reversed, while zone 6 is already clockwise and
    // must keep its order.
    sql("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (5, 1, 0, 0), (5, 2, 10, 0), (5, 3, 10, 10), (5, 4, 0, 10), "
        "(6, 1, 20, 0), (6, 2, 20, 10), (6, 3, 30, 10), (6, 4, 30, 0)");
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("zones.shp"));
    ASSERT_TRUE(ExportCapzoneLayer(ctx, spec(shp), path(QStringLiteral("zones.dbf"))));
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {QStringLiteral("-validate"), shp});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("0 object has invalid ring orderings."))) << dump.out.toStdString();
    EXPECT_FALSE(dump.out.contains(QStringLiteral("wound in the wrong direction"))) << dump.out.toStdString();
    const QString info = ogrinfo(shp);
    // The reversed ring still starts at (0, 0): only the order of the vertices after the first is
    // turned round.
    EXPECT_TRUE(info.contains(QStringLiteral("Label (String) = Ccw\n  PID (Integer) = 5\n  POLYGON ((0 0,0 10,10 10,10 0,0 0))")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("POLYGON ((20 0,20 10,30 10,30 0,20 0))"))) << info.toStdString();
}
