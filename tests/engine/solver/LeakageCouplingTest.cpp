// The MODFLOW coupling grid in quarn1: the given leakage of a cell against
// the closed form of a uniform square area sink, the solved leakage of a
// cell against (h - hl) / c, the sub-grid, the relaxation of what is handed
// on, a continued solve from the saved solution, the leakage check and the
// refusals of files that do not fit.
#include "solver/CouplingFiles.h"
#include "solver/NumberText.h"
#include "solver/Quarn1Run.h"
#include "solver/Script.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;

std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<double> numbers(const std::string& text)
{
    std::vector<double> values;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        values.push_back(*parseNumber(word));
    return values;
}

// A confined aquifer (base 0, thickness 20, k 10: T = 200) with the reference
// point far east at head 30, and a coupling grid whose corner is at
// (-50, -50) in model units.  A thickness above 30 makes it unconfined.
std::vector<std::string> freshSolve(const std::vector<std::string>& leakageSolve,
                                    const std::vector<std::string>& points,
                                    const std::string& thickness = "2.0000000E+01")
{
    std::vector<std::string> lines = {"* Written by QUARN for Windows 2.2.4", " error error.log", " yes",
                                      " message message.log", " yes", " echo echo.log", " yes", " picture off",
                                      " quit", " ", " bfname  basefile", " modelorigin  0   0   2 ",
                                      " title basefile", " aquifer", " base .00000E+00",
                                      " permeability 1.0000000E+01", " thickness " + thickness,
                                      " porosity 2.0000000E-01", " reference    1.0000000E+05 0.0000000E+00 3.0000000E+01 ",
                                      " quit ", " layout ", " window -500.00 -500.00 500.00 500.00 ", " quit ",
                                      " leakage", " origin -50 -50", " quit", " layout ",
                                      " window -500.00 -500.00 500.00 500.00 ", " quit "};
    lines.insert(lines.end(), leakageSolve.begin(), leakageSolve.end());
    for (const char* line : {" time 0", " solve 10 3 0 1", " ", " save basefile", "y", " time          0 ",
                             " extract", " file basefile", " y"})
        lines.push_back(line);
    lines.insert(lines.end(), points.begin(), points.end());
    for (const char* line : {" quit", " stop"})
        lines.push_back(line);
    return lines;
}

class LeakageCoupling : public ::testing::Test {
protected:
    std::string folder() const { return mDir.path().toStdString(); }
    std::string path(const std::string& name) const { return folder() + "/" + name; }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    int run(const std::string& second) const { return runQuarn1(folder(), {"61", second}, 2); }
    void solve(const std::vector<std::string>& leakageSolve, const std::vector<std::string>& points,
               const std::string& thickness = "2.0000000E+01")
    {
        write("basefile.dat", crlf(freshSolve(leakageSolve, points, thickness)));
        ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    }
    // Fields 8 (leakage) and 9 (head) of the extract's point records, in order.
    std::vector<std::pair<double, double>> extractPoints()
    {
        std::vector<std::pair<double, double>> values;
        std::istringstream in(readFile(path("basefile.xtr")));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] != '@')
                continue;
            std::vector<std::string> f;
            std::stringstream fields(line.substr(1));
            std::string field;
            while (std::getline(fields, field, ','))
                f.push_back(field);
            values.emplace_back(*parseNumber(f.at(7).substr(f.at(7).find_first_not_of(' '))),
                                *parseNumber(f.at(8).substr(f.at(8).find_first_not_of(' '))));
        }
        return values;
    }

    QTemporaryDir mDir;
};

// The potential of a unit-rate square area sink of half side s at its
// centre, and far away (a well of the square's area):
//   Phi(0) = s^2 / pi (2 ln s + ln 2 - 3 + pi / 2),   Phi(r) ~ A / (2 pi) ln r.
double squareCentre(double s)
{
    return s * s / kPi * (2 * std::log(s) + std::log(2.0) - 3 + kPi / 2);
}

double farAway(double area, double r)
{
    return area / (2 * kPi) * std::log(r);
}

} // namespace

TEST_F(LeakageCoupling, GivenLeakageIsAUniformSquareAreaSink)
{
    write("basefile.del", "1\r\n100\r\n1\r\n100\r\n1000\r\n2000\r\n");
    write("basefile.vlk", "  1.000000e-002\r\n");
    solve({}, {"  0.00 0.00 PT_000001", "  400.00 0.00 PT_000002", "  0.00 -3000.00 PT_000003"});
    const auto points = extractPoints();
    ASSERT_EQ(points.size(), 3u);
    const double q = 0.01, T = 200, area = 1e4, reference = farAway(area, 1e5);
    // Heads of a confined aquifer follow the potential: h = h0 + q (Phi - Phi_ref) / T.
    EXPECT_NEAR(points[0].second, 30 + q * (squareCentre(50) - reference) / T, 1e-9);
    EXPECT_NEAR(points[0].second, 29.3658, 1e-4);
    // Outside the square it draws like a well of q A (its quadrupole vanishes;
    // the next term falls off with (s / r)^4).
    EXPECT_NEAR(points[1].second, 30 + q * (farAway(area, 400) - reference) / T, 1e-5);
    EXPECT_NEAR(points[2].second, 30 + q * (farAway(area, 3000) - reference) / T, 1e-9);
    // Field 8: the leakage of the cell under the point.
    EXPECT_EQ(points[0].first, q);
    EXPECT_EQ(points[1].first, 0);
    // A given leakage is the MODFLOW side's: quarn1 writes no .vlk, but the
    // cell's head and the leakage error against nothing known.
    EXPECT_EQ(readFile(path("basefile.vlk")), "  1.000000e-002\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("basefile.ler")));
    const auto head = numbers(readFile(path("basefile.qhd")));
    ASSERT_EQ(head.size(), 1u);
    EXPECT_NEAR(head[0], points[0].second, 1e-9);
    EXPECT_NE(readFile(path("message.log")).find("Coupling grid basefile.del: 1 rows, 1 columns."), std::string::npos);
}

TEST_F(LeakageCoupling, CellHeadsAtAThousandMetresKeepEveryDigit)
{
    // The same cell with the aquifer's base at 990 (confined still) and the
    // reference head at 1,020: seven digits would be millimetre steps, and a
    // coupled run that hands them to MODFLOW stalls on them.
    write("basefile.del", "1\r\n100\r\n1\r\n100\r\n1000\r\n2000\r\n");
    write("basefile.vlk", "  1.000000e-002\r\n");
    std::vector<std::string> lines = freshSolve({}, {"  0.00 0.00 PT_000001"});
    for (std::string& line : lines) {
        if (line == " base .00000E+00")
            line = " base 9.9000000E+02";
        else if (line.starts_with(" reference "))
            line = " reference    1.0000000E+05 0.0000000E+00 1.0200000E+03 ";
    }
    write("basefile.dat", crlf(lines));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    const double q = 0.01, T = 200;
    const double expected = 1020 + q * (squareCentre(50) - farAway(1e4, 1e5)) / T;
    ASSERT_NEAR(expected, 1019.3658, 1e-4);
    const std::string text = readFile(path("basefile.qhd"));
    // Two blanks, 17 significant digits, a three-digit exponent.
    ASSERT_EQ(text.size(), std::string("  1.0193658000000000e+003\r\n").size()) << text;
    EXPECT_EQ(text.substr(0, 5), "  1.0");
    EXPECT_EQ(text.substr(text.size() - 7), "e+003\r\n");
    const auto head = numbers(text);
    ASSERT_EQ(head.size(), 1u);
    EXPECT_NEAR(head[0], expected, 1e-9);
    // Read back, it is the head the solver computed at the cell's centre (the
    // extract carries twelve digits).
    EXPECT_NEAR(head[0], extractPoints().at(0).second, 1e-7);
}

TEST_F(LeakageCoupling, SolvedLeakageIsTheHeadDifferenceOverTheResistance)
{
    write("basefile.del", "1 100 1 100");
    write("basefile.rla", "  1.000000e+002\r\n");
    write("basefile.fmt", "  2.500000e+001\r\n");
    solve({" leakage", " solve 1 0 0 0 1.00 ", " quit"}, {"  0.00 0.00 PT_000001"});
    const auto points = extractPoints();
    ASSERT_EQ(points.size(), 1u);
    const double h = points[0].second, hl = 25, c = 100;
    const auto vlk = numbers(readFile(path("basefile.vlk")));
    ASSERT_EQ(vlk.size(), 1u);
    const double q = points[0].first;
    EXPECT_NEAR(q, (h - hl) / c, 1e-11);
    EXPECT_NEAR(vlk[0], q, 5e-7 * std::fabs(q)); // seven digits in the file
    // The closed form: q c = 30 - hl + q (Phi_c - Phi_ref) / T.
    const double d = (squareCentre(50) - farAway(1e4, 1e5)) / 200;
    EXPECT_NEAR(q, (30 - hl) / (c - d), 1e-11);
    // The error file: the rate against the integrated leakage at the centre.
    EXPECT_NEAR(numbers(readFile(path("basefile.ler"))).at(0), 0, 1e-9);

    // The leakage check of the saved solution: the cell's rate times its
    // area against (h - hl) / c over 1 and over 3 x 3 points.
    write("_INSPECT.DAT", crlf({"* Written by QUARN for Windows 2.2.4", " error _error.log", " yes",
                                " message _message.log", " yes", " echo _echo.log", " yes", " picture off", " quit",
                                " ", " bfname basefile", " load basefile", " time 0", " leakage ",
                                " check 1 1 1 1 1", " quit ", " extract ", " file _INSPECT", " y", " leakage",
                                " quit", " stop"}));
    ASSERT_EQ(run("_INSPECT.DAT"), 0) << readFile(path("QUARN.OPS"));
    const std::string xtr = readFile(path("_INSPECT.xtr"));
    const auto at = xtr.find("leakage ");
    ASSERT_NE(at, std::string::npos) << xtr;
    const auto totals = numbers(xtr.substr(at + 8));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_NEAR(totals[0], q * 1e4, 1e-6 * q * 1e4);
    EXPECT_NEAR(totals[1], q * 1e4, 1e-6 * q * 1e4);
}

TEST_F(LeakageCoupling, SubGridAveragedHeadsRelaxationAndAContinuedSolve)
{
    write("basefile.del", "1 100 2 50 50");
    write("basefile.rla", "  5.000000e+001  5.000000e+001\r\n");
    write("basefile.fmt", "  2.000000e+001  2.800000e+001\r\n");
    write("basefile.grs", "  002  001\r\n");
    write("basefile.vlk", "  0.000000e+000  0.000000e+000\r\n");
    // The left cell in 2 x 2 sub-cells, heads averaged, the hand-over halved.
    solve({" leakage", " solve 1 1 0 1 0.50 ", " quit"},
          {"  -37.50 -25.00 PT_000001", "  -12.50 25.00 PT_000002", "  25.00 0.00 PT_000003"});
    const auto points = extractPoints();
    ASSERT_EQ(points.size(), 3u);
    // Each sub-cell holds (h - hl) / c at its own centre.
    EXPECT_NEAR(points[0].first, (points[0].second - 20) / 50, 1e-9);
    EXPECT_NEAR(points[1].first, (points[1].second - 20) / 50, 1e-9);
    EXPECT_NEAR(points[2].first, (points[2].second - 28) / 50, 1e-9);
    EXPECT_GT(points[0].first, 0);
    EXPECT_LT(points[2].first, 0); // the layer below stands higher: water comes up
    const auto heads = numbers(readFile(path("basefile.qhd")));
    const auto vlk = numbers(readFile(path("basefile.vlk")));
    ASSERT_EQ(vlk.size(), 2u);
    const double right = (heads[1] - 28) / 50;
    EXPECT_NEAR(vlk[1], 0.5 * right, 1e-7);
    // The sub-cells' leakage matches their integrated leakage.
    const auto errors = numbers(readFile(path("basefile.ler")));
    EXPECT_NEAR(errors[0], 0, 1e-6);
    EXPECT_NEAR(errors[1], 0, 1e-6);

    // A continued solve from the saved solution reads the files again: the
    // layer below has risen, the previous hand-over is the new start.
    write("basefile.fmt", "  2.400000e+001  2.800000e+001\r\n");
    write("basefile.dat", crlf({"* Written by QUARN for Windows 2.2.4", " error error.log", " yes",
                                " message message.log", " yes", " echo echo.log", " yes", " picture off", " quit",
                                " ", " bfname  basefile", " layout ", " window -500.00 -500.00 500.00 500.00 ",
                                " quit ", " load basefile", " leakage", " solve 1 1 0 1 1.00 ", " quit", " time 0",
                                " solve 10 3 0 1", " ", " save basefile", "y", " time          0 ", " extract",
                                " file basefile", " y", "  -37.50 -25.00 PT_000001", " quit", " stop"}));
    ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
    const auto again = extractPoints();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0].first, (again[0].second - 24) / 50, 1e-9);
    EXPECT_LT(again[0].first, points[0].first);
}

TEST_F(LeakageCoupling, AContinueStartsFromTheStateItsSolutionSettled)
{
    // An unconfined aquifer (top 100, heads near 30): the condition's
    // transmissivity is that of the saturated thickness, not k x 100.
    write("basefile.del", "1 100 1 100");
    write("basefile.rla", "  1.000000e+002\r\n");
    write("basefile.fmt", "  2.500000e+001\r\n");
    solve({" leakage", " solve 1 0 0 0 1.00 ", " quit"}, {"  0.00 0.00 PT_000001"}, "1.0000000E+02");
    const auto settled = extractPoints();
    ASSERT_EQ(settled.size(), 1u);
    ASSERT_NEAR(settled[0].first, (settled[0].second - 25) / 100, 1e-9);

    // Continues of one iteration each, as the coupled run's passes write them.
    // With the layer below unchanged the first lands where the solution
    // settled (a restart from the confined transmissivity would not); with
    // the layer lowered each one comes closer to the leakage its own heads
    // give.
    std::vector<double> misfits;
    for (const char* lower : {"  2.500000e+001\r\n", "  2.000000e+001\r\n", "  2.000000e+001\r\n",
                              "  2.000000e+001\r\n"}) {
        write("basefile.fmt", lower);
        write("basefile.dat", crlf({"* Written by QUARN for Windows 2.2.4", " error error.log", " yes",
                                    " message message.log", " yes", " echo echo.log", " yes", " picture off",
                                    " quit", " ", " bfname  basefile", " layout ",
                                    " window -500.00 -500.00 500.00 500.00 ", " quit ", " load basefile",
                                    " leakage", " solve 1 0 0 0 1.00 ", " quit", " time 0", " solve 1 3 0 1", " ",
                                    " save basefile", "y", " time          0 ", " extract", " file basefile", " y",
                                    "  0.00 0.00 PT_000001", " quit", " stop"}));
        ASSERT_EQ(run("basefile"), 0) << readFile(path("QUARN.OPS"));
        const auto again = extractPoints();
        ASSERT_EQ(again.size(), 1u);
        const double consistent = (again[0].second - numbers(lower).at(0)) / 100;
        misfits.push_back(std::fabs(again[0].first - consistent) / std::fabs(consistent));
        if (misfits.size() == 1) {
            EXPECT_NEAR(again[0].first, settled[0].first, 1e-9 * std::fabs(settled[0].first));
            EXPECT_LT(misfits[0], 1e-9);
        }
    }
    for (std::size_t k = 2; k < misfits.size(); ++k)
        EXPECT_LT(misfits[k], 0.1 * misfits[k - 1]) << k;
    EXPECT_LT(misfits.back(), 1e-4);
}

TEST_F(LeakageCoupling, UpdatedResistancesAddHalfTheAquifer)
{
    write("basefile.del", "1 100 1 100");
    write("basefile.rla", "  1.000000e+002\r\n");
    write("basefile.fmt", "  2.500000e+001\r\n");
    solve({" leakage", " solve 1 0 1 0 1.00 ", " quit"}, {"  0.00 0.00 PT_000001"});
    const auto points = extractPoints();
    // Confined: b = 20, k = 10, so c = 100 + 20 / 20 = 101.
    EXPECT_NEAR(points.at(0).first, (points.at(0).second - 25) / 101, 1e-11);
}

TEST_F(LeakageCoupling, FilesThatDoNotFitStopTheRunAndNameTheFile)
{
    struct Case {
        const char* file;
        const char* content;
        std::vector<std::string> solveBlock;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, nullptr, {}, "The coupling grid file basefile.del does not exist in the run folder."},
        {"basefile.vlk", "1 2\r\n", {},
         "The coupling file basefile.vlk cannot be used: row 1 has 2 values for the grid's 1 columns."},
        {"basefile.vlk", "x\r\n", {}, "The coupling file basefile.vlk cannot be used: \"x\" in row 1 is not a number."},
        {"basefile.rla", "1\r\n", {" leakage", " solve 1 0 0 0 1.00 ", " quit"},
         "Solving for the leakage through the coupling grid needs the resistances (basefile.rla) and the heads of "
         "the MODFLOW layer (basefile.fmt) in the run folder."},
        {"basefile.rla", "-1\r\n", {}, "The coupling file basefile.rla cannot be used: a resistance below 0 in row 1."},
    };
    for (const Case& c : cases) {
        for (const char* name : {"basefile.del", "basefile.vlk", "basefile.rla", "basefile.fmt", "QUARN.OPS"})
            std::filesystem::remove(path(name));
        if (c.file) {
            write("basefile.del", "1 100 1 100");
            write(c.file, c.content);
        }
        write("basefile.dat", crlf(freshSolve(c.solveBlock, {"  0.00 0.00 PT_000001"})));
        EXPECT_EQ(run("basefile"), 1);
        EXPECT_NE(readFile(path("QUARN.OPS")).find(c.message), std::string::npos) << readFile(path("QUARN.OPS"));
    }
    // A block the reader does not know.
    write("basefile.dat", crlf(freshSolve({" leakage", " solve 1 0 0 0 5.00 ", " quit"}, {})));
    EXPECT_EQ(run("basefile"), 1);
    EXPECT_NE(readFile(path("QUARN.OPS")).find("The leakage relaxation factor must lie above 0 and at most 2."),
              std::string::npos);
}

TEST(CouplingFiles, MatrixNumbersHaveThreeExponentDigits)
{
    EXPECT_EQ(matrixNumber(0.001), "1.000000e-003");
    EXPECT_EQ(matrixNumber(-2.5), "-2.500000e+000");
    EXPECT_EQ(matrixNumber(0), "0.000000e+000");
    EXPECT_EQ(matrixNumber(1.5e123), "1.500000e+123");
    EXPECT_EQ(cellMatrixText(2, 2, {1, 2, 3, 4}),
              "  1.000000e+000  2.000000e+000\r\n  3.000000e+000  4.000000e+000\r\n");
    // Every digit: the nearest double of the text is the value written.
    EXPECT_EQ(matrixNumber(1020.0 + 1.0 / 3.0, kAllDecimals), "1.0203333333333334e+003");
    EXPECT_EQ(*parseNumber(matrixNumber(1020.0 + 1.0 / 3.0, kAllDecimals)), 1020.0 + 1.0 / 3.0);
    EXPECT_EQ(matrixNumber(-0.1, kAllDecimals), "-1.0000000000000001e-001");
}

TEST(CouplingFiles, TextReadersTakeWholeGridsOnly)
{
    const CouplingGridGeometry grid = readCouplingGridText("2,10,20\n3 5 5 5\n1000\n2000\n", "g.del");
    EXPECT_EQ(grid.rowHeights, (std::vector<double>{10, 20}));
    EXPECT_EQ(grid.columnWidths, (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(readCellMatrixText("1 2 3\r\n\r\n4 5 6\r\n", 2, 3, "m.vlk"), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    const std::pair<std::string, std::string> grids[] = {
        {"", "The coupling file g.del cannot be used: it ends before the number of rows."},
        {"0 1 1", "The coupling file g.del cannot be used: the number of rows must be a whole number from 1 to 99999."},
        {"1 -5 1 5", "The coupling file g.del cannot be used: every row height must be above 0."},
        {"1 5 1 x", "The coupling file g.del cannot be used: \"x\" is not a number (a column width)."},
        {"1e9 5", "The coupling file g.del cannot be used: the number of rows must be a whole number from 1 to 99999."},
    };
    for (const auto& [text, message] : grids) {
        try {
            readCouplingGridText(text, "g.del");
            ADD_FAILURE() << text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.what(), message) << text;
        }
    }
    for (const std::string text : {"1 2 3\n4 5\n", "1 2 3\n4 5 6\n7 8 9\n", "1 2", "1 2 3\n4 5 z\n"}) {
        EXPECT_THROW(readCellMatrixText(text, 2, 3, "m.vlk"), InputError) << text;
    }
    EXPECT_THROW(readCellMatrixText("1", 99999, 99999, "m.vlk"), InputError);
}
