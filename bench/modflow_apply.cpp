// Processing > Apply Analytic Elements on a large extract grid: 1,000 wells
// and 1,000 line-sink strings of 20 segments each (20,000 segments; a third
// discharge-specified, a third rivers with a resistance, a third drains)
// applied to a 500 x 500 grid of 10 m cells turned 15 degrees.  Read from a
// project database and drawn cell by cell onto a 1920 x 1080 map picture, as
// the command does; and the cell assignment alone.  Aim: under 1 s.

#include "SilentPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "modflow/extract/CellAssignment.h"
#include "modflow/extract/GridApplyElements.h"
#include "modflow/extract/GridDialogValues.h"
#include "modflow/extract/GridDrawing.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace quarn;

// Goes through the text boxes of the grid dialog, starting from its defaults, so boxes not set
// here keep their default values. 500 cells of 10 m make a square with sides of 5,000 m, the size
// that the limits in makeModel depend on.
ExtractGrid bigGrid()
{
    GridDialogValues v = GridDialogValues::defaults();
    v.boxes[BoxRows] = QStringLiteral("500");
    v.boxes[BoxColumns] = QStringLiteral("500");
    v.boxes[BoxRowSpacing] = QStringLiteral("10");
    v.boxes[BoxColumnSpacing] = QStringLiteral("10");
    v.boxes[BoxLowerLeftX] = QStringLiteral("1000");
    v.boxes[BoxLowerLeftY] = QStringLiteral("2000");
    v.boxes[BoxRotation] = QStringLiteral("15");
    v.boxes[BoxLayers] = QStringLiteral("3");
    v.boxes[BoxLayerThickness] = QStringLiteral("10");
    return v.createGrid(0, 30);
}

// Holds the elements in world coordinates, already converted from the grid's own, so a model fits
// only a grid placed like the one it was made for.
struct Model
{
    struct Point
    {
        double x, y;
    };
    std::vector<Point> wells;
    std::vector<std::vector<Point>> strings; // 21 vertices each
};

// Wells and random-walk strings inside the grid, segments of 20 to 80 m.
Model makeModel(const ExtractGrid &grid)
{
    // The fixed seed gives the same model on each run with the same standard library, so timings
    // can be compared.
    std::mt19937 random(7);
    // Positions keep 100 m away from the edges of the 5,000 m grid. Angles are in radians: a
    // string starts in any direction and turns by at most 0.6 at each vertex.
    std::uniform_real_distribution<double> inside(100, 4900), step(20, 80), turn(-0.6, 0.6), angle(0, 6.283);
    Model m;
    for (int i = 0; i < 1000; ++i) {
        const MapPoint p = grid.GridToWorld(inside(random), inside(random), 1.0);
        m.wells.push_back({ p.X, p.Y });
    }
    for (int s = 0; s < 1000; ++s) {
        double u = inside(random), v = inside(random), a = angle(random);
        std::vector<Model::Point> vertices;
        // The point is stored before the step is taken, so k = 0 records the starting point, and
        // 21 vertices give 20 segments.
        for (int k = 0; k <= 20; ++k) {
            const MapPoint p = grid.GridToWorld(u, v, 1.0);
            vertices.push_back({ p.X, p.Y });
            a += turn(random);
            const double d = step(random);
            // Clamping keeps the walk inside the grid, at the price of some shorter segments: a 50
            // m step straight along u from 4,990 stops at 4,999 after 9 m.
            u = std::clamp(u + d * std::cos(a), 1.0, 4999.0);
            v = std::clamp(v + d * std::sin(a), 1.0, 4999.0);
        }
        m.strings.push_back(std::move(vertices));
    }
    return m;
}

// Stores a well as a vertex with PID -1 plus a Wells row with the same VID, and a string as
// vertices that share its PID plus a LinesinkStrings row. The vid counter runs on through both
// loops: wells take 1 to 1000 and string vertices 1001 to 22000.
void fillProject(Database &db, const Model &m)
{
    Transaction tx(db);
    qint64 vid = 1;
    for (const Model::Point &w : m.wells) {
        db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)"),
            { vid, w.x, w.y });
        db.execute(QStringLiteral("INSERT INTO Wells (VID, Head, BottomElev) VALUES (?, 250, 5)"), { vid });
        ++vid;
    }
    for (std::size_t s = 0; s < m.strings.size(); ++s) {
        const qint64 pid = qint64(s) + 1;
        // Seq goes up in steps of 100, from 100 for the first vertex to 2100 for the last.
        for (std::size_t k = 0; k < m.strings[s].size(); ++k)
            db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, ?, ?, ?, ?)"),
                { vid++, pid, qint64(k + 1) * 100, m.strings[s][k].x, m.strings[s][k].y });
        // The kind sets the columns: 0 has HeadSpecified 0 with the values 0.5 and 1.5, while 1
        // and 2 have HeadSpecified 1 with heads from 25 to 22, and only 2 sets Drain. Over 1,000
        // strings that makes 334, 333 and 333. BM_AssignCellsOnly uses the same order.
        const int kind = int(s % 3); // discharge, river, drain
        db.execute(QStringLiteral(
                       "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, "
                       "Resistance, Width, Depth, Drain) VALUES (?, ?, ?, ?, ?, 2, 5, 1, ?)"),
            { pid, QStringLiteral("S%1").arg(pid), kind == 0 ? 0 : 1, kind == 0 ? 0.5 : 25.0,
                kind == 0 ? 1.5 : 22.0, kind == 2 ? 1 : 0 });
    }
    tx.commit();
}

// Shared body of the two database benchmarks. Project, model and picture are set up outside the
// timed loop; draw only decides whether the painter is handed over, so both runs do the same
// set-up.
void applyFromProject(benchmark::State &state, bool draw)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.qrn"));
    createProjectDatabase(path);
    Database db = Database::open(path);
    ExtractGrid grid = bigGrid();
    fillProject(db, makeModel(grid));
    bench::SilentPrompter prompter;
    VGraphGDI gdi(prompter);
    PictureBox box(QSize(1920, 1080));
    WorldWindow window { 0, 8000, 8000, 1000 };
    gdi.vgGDIInitObject(box, window, false, 0);
    // The painter's callback refers to box, which therefore has to outlive it.
    GdiCellPainter painter(gdi, grid, 1.0, [&box] { box.refresh(); });
    std::size_t cells = 0;
    for (auto _ : state) {
        // Clears what the previous pass assigned, so that each pass starts from empty lists and
        // the count below covers one pass.
        grid.emptyCellLists();
        GridApplyElements(db, grid, 1.0, prompter, draw ? &painter : nullptr);
        cells
            = grid.WellCells.size() + grid.RiverCells.size() + grid.DrainCells.size() + grid.HeadCells.size();
        benchmark::DoNotOptimize(box.image().constBits());
    }
    state.counters["cells"] = double(cells);
}

void BM_ApplyElementsFromProject(benchmark::State &state)
{
    applyFromProject(state, true);
}
// The same without drawing: what the database reads and the assignment cost.
void BM_ApplyElementsUndrawn(benchmark::State &state)
{
    applyFromProject(state, false);
}

// Feeds the same model straight to the assigner, with constant heads, resistance and labels in
// place of database values, so no query is timed.
void BM_AssignCellsOnly(benchmark::State &state)
{
    ExtractGrid grid = bigGrid();
    const Model m = makeModel(grid);
    std::size_t cells = 0;
    for (auto _ : state) {
        grid.emptyCellLists();
        // A new assigner for each pass, so nothing it keeps is carried over to the next.
        CellAssigner a(grid, 1.0);
        for (const Model::Point &w : m.wells)
            a.ApplyWell(w.x, w.y, 20, 5, 250, ElementCellKind::Well, QStringLiteral("WL_000001"));
        for (std::size_t s = 0; s < m.strings.size(); ++s) {
            const auto &v = m.strings[s];
            // Discharge-specified strings are assigned as wells, rivers as line sinks and the rest
            // as drains, in the order fillProject uses.
            const ElementCellKind kind = s % 3 == 0 ? ElementCellKind::Well
                : s % 3 == 1                        ? ElementCellKind::Linesink
                                                    : ElementCellKind::Drain;
            // Starts at 1 because each call takes a vertex and the one before it: 21 vertices make
            // 20 calls, 20,000 over all strings.
            for (std::size_t k = 1; k < v.size(); ++k)
                a.ApplyLinesink(v[k - 1].x, v[k - 1].y, v[k].x, v[k].y, 25, 22, 2, 5, 1, kind,
                    QStringLiteral("LS_000001_0100"));
        }
        cells = grid.WellCells.size() + grid.RiverCells.size() + grid.DrainCells.size();
    }
    state.counters["cells"] = double(cells);
}

// The gap between the first two times is the cost of painting the cells.
BENCHMARK(BM_ApplyElementsFromProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyElementsUndrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignCellsOnly)->Unit(benchmark::kMillisecond);

} // namespace
