// quarn1 end to end: command files in the exact form the solver-input writer
// produces, and the files the program's readers take back.
#include "solver/DenseLU.h"
#include "solver/NumberText.h"
#include "solver/Quarn1Run.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>

using namespace quarn::engine;

namespace {

std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

const std::vector<std::string> kHeader = {
    "* Written by QUARN for Windows 2.2.4", " error error.log", " yes", " message message.log", " yes",
    " echo echo.log", " yes", " picture off", " quit", " ", " bfname  basefile"};

// A fresh solve (write type 1) of a small model.
std::vector<std::string> solveFile()
{
    std::vector<std::string> lines = kHeader;
    for (const char* line : {
             " modelorigin  1000   2000   2 ", " title basefile", " aquifer", " base .00000E+00",
             " permeability 1.0000000E+01", " thickness 2.0000000E+01", " porosity 2.0000000E-01",
             " reference    1.0000000E+04 1.0000000E+04 2.5000000E+01 ", " quit ", " layout ",
             " window 0.00 0.00 1000.00 500.00 ", " quit ", " well ", " discharge ",
             "  5.000000E+02 2.500000E+02 5.00000E+02 3.00000E-01 WL_000001", " quit ", " well ", " head ",
             "  1.500000E+03 -2.500000E+02 2.200000E+01 3.000000E-01 WL_000042", " quit ", " linesink ", " drain ",
             " resistance 2.500000E+00 ", " width 1.000000E+01  1", " depth 1.000000E+00 ",
             "  1.000000E+03 2.000000E+03 1.300000E+03 2.400000E+03 2.30000E+01 LS_000012_0200", " head ",
             " resistance 1.000000E+00 ", " width 5.000000E+00  1", " depth 5.000000E-01 ",
             "  -5.000000E+02 -1.000000E+03 -5.000000E+02 .000000E+00 2.40000E+01 LS_000013_0002",
             "  -5.000000E+02 .000000E+00 -5.000000E+02 1.000000E+03 2.40000E+01 LS_000013_0003", " gallery ",
             " pumping 300", " resistance 1.000000E+00 ", " width 2.000000E+00  0", " depth .000000E+00 ",
             "  8.000000E+02 -3.000000E+02 9.000000E+02 -3.000000E+02 2.20000E+01 LS_000020_0002",
             "  9.000000E+02 -3.000000E+02 1.000000E+03 -3.000000E+02 2.20000E+01 LS_000020_0003", " quit ",
             " layout ", " window 0.00 0.00 1000.00 500.00 ", " quit ", " time 0", " solve 10 3 0 1", " ",
             " save basefile", "y", " time          0 "})
        lines.push_back(line);
    for (const char* line : {" extract", " file basefile", " y", "  100.00 200.00 TP_000012",
                             "  gage -500.00 900.00 TG_000003", "  lake_stage 50.00 60.00 TS_000004",
                             " well discharge", " well head", " ppwell discharge", " ppwell head", " Theis well",
                             " linesink discharge", " linesink head", " inhomogeneity", " flux FL_000007",
                             "  400.00 150.00 ", "  600.00 150.00 ", "  600.00 350.00 ", "  400.00 350.00 ",
                             "  400.00 150.00 ", " quit", " quit", " grid", " window 0.00 0.00 1000.00 500.00 ",
                             " dotmap off", " horizontalpoints  40", " plot heads", " go", " save basefile", " y",
                             " surfer basefile", " y ", " quit", " trace", " picture off", " file basefile", " y ",
                             " time 3650", " step 10", " points",
                             " 1.0000000E+02 4.0000000E+02 5.0000000E+00 1.0",
                             " 9.0000000E+02 1.0000000E+02 2.5000000E+01 -1.0", " quit",
                             " well 5.0000000E+02 2.5000000E+02 5.00000E+00  4 ", " go", " quit", " stop"})
        lines.push_back(line);
    return lines;
}

std::vector<std::string> regridFile()
{
    std::vector<std::string> lines = {"* Written by QUARN for Windows 2.2.4", " error error_gr.log", " yes",
                                      " message message_gr.log", " yes", " echo echo_gr.log", " yes",
                                      " picture off", " quit", " ", " bfname  basefile", " layout ",
                                      " window 0.00 0.00 1000.00 500.00 ", " quit ", " load basefile",
                                      " time          0 "};
    const auto solve = solveFile();
    for (auto it = std::find(solve.begin(), solve.end(), " extract"); it != solve.end(); ++it)
        lines.push_back(*it);
    return lines;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> fileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF in " << path;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The program's ParseString: cut at commas, a run of commas is one cut, no
// empty field at either end.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : line) {
        if (c == ',') {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

std::string trim(const std::string& s)
{
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Section kinds of the extract reader: the first of the keys, in order,
// that occurs in the header line.
int sectionKind(const std::string& header)
{
    static const std::vector<std::pair<std::string, int>> keys = {
        {"discharge specified wells", 2}, {"head specified wells", 1}, {"discharge specified line sinks", 4},
        {"drain", 7}, {"galleries", 12}, {"head specified line sinks", 3}, {"trans", 5}, {"slurry", 6},
        {"flux", 8}, {"head specified partially penetrating wells", 10},
        {"discharge specified partially penetrating wells", 9}, {"Theis wells", 11}, {"stream linkages", 13}};
    for (const auto& [key, kind] : keys)
        if (header.find(key, 1) != std::string::npos)
            return kind;
    return -1;
}

// Element records by label with their section kind, read by the rules of
// the result import.
struct ExtractRecords {
    std::map<std::string, std::pair<int, std::vector<std::string>>> elements;
    std::vector<std::string> sectionsInOrder;
};

ExtractRecords readExtract(const std::vector<std::string>& lines)
{
    ExtractRecords records;
    int kind = 0;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (line[0] == '!') {
            const int k = sectionKind(line);
            if (k > 0)
                kind = k;
            records.sectionsInOrder.push_back(line);
        } else if (line[0] == ' ' && kind > 0) {
            const auto f = fields(line);
            records.elements[trim(kind == 8 ? f.front() : f.back())] = {kind, f};
        }
    }
    return records;
}

class Quarn1Run : public ::testing::Test {
protected:
    std::string folder() const { return mDir.path().toStdString(); }
    std::string path(const std::string& name) const { return folder() + "/" + name; }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    int run(const std::string& second) const { return runQuarn1(folder(), {"61", second}, 2); }

    QTemporaryDir mDir;
};

} // namespace

TEST_F(Quarn1Run, FreshSolveWritesWhatTheReadersTake)
{
    write("basefile.dat", crlf(solveFile()));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_FALSE(std::filesystem::exists(path("QUARN.OPS")));
    EXPECT_EQ(readFile(path("error.log")), "*\r\n");
    EXPECT_EQ(readFile(path("echo.log")), crlf(solveFile()));
    EXPECT_NE(readFile(path("message.log")).find("Run complete."), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(path("basefile.SOL")));

    const auto lines = fileLines(path("basefile.xtr"));
    ASSERT_GE(lines.size(), 4u);
    // Test-point records follow the first line with a "*" on consecutive
    // lines, piezometer, gage, lake stage, as the request listed them.
    EXPECT_NE(lines[0].find('*'), std::string::npos);
    const auto tp = fields(lines[1]);
    // Fifteen fields for the readers, then the vertical velocity at the base
    // and the top of the saturated zone.
    ASSERT_EQ(tp.size(), 17u);
    EXPECT_EQ(tp[14], "TP_000012");
    EXPECT_EQ(leadingNumber(tp[15]), 0.0);
    EXPECT_EQ(lines[1].substr(122, 14), tp[8]);
    const double head = leadingNumber(tp[8]);
    EXPECT_GT(head, 20.0);
    EXPECT_LT(head, 25.0);
    const auto gage = fields(lines[2]);
    ASSERT_EQ(gage.size(), 5u);
    EXPECT_EQ(gage[0], "@gage");
    EXPECT_EQ(gage[4], "TG_000003");
    EXPECT_EQ(lines[2].substr(43, 13), gage[3]);
    const auto stage = fields(lines[3]);
    ASSERT_EQ(stage.size(), 5u);
    EXPECT_EQ(stage[0], "@lake_stage");
    EXPECT_EQ(lines[3].substr(49, 13), stage[3]);

    const ExtractRecords records = readExtract(lines);
    const auto& w1 = records.elements.at("WL_000001");
    EXPECT_EQ(w1.first, 2);
    ASSERT_EQ(w1.second.size(), 6u);
    EXPECT_EQ(leadingNumber(w1.second[3]), 500.0);
    const auto& w42 = records.elements.at("WL_000042");
    EXPECT_EQ(w42.first, 1);
    ASSERT_EQ(w42.second.size(), 7u);
    EXPECT_EQ(leadingNumber(w42.second[4]), 22.0);
    EXPECT_NEAR(leadingNumber(w42.second[5]), 0.0, 1e-6); // head met at the well
    const auto& river = records.elements.at("LS_000013_0002");
    EXPECT_EQ(river.first, 3);
    ASSERT_EQ(river.second.size(), 14u);
    // The discharge per unit length sigma = w (h - hs) / c at the centre:
    // the discharge and the heads of the record agree.
    const double q = leadingNumber(river.second[6]);
    EXPECT_NEAR(q, 5.0 * (leadingNumber(river.second[5]) - 24.0) / 1.0, 1e-3 * std::fabs(q) + 1e-9);
    const auto& drain = records.elements.at("LS_000012_0200");
    EXPECT_EQ(drain.first, 7);
    EXPECT_EQ(drain.second.size(), 12u);
    const auto& gallery = records.elements.at("LS_000020_0003");
    EXPECT_EQ(gallery.first, 12);
    ASSERT_EQ(gallery.second.size(), 12u);
    // Per unit length of the 100-long segments: together they pump 300.
    EXPECT_NEAR(100.0 * (leadingNumber(gallery.second[6])
                         + leadingNumber(records.elements.at("LS_000020_0002").second[6])),
                300.0, 1e-6);
    const auto& flux = records.elements.at("FL_000007");
    EXPECT_EQ(flux.first, 8);
    ASSERT_EQ(flux.second.size(), 2u);
    EXPECT_NEAR(leadingNumber(flux.second[1]), -500.0, 1e-6); // the loop holds the 500 well only
    EXPECT_EQ(std::count_if(records.sectionsInOrder.begin(), records.sectionsInOrder.end(),
                            [](const std::string& h) { return sectionKind(h) < 0; }),
              0);

    const auto grd = fileLines(path("basefile.GRD"));
    ASSERT_GE(grd.size(), 5u);
    EXPECT_EQ(grd[0], "DSAA");
    EXPECT_EQ(grd[1], "40 21");
    EXPECT_EQ(grd[2], "0 1000");
    EXPECT_EQ(grd[3], "0 500");
    std::istringstream values(readFile(path("basefile.GRD")));
    std::string token;
    int count = 0;
    for (int i = 0; i < 9; ++i)
        values >> token;
    while (values >> token)
        ++count;
    EXPECT_EQ(count, 40 * 21);
}

// The pathline file as its readers take it: the map drawing and the
// shapefile export cut fixed columns and skip the start line, the DXF and
// boundary-line exports split at blanks and take the start line as the first
// point, the shapefile export labels a path from column 97 of its end line.
struct ReadPath {
    std::string label;
    std::vector<std::array<double, 4>> columns; // x, y, z, t from the point lines
    std::array<double, 3> start{};              // x, y, z from the start line
};

std::vector<ReadPath> readPathlines(const std::vector<std::string>& lines)
{
    std::vector<ReadPath> paths;
    bool open = false;
    for (const std::string& line : lines) {
        const std::string head = line.substr(0, 3);
        if (head == "STA") {
            EXPECT_FALSE(open) << "a path without its end line";
            paths.emplace_back();
            std::istringstream words(line);
            std::string first;
            words >> first >> paths.back().start[0] >> paths.back().start[1] >> paths.back().start[2];
            EXPECT_EQ(first, "START");
            open = true;
        } else if (head == "END") {
            EXPECT_TRUE(open);
            EXPECT_GT(line.size(), 96u);
            paths.back().label = line.size() > 96 ? line.substr(96) : std::string();
            open = false;
        } else {
            EXPECT_TRUE(open) << "a point line outside a path: " << line;
            if (!open)
                continue;
            std::array<double, 4> p{};
            for (std::size_t i = 0; i < 4; ++i)
                p[i] = line.size() > 6 + 14 * i ? leadingNumber(line.substr(6 + 14 * i, 13)) : 0.0;
            paths.back().columns.push_back(p);
            // Split at blanks the same line gives the same numbers.
            std::istringstream words(line);
            double x = 0, y = 0, z = 0, t = 0, fifth = 0;
            EXPECT_TRUE(static_cast<bool>(words >> x >> y >> z >> t >> fifth)) << line;
            EXPECT_EQ(x, p[0]);
            EXPECT_EQ(t, p[3]);
        }
    }
    EXPECT_FALSE(open);
    return paths;
}

// The tracing block of a solve: the particles of the " points" list and the
// particles of a well, traced into <base>.PTH; then the single streamline
// trace's script, whose path goes to _TRACE.PTH.
TEST_F(Quarn1Run, PathlinesOfTheSolveAndOfASingleTrace)
{
    write("basefile.dat", crlf(solveFile()));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    const auto paths = readPathlines(fileLines(path("basefile.PTH")));
    ASSERT_EQ(paths.size(), 6u);
    const std::vector<std::string> labels = {"PT_000001",     "PT_000002",     "WL_000001_001",
                                             "WL_000001_002", "WL_000001_003", "WL_000001_004"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const ReadPath& p = paths[i];
        EXPECT_EQ(p.label, labels[i]);
        ASSERT_GE(p.columns.size(), 2u) << p.label;
        // The start line holds the first point line's point.
        EXPECT_EQ(p.start[0], p.columns[0][0]);
        EXPECT_EQ(p.start[1], p.columns[0][1]);
        EXPECT_EQ(p.start[2], p.columns[0][2]);
        EXPECT_EQ(p.columns[0][3], 0.0);
        EXPECT_LE(p.columns.size(), 5000u);
        for (std::size_t k = 1; k < p.columns.size(); ++k) {
            EXPECT_GE(p.columns[k][3], p.columns[k - 1][3]);
            EXPECT_GE(p.columns[k][0], -1e-6);
            EXPECT_LE(p.columns[k][0], 1000.0 + 1e-6);
            EXPECT_GE(p.columns[k][1], -1e-6);
            EXPECT_LE(p.columns[k][1], 500.0 + 1e-6);
            EXPECT_LE(p.columns[k][3], 3650.0);
        }
    }
    EXPECT_EQ(paths[0].start[0], 100.0);
    EXPECT_EQ(paths[0].start[1], 400.0);
    // The well's particles start on its face, 0.3 around (500, 250).
    EXPECT_NEAR(paths[2].start[0], 500.3, 1e-9);
    EXPECT_NEAR(paths[3].start[1], 250.3, 1e-9);
    EXPECT_NE(readFile(path("message.log")).find("Pathline file basefile.PTH written (6 paths)."), std::string::npos);

    const std::vector<std::string> script = {"* Written by QUARN for Windows Beta 2.2.4",
                                             " error error_trace.log",
                                             " yes",
                                             " message message_trc.log",
                                             " yes",
                                             " echo echo_trace.log",
                                             " yes",
                                             " picture off",
                                             " quit",
                                             " ",
                                             " load basefile",
                                             " time         0 ",
                                             " layout ",
                                             " window 0.00 0.00 1000.00 500.00 ",
                                             " quit ",
                                             " trace ",
                                             " picture off",
                                             " time 3650",
                                             " step 10",
                                             " file _TRACE.PTH",
                                             " y",
                                             " points",
                                             "              300.00 300.00 .00  1 ",
                                             " quit ",
                                             " go",
                                             " quit",
                                             " stop"};
    write("_TRACE.DAT", crlf(script));
    ASSERT_EQ(run("_TRACE.DAT"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error_trace.log")), "*\r\n");
    const auto single = readPathlines(fileLines(path("_TRACE.PTH")));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].label, "PT_000001");
    EXPECT_EQ(single[0].start[0], 300.0);
    // Appended to the solution's file, as the program does, it is read as a
    // seventh path.
    std::ofstream(path("basefile.PTH"), std::ios::binary | std::ios::app) << readFile(path("_TRACE.PTH"));
    EXPECT_EQ(readPathlines(fileLines(path("basefile.PTH"))).size(), 7u);
}

// Regrid (write type 3): no elements, " load", the results again over the
// current window from the saved solution, the command file named in upper
// case as the program passes it.
TEST_F(Quarn1Run, RegridOfSavedSolutionRepeatsTheResults)
{
    write("basefile.dat", crlf(solveFile()));
    ASSERT_EQ(run("basefile"), 0);
    const std::string first = readFile(path("basefile.xtr"));
    const std::string grid = readFile(path("basefile.GRD"));
    std::filesystem::remove(path("basefile.xtr"));
    write("regrid.dat", crlf(regridFile()));
    ASSERT_EQ(run("REGRID.DAT"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("basefile.xtr")), first);
    EXPECT_EQ(readFile(path("basefile.GRD")), grid);
    EXPECT_EQ(readFile(path("error_gr.log")), "*\r\n");

    // Continue (write type 2): load, more iterations, save again.
    std::vector<std::string> more = kHeader;
    for (const char* line : {" layout ", " window 0.00 0.00 1000.00 500.00 ", " quit ", " load basefile", " time 0",
                             " solve 3 3 0 1", " ", " save basefile", "y", " time          0 ", " stop"})
        more.push_back(line);
    write("basefile.dat", crlf(more));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error.log")), "*\r\n");
}

// Every fatal condition: QUARN.OPS with the message (and the line where one
// applies), the error log too, and exit status 1.
TEST_F(Quarn1Run, FatalConditionsLeaveQuarnOps)
{
    struct Case {
        std::vector<std::string> extra; // lines after the header
        std::vector<std::string> args;
        std::string ops;
    };
    const std::vector<Case> cases = {
        {{}, {"61", "nothere"}, "Fatal error:\r\nCannot open the command file nothere.dat.\r\n"},
        {{}, {"61"}, "Fatal error:\r\nUsage: quarn1 <model size> <base name or command file>.\r\n"},
        {{}, {"many", "m"}, "Fatal error:\r\nThe model size \"many\" is not a number.\r\n"},
        {{" wellz ", " stop"}, {"61", "m"},
         "Fatal error in m.dat, line 12:\r\n wellz \r\nUnknown command \"wellz\".\r\n"},
        {{" load nosuch", " time 0", " solve 2 3 0 1", " stop"}, {"61", "m"},
         "Fatal error in m.dat, line 12:\r\n load nosuch\r\nThe saved solution nosuch.SOL does not exist.\r\n"},
        {{" extract", " file m", " y", " quit", " stop"}, {"61", "m"},
         "Fatal error in m.dat, line 12:\r\n extract\r\nNo solution exists for the extract request: solve the "
         "model or load a saved solution first.\r\n"},
        {{" aquifer", " base 0", " thickness 10", " permeability 1", " quit ", " solve 1 3 0 1", " stop"},
         {"61", "m"},
         "Fatal error in m.dat, line 17:\r\n solve 1 3 0 1\r\nThe model has no reference point: the aquifer block "
         "needs a reference line.\r\n"},
        {{" leakage", " origin 0 0", " quit", " stop"}, {"61", "m"},
         "Fatal error in m.dat, line 13:\r\n origin 0 0\r\nThe model has no aquifer block.\r\n"},
        {{" time 0"}, {"61", "m"}, "Fatal error:\r\nThe command file ends without a stop command.\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path("QUARN.OPS"));
        write("m.dat", crlf(kHeader) + crlf(c.extra));
        EXPECT_EQ(runQuarn1(folder(), c.args, 1), 1) << c.ops;
        EXPECT_EQ(readFile(path("QUARN.OPS")), c.ops);
    }
    // Once the log names are read, the error log holds the message too.
    EXPECT_EQ(readFile(path("error.log")), "*\r\n" + cases.back().ops);
}

// The command file's lines are split as getline splits them and lose their
// line ends, whichever they are: the fatal message names the same line and
// text, and the error log named before it gets the message, for Unix and
// Windows line ends, stray carriage returns, a last line without its end,
// blank lines and a file far larger than any read buffer.
TEST_F(Quarn1Run, CommandFileLinesWhateverTheirEnds)
{
    const auto joined = [](const std::vector<std::string>& lines, const std::string& end) {
        std::string text;
        for (const auto& line : lines)
            text += line + end;
        return text;
    };
    const std::string wellz = "Fatal error in m.dat, line 12:\r\n wellz \r\nUnknown command \"wellz\".\r\n";
    std::string padding;
    for (int i = 0; i < 20000; ++i)
        padding += "* a comment line that pads the command file well past any buffer\n";
    struct Case {
        std::string text;
        std::string ops;
    };
    const std::vector<Case> cases = {
        {joined(kHeader, "\n") + " wellz \n stop\n", wellz},
        {joined(kHeader, "\r\n") + " wellz \r\n stop", wellz},
        {joined(kHeader, "\r\r\n") + " wellz \r\r\n stop\r\r\n", wellz},
        {joined(kHeader, "\n") + " wellz ", wellz},
        {"\n\r\n" + joined(kHeader, "\n") + "\n wellz \n stop\n",
         "Fatal error in m.dat, line 15:\r\n wellz \r\nUnknown command \"wellz\".\r\n"},
        {joined(kHeader, "\n") + padding + " wellz \n stop\n",
         "Fatal error in m.dat, line 20012:\r\n wellz \r\nUnknown command \"wellz\".\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path("QUARN.OPS"));
        std::filesystem::remove(path("error.log"));
        write("m.dat", c.text);
        EXPECT_EQ(runQuarn1(folder(), {"61", "m"}, 1), 1) << c.ops;
        EXPECT_EQ(readFile(path("QUARN.OPS")), c.ops);
        EXPECT_EQ(readFile(path("error.log")), "*\r\n" + c.ops);
    }
    // An empty file and one of carriage returns alone: no line ends, one
    // line, no stop.
    for (const std::string& text : {std::string(), joined(kHeader, "\r") + " stop\r"}) {
        write("m.dat", text);
        EXPECT_EQ(runQuarn1(folder(), {"61", "m"}, 1), 1);
        EXPECT_EQ(readFile(path("QUARN.OPS")), "Fatal error:\r\nThe command file ends without a stop command.\r\n");
    }
}

// A command file whose reading fails is not parsed as the part read of it
// (which would blame its text: "ends without a stop command"): the run
// ends on the file itself.  Reading /proc/self/mem from its start fails
// with an I/O error, as a failing disk or share does.
TEST_F(Quarn1Run, CommandFileThatCannotBeReadIsNotParsed)
{
    std::filesystem::create_symlink("/proc/self/mem", path("m.dat"));
    ASSERT_TRUE(std::filesystem::is_regular_file(path("m.dat")));
    EXPECT_EQ(runQuarn1(folder(), {"61", "m"}, 1), 1);
    EXPECT_EQ(readFile(path("QUARN.OPS")), "Fatal error:\r\nCannot open the command file m.dat.\r\n");
}

TEST_F(Quarn1Run, BadControlTableIsFatalWithItsLine)
{
    write("basefile.dat", crlf(solveFile()));
    write("Converge.tab", crlf({"* comment", "minimum iterations 3", "reference point 0.00001",
                                "linesinks resistance 0.01", "quit"}));
    EXPECT_EQ(run("basefile"), 1);
    EXPECT_EQ(readFile(path("QUARN.OPS")),
              "Fatal error in Converge.tab, line 4:\r\nlinesinks resistance 0.01\r\n\"linesinks no_resistance\" "
              "was expected here: all lines must be present in order.\r\n");
    std::filesystem::remove(path("Converge.tab"));
    write("relax.TAB", crlf({"1 0.5", "5 1.5", "quit"}));
    EXPECT_EQ(run("basefile"), 1);
    EXPECT_EQ(readFile(path("QUARN.OPS")), "Fatal error in relax.TAB, line 2:\r\n5 1.5\r\nThe relaxation factor must "
                                           "lie above 0 and never exceed 1.0.\r\n");
}

// The program runs the executable: its exit status tells failure.
TEST_F(Quarn1Run, ExecutableExitStatus)
{
    const QString program = QStringLiteral(QUARN_BIN_DIR "/quarn1");
    if (!QFile::exists(program))
        FAIL() << "quarn1 must be built beside the tests";
    write("basefile.dat", crlf(solveFile()));
    QProcess process;
    process.setWorkingDirectory(mDir.path());
    process.start(program, {"61", "basefile"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(path("basefile.xtr")));
    process.start(program, {"61", "missing"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(std::filesystem::exists(path("QUARN.OPS")));
}

// The writer's own worked examples (the head well of VID 42, the drain of
// PID 12 at head 150) in one model whose water table lies near 100: the
// drain stands above it and takes no water; the well holds its head.
TEST_F(Quarn1Run, WorkedExamplesOfTheWriter)
{
    std::vector<std::string> lines = kHeader;
    for (const char* line :
         {" modelorigin  0   0   2 ", " title examples", " aquifer", " base .00000E+00",
          " permeability 5.0000000E+00", " thickness 2.0000000E+02", " porosity 2.5000000E-01",
          " uniflow      1.0000000E+00 .0000000E+00 ", " reference    5.0000000E+03 5.0000000E+03 1.0000000E+02 ",
          " quit ", " layout ", " window 0.00 0.00 1000.00 500.00 ", " quit ", " well ", " head ",
          "  1.500000E+03 -2.500000E+02 1.250000E+01 3.000000E-01 WL_000042", " quit ", " linesink ", " drain ",
          " resistance 2.500000E+00 ", " width 1.000000E+01  1", " depth 1.000000E+00 ",
          "  1.000000E+03 2.000000E+03 1.300000E+03 2.400000E+03 1.50000E+02 LS_000012_0200", " quit ", " layout ",
          " window 0.00 0.00 1000.00 500.00 ", " quit ", " time 0", " solve 10 3 0 1", " ", " save examples", "y",
          " time          0 ", " extract", " file examples", " y", " well head", " linesink head", " quit",
          " stop"})
        lines.push_back(line);
    write("examples.dat", crlf(lines));
    ASSERT_EQ(run("examples"), 0) << readFile(path("QUARN.OPS"));
    const ExtractRecords records = readExtract(fileLines(path("examples.xtr")));
    const auto& well = records.elements.at("WL_000042").second;
    EXPECT_EQ(leadingNumber(well[0]), 1500.0);
    EXPECT_EQ(leadingNumber(well[1]), -250.0);
    EXPECT_GT(leadingNumber(well[3]), 0.0); // it pumps to hold 12.5 below a table near 100
    EXPECT_NEAR(leadingNumber(well[5]), 0.0, 1e-6);
    const auto& drain = records.elements.at("LS_000012_0200");
    EXPECT_EQ(drain.first, 7);
    EXPECT_EQ(leadingNumber(drain.second[4]), 150.0);
    EXPECT_LT(leadingNumber(drain.second[5]), 150.0);
    EXPECT_EQ(leadingNumber(drain.second[6]), 0.0);
}

namespace {

std::vector<double> gridValues(const std::string& file)
{
    std::istringstream in(file);
    std::string token;
    for (int i = 0; i < 9; ++i)
        in >> token;
    std::vector<double> values;
    while (in >> token)
        values.push_back(leadingNumber(token));
    return values;
}

// The solve file with its grid block replaced by `grid` lines.
std::vector<std::string> withGrid(std::vector<std::string> lines, const std::vector<std::string>& grid)
{
    auto start = std::find(lines.begin(), lines.end(), " grid");
    lines.erase(start, lines.end());
    lines.insert(lines.end(), grid.begin(), grid.end());
    lines.push_back(" stop");
    return lines;
}

} // namespace

// Drawdowns: a heads grid saved by one run, subtracted by the next (saved
// minus present heads); potentials and discharge grids of the same run.
TEST_F(Quarn1Run, GridQuantitiesAndDrawdown)
{
    const std::vector<std::string> heads = {" grid", " window 0.00 0.00 1000.00 500.00 ", " dotmap off",
                                            " horizontalpoints  40", " plot heads", " go", " save basefile",
                                            " y", " surfer basefile", " y ", " quit"};
    write("basefile.dat", crlf(withGrid(solveFile(), heads)));
    ASSERT_EQ(run("basefile"), 0);
    const auto before = gridValues(readFile(path("basefile.GRD")));

    // The same model with one more pumping well at (200, 300).
    auto lines = solveFile();
    const auto well = std::find(lines.begin(), lines.end(), "  5.000000E+02 2.500000E+02 5.00000E+02 3.00000E-01 WL_000001");
    lines.insert(well + 1, "  2.000000E+02 3.000000E+02 4.00000E+02 3.00000E-01 WL_000009");
    write("basefile.dat",
          crlf(withGrid(lines, {" grid", " window 0.00 0.00 1000.00 500.00 ", " horizontalpoints  40", " plot heads",
                                " go", " surfer after", " minusgrid basefile", " surfer basefile", " y ", " quit",
                                " grid", " window 0.00 0.00 1000.00 500.00 ", " horizontalpoints  40",
                                " plot potentials", " go", " surfer potential", " quit", " grid",
                                " window 0.00 0.00 1000.00 500.00 ", " horizontalpoints  40", " plot discharge",
                                " go", " surfer discharge", " quit"})));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    const auto after = gridValues(readFile(path("after.GRD")));
    const auto drawdown = gridValues(readFile(path("basefile.GRD")));
    const auto potential = gridValues(readFile(path("potential.GRD")));
    const auto discharge = gridValues(readFile(path("discharge.GRD")));
    ASSERT_EQ(before.size(), 40u * 21u);
    ASSERT_EQ(drawdown.size(), before.size());
    ASSERT_EQ(potential.size(), before.size());
    double largest = 0.0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Values are written with 8 significant digits: tolerance 1e-6.
        EXPECT_NEAR(drawdown[i], before[i] - after[i], 1e-6);
        largest = std::max(largest, drawdown[i]);
        // Aquifer base 0, thickness 20, k 10: confined above 20.
        const double h = after[i];
        const double phi = h >= 20.0 ? 10.0 * 20.0 * h - 0.5 * 10.0 * 400.0 : 0.5 * 10.0 * h * h;
        EXPECT_NEAR(potential[i], phi, 1e-6 * phi);
        EXPECT_GE(discharge[i], 0.0);
    }
    EXPECT_GT(largest, 0.1); // the new well draws the water table down

    // Without the saved heads there is nothing to subtract.
    std::filesystem::remove(path("basefile.HGR"));
    ASSERT_EQ(run("basefile"), 1);
    EXPECT_EQ(readFile(path("QUARN.OPS")),
              "Fatal error in basefile.dat, line 90:\r\n minusgrid basefile\r\nThe grid basefile.HGR to subtract does "
              "not exist: save a heads grid of the model first.\r\n");
}

// The instant inspector's script with the integrity check's six offset
// points: seven full records, whose central differences agree with the
// velocities of the clicked point.
TEST_F(Quarn1Run, InspectorScriptAndIntegrityCheck)
{
    write("basefile.dat", crlf(solveFile()));
    ASSERT_EQ(run("basefile"), 0);
    const double x = 100.0;
    const double y = 200.0;
    const double z = 12.5;
    const double s = 0.5; // step 1
    auto e7 = [](double v) { return sciText(v, 7).substr(1) + " "; };
    std::vector<std::string> script = {"* Written by QUARN for Windows 2.2.4", " error error_insp.log", " yes",
                                       " message message_insp.log", " yes", " echo echo_inspect.log", " yes",
                                       " picture off", " quit", " ", " load basefile", " time         0 ",
                                       " extract ", " file _INSPECT.XTR", " y",
                                       std::string("  ").append(e7(x)).append(sciText(y, 7).substr(1)).append(" 12.50")};
    for (const auto& [dx, dy, dz] : std::vector<std::tuple<double, double, double>>{
             {s, 0, 0}, {-s, 0, 0}, {0, s, 0}, {0, -s, 0}, {0, 0, s}, {0, 0, -s}})
        script.push_back(std::string(" ").append(e7(x + dx)).append(e7(y + dy)).append(e7(z + dz)));
    script.push_back(" quit ");
    script.push_back(" stop");
    write("_INSPECT.DAT", crlf(script));
    ASSERT_EQ(run("_INSPECT.DAT"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error_insp.log")), "*\r\n");
    std::vector<std::vector<double>> slot;
    for (const std::string& line : fileLines(path("_INSPECT.XTR"))) {
        if (line.empty() || line[0] != '@')
            continue;
        const auto f = fields(line.substr(1));
        ASSERT_GE(f.size(), 15u) << line;
        std::vector<double> values;
        for (std::size_t i = 0; i < 14; ++i)
            values.push_back(leadingNumber(f[i]));
        slot.push_back(values);
    }
    ASSERT_EQ(slot.size(), 7u);
    EXPECT_EQ(slot[0][0], x);
    EXPECT_EQ(slot[0][2], z);
    auto K = [&](int k) { return slot[static_cast<std::size_t>(k)][4]; };
    auto n = [&](int k) { return slot[static_cast<std::size_t>(k)][3]; };
    auto phi = [&](int k) { return slot[static_cast<std::size_t>(k)][8]; };
    // Central differences over a step of 1: tolerance 1e-4 relative.
    const double vxNum = -((K(1) + K(2)) / 2) * (phi(1) - phi(2)) / 1.0 / ((n(1) + n(2)) / 2);
    const double vyNum = -((K(3) + K(4)) / 2) * (phi(3) - phi(4)) / 1.0 / ((n(3) + n(4)) / 2);
    EXPECT_NEAR(vxNum, slot[0][11], 1e-4 * std::fabs(slot[0][11]));
    EXPECT_NEAR(vyNum, slot[0][12], 1e-4 * std::fabs(slot[0][12]));
    // The aquifer is confined here (head above 20): heads do not vary with
    // depth and the flow is horizontal.
    EXPECT_EQ(phi(5), phi(6));
    EXPECT_EQ(slot[0][13], 0.0);
}

// Inhomogeneities and barriers as the writer prints them: the "trans" and
// "slurry" sections in the form the result import cuts (exactly 14 fields
// per side, 10 per segment, the polygon and barrier records otherwise), the
// point record with the zone's properties, and the same results again from
// the saved solution.
TEST_F(Quarn1Run, InhomogeneitiesAndBarriersReachTheirSections)
{
    std::vector<std::string> lines = kHeader;
    for (const char* line : {
             " modelorigin  0   0   2 ", " title basefile", " aquifer", " base .00000E+00",
             " permeability 1.0000000E+01", " thickness 2.0000000E+01", " porosity 2.0000000E-01",
             " uniflow      1.0000000E+00 .0000000E+00 ", " reference    3.0000000E+03 .0000000E+00 5.0000000E+01 ",
             " quit ", " layout ", " window 0.00 0.00 1000.00 500.00 ", " quit ", " inhomogeneity ",
             " transmissivity 2.50000E+01 -9.99900E+03 -9.99900E+03 -1.0000000E-03 3.00000E-01 IN_000005_0000",
             "  1.000000E+02 1.000000E+02 IN_000005_0001", "  3.000000E+02 1.000000E+02 IN_000005_0002",
             "  3.000000E+02 3.000000E+02 IN_000005_0003", "  1.000000E+02 3.000000E+02 IN_000005_0004",
             " transmissivity 2.00000E+00 -9.99900E+03 -9.99900E+03 .0000000E+00 -9.99900E+03 IN_000006_0000",
             "  3.000000E+02 1.000000E+02 IN_000006_0001", "  5.000000E+02 1.000000E+02 IN_000006_0002",
             "  5.000000E+02 3.000000E+02 IN_000006_0003", "  3.000000E+02 3.000000E+02 IN_000006_0004", " quit ",
             " inhomogeneity ", "slurry open     .00000E+00 1.00000E+00 2.00000E-01 .00000E+00 HB_000012_0000",
             "  6.000000E+02 .000000E+00 HB_000012_0001", "  6.000000E+02 2.000000E+02 HB_000012_0002",
             "  7.000000E+02 3.000000E+02 HB_000012_0003",
             "slurry closed   1.0000000E-02 2.0000000E+00 2.0000000E-01 .0000000E+00 HB_000013_0000",
             "  8.000000E+02 1.000000E+02 HB_000013_0001", "  9.000000E+02 1.000000E+02 HB_000013_0002",
             "  8.500000E+02 2.000000E+02 HB_000013_0003", " quit ", " layout ",
             " window 0.00 0.00 1000.00 500.00 ", " quit ", " time 0", " solve 3 3 0 1", " ", " save basefile", "y",
             " time          0 ", " extract", " file basefile", " y", "  200.00 200.00 TP_000001", " well discharge",
             " well head", " ppwell discharge", " ppwell head", " Theis well", " linesink discharge",
             " linesink head", " inhomogeneity", " quit", " trace", " picture off", " file basefile", " y ",
             " time 36500", " step 5", " points", " 5.0000000E+01 2.0000000E+02 1.0000000E+01 1.0",
             " 5.0000000E+01 4.5000000E+02 1.0000000E+01 1.0", " quit", " go", " quit", " stop"})
        lines.push_back(line);
    write("basefile.dat", crlf(lines));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error.log")), "*\r\n");
    // Particles cross the zones and pass the barriers to the window's edge;
    // the recharge of the first zone pushes the first one down.
    const auto paths = readPathlines(fileLines(path("basefile.PTH")));
    ASSERT_EQ(paths.size(), 2u);
    for (const ReadPath& p : paths) {
        ASSERT_GE(p.columns.size(), 2u);
        const auto& last = p.columns.back();
        EXPECT_TRUE(std::fabs(last[0] - 1000.0) < 1e-6 || std::fabs(last[1] - 500.0) < 1e-6) << p.label;
    }
    EXPECT_NEAR(paths[0].columns.back()[0], 1000.0, 1e-6);
    double inZone = 10.0;
    for (const auto& c : paths[0].columns)
        if (c[0] > 150.0 && c[0] < 300.0)
            inZone = std::min(inZone, c[2]);
    EXPECT_LT(inZone, 9.9);
    const std::string first = readFile(path("basefile.xtr"));
    const auto xtr = fileLines(path("basefile.xtr"));
    const ExtractRecords records = readExtract(xtr);

    const auto& polygon = records.elements.at("IN_000005_0000");
    EXPECT_EQ(polygon.first, 5);
    ASSERT_EQ(polygon.second.size(), 8u);
    EXPECT_EQ(leadingNumber(polygon.second[1]), 25.0);  // conductivity
    EXPECT_EQ(leadingNumber(polygon.second[3]), -0.001); // extraction rate
    EXPECT_EQ(leadingNumber(polygon.second[4]), 0.3);    // porosity
    EXPECT_NEAR(leadingNumber(polygon.second[5]), 40000.0, 1e-6);
    for (const std::string pid : {"5", "6"}) {
        for (int seq = 1; seq <= 4; ++seq) {
            const std::string label = "IN_00000" + pid + "_000" + std::to_string(seq);
            const auto& side = records.elements.at(label);
            EXPECT_EQ(side.first, 5) << label;
            ASSERT_EQ(side.second.size(), 14u) << label;
            EXPECT_LT(leadingNumber(side.second[12]), 1.0) << label; // head error at the centre, percent
        }
    }
    // The side's node is its first vertex, the centre its middle.
    const auto& side = records.elements.at("IN_000006_0002");
    EXPECT_EQ(leadingNumber(side.second[1]), 500.0);
    EXPECT_EQ(leadingNumber(side.second[2]), 100.0);
    EXPECT_EQ(leadingNumber(side.second[3]), 500.0);
    EXPECT_EQ(leadingNumber(side.second[4]), 200.0);

    const auto& open = records.elements.at("HB_000012_0000");
    EXPECT_EQ(open.first, 6);
    EXPECT_EQ(open.second.size(), 6u);
    for (const char* label : {"HB_000012_0001", "HB_000012_0002", "HB_000013_0001", "HB_000013_0002",
                              "HB_000013_0003"}) {
        const auto& segment = records.elements.at(label);
        EXPECT_EQ(segment.first, 6) << label;
        EXPECT_EQ(segment.second.size(), 10u) << label;
    }
    EXPECT_EQ(records.elements.count("HB_000012_0003"), 0u); // an open barrier's last vertex ends it

    // The piezometer inside the first polygon sees its properties.
    const auto point = fields(xtr[1]);
    ASSERT_EQ(point.size(), 17u);
    EXPECT_EQ(leadingNumber(point[3]), 0.3);
    EXPECT_EQ(leadingNumber(point[4]), 25.0);
    EXPECT_EQ(leadingNumber(point[6]), -0.001);

    std::filesystem::remove(path("basefile.xtr"));
    std::vector<std::string> regrid = {"* Written by QUARN for Windows 2.2.4", " error error_gr.log", " yes",
                                       " message message_gr.log", " yes", " echo echo_gr.log", " yes",
                                       " picture off", " quit", " ", " bfname  basefile", " layout ",
                                       " window 0.00 0.00 1000.00 500.00 ", " quit ", " load basefile",
                                       " time          0 "};
    for (auto it = std::find(lines.begin(), lines.end(), " extract"); it != lines.end(); ++it)
        regrid.push_back(*it);
    write("regrid.dat", crlf(regrid));
    ASSERT_EQ(run("REGRID.DAT"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("basefile.xtr")), first);
}

// A cyclic transient well (pumping 500 from day 0, paused from day 3) and a
// sink disc, written as the writer writes them, solved at day 5: the "Theis
// wells" record carries the well's label once, what it pumps at that time
// (0: paused) and the head at its face, which is the steady head less the
// superposed Theis drawdowns; the water balance counts the disc (a pond
// recharging 1e-3 per unit area: water added) and the partially
// penetrating well, which has a section of its own.
TEST_F(Quarn1Run, TransientWellsAndSinkDiscsAreSolved)
{
    std::vector<std::string> lines = kHeader;
    for (const char* line : {
             " modelorigin  0   0   2 ", " title basefile", " aquifer", " base .00000E+00",
             " permeability 1.0000000E+01", " thickness 2.0000000E+01", " porosity 2.0000000E-01",
             " reference    1.0000000E+06 .0000000E+00 5.0000000E+01 ", " quit ", " layout ",
             " window 0.00 0.00 1000.00 500.00 ", " quit ", " twell ", " discharge ",
             "  .000000E+00 .000000E+00 5.000000E+02 .000000E+00 4.000000E+01 1.000000E-04 3.000000E-01 WL_000007",
             "  .000000E+00 .000000E+00 -5.000000E+02 3.000000E+00 4.000000E+01 1.000000E-04 3.000000E-01 WL_000007",
             " quit ", " ppwell ", " discharge ",
             "  -3.000000E+02 .000000E+00 2.000000E+01 1.000000E+01 3.000000E+02 3.000000E-01 WL_000009", " quit ",
             " sinkdisk ", " discharge ",
             "  5.000000E+05 .000000E+00 5.001000E+05  .000000E+00 1.000000E-03 .000000E+00 WL_000008", " quit ",
             " layout ", " window 0.00 0.00 1000.00 500.00 ", " quit ", " time 5", " solve 3 3 0 1", " ",
             " save basefile", "y", " time          5 ", " extract", " file basefile", " y",
             "  200.00 200.00 TP_000001", " well discharge", " well head", " ppwell discharge", " ppwell head",
             " Theis well", " linesink discharge", " linesink head", " inhomogeneity", " quit", " stop"})
        lines.push_back(line);
    write("basefile.dat", crlf(lines));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error.log")), "*\r\n");
    const ExtractRecords records = readExtract(fileLines(path("basefile.xtr")));
    const auto& well = records.elements.at("WL_000007");
    EXPECT_EQ(well.first, 11);
    ASSERT_EQ(well.second.size(), 6u);
    EXPECT_EQ(leadingNumber(well.second[2]), 0.3);
    EXPECT_EQ(leadingNumber(well.second[3]), 0.0); // paused at day 5
    // s = Q / (4 pi T) (E1(u(5)) - E1(u(2))) at r = 0.3, T = 200, S = 1e-4;
    // the pond 500 km away raises the reference-fixed field by
    // N R^2 / (2T) ln(L / d) with L = 500 km from the reference point.
    const double T = 200.0, r = 0.3, S = 1e-4;
    const double w5 = -std::expint(-r * r * S / (4 * T * 5.0)), w2 = -std::expint(-r * r * S / (4 * T * 2.0));
    // The partially penetrating well draws the steady field down by
    // Q / (2 pi T) ln(L / d), L its distance to the reference point, d to
    // the well face.
    const double disc = 1e-3 * 100.0 * 100.0 / (2 * T) * std::log(5e5 / (5e5 - r));
    const double ppDrop = 300.0 / (2 * std::numbers::pi * T) * std::log((1e6 + 300.0) / (300.0 + r));
    const double expected = 50.0 - 500.0 / (4 * std::numbers::pi * T) * (w5 - w2) + disc - ppDrop;
    EXPECT_NEAR(leadingNumber(well.second[4]), expected, 1e-5);
    // The partially penetrating well (far enough away not to matter here)
    // has its own section only.
    const auto& pp = records.elements.at("WL_000009");
    EXPECT_EQ(pp.first, 9);
    EXPECT_EQ(leadingNumber(pp.second[3]), 300.0);
    EXPECT_NE(readFile(path("message.log")).find("wells  2.685841E+02"), std::string::npos)
        << readFile(path("message.log"));
}

// The stream network end to end: a stream that feeds a lake which spills
// over its stage table into an outlet; the extract carries the routed
// segments with their base and overland flow, the stream linkages and the
// gage and lake-stage points in their columns; Lakes.out holds the lake's
// balance; a regrid from the saved solution writes the same extract.
TEST_F(Quarn1Run, StreamNetworkWithLakeAndGages)
{
    std::vector<std::string> model = {
        " modelorigin  0   0   2 ", " title basefile", " aquifer", " base .00000E+00",
        " permeability 1.0000000E+01", " thickness 4.0000000E+01", " porosity 2.0000000E-01",
        " reference    .0000000E+00 2.0000000E+04 5.0000000E+01 ", " quit ", " layout ",
        " window -1500.00 -500.00 1500.00 500.00 ", " quit ", " linesink ",
        "* stream parameter is End Inflow (L^3/day)", " stream 2.000000E+03", " overlandflow 1.000000E-01",
        " resistance 5.000000E+00 ", " width 2.00000E+00  1", " depth 5.00000E-01 ",
        "  -1.150000E+03 .000000E+00 55.000000 LS_000001_0002", "  -6.500000E+02 .000000E+00 53.000000 LS_000001_0003",
        " -1.500000E+02 .000000E+00 ",
        "* stream parameter is lake evaporation - precipitation (L/day)", " stream 1.000000E-03", " end",
        " Lake LAKE1", " Levels 40 53", " overlandflow .000000E+00", " resistance 1.000000E+00 ",
        " width 2.00000E+00  0", " depth .00000E+00 ", "  1.500000E+02 .000000E+00 52.000000 LS_000002_0002",
        "  .000000E+00 1.500000E+02 52.000000 LS_000002_0003", "  -1.500000E+02 .000000E+00 52.000000 LS_000002_0004",
        "  .000000E+00 -1.500000E+02 52.000000 LS_000002_0005", " 1.500000E+02 .000000E+00 ",
        "* stream parameter is End Inflow (L^3/day)", " stream .000000E+00", " end", " Outlet __NONE__",
        " overlandflow .000000E+00", " resistance 5.000000E+00 ", " width 2.00000E+00  1", " depth 5.00000E-01 ",
        "  1.500000E+02 .000000E+00 51.000000 LS_000003_0002", "  6.500000E+02 .000000E+00 50.000000 LS_000003_0003",
        " 1.150000E+03 .000000E+00 ", " quit ", " time 0", " solve conjunctive 60 3 0 1", " ", " save basefile", "y"};
    const std::vector<std::string> extract = {
        " extract", " file basefile", " y", "  gage 6.000000E+02 1.000000E+01 TG_000011",
        "  lake_stage 1.000000E+01 2.000000E+01 TS_000012", " linesink head", " quit", " stop"};
    std::vector<std::string> lines = kHeader;
    lines.insert(lines.end(), model.begin(), model.end());
    lines.insert(lines.end(), extract.begin(), extract.end());
    write("basefile.dat", crlf(lines));
    write("lake1.stg", "* stage discharge\r\n50 0\r\n51 500\r\n53 3000\r\n");
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error.log")), "*\r\n");
    const std::vector<std::string> xtr = fileLines(path("basefile.xtr"));
    ASSERT_GE(xtr.size(), 3u);
    // The gage's flow in columns 44 to 56, the lake's stage in 50 to 62.
    ASSERT_EQ(xtr[1].substr(0, 6), "@gage,");
    const double gage = leadingNumber(trim(xtr[1].substr(43, 13)));
    ASSERT_EQ(xtr[2].substr(0, 12), "@lake_stage,");
    const double stage = leadingNumber(trim(xtr[2].substr(49, 13)));
    EXPECT_GT(stage, 50.0);
    EXPECT_LT(stage, 53.0);
    const ExtractRecords records = readExtract(xtr);
    // The outlet's first segment carries the lake's spill: the table's at its stage.
    const auto& outletFirst = records.elements.at("LS_000003_0002");
    EXPECT_EQ(outletFirst.first, 3);
    ASSERT_EQ(outletFirst.second.size(), 14u);
    const double spill = stage < 51.0 ? 500.0 * (stage - 50.0) : 500.0 + 1250.0 * (stage - 51.0);
    const double firstGain = leadingNumber(outletFirst.second[6]) * 500.0;
    EXPECT_NEAR(leadingNumber(outletFirst.second[10]), spill + firstGain, 1e-4 * spill);
    // The gage beside the outlet's first segment reads that segment's flow.
    EXPECT_NEAR(gage, leadingNumber(outletFirst.second[10]), 1e-5 * spill);
    // The feeder's overland flow: 0.1 over each 500 m segment.
    EXPECT_EQ(leadingNumber(records.elements.at("LS_000001_0002").second[11]), 50.0);
    // Linkages: segment to segment, and the feeder's end into the lake.
    EXPECT_EQ(records.elements.at("LS_000001_0002").first, 3);
    bool intoLake = false;
    for (const std::string& line : xtr)
        intoLake = intoLake || line == " LS_000001_0003,LS_000002_0002";
    EXPECT_TRUE(intoLake);
    // Lakes.out: the header label, the last label and ten values in all.
    const std::vector<std::string> lakes = fileLines(path("Lakes.out"));
    ASSERT_EQ(lakes.size(), 11u);
    EXPECT_EQ(lakes[0], "LS_000002_0002");
    EXPECT_EQ(lakes[1], "LS_000002_0005");
    EXPECT_NEAR(leadingNumber(trim(lakes[2])), stage, 1e-5 * stage);
    EXPECT_NEAR(leadingNumber(trim(lakes[3])), 2 * 150.0 * 150.0, 1e-6);
    EXPECT_NEAR(leadingNumber(trim(lakes[7])), spill, 1e-4 * spill);
    EXPECT_LT(std::fabs(leadingNumber(trim(lakes[10]))), 1e-3);

    // A regrid from the saved solution gives the same extract.
    const std::string first = readFile(path("basefile.xtr"));
    std::filesystem::remove(path("basefile.xtr"));
    std::vector<std::string> regrid = {"* Written by QUARN for Windows 2.2.4", " error error_gr.log", " yes",
                                       " picture off", " quit", " bfname  basefile", " load basefile",
                                       " time          0 "};
    regrid.insert(regrid.end(), extract.begin(), extract.end());
    write("regrid.dat", crlf(regrid));
    ASSERT_EQ(run("REGRID.DAT"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("basefile.xtr")), first);

    // A stage table that is not there is fatal, with the lake's line.
    std::filesystem::remove(path("lake1.stg"));
    ASSERT_EQ(run("basefile"), 1);
    EXPECT_NE(readFile(path("QUARN.OPS")).find("The stage table LAKE1.stg does not exist in the run folder."),
              std::string::npos)
        << readFile(path("QUARN.OPS"));
}

// A lake polygon fed by a routed stream flagged inlet and drained by one
// flagged outlet with its stage table, solved conjunctively from the
// command file as the writer writes it: the lake's balance closes in
// Lakes.out, the outlet starts with its table's discharge at the stage, and
// nothing is logged as left without effect.
TEST_F(Quarn1Run, LakePolygonWithInletAndOutletStreams)
{
    std::vector<std::string> lines = kHeader;
    for (const char* line : {
             " modelorigin  0   0   2 ", " title basefile", " aquifer", " base .00000E+00",
             " permeability 1.0000000E+01", " thickness 4.0000000E+01", " porosity 2.0000000E-01",
             " reference    .0000000E+00 2.0000000E+04 5.0000000E+01 ", " quit ", " layout ",
             " window -1500.00 -500.00 1500.00 500.00 ", " quit ", " Inhomogeneity",
             " Lake 1.00000E+03 1.00000E-03 2.00000E-04 1.00000E+02  LK_000007_0000",
             "  -1.500000E+02 -1.500000E+02 LK_000007_0001", "  1.500000E+02 -1.500000E+02 LK_000007_0002",
             "  1.500000E+02 1.500000E+02 LK_000007_0003", "  -1.500000E+02 1.500000E+02 LK_000007_0004", " quit ",
             " linesink ", "* stream parameter is End Inflow (L^3/day)", " stream 2.000000E+03", " Inlet ",
             " overlandflow .000000E+00", " resistance 5.000000E+00 ", " width 2.00000E+00  1",
             " depth 5.00000E-01 ", "  -1.150000E+03 .000000E+00 52.000000 LS_000001_0002",
             "  -6.500000E+02 .000000E+00 51.000000 LS_000001_0003", " -1.000000E+02 .000000E+00 ",
             "* stream parameter is End Inflow (L^3/day)", " stream .000000E+00", " end", " Outlet OUT1",
             " overlandflow .000000E+00", " resistance 5.000000E+00 ", " width 2.00000E+00  1",
             " depth 5.00000E-01 ", "  1.000000E+02 .000000E+00 49.000000 LS_000003_0002",
             "  6.500000E+02 .000000E+00 48.000000 LS_000003_0003", " 1.150000E+03 .000000E+00 ", " quit ",
             " time 0", " solve conjunctive 60 3 0 1", " ", " save basefile", "y", " extract", " file basefile",
             " y", "  0.00 0.00 TP_000001", " linesink head", " quit", " stop"})
        lines.push_back(line);
    write("basefile.dat", crlf(lines));
    write("out1.stg", "* stage discharge\r\n49 0\r\n59 5000\r\n");
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error.log")), "*\r\n");
    const std::string log = readFile(path("message.log"));
    EXPECT_EQ(log.find("belongs to a lake polygon"), std::string::npos);
    EXPECT_EQ(log.find("not applied"), std::string::npos);
    EXPECT_NE(log.find("Lake polygon LK_000007_0000: 1 inlet and 1 outlet streams, stage from its water balance."),
              std::string::npos)
        << log;
    // Lakes.out: the lake polygon's block, its balance closed.
    const std::vector<std::string> lakes = fileLines(path("Lakes.out"));
    ASSERT_EQ(lakes.size(), 11u);
    EXPECT_EQ(lakes[0], "LK_000007_0000");
    const double stage = leadingNumber(trim(lakes[2]));
    EXPECT_GT(stage, 49.0);
    EXPECT_NEAR(leadingNumber(trim(lakes[3])), 300.0 * 300.0, 1e-6);
    const double streamIn = leadingNumber(trim(lakes[6]));
    const double streamOut = leadingNumber(trim(lakes[7]));
    EXPECT_GT(streamIn, 1000.0);
    EXPECT_NEAR(streamOut, 500.0 * (stage - 49.0), 1e-4 * streamOut);
    EXPECT_LT(std::fabs(leadingNumber(trim(lakes[10]))), 1e-3);
    // The lake stands above the aquifer under it by its seepage through the
    // bed, lambda^2 N / T in the zone's transmissivity (k 1000, 40 m).
    const std::vector<std::string> xtr = fileLines(path("basefile.xtr"));
    ASSERT_GE(xtr.size(), 2u);
    const double head = leadingNumber(fields(xtr[1])[8]);
    const double seepage = (leadingNumber(trim(lakes[5])) - leadingNumber(trim(lakes[4]))) / (300.0 * 300.0);
    EXPECT_NEAR(stage - head, 1e4 * seepage / (1000.0 * 40.0), 1e-6);
    // The point's extraction is the lake's seepage, negated, not its
    // evaporation less rain.
    EXPECT_NEAR(leadingNumber(fields(xtr[1])[6]), -seepage, 1e-9);
    // The outlet's first segment carries the table's discharge and its gain.
    const ExtractRecords records = readExtract(xtr);
    const auto& outletFirst = records.elements.at("LS_000003_0002");
    const double firstGain = leadingNumber(outletFirst.second[6]) * 550.0;
    EXPECT_NEAR(leadingNumber(outletFirst.second[10]), streamOut + firstGain, 1e-4 * streamOut);

    // The saved solution keeps the lake's seepage: a regrid repeats the extract.
    const std::string first = readFile(path("basefile.xtr"));
    std::filesystem::remove(path("basefile.xtr"));
    write("regrid.dat", crlf({"* Written by QUARN for Windows 2.2.4", " error error_gr.log", " yes", " picture off",
                              " quit", " bfname  basefile", " load basefile", " time          0 ", " extract",
                              " file basefile", " y", "  0.00 0.00 TP_000001", " linesink head", " quit",
                              " stop"}));
    ASSERT_EQ(run("REGRID.DAT"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("basefile.xtr")), first);
}

// Inlet and outlet flags where no lake polygon is: the run goes on and the
// error log says what became of the water and of the outlet's table.
TEST_F(Quarn1Run, InletAndOutletFlagsAwayFromLakePolygons)
{
    std::vector<std::string> lines = kHeader;
    for (const char* line : {
             " modelorigin  0   0   2 ", " title basefile", " aquifer", " base .00000E+00",
             " permeability 1.0000000E+01", " thickness 4.0000000E+01", " porosity 2.0000000E-01",
             " reference    .0000000E+00 2.0000000E+04 5.0000000E+01 ", " quit ", " layout ",
             " window -1500.00 -500.00 1500.00 500.00 ", " quit ", " linesink ",
             "* stream parameter is End Inflow (L^3/day)", " stream 2.000000E+03", " Inlet ",
             " overlandflow .000000E+00", " resistance 5.000000E+00 ", " width 2.00000E+00  1",
             " depth 5.00000E-01 ", "  -1.150000E+03 .000000E+00 52.000000 LS_000001_0002",
             " -6.500000E+02 .000000E+00 ", "* stream parameter is End Inflow (L^3/day)", " stream .000000E+00",
             " end", " Outlet OUT1", " overlandflow .000000E+00", " resistance 5.000000E+00 ",
             " width 2.00000E+00  1", " depth 5.00000E-01 ", "  1.000000E+02 .000000E+00 49.000000 LS_000003_0002",
             " 6.500000E+02 .000000E+00 ", " quit ", " time 0", " solve conjunctive 10 3 0 1", " ", " stop"})
        lines.push_back(line);
    write("basefile.dat", crlf(lines));
    write("out1.stg", "49 0\r\n59 5000\r\n");
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_EQ(readFile(path("error.log")),
              "*\r\nThe inlet stream LS_000001_0002 does not end in a lake polygon: its water goes where its end "
              "leads.\r\nThe outlet stream LS_000003_0002 does not start in a lake polygon or on a lake: its stage "
              "table OUT1 is not used.\r\n");
    EXPECT_NE(readFile(path("message.log"))
                  .find("The stream LS_000001_0002 touches no other stream or lake at its end: its water leaves the "
                        "model there."),
              std::string::npos);
}

// The inspector's script with the saltwater interface on: its extra line
// " interface X Y" answers with a three-field record, the interface's
// elevation alpha (h - hs) below the sea; a grid of the interface agrees.
TEST_F(Quarn1Run, SaltwaterInterfaceInTheInspectorAndTheGrid)
{
    std::vector<std::string> lines = kHeader;
    for (const char* line : {
             " modelorigin  0   0   2 ", " title basefile", " aquifer", " base -3.00000E+01",
             " permeability 1.0000000E+01", " thickness 6.0000000E+01", " porosity 2.0000000E-01",
             " interface 1.0000000E+00 1.0250000E+00 .0000000E+00", " uniflow      -1.0000000E-01 .0000000E+00",
             " reference    .0000000E+00 .0000000E+00 .0000000E+00", " quit ", " layout ",
             " window .00 .00 1000.00 500.00 ", " quit ", " time 0", " solve 1 3 0 1", " ", " save basefile", "y",
             " extract", " file _INSPECT.XTR", " y", "  2.0000000E+02 1.0000000E+02 -5.00",
             " interface 2.0000000E+02 1.0000000E+02", " quit ", " grid", " window .00 .00 1000.00 500.00 ",
             " horizontalpoints  11", " plot interface", " go", " surfer basefile", " y ", " quit", " stop"})
        lines.push_back(line);
    write("basefile.dat", crlf(lines));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    const std::vector<std::string> xtr = fileLines(path("_INSPECT.XTR"));
    ASSERT_EQ(xtr.size(), 3u);
    EXPECT_GE(fields(xtr[1]).size(), 15u);
    const auto f = fields(xtr[2]);
    ASSERT_EQ(f.size(), 3u);
    // Phi = 0.1 x = k (1 + alpha) phi^2 / 2 inland of the toe (x = 1097.6).
    const double phi = std::sqrt(2.0 * 0.1 * 200.0 / (10.0 * 41.0));
    EXPECT_NEAR(leadingNumber(trim(f[2])), -40.0 * phi, 1e-6);
    // The grid's first value (0, 0) is at the sea: the interface at sea level.
    const std::string grid = readFile(path("basefile.GRD"));
    EXPECT_NE(grid.find("DSAA"), std::string::npos);
}

namespace {

// The files of a folder by name, with their contents.
std::map<std::string, std::string> folderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

// Whether two texts are the same but for the last digits of their numbers:
// the same text between the numbers, numbers within `relative` of each
// other (or both smaller than `floor`: the rounding errors the files report).
bool sameToRounding(const std::string& a, const std::string& b, double relative, double floor)
{
    // A number's sign or the blank in its place (fixed-width fields) is
    // part of it.
    static const std::regex number(R"([-+ ]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    auto split = [](const std::string& text, std::vector<double>& values) {
        std::string between;
        std::size_t last = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
            between += text.substr(last, static_cast<std::size_t>(it->position()) - last) + "#";
            values.push_back(std::strtod(it->str().c_str(), nullptr));
            last = static_cast<std::size_t>(it->position() + it->length());
        }
        return between + text.substr(last);
    };
    std::vector<double> u;
    std::vector<double> v;
    if (split(a, u) != split(b, v) || u.size() != v.size())
        return false;
    for (std::size_t k = 0; k < u.size(); ++k) {
        const double size = std::max(std::abs(u[k]), std::abs(v[k]));
        if (std::abs(u[k] - v[k]) > relative * size && size > floor)
            return false;
    }
    return true;
}

// The solve file with three hundred head-specified line sinks more (308
// unknowns: the blocked dense factorisation).
std::vector<std::string> denseSolveFile()
{
    std::vector<std::string> lines = solveFile();
    auto after = std::find(lines.begin(), lines.end(),
                           "  -5.000000E+02 .000000E+00 -5.000000E+02 1.000000E+03 2.40000E+01 LS_000013_0003");
    std::vector<std::string> sinks;
    for (int k = 0; k < 300; ++k) {
        // Rows of short segments east of the other elements, each with a
        // head well apart from the aquifer's there, so that no iteration's
        // change of a bed's transmissivity lies at the threshold of rounding.
        const double x = 2000.0 + 60.0 * (k % 20);
        const double y = -2000.0 + 130.0 * (k / 20);
        char line[160];
        std::snprintf(line, sizeof line, "  %.6E %.6E %.6E %.6E %.5E LS_%06d_0002", x, y, x + 40.0, y + 10.0,
                      21.0 + 0.5 * (k % 7), 100 + k);
        sinks.emplace_back(line);
    }
    if (after != lines.end()) // else the count of unknowns tells
        lines.insert(after + 1, sinks.begin(), sinks.end());
    return lines;
}

// The library's kernels for as long as it stands.
struct LibraryKernels {
    LibraryKernels() { DenseLU::useLibraryKernels(true); }
    ~LibraryKernels() { DenseLU::useLibraryKernels(false); }
    LibraryKernels(const LibraryKernels&) = delete;
    LibraryKernels& operator=(const LibraryKernels&) = delete;
};

} // namespace

// A model of a few hundred unknowns takes the blocked dense factorisation:
// with the engine's own kernels where the processor runs them, and with the
// library's, which larger models and processors without AVX2 take.  The
// library's path runs end to end, and both write the same files to rounding;
// on any number of threads each writes the same bytes.
TEST_F(Quarn1Run, DenseModelWritesTheSameFilesWithEitherKernels)
{
    const std::vector<std::string> lines = denseSolveFile();
    write("basefile.dat", crlf(lines));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    EXPECT_NE(readFile(path("message.log")).find("Unknowns: 308\r\n"), std::string::npos);

    QTemporaryDir other;
    const std::string library = other.path().toStdString();
    std::ofstream(library + "/basefile.dat", std::ios::binary) << crlf(lines);
    {
        const LibraryKernels forced;
        ASSERT_EQ(runQuarn1(library, {"61", "basefile"}, 2), 0) << readFile(library + "/QUARN.OPS");
    }
    const auto own = folderFiles(folder());
    const auto theirs = folderFiles(library);
    ASSERT_EQ(own.size(), theirs.size());
    for (const auto& [name, text] : own) {
        ASSERT_EQ(theirs.count(name), 1u) << name;
        EXPECT_TRUE(sameToRounding(text, theirs.at(name), 1e-6, 1e-9)) << name;
    }
    for (const bool forced : {false, true}) {
        std::optional<LibraryKernels> kernels;
        if (forced)
            kernels.emplace();
        for (const unsigned threads : {1u, 5u}) {
            SCOPED_TRACE(std::to_string(threads) + (forced ? " threads, the library's kernels" : " threads"));
            QTemporaryDir again;
            const std::string folderAgain = again.path().toStdString();
            std::ofstream(folderAgain + "/basefile.dat", std::ios::binary) << crlf(lines);
            ASSERT_EQ(runQuarn1(folderAgain, {"61", "basefile"}, threads), 0);
            EXPECT_TRUE(folderFiles(folderAgain) == (forced ? theirs : own));
        }
    }
}

// Two head-specified wells in one place share their control point: the
// dense system of a few hundred unknowns is singular, and the run ends with
// that message on either kernels rather than with numbers.
TEST_F(Quarn1Run, SingularDenseModelIsFatalWithEitherKernels)
{
    std::vector<std::string> lines = denseSolveFile();
    const std::string well = "  1.500000E+03 -2.500000E+02 2.200000E+01 3.000000E-01 WL_000042";
    const auto twin = std::find(lines.begin(), lines.end(), well);
    ASSERT_NE(twin, lines.end());
    lines.insert(twin + 1, "  1.500000E+03 -2.500000E+02 2.200000E+01 3.000000E-01 WL_000043");
    const std::string solveLine = " solve 10 3 0 1";
    const auto at = std::find(lines.begin(), lines.end(), solveLine);
    ASSERT_NE(at, lines.end());
    const std::string ops = "Fatal error in basefile.dat, line " + std::to_string(at - lines.begin() + 1) + ":\r\n"
                            + solveLine
                            + "\r\nThe system of equations is singular: two head-specified elements share a "
                              "control point, or the conditions contradict each other.\r\n";
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "the library's kernels" : "the engine's kernels");
        std::optional<LibraryKernels> forced;
        if (library)
            forced.emplace();
        std::filesystem::remove(path("QUARN.OPS"));
        write("basefile.dat", crlf(lines));
        EXPECT_EQ(run("basefile"), 1);
        EXPECT_EQ(readFile(path("QUARN.OPS")), ops);
        EXPECT_FALSE(std::filesystem::exists(path("basefile.SOL")));
    }
}
