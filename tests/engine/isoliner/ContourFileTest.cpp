/*
 * Checks the contour file writer from single numbers up to files made from traced grids. Small
 * cases fix the exact text of coordinates, level lines and point lines. Whole files are then read
 * back: the map drawing's reader gives the reference, which is compared with the input, and the
 * other readers must find the same points in the same lines. Two tests follow lines above the
 * vertex limit, which the writer cuts into pieces that repeat the point at each joint.
 */
#include "ContourFile.h"
#include "ContourFileReaders.h"
#include "ContourLevels.h"
#include "ContourTracer.h"
#include "GridFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using quarn::engine::ContourLine;
using quarn::engine::ContourPoint;
using quarn::engine::ContourTracer;
using quarn::engine::formatContourFile;
using quarn::engine::formatCoordinate;
using quarn::engine::formatLevelLine;
using quarn::engine::formatPointLine;
using quarn::engine::kMaxVertices;
using quarn::engine::roundToWrittenPrecision;
using quarn::engine::SurferGrid;
using namespace quarn::engine::test;

namespace {

ContourLine lineOf(double level, std::initializer_list<ContourPoint> points)
{
    ContourLine line;
    line.level = level;
    line.points = points;
    return line;
}

// Each x equals the point's index, so a lost or repeated point shows up in the value itself.
ContourLine straightLine(std::size_t count)
{
    ContourLine line;
    line.level = 1;
    for (std::size_t k = 0; k < count; ++k)
        line.points.push_back({static_cast<double>(k), 0.0});
    return line;
}

// Every reader of the contour file sees the same lines, the same points.
void expectAllReadersAgree(const std::string &file, const std::vector<ReadLine> &drawn)
{
    // The DXF rules run with and without blanks dropped. Levels are left out of the comparison
    // because the DXF and BLN readers report 0 for them.
    const std::vector<std::vector<ReadLine>> others = {
        readAsDxf(file, true), readAsDxf(file, false), readAsBln(file), readAsShapefile(file)};
    for (std::size_t r = 0; r < others.size(); ++r) {
        SCOPED_TRACE("reader " + std::to_string(r));
        // The sizes have to match before anything is indexed. A failed ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_EQ(others[r].size(), drawn.size());
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            ASSERT_EQ(others[r][k].points.size(), drawn[k].points.size());
            for (std::size_t p = 0; p < drawn[k].points.size(); ++p) {
                // Exact equality is right here, since all readers convert the same characters.
                EXPECT_EQ(others[r][k].points[p].x, drawn[k].points[p].x);
                EXPECT_EQ(others[r][k].points[p].y, drawn[k].points[p].y);
            }
        }
    }
}

} // namespace

TEST(ContourFile, CoordinatesAreSignedAndFitThirteenCharacters)
{
    // Decimals give way as the whole part grows: 12345 leaves room for six, 123456 for five.
    // Rounding comes first: 99999.9999999 becomes 100000, which with six decimals would take 14
    // characters, so it gets five. 1e12 needs 14 characters even without decimals and switches to
    // an exponent. The sign also follows the rounded value, so -1e-9 is written with a plus.
    const std::pair<double, const char *> cases[] = {
        {0.0, "+0.000000"},
        {-0.0, "+0.000000"},
        {-1e-9, "+0.000000"},
        {12.5, "+12.500000"},
        {-0.25, "-0.250000"},
        {12345.1234564, "+12345.123456"},
        {123456.789, "+123456.78900"},
        {99999.9999999, "+100000.00000"},
        {-1234567.125, "-1234567.1250"},
        {4500000.0625, "+4500000.0625"},
        {99999999999.0, "+99999999999"},
        {1e12, "+1.000000E+12"},
        {-1.5e-300, "+0.000000"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(formatCoordinate(value), text) << value;
}

TEST(ContourFile, LevelLines)
{
    // At most 15 significant digits are written, so the 16 digits of the last case are rounded to
    // end in 346. The sum 0.1 + 0.2 is slightly above 0.3 in binary and is rounded before it is
    // formatted. Negative zero loses its sign.
    const std::pair<double, const char *> cases[] = {
        {2.5, "LEVEL 2.5\r\n"},
        {-3, "LEVEL -3\r\n"},
        {0, "LEVEL 0\r\n"},
        {-0.0, "LEVEL 0\r\n"},
        {roundToWrittenPrecision(0.1 + 0.2), "LEVEL 0.3\r\n"},
        {123456.789, "LEVEL 123456.789\r\n"},
        {1e-5, "LEVEL 1E-05\r\n"},
        {1234567890123456.0, "LEVEL 1.23456789012346E+15\r\n"},
    };
    for (const auto &[level, text] : cases)
        EXPECT_EQ(formatLevelLine(level), text) << level;
}

TEST(ContourFile, ExactBytesKeepEveryReadersColumns)
{
    // The numbers are chosen to fill the columns: full-width values beside short ones, an
    // exponent, and a value that rounds up to one more digit.
    const std::vector<ContourLine> lines = {
        lineOf(-2.5, {{-1234567.125, 4500000.0625}, {0.5, -1e-9}}),
        lineOf(1e-5, {{1e12, 99999.9999999}, {-0.25, 12.5}}),
        lineOf(7, {{1, 1}}), // a single point is no line
    };
    const std::string file = formatContourFile(lines);
    // The third line leaves no trace, not even its "LEVEL" line, because a header without points
    // would count as a line for some readers and not for others.
    EXPECT_EQ(file,
              "LEVEL -2.5\r\n"
              "       -1234567.1250 +4500000.0625\r\n"
              "           +0.500000     +0.000000\r\n"
              "LEVEL 1E-05\r\n"
              "       +1.000000E+12 +100000.00000\r\n"
              "           -0.250000    +12.500000\r\n");

    const auto drawn = readAsDrawing(file);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].level, -2.5);
    // This value and the y below have short binary fractions and are written in full, so they come
    // back exactly.
    EXPECT_EQ(drawn[0].points[0].x, -1234567.125);
    EXPECT_EQ(drawn[0].points[0].y, 4500000.0625);
    EXPECT_EQ(drawn[1].level, 1e-5);
    EXPECT_EQ(drawn[1].points[0].x, 1e12);
    EXPECT_EQ(drawn[1].points[1].y, 12.5);
    expectAllReadersAgree(file, drawn);

    std::vector<std::string> levelTexts;
    readAsShapefile(file, &levelTexts);
    // Two decimals turn the level 1e-5 into ".00": the shapefile text loses it although the file
    // itself holds it.
    EXPECT_EQ(levelTexts, (std::vector<std::string>{"-2.50", ".00"}));
}

TEST(ContourFile, PointLinesAreThirtyFourColumns)
{
    const std::string line = formatPointLine(-98765.4321, 3.0);
    EXPECT_EQ(line, "       -98765.432100     +3.000000\r\n");
    // Seven blanks, 13 characters of x and 14 columns for y make 34, and CR LF adds two. A shorter
    // number is padded on the left, so both end in the same column whatever their size.
    EXPECT_EQ(line.size(), 36u);
}

TEST(ContourFile, LongLinesAreSplitWithSharedJoints)
{
    struct Case
    {
        std::size_t count;
        std::size_t maxVertices;
        std::vector<std::size_t> pieces;
    };
    // Each piece after the first repeats one point and so brings at most 4999 new ones. For 12000
    // vertices that is 5000, then 4999, then the remaining 2001, which makes 2002 with the joint.
    // The smallest overflow, 5001, still gives a last piece of two points, enough to be a line.
    const Case cases[] = {
        {2, kMaxVertices, {2}},
        {5000, kMaxVertices, {5000}},
        {5001, kMaxVertices, {5000, 2}},
        {12000, kMaxVertices, {5000, 5000, 2002}},
        {7, 3, {3, 3, 3}},
        {1, kMaxVertices, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " vertices, at most " + std::to_string(c.maxVertices));
        const ContourLine line = straightLine(c.count);
        const auto read = readAsDrawing(formatContourFile({line}, c.maxVertices));
        ASSERT_EQ(read.size(), c.pieces.size());
        // This is the x expected next. It runs on across the pieces and steps back by one at each
        // joint.
        std::size_t next = 0;
        for (std::size_t k = 0; k < read.size(); ++k) {
            ASSERT_EQ(read[k].points.size(), c.pieces[k]);
            // Every piece repeats the "LEVEL" line with the same level.
            EXPECT_EQ(read[k].level, 1);
            // Each piece starts at the last point of the one before.
            if (k > 0)
                --next;
            for (const ReadPoint &p : read[k].points)
                EXPECT_EQ(p.x, static_cast<double>(next++));
        }
        if (!read.empty()) {
            // Ending at the count shows that the last point was written too. A single vertex
            // writes no piece, hence the condition.
            EXPECT_EQ(next, c.count);
        }
    }
}

TEST(ContourFile, FineGridRingIsSplitForTheDrawingAndStaysClosed)
{
    // A ridge one column wide and 6000 rows long: its ring at level 0.5 has
    // about 12000 vertices.
    const SurferGrid grid = gridOf(3, 6000, 0, 2, 0, 5999, [](double x, double y) {
        // Only the inner rows of the middle column are 1. The zeros on all four edges keep the
        // contour off the border, so it closes.
        return x == 1 && y > 0 && y < 5999 ? 1.0 : 0.0;
    });
    ContourTracer tracer(grid);
    const auto lines = tracer.traceAll({0.5});
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].closed);
    // Two pieces with a shared joint hold 9999 different vertices at most, so more than 10000 are
    // sure to need a third.
    ASSERT_GT(lines[0].points.size(), 2 * kMaxVertices);

    const std::string file = formatContourFile(lines);
    const auto drawn = readAsDrawing(file);
    ASSERT_EQ(drawn.size(), 3u);
    std::size_t total = 0;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_LE(drawn[k].points.size(), kMaxVertices);
        EXPECT_EQ(drawn[k].level, 0.5);
        if (k > 0) {
            // The joint is written twice from the same point, so both texts are identical and
            // compare exactly.
            EXPECT_EQ(drawn[k].points.front().x, drawn[k - 1].points.back().x);
            EXPECT_EQ(drawn[k].points.front().y, drawn[k - 1].points.back().y);
        }
        total += drawn[k].points.size();
    }
    // Three pieces have two joints, and each joint adds one repeated point to the total.
    EXPECT_EQ(total, lines[0].points.size() + drawn.size() - 1);
    // The ring is closed only across the pieces: the last point of the last piece is the first
    // point of the first.
    EXPECT_EQ(drawn.front().points.front().x, drawn.back().points.back().x);
    EXPECT_EQ(drawn.front().points.front().y, drawn.back().points.back().y);
    expectAllReadersAgree(file, drawn);
}

TEST(ContourFile, TracedFileReadsBackThroughEveryReader)
{
    // A cone far from the origin with a negative side: large and signed
    // coordinates in every column.
    const double cx = 512345.678;
    const double cy = -4398765.4321;
    const SurferGrid grid = gridOf(61, 41, cx - 300, cx + 300, cy - 200, cy + 200,
                                   [&](double x, double y) { return std::hypot(x - cx, y - cy) - 150; });
    ContourTracer tracer(grid);
    // The level plus 150 is the radius of the circle. Levels up to 0 fit inside the grid and give
    // closed lines, while 100 and 175 give radii of 250 and 325, which cross the border and give
    // open ones.
    const auto lines = tracer.traceAll({-100, -12.5, 0, 100, 175});
    ASSERT_FALSE(lines.empty());
    const std::string file = formatContourFile(lines);
    const auto drawn = readAsDrawing(file);
    // No line reaches the vertex limit, so line k of the file is traced line k.
    ASSERT_EQ(drawn.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(drawn[k].level, lines[k].level);
        ASSERT_EQ(drawn[k].points.size(), lines[k].points.size());
        for (std::size_t p = 0; p < lines[k].points.size(); ++p) {
            // With this many whole digits x keeps five decimals and y only four. Rounding y can
            // move it by 5e-5, just inside the tolerance.
            EXPECT_NEAR(drawn[k].points[p].x, lines[k].points[p].x, 6e-5);
            EXPECT_NEAR(drawn[k].points[p].y, lines[k].points[p].y, 6e-5);
        }
        if (lines[k].closed) {
            EXPECT_EQ(drawn[k].points.front().x, drawn[k].points.back().x);
            EXPECT_EQ(drawn[k].points.front().y, drawn[k].points.back().y);
        }
    }
    expectAllReadersAgree(file, drawn);
}

TEST(ContourFile, NoLinesIsAnEmptyFile)
{
    // The file has no heading or end mark of its own, so no lines means no bytes.
    EXPECT_EQ(formatContourFile({}), "");
}
