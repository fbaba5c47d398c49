// The map redraw at 1920 x 1080: a full redraw, which rebuilds the base
// picture (a base map of 20,000 short lines and the haze), against a cached
// redraw after an element edit, which copies the base picture and draws the
// element layers and the editor grid over it.  The element issues extend the
// element layers here with their own draw routines.

#include "FakeMapHost.h"
#include "base/BusyView.h"
#include "SilentPrompter.h"
#include "db/NewDatabase.h"
#include "view/DisplayOptions.h"
#include "view/MapView.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using quarn::bench::SilentPrompter;

// A base map of short lines across the window.
class LineBaseMap : public quarn::BaseMapPainter
{
public:
    LineBaseMap()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> px(0, 19200), py(0, 10800), d(-300, 300);
        for (int i = 0; i < 20000; ++i) {
            const double x = px(random), y = py(random);
            mX.insert(mX.end(), {x, x + d(random)});
            mY.insert(mY.end(), {y, y + d(random)});
        }
    }
    void draw(quarn::VGraphGDI &gdi, quarn::PictureBox &, const quarn::WorldWindow &) override
    {
        for (size_t i = 0; i < mX.size(); i += 2)
            gdi.vgGDIPolyline(std::span<const double>(&mX[i], 2), std::span<const double>(&mY[i], 2), 2,
                              quarn::rgbColor(0, 128, 0), 0, quarn::PenSolid);
    }
    std::optional<quarn::WorldWindow> extents(quarn::Database &) const override { return std::nullopt; }

private:
    std::vector<double> mX, mY;
};

struct Fixture
{
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.qrn"));
        quarn::createProjectDatabase(path);
        db = quarn::Database::open(path);
        host.client = QSize(1920, 1080 + 30 + 20);
        host.view = quarn::WorldWindow{0, 19200, 10800, 0};
        host.grid = quarn::EditorGridView{true, 500};
        host.checked.insert(QStringLiteral("Haze"));
        view.setBaseMapPainter(&baseMap);
        // 500 point symbols stand in for the element layers.
        view.setElementLayer(quarn::ElementLayer::Wells, {}, [](quarn::MapDrawContext &c) {
            for (int i = 0; i < 500; ++i)
                c.gdi.vgGDISymbol(100 + 37.0 * i, 200 + 21.0 * i, quarn::FilledDiamond, quarn::rgbColor(0, 0, 128), 1,
                                  0, 1);
        });
    }
    QTemporaryDir dir;
    quarn::Database db;
    SilentPrompter prompter;
    quarn::test::RecordingBusyView busyView;
    quarn::BusyBox busy{busyView, prompter};
    quarn::DisplayOptions options;
    quarn::MapView view{prompter, busy, options};
    LineBaseMap baseMap;
    quarn::test::FakeMapHost host{&db};
};

void BM_FullRedraw(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        f.host.bbm = true;
        f.view.Redraw(f.host, true);
        benchmark::DoNotOptimize(f.view.map().image().constBits());
    }
    state.counters["rebuilds"] = f.view.baseRebuilds();
}

void BM_CachedRedraw(benchmark::State &state)
{
    Fixture f;
    f.view.Redraw(f.host, true);
    for (auto _ : state) {
        f.view.Redraw(f.host, true);
        benchmark::DoNotOptimize(f.view.map().image().constBits());
    }
    state.counters["rebuilds"] = f.view.baseRebuilds();
}

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedRedraw)->Unit(benchmark::kMillisecond);

} // namespace
