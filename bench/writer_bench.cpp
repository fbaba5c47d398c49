// Writing the solver command file of a large model: 5,000 line-sink segments
// (100 strings of 51 vertices) and 1,000 wells.  Two figures: the text alone
// from records in memory, and the whole write from the project database
// (loading, text, result-table seeding, atomic file commit).

#include "SilentPrompter.h"
#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "solver/input/CommandFileText.h"
#include "solver/input/ModelWriteInputFile.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quarn;

namespace {

constexpr int kStrings = 100;
constexpr int kVerticesPerString = 51;
constexpr int kWells = 1000;

// Builds the same model on each call, without random numbers. BM_CommandText uses it directly and
// BM_ModelWriteInputFile through fillProject, so the two figures can be compared.
ModelElements largeModel()
{
    ModelElements e;
    for (int s = 0; s < kStrings; ++s) {
        LinesinkRecord ls;
        ls.PID = s + 1;
        ls.Label = QStringLiteral("LS%1").arg(s);
        ls.HeadSpecified = s % 2;
        ls.StartingHead = 100;
        ls.EndingHead = 90;
        ls.Resistance = 1;
        // Each string is a level line from X 1000 to 1500, 25 above the one before, and its Seq
        // runs from 1 to 51. The VID stays 0, and fillProject leaves it out of its insert.
        for (int v = 0; v < kVerticesPerString; ++v)
            ls.vertices.append(VertexRecord { 0, v + 1, 1000.0 + v * 10.0, 2000.0 + s * 25.0 });
        e.linesinks.append(ls);
    }
    for (int w = 0; w < kWells; ++w) {
        WellRecord well;
        // The wells bring their own VIDs into the Vertices table, where the 5,100 string vertices
        // are inserted without one; starting at 100000 leaves the low numbers free.
        well.VID = 100000 + w;
        well.Label = QStringLiteral("W%1").arg(w);
        // There are 40 wells to a row: well 85 lies at X = 1000 + 5 * 12.5 = 1062.5 and Y = 2000 +
        // 2 * 12.5 = 2025.
        well.X = 1000 + (w % 40) * 12.5;
        well.Y = 2000 + (w / 40) * 12.5;
        well.Head = -250;
        well.HeadSpecified = w % 3 == 0 ? 1 : 0;
        e.wells.append(well);
    }
    return e;
}

void BM_CommandText(benchmark::State &state)
{
    const ModelElements elements = largeModel();
    ModelParameters params;
    CommandFileInput input;
    // The input holds pointers, so params and elements must live as long as it does.
    input.params = &params;
    input.elements = &elements;
    input.solutionName = QStringLiteral("BIG");
    // Designated initializers have to follow the order of declaration, hence Y2 before Y1.
    input.window = WorldWindow { .X1 = 0, .X2 = 3000, .Y2 = 5000, .Y1 = 0 };
    for (auto _ : state) {
        // The buffer, flags and rows are new in each pass, so no pass adds to the output of the
        // last.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        RequestFlags flags;
        SeededResults rows;
        {
            // The scope destroys the output before the buffer is measured, so that text it might
            // still hold is counted.
            CommandOutput out(&buffer);
            writeCommandText(out, input, flags, &rows);
        }
        benchmark::DoNotOptimize(buffer.data().size());
        state.counters["bytes"] = double(buffer.data().size());
    }
}
BENCHMARK(BM_CommandText)->Unit(benchmark::kMillisecond);

using quarn::bench::SilentPrompter;

// Stores largeModel() in a project whose tables must already exist. The connection closes on
// return, before the benchmark opens its own.
void fillProject(const QString &path)
{
    const ModelElements e = largeModel();
    Database db = Database::open(path);
    // One commit covers the 7,200 inserts: 100 strings, 5,100 string vertices and two rows for
    // each of the 1,000 wells.
    Transaction tx(db);
    for (const LinesinkRecord &ls : e.linesinks) {
        db.execute(QStringLiteral(
                       "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, "
                       "Resistance) VALUES (?, ?, ?, ?, ?, ?)"),
            { ls.PID, ls.Label, ls.HeadSpecified, ls.StartingHead, ls.EndingHead, ls.Resistance });
        for (const VertexRecord &v : ls.vertices)
            db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"),
                { ls.PID, v.Seq, v.X, v.Y });
    }
    for (const WellRecord &w : e.wells) {
        db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)"),
            { w.VID, w.X, w.Y });
        db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head, HeadSpecified) VALUES (?, ?, ?, ?)"),
            { w.VID, w.Label, w.Head, w.HeadSpecified });
    }
    tx.commit();
}

void BM_ModelWriteInputFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.qrn"));
    createProjectDatabase(path);
    fillProject(path);
    ModelParameters params;
    {
        // The parameters are read once, outside the timing, and this connection closes before the
        // one used for the writes opens.
        Database db = Database::open(path);
        params = loadModelParameters(db);
    }
    SilentPrompter prompter;
    Database project = Database::open(path);
    SolverWriteContext ctx;
    ctx.database = &project;
    ctx.solutionPath = dir.path() + QLatin1Char('/');
    ctx.solutionName = QStringLiteral("BIG");
    ctx.viewWindow = WorldWindow { .X1 = 0, .X2 = 3000, .Y2 = 5000, .Y1 = 0 };
    ctx.showIterations = false;
    SolverWriteServices services;
    services.prompter = &prompter;
    for (auto _ : state) {
        // The context is reused, so both flags are cleared to start each write from the same
        // state.
        ctx.validGrid = ctx.validPath = false;
        if (!ModelWriteInputFile(1, false, false, params, ctx, services))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_ModelWriteInputFile)->Unit(benchmark::kMillisecond);

} // namespace
