// The schema upgrade of a large old project (every row of the element tables
// is converted, three tables are rebuilt), then the checks that follow every
// open.  Argument: the number of line-sink strings, inhomogeneities and test
// points; each string and inhomogeneity has ten vertices.

#include "SilentPrompter.h"
#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "db/maintenance/CheckGradient.h"
#include "db/maintenance/DbIntegrity.h"
#include "db/maintenance/DbUpdate.h"
#include "db/maintenance/OldVersionDatabase.h"
#include "base/BusyView.h"
#include "base/Prompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quarn;

using OkPrompter = quarn::bench::SilentPrompter;

// Busy messages go nowhere, so no time is spent on showing them.
class NoBusyView : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

// Adds 24 rows for each i: a string, an inhomogeneity, their 20 vertices, and a test point with
// its own vertex. With n = 1,000 that is 24,000 rows, all in one transaction.
void fill(const QString &file, int n)
{
    Database db = Database::open(file);
    Transaction tx(db);
    for (int i = 1; i <= n; ++i) {
        // The starting head is 10 for odd i and 1 for even i against an ending head of 5, so both
        // falling and rising strings occur.
        db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead, "
                                  "ScenResistance) VALUES (?, ?, ?, 5, '__NONE__')"),
                   {i, QStringLiteral("LS%1").arg(i), i % 2 ? 10 : 1});
        // Inhomogeneities take the PIDs after the strings', so their vertices stay apart: with n =
        // 1,000, strings have 1 to 1,000 and these 1,001 to 2,000.
        db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, ChangeK, ChangeB, Recharge, Porosity, "
                                  "AverageHead) VALUES (?, ?, 1, 0, 0.001, 0.2, -9999)"),
                   {n + i, QStringLiteral("IN%1").arg(i)});
        for (int k = 0; k < 10; ++k) {
            db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"), {i, k, k, i});
            db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"), {n + i, k, k, -i});
        }
        db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (-1, 0, ?, 0)"), {i});
        // The id is that of the vertex inserted just before, so no other insert may come between
        // the two.
        db.execute(QStringLiteral("INSERT INTO TestPoints (VID, ObsHead, Label) VALUES (?, 1, ?)"),
                   {db.lastInsertId(), QStringLiteral("Test point %1 of the network").arg(i)});
    }
    tx.commit();
}

void BM_UpgradeFrom100(benchmark::State &state)
{
    QTemporaryDir dir;
    OkPrompter prompter;
    NoBusyView view;
    BusyBox busy(view, prompter);
    int n = 0;
    for (auto _ : state) {
        // The upgrade changes the file, so each pass needs a fresh old project; making and filling
        // it is not timed.
        state.PauseTiming();
        const QString file = dir.filePath(QStringLiteral("p%1.qrn").arg(++n));
        createOldVersionDatabase(file, 100);
        fill(file, int(state.range(0)));
        state.ResumeTiming();
        // Must match the version given to createOldVersionDatabase above.
        int version = 100;
        {
            // The block closes the database before its file is removed. Opening and closing are
            // part of the timed span.
            Database db = Database::open(file);
            if (!DBUpdate(db, version, prompter, busy))
                state.SkipWithError("upgrade failed");
        }
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
}
// A fixed count, because each pass also pays for an untimed fill, 240,000 rows at the larger
// argument.
BENCHMARK(BM_UpgradeFrom100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChecksAtOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    OkPrompter prompter;
    NoBusyView view;
    BusyBox busy(view, prompter);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = dir.filePath(QStringLiteral("c%1.qrn").arg(++n));
        createOldVersionDatabase(file, 100);
        fill(file, int(state.range(0)));
        int version = 100;
        {
            Database db = Database::open(file);
            // The checks run on an upgraded project, and the upgrade falls in the paused part.
            DBUpdate(db, version, prompter, busy);
            state.ResumeTiming();
            CheckGradient(db, prompter, {});
            DBIntegrity(db, prompter, busy);
            // Paused before the block ends, so closing the database is not timed here.
            state.PauseTiming();
        }
        QFile::remove(file);
        // The timer must be running again when the pass ends, since the next one begins by pausing
        // it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChecksAtOpen)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
