// Creating a new project database: all tables, rule triggers, indexes and the
// first rows, written to a real file.  Run with --benchmark_repetitions=N to
// see the median.

#include "db/Database.h"
#include "db/NewDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_NewProjectDatabase(benchmark::State &state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString file = dir.filePath(QStringLiteral("p%1.qrn").arg(++n));
        quarn::createProjectDatabase(file);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewProjectDatabase)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// Opening a project and reading its schema back, as the upgrade and the
// viewer do.
void BM_OpenAndReadSchema(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.qrn"));
    quarn::createProjectDatabase(file);
    for (auto _ : state) {
        quarn::Database db = quarn::Database::open(file);
        int fields = 0;
        for (const QString &table : db.tableNames())
            fields += int(db.tableDef(table).fields.size());
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_OpenAndReadSchema)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Adding rows through a record set, as a result import does.
void BM_AddRowsThroughRecordset(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.qrn"));
    quarn::createProjectDatabase(file);
    quarn::Database db = quarn::Database::open(file);
    for (auto _ : state) {
        db.beginTransaction();
        quarn::Recordset rs = db.openTable(QStringLiteral("Vertices"));
        for (int i = 0; i < 1000; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("PID"), 7);
            rs.setValue(QStringLiteral("Seq"), i);
            rs.setValue(QStringLiteral("X"), i * 0.5);
            rs.setValue(QStringLiteral("Y"), i * 0.25);
            rs.update();
        }
        db.rollback();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AddRowsThroughRecordset)->Unit(benchmark::kMillisecond);

// The bound Vertices set of the main window: find the first vertex of a
// string by "PID=<n>" among 20,000 vertices (200 strings of 100).
void BM_FindFirstVertexOfString(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.qrn"));
    quarn::createProjectDatabase(file);
    quarn::Database db = quarn::Database::open(file);
    db.beginTransaction();
    for (int i = 0; i < 20000; ++i)
        db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"),
                   {i / 100 + 1, i % 100, i * 1.0, i * 2.0});
    db.commit();
    quarn::Recordset vertices = db.openRecordset(QStringLiteral("select * from Vertices;"));
    int pid = 0;
    for (auto _ : state) {
        pid = pid % 200 + 1;
        benchmark::DoNotOptimize(vertices.findFirst(QStringLiteral("PID=%1").arg(pid)));
    }
}
BENCHMARK(BM_FindFirstVertexOfString)->Unit(benchmark::kMicrosecond);

} // namespace
