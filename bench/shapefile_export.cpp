// Exporting results and elements as shapefiles: the contour file that
// isoliner writes for a 1000 x 1000 grid of a head-like surface at 50
// levels, and the well table of a project of 10,000 wells, each written as a
// shapefile pair with its attribute table as the export command does.

#include "ContourFile.h"
#include "ContourTracer.h"
#include "SurferGrid.h"

#include "HeadSurfaceGrid.h"
#include "SilentPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "export/shapefile/CFileName.h"
#include "export/shapefile/ElementLayers.h"
#include "export/shapefile/ResultLayers.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quarn;

namespace {

constexpr int kGrid = 1000;
constexpr int kWells = 10000;

// Both benchmarks share one temporary project, filled by the constructor, so that neither times
// the making of its input. Members are destroyed in reverse order, so the connection in db closes
// before dir deletes the folder that holds its file.
struct Project
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
    std::size_t contourPoints = 0;

    Project()
    {
        path = dir.filePath(QStringLiteral("bench.qrn"));
        createProjectDatabase(path);
        db = std::make_unique<Database>(Database::open(path));
        {
            // All 20,000 inserts go into one commit.
            Transaction transaction(*db);
            for (int w = 1; w <= kWells; ++w) {
                // The wells lie in rows of 100, 12.5 apart, by integer division: well 250 gets X =
                // 1000 + 50 * 12.5 = 1625 and Y = 2000 + 2 * 12.5 = 2025. The same VID joins this
                // vertex to its Wells row below.
                db->execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)"),
                            {w, 1000 + (w % 100) * 12.5, 2000 + (w / 100) * 12.5});
                // Every third well is head-specified, 3,333 of the 10,000, and Head differs from
                // well to well: -251 for well 8.
                db->execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified) "
                                           "VALUES (?, ?, ?, 0.25, ?)"),
                            {w, QStringLiteral("W%1").arg(w), -250.0 - w * 0.125, w % 3 == 0 ? 1 : 0});
            }
            transaction.commit();
        }
        std::vector<double> levels;
        for (int k = 0; k < 50; ++k)
            levels.push_back(50.0 + k);
        const auto surface = engine::parseSurferGrid(bench::headSurfaceGrid(kGrid), "bench.GRD");
        engine::ContourTracer tracer(surface);
        const auto lines = tracer.traceAll(levels);
        // The traced lines are dropped when the constructor returns, so their points are counted
        // here for the benchmark's counter.
        for (const auto &line : lines)
            contourPoints += line.points.size();
        // ExportContourLayer is handed no path to this file, only the folder and the solution name
        // set in context(), so BENCH has to match there. The file closes at the end of the
        // constructor, before an export reads it.
        QFile file(dir.filePath(QStringLiteral("BENCH.CTR")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(engine::formatContourFile(lines)));
    }

    ShapeExportContext context(Prompter &prompter)
    {
        ShapeExportContext ctx(prompter, *db);
        ctx.projectPath = path;
        ctx.projectFolder = dir.path() + QLatin1Char('/');
        ctx.solutionPath = dir.path() + QLatin1Char('/');
        ctx.solutionName = QStringLiteral("BENCH");
        ctx.frame = ModelFrame{1.0, MapPoint{0, 0}};
        return ctx;
    }
    CFileName output(const char *name) const
    {
        CFileName spec;
        spec.SetFileSpec(dir.filePath(QLatin1String(name) + QStringLiteral(".shp")));
        return spec;
    }
};

Project &project()
{
    // Built on the first call, which both benchmarks make ahead of their timed loop.
    static Project p;
    return p;
}

void BM_ExportContours(benchmark::State &state)
{
    bench::SilentPrompter prompter;
    ShapeExportContext ctx = project().context(prompter);
    const CFileName spec = project().output("contours");
    const QString dbf = project().dir.filePath(QStringLiteral("contours.dbf"));
    for (auto _ : state) {
        if (!ExportContourLayer(ctx, spec, dbf))
            state.SkipWithError("export failed");
    }
    // This counts the points traced into the contour file, not what the exporter reports.
    state.counters["points"] = double(project().contourPoints);
}
BENCHMARK(BM_ExportContours)->Unit(benchmark::kMillisecond);

void BM_ExportWells(benchmark::State &state)
{
    bench::SilentPrompter prompter;
    ShapeExportContext ctx = project().context(prompter);
    const CFileName spec = project().output("wells");
    const QString dbf = project().dir.filePath(QStringLiteral("wells.dbf"));
    for (auto _ : state) {
        if (!ExportElementLayer(ctx, ShapeExportKind::Wells, spec, dbf))
            state.SkipWithError("export failed");
    }
    state.counters["wells"] = kWells;
}
BENCHMARK(BM_ExportWells)->Unit(benchmark::kMillisecond);

} // namespace
