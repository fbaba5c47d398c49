// Mutated grid files and calls run through the isoliner executable, a fixed
// number of cases from a fixed seed: no crash, no hang, and either a failure
// with its message and no contour file, or status 0 with the whole file that
// the same call gives in-process.
#include "ContourFileReaders.h"
#include "IsolinerProgram.h"
#include "TextFiles.h"
#include "TextMutator.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using quarn::engine::runIsoliner;
namespace fs = std::filesystem;

namespace {

using quarn::test::readTextFile;

// A 12 x 8 grid of both signs in the solver's layout, with one blank node.
std::string baseGrid()
{
    std::string text = "DSAA\r\n12 8\r\n0 1100\r\n-350 350\r\n-8 8\r\n";
    char field[32];
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 12; ++i) {
            const double z = (i == 5 && j == 3) ? 1.70141e38 : 8.0 * std::sin(0.5 * i) * std::cos(0.4 * j);
            std::snprintf(field, sizeof field, " %14.7E", z);
            std::string value = field;
            std::replace(value.begin(), value.end(), ',', '.'); // whatever the locale
            text += value;
            if (i % 10 == 9 || i == 11)
                text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> files(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(IsolinerFuzz, MutatedGridsAndCallsEndHonestly)
{
    const QString program = QStringLiteral(QUARN_BIN_DIR "/isoliner");
    ASSERT_TRUE(fs::exists(program.toStdString())) << "isoliner must be built beside the tests";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path child = fs::path(dir.path().toStdString()) / "child";
    const fs::path own = fs::path(dir.path().toStdString()) / "own";
    const std::string base = baseGrid();
    quarn::test::TextMutator mutator(20261217);
    for (int i = 0; i < 100; ++i) {
        fs::remove_all(child);
        fs::remove_all(own);
        fs::create_directory(child);
        fs::create_directory(own);
        const std::string grid = mutator.mutate(base);
        // Every fourth case mutates the call instead of (or as well as) the grid.
        const std::string callText = i % 4 == 3 ? mutator.mutate("RUN -8 0.5 8\n") : std::string("RUN -8 0.5 8\n");
        std::vector<std::string> call;
        std::istringstream words(callText);
        for (std::string word; words >> word;)
            call.push_back(word);
        std::ofstream(child / "RUN.GRD", std::ios::binary) << grid;
        std::ofstream(own / "RUN.GRD", std::ios::binary) << grid;
        const std::string input = "call: " + callText + "grid:\n" + grid;

        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(child.string()));
        QStringList arguments;
        for (const std::string &word : call)
            arguments << QString::fromStdString(word);
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            FAIL() << "no end within 60 s on:\n" << input;
        }
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "crashed on:\n" << input;
        const int status = process.exitCode();
        const std::string err = process.readAllStandardError().toStdString();
        std::ostringstream ownErr;
        const int ownStatus = runIsoliner(call, own, ownErr);
        ASSERT_EQ(status, ownStatus) << err << "on:\n" << input;
        if (status != 0) {
            ASSERT_TRUE(status == 1 || status == 2) << input;
            EXPECT_EQ(err.rfind("isoliner: ", 0), 0u) << err << "on:\n" << input;
            std::string expected = ownErr.str();
            if (const auto at = expected.find(own.string()); at != std::string::npos)
                expected.replace(at, own.string().size(), child.string());
            EXPECT_EQ(err, expected);
            EXPECT_EQ(files(child), std::vector<std::string>{"RUN.GRD"}) << input;
        } else {
            // Whole: the bytes the same call gives in-process, every line
            // of them a line the readers take.
            const std::string contours = readTextFile(child / "RUN.CTR");
            EXPECT_EQ(contours, readTextFile(own / "RUN.CTR")) << input;
            EXPECT_EQ(files(child), (std::vector<std::string>{"RUN.CTR", "RUN.GRD"})) << input;
            const auto lines = quarn::engine::test::readAsBln(contours);
            for (const auto &line : lines)
                EXPECT_GE(line.points.size(), 2u);
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
}
