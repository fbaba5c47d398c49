// Operations on the scale project (ScaleProject.h: 100,000 wells, 10,000
// line-sink strings of two segments) as their commands run them, without the
// windows: the open's database steps, the first draw of the element layers,
// the element exports (shapefiles, Surfer boundary lines, DXF), selection by
// area, Delete All of the discharge-specified wells, the solver's input
// write with its element load, and the ModAEM deck.  Aim: each under 5 s,
// the open under 3 s.
//
// QUARN_SCALE_SEED chooses the seed (default 64).  QUARN_SCALE_NO_LOOKUPS=1
// drops the project's lookup indexes first, to show what they are worth.

#include "ScaleProject.h"
#include "SilentPrompter.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "db/LookupIndexes.h"
#include "db/maintenance/CheckGradient.h"
#include "db/maintenance/DbIntegrity.h"
#include "db/maintenance/DbUpdate.h"
#include "editing/DeleteAllCommands.h"
#include "elements/AreaSelection.h"
#include "export/cad/CadExports.h"
#include "export/shapefile/CFileName.h"
#include "export/shapefile/ElementLayers.h"
#include "export/shapefile/ShapeExportContext.h"
#include "exchange/PointElementImport.h"
#include "modflow/extract/GridApplyElements.h"
#include "modflow/extract/GridDialogValues.h"
#include "settings/ModelParameters.h"
#include "solver/input/ElementLoader.h"
#include "solver/input/ModelWriteInputFile.h"
#include "solver/run/ModAemInput.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quarn;

namespace {

// Answers every question Yes and every notice Ok.
class YesPrompter : public bench::SilentPrompter
{
public:
    MsgAnswer message(const MessageRequest &request) override
    {
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
};

class NoBusy : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

const WorldWindow kWholeModel{0, bench::kScaleExtent, bench::kScaleExtent, 0};

struct Scale
{
    QTemporaryDir dir;
    QString path;
    Database db;

    Scale()
    {
        path = dir.filePath(QStringLiteral("scale.qrn"));
        const QByteArray seed = qgetenv("QUARN_SCALE_SEED");
        bench::buildScaleProject(path, seed.isEmpty() ? 64u : seed.toUInt());
        if (qgetenv("QUARN_SCALE_NO_LOOKUPS") == "1") {
            Database raw = Database::open(path);
            for (const QString &name :
                 {QStringLiteral("Vertices.PIDSeq"), QStringLiteral("LSResults.QuarnLabel"),
                  QStringLiteral("LSResults.Label"), QStringLiteral("NFResults.QuarnLabel"),
                  QStringLiteral("WLResults.QuarnLabel"), QStringLiteral("TPResults.VID"), QStringLiteral("FIResults.PID"),
                  QStringLiteral("TestPoints.Label"), QStringLiteral("FluxInspect.Label")})
                raw.execute(QStringLiteral("DROP INDEX \"find.%1\"").arg(name));
        }
        db = Database::open(path);
    }
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    CadExportModel cadModel()
    {
        CadExportModel m;
        m.database = &db;
        m.solutionFolder = dir.path() + QLatin1Char('/');
        m.solutionName = QStringLiteral("SCALE");
        m.frame = ModelFrame{1.0, MapPoint{0, 0}};
        m.viewWindow = kWholeModel;
        m.modelExtents = kWholeModel;
        return m;
    }
};

Scale &scale()
{
    static Scale s;
    return s;
}

} // namespace

// For the drawing benchmark (scale_project_draw.cpp), which cannot share this
// file's headers.
Database &scaleProjectDatabase()
{
    return scale().db;
}

namespace {

// The database side of File > Open: the version check, the lookup indexes,
// the integrity pass and the line-sink gradient check, on its own connection.
void BM_OpenSteps(benchmark::State &state)
{
    const QString path = scale().path;
    YesPrompter prompter;
    NoBusy view;
    BusyBox busy(view, prompter);
    for (auto _ : state) {
        Database db = Database::open(path);
        if (DBCheckVersion(db, prompter, busy) != VersionCheck::Current)
            state.SkipWithError("version check failed");
        ensureProjectLookupIndexes(db);
        if (!DBIntegrity(db, prompter, busy) || !CheckGradient(db, prompter, [](qint32) {}))
            state.SkipWithError("open checks failed");
        benchmark::DoNotOptimize(loadModelParameters(db));
    }
}
BENCHMARK(BM_OpenSteps)->Unit(benchmark::kMillisecond);

// Its two longest steps apart.
void BM_Integrity(benchmark::State &state)
{
    YesPrompter prompter;
    NoBusy view;
    BusyBox busy(view, prompter);
    for (auto _ : state) {
        if (!DBIntegrity(scale().db, prompter, busy))
            state.SkipWithError("integrity pass failed");
    }
}
void BM_CheckGradient(benchmark::State &state)
{
    YesPrompter prompter;
    for (auto _ : state) {
        if (!CheckGradient(scale().db, prompter, [](qint32) {}))
            state.SkipWithError("gradient check failed");
    }
}
BENCHMARK(BM_Integrity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckGradient)->Unit(benchmark::kMillisecond);

void exportShapes(benchmark::State &state, ShapeExportKind kind, const char *name)
{
    bench::SilentPrompter prompter;
    Scale &s = scale();
    ShapeExportContext ctx(prompter, s.db);
    ctx.projectPath = s.path;
    ctx.projectFolder = s.dir.path() + QLatin1Char('/');
    ctx.solutionPath = ctx.projectFolder;
    ctx.solutionName = QStringLiteral("SCALE");
    ctx.frame = ModelFrame{1.0, MapPoint{0, 0}};
    CFileName spec;
    spec.SetFileSpec(s.file(name) + QStringLiteral(".shp"));
    for (auto _ : state) {
        if (!ExportElementLayer(ctx, kind, spec, s.file(name) + QStringLiteral(".dbf")))
            state.SkipWithError("export failed");
    }
}
void BM_ExportShapeLinesinks(benchmark::State &state) { exportShapes(state, ShapeExportKind::LineSinks, "ls"); }
void BM_ExportShapeWells(benchmark::State &state) { exportShapes(state, ShapeExportKind::Wells, "wells"); }
BENCHMARK(BM_ExportShapeLinesinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportShapeWells)->Unit(benchmark::kMillisecond);

// Mode 3 of the vector exports: the elements.
void BM_ExportBlnElements(benchmark::State &state)
{
    bench::SilentPrompter prompter;
    const CadExportModel model = scale().cadModel();
    for (auto _ : state) {
        if (!writeBlnFile(3, scale().file("elements.bln"), model, prompter))
            state.SkipWithError("export failed");
    }
}
void BM_ExportDxfElements(benchmark::State &state)
{
    bench::SilentPrompter prompter;
    const CadExportModel model = scale().cadModel();
    for (auto _ : state) {
        if (!writeDxfDrawing(3, scale().file("elements.dxf"), model, prompter))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportBlnElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDxfElements)->Unit(benchmark::kMillisecond);

// The wells inside a window over a quarter of the model (about 25,000).
void BM_SelectWellsByArea(benchmark::State &state)
{
    const WorldWindow window{25000, 75000, 75000, 25000};
    for (auto _ : state) {
        const QList<std::int32_t> vids = pointElementsInWindow(scale().db, AreaKind::Wells, window);
        state.counters["wells"] = double(vids.size());
    }
}
BENCHMARK(BM_SelectWellsByArea)->Unit(benchmark::kMillisecond);

// Edit > Delete All > Discharge Specified Wells (90,000 wells and their
// vertices) on a fresh copy of the project each time.
void BM_DeleteAllDischargeWells(benchmark::State &state)
{
    YesPrompter prompter;
    const QString copy = scale().file("delete.qrn");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(scale().path, copy);
        Database db = Database::open(copy);
        state.ResumeTiming();
        state.counters["wells"] = DeleteAll_Click(4, db, prompter, {});
    }
}
BENCHMARK(BM_DeleteAllDischargeWells)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tools > Import > Wells: a file of 100,000 discharge-specified wells read
// into a copy of the scale project (200,000 wells after it).
void BM_ImportHundredThousandWells(benchmark::State &state)
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += QStringLiteral("%1,%2,-250,0.3,IW%3,50,10\r\n")
                     .arg(500 + (i % 300) * 330.5)
                     .arg(500 + (i / 300) * 290.25)
                     .arg(i)
                     .toLatin1();
    }
    YesPrompter prompter;
    NoBusy view;
    BusyBox busy(view, prompter);
    const WellScreenModel model{100.0, QStringLiteral("0"), {}};
    const QString copy = scale().file("import.qrn");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(scale().path, copy);
        Database db = Database::open(copy);
        state.ResumeTiming();
        const PointImportOutcome outcome = importPointFileBytes(db, prompter, &busy, PointFileKind::Wells, false,
                                                                QStringLiteral("wells.wl"), bytes, model);
        state.counters["wells"] = outcome.taken;
    }
}
BENCHMARK(BM_ImportHundredThousandWells)->Unit(benchmark::kMillisecond)->Iterations(2);

// Processing > Apply Analytic Elements on a 500 x 500 extract grid of 200 m
// cells over the whole model (the assignment, not its drawing): one vertex
// query per string.
void BM_ApplyElementsToGrid(benchmark::State &state)
{
    GridDialogValues v = GridDialogValues::defaults();
    v.boxes[BoxRows] = QStringLiteral("500");
    v.boxes[BoxColumns] = QStringLiteral("500");
    v.boxes[BoxRowSpacing] = QStringLiteral("200");
    v.boxes[BoxColumnSpacing] = QStringLiteral("200");
    v.boxes[BoxLowerLeftX] = QStringLiteral("0");
    v.boxes[BoxLowerLeftY] = QStringLiteral("0");
    v.boxes[BoxLayers] = QStringLiteral("3");
    v.boxes[BoxLayerThickness] = QStringLiteral("10");
    ExtractGrid grid = v.createGrid(0, 30);
    bench::SilentPrompter prompter;
    for (auto _ : state) {
        grid.emptyCellLists();
        GridApplyElements(scale().db, grid, 1.0, prompter, nullptr);
        state.counters["cells"] = double(grid.WellCells.size() + grid.RiverCells.size() + grid.DrainCells.size()
                                         + grid.HeadCells.size());
    }
}
BENCHMARK(BM_ApplyElementsToGrid)->Unit(benchmark::kMillisecond);

void BM_LoadModelElements(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(loadModelElements(scale().db));
}
BENCHMARK(BM_LoadModelElements)->Unit(benchmark::kMillisecond);

// The solve's write: loading, the command file, the result-table seeding.
void BM_WriteSolverInput(benchmark::State &state)
{
    Scale &s = scale();
    ModelParameters params = loadModelParameters(s.db);
    bench::SilentPrompter prompter;
    SolverWriteContext ctx;
    ctx.database = &s.db;
    ctx.solutionPath = s.dir.path() + QLatin1Char('/');
    ctx.solutionName = QStringLiteral("SCALE");
    ctx.viewWindow = kWholeModel;
    ctx.showIterations = false;
    SolverWriteServices services;
    services.prompter = &prompter;
    for (auto _ : state) {
        ctx.validGrid = ctx.validPath = false;
        if (!ModelWriteInputFile(1, false, false, params, ctx, services))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteSolverInput)->Unit(benchmark::kMillisecond);

void BM_ModAemDeck(benchmark::State &state)
{
    Scale &s = scale();
    const ModelParameters params = loadModelParameters(s.db);
    for (auto _ : state) {
        const ModAemInput input = loadModAemInput(s.db, params, kWholeModel, false, 100);
        benchmark::DoNotOptimize(writeModAemInput(input).size());
    }
}
BENCHMARK(BM_ModAemDeck)->Unit(benchmark::kMillisecond);

} // namespace
