/*
 * Exercises the contouring call end to end: argument words and a grid file go in, and the exit
 * status, the error text and the bytes of the contour file come out. The fixture supplies a
 * temporary folder; a test puts a grid there, calls runIsoliner in-process through run(), then
 * compares the captured messages and the folder listing. Listing the whole folder, rather than
 * looking for one name, also catches leftover temporary files. The final test starts the built
 * executable instead, which covers the working directory and the real process exit code.
 */
#include "ContourFileReaders.h"
#include "IsolinerProgram.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using quarn::engine::findGridFile;
using quarn::engine::parseIsolinerArguments;
using quarn::engine::runIsoliner;
using namespace quarn::engine::test;

namespace {

namespace fs = std::filesystem;

// z = x on x in [0, 4], y in [10, 12]: 5 x 3 nodes.
const char *const kPlaneGrid = "DSAA\r\n5 3\r\n0 4\r\n10 12\r\n0 4\r\n"
                               "0 1 2 3 4\r\n0 1 2 3 4\r\n0 1 2 3 4\r\n";

class IsolinerProgram : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
    // valid folder.
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }

    fs::path folder() const { return fs::path(mDir.path().toStdString()); }

    void writeFile(const std::string &name, const std::string &text) const
    {
        // Binary mode keeps the line ends exactly as the test spells them. The stream closes on
        // return, so the text is on disk before a following run() reads it.
        std::ofstream out(folder() / name, std::ios::binary);
        out << text;
    }

    // A missing file and an empty one both read as "", so a test that expects an empty file must
    // also check files().
    std::string readFile(const std::string &name) const
    {
        std::ifstream in(folder() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names of folders are listed as well as names of files. Directory iteration has no defined
    // order, hence the sort before comparing with a fixed list.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    int run(const std::vector<std::string> &args)
    {
        // Drops the text of an earlier call, so that mErr holds only what this call reports.
        mErr.str("");
        return runIsoliner(args, folder(), mErr);
    }

    // GoogleTest builds a new fixture for each test, so tests do not see each other's files; the
    // folder is removed with the object.
    QTemporaryDir mDir;
    std::ostringstream mErr;
};

} // namespace

TEST_F(IsolinerProgram, ContoursTheGridIntoTheContourFile)
{
    writeFile("RUN.GRD", kPlaneGrid);
    // The numbers as the post-run step writes them: a leading blank on each.
    ASSERT_EQ(run({"RUN", " .5", " 1", " 3"}), 0) << mErr.str();
    EXPECT_EQ(mErr.str(), "");
    EXPECT_EQ(files(), (std::vector<std::string>{"RUN.CTR", "RUN.GRD"}));
    // Levels step 0.5, 1.5, 2.5; the next, 3.5, is past the maximum of 3. Since z = x, each line
    // is vertical with one point per grid row, and it runs from y = 12 down to 10 because higher
    // values lie on its left.
    EXPECT_EQ(readFile("RUN.CTR"),
              "LEVEL 0.5\r\n"
              "           +0.500000    +12.000000\r\n"
              "           +0.500000    +11.000000\r\n"
              "           +0.500000    +10.000000\r\n"
              "LEVEL 1.5\r\n"
              "           +1.500000    +12.000000\r\n"
              "           +1.500000    +11.000000\r\n"
              "           +1.500000    +10.000000\r\n"
              "LEVEL 2.5\r\n"
              "           +2.500000    +12.000000\r\n"
              "           +2.500000    +11.000000\r\n"
              "           +2.500000    +10.000000\r\n");
}

TEST_F(IsolinerProgram, ReplacesAnOldContourFile)
{
    writeFile("RUN.GRD", kPlaneGrid);
    writeFile("RUN.CTR", "stale");
    // Minimum and maximum are both 2, which leaves one level and so one line.
    ASSERT_EQ(run({"RUN", "2", "1", "2"}), 0) << mErr.str();
    EXPECT_EQ(readAsDrawing(readFile("RUN.CTR")).size(), 1u);
}

TEST_F(IsolinerProgram, LevelsOutsideTheGridGiveAnEmptyFile)
{
    writeFile("RUN.GRD", kPlaneGrid);
    // The grid's values span 0 to 4, so none of the levels 10 to 20 cuts it. That counts as
    // success: status 0 and a file without content.
    ASSERT_EQ(run({"RUN", "10", "1", "20"}), 0) << mErr.str();
    EXPECT_EQ(files(), (std::vector<std::string>{"RUN.CTR", "RUN.GRD"}));
    EXPECT_EQ(readFile("RUN.CTR"), "");
}

TEST_F(IsolinerProgram, FindsTheGridWhateverItsLetterCase)
{
    writeFile("run.grd", kPlaneGrid);
    // The contour file takes its name from the argument, not from the grid file found: run.grd
    // still yields RUN.CTR.
    ASSERT_EQ(run({"RUN", "1", "1", "1"}), 0) << mErr.str();
    EXPECT_EQ(findGridFile(folder(), "RUN"), folder() / "run.grd");
    EXPECT_EQ(readAsDrawing(readFile("RUN.CTR")).size(), 1u);
}

TEST_F(IsolinerProgram, FailuresLeaveNoContourFile)
{
    struct Case
    {
        const char *name;
        const char *grid; // nullptr: no grid file
        std::vector<std::string> args;
        // In these cases 2 goes with a call that cannot be read and repeats the usage text; 1 goes
        // with a readable call that fails on the grid or the levels.
        int status;
        std::string message; // "%s" stands for the folder
    };
    // The two step-count cases differ in size: from -1e300 to a value near 0 at interval 1 is
    // about 1e300 steps, far over 2^53 (about 9e15), while 1.7e308 - (-1.7e308) already overflows
    // a double before any division.
    const Case cases[] = {
        {"MissingGrid", nullptr, {"RUN", "0", "1", "1"}, 1, "isoliner: cannot open grid file %s/RUN.GRD\n"},
        {"BadHeader", "DSAA\n5 3\n0 4\n", {"RUN", "0", "1", "1"}, 1,
         "isoliner: %s/RUN.GRD: line 4: the header ends early\n"},
        {"TooFewValues", "DSAA\n2 2\n0 1\n0 1\n0 2\n0 1 2\n", {"RUN", "0", "1", "1"}, 1,
         "isoliner: %s/RUN.GRD: too few values: expected 4, found 3\n"},
        {"BadInterval", kPlaneGrid, {"RUN", "0", "-1", "1"}, 1,
         "isoliner: the contour interval must be greater than 0\n"},
        {"NoArguments", kPlaneGrid, {}, 2,
         "isoliner: usage: isoliner <base name> <minimum> <interval> <maximum>\n"},
        {"MissingMaximum", kPlaneGrid, {"RUN", "0", "1"}, 2,
         "isoliner: usage: isoliner <base name> <minimum> <interval> <maximum>\n"},
        {"BadNumber", kPlaneGrid, {"RUN", "0", "1O", "3"}, 2,
         "isoliner: bad interval '1O'\nusage: isoliner <base name> <minimum> <interval> <maximum>\n"},
        // Steps a double cannot count: the levels cannot be told apart.
        {"StepsBeyondADouble", kPlaneGrid, {"RUN", "-1e300", "1", "1e300"}, 1,
         "isoliner: the contour interval is too small for the distance from the minimum contour to the grid's "
         "values (more than 2^53 steps); choose a larger interval or a nearer minimum\n"},
        {"RangeBeyondADouble", kPlaneGrid, {"RUN", "-1.7e308", "1e-300", "1.7e308"}, 1,
         "isoliner: the contour interval is too small for the distance from the minimum contour to the grid's "
         "values (more than 2^53 steps); choose a larger interval or a nearer minimum\n"},
        // The contour file stays in the solution folder.
        {"BaseNameWithAFolder", kPlaneGrid, {"../RUN", "0", "1", "3"}, 2,
         "isoliner: the base name '../RUN' must be a plain file name, without a folder\n"
         "usage: isoliner <base name> <minimum> <interval> <maximum>\n"},
        {"AbsoluteBaseName", kPlaneGrid, {"/tmp/RUN", "0", "1", "3"}, 2,
         "isoliner: the base name '/tmp/RUN' must be a plain file name, without a folder\n"
         "usage: isoliner <base name> <minimum> <interval> <maximum>\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and thus one folder; a grid left by the case before would
        // turn MissingGrid into a successful run.
        for (const auto &entry : fs::directory_iterator(folder()))
            fs::remove(entry.path());
        if (c.grid)
            writeFile("RUN.GRD", c.grid);
        EXPECT_EQ(run(c.args), c.status);
        std::string message = c.message;
        // The temporary folder's path is known only at run time, so it is filled in here; each
        // message holds at most one "%s".
        if (const auto at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, folder().string());
        EXPECT_EQ(mErr.str(), message);
        // The grid must survive the failure, and nothing may appear beside it, neither a contour
        // file nor a temporary one.
        EXPECT_EQ(files(), c.grid ? std::vector<std::string>{"RUN.GRD"} : std::vector<std::string>{});
    }
}

TEST_F(IsolinerProgram, UnwritableContourFileLeavesNoTemporaryFile)
{
    writeFile("RUN.GRD", kPlaneGrid);
    fs::create_directory(folder() / "RUN.CTR"); // the name is taken by a folder
    EXPECT_EQ(run({"RUN", "0", "1", "3"}), 1);
    // The message shows the order of work: the contours go to RUN.CTR.tmp first and are then
    // renamed, and here the rename is the step that fails. The listing below proves that the
    // temporary file is removed afterwards.
    EXPECT_EQ(mErr.str(), "isoliner: cannot rename " + (folder() / "RUN.CTR.tmp").string() + " to "
                              + (folder() / "RUN.CTR").string() + ": Is a directory\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"RUN.CTR", "RUN.GRD"}));
    EXPECT_TRUE(fs::is_directory(folder() / "RUN.CTR"));
}

// A noisy grid with many levels would write a huge file: the call is
// refused at the bound it states, and no contour file is left.
TEST_F(IsolinerProgram, RefusesContoursBeyondItsBound)
{
    std::string text = "DSAA\r\n40 40\r\n0 39\r\n0 39\r\n0 1\r\n";
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same grid on every
    // run. Values are whole thousandths from 0 to 0.999, while the levels 0.0025, 0.0075 and so on
    // fall halfway between thousandths, so no level coincides with a node.
    std::uint32_t noise = 12345;
    for (int k = 0; k < 40 * 40; ++k) {
        noise = noise * 1103515245u + 12345u;
        text += std::to_string((noise >> 16) % 1000 / 1000.0) + (k % 10 == 9 ? "\r\n" : " ");
    }
    writeFile("RUN.GRD", text);
    const std::vector<std::string> call = {"RUN", "0.0025", "0.005", "1"}; // 200 levels
    // Called directly because run() leaves the point bound at its default; here it is lowered to
    // 20000.
    EXPECT_EQ(runIsoliner(call, folder(), mErr, 20000), 1);
    EXPECT_EQ(mErr.str(), "isoliner: the contours would hold more than 20000 points, the most one contour file "
                          "holds; choose a larger interval or a smoother grid\n");
    EXPECT_EQ(files(), std::vector<std::string>{"RUN.GRD"});
    // The program's own bound is far above what this grid needs.
    ASSERT_EQ(run(call), 0) << mErr.str();
    EXPECT_GT(readAsDrawing(readFile("RUN.CTR")).size(), 1000u);
}

TEST(IsolinerArguments, AreReadFromAnySplitOfTheCommandTail)
{
    // Only the words count, not how they are divided among arguments: blank arguments, padded
    // numbers and a whole tail in one string give the same call. The numbers chosen are exact in
    // binary, so plain equality holds.
    const std::vector<std::vector<std::string>> forms = {
        {"RUN", "-2.5", "0.5", "10"},
        {"RUN", " ", "-2.5", " ", " .5", " ", " 10"},
        {"RUN  -2.5   .5   10"},
        {"RUN", "-2.5  .5  10"},
    };
    for (const auto &args : forms) {
        const auto call = parseIsolinerArguments(args);
        EXPECT_EQ(call.baseName, "RUN");
        EXPECT_EQ(call.minimum, -2.5);
        EXPECT_EQ(call.interval, 0.5);
        EXPECT_EQ(call.maximum, 10);
    }
}

TEST_F(IsolinerProgram, ExecutableRunsInTheSolutionFolder)
{
    writeFile("RUN.GRD", kPlaneGrid);
    QProcess process;
    // The folder is not among the arguments; the executable gets it only as its working directory.
    // The setting stays on the object and serves the second start too.
    process.setWorkingDirectory(mDir.path());
    process.start(QStringLiteral(QUARN_BIN_DIR "/isoliner"), {"RUN", "  0", "  1", "  1"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto drawn = readAsDrawing(readFile("RUN.CTR"));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].level, 1);

    process.start(QStringLiteral(QUARN_BIN_DIR "/isoliner"), {"OTHER", "0", "1", "1"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "isoliner: cannot open grid file " + (folder() / "OTHER.GRD").string() + "\n");
    // RUN.CTR from the first start is still in the folder, so this checks the one name instead of
    // the full listing.
    EXPECT_FALSE(fs::exists(folder() / "OTHER.CTR"));
}
