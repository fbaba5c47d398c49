// Processing > Make MODFLOW Files on a large extract grid: 500 x 500 cells,
// two layers, heads, conductivities, bottoms and recharges that differ from
// cell to cell (every array in the list form, each value filling its twelve
// columns), 1,000 well, river and drain cells each; the whole set staged and
// put in place.  Aim: under 2 s.

#include "SilentPrompter.h"
#include "modflow/extract/ExtractGrid.h"
#include "modflow/packages/MakeModflowFiles.h"
#include "modflow/packages/ModflowOptions.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quarn;

ExtractGrid bigGrid()
{
    const qint32 n = 500;
    ExtractGrid g;
    g.resize(n, n, 2);
    for (qint32 i = 1; i <= n; ++i) {
        g.Rows[i].Size = 10;
        g.Columns[i].Size = 10;
    }
    g.Layers[1] = GridLayer { 1030, 1000 };
    g.Layers[2] = GridLayer { 1000, 950 };
    g.Anisotropy = 10;
    g.SetUpCells();
    for (qint32 r = 1; r <= n; ++r)
        for (qint32 c = 1; c <= n; ++c) {
            GridCell &cell = g.cell(r, c);
            cell.Head = 1020.743254321 + 0.000123 * r - 0.000071 * c;
            cell.Conductivity = 5 + 0.001 * ((r * 7 + c) % 100);
            cell.Bottom = 940 + 0.01 * (c % 50);
            cell.Recharge = -0.000123456789 * (1 + (r * c) % 7);
        }
    for (qint32 k = 0; k < 1000; ++k) {
        g.WellCells.push_back(CellValue { 1 + k % n, 1 + (k * 7) % n, 1, -123.456789 * k, QStringLiteral("WL") });
        g.RiverCells.push_back(
            CellReach { 1 + k % n, 1 + (k * 3) % n, 1, 1020.74325, 1234.56789, 1019.12345, QStringLiteral("LS"), false });
        g.DrainCells.push_back(CellReach { 1 + (k * 5) % n, 1 + k % n, 1, 1018.98765, 0.0009876, 0, QStringLiteral("LS"), false });
    }
    return g;
}

void BM_MakeModflowFiles(benchmark::State &state)
{
    const ExtractGrid g = bigGrid();
    QTemporaryDir dir;
    ModflowOptions options;
    options.load(dir.path() + QLatin1Char('/'), QStringLiteral("model"));
    bench::SilentPrompter prompter;
    for (auto _ : state)
        MakeModflowFiles(g, options, PackageContext { QStringLiteral("v"), 1030 }, prompter);
    state.counters["cells"] = double(g.NRows) * g.NCols;
}

} // namespace

BENCHMARK(BM_MakeModflowFiles)->Unit(benchmark::kMillisecond);
