// The element layers of a large project drawn into a 1920 x 1080 map picture:
// 4,000 wells, 4,000 test points and 2,000 line-sink strings of 46 vertices
// (10,000 elements, 100,000 vertices in all), with barriers, lakes and
// labels empty.  BM_ElementPass is the element layers alone, in the map's
// layer order, over a picture already prepared; BM_FullRedraw also clears the
// picture and fits the window as a redraw does.  The project is a real file
// made as the program makes it, on one open connection.

#include "SilentPrompter.h"
#include "VertexInserter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "elements/Barriers.h"
#include "elements/Lakes.h"
#include "elements/Linesinks.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using quarn::bench::SilentPrompter;

constexpr double kWidth = 19200, kHeight = 10800; // 10 units a pixel

struct Project
{
    QTemporaryDir dir;
    quarn::Database db;
};

Project &project()
{
    static Project *p = [] {
        auto *made = new Project;
        const QString file = made->dir.filePath(QStringLiteral("big.qrn"));
        quarn::createProjectDatabase(file);
        made->db = quarn::Database::open(file);
        quarn::Database &db = made->db;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> px(0, kWidth), py(0, kHeight), step(-60, 60);
        quarn::Transaction tx(db);
        quarn::bench::VertexInserter addVertex(db);
        quarn::SqlQuery well(db, QStringLiteral("INSERT INTO Wells (VID, Radius, Setback) VALUES (?, 5, 100)"));
        quarn::SqlQuery point(db, QStringLiteral("INSERT INTO TestPoints (VID, Label, ObsHead) VALUES (?, ?, 10)"));
        for (int i = 0; i < 4000; ++i) {
            well.bind(1, addVertex(-1, 0, px(random), py(random)));
            well.run();
            point.bind(1, addVertex(-1, 0, px(random), py(random)));
            point.bind(2, QStringLiteral("TP%1").arg(i));
            point.run();
        }
        quarn::SqlQuery polygon(db, QStringLiteral("INSERT INTO Polygons (Closed) VALUES (0)"));
        quarn::SqlQuery string(db, QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Drain) VALUES (?, ?, ?)"));
        for (int s = 0; s < 2000; ++s) {
            polygon.run();
            const qint64 pid = db.lastInsertId();
            string.bind(1, pid);
            string.bind(2, QStringLiteral("LS%1").arg(s));
            string.bind(3, s % 3 == 0 ? 1 : 0);
            string.run();
            double x = px(random), y = py(random);
            for (int v = 0; v < 46; ++v) {
                addVertex(pid, 1 + 100 * v, x, y);
                x += step(random);
                y += step(random);
            }
        }
        tx.commit();
        return made;
    }();
    return *p;
}

// The element layers of the map in their order (the ones this project fills,
// and the empty ones that still query).
void elementPass(const quarn::ElementDrawContext &ctx)
{
    quarn::ElemDrawAllWells(ctx);
    quarn::ElemDrawAllLinesinks(ctx);
    quarn::ElemDrawAllLakes(ctx);
    quarn::ElemDrawAllNoFlow(ctx);
    quarn::ModelDrawAllTestPoints(ctx);
    quarn::ModelDrawAllParticles(ctx);
    quarn::ModelDrawAllText(ctx);
}

// Draws `layer` into a 1920 x 1080 picture per iteration; with `full` the
// picture is cleared and the window fitted first, as a redraw does.
template <typename Layer> void runLayer(benchmark::State &state, Layer layer, bool full = false)
{
    Project &p = project();
    SilentPrompter prompter;
    quarn::VGraphGDI gdi(prompter);
    quarn::PictureBox box(QSize(1920, 1080));
    quarn::WorldWindow window{0, kWidth, kHeight, 0};
    gdi.vgGDIInitObject(box, window, false, 0);
    quarn::ElementDrawContext ctx{gdi, p.db, prompter, {}, 1.0, window, quarn::rgbColor(255, 255, 255)};
    ctx.display.linesinkShadow = 0; // the display options' default
    for (auto _ : state) {
        if (full) {
            box.clear();
            quarn::WorldWindow w = window;
            gdi.vgGDIInitObject(box, w, false, 0);
        }
        layer(ctx);
        box.endPainting();
        benchmark::DoNotOptimize(box.image().constBits());
    }
}

// The layers one by one, to see where the pass spends its time.
void BM_Wells(benchmark::State &state) { runLayer(state, quarn::ElemDrawAllWells); }
void BM_Linesinks(benchmark::State &state) { runLayer(state, quarn::ElemDrawAllLinesinks); }
void BM_TestPoints(benchmark::State &state) { runLayer(state, quarn::ModelDrawAllTestPoints); }
BENCHMARK(BM_Wells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linesinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestPoints)->Unit(benchmark::kMillisecond);

void BM_ElementPass(benchmark::State &state) { runLayer(state, elementPass); }
void BM_FullRedraw(benchmark::State &state) { runLayer(state, elementPass, true); }

BENCHMARK(BM_ElementPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// Reading the strings' vertices, the larger part of the line-sink layer:
// the bare table scan, and the scan kept by owner as the layer gets it.
void BM_ScanVertices(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        quarn::SqlQuery q(p.db, QStringLiteral("SELECT VID, PID, Seq, X, Y FROM Vertices WHERE PID >= 0"));
        double sum = 0;
        while (q.next())
            sum += q.toDouble(3) + q.toDouble(4) + double(q.toInt(0) + q.toInt(1) + q.toInt(2));
        benchmark::DoNotOptimize(sum);
    }
}
void BM_LoadStringVertices(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        auto byOwner = quarn::loadVerticesOfOwners(p.db, QStringLiteral("LinesinkStrings"));
        benchmark::DoNotOptimize(byOwner);
    }
}
BENCHMARK(BM_ScanVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStringVertices)->Unit(benchmark::kMillisecond);

} // namespace
