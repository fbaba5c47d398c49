// quarn1 at the edges of its input and output: grids with negative values
// that every grid reader takes, results that overflow, names and counts
// that would make it write where it should not, and mutated input files
// (command file, saved solution, saved grid) run through the executable.
#include "SurferGrid.h"
#include "IsolinerError.h"
#include "IsolinerProgram.h"
#include "TextFiles.h"
#include "TextMutator.h"
#include "solver/Quarn1Run.h"
#include "solver/SolutionFile.h"
#include "solver/SolverGrid.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quarn::engine;
using quarn::test::crlfText;
using quarn::test::readTextFile;
namespace fs = std::filesystem;

namespace {


const std::vector<std::string> kHeader = {"* bounds", " error error.log", " yes", " message message.log",
                                          " yes",     " picture off",     " quit", " bfname  m"};

// A small linear model whose aquifer lies below sea level: heads near -11.
std::vector<std::string> modelLines(const std::string& wellDischarge = "500")
{
    return {" modelorigin  0   0   2", " title m", " aquifer", " base -50", " permeability 10", " thickness 20",
            " porosity 0.2", " reference 1000 1000 -10", " quit", " layout", " window 0 0 1000 500", " quit",
            " well", " discharge", "  500 250 " + wellDischarge + " 0.3 WL_000001", " quit", " linesink", " head",
            "  100 0 100 500 -12 LS_000001_0001", " quit"};
}

const std::vector<std::string> kResults = {
    " extract",   " file m",     "  200 200 TP_000001",   " well discharge",      " linesink head",
    " quit",      " grid",       " window 0 0 1000 500",  " horizontalpoints 10", " plot heads",
    " go",        " save m",     " surfer m",             " quit",                " grid",
    " window 0 0 1000 500",      " horizontalpoints 10",  " plot stream",         " go",
    " surfer s",  " quit"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// The fresh solve of the model with every result.
std::vector<std::string> solveFile()
{
    return joined({kHeader, modelLines(), {" solve 3 3 0 1", " save m"}, kResults, {" stop"}});
}

class Quarn1Bounds : public ::testing::Test {
protected:
    // The run folder is a sub-folder, so a file written outside it shows.
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        fs::create_directory(run());
    }
    fs::path top() const { return fs::path(mDir.path().toStdString()); }
    fs::path run() const { return top() / "run"; }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(run() / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string read(const std::string& name) const { return readTextFile(run() / name); }
    int solve(const std::vector<std::string>& lines, const std::string& name = "m") const
    {
        write(name + ".dat", crlfText(lines));
        return runQuarn1(run(), {"61", name}, 2);
    }
    void clearRun() const
    {
        for (const auto& entry : fs::directory_iterator(run()))
            fs::remove_all(entry.path());
    }
    std::vector<std::string> topEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(top()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    QTemporaryDir mDir;
};

} // namespace

// Heads below sea level and a stream function of both signs: every value
// stands apart from the one before it, isoliner's reader and quarn1's own
// (minusgrid) take the files, and isoliner contours them.
TEST_F(Quarn1Bounds, GridsWithNegativeValuesAreReadBack)
{
    ASSERT_EQ(solve(solveFile()), 0) << read("QUARN.OPS");
    for (const std::string name : {"m.GRD", "m.HGR", "s.GRD"}) {
        SCOPED_TRACE(name);
        const std::string text = read(name);
        // A digit followed by a minus is a value run into the next one.
        for (std::size_t i = 1; i < text.size(); ++i)
            ASSERT_FALSE(text[i] == '-' && std::isdigit(static_cast<unsigned char>(text[i - 1])))
                << "values run together at " << i;
        const SurferGrid grid = parseSurferGrid(text, name);
        const SolverGrid own = SolverGrid::read(run() / name);
        ASSERT_EQ(grid.values.size(), 60u);
        ASSERT_EQ(own.values.size(), 60u);
        for (std::size_t i = 0; i < grid.values.size(); ++i)
            EXPECT_EQ(grid.values[i], own.values[i]);
        if (name != "s.GRD") {
            for (const double head : grid.values) {
                EXPECT_LT(head, -10.0);
                EXPECT_GT(head, -14.0);
            }
        }
    }
    // The layout: after the five header lines, fields of 15 characters, a
    // blank, the sign (a blank when positive) and " d.dddddddE+dd".
    std::istringstream lines(read("s.GRD"));
    std::string line;
    int number = 0;
    int fields = 0;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        line.pop_back(); // CR
        if (++number <= 5 || line.empty())
            continue;
        ASSERT_EQ(line.size() % 15, 0u) << line;
        for (std::size_t at = 0; at < line.size(); at += 15, ++fields) {
            const std::string field = line.substr(at, 15);
            EXPECT_TRUE(field[0] == ' ' && (field[1] == ' ' || field[1] == '-') && field[3] == '.'
                        && field[11] == 'E')
                << field;
        }
    }
    EXPECT_EQ(fields, 60);

    std::ostringstream err;
    ASSERT_EQ(runIsoliner({"m", "-14", "0.5", "-10"}, run(), err), 0) << err.str();
    EXPECT_NE(read("m.CTR").find("LEVEL -11.5\r\n"), std::string::npos);
    ASSERT_EQ(runIsoliner({"s", "-400", "100", "600"}, run(), err), 0) << err.str();
    EXPECT_NE(read("s.CTR").find("LEVEL -300\r\n"), std::string::npos);

    // The same model again: saved minus present heads are 0 everywhere.
    ASSERT_EQ(solve(joined({kHeader, {" load m", " grid", " window 0 0 1000 500", " horizontalpoints 10",
                                      " plot heads", " go", " minusgrid m", " surfer d", " quit", " stop"}})),
              0)
        << read("QUARN.OPS");
    for (const double drawdown : parseSurferGrid(read("d.GRD"), "d.GRD").values)
        EXPECT_NEAR(drawdown, 0.0, 1e-6); // the saved heads hold 8 digits
}

// A saved grid cut inside its last value ("-1.0333572E+01" cut to "-1.0")
// still ends in a number, and a value changed beyond the range of the header
// is no value quarn1 wrote: both are refused, by quarn1's reading and by
// isoliner's, instead of being read as a complete grid.
TEST_F(Quarn1Bounds, GridsCutShortOrOutsideTheirRangeAreRefused)
{
    ASSERT_EQ(solve(solveFile()), 0) << read("QUARN.OPS");
    const std::string whole = read("m.HGR");
    const std::size_t lastValue = whole.find_last_of("E");
    ASSERT_NE(lastValue, std::string::npos);
    const std::size_t lastStart = whole.rfind(' ', lastValue) + 1;
    const std::string lastText = whole.substr(lastStart, whole.find('\r', lastStart) - lastStart);
    std::string outside = whole;
    outside.replace(lastStart, lastText.size(), std::string(lastText.size() - 4, ' ') + "+9.0");
    struct Case {
        const char* name;
        std::string text;
        std::string solverMessage;
        std::string isolinerMessage;
    };
    const Case cases[] = {
        {"CutInsideTheLastValue", whole.substr(0, lastStart + 4), "The grid file m.HGR ends inside its last value.",
         "the last value has no line end: the file is cut short"},
        {"CutRightAfterTheLastValue", whole.substr(0, lastStart + lastText.size()),
         "The grid file m.HGR ends inside its last value.", "the last value has no line end: the file is cut short"},
        {"OutsideTheRange", outside, "The grid file m.HGR holds the value \"+9.0\" outside the range of its header.",
         "the value '+9.0' lies outside the z range of line 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("m.HGR", c.text);
        try {
            SolverGrid::read(run() / "m.HGR");
            ADD_FAILURE() << "quarn1 read the grid";
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), c.solverMessage);
        }
        try {
            parseSurferGrid(c.text, "m.HGR");
            ADD_FAILURE() << "isoliner read the grid";
        } catch (const quarn::engine::IsolinerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.isolinerMessage), std::string::npos) << e.what();
        }
    }
    // A run that subtracts the cut grid fails with the line that asked for it.
    write("m.HGR", cases[0].text);
    ASSERT_EQ(solve(joined({kHeader, {" load m", " grid", " window 0 0 1000 500", " horizontalpoints 10",
                                      " plot heads", " go", " minusgrid m", " surfer d", " quit", " stop"}}),
                    "d"),
              1);
    EXPECT_NE(read("QUARN.OPS").find("minusgrid m\r\nThe grid file m.HGR ends inside its last value."),
              std::string::npos)
        << read("QUARN.OPS");
    EXPECT_FALSE(fs::exists(run() / "d.GRD"));
    // The whole file reads as before.
    write("m.HGR", whole);
    EXPECT_EQ(SolverGrid::read(run() / "m.HGR").values.size(), 60u);
}

// Results that are not finite numbers, or too large for their fields, fail
// the run with the line that asked for them; the file is not written.
TEST_F(Quarn1Bounds, OverflowingResultsFailTheRun)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string ops;
        const char* missing; // the output the failure stops
    };
    const std::vector<std::string> solveOnly = {" solve 3 3 0 1"};
    const std::vector<std::string> twoHugeWells = {" well", " discharge", "  300 300 -1e308 0.3 WL_000002",
                                                   "  700 300 -1e308 0.3 WL_000003", " quit"};
    const Case cases[] = {
        {"PointBeyondItsField",
         joined({kHeader, modelLines("-1e300"), solveOnly, {" extract", " file m", "  200 200 TP_000001", " quit"},
                 {" stop"}}),
         "Fatal error in m.dat, line 32:\r\n  200 200 TP_000001\r\nA result at this point, 3.6216617E+296, is not "
         "a finite number or is too large to write: the model's values overflow.\r\n",
         "m.xtr"},
        {"ElementSectionBeyondItsField",
         joined({kHeader, modelLines("-1e300"), solveOnly, {" extract", " file m", " well discharge", " quit"},
                 {" stop"}}),
         "Fatal error in m.dat, line 30:\r\n extract\r\nA result of the extract file, -1.0000000E+300, is not a "
         "finite number or is too large to write: the model's values overflow.\r\n",
         "m.xtr"},
        {"GridBeyondItsField",
         joined({kHeader, modelLines("-1e300"), solveOnly,
                 {" grid", " window 0 0 1000 500", " horizontalpoints 10", " go", " surfer m", " quit"}, {" stop"}}),
         "Fatal error in m.dat, line 33:\r\n go\r\nThe grid holds 54 values that are not finite numbers or are "
         "too large to write; the first, 6.9604712E+295, at x 1.1111111E+02, y 0.0000000E+00: the model's values "
         "overflow there.\r\n",
         "m.GRD"},
        {"NaNGrid",
         joined({kHeader, modelLines(), solveOnly,
                 {" grid", " window 0 -1.5e308 1000 1.5e308", " horizontalpoints 10", " go", " surfer m", " quit"},
                 {" stop"}}),
         "Fatal error in m.dat, line 33:\r\n go\r\nThe grid holds 50000 values that are not finite numbers or are "
         "too large to write; the first, NaN, at x 0.0000000E+00, y NaN: the model's values overflow there.\r\n",
         "m.GRD"},
        {"SolveOverflows", joined({kHeader, modelLines(), twoHugeWells, solveOnly, {" save m"}, {" stop"}}),
         "Fatal error in m.dat, line 34:\r\n solve 3 3 0 1\r\nThe solution failed: the potentials of the model's "
         "elements are not finite numbers (the model's values overflow).\r\n",
         "m.SOL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRun();
        EXPECT_EQ(solve(c.lines), 1);
        EXPECT_EQ(read("QUARN.OPS"), c.ops);
        EXPECT_EQ(read("error.log"), "*\r\n" + c.ops);
        EXPECT_FALSE(fs::exists(run() / c.missing));
    }
}

// Names that leave the run folder and counts beyond an int are refused with
// their line before anything runs; nothing is written outside the folder,
// not even the error log of a file that fails to parse.
TEST_F(Quarn1Bounds, NamesOutsideTheFolderAndHugeCountsAreRefused)
{
    struct Case {
        std::vector<std::string> lines; // after the header, before stop
        int line;
        std::string text;
        std::string message;
    };
    const std::string outside = "\" does not name a file in the run folder: give a plain file name, without a folder.";
    const Case cases[] = {
        {{" message ../x.log"}, 9, " message ../x.log", "The file name \"../x.log" + outside},
        {{" echo /tmp/echo.log"}, 9, " echo /tmp/echo.log", "The file name \"/tmp/echo.log" + outside},
        {{" load ..", " solve 1"}, 9, " load ..", "The file name \"..\" does not name a file in the run folder: give "
                                                 "a plain file name, without a folder."},
        {{" save ../m"}, 9, " save ../m", "The file name \"../m" + outside},
        {{" extract", " file ..\\x", " quit"}, 10, " file ..\\x", "The file name \"..\\x" + outside},
        {{" grid", " go", " surfer ../../x", " quit"}, 11, " surfer ../../x", "The file name \"../../x" + outside},
        {{" grid", " go", " minusgrid sub/x", " quit"}, 11, " minusgrid sub/x", "The file name \"sub/x" + outside},
        {{" solve 1e300"}, 9, " solve 1e300",
         "The number \"1e300\" is too large for the number of iterations: it must lie between -2147483648 and "
         "2147483647."},
        {{" solve 3 -1e300"}, 9, " solve 3 -1e300",
         "The number \"-1e300\" is too small for the number of outer iterations: it must lie between -2147483648 "
         "and 2147483647."},
        {{" grid", " horizontalpoints 2147483648", " quit"}, 10, " horizontalpoints 2147483648",
         "The number \"2147483648\" is too large for the number of horizontal points: it must lie between "
         "-2147483648 and 2147483647."},
        {{" modelorigin 0 0 9e18"}, 9, " modelorigin 0 0 9e18",
         "The number \"9e18\" is too large for the unit code: it must lie between -2147483648 and 2147483647."},
        {{" linesink", " head", " width 5 1e20", " quit"}, 11, " width 5 1e20",
         "The number \"1e20\" is too large for the location code: it must lie between -2147483648 and "
         "2147483647."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearRun();
        EXPECT_EQ(solve(joined({kHeader, c.lines, {" stop"}})), 1);
        EXPECT_EQ(read("QUARN.OPS"), "Fatal error in m.dat, line " + std::to_string(c.line) + ":\r\n" + c.text
                                         + "\r\n" + c.message + "\r\n");
    }
    // An error log named outside the folder is not written even when the
    // file fails to parse (the log names are then read line by line).
    clearRun();
    EXPECT_EQ(solve({"* bounds", " error ../error.log", " yes", " wellz", " stop"}), 1);
    EXPECT_EQ(read("QUARN.OPS"), "Fatal error in m.dat, line 2:\r\n error ../error.log\r\nThe file name "
                                 "\"../error.log" + outside + "\r\n");
    EXPECT_EQ(topEntries(), std::vector<std::string>{"run"});
}

// A control table's iteration numbers are range-checked the same way.
TEST_F(Quarn1Bounds, ControlTableCountsAreRangeChecked)
{
    write("Relax.tab", crlfText({"1e300 0.5", "quit"}));
    EXPECT_EQ(solve(solveFile()), 1);
    EXPECT_EQ(read("QUARN.OPS"), "Fatal error in Relax.tab, line 1:\r\n1e300 0.5\r\nBad iteration number \"1e300\".\r\n");
    fs::remove(run() / "Relax.tab");
    write("Converge.tab", crlfText({"minimum iterations 1e300", "quit"}));
    EXPECT_EQ(solve(solveFile()), 1);
    EXPECT_EQ(read("QUARN.OPS"), "Fatal error in Converge.tab, line 1:\r\nminimum iterations 1e300\r\nBad minimum "
                                 "number of iterations \"1e300\".\r\n");
}

namespace {

// What a run of the executable must leave: a fatal report and status 1, or
// status 0 and every output whole.
void expectHonestEnd(const fs::path& folder, const QProcess& process, const std::string& inputName,
                     const std::string& input)
{
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "crashed on:\n" << input;
    const int status = process.exitCode();
    ASSERT_TRUE(status == 0 || status == 1) << "status " << status << " on:\n" << input;
    const bool ops = fs::exists(folder / "QUARN.OPS");
    if (status == 1) {
        ASSERT_TRUE(ops) << "status 1 without QUARN.OPS on:\n" << input;
        EXPECT_EQ(readTextFile(folder / "QUARN.OPS").rfind("Fatal error", 0), 0u);
        return;
    }
    ASSERT_FALSE(ops) << "status 0 with QUARN.OPS on:\n" << input;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == inputName)
            continue;
        std::string extension = entry.path().extension().string();
        for (char& ch : extension)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::string text = readTextFile(entry.path());
        EXPECT_NE(extension, ".TMP") << name << " left behind on:\n" << input;
        try {
            if (extension == ".GRD" || extension == ".HGR") {
                EXPECT_EQ(parseSurferGrid(text, name).values.size(), SolverGrid::read(entry.path()).values.size());
            } else if (extension == ".SOL") {
                SolutionFile::read(entry.path());
            } else if (extension == ".XTR") {
                EXPECT_EQ(text.rfind("* quarn1 extract file", 0), 0u) << name << " on:\n" << input;
                EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << name << " on:\n" << input;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " is not whole: " << e.what() << "\non:\n" << input;
        }
    }
    if (fs::exists(folder / "message.log")) {
        EXPECT_NE(readTextFile(folder / "message.log").find("Run complete."), std::string::npos) << input;
    }
}

} // namespace

// Mutated command files, saved solutions and saved grids, each run through
// the executable in a bounded number of cases from a fixed seed: no crash,
// no hang, no status 0 with a missing or partial output, no file outside.
TEST_F(Quarn1Bounds, MutatedInputsEndHonestly)
{
    const QString program = QStringLiteral(QUARN_BIN_DIR "/quarn1");
    ASSERT_TRUE(fs::exists(program.toStdString())) << "quarn1 must be built beside the tests";
    ASSERT_EQ(solve(solveFile()), 0) << read("QUARN.OPS");
    const std::string solution = read("m.SOL");
    const std::string heads = read("m.HGR");
    const std::vector<std::string> regrid = joined({kHeader, {" load m"}, kResults, {" stop"}});
    const std::vector<std::string> drawdown = joined(
        {kHeader, {" load m", " grid", " window 0 0 1000 500", " horizontalpoints 10", " plot heads", " go",
                   " minusgrid m", " surfer d", " quit", " stop"}});
    struct Reader {
        const char* name;
        std::string file;   // the file mutated
        std::string base;   // its text
        std::string script; // the command file that reads it
        std::string solution; // the saved solution beside it
    };
    const Reader readers[] = {
        {"command file", "m.dat", crlfText(solveFile()), "", ""},
        {"saved solution", "m.SOL", solution, crlfText(regrid), ""},
        {"saved grid", "m.HGR", heads, crlfText(drawdown), solution},
    };
    quarn::test::TextMutator mutator(20261217);
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        for (int i = 0; i < 40; ++i) {
            clearRun();
            const std::string input = mutator.mutate(reader.base);
            if (!reader.script.empty())
                write("run.dat", reader.script);
            if (!reader.solution.empty())
                write("m.SOL", reader.solution);
            write(reader.file, input);
            QProcess process;
            process.setWorkingDirectory(QString::fromStdString(run().string()));
            process.start(program, {"61", reader.script.empty() ? "m" : "run"});
            if (!process.waitForFinished(60000)) {
                process.kill();
                process.waitForFinished();
                FAIL() << "no end within 60 s on:\n" << input;
            }
            expectHonestEnd(run(), process, reader.file, input);
            ASSERT_EQ(topEntries(), std::vector<std::string>{"run"}) << "written outside on:\n" << input;
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
    }
}
