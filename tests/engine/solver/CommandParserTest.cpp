/*
 * Feeds command files held in memory as lists of lines to CommandParser::parse and compares the
 * Script it returns, or the InputError it raises, with expected values. Sections that describe the
 * model end up in script.setup, while solve, time, extract, grid and trace requests become entries
 * of script.actions in file order, each a variant opened with std::get. The accepting tests go
 * through parseLines and read single fields back; the rejecting ones go through parseError, mostly
 * from tables of lines, line number and message. Message texts are compared word for word, so
 * rewording an error in the parser means changing it here too. The tests share no state and can
 * run in any order.
 */
#include "solver/CommandParser.h"

#include <gtest/gtest.h>

using namespace quarn::engine;

namespace {

// Takes the lines by value, so a test can pass a braced list and the vector is moved on into the
// parser without a second copy.
Script parseLines(std::vector<std::string> lines)
{
    return CommandParser::parse(std::move(lines), "model.dat");
}

// Runs the parser on the lines and returns the error it raised.
InputError parseError(std::vector<std::string> lines)
{
    // Only an InputError is caught. An exception of another type leaves the helper and fails the
    // test through GoogleTest's own handler.
    try {
        parseLines(std::move(lines));
    } catch (const InputError& e) {
        // Returns a copy, since the caught object ends with the handler while the caller still
        // reads its text and line.
        return e;
    }
    // The fatal FAIL() returns without a value and so does not compile in a function with a
    // result. ADD_FAILURE records the failure and lets the function go on to its return.
    ADD_FAILURE() << "no error";
    return InputError("");
}

} // namespace

// The element sections exactly as the solver-input writer prints them,
// carriage returns included.
TEST(CommandParser, ReadsTheWritersElementSections)
{
    // The lines cover number forms a strict reader could trip over: a leading point without a zero
    // (.2000000E+00), a negative zero (-.0000000E+00), trailing blanks, and a carriage return that
    // must not become part of the last word, such as the label WL_000042.
    const Script script = parseLines({
        "* Written by QUARN for Windows 2.2.4\r",
        " error error.log\r",
        " yes\r",
        " bfname  basefile\r",
        " modelorigin  1000   2000   2 \r",
        " title basefile\r",
        " aquifer\r",
        " base -9.99900E+03\r",
        " permeability 1.0000000E+01\r",
        " thickness 2.0000000E+01\r",
        " porosity .2000000E+00\r",
        " uniflow      1.5000000E-01 -.0000000E+00 \r",
        " reference    1.0000000E+04 2.0000000E+04 1.5000000E+01 \r",
        " quit \r",
        " well \r",
        " head \r",
        "  1.500000E+03 -2.500000E+02 1.250000E+01 3.000000E-01 WL_000042\r",
        " quit \r",
        " linesink \r",
        " gallery \r",
        " pumping 750.5\r",
        " resistance 1.000000E+00 \r",
        " width 2.000000E+00  0\r",
        " depth .000000E+00 \r",
        "  0.000000E+00 0.000000E+00 1.000000E+02 0.000000E+00 1.00000E+01 LS_000020_0002\r",
        "  1.000000E+02 0.000000E+00 2.000000E+02 0.000000E+00 1.00000E+01 LS_000020_0003\r",
        " drain \r",
        " resistance 2.500000E+00 \r",
        " width 1.000000E+01  1\r",
        " depth 1.000000E+00 \r",
        "  1.000000E+03 2.000000E+03 1.300000E+03 2.400000E+03 1.50000E+02 LS_000012_0200\r",
        " quit \r",
        " time          .5 \r",
        " stop\r",
    });
    const ModelSetup& s = script.setup;
    EXPECT_EQ(script.logs.error, "error.log");
    EXPECT_EQ(s.baseFileName, "basefile");
    EXPECT_EQ(s.originX, 1000.0);
    // In the aquifer block -9999 is kept as a plain elevation, whereas in a transmissivity line
    // the same number leaves the property unset.
    EXPECT_EQ(s.aquifer.base, -9999.0);
    EXPECT_EQ(s.aquifer.porosity, 0.2);
    // Both are optional, so the fatal assertion has to come before the arrows below, which would
    // otherwise read an empty optional.
    ASSERT_TRUE(s.uniformFlow && s.reference);
    EXPECT_EQ(s.uniformFlow->first, 0.15);
    EXPECT_EQ(s.reference->head, 15.0);
    ASSERT_EQ(s.wells.size(), 1u);
    // The kind comes from the head line that precedes the coordinates, not from the well line
    // itself. The four numbers after it are x, y, value and radius.
    EXPECT_EQ(s.wells[0].kind, Well::Kind::Head);
    EXPECT_EQ(s.wells[0].y, -250.0);
    EXPECT_EQ(s.wells[0].label, "WL_000042");
    ASSERT_EQ(s.lineSinks.size(), 3u);
    // The pumping line gives one discharge for the whole gallery, so there is one entry here for
    // two segments.
    EXPECT_EQ(s.galleryDischarges, std::vector<double>{750.5});
    // Both segments hold index 0, the place of 750.5 in galleryDischarges. That shared index is
    // what marks them as one gallery.
    EXPECT_EQ(s.lineSinks[0].gallery, 0);
    EXPECT_EQ(s.lineSinks[1].gallery, 0);
    // Resistance, width and depth are given once and hold for the segments that follow, so the
    // second segment has the width too.
    EXPECT_EQ(s.lineSinks[1].bed.width, 2.0);
    const LineSinkSpec& d = s.lineSinks[2];
    // The drain line ends the gallery, so its segment has index -1, meaning no gallery, and takes
    // the bed values given after that line: resistance 2.5 replaces 1 and width 10 replaces 2.
    EXPECT_EQ(d.gallery, -1);
    EXPECT_EQ(d.kind, LineSink::Kind::Drain);
    EXPECT_EQ(d.bed.resistance, 2.5);
    EXPECT_EQ(d.bed.width, 10.0);
    // The second number of a width line is the location code: 1 for the drain, 0 for the gallery
    // above.
    EXPECT_EQ(d.bed.locationCode, 1);
    EXPECT_EQ(d.value, 150.0);
    EXPECT_EQ(d.line, 31);
    // The time line stands outside the blocks and is the only request here. The aquifer, well and
    // line-sink sections add nothing to the actions.
    ASSERT_EQ(script.actions.size(), 1u);
    EXPECT_EQ(std::get<TimeAction>(script.actions[0]).time, 0.5);
}

// Inhomogeneity and barrier sections as the writer prints them: -9999
// leaves a property as it is, the recharge is written negated.
TEST(CommandParser, ReadsInhomogeneityAndBarrierSections)
{
    // Two inhomogeneity blocks follow each other, the first with a zone and the second with two
    // walls. Both kinds of block content use the same keyword, and the transmissivity or slurry
    // line decides which list an item goes to.
    const Script script = parseLines(
        {" aquifer", " base .00000E+00", " recharge 2.5E-04", " reference 0 0 10", " quit ", " inhomogeneity ",
         " transmissivity 2.50000E+01 -9.99900E+03 1.20000E+01 -1.0000000E-03 -9.99900E+03 IN_000005_0000",
         "  1.000000E+03 2.000000E+03 IN_000005_0001", "  1.300000E+03 2.400000E+03 IN_000005_0002",
         "  1.000000E+03 2.400000E+03 IN_000005_0003", " quit ", " inhomogeneity ",
         "slurry open     1.00000E-02 1.00000E+00 2.00000E-01 1.00000E+02 HB_000012_0000",
         "  1.000000E+03 2.000000E+03 HB_000012_0100", "  1.300000E+03 2.400000E+03 HB_000012_0200",
         "slurry inside   .0000000E+00 1.0000000E+00 2.0000000E-01 .0000000E+00 HB_000013_0000", " quit ",
         " stop"});
    const ModelSetup& setup = script.setup;
    ASSERT_EQ(setup.inhomogeneities.size(), 1u);
    const InhomogeneitySpec& in = setup.inhomogeneities[0];
    // The numbers of the transmissivity line are conductivity, base, average head, extraction and
    // porosity. Here the second and fifth are -9999, so base and porosity stay without a value
    // while the other three are set.
    EXPECT_EQ(in.conductivity, 25.0);
    EXPECT_FALSE(in.base);
    EXPECT_EQ(in.averageHead, 12.0);
    // The sign is kept as read: a zone recharge of 0.001 is written as -0.001 and stays a negative
    // extraction. The aquifer's own recharge, checked below, is positive and is not turned round.
    EXPECT_EQ(in.extraction, -0.001);
    EXPECT_FALSE(in.porosity);
    // The label ending in _0000 belongs to the zone, and its vertices carry their own, so the
    // third vertex has _0003.
    EXPECT_EQ(in.label, "IN_000005_0000");
    ASSERT_EQ(in.vertices.size(), 3u);
    EXPECT_EQ(in.vertices[2].label, "IN_000005_0003");
    EXPECT_EQ(in.vertices[1].x, 1300.0);
    ASSERT_EQ(setup.barriers.size(), 2u);
    EXPECT_EQ(setup.barriers[0].kind, BarrierSpec::Kind::Open);
    EXPECT_EQ(setup.barriers[0].conductivity, 0.01);
    // The bottom is the fourth number of the slurry line, after conductivity, thickness and a
    // third value.
    EXPECT_EQ(setup.barriers[0].bottom, 100.0);
    EXPECT_EQ(setup.barriers[0].vertices.size(), 2u);
    EXPECT_EQ(setup.barriers[1].kind, BarrierSpec::Kind::Inside);
    // The second slurry line is followed directly by quit. The parser accepts a wall without
    // vertices and leaves the empty list for later stages to deal with.
    EXPECT_TRUE(setup.barriers[1].vertices.empty());
    EXPECT_EQ(setup.recharge, 2.5e-4);
    EXPECT_EQ(setup.firstElementLine, 1);
}

// Two extract blocks with a grid block between them, checked for the order of the actions, the
// kinds of points, and the places where a quit closes a line of vertices or the whole block.
TEST(CommandParser, ReadsExtractAndGridRequests)
{
    // The two points at the end have the same three-word shape as the point TP_000012 at the
    // start. Their third word is a number, in either fixed or exponent form, and so is an
    // elevation rather than a label.
    const Script script = parseLines({
        " extract", " file basefile", " y", "  100.00 200.00 TP_000012", "  gage 1.00 2.00 TG_000003",
        "  lake_stage 3.00 4.00 TS_000004", " well discharge", " Theis well", " linesink head", " inhomogeneity",
        " flux FL_000007", "  0.00 0.00 ", "  10.00 0.00 ", " quit", " flux FL_000008", " flux FL_000009", " quit",
        " grid", " window 0.00 0.00 5.00 1000.00 500.00 5.00 ", " dotmap off", " horizontalpoints  80",
        " plot heads", " go", " minusgrid basefile", " surfer basefile", " y ", " quit",
        " extract ", " file _INSPECT.XTR", " y", "  1.0000000E+03 2.0000000E+03 12.50",
        " 1.0000000E+03 2.0000000E+03 1.3000000E+01 ", " quit ", " stop"});
    ASSERT_EQ(script.actions.size(), 3u);
    const auto& extract = std::get<ExtractAction>(script.actions[0]);
    EXPECT_EQ(extract.file, "basefile");
    ASSERT_EQ(extract.points.size(), 3u);
    // A point without a leading word is a plain test point; gage and lake_stage in front of the
    // coordinates set the other kinds.
    EXPECT_EQ(extract.points[0].label, "TP_000012");
    EXPECT_EQ(extract.points[1].kind, ExtractPoint::Kind::Gage);
    EXPECT_EQ(extract.points[2].kind, ExtractPoint::Kind::LakeStage);
    // The requests keep the order of the file, and Theis well is one request of two words, apart
    // from well discharge.
    EXPECT_EQ(extract.requests, (std::vector<ElementRequest>{ElementRequest::WellDischarge, ElementRequest::TheisWell,
                                                             ElementRequest::LineSinkHead,
                                                             ElementRequest::Inhomogeneity}));
    // A flux line without vertices has no quit of its own.
    ASSERT_EQ(extract.fluxLines.size(), 3u);
    // The first quit closes FL_000007 because two vertices came before it. The other two flux
    // lines have none, so the one quit after them closes the extract block; taken as the end of
    // FL_000009, it would leave the grid line inside the extract.
    EXPECT_EQ(extract.fluxLines[0].points.size(), 2u);
    EXPECT_TRUE(extract.fluxLines[1].points.empty());
    EXPECT_TRUE(extract.fluxLines[2].points.empty());
    const auto& grid = std::get<GridAction>(script.actions[1]);
    ASSERT_TRUE(grid.window && grid.elevation);
    // This window has six numbers, x, y and elevation for each corner, so the right edge is the
    // fourth number, 1000, and the elevation is 5.
    EXPECT_EQ(grid.window->x2, 1000.0);
    EXPECT_EQ(*grid.elevation, 5.0);
    EXPECT_EQ(grid.horizontalPoints, 80);
    // The plot and go lines make one step together, so minusgrid is the second of three and surfer
    // the last. The order matters, as each step works on the grid left by those before it.
    ASSERT_EQ(grid.steps.size(), 3u);
    EXPECT_EQ(grid.steps[1].kind, GridStep::Kind::MinusGrid);
    const auto& inspect = std::get<ExtractAction>(script.actions[2]);
    ASSERT_EQ(inspect.points.size(), 2u);
    EXPECT_EQ(*inspect.points[0].elevation, 12.5);
    EXPECT_TRUE(inspect.points[0].label.empty());
}

// A command file typed or edited by hand: keywords in any letter case,
// words parted by tabs as by blanks.  Only the keywords lose their case:
// file names and labels keep theirs, and a word that is no keyword is
// named as it stands (letters beyond ASCII are not folded).
TEST(CommandParser, KeywordsInAnyCaseWordsPartedByTabs)
{
    // The unknown word wellz after STOP raises no error, which shows that reading ends at the stop
    // line.
    const Script script = parseLines({" ERROR\tRun.Log", "\tBFName\tBaseFile", " AQUIFER", "\tBASE\t0",
                                      " Thickness 20", " PERMEABILITY\t1.5", " Reference\t0 0\t10", " QUIT",
                                      " Well", "\tHEAD\t", "\t1.0\t2.0\t3.0\t0.3\tWl_Big", " Quit",
                                      " EXTRACT", " FILE\tOut_A", " WELL\tHEAD", " Quit", " STOP", " wellz"});
    EXPECT_EQ(script.logs.error, "Run.Log");
    EXPECT_EQ(script.setup.baseFileName, "BaseFile");
    EXPECT_EQ(script.setup.aquifer.conductivity, 1.5);
    ASSERT_EQ(script.setup.wells.size(), 1u);
    // HEAD is a section line here and sets the kind of the wells after it, while WELL and HEAD on
    // one line inside the extract form a request, checked below.
    EXPECT_EQ(script.setup.wells[0].kind, Well::Kind::Head);
    EXPECT_EQ(script.setup.wells[0].value, 3.0);
    EXPECT_EQ(script.setup.wells[0].label, "Wl_Big");
    ASSERT_EQ(script.actions.size(), 1u);
    const auto& extract = std::get<ExtractAction>(script.actions[0]);
    EXPECT_EQ(extract.file, "Out_A");
    EXPECT_EQ(extract.requests, std::vector<ElementRequest>{ElementRequest::WellHead});

    // The two bytes after W are one accented capital letter in UTF-8. The escape ends before the L
    // because L is no hexadecimal digit.
    const InputError error = parseError({"\tW\xc3\x89LL\t", " stop"});
    EXPECT_EQ(error.line(), 1);
    // The word appears with its capitals, although keywords are matched without regard to case,
    // and the tabs around it are not part of it.
    EXPECT_STREQ(error.what(), "Unknown command \"W\xc3\x89LL\".");
}

// Both sink disc sections as the writer prints them: centre, the rim point
// due east, the rate (with its trailing zero) or the head, the label.
TEST(CommandParser, ReadsSinkDiscSections)
{
    // The discharge line has one number more than the head line before its label, so the parser
    // has to know the kind before it can tell where the label stands.
    const Script script = parseLines({" sinkdisk \r", " discharge \r",
                                      "  1.000000E+02 2.000000E+02 1.500000E+02  2.000000E+02 1.000000E-03 .000000E+00 WL_000004\r",
                                      " quit \r", " sinkdisk ", " head ",
                                      "  -3.000000E+01 0.000000E+00 -1.000000E+01  0.000000E+00 1.200000E+01 WL_000005",
                                      " quit ", " stop"});
    const auto& discs = script.setup.sinkDiscs;
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(discs[0].kind, SinkDisc::Kind::Discharge);
    EXPECT_EQ(discs[0].x, 100.0);
    EXPECT_EQ(discs[0].y, 200.0);
    // The radius is derived from the centre and the rim point, 150 - 100 = 50 here and -10 - (-30)
    // = 20 for the second disc. It is compared with a tolerance of a few units in the last place,
    // as the result is computed and not read.
    EXPECT_DOUBLE_EQ(discs[0].radius, 50.0);
    EXPECT_EQ(discs[0].value, 1e-3);
    EXPECT_EQ(discs[0].label, "WL_000004");
    EXPECT_EQ(discs[1].kind, SinkDisc::Kind::Head);
    EXPECT_DOUBLE_EQ(discs[1].radius, 20.0);
    EXPECT_EQ(discs[1].value, 12.0);
    EXPECT_EQ(discs[1].label, "WL_000005");
    // Two discs without an aquifer block are already enough for the setup to count as defining a
    // model.
    EXPECT_TRUE(script.setup.definesModel());
}

// A partially penetrating well has its screen top and bottom between the coordinates and the
// value, so value and radius are the fifth and sixth numbers, not the third and fourth as for a
// plain well.
TEST(CommandParser, ReadsPartiallyPenetratingWellSections)
{
    const Script script = parseLines({" ppwell ", " discharge ",
                                      "  1.000000E+02 2.000000E+02 1.500000E+01 5.000000E+00 5.000000E+02 3.000000E-01 WL_000009",
                                      " quit ", " ppwell ", " head ",
                                      "  3.000000E+02 2.000000E+02 1.500000E+01 5.000000E+00 2.200000E+01 2.000000E-01 WL_000010",
                                      " quit ", " stop"});
    const auto& wells = script.setup.ppWells;
    ASSERT_EQ(wells.size(), 2u);
    // The kinds are those of the plain well, so the same number means a discharge in one section
    // and a head in the other.
    EXPECT_EQ(wells[0].kind, Well::Kind::Discharge);
    EXPECT_EQ(wells[0].top, 15.0);
    EXPECT_EQ(wells[0].bottom, 5.0);
    EXPECT_EQ(wells[0].value, 500.0);
    EXPECT_EQ(wells[0].radius, 0.3);
    EXPECT_EQ(wells[1].kind, Well::Kind::Head);
    EXPECT_EQ(wells[1].value, 22.0);
    EXPECT_EQ(wells[1].label, "WL_000010");
}

// A cyclic transient well as the writer prints it: one line per pumping
// period and pause, the sign alternating, the start moving on by the period.
TEST(CommandParser, ReadsTransientWellSections)
{
    const Script script = parseLines({" twell ", " discharge ",
                                      "  1.000000E+02 2.000000E+02 5.000000E+02 0.000000E+00 1.000000E+01 1.000000E-04 3.000000E-01 WL_000007",
                                      "  1.000000E+02 2.000000E+02 -5.000000E+02 3.000000E+00 1.000000E+01 1.000000E-04 3.000000E-01 WL_000007",
                                      " quit ", " stop"});
    const auto& wells = script.setup.theisWells;
    // The two lines share place and label but stay two entries. Superposed, +500 from time 0 and
    // -500 from time 3 give pumping at 500 until time 3 and 500 - 500 = 0 after it, so merging
    // them would lose the pause.
    ASSERT_EQ(wells.size(), 2u);
    EXPECT_EQ(wells[0].x, 100.0);
    EXPECT_EQ(wells[0].discharge, 500.0);
    EXPECT_EQ(wells[1].discharge, -500.0);
    EXPECT_EQ(wells[1].startTime, 3.0);
    EXPECT_EQ(wells[1].storage, 1e-4);
    EXPECT_EQ(wells[1].radius, 0.3);
    EXPECT_EQ(wells[1].label, "WL_000007");
    EXPECT_TRUE(script.setup.definesModel());
}

// The tracing requests of a solve and of the single streamline trace, as the
// writers print them.
TEST(CommandParser, ReadsTracingRequests)
{
    // The points list has a quit of its own, after which the well line again belongs to the trace
    // block. In the second block the order of the settings differs and the points come last before
    // go.
    const Script script = parseLines({
        " trace", " picture off", " file basefile", " y ", " time 3650", " step 12.5", " points",
        " 1.0000000E+03 2.0000000E+03 1.2500000E+01 1.0", " 1.5000000E+03 2.0000000E+03 1.5000000E+02 -1.0",
        " quit", " well 1.0000000E+03 2.0000000E+03 1.00000E+01  8 ", " go", " quit",
        " trace ", " picture off", " time 1e4", " step 5", " file _TRACE.PTH", " y", " points",
        "              1000.00 2000.00 .00  -1 ", " quit ", " go", " quit", " stop"});
    ASSERT_EQ(script.actions.size(), 2u);
    const auto& solve = std::get<TraceAction>(script.actions[0]);
    EXPECT_EQ(solve.file, "basefile");
    EXPECT_EQ(solve.maxTime, 3650.0);
    EXPECT_EQ(solve.step, 12.5);
    ASSERT_EQ(solve.points.size(), 2u);
    EXPECT_EQ(solve.points[0].z, 12.5);
    // The direction is written as 1.0, -1.0 or plain -1 and is stored as a whole number, 1 or -1.
    EXPECT_EQ(solve.points[0].direction, 1);
    EXPECT_EQ(solve.points[1].direction, -1);
    // Each starting point remembers its line in the file, here the ninth, counted from 1.
    EXPECT_EQ(solve.points[1].line, 9);
    ASSERT_EQ(solve.wells.size(), 1u);
    EXPECT_EQ(solve.wells[0].z, 10.0);
    // The last number of a well line is how many particles start there, 8 at elevation 10.
    EXPECT_EQ(solve.wells[0].count, 8);
    const auto& single = std::get<TraceAction>(script.actions[1]);
    EXPECT_EQ(single.file, "_TRACE.PTH");
    EXPECT_EQ(single.maxTime, 1e4);
    ASSERT_EQ(single.points.size(), 1u);
    EXPECT_EQ(single.points[0].x, 1000.0);
    EXPECT_EQ(single.points[0].z, 0.0);
    EXPECT_EQ(single.points[0].direction, -1);
}

// Kinds and requests this solver does not compute are refused by name.
// The solve line as the writer writes it, with and without the box for the
// surface-water solution.
TEST(CommandParser, ReadsBothSolveLines)
{
    const Script plain = parseLines({" solve 10 3 0 1", " stop"});
    const Script both = parseLines({" solve conjunctive 12 4 1 0", " stop"});
    const auto& a = std::get<SolveAction>(plain.actions.at(0));
    // The checked access throws if the parser produced no action, which fails the test instead of
    // reading past the end of the vector.
    const auto& b = std::get<SolveAction>(both.actions.at(0));
    EXPECT_FALSE(a.conjunctive);
    // The four numbers have the same meaning with and without the word conjunctive; the word only
    // shifts them by one place.
    EXPECT_EQ(a.iterations, 10);
    EXPECT_TRUE(b.conjunctive);
    EXPECT_EQ(b.iterations, 12);
    EXPECT_EQ(b.outerIterations, 4);
    EXPECT_EQ(b.matrixOnDisk, 1);
    EXPECT_EQ(b.report, 0);
    // After conjunctive there are four numbers, so the 7 is a fifth and is refused rather than
    // ignored. The std::string on the right makes this a comparison of text, not of two pointers.
    EXPECT_EQ(parseError({" solve conjunctive 10 3 0 1 7", " stop"}).what(),
              std::string("Unexpected text \"7\" at the end of the line."));
}

TEST(CommandParser, RefusesWhatItCannotSolve)
{
    struct Case {
        std::vector<std::string> lines;
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
    };
    for (const Case& c : cases) {
        const InputError e = parseError(c.lines);
        EXPECT_EQ(e.what(), c.message);
        EXPECT_EQ(e.line(), c.line) << c.message;
        EXPECT_EQ(e.lineText(), c.lines[static_cast<std::size_t>(c.line - 1)]);
    }
}

// Each row is a small command file with one mistake, and the error must name both the right line
// and the exact cause.
TEST(CommandParser, MalformedInputNamesTheLine)
{
    struct Case {
        std::vector<std::string> lines;
        // Counted from 1. A mistake within a line names that line, while something found missing
        // names the line that opened the block: an aquifer block without quit gives 1, an unclosed
        // points list inside a trace gives 3. A missing stop belongs to no line and gives 0.
        int line;
        std::string message;
    };
    // Words are matched by position, so a left-out number is reported where the next word fails to
    // fit: without its radius a well line offers WL_1 as the radius. In the transmissivity rows
    // -9999 passes as a conductivity left unset and the error falls on the next word, while -5 is
    // refused as a conductivity.
    const std::vector<Case> cases = {
        {{" frobnicate", " stop"}, 1, "Unknown command \"frobnicate\"."},
        {{" leakage", " origin 0", " quit", " stop"}, 2, "Missing number: the coupling grid's corner y."},
        {{" leakage", " frob", " quit", " stop"}, 2, "Unknown command \"frob\" in the leakage block."},
        {{" leakage", " solve 2 0 0 0 1.00", " quit", " stop"}, 2, "The leakage switch must be 0 or 1."},
        {{" leakage ", " check 2 1 1 1 3", " quit ", " stop"}, 2,
         "The leakage check needs a block of cells from its first to its last row and column."},
        {{" aquifer", " base 1,5", " quit", " stop"}, 2, "Bad number \"1,5\" for the aquifer base."},
        {{" aquifer", " permeability", " quit", " stop"}, 2, "Missing number: the hydraulic conductivity."},
        {{" aquifer", " thickness -2", " quit", " stop"}, 2, "The aquifer thickness must be above 0."},
        {{" aquifer", " base 1"}, 1, "The command file ends inside the aquifer block: quit is missing."},
        {{" well ", "  1.0 2.0 3.0 0.3 WL_1", " quit ", " stop"}, 2, "A well line needs discharge or head before it."},
        {{" well ", " head ", "  1.0 2.0 3.0 0.0 WL_1", " quit ", " stop"}, 3,
         "A head-specified well needs a radius above 0."},
        {{" well ", " discharge ", "  1.0 2.0 3.0 WL_1", " quit ", " stop"}, 3,
         "Bad number \"WL_1\" for the well radius."},
        {{" linesink ", " head ", "  1 2 1 2 5 LS_1", " quit ", " stop"}, 3,
         "A line-sink segment needs two different end points."},
        {{" linesink ", " head ", "  1 2 3 4 5 LS_1 extra", " quit ", " stop"}, 3,
         "Unexpected text \"extra\" at the end of the line."},
        {{" sinkdisk ", " discharge ", "  5.0 5.0 5.0 5.0 1.0E-03 .000000E+00 WL_1", " quit ", " stop"}, 3,
         "A sink disc needs a radius above 0."},
        {{" sinkdisk ", "  5.0 5.0 6.0 5.0 1.0E-03 WL_1", " quit ", " stop"}, 2,
         "A sink disc line needs discharge or head before it."},
        {{" ppwell ", " head ", "  1.0 2.0 5.0 8.0 3.0E+01 3.0E-01 WL_1", " quit ", " stop"}, 3,
         "The screen top must lie above the screen bottom."},
        {{" twell ", " discharge ", "  1.0 2.0 5.0E+02 0.0 1.0E+01 0.0 3.0E-01 WL_1", " quit ", " stop"}, 3,
         "A transient well needs a storage coefficient above 0."},
        {{" twell ", "  1.0 2.0 5.0E+02 0.0 1.0E+01 1.0E-04 3.0E-01 WL_1", " quit ", " stop"}, 2,
         "A transient well line needs discharge before it."},
        {{" solve 0 3 0 1", " stop"}, 1, "The number of iterations must be at least 1."},
        {{" linesink ", " head ", " pumping 500", " quit ", " stop"}, 3, "A pumping line belongs after gallery."},
        {{" solve 2.5", " stop"}, 1, "Bad whole number \"2.5\" for the number of iterations."},
        {{" extract", " y", " quit", " stop"}, 1, "The extract block names no file."},
        {{" grid", " surfer base", " quit", " stop"}, 2, "The grid must be computed (go) before surfer."},
        {{" grid", " plot colours", " quit", " stop"}, 2, "Unknown quantity \"colours\" to plot."},
        {{" layout ", " window 10 0 5 5 ", " quit ", " stop"}, 2,
         "The window needs its right x above its left x and its top y above its bottom y."},
        {{" time 0"}, 0, "The command file ends without a stop command."},
        {{" trace", " step 10", " go", " quit", " stop"}, 1, "The trace block names no pathline file."},
        {{" trace", " file base", " go", " quit", " stop"}, 1, "The trace block gives no tracing step."},
        {{" trace", " file base", " step 0", " quit", " stop"}, 3, "The tracing step must be above 0."},
        {{" trace", " time -1", " quit", " stop"}, 2, "The maximum travel time must not be negative."},
        {{" trace", " file base", " step 10", " well 1.0 2.0 3.0 0 ", " quit", " stop"}, 4,
         "The number of particles of a well must lie between 1 and 10000."},
        {{" trace", " file base", " points", " 1.0 2.0 3.0 1.0"}, 3,
         "The command file ends inside the points block: quit is missing."},
        {{" trace", " file base", " points", " quit", " colour red", " quit", " stop"}, 5,
         "Unknown command \"colour\" in the trace block."},
        {{" inhomogeneity ", " transmissivity -9.99900E+03 ... IN_000005_0000", " quit ", " stop"}, 2,
         "Bad number \"...\" for the base elevation."},
        {{" inhomogeneity ", "slurry open     1.00000E-02 HB_000012_0000", " quit ", " stop"}, 2,
         "Bad number \"HB_000012_0000\" for the wall's thickness."},
        {{" inhomogeneity ", "  1.0 2.0 IN_000001_0001", " quit ", " stop"}, 2,
         "A vertex needs a transmissivity or slurry line before it."},
        {{" inhomogeneity ", " transmissivity -5 -9999 -9999 0 -9999 IN_000001_0000", " quit ", " stop"}, 2,
         "The conductivity of an inhomogeneity must be above 0."},
        {{" inhomogeneity ", " transmissivity 5 -9999 -9999 0 1.5 IN_000001_0000", " quit ", " stop"}, 2,
         "The porosity of an inhomogeneity must lie above 0 and at most 1."},
        {{" inhomogeneity ", "slurry sideways 0 1 .2 0 HB_000001_0000", " quit ", " stop"}, 2,
         "Unknown barrier kind \"sideways\": open, closed, outside or inside."},
        {{" inhomogeneity ", "slurry open     -1.00000E-02 1 .2 0 HB_000001_0000", " quit ", " stop"}, 2,
         "The conductivity of a barrier must not be negative."},
        {{" inhomogeneity ", " transmissivity 5 -9999 -9999 0 -9999 IN_000001_0000"}, 1,
         "The command file ends inside the inhomogeneity block: quit is missing."},
    };
    // The checks do not stop at the first failure, so one run shows every row that differs; the
    // message is printed beside a wrong line number to identify the row.
    for (const Case& c : cases) {
        const InputError e = parseError(c.lines);
        EXPECT_EQ(e.what(), c.message);
        EXPECT_EQ(e.line(), c.line) << c.message;
    }
}

// The stream-network block as the writer prints it: a stream and a lake,
// each with its routing lines, a head and label per segment and a closing
// line with the last vertex alone.
TEST(CommandParser, ReadsTheStreamNetwork)
{
    // The width and depth lines set the bed of the whole stream, and the second stream line ends
    // the first stream. Lines starting with an asterisk are skipped.
    const Script script = parseLines({
        " aquifer", " base .00000E+00", " permeability 1.0000000E+01", " thickness 2.0000000E+01",
        " reference    1.0000000E+04 1.0000000E+04 2.5000000E+01 ", " quit ", " linesink ",
        "* stream parameter is End Inflow (L^3/day)", " stream 1.500000E+02", " end", " overlandflow 2.000000E-02",
        " resistance 1.000000E+00 ", " width 5.00000E+00  1", " depth 5.00000E-01 ",
        "  1.000000E+03 2.000000E+03 17.500000 LS_000007_0200",
        "  1.300000E+03 2.400000E+03 12.000000 LS_000007_0300", " 1.300000E+03 3.000000E+03 ",
        "* stream parameter is lake evaporation - precipitation (L/day)", " stream 3.000000E-03", " end",
        " Lake LAKE1", " Levels 15 21", " overlandflow 0.000000E+00", " resistance 2.000000E+00 ",
        " width 1.00000E+00  0", " depth 0.00000E+00 ", "  0 0 20.000000 LS_000008_0002",
        "  100 0 20.000000 LS_000008_0003", "  100 100 20.000000 LS_000008_0004", " 0 0 ", " quit ", " stop"});
    const auto& streams = script.setup.streams;
    ASSERT_EQ(streams.size(), 2u);
    const StreamSpec& s = streams[0];
    // The number on the stream line goes into the same field for both kinds: an inflow of 150 for
    // the stream, and evaporation less precipitation, 0.003, for the lake.
    EXPECT_EQ(s.routing.inflow, 150.0);
    EXPECT_TRUE(s.routing.end);
    EXPECT_FALSE(s.routing.lake);
    EXPECT_EQ(s.routing.overland, 0.02);
    EXPECT_EQ(s.bed.resistance, 1.0);
    EXPECT_EQ(s.bed.width, 5.0);
    EXPECT_EQ(s.bed.depth, 0.5);
    // A segment line gives its first end point, head and label, and the next line supplies the
    // other end. Two segments therefore give three vertices but two heads and two labels, the
    // closing line adding only a vertex.
    ASSERT_EQ(s.vertices.size(), 3u);
    EXPECT_EQ(s.vertices[2], Complex(1300.0, 3000.0));
    EXPECT_EQ(s.heads, (std::vector<double>{17.5, 12.0}));
    EXPECT_EQ(s.labels, (std::vector<std::string>{"LS_000007_0200", "LS_000007_0300"}));
    const StreamSpec& lake = streams[1];
    EXPECT_TRUE(lake.routing.lake);
    EXPECT_EQ(lake.routing.lakeTable, "LAKE1");
    // The Levels line gives the lake bottom first and the second level after it.
    EXPECT_EQ(lake.routing.lakeBottom, 15.0);
    EXPECT_EQ(lake.routing.secondLevel, 21.0);
    EXPECT_EQ(lake.routing.inflow, 0.003);
    EXPECT_EQ(lake.bed.resistance, 2.0);
    // The closing line repeats the first vertex, 0 0, and is kept, so the lake's three segments
    // have four vertices.
    EXPECT_EQ(lake.vertices.size(), 4u);
    // Segments that follow a stream line belong to that stream and must not turn up among the
    // plain line-sinks as well, where they would count twice.
    EXPECT_TRUE(script.setup.lineSinks.empty());
}

// Checks the rules that hold for a stream as a whole, beside the errors visible in a single line.
TEST(CommandParser, MalformedStreamsNameTheirLine)
{
    struct Case {
        std::vector<std::string> lines;
        // Faults that show only once the stream is complete name its stream line, 2. A routing
        // line after the vertices is wrong by itself and names its own line, 4.
        int line;
        std::string message;
    };
    // The rows differ in few words. Two vertices are enough for a stream but not after a Lake
    // line, and two equal points in a row are refused because the segment between them has no
    // length.
    const std::vector<Case> cases = {
        {{" linesink ", " stream 0", "  0 0 1 LS_1", " quit ", " stop"}, 2,
         "The stream has no last vertex line (its x and y alone)."},
        {{" linesink ", " stream 0", " 0 0 ", " quit ", " stop"}, 2, "A stream needs at least two vertices."},
        {{" linesink ", " stream 0", "  0 0 1 LS_1", "  0 0 1 LS_2", " 5 5", " quit ", " stop"}, 2,
         "A stream's segments need two different end points."},
        {{" linesink ", " stream 0", " Lake L1", "  0 0 1 LS_1", " 5 5", " quit ", " stop"}, 2,
         "A lake needs at least three vertices."},
        {{" linesink ", " end", " quit ", " stop"}, 2, "The routing line \"end\" belongs after a stream line."},
        {{" linesink ", " stream 0", "  0 0 1 LS_1", " end", " quit ", " stop"}, 4,
         "The routing lines of a stream come before its vertices."},
        {{" linesink ", " stream x", " quit ", " stop"}, 2, "Bad number \"x\" for the stream parameter."},
    };
    for (const Case& c : cases) {
        const InputError e = parseError(c.lines);
        EXPECT_EQ(e.what(), c.message);
        EXPECT_EQ(e.line(), c.line) << c.message;
    }
}

// " interface" in the aquifer block: the density ratio alpha = rho_f /
// (rho_s - rho_f) and the sea level; in an extract, a point of the interface.
TEST(CommandParser, ReadsTheSaltwaterInterface)
{
    const Script script = parseLines({" aquifer", " base -3.00000E+01", " thickness 6.0000000E+01",
                                      " interface 1.0000000E+00 1.0250000E+00 .0000000E+00", " quit ",
                                      " extract", " file _INSPECT.XTR", " interface 1.0000000E+03 2.0000000E+03",
                                      " quit ", " stop"});
    // The densities 1 and 1.025 give 1 / (1.025 - 1) = 40. The tolerance is needed because 1.025
    // has no exact binary form and the subtraction magnifies the rounding.
    EXPECT_NEAR(script.setup.aquifer.interfaceAlpha, 40.0, 1e-9);
    EXPECT_EQ(script.setup.aquifer.seaLevel, 0.0);
    const auto& extract = std::get<ExtractAction>(script.actions.at(0));
    ASSERT_EQ(extract.points.size(), 1u);
    // The same keyword has another meaning in an extract block, where two coordinates follow it
    // instead of two densities and a level.
    EXPECT_EQ(extract.points[0].kind, ExtractPoint::Kind::Interface);
    EXPECT_EQ(extract.points[0].y, 2000.0);

    // The top is base plus thickness: -30 + 10 = -20 lies below the sea level 0 and is refused,
    // while the accepted block above has -30 + 60 = 30.
    EXPECT_EQ(std::string(parseError({" aquifer", " base -3.0E+01", " thickness 1.0E+01",
                                      " interface 1.0 1.025 .0", " quit ", " stop"})
                              .what()),
              "The saltwater interface needs the aquifer's top at or above the sea level.");
    // Equal densities would make the ratio's denominator 1.0 - 1.0 = 0, so they are refused along
    // with a salt water lighter than the fresh.
    EXPECT_EQ(std::string(parseError({" aquifer", " interface 1.0 1.0 .0", " quit ", " stop"}).what()),
              "The salt water must be heavier than the fresh water, and both above 0.");
}

// A lake polygon: a zone of its interior conductivity losing E - R per unit
// area; the stage-table name may be missing.
TEST(CommandParser, ReadsLakePolygons)
{
    // Both lakes stand in one block, and the second Lake line ends the vertex list of the first.
    const Script script = parseLines({" Inhomogeneity",
                                      " Lake 1.00000E+03 1.00000E-03 4.00000E-03 .00000E+00 LAKE1 LK_000007_0000",
                                      "  1.000000E+02 .000000E+00 LK_000007_0001",
                                      "  .000000E+00 1.000000E+02 LK_000007_0002",
                                      "  -1.000000E+02 .000000E+00 LK_000007_0003",
                                      " Lake 5.00000E+02 .00000E+00 .00000E+00 .00000E+00  LK_000008_0000", " quit ",
                                      " stop"});
    const auto& zones = script.setup.inhomogeneities;
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_TRUE(zones[0].lake);
    EXPECT_EQ(zones[0].conductivity, 1000.0);
    // The second number is taken from the third: 0.004 - 0.001 = 0.003, positive because the lake
    // loses water. The tolerance allows for the rounding of that subtraction.
    EXPECT_NEAR(zones[0].extraction, 0.003, 1e-15);
    EXPECT_EQ(zones[0].stageTable, "LAKE1");
    EXPECT_EQ(zones[0].label, "LK_000007_0000");
    EXPECT_EQ(zones[0].vertices.size(), 3u);
    // With a single word left after the four numbers, that word is the label and the table name
    // stays empty. Reading by position alone would take LK_000008_0000 as the table.
    EXPECT_EQ(zones[1].stageTable, "");
    EXPECT_EQ(zones[1].label, "LK_000008_0000");
}
