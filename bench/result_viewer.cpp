// The result tables window on a table of 10,000 line-sink segments: choosing
// View > Linesinks reads the table, fills the grid and sizes its columns
// (aim: under 0.3 s).

#include "SilentPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "results/import/ResultViewerState.h"
#include "results/import/gui/ResultViewer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quarn;

namespace {

constexpr int kSegments = 10000;

// dir is declared first so that it is destroyed last, after the connection to the database inside
// it has gone.
struct Results
{
    QTemporaryDir dir;
    Database db;
};

// Creates and fills the project on the first call and hands the same one to both benchmarks, which
// call it before their timed loops.
Results &results()
{
    static Results r;
    // An open connection is the sign that an earlier call has already filled the table.
    if (r.db.isOpen())
        return r;
    const QString path = r.dir.filePath(QStringLiteral("results.qrn"));
    createProjectDatabase(path);
    r.db = Database::open(path);
    Database &db = r.db;
    {
        Transaction tx(db);
        // One statement is prepared and run again for each row, with only the ten varying values
        // bound. Width, Resistance and the other constants are part of the SQL.
        SqlQuery row(db, QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                        "Discharge, CalculatedHead, Width, Resistance, Depth, BaseFlow, "
                                        "OverlandFlow, Error) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 1, 0, 0, 0, ?)"));
        for (int i = 0; i < kSegments; ++i) {
            // Two segments to a string, numbered 2 and 3: i = 3 gives string 2 and the label
            // LS_000002_0003, and the last row belongs to string 5000.
            const int string = i / 2 + 1;
            row.bind(1, QStringLiteral("Stream %1").arg(string));
            row.bind(2, QStringLiteral("LS_%1_%2").arg(string, 6, 10, QLatin1Char('0')).arg(i % 2 + 2, 4, 10,
                                                                                             QLatin1Char('0')));
            row.bind(3, 512345.25 + i * 13.7);
            row.bind(4, 4201234.56789 - i * 7.3);
            row.bind(5, 512345.25 + i * 13.7 + 40.125);
            row.bind(6, 4201234.56789 - i * 7.3 + 11.5);
            row.bind(7, 100.0 - i * 0.001);
            row.bind(8, -0.0123456789 * (i % 17 + 1));
            row.bind(9, 99.87654321 - i * 0.001);
            row.bind(10, 1e-7 * i);
            row.run();
        }
        tx.commit();
    }
    return r;
}

// The table read alone, as the window reads it.
void BM_ReadLinesinkTable(benchmark::State &state)
{
    Database &db = results().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(readResultTable(db, 1).rows.size());
}
BENCHMARK(BM_ReadLinesinkTable)->Unit(benchmark::kMillisecond);

// Times the whole path from choosing the table to a painted grid. The viewer is shown first
// because Qt ignores repaint() on a hidden widget.
void BM_ChooseLinesinkTable(benchmark::State &state)
{
    bench::SilentPrompter prompter;
    ResultViewer viewer(results().db, prompter);
    viewer.show();
    for (auto _ : state) {
        // Switches to another table with the clock stopped, so that choosing table 1 is a real
        // change in each pass and leftover events are not counted.
        state.PauseTiming();
        viewer.chooseTable(0);
        QApplication::processEvents();
        state.ResumeTiming();
        viewer.chooseTable(1);
        // The grid painted with its first rows, as the user sees it.
        viewer.repaint();
        // Runs the events still queued by the change while the clock is on, so that their cost is
        // included.
        QApplication::processEvents();
    }
    state.counters["rows"] = kSegments;
}
BENCHMARK(BM_ChooseLinesinkTable)->Unit(benchmark::kMillisecond);

} // namespace

// A main of its own is needed because widgets require a QApplication, which has to exist before
// the benchmarks run.
int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is constructed, so this has to come first.
    // A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
