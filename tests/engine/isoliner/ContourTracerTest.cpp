#include "ContourTracer.h"
#include "GridFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using quarn::engine::ContourLine;
using quarn::engine::ContourPoint;
using quarn::engine::ContourTracer;
using quarn::engine::SurferGrid;
using quarn::engine::test::gridOf;
using quarn::engine::test::gridOfRows;
using quarn::engine::test::kBlank;

namespace {

std::vector<ContourLine> traceLevels(const SurferGrid &grid, const std::vector<double> &levels)
{
    ContourTracer tracer(grid);
    return tracer.traceAll(levels);
}

double signedArea(const std::vector<ContourPoint> &ring)
{
    double twice = 0.0;
    for (std::size_t k = 0; k + 1 < ring.size(); ++k)
        twice += ring[k].x * ring[k + 1].y - ring[k + 1].x * ring[k].y;
    return twice / 2.0;
}

std::vector<ContourPoint> pts(std::initializer_list<ContourPoint> list)
{
    return list;
}

} // namespace

TEST(ContourTracer, PlaneGivesStraightLinesAtExactPositions)
{
    // z = 2x + 10 over x in [0, 10]: level L lies at x = (L - 10) / 2.
    const SurferGrid grid = gridOf(11, 6, 0, 10, -5, 5, [](double x, double) { return 2 * x + 10; });
    const auto lines = traceLevels(grid, {11, 15.5, 29});
    ASSERT_EQ(lines.size(), 3u);
    const double expectedX[] = {0.5, 2.75, 9.5};
    for (std::size_t k = 0; k < 3; ++k) {
        const ContourLine &line = lines[k];
        EXPECT_FALSE(line.closed);
        ASSERT_EQ(line.points.size(), 6u) << "one point per grid row";
        for (const ContourPoint &p : line.points)
            EXPECT_DOUBLE_EQ(p.x, expectedX[k]);
        // Higher values on the left: with z growing to the right the line runs down.
        EXPECT_EQ(line.points.front().y, 5.0);
        EXPECT_EQ(line.points.back().y, -5.0);
    }
    EXPECT_EQ(lines[1].level, 15.5);
}

TEST(ContourTracer, SlopedPlaneLinesRunEdgeToEdge)
{
    const SurferGrid grid = gridOf(21, 17, -2, 3, 1, 5, [](double x, double y) { return 3 * x - 2 * y; });
    const auto lines = traceLevels(grid, {-4, 0, 2.5});
    ASSERT_EQ(lines.size(), 3u);
    for (const ContourLine &line : lines) {
        for (const ContourPoint &p : line.points)
            EXPECT_NEAR(3 * p.x - 2 * p.y, line.level, 1e-12);
        auto onEdge = [&](const ContourPoint &p) {
            return p.x == grid.xMin || p.x == grid.xMax || p.y == grid.yMin || p.y == grid.yMax;
        };
        EXPECT_TRUE(onEdge(line.points.front()));
        EXPECT_TRUE(onEdge(line.points.back()));
    }
}

TEST(ContourTracer, ConeGivesClosedCirclesOfTheLevelRadius)
{
    const SurferGrid grid = gridOf(81, 81, -10, 10, -10, 10, [](double x, double y) { return std::hypot(x, y); });
    const auto lines = traceLevels(grid, {2, 5, 9.5});
    ASSERT_EQ(lines.size(), 3u);
    for (const ContourLine &line : lines) {
        EXPECT_TRUE(line.closed);
        ASSERT_GT(line.points.size(), 16u);
        // Closed exactly, not nearly.
        EXPECT_EQ(line.points.front(), line.points.back());
        for (const ContourPoint &p : line.points)
            EXPECT_NEAR(std::hypot(p.x, p.y), line.level, 0.01);
        // Values grow outwards and lie on the left: the ring runs clockwise.
        const double area = signedArea(line.points);
        EXPECT_LT(area, 0.0);
        EXPECT_NEAR(-area, M_PI * line.level * line.level, 0.01 * M_PI * line.level * line.level);
        // No point repeats inside the ring.
        for (std::size_t k = 1; k < line.points.size(); ++k)
            EXPECT_FALSE(line.points[k] == line.points[k - 1]);
    }
}

TEST(ContourTracer, SaddleIsResolvedByTheCentreAverage)
{
    struct Case
    {
        const char *name;
        std::vector<std::vector<double>> rows; // top row first
        double level;
        std::vector<std::vector<ContourPoint>> lines;
    };
    const Case cases[] = {
        // High corners bottom-left and top-right; centre 0.5 >= 0.5 joins them,
        // the low corners are cut off.
        {"CentreAboveJoinsHighCorners", {{0, 1}, {1, 0}}, 0.5,
         {pts({{0.5, 0}, {1, 0.5}}), pts({{0.5, 1}, {0, 0.5}})}},
        // Same corners, centre 0.5 below 0.6: each high corner is cut off.
        {"CentreBelowCutsOffHighCorners", {{0, 1}, {1, 0}}, 0.6,
         {pts({{0.4, 0}, {0, 0.4}}), pts({{0.6, 1}, {1, 0.6}})}},
        // The other diagonal high; a centre pulled up by one large corner.
        {"OtherDiagonal", {{4, 0}, {0, 1}}, 0.5,
         {pts({{1, 0.5}, {0.875, 1}}), pts({{0, 0.125}, {0.5, 0}})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = traceLevels(gridOfRows(c.rows), {c.level});
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_FALSE(lines[k].closed);
            ASSERT_EQ(lines[k].points.size(), c.lines[k].size());
            for (std::size_t p = 0; p < c.lines[k].size(); ++p) {
                EXPECT_DOUBLE_EQ(lines[k].points[p].x, c.lines[k][p].x) << "line " << k << " point " << p;
                EXPECT_DOUBLE_EQ(lines[k].points[p].y, c.lines[k][p].y) << "line " << k << " point " << p;
            }
        }
    }
}

TEST(ContourTracer, BlankedCellsAreSkippedAndLinesEndAtThem)
{
    // z = x on a 5 x 5 grid with the centre node blank: the four cells around
    // it are skipped.
    SurferGrid grid = gridOf(5, 5, 0, 4, 0, 4, [](double x, double) { return x; });
    grid.values[2 * 5 + 2] = kBlank;
    const auto lines = traceLevels(grid, {0.5, 1.5});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, pts({{0.5, 4}, {0.5, 3}, {0.5, 2}, {0.5, 1}, {0.5, 0}}));
    // Level 1.5 is cut in two by the blanked cells: below first, then above.
    EXPECT_EQ(lines[1].points, pts({{1.5, 1}, {1.5, 0}}));
    EXPECT_EQ(lines[2].points, pts({{1.5, 4}, {1.5, 3}}));
    for (const auto &line : lines)
        EXPECT_FALSE(line.closed);
}

TEST(ContourTracer, RingBrokenByABlankBecomesOneOpenLine)
{
    SurferGrid grid = gridOf(21, 21, -10, 10, -10, 10, [](double x, double y) { return std::hypot(x, y); });
    grid.values[10 * 21 + 15] = kBlank; // node (5, 0) on the ring of radius 5
    const auto lines = traceLevels(grid, {5});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    EXPECT_NE(lines[0].points.front(), lines[0].points.back());
    // Both ends lie on the skipped cells' outline, within a cell of the blank.
    for (const ContourPoint &end : {lines[0].points.front(), lines[0].points.back()}) {
        EXPECT_LE(std::abs(end.x - 5), 1.0);
        EXPECT_LE(std::abs(end.y), 1.0);
    }
}

TEST(ContourTracer, AllBlankGridHasNoLines)
{
    const SurferGrid grid = gridOf(4, 4, 0, 3, 0, 3, [](double, double) { return kBlank; });
    EXPECT_TRUE(traceLevels(grid, {0, 1e10}).empty());
}

TEST(ContourTracer, LevelEqualToGridValuesRunsThroughTheNodes)
{
    // z = x at whole x: level 2 equals a column of nodes, which count as above.
    const SurferGrid grid = gridOf(5, 4, 0, 4, 0, 3, [](double x, double) { return x; });
    const auto lines = traceLevels(grid, {2});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, pts({{2, 3}, {2, 2}, {2, 1}, {2, 0}}));
}

TEST(ContourTracer, LevelEqualToAPlateauOutlinesItOnce)
{
    const auto lines = traceLevels(gridOfRows({{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}}), {1});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    // The plateau's corner nodes, each once, counter-clockwise (higher
    // values inside, on the left), closed.
    EXPECT_EQ(lines[0].points, pts({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}));
}

TEST(ContourTracer, LevelEqualToASinglePeakOrTheMinimumDrawsNothing)
{
    const SurferGrid peak = gridOfRows({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    EXPECT_TRUE(traceLevels(peak, {1}).empty()) << "a ring shrunk onto one node";
    EXPECT_TRUE(traceLevels(peak, {0}).empty()) << "every node at or above the level";
    const auto half = traceLevels(peak, {0.5});
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].points, pts({{0.5, 1}, {1, 0.5}, {1.5, 1}, {1, 1.5}, {0.5, 1}}));
}

TEST(ContourTracer, LevelsComeInOrderOpenLinesBeforeRings)
{
    // A ridge along the bottom edge and a separate peak: level 1 cuts an open
    // line near the bottom and a ring around the peak.
    const auto lines = traceLevels(gridOfRows({{0, 0, 0, 0, 0},
                                               {0, 0, 2, 0, 0},
                                               {0, 0, 0, 0, 0},
                                               {0, 0, 0, 0, 0},
                                               {2, 2, 2, 2, 2}}),
                                   {0.5, 1});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, 0.5);
    EXPECT_FALSE(lines[0].closed);
    EXPECT_EQ(lines[1].level, 0.5);
    EXPECT_TRUE(lines[1].closed);
    EXPECT_EQ(lines[2].level, 1);
    EXPECT_FALSE(lines[2].closed);
    EXPECT_EQ(lines[2].points, pts({{4, 0.5}, {3, 0.5}, {2, 0.5}, {1, 0.5}, {0, 0.5}}));
    EXPECT_TRUE(lines[3].closed);
}

TEST(ContourTracer, LinesComeInRowOrderAcrossTiles)
{
    // Two peaks far apart: the one whose ring starts in a lower row comes
    // first even though it lies further right (cells are visited in blocks).
    auto bump = [](double x, double y, double cx, double cy) {
        return std::max(0.0, 1.0 - std::hypot(x - cx, y - cy) / 2.0);
    };
    const SurferGrid grid = gridOf(101, 61, 0, 100, 0, 60, [&](double x, double y) {
        return bump(x, y, 10, 25) + bump(x, y, 80, 4);
    });
    const auto lines = traceLevels(grid, {0.5});
    ASSERT_EQ(lines.size(), 2u);
    for (const ContourLine &line : lines) {
        EXPECT_TRUE(line.closed);
        EXPECT_EQ(line.points.front(), line.points.back());
    }
    EXPECT_NEAR(lines[0].points.front().x, 80, 1.5);
    EXPECT_NEAR(lines[0].points.front().y, 4, 1.5);
    EXPECT_NEAR(lines[1].points.front().x, 10, 1.5);
    EXPECT_NEAR(lines[1].points.front().y, 25, 1.5);
}

TEST(ContourTracer, RandomGridsKeepTheLineInvariants)
{
    // Random surfaces with random blanks, once with continuous values and
    // once with values on a coarse step so that levels hit nodes and saddles
    // tie.  Every line must be well formed and lie on the grid's edges; an
    // open line may end only at the grid's outline or beside a skipped cell.
    std::mt19937 random(12345);
    for (int round = 0; round < 60; ++round) {
        const bool ties = round % 2 == 1;
        std::uniform_int_distribution<int> sizes(2, 45);
        const int nx = sizes(random);
        const int ny = sizes(random);
        std::uniform_real_distribution<double> values(0.0, 10.0);
        std::bernoulli_distribution blank(0.08);
        SurferGrid grid = gridOf(nx, ny, -3, 7, 100, 150, [](double, double) { return 0.0; });
        for (double &z : grid.values) {
            z = values(random);
            if (ties)
                z = std::floor(z * 2.0) / 2.0;
            if (blank(random))
                z = kBlank;
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(nx) + " x " + std::to_string(ny));
        std::vector<double> levels;
        for (double level = 0.5; level < 10; level += 0.5)
            levels.push_back(level);
        const auto lines = traceLevels(grid, levels);

        auto column = [&](double x) {
            for (int i = 0; i < nx; ++i)
                if (grid.x(i) == x)
                    return i;
            return -1;
        };
        auto row = [&](double y) {
            for (int j = 0; j < ny; ++j)
                if (grid.y(j) == y)
                    return j;
            return -1;
        };
        auto cellSkipped = [&](int i, int j) {
            if (i < 0 || j < 0 || i >= nx - 1 || j >= ny - 1)
                return true; // outside the grid
            return grid.isBlank(i, j) || grid.isBlank(i + 1, j) || grid.isBlank(i, j + 1)
                   || grid.isBlank(i + 1, j + 1);
        };
        for (const ContourLine &line : lines) {
            ASSERT_GE(line.points.size(), 2u);
            for (std::size_t k = 1; k < line.points.size(); ++k)
                ASSERT_FALSE(line.points[k] == line.points[k - 1]);
            for (const ContourPoint &p : line.points)
                ASSERT_TRUE(column(p.x) >= 0 || row(p.y) >= 0) << p.x << " " << p.y;
            if (line.closed) {
                ASSERT_EQ(line.points.front(), line.points.back());
                continue;
            }
            if (ties)
                continue; // an end on a node has no single edge to judge by
            for (const ContourPoint &end : {line.points.front(), line.points.back()}) {
                const int i = column(end.x);
                const int j = row(end.y);
                bool besideSkipped = false;
                if (i >= 0) { // on a vertical edge between rows jj and jj + 1
                    int jj = 0;
                    while (jj + 1 < ny - 1 && grid.y(jj + 1) < end.y)
                        ++jj;
                    besideSkipped = cellSkipped(i - 1, jj) || cellSkipped(i, jj);
                }
                if (j >= 0) {
                    int ii = 0;
                    while (ii + 1 < nx - 1 && grid.x(ii + 1) < end.x)
                        ++ii;
                    besideSkipped = besideSkipped || cellSkipped(ii, j - 1) || cellSkipped(ii, j);
                }
                EXPECT_TRUE(besideSkipped) << "open end inside the grid at " << end.x << " " << end.y;
            }
        }
    }
}
