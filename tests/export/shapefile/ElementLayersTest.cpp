// The element layers: each element table of a new project as a shapefile,
// with one attribute field per column; read back by ogrinfo, shpdump and
// dbfdump.  A layer of 40,000 wells is written whole.

#include "export/shapefile/CFileName.h"
#include "export/shapefile/ElementLayers.h"

#include "ExportFixture.h"

#include "db/Transaction.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Goes through SetFileSpec, so a path that breaks its rules throws here and never reaches the
// export.
CFileName spec(const QString &path)
{
    CFileName f;
    f.SetFileSpec(path);
    return f;
}

// Each test fills the project tables with SQL, exports a layer and looks at it through outside
// readers, so the files are judged without the project's own reading code.
class ElementLayersTest : public ExportFixture
{
protected:
    // Exports a layer to <name>.shp and gives ogrinfo's reading of it.
    QString exportLayer(ShapeExportKind kind, const char *name)
    {
        ShapeExportContext ctx = context();
        const QString shp = path(QLatin1String(name) + QStringLiteral(".shp"));
        // A failed export is recorded without ending the test, and ogrinfo's text is returned
        // either way, so the caller's messages can show what was on disk.
        EXPECT_TRUE(ExportElementLayer(ctx, kind, spec(shp), path(QLatin1String(name) + QStringLiteral(".dbf"))));
        return ogrinfo(shp);
    }
    QString header(const char *name)
    {
        // The -h switch makes dbfdump list the field definitions with their widths and decimals,
        // which is where shortened names can be checked.
        return runReader(QStringLiteral("dbfdump"), {QStringLiteral("-h"), path(QLatin1String(name) + QStringLiteral(".dbf"))})
            .out;
    }
};

} // namespace

TEST_F(ElementLayersTest, WellsAsPointsWithEveryColumn)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200.125, 2250), (12, -1, 0, 1300, 2260.5)");
    // Well 13 has no row in Vertices and no label, which covers a missing shape and a null
    // attribute in one record.
    sql("INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified) VALUES (11, 'Pump A', -123456789.5, 0.25, 0), "
        "(12, 'Pump B', -0.5, 0.3, 0), (13, NULL, 100, 1, 1)");
    const QString info = exportLayer(ShapeExportKind::Wells, "wells");
    EXPECT_TRUE(info.contains(QStringLiteral("Geometry: Point"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 3")));
    // The extent spans the two wells with vertices. An empty shape stored as (0,0) would pull its
    // lower corner down to the origin.
    EXPECT_TRUE(info.contains(QStringLiteral("Extent: (1200.125000, 2250.000000) - (1300.000000, 2260.500000)")));
    // Every column in the table's order, names cut to 10 characters.
    const char *fields[] = {"VID: Integer (3.0)",        "Head: Real (12.1)",         "Radius: Real (4.2)",
                            "NParticles: Integer (2.0)", "Label: String (6.0)",       "Setback: Integer (2.0)",
                            "Transient: Integer (2.0)",  "HeadSpecif: Integer (2.0)", "StartElev: Integer (2.0)",
                            "Pond: Integer (2.0)"};
    for (const char *field : fields)
        EXPECT_TRUE(info.contains(QLatin1String(field))) << field << "\n" << info.toStdString();
    // The wide and the small negative numbers whole.
    EXPECT_TRUE(info.contains(QStringLiteral("  VID (Integer) = 11\n  Head (Real) = -123456789.5\n  Radius (Real) = 0.25\n")));
    EXPECT_TRUE(info.contains(QStringLiteral("  Head (Real) = -0.5\n")));
    EXPECT_TRUE(info.contains(QStringLiteral("  Label (String) = Pump A\n")));
    EXPECT_TRUE(info.contains(QStringLiteral("POINT (1200.125 2250.0)")));
    // The well without a vertex keeps its record, with an empty shape.
    EXPECT_TRUE(info.contains(QStringLiteral("  VID (Integer) = 13\n")));
    EXPECT_TRUE(info.contains(QStringLiteral("  Label (String) = (null)\n")));
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {path(QStringLiteral("wells.shp"))});
    // shpdump counts shapes from 0, so the third well is Shape:2.
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:2 (NullShape)"))) << dump.out.toStdString();
    EXPECT_TRUE(header("wells").contains(QStringLiteral("Title=`HeadSpecif', Width=2, Decimals=0")));
}

// The wells' points come with their rows: record r is the r-th well of the
// table, whatever its VID, with its own vertex.
TEST_F(ElementLayersTest, WellsKeepTheTableOrderWithTheirOwnPoints)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (10, -1, 0, 1, 2), (20, -1, 0, 3, 4), (30, -1, 0, 5, 6)");
    // The VIDs are out of order, and 25 has no vertex. Sorting by VID, or skipping the well
    // without a point, would pair labels with the wrong shapes; the expected order is (5,6),
    // (1,2), null, (3,4).
    sql("INSERT INTO Wells (VID, Label) VALUES (30, 'Third'), (10, 'First'), (25, 'None'), (20, 'Second')");
    exportLayer(ShapeExportKind::Wells, "order");
    const QString dump = runReader(QStringLiteral("shpdump"), {path(QStringLiteral("order.shp"))}).out;
    const qsizetype a = dump.indexOf(QStringLiteral("Shape:0 (Point)"));
    const qsizetype b = dump.indexOf(QStringLiteral("Shape:1 (Point)"));
    const qsizetype c = dump.indexOf(QStringLiteral("Shape:2 (NullShape)"));
    const qsizetype d = dump.indexOf(QStringLiteral("Shape:3 (Point)"));
    // The four positions must exist and rise, because the slices below run from one heading to the
    // next. A missing heading gives -1 and stops the test here.
    ASSERT_TRUE(a >= 0 && b > a && c > b && d > c) << dump.toStdString();
    EXPECT_TRUE(dump.mid(a, b - a).contains(QStringLiteral("(5,6, 0)"))) << dump.toStdString();
    EXPECT_TRUE(dump.mid(b, c - b).contains(QStringLiteral("(1,2, 0)")));
    EXPECT_TRUE(dump.mid(d).contains(QStringLiteral("(3,4, 0)")));
    const QString table = runReader(QStringLiteral("dbfdump"), {path(QStringLiteral("order.dbf"))}).out;
    const qsizetype third = table.indexOf(QStringLiteral("Third")), first = table.indexOf(QStringLiteral("First")),
                    none = table.indexOf(QStringLiteral("None")), second = table.indexOf(QStringLiteral("Second"));
    EXPECT_TRUE(third >= 0 && first > third && none > first && second > none) << table.toStdString();
}

TEST_F(ElementLayersTest, StringsAndInhomogeneitiesAsPolylines)
{
    // String 6 gets its second vertex first, so the line from (20,20) to (30,30) appears only if
    // the vertices are ordered by Seq and not by insertion.
    sql("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (5, 1, 0, 0), (5, 2, 0, 10), (5, 3, 10, 10), (5, 4, 10, 0), "
        "(6, 2, 30, 30), (6, 1, 20, 20), (7, 1, 40, 40), (7, 2, 41, 40), (7, 3, 41, 41), (7, 4, 40, 41)");
    sql("INSERT INTO Inhomogeneities (PID, Label, HydCond, chkScenarioHydCond, chkScenarioRecharge) "
        "VALUES (5, 'Clay', 0.5, 1, 0)");
    sql("INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead) VALUES (6, 'River', 16, 17)");
    sql("INSERT INTO NoFlowStrings (PID, Label, Closed) VALUES (7, 'Wall', 1)");

    const QString inho = exportLayer(ShapeExportKind::Inhomogeneities, "inhos");
    EXPECT_TRUE(inho.contains(QStringLiteral("Geometry: Line String"))) << inho.toStdString();
    // The inhomogeneity has four vertices but is written with five points: the first is repeated
    // at the end to close the ring.
    EXPECT_TRUE(inho.contains(QStringLiteral("LINESTRING (0 0,0 10,10 10,10 0,0 0)")));
    // Plain cutting to 10 characters would turn both chkScenarioHydCond and chkScenarioRecharge
    // into "chkScenari", so these two columns have names of their own. Their values are the single
    // letters T and F in a text field of width 1.
    EXPECT_TRUE(inho.contains(QStringLiteral("  chkScenHyd (String) = T\n  chkScenRch (String) = F\n")));
    EXPECT_TRUE(inho.contains(QStringLiteral("  HydCond (Real) = 0.5\n")));
    const QString inhoHeader = header("inhos");
    EXPECT_TRUE(inhoHeader.contains(QStringLiteral("Title=`chkScenHyd', Width=1"))) << inhoHeader.toStdString();
    EXPECT_TRUE(inhoHeader.contains(QStringLiteral("Title=`ScenHydCon'")));
    // The text " .5" is three characters long with one decimal, which gives width 3.
    EXPECT_TRUE(inhoHeader.contains(QStringLiteral("Title=`HydCond', Width=3, Decimals=1")));

    const QString river = exportLayer(ShapeExportKind::LineSinks, "lines");
    EXPECT_TRUE(river.contains(QStringLiteral("LINESTRING (20 20,30 30)"))) << river.toStdString();
    EXPECT_TRUE(river.contains(QStringLiteral("  ScenResist (String) = __NONE__\n")));
    // Here the name is simply cut after 10 characters, unlike the two scenario columns of the
    // inhomogeneities.
    EXPECT_TRUE(river.contains(QStringLiteral("  chkScenari (String) = F\n")));

    // A barrier closed as a domain is written open.
    const QString wall = exportLayer(ShapeExportKind::NoFlow, "walls");
    EXPECT_TRUE(wall.contains(QStringLiteral("LINESTRING (40 40,41 40,41 41,40 41)"))) << wall.toStdString();
    // That the barrier is closed survives as an attribute, as the number 1 and not as T.
    EXPECT_TRUE(wall.contains(QStringLiteral("  Closed (Integer) = 1\n")));
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {path(QStringLiteral("walls.shp"))});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Arc   # of Shapes: 1"))) << dump.out.toStdString();
}

TEST_F(ElementLayersTest, TestPointsAndParticles)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, -1, 0, 1300, 2300), (31, -1, 0, 5, 6)");
    sql("INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (21, 'P1', 'Piezometer', 16.25)");
    sql("INSERT INTO Particles (VID, Elevation) VALUES (31, 12.5)");
    const QString tp = exportLayer(ShapeExportKind::TestPoints, "tps");
    // Long column names are cut here as well, as in "UCODEWeigh". Each name is checked with its
    // type, since a number field turns to Real when its values need decimals.
    for (const char *field : {"VID: Integer", "ObsHead: Real", "ObsStreamF: Integer", "Label: String", "Type: String",
                              "PESTWeight: Integer", "UCODEWeigh: Integer"})
        EXPECT_TRUE(tp.contains(QLatin1String(field))) << field << "\n" << tp.toStdString();
    EXPECT_TRUE(tp.contains(QStringLiteral("  Type (String) = Piezometer\n")));
    EXPECT_TRUE(tp.contains(QStringLiteral("POINT (1300 2300)")));
    const QString particles = exportLayer(ShapeExportKind::Particles, "ptcls");
    EXPECT_TRUE(particles.contains(QStringLiteral("  Elevation (Real) = 12.5\n  SatdThick (Integer) = 1\n  Forward (Integer) = 1\n")))
        << particles.toStdString();
}

// A table without rows still counts as a successful export. The main file is the bare 100-byte
// header, and no .dbf is made, so code that expects the attribute file after success has to check
// for it.
TEST_F(ElementLayersTest, AnEmptyTableGivesAPairWithoutRecords)
{
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("none.shp"));
    ASSERT_TRUE(ExportElementLayer(ctx, ShapeExportKind::Wells, spec(shp), path(QStringLiteral("none.dbf"))));
    EXPECT_EQ(fileBytes(shp).size(), 100);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.dbf"))));
}

// Numbers that are not negative get a leading blank in the place of the sign, and the zero before
// the decimal point is dropped: 0.5 becomes " .5". Text keeps its own blanks. A null value and an
// infinite number both give a null result, not an empty text.
TEST_F(ElementLayersTest, AttributeTexts)
{
    EXPECT_EQ(attributeText(FieldType::Double, 5.0), QVariant(QStringLiteral(" 5")));
    EXPECT_EQ(attributeText(FieldType::Double, -2.5), QVariant(QStringLiteral("-2.5")));
    EXPECT_EQ(attributeText(FieldType::Double, 0.5), QVariant(QStringLiteral(" .5")));
    EXPECT_EQ(attributeText(FieldType::Long, 7), QVariant(QStringLiteral(" 7")));
    EXPECT_EQ(attributeText(FieldType::Boolean, true), QVariant(QStringLiteral("True")));
    EXPECT_EQ(attributeText(FieldType::Boolean, false), QVariant(QStringLiteral("False")));
    EXPECT_EQ(attributeText(FieldType::Text, QStringLiteral(" x ")), QVariant(QStringLiteral(" x ")));
    EXPECT_TRUE(attributeText(FieldType::Text, QVariant()).isNull());
    EXPECT_TRUE(attributeText(FieldType::Double, std::numeric_limits<double>::infinity()).isNull());
}

TEST_F(ElementLayersTest, FortyThousandWellsAreAllWritten)
{
    // This is more than a signed 16-bit number can count (32767), so a record counter or index of
    // that size would fail here.
    const int count = 40000;
    {
        // One transaction covers all 80,000 inserts, and it is committed and closed before the
        // export reads the tables.
        Transaction transaction(*mDb);
        for (int i = 1; i <= count; ++i) {
            // The wells form a grid 200 wide. The last one, i = 40000, falls at x = 1000 + 0 and y
            // = 2000 + 200, which is the POINT (1000 2200) expected below.
            sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)", {i, 1000 + i % 200, 2000 + i / 200});
            sql("INSERT INTO Wells (VID, Label, Head) VALUES (?, ?, ?)", {i, QStringLiteral("W%1").arg(i), -0.001 * i});
        }
        transaction.commit();
    }
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("many.shp"));
    ASSERT_TRUE(ExportElementLayer(ctx, ShapeExportKind::Wells, spec(shp), path(QStringLiteral("many.dbf"))));
    // GDAL's summary of the layer, and its last feature.
    const QString summary =
        runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), shp}).out;
    EXPECT_TRUE(summary.contains(QStringLiteral("Feature Count: 40000"))) << summary.toStdString();
    // Feature ids start at 0, so 39999 is the record of well 40000.
    const QString last = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"),
                                                               QStringLiteral("-fid"), QStringLiteral("39999"), shp})
                             .out;
    // Head is -0.001 * 40000 = -40, shown with three decimals because the column's decimals are
    // shared by all its rows and values such as -0.001 need three.
    EXPECT_TRUE(last.contains(QStringLiteral("OGRFeature(many):39999\n  VID (Integer) = 40000\n  Head (Real) = -40.000\n")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("POINT (1000 2200)")));
    const ToolRun dump = runReader(QStringLiteral("shpdump"), {path(QStringLiteral("many.shp"))});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shapefile Type: Point   # of Shapes: 40000")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Shape:39999 (Point)")));
    const ToolRun table = runReader(QStringLiteral("dbfinfo"), {path(QStringLiteral("many.dbf"))});
    // The attribute table must hold as many records as the shape file, since the two are matched
    // by position.
    EXPECT_TRUE(table.out.contains(QStringLiteral("18 Columns,  40000 Records in file"))) << table.out.toStdString();
}
