// The element sections, against the worked examples of the solver's command
// language: each block byte for byte, and the result rows a solve write seeds.

#include "base/NumberFormat.h"
#include "solver/input/ElementWriter.h"

#include "WriterTestSupport.h"

#include <cmath>

using namespace quarn;
using namespace quarn::test;

namespace {

// The tests call the section writers one at a time. Rows pile up in the list over several writes,
// so a test that writes twice passes nullptr for the write whose rows it does not want.
class ElementSections : public ::testing::Test
{
protected:
    ModelParameters params;
    ModelElements elements;
    ElementWriteInput input;
    ElementWriteOptions solve { true, false, QString() };
    // Writes markers where solve writes numbers; the underscore is the character that short tags
    // are padded with.
    ElementWriteOptions templ { false, true, QStringLiteral("_") };
    SeededResults rows;

    void SetUp() override
    {
        // The model frame is left at its default, under which world coordinates come out
        // unchanged: 1000 is written as 1.000000E+03. Tests of the conversion set input.coords
        // themselves.
        input.params = &params;
        input.elements = &elements;
        input.solutionName = QStringLiteral("RUN1");
    }

    // Two vertices, so a single segment. Closed is not set, which gives the open kind.
    BarrierRecord openBarrier()
    {
        BarrierRecord b;
        b.PID = 12;
        b.Label = QStringLiteral("Wall");
        b.HydCond = 0.01;
        b.Thickness = 1;
        b.Porosity = 0.2;
        b.BottomElevation = 100;
        b.vertices = { vertex(100, 1000, 2000), vertex(200, 1300, 2400) };
        return b;
    }

    // A routed string of two segments, 500 and 600 long. The head falls by 11, from 20 to 9, over
    // those 1100, which is 0.01 per unit of length.
    LinesinkRecord stream()
    {
        LinesinkRecord s;
        s.PID = 7;
        s.Label = QStringLiteral("Creek");
        s.HeadSpecified = 1;
        s.Routing = 1;
        s.StartingHead = 20;
        s.EndingHead = 9;
        s.EndStream = 1;
        s.Resistance = 1;
        s.Width = 5;
        s.Depth = 0.5;
        s.autoswizc = 1;
        s.vertices = { vertex(100, 1000, 2000), vertex(200, 1300, 2400), vertex(300, 1300, 3000) };
        return s;
    }
};

TEST_F(ElementSections, OpenAndClosedBarrierBlocks)
{
    elements.barriers = { openBarrier() };
    EXPECT_EQ(writtenLines([&](CommandOutput &o) { sections::writeBarriers(o, input, solve, &rows); }),
        QStringList({ " inhomogeneity ",
            "slurry open     1.00000E-02 1.00000E+00 2.00000E-01 1.00000E+02 HB_000012_0000",
            "  1.000000E+03 2.000000E+03 HB_000012_0100", "  1.300000E+03 2.400000E+03 HB_000012_0200",
            " quit " }));
    ASSERT_EQ(rows.barriers.size(), 1);
    // A barrier row is named after the vertex its segment starts at. Line sinks differ: they use
    // the vertex at the end.
    EXPECT_EQ(rows.barriers[0].QuarnLabel, "HB_000012_0100");
    EXPECT_EQ(rows.barriers[0].Label, "Wall");

    // A closed barrier writes its four values with seven decimals where an open one has five, and
    // a zero loses the digit before its point.
    elements.barriers[0].Closed = 1;
    elements.barriers[0].HydCond = 0;
    // No rows are wanted here; the one from the first write stays as it was checked.
    const QStringList closed
        = writtenLines([&](CommandOutput &o) { sections::writeBarriers(o, input, solve, nullptr); });
    EXPECT_EQ(
        closed[1], "slurry closed   .0000000E+00 1.0000000E+00 2.0000000E-01 1.0000000E+02 HB_000012_0000");
}

TEST_F(ElementSections, BarrierRowsPerKind)
{
    // Three vertices: one row per segment, the closing segment only for kind 1.
    struct Case
    {
        qint64 closed;
        const char *keyword;
        QStringList labels;
    };
    const Case cases[] = {
        { 0, "slurry open     ", { "HB_000012_0100", "HB_000012_0200" } },
        { 1, "slurry closed   ", { "HB_000012_0100", "HB_000012_0200", "HB_000012_0300" } },
        { 2, "slurry outside  ", { "HB_000012_0100", "HB_000012_0200" } },
        { 3, "slurry inside   ", { "HB_000012_0100", "HB_000012_0200" } },
    };
    for (const Case &c : cases) {
        BarrierRecord b = openBarrier();
        b.Closed = c.closed;
        b.vertices.append(vertex(300, 1300, 3000));
        // With one vertex there is no segment, so this barrier has to be skipped. It stands first
        // in the list, which makes lines[1] the opening line of the other barrier only if the
        // skipping works.
        BarrierRecord single = openBarrier();
        single.PID = 13;
        single.vertices.resize(1);
        elements.barriers = { single, b };
        // A new list for each case, since rows would add up from one case to the next.
        SeededResults seeded;
        const QStringList lines
            = writtenLines([&](CommandOutput &o) { sections::writeBarriers(o, input, solve, &seeded); });
        // The section header, the opening line of the barrier, three vertices and the quit.
        ASSERT_EQ(lines.size(), 6) << c.closed;
        EXPECT_TRUE(lines[1].startsWith(QLatin1String(c.keyword))) << qPrintable(lines[1]);
        QStringList labels;
        for (const VertexResultRow &r : seeded.barriers)
            labels << r.QuarnLabel;
        EXPECT_EQ(labels, c.labels) << c.closed;
    }
}

TEST_F(ElementSections, BarrierOfUnknownKindFailsInsteadOfGuessing)
{
    BarrierRecord b = openBarrier();
    // The known kinds are 0 to 3.
    b.Closed = 7;
    elements.barriers = { b };
    try {
        writtenBytes([&](CommandOutput &o) { sections::writeBarriers(o, input, solve, &rows); });
        // Reached only when the write did not throw. FAIL() records the failure and leaves the
        // test.
        FAIL() << "no error";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.description(), "Barrier Wall has the unknown kind 7.");
    }
}

TEST_F(ElementSections, TextsAreWrittenInTheWindowsCodePage)
{
    LinesinkRecord s = stream();
    // A Lake value of -1 also makes the string a lake, and a lake writes its outlet table name,
    // which is the text under test.
    s.Lake = -1;
    s.OutletTable = QStringLiteral("L\u00e4ke");
    elements.linesinks = { s };
    const QByteArray bytes
        = writtenBytes([&](CommandOutput &o) { sections::writeStreamNetwork(o, input, solve, nullptr); });
    // The letter is the single byte E4 in the Windows code page, not the two bytes of UTF-8. The
    // hex escape ends at the k, which is no hex digit.
    EXPECT_TRUE(bytes.contains("\r\n Lake L\xe4ke\r\n"));

    // This character has no place in a Western Windows code page. The write has to fail, because a
    // substitute character would name a different table.
    elements.linesinks[0].OutletTable = QStringLiteral("\u6e56");
    EXPECT_THROW(
        writtenBytes([&](CommandOutput &o) { sections::writeStreamNetwork(o, input, solve, nullptr); }),
        QuarnError);
}

TEST_F(ElementSections, NoElementsNoBlocks)
{
    // A routed string belongs to writeStreamNetwork, so writeLinesinks has to pass it over, and a
    // section with nothing to write must not leave an empty pair of header and quit behind.
    LinesinkRecord routed = stream();
    elements.linesinks = { routed };
    const QByteArray bytes = writtenBytes([&](CommandOutput &o) {
        sections::writeLakes(o, input);
        sections::writeInhomogeneities(o, input, solve, &rows);
        sections::writeBarriers(o, input, solve, &rows);
        sections::writeWells(o, input, solve, &rows);
        sections::writeLinesinks(o, input, solve, &rows); // only a routed string: no plain blocks
    });
    EXPECT_TRUE(bytes.isEmpty()) << bytes.constData();
}

TEST_F(ElementSections, DrainBlock)
{
    LinesinkRecord s;
    s.PID = 12;
    s.Label = QStringLiteral("Ditch");
    s.Drain = 1;
    s.Gallery = 1; // a drain wins over a gallery
    s.StartingHead = s.EndingHead = 150;
    s.Resistance = 2.5;
    s.Width = 10;
    s.Depth = 1;
    s.autoswizc = 1;
    s.vertices = { vertex(100, 1000, 2000), vertex(200, 1300, 2400) };
    elements.linesinks = { s };
    EXPECT_EQ(writtenLines([&](CommandOutput &o) { sections::writeLinesinks(o, input, solve, &rows); }),
        QStringList({ " linesink ", " drain ", " resistance 2.500000E+00 ", " width 1.000000E+01  1",
            " depth 1.000000E+00 ",
            "  1.000000E+03 2.000000E+03 1.300000E+03 2.400000E+03 1.50000E+02 LS_000012_0200", " quit " }));
    ASSERT_EQ(rows.linesinks.size(), 1);
    const LinesinkResultRow &r = rows.linesinks[0];
    EXPECT_EQ(r.Label, "Ditch");
    // Named after the end vertex, 200, with the string number padded to six digits.
    EXPECT_EQ(r.QuarnLabel, "LS_000012_0200");
    EXPECT_EQ(QList<double>({ r.X1, r.Y1, r.X2, r.Y2, r.SpecifiedHead }),
        QList<double>({ 1000, 2000, 1300, 2400, 150 }));
}

TEST_F(ElementSections, HeadStringKindsFarFieldAndMarkers)
{
    LinesinkRecord gallery;
    gallery.PID = 3;
    gallery.Gallery = 1;
    gallery.TotalDischarge = 1500.5;
    gallery.Resistance = 5;
    gallery.chkScenario = true;
    gallery.ScenResistance = QStringLiteral("RIVER");
    // The two lengths differ, so a head taken by segment count would not match: the rise of 4 over
    // 400 is 0.01 per unit, and the midpoints lie at 50 and 250.
    gallery.vertices = { vertex(1, 0, 0), vertex(2, 100, 0), vertex(3, 400, 0) };
    gallery.StartingHead = 10;
    gallery.EndingHead = 14;
    // A copy that keeps the scenario tag, the resistance of 5 and the heads, so the zeros expected
    // for it further down cannot come from empty fields.
    LinesinkRecord farField = gallery;
    farField.PID = 4;
    farField.Gallery = 0;
    farField.FarField = 1;
    farField.autoswizc = 2;

    elements.linesinks = { gallery, farField };
    const QStringList lines
        = writtenLines([&](CommandOutput &o) { sections::writeLinesinks(o, input, templ, nullptr); });
    EXPECT_EQ(lines.mid(0, 6),
        QStringList({ " linesink ", " gallery ", " pumping 1500.5", " resistance  !RIVER_______! ",
            " width .000000E+00  0", " depth .000000E+00 " }));
    // Segment lengths 100 and 300 from head 10 to 14: midpoints give 10.5 and 12.5.
    EXPECT_TRUE(lines[6].endsWith(QLatin1String(" 1.05000E+01 LS_000003_0002"))) << qPrintable(lines[6]);
    EXPECT_TRUE(lines[7].endsWith(QLatin1String(" 1.25000E+01 LS_000003_0003"))) << qPrintable(lines[7]);
    // A far-field string writes zeros whatever it stores, scenario tag included.
    EXPECT_EQ(lines.mid(8, 4),
        QStringList({ " head ", " resistance  0 ", " width .000000E+00  2", " depth .000000E+00 " }));
    EXPECT_EQ(lines.last(), " quit ");

    // A solve write never writes a marker.
    const QStringList solveLines
        = writtenLines([&](CommandOutput &o) { sections::writeLinesinks(o, input, solve, &rows); });
    EXPECT_EQ(solveLines[3], " resistance 5.000000E+00 ");
}

TEST_F(ElementSections, DischargeStringsAndShortStrings)
{
    LinesinkRecord single;
    single.PID = 1;
    single.HeadSpecified = 0;
    // One vertex makes no segment, so this string leaves neither a line nor a row.
    single.vertices = { vertex(1, 0, 0) };
    LinesinkRecord s;
    s.PID = 2;
    s.Label = QStringLiteral("Seep");
    s.HeadSpecified = 0;
    s.FarField = 1;
    s.StartingHead = 0.5;
    s.EndingHead = 0.5;
    // The length of the string is 0, so a share of the length cannot be worked out by division;
    // the value of 0.5 must still come through. The vertex number 10001 has five digits and is
    // written in full, not cut to four.
    s.vertices = { vertex(10000, 0, 0), vertex(10001, 0, 0) }; // all on one point
    // The origin is taken off before scaling: (0 - (-100)) * 0.3048 = 30.48, the X that is
    // expected below.
    input.coords = ModelFrame { 0.3048, MapPoint { -100, 0 } };
    elements.linesinks = { single, s };
    EXPECT_EQ(writtenLines([&](CommandOutput &o) { sections::writeLinesinks(o, input, solve, &rows); }),
        QStringList({ " linesink ", " discharge ",
            "  3.048000E+01 .000000E+00 3.048000E+01 .000000E+00 5.00000E-01 LS_000002_10001", " quit " }));
    ASSERT_EQ(rows.linesinks.size(), 1);
    // A string with a given discharge has no specified head, and its row carries -999 in that
    // place.
    EXPECT_EQ(rows.linesinks[0].SpecifiedHead, -999);
    EXPECT_EQ(rows.linesinks[0].X1, 0); // result rows keep world coordinates
}

TEST_F(ElementSections, StreamNetworkBlock)
{
    elements.linesinks = { stream() };
    // Each segment line gives the start point, the head at the middle and the label of the end
    // vertex. The midpoints lie 250 and 800 along the string, so the heads are 20 - 2.5 = 17.5 and
    // 20 - 8 = 12. The last point follows alone, without head or label, to close the last segment.
    // The stream and overlandflow lines keep the zero before the point that other lines drop.
    EXPECT_EQ(writtenLines([&](CommandOutput &o) { sections::writeStreamNetwork(o, input, solve, &rows); }),
        QStringList({ " linesink ", "* stream parameter is End Inflow (L^3/day)", " stream 0.000000E+00",
            " end", " overlandflow 0.000000E+00", " resistance 1.000000E+00 ", " width 5.00000E+00  1",
            " depth 5.00000E-01 ", "  1.000000E+03 2.000000E+03 17.500000 LS_000007_0200",
            "  1.300000E+03 2.400000E+03 12.000000 LS_000007_0300", " 1.300000E+03 3.000000E+03 ",
            " quit " }));
    ASSERT_EQ(rows.linesinks.size(), 2);
    EXPECT_EQ(rows.linesinks[0].SpecifiedHead, 17.5);
    EXPECT_EQ(rows.linesinks[1].QuarnLabel, "LS_000007_0300");
    EXPECT_EQ(QList<double>({ rows.linesinks[1].X1, rows.linesinks[1].Y1, rows.linesinks[1].X2,
                  rows.linesinks[1].Y2, rows.linesinks[1].SpecifiedHead }),
        QList<double>({ 1300, 2400, 1300, 3000, 12 }));
}

TEST_F(ElementSections, LakeStringInTheStreamNetwork)
{
    LinesinkRecord lake = stream();
    lake.Lake = -1;
    // For a lake the two heads are levels and not the ends of a slope: EndingHead, 21, becomes the
    // second number of the Levels line, behind TotalDischarge, 15.
    lake.EndingHead = 21;
    lake.OutletTable = QStringLiteral("LAKE1");
    lake.OutletStream = 1;
    lake.TotalDischarge = 15;
    // The stream parameter is the difference of the two: 0.004 - 0.001 = 0.003.
    lake.Evapotranspiration = 0.004;
    lake.Precipitation = 0.001;
    lake.StartingHead = 0.5;
    elements.linesinks = { lake };
    const QStringList lines
        = writtenLines([&](CommandOutput &o) { sections::writeStreamNetwork(o, input, solve, &rows); });
    // OutletStream adds the Outlet line in front of the Lake line, both with the name from
    // OutletTable.
    EXPECT_EQ(lines.mid(1, 7),
        QStringList(
            { "* stream parameter is lake evaporation - precipitation (L/day)", " stream 3.000000E-03",
                " end", " Outlet LAKE1", " Lake LAKE1", " Levels 15 21", " overlandflow 0.000000E+00" }));
    // Every segment of a lake starts at the first estimated level.
    EXPECT_EQ(lines[11], "  1.000000E+03 2.000000E+03 .500000 LS_000007_0200");
    EXPECT_EQ(lines[12], "  1.300000E+03 2.400000E+03 .500000 LS_000007_0300");
    EXPECT_EQ(rows.linesinks[1].SpecifiedHead, 0.5);
}

TEST_F(ElementSections, WellSectionsInOrder)
{
    // The four switches h, p, d and t decide together which section a well is written to; the rest
    // is the same for all of them unless a test changes it.
    auto well = [](qint64 vid, qint64 h, qint64 p, qint64 d, qint64 t) {
        WellRecord w;
        w.VID = vid;
        w.Label = QStringLiteral("W%1").arg(vid);
        w.HeadSpecified = h;
        w.PPWell = p;
        w.Pond = d;
        w.Transient = t;
        w.X = 1500;
        w.Y = -250;
        w.Head = 12.5;
        w.Radius = 0.3;
        return w;
    };
    WellRecord discharge = well(1, 0, 0, 0, 0);
    // Zero and negative coordinates check the number format: this zero is written with a digit
    // before its point.
    discharge.X = 0;
    discharge.Head = -500;
    WellRecord pp = well(3, 1, 1, 0, 0);
    pp.TopElev = 20;
    pp.BottomElev = 10;
    WellRecord cyclic = well(4, 0, 0, 0, 1);
    // Each cycle gives two lines, the rate and then its opposite, spaced by Time. Two cycles of 30
    // give 500 at 0, -500 at 30, 500 at 60 and -500 at 90.
    cyclic.Cyclic = 1;
    cyclic.Cycles = 2;
    cyclic.Head = 500;
    cyclic.Time = 30;
    cyclic.StartHead = 50;
    cyclic.SS = 0.001;
    // A sink disc is written as its centre and a point on its rim: X 100 plus the radius of 10
    // gives 110, with Y unchanged.
    WellRecord disc = well(5, 0, 0, 1, 0);
    disc.X = 100;
    disc.Y = 200;
    disc.Radius = 10;
    disc.Head = 0.002;
    WellRecord pond = disc;
    pond.VID = 6;
    pond.HeadSpecified = 1;
    pond.Head = 0;
    WellRecord invalid = well(7, 1, 0, 0, 1); // head-specified and transient: no section
    WellRecord bigVid = well(1234567, 1, 0, 0, 0);
    // The list order is mixed on purpose, since the sections have a fixed order of their own.
    // Within a section the list order holds: 1234567 stays ahead of 42.
    elements.wells = { pond, invalid, disc, cyclic, pp, bigVid, discharge, well(42, 1, 0, 0, 0) };
    input.coords = ModelFrame { 1, MapPoint { 0, 0 } };

    EXPECT_EQ(writtenLines([&](CommandOutput &o) { sections::writeWells(o, input, solve, &rows); }),
        QStringList({ " well ", " discharge ",
            "  0.000000E+00 -2.500000E+02 -5.00000E+02 3.00000E-01 WL_000001", " quit ", " well ", " head ",
            "  1.500000E+03 -2.500000E+02 1.250000E+01 3.000000E-01 WL_1234567",
            "  1.500000E+03 -2.500000E+02 1.250000E+01 3.000000E-01 WL_000042", " quit ", " ppwell ",
            " head ",
            "  1.500000E+03 -2.500000E+02 2.000000E+01 1.000000E+01 1.250000E+01 3.000000E-01 WL_000003",
            " quit ", " twell ", " discharge ",
            "  1.500000E+03 -2.500000E+02 5.000000E+02 .000000E+00 5.000000E+01 1.000000E-03 3.000000E-01 "
            "WL_000004",
            "  1.500000E+03 -2.500000E+02 -5.000000E+02 3.000000E+01 5.000000E+01 1.000000E-03 3.000000E-01 "
            "WL_000004",
            "  1.500000E+03 -2.500000E+02 5.000000E+02 6.000000E+01 5.000000E+01 1.000000E-03 3.000000E-01 "
            "WL_000004",
            "  1.500000E+03 -2.500000E+02 -5.000000E+02 9.000000E+01 5.000000E+01 1.000000E-03 3.000000E-01 "
            "WL_000004",
            " quit ", " sinkdisk ", " discharge ",
            "  1.000000E+02 2.000000E+02 1.100000E+02  2.000000E+02 2.000000E-03 .000000E+00 WL_000005",
            " quit ", " sinkdisk ", " head ",
            "  1.000000E+02 2.000000E+02 1.100000E+02  2.000000E+02 .000000E+00 WL_000006", " quit " }));

    // One row per well of the first five kinds, in file order; sink discs get none.
    QStringList labels;
    for (const WellResultRow &r : rows.wells)
        labels << r.QuarnLabel;
    // The cyclic well has four lines in the file but only one row.
    EXPECT_EQ(labels, QStringList({ "WL_000001", "WL_1234567", "WL_000042", "WL_000003", "WL_000004" }));
    // A discharge well has no specified head and its row says 0, where a line sink row would say
    // -999.
    EXPECT_EQ(rows.wells[0].SpecifiedHead, 0);
    EXPECT_EQ(rows.wells[2].SpecifiedHead, 12.5);
    EXPECT_EQ(rows.wells[3].SpecifiedHead, 12.5);
    EXPECT_EQ(rows.wells[0].X, 0);
    EXPECT_EQ(rows.wells[0].Y, -250);
}

TEST_F(ElementSections, TransientWellsEachGetOneRow)
{
    WellRecord a;
    a.VID = 1;
    a.Transient = 1;
    // The label must not decide whether a row is new: two neighbours with the same label are still
    // two wells.
    WellRecord b = a; // same (empty) label, right after it
    b.VID = 2;
    WellRecord none = a;
    none.VID = 3;
    none.Cyclic = 1;
    none.Cycles = 0; // no line, yet a row
    elements.wells = { a, b, none };
    const QStringList lines
        = writtenLines([&](CommandOutput &o) { sections::writeWells(o, input, solve, &rows); });
    // The twell and discharge lines, one line each for a and b, and the quit.
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(rows.wells.size(), 3);

    elements.wells[0].Cyclic = 1;
    // At two lines per cycle this would be 32768 lines; the writer has to refuse with an error
    // instead of writing them.
    elements.wells[0].Cycles = 16384;
    EXPECT_THROW(
        writtenBytes([&](CommandOutput &o) { sections::writeWells(o, input, solve, nullptr); }), QuarnError);
}

TEST_F(ElementSections, LakeAndInhomogeneityBlocks)
{
    LakeRecord lake;
    lake.PID = 7;
    lake.Resistance = -2;
    lake.vertices = { vertex(1, 10, 20), vertex(101, 30, 40) };
    // A lake with one vertex is skipped, although it stands first in the list.
    LakeRecord point;
    point.PID = 8;
    point.vertices = { vertex(1, 0, 0) };
    elements.lakes = { point, lake };
    EXPECT_EQ(writtenLines([&](CommandOutput &o) { sections::writeLakes(o, input); }),
        QStringList({ " Inhomogeneity", " Lake .00000E+00 .00000E+00 .00000E+00 -2.00000E+00  LK_000007_0000",
            "  1.000000E+01 2.000000E+01 LK_000007_0001", "  3.000000E+01 4.000000E+01 LK_000007_0101",
            " quit " }));

    InhomogeneityRecord poly;
    poly.PID = 5;
    poly.Label = QStringLiteral("Zone");
    // Recharge is written with its sign turned: 0.001 becomes -1.0000000E-03. The values this zone
    // does not change are written as -9999.
    poly.Recharge = 0.001;
    // ChangeK stays off, so the solve write below must give -9999 for the conductivity and take no
    // notice of the tag.
    poly.chkScenarioHydCond = true;
    poly.ScenHydCond = QStringLiteral("KZONE");
    poly.vertices = { vertex(1, 0, 0), vertex(2, 10, 0), vertex(3, 10, 10), vertex(4, 0, 10) };
    elements.inhomogeneities = { poly };
    const QStringList lines
        = writtenLines([&](CommandOutput &o) { sections::writeInhomogeneities(o, input, solve, &rows); });
    EXPECT_EQ(lines[0], " inhomogeneity ");
    EXPECT_EQ(lines[1],
        " transmissivity -9.99900E+03 -9.99900E+03 -9.99900E+03 -1.0000000E-03 -9.99900E+03 IN_000005_0000");
    EXPECT_EQ(lines[5], "  .000000E+00 1.000000E+01 IN_000005_0004");
    EXPECT_EQ(lines.size(), 7);
    // Four vertices give four rows: the segment from the last vertex back to the first counts too,
    // and each row has the label of its first vertex.
    ASSERT_EQ(rows.inhomogeneities.size(), 4);
    EXPECT_EQ(rows.inhomogeneities[3].QuarnLabel, "IN_000005_0004");
    EXPECT_EQ(rows.inhomogeneities[3].Label, "Zone");

    // The marker stands in even with ChangeK off; the values that change show.
    elements.inhomogeneities[0].ChangeB = true;
    elements.inhomogeneities[0].BottomElevation = 5;
    elements.inhomogeneities[0].chkScenarioRecharge = true;
    // The switch is on but the tag names no parameter, so the recharge stays a number even in a
    // template.
    elements.inhomogeneities[0].ScenRecharge = QStringLiteral("__NONE__");
    const QStringList templ1
        = writtenLines([&](CommandOutput &o) { sections::writeInhomogeneities(o, input, templ, nullptr); });
    EXPECT_EQ(templ1[1],
        " transmissivity  !KZONE_______! 5.00000E+00 -9.99900E+03 -1.0000000E-03 -9.99900E+03 "
        "IN_000005_0000");
}

TEST_F(ElementSections, ModelWideLines)
{
    params.AQThickness = QStringLiteral("20");
    // The origin is taken off the window, so its corner at 1000, 2000 is written as 0, 0. The
    // modelorigin line itself shows the world position.
    input.coords = ModelFrame { 1, MapPoint { 1000, 2000 } };
    input.upperCorner = MapPoint { 2000, 3000 };
    input.window = WorldWindow { .X1 = 1000, .X2 = 2000, .Y2 = 2500, .Y1 = 2000 };
    // Without uniform flow this head goes on the reference line. The reference point is then
    // placed far outside the model: about 7571 from the origin in both directions, while the upper
    // corner is only 1000 away.
    input.modelAvgHead = 30;
    const QStringList lines
        = writtenLines([&](CommandOutput &o) { sections::writeModelWide(o, input, solve); });
    EXPECT_EQ(lines,
        QStringList({ " modelorigin  1000   2000   2 ", " title RUN1", " aquifer", " base .00000E+00",
            " permeability 1.0000000E+00", " thickness 2.0000000E+01", " porosity 2.0000000E-01",
            " reference    7.5710678E+03 7.5710678E+03 3.0000000E+01 ", " quit ", " layout ",
            " window 0.00 0.00 1000.00 500.00 ", " quit " }));

    // Unit codes follow the factor.
    for (auto [factor, code] : { std::pair { 0.3048, " 0 " }, std::pair { 1 / 0.3048, " 1 " } }) {
        input.coords.basemapConvert = factor;
        const QStringList l
            = writtenLines([&](CommandOutput &o) { sections::writeModelWide(o, input, solve); });
        EXPECT_TRUE(l[0].endsWith(QLatin1String("2000  ") + QLatin1String(code))) << qPrintable(l[0]);
    }
}

TEST_F(ElementSections, UniformFlowInterfaceAndTemplateMarkers)
{
    params.AQThickness = QStringLiteral("20");
    params.AQHydCond = 2;
    params.UNIFLOWCompute = 1;
    // The flow is conductivity times this b times the gradient: 2 * 20 * 0.001 = 0.04, the second
    // number of the uniflow line. With the full 50 it would be 0.1.
    params.UNIFLOWRefHead = 50; // more than the thickness above the base: b = 20
    params.UNIFLOWGradient = 0.001;
    params.UNIFLOWOrientation = 90;
    params.UNIFLOWRefX = 10;
    params.UNIFLOWRefY = 20;
    params.AddASaltWaterInterface = 1;
    params.chkScenarioBaseElev = true;
    params.ScenBaseElev = QStringLiteral("BASE1");
    params.chkScenarioHydCond = true;
    params.ScenHydCond = QStringLiteral("__NONE__");

    const QStringList lines
        = writtenLines([&](CommandOutput &o) { sections::writeModelWide(o, input, templ); });
    EXPECT_EQ(lines[3], " base !BASE1_______!");
    EXPECT_EQ(lines[4], " permeability 2.0000000E+00");
    EXPECT_EQ(lines[7], " interface 1.0000000E+00 1.0350000E+00 .0000000E+00");
    // Pi cut to these digits makes the cosine of 90 degrees tiny but not zero, so the expected
    // text is worked out and not typed in. The writer has to use the same constant, or the digits
    // differ.
    const double qx = 0.04 * std::cos(90 * 3.14159265358979 / 180);
    EXPECT_NE(qx, 0.0);
    EXPECT_EQ(lines[8], " uniflow      " + formatNumber(qx, "#.0000000E+00") + " 4.0000000E-02 ");
    EXPECT_EQ(lines[9], " reference    1.0000000E+01 2.0000000E+01 5.0000000E+01 ");

    const QStringList solveLines
        = writtenLines([&](CommandOutput &o) { sections::writeModelWide(o, input, solve); });
    // The tag is still set, but a solve needs a number, so it is ignored here.
    EXPECT_EQ(solveLines[3], " base .00000E+00");
}

TEST_F(ElementSections, MarkersAndLabels)
{
    // Padded to 12 characters between the marks: RIVER has 5 and gets 7 underscores. Without a pad
    // character the tag stays as short as it is, and a tag of 13 is not cut.
    EXPECT_EQ(sections::parameterMarker("RIVER", "_"), "!RIVER_______!");
    EXPECT_EQ(sections::parameterMarker("RIVER", ""), "!RIVER!");
    EXPECT_EQ(sections::parameterMarker("ABCDEFGHIJKLM", "_"), "!ABCDEFGHIJKLM!");
    // The element number has at least six digits and the vertex number at least four. Larger
    // numbers make the label longer and are not cut, so labels stay distinct. An element label
    // ends in vertex number 0000.
    EXPECT_EQ(sections::vertexLabel("IN_", 12, 101), "IN_000012_0101");
    EXPECT_EQ(sections::elementLabel("HB_", 1234567), "HB_1234567_0000");
}

TEST_F(ElementSections, LeakageOriginFollowsTheStreamNetwork)
{
    // The only coupling switch set here; it is enough to bring the origin block.
    input.coupling.GridPresent = true;
    input.coupling.LeakageX = 100.5;
    input.coupling.LeakageY = 0.5;
    const QStringList lines
        = writtenLines([&](CommandOutput &o) { ToolsWriteQuarnElements(o, input, solve, &rows); });
    // Compared from the end, so what the sections ahead of it write does not matter, only that the
    // leakage block comes last.
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({ " leakage", " origin 100.5 0.5", " quit" }));
}

} // namespace
