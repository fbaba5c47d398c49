// The framing of the command file for its five uses and the result requests.

#include "solver/input/CommandFileText.h"

#include "WriterTestSupport.h"

#include <QFile>

using namespace quarn;
using namespace quarn::test;

namespace {

// The input holds pointers to params and elements, so whatever a test sets there after SetUp still
// reaches the writer.
class CommandFileText : public ::testing::Test
{
protected:
    ModelParameters params;
    ModelElements elements;
    CommandFileInput input;
    // The writer both reads and sets these flags, and they last from one write to the next within
    // a test. A test that writes several times has to reset them where it wants a fresh start.
    RequestFlags flags;
    // Offered to every kind of write, but the tests expect rows only from a fresh solve; after a
    // regrid or a template the list must still be empty.
    SeededResults rows;

    void SetUp() override
    {
        input.params = &params;
        input.elements = &elements;
        input.solutionName = QStringLiteral("RUN1");
        input.baseName = QStringLiteral("Demo");
        // Designated initializers must follow the order in which the members are declared, hence
        // Y2 before Y1.
        input.window = WorldWindow { .X1 = 0, .X2 = 1000, .Y2 = 500, .Y1 = 0 };
        // These two values switch off the contour grid and the tracing, so by default the result
        // requests consist of extractBlock() alone. Tests of either part switch it on themselves.
        params.CONTOURShow = -1;
        params.TRACECompute = 0;
    }

    QStringList write(InputWriteType type)
    {
        input.type = type;
        return writtenLines([&](CommandOutput &o) { writeCommandText(o, input, flags, &rows); });
    }

    // The suffix goes into all three log names: "_gr" gives error_gr.log, an empty one error.log.
    // The list has 11 lines, so the first line after it has index 11, a position that other tests
    // count on.
    static QStringList header(const char *suffix)
    {
        return { "* Written by QUARN for Windows 2.2.4", QStringLiteral(" error error%1.log").arg(suffix),
            " yes", QStringLiteral(" message message%1.log").arg(suffix), " yes",
            QStringLiteral(" echo echo%1.log").arg(suffix), " yes", " picture off", " quit", " ",
            " bfname  Demo" };
    }

    // Twelve lines, the closing quit included. Other tests use the size of this list as the offset
    // of whatever follows the block, so a line added here moves their window too.
    static QStringList extractBlock()
    {
        return { " extract", " file RUN1", " y", " well discharge", " well head", " ppwell discharge",
            " ppwell head", " Theis well", " linesink discharge", " linesink head", " inhomogeneity",
            " quit" };
    }
};

TEST_F(CommandFileText, RegridFraming)
{
    // A regrid loads the saved solution and goes straight to the result requests: no solve or save
    // line may appear. Its own log names keep it from writing over the logs of the solve.
    QStringList expected = header("_gr");
    expected << " layout "
             << " window 0.00 0.00 1000.00 500.00 "
             << " quit "
             << " load RUN1"
             << " time          0 ";
    expected << extractBlock() << " stop";
    EXPECT_EQ(write(InputWriteType::Regrid), expected);
    EXPECT_EQ(commandFileName(InputWriteType::Regrid, "RUN1"), "regrid.dat");
    EXPECT_EQ(logNamesFor(InputWriteType::Regrid).message, "message_gr.log");
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(CommandFileText, ContinueTakesTheAdditionalIterations)
{
    // Differs from continueIterations on purpose, so that the 4 in " solve 4 3 0 1" shows which of
    // the two was taken.
    params.SOLVERIterations = 9;
    input.continueIterations = 4;
    input.solutionTime = 365;
    // Leaves out the result requests, so " stop" follows the time line directly.
    input.noGrid = true;
    QStringList expected = header("");
    expected << " layout "
             << " window 0.00 0.00 1000.00 500.00 "
             << " quit "
             << " load RUN1"
             << " time 0"
             << " solve 4 3 0 1"
             << " "
             << " save RUN1"
             << "y"
             << " time          365 "
             << " stop";
    EXPECT_EQ(write(InputWriteType::Continue), expected);
    EXPECT_EQ(commandFileName(InputWriteType::Continue, "RUN1"), "RUN1.dat");
}

TEST_F(CommandFileText, TemplatesAndFreshSolveCarryTheElementSections)
{
    const QStringList pest = write(InputWriteType::PestTemplate);
    EXPECT_EQ(pest[0], "ptf !");
    EXPECT_EQ(pest[1], "* Written by QUARN for Windows 2.2.4");
    // Index 12 is the first line after the "ptf !" line and the 11 header lines.
    EXPECT_EQ(pest[12], " modelorigin  0   0   2 ");
    const QStringList ucode = write(InputWriteType::UcodeTemplate);
    // The two templates differ only in that first line, which mid(1) drops.
    EXPECT_EQ(ucode, pest.mid(1));
    EXPECT_EQ(commandFileName(InputWriteType::UcodeTemplate, "RUN1"), "RUN1.tpl");
    // A fresh solve gives the same text as a template only because no scenario tag is set here;
    // with tags a template writes markers in place of numbers.
    EXPECT_EQ(write(InputWriteType::FreshSolve), ucode);
}

TEST_F(CommandFileText, SolveLines)
{
    struct Case
    {
        int conjunctive;
        bool fast;
        bool outerFlag;
        bool interface;
        const char *expected;
    };
    // Read the numbers after the 10 in turn. The first is 3 until OuterIterationsFlag puts
    // OuterIterations, 7, in its place. The second is 1 for the matrix on disk; FastSolution alone
    // leaves it so in the second row, but the last row, with the salt water interface as well,
    // expects 0. The third falls to 0 with FastSolution.
    const Case cases[] = {
        { 0, false, false, false, " solve 10 3 1 1" },
        { 0, true, false, false, " solve 10 3 1 0" },
        { 1, false, true, false, " solve conjunctive 10 7 1 1" },
        { 1, true, true, true, " solve conjunctive 10 7 0 0" },
    };
    input.continueIterations = 10;
    params.OuterIterations = 7;
    params.StoreMatrixOnDisk = 1;
    input.noGrid = true;
    for (const Case &c : cases) {
        params.SOLVERConjunctive = c.conjunctive;
        params.FastSolution = c.fast;
        params.OuterIterationsFlag = c.outerFlag;
        params.AddASaltWaterInterface = c.interface ? 1 : 0;
        const QStringList lines = write(InputWriteType::Continue);
        // Behind the solve line come a blank line, save, y, time and stop, so it is the sixth line
        // from the end.
        EXPECT_EQ(lines[lines.size() - 6], QLatin1String(c.expected));
    }
}

TEST_F(CommandFileText, LeakageSolveBlockAndTimeLine)
{
    input.coupling.GridPresent = true;
    input.coupling.IncludeLeakage = true;
    input.coupling.UseSubGrid = true;
    input.coupling.relax = 1.0;
    input.solutionTime = 0.5;
    input.noGrid = true;
    const QStringList lines = write(InputWriteType::Continue);
    // Index 15 follows the 11 header lines, the three layout lines and the load line. The leakage
    // block has to stand before the time and solve lines of the ordinary solve.
    EXPECT_EQ(lines.mid(15, 5),
        QStringList({ " leakage", " solve 1 0 0 1 1.00 ", " quit", " time 0", " solve 1 3 0 1" }));
    EXPECT_EQ(lines[lines.size() - 2], " time          .5 ");
    // The length fixes the number of spaces: 5 characters for " time", 10 spaces, 2 for ".5" and
    // one space at the end. The number has no zero before its point.
    EXPECT_EQ(lines[lines.size() - 2].size(), 18);
}

TEST_F(CommandFileText, ExtractRequestsGroupTestPointsAndListFluxLines)
{
    // The labels are matched exactly: "piezometer" in lower case and the empty label give no line.
    // The others are grouped by kind, first Piezometer, then Gage, then Lake Stage, and keep their
    // list order within a group, so 13 comes before 17.
    elements.testPoints
        = { TestPointRecord { 12, 100, 200, "Lake Stage" }, TestPointRecord { 13, 100, 200, "Gage" },
              TestPointRecord { 14, 100, 200, "piezometer" }, TestPointRecord { 15, 100, 200, "" },
              TestPointRecord { 16, 0.5, 12.5, "Piezometer" }, TestPointRecord { 17, 1, 2, "Gage" } };
    elements.fluxLines = { FluxLineRecord { 7, { vertex(1, 0, 0), vertex(2, 10, 0), vertex(3, 10, 10) } },
        FluxLineRecord { 8, {} } };
    QStringList expected = extractBlock();
    // Each insert moves the lines behind it, so every index is the position in the finished list.
    // Four test point lines from index 3 on push the closing quit from 11 to 15, which is where
    // the flux lines go in.
    expected.insert(3, "  0.50 12.50 TP_000016");
    expected.insert(4, "  gage 100.00 200.00 TG_000013");
    expected.insert(5, "  gage 1.00 2.00 TG_000017");
    expected.insert(6, "  lake_stage 100.00 200.00 TS_000012");
    expected.insert(15, " flux FL_000007");
    expected.insert(16, "  0.00 0.00 ");
    expected.insert(17, "  10.00 0.00 ");
    expected.insert(18, "  10.00 10.00 ");
    expected.insert(19, " quit");
    expected.insert(20, " flux FL_000008");
    // Set by hand because this test calls writeResultRequests itself and not through write().
    input.type = InputWriteType::Regrid;
    EXPECT_EQ(writtenLines([&](CommandOutput &o) { writeResultRequests(o, input, flags); }), expected);
}

TEST_F(CommandFileText, ContourGridRequests)
{
    struct Case
    {
        int show;
        bool atElevation;
        QStringList block;
        const char *note;
    };
    // The first case saves the grid, the second subtracts it with minusgrid, and the third does
    // neither. With an elevation the window gains a third number at each corner: 0 0 5 and 1000
    // 500 5.
    const Case cases[] = {
        { 1, false,
            { " grid", " window 0.00 0.00 1000.00 500.00 ", " dotmap off", " horizontalpoints  80",
                " plot heads", " go", " save RUN1", " y", " surfer RUN1", " y ", " quit" },
            "Contours: Heads" },
        { 6, false,
            { " grid", " window 0.00 0.00 1000.00 500.00 ", " dotmap off", " horizontalpoints  80",
                " plot heads", " go", " minusgrid RUN1", " surfer RUN1", " y ", " quit" },
            "Contours: Drawdowns" },
        { 5, true,
            { " grid", " window 0.00 0.00 5.00 1000.00 500.00 5.00 ", " dotmap off", " horizontalpoints  80",
                " plot stream", " go", " surfer RUN1", " y ", " quit" },
            "Contours: Stream Function" },
    };
    params.CONTOURLevel = 80;
    params.contourElevation = 5;
    for (const Case &c : cases) {
        params.CONTOURShow = c.show;
        params.contourAtElevation = c.atElevation;
        // The case before has set validGrid, and with that set the writer leaves the whole grid
        // block out.
        flags = RequestFlags {};
        const QStringList lines
            = writtenLines([&](CommandOutput &o) { writeResultRequests(o, input, flags); });
        // The value streamed behind the check names the case that failed.
        EXPECT_EQ(lines.mid(extractBlock().size()), c.block) << c.show;
        EXPECT_TRUE(flags.validGrid);
        EXPECT_EQ(flags.statusNote, QLatin1String(c.note));
        // Once requested, the grid is not asked for again.
        EXPECT_EQ(
            writtenLines([&](CommandOutput &o) { writeResultRequests(o, input, flags); }), extractBlock());
    }
}

TEST_F(CommandFileText, TracingRequests)
{
    params.TRACECompute = 1;
    params.TRACEMaxTime = 3650;
    params.AQBase = 100;
    params.AQThickness = QStringLiteral("50");
    params.defaultStepSize = 12.5; // "Use Default Step Size of" is ticked
    // Must not show up while the default step is in use; the second half of the test expects it
    // once useDefaultStep is off.
    params.TRACEStep = 99;
    // The first particle keeps its own elevation of 12.5 and gets 1.0 at the end of its line. The
    // second, with 0 and 1 in its third and fourth values, starts at 150, the base of 100 plus the
    // thickness of 50, and gets -1.0.
    elements.particles
        = { ParticleRecord { 1000, 2000, 1, 0, 12.5 }, ParticleRecord { 1000, 2000, 0, 1, 12.5 } };
    WellRecord well;
    well.X = 1000;
    well.Y = 2000;
    well.NParticles = 8;
    well.StartElev = 10;
    WellRecord off = well;
    // A negative particle count means no line for this well. It shares its place with the other
    // one, so a second well line in the output could only come from here.
    off.NParticles = -5;
    elements.wells = { off, well };
    const QStringList lines = writtenLines([&](CommandOutput &o) { writeResultRequests(o, input, flags); });
    EXPECT_EQ(lines.mid(extractBlock().size()),
        QStringList({ " trace", " picture off", " file RUN1", " y ", " time 3650", " step 12.5", " points",
            " 1.0000000E+03 2.0000000E+03 1.2500000E+01 1.0",
            " 1.0000000E+03 2.0000000E+03 1.5000000E+02 -1.0", " quit",
            " well 1.0000000E+03 2.0000000E+03 1.00000E+01  8 ", " go", " quit" }));
    EXPECT_TRUE(flags.validPath);

    // Without particles the well lines follow the step line; the own step shows when chosen.
    elements.particles.clear();
    params.useDefaultStep = false;
    flags = RequestFlags {};
    const QStringList noParticles
        = writtenLines([&](CommandOutput &o) { writeResultRequests(o, input, flags); });
    // Five lines of the trace block come before the step line. That a well line follows at once
    // shows that the points block has gone together with its quit.
    EXPECT_EQ(noParticles.mid(extractBlock().size() + 5, 2),
        QStringList({ " step 99", " well 1.0000000E+03 2.0000000E+03 1.00000E+01  8 " }));
}

TEST_F(CommandFileText, NoGridLeavesTheFlagsAlone)
{
    params.CONTOURShow = 1;
    // Both requests are switched on, yet noGrid outranks them: the file ends after the time line
    // and neither flag is set.
    params.TRACECompute = 1;
    input.noGrid = true;
    const QStringList lines = write(InputWriteType::Regrid);
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({ " time          0 ", " stop" }));
    EXPECT_FALSE(flags.validGrid);
    EXPECT_FALSE(flags.validPath);
}

// A small model written whole for a fresh solve, against a file checked by hand.
TEST_F(CommandFileText, FreshSolveGoldenFile)
{
    params.AQBase = 10;
    params.AQThickness = QStringLiteral("20");
    params.AQHydCond = 5;
    params.SOLVERIterations = 2;
    params.CONTOURShow = 1;
    params.TRACECompute = 1;
    params.TRACEMaxTime = 3650;
    input.coords = ModelFrame { 1, MapPoint { 1000, 2000 } };
    input.upperCorner = MapPoint { 1300, 2400 };
    input.window = WorldWindow { .X1 = 900, .X2 = 1400, .Y2 = 2500, .Y1 = 1900 };
    input.modelAvgHead = 150;

    WellRecord well;
    well.VID = 42;
    well.Label = QStringLiteral("PW1");
    well.X = 1100;
    well.Y = 2100;
    well.Head = -1500;
    well.Radius = 0.5;
    elements.wells = { well };
    LinesinkRecord drain;
    drain.PID = 12;
    drain.Label = QStringLiteral("Ditch");
    drain.Drain = 1;
    // Equal heads at both ends give every segment the same head, 150, whatever its length.
    drain.StartingHead = drain.EndingHead = 150;
    drain.Resistance = 2.5;
    drain.Width = 10;
    drain.Depth = 1;
    drain.autoswizc = 1;
    drain.vertices = { vertex(100, 1000, 2000), vertex(200, 1300, 2400) };
    elements.linesinks = { drain };
    elements.testPoints = { TestPointRecord { 43, 1200, 2200, "Piezometer" } };
    elements.particles = { ParticleRecord { 1250, 2250, 1, 1, 0 } };

    input.type = InputWriteType::FreshSolve;
    const QByteArray bytes
        = writtenBytes([&](CommandOutput &o) { writeCommandText(o, input, flags, &rows); });
    QFile golden(QStringLiteral(QUARN_TEST_DATA_DIR "/solver/input/fresh_solve.dat"));
    // With the variable set, the reference is replaced by the present output before the
    // comparison, so such a run passes whatever was written, and the new file has to be checked by
    // hand. The order of the two conditions matters: opening for writing empties the file, so the
    // variable is tested first.
    if (qEnvironmentVariableIsSet("QUARN_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
        golden.write(bytes);
        // A QFile that is still open cannot be opened again, so it is closed before the read
        // below.
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, golden.readAll());
    // A line sink string gets one row per segment, and two vertices make one segment.
    EXPECT_EQ(rows.wells.size(), 1);
    EXPECT_EQ(rows.linesinks.size(), 1);
}

} // namespace

namespace {

// A PEST template: every value with a scenario tag is a parameter marker, all
// else as in a solve write, and no result rows.
TEST_F(CommandFileText, PestTemplateGoldenFile)
{
    params.AQBase = 10;
    params.AQThickness = QStringLiteral("20");
    params.chkScenarioBaseElev = true;
    params.ScenBaseElev = QStringLiteral("BASE1");
    params.chkScenarioHydCond = true;
    params.ScenHydCond = QStringLiteral("KAQUIFER");
    params.UNIFLOWCompute = 1;
    params.UNIFLOWRefX = 1000;
    params.UNIFLOWRefY = 2000;
    params.UNIFLOWRefHead = 25;
    params.UNIFLOWGradient = 0.002;
    params.UNIFLOWOrientation = 45;
    // The factor is not 1 here, so lengths and coordinates that were left unscaled would show in
    // the comparison.
    input.coords = ModelFrame { 0.3048, MapPoint { 1000, 2000 } };
    input.window = WorldWindow { .X1 = 1000, .X2 = 2000, .Y2 = 3000, .Y1 = 2000 };

    InhomogeneityRecord zone;
    zone.PID = 5;
    zone.Label = QStringLiteral("Zone");
    zone.ChangeK = true;
    zone.HydCond = 20;
    zone.chkScenarioHydCond = true;
    zone.ScenHydCond = QStringLiteral("KZONE");
    zone.Recharge = 0.001;
    zone.chkScenarioRecharge = true;
    // With 13 characters the tag is one longer than the width of 12 that markers are padded to;
    // such a tag is kept whole.
    zone.ScenRecharge = QStringLiteral("RECHARGE12345");
    zone.vertices = { vertex(1, 1000, 2000), vertex(2, 1100, 2000), vertex(3, 1100, 2100) };
    elements.inhomogeneities = { zone };
    LinesinkRecord river;
    river.PID = 8;
    river.Label = QStringLiteral("River");
    river.StartingHead = 30;
    river.EndingHead = 20;
    river.Resistance = 3;
    river.chkScenario = true;
    river.ScenResistance = QStringLiteral("RIVER");
    river.vertices = { vertex(1, 1000, 2500), vertex(2, 1500, 2500) };
    // A copy, so the scenario switch stays on for the stream as well.
    LinesinkRecord stream = river;
    stream.PID = 9;
    stream.Routing = 1;
    stream.InletStream = 1;
    stream.EndStream = 2; // only exactly 1 marks an end stream
    // The tag that stands for no parameter: even with the switch on, the number is written and no
    // marker.
    stream.ScenResistance = QStringLiteral("__NONE__");
    elements.linesinks = { river, stream };

    input.type = InputWriteType::PestTemplate;
    const QByteArray bytes
        = writtenBytes([&](CommandOutput &o) { writeCommandText(o, input, flags, &rows); });
    QFile golden(QStringLiteral(QUARN_TEST_DATA_DIR "/solver/input/pest_template.tpl"));
    // Works as in FreshSolveGoldenFile. One run with the variable set rewrites both reference
    // files.
    if (qEnvironmentVariableIsSet("QUARN_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
        golden.write(bytes);
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, golden.readAll());
    // The rows were offered to the writer, but a template does not solve anything and must leave
    // them empty.
    EXPECT_TRUE(rows.isEmpty());
}

} // namespace
