// quarn1 answering the MODFLOW extract's command file GRID__.DAT, written as
// the program writes it: a load of the saved solution and one point per cell
// centre.  Every record must carry what the extract reader takes from it
// (porosity, conductivity, base, infiltration, leakage, head, velocity, and
// the label as field 15, directly after its comma), with the head the saved
// model gives at that point.
#include "solver/Model.h"
#include "solver/Quarn1Run.h"
#include "solver/SolutionFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace quarn::engine;

namespace {

std::string crlf(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> split(const std::string &line)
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

class GridExtract : public ::testing::Test
{
protected:
    std::string path(const std::string &name) const { return mDir.path().toStdString() + "/" + name; }
    void write(const std::string &name, const std::string &text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir mDir;
};

TEST_F(GridExtract, EveryCellCentreIsAnsweredWithTheRecordTheReaderTakes)
{
    // A well and uniform flow with recharge over an aquifer of base 0.
    write("basefile.dat",
        crlf({ "* Written by QUARN for Windows 2.2.4", " error error.log", " yes", " message message.log",
            " yes", " echo echo.log", " yes", " picture off", " quit", " ", " bfname  basefile",
            " title basefile", " aquifer", " base .00000E+00", " permeability 1.0000000E+01",
            " thickness 2.0000000E+01", " porosity 2.5000000E-01", " recharge 1.0000000E-04",
            " reference    1.0000000E+04 1.0000000E+04 "
            "2.5000000E+01 ",
            " quit ", " layout ", " window 0.00 0.00 1000.00 500.00 ", " quit ", " well ", " discharge ",
            "  5.000000E+02 2.500000E+02 5.00000E+02 3.00000E-01 WL_000001", " quit ", " time 0",
            " solve 10 3 0 1", " ", " save basefile", "y", " stop" }));
    ASSERT_EQ(runQuarn1(mDir.path().toStdString(), { "61", "basefile" }, 2), 0) << read("QUARN.OPS");

    const std::vector<std::pair<double, double>> centres
        = { { 112.5, 175 }, { 137.5, 175 }, { -62.5, 525.25 } };
    const std::vector<std::string> labels = { "00001_00001", "00001_00002", "00002_00001" };
    write("GRID__.DAT",
        crlf({ "* Written by QUARN for Windows Beta 2.2.4", " error error_grid.log", " yes",
            " message message_grid.log", " yes", " echo echo_grid.log", " yes", " picture off", " quit", " ",
            " load basefile", " extract", " file GRID__.XTR ", " y", "  112.50 175.00 00001_00001",
            "  137.50 175.00 00001_00002", "  -62.50 525.25 00002_00001", " quit", " stop" }));
    ASSERT_EQ(runQuarn1(mDir.path().toStdString(), { "86", "GRID__.DAT" }, 2), 0) << read("QUARN.OPS");
    EXPECT_EQ(read("error_grid.log"), "*\r\n");

    const std::unique_ptr<Model> model = SolutionFile::read(path("basefile.SOL"));
    std::istringstream lines(read("GRID__.XTR"));
    std::string line;
    std::size_t n = 0;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        if (line.front() != '@')
            continue;
        ASSERT_LT(n, centres.size());
        const std::vector<std::string> f = split(line);
        ASSERT_GE(f.size(), 15u) << line;
        EXPECT_EQ(f[14], labels[n]); // right after its comma, nothing around it
        const auto value
            = [&f](std::size_t field) { return std::stod(f[field - 1].substr(field == 1 ? 1 : 0)); };
        const Complex p(centres[n].first, centres[n].second);
        EXPECT_DOUBLE_EQ(value(1), p.real());
        EXPECT_DOUBLE_EQ(value(2), p.imag());
        EXPECT_DOUBLE_EQ(value(4), 0.25);
        EXPECT_DOUBLE_EQ(value(5), 10);
        EXPECT_DOUBLE_EQ(value(6), 0);
        EXPECT_NEAR(value(7), -1e-4, 1e-12); // infiltration: the recharge with its sign turned
        EXPECT_EQ(value(8), 0);
        const double head = model->head(p);
        EXPECT_NEAR(value(9), head, 1e-9 * std::fabs(head));
        // The velocity is the discharge over porosity and saturated thickness.
        const Complex q = model->discharge(p);
        const double b = std::min(head, 20.0);
        EXPECT_NEAR(value(12), q.real() / (0.25 * b), 1e-9);
        EXPECT_NEAR(value(13), q.imag() / (0.25 * b), 1e-9);
        ++n;
    }
    EXPECT_EQ(n, centres.size());
}

} // namespace
