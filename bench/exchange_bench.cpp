// The exchange files of a regional model: 1,000 line-sink strings of 20
// vertices each written as an XML exchange file and imported into a new
// project (schema validation, the decisions on every element, the rows),
// and a well file of 5,000 wells imported; a file of 40,000 horizontal
// barriers imported (the decisions on each element must not grow with the
// elements already in the table); an XML file whose label is 200 MB long and
// a well file whose one line is 200 MB long refused (time and the peak
// memory, which must not grow with the value: run each alone under
// /usr/bin/time -v with --benchmark_filter).
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "elements/VertexRecords.h"
#include "exchange/ExchangeLog.h"
#include "exchange/PointElementImport.h"
#include "exchange/XmlExchangeWriter.h"
#include "exchange/XmlImportDecisions.h"

#include "SilentPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quarn;

// Also the count that the export and the import must return for a run to pass.
constexpr int kStrings = 1000;
constexpr int kVertices = 20;

// Gives an empty project under a name that may be used again. The loops below call it on each pass
// with the same name, so the file of the pass before is removed first; that pass's Database has
// left its scope by then. With no such file the removal just fails and changes nothing.
Database newProject(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    createProjectDatabase(path);
    return Database::open(path);
}

// Fills the project with the strings that are exported, each a straight line of constant x. String
// 0 stands at x = 1,000 with y from 2,000 to 2,256.5, and the next string is 7.25 further on.
void addStrings(Database &db)
{
    bench::SilentPrompter prompter;
    // One transaction holds all 1,000 strings and 20,000 vertices, committed after the loop.
    Transaction tx(db);
    for (int s = 0; s < kStrings; ++s) {
        // The pid returned ties the string's row to the vertices added below.
        const int pid = ElemAddPolygon(db, false);
        db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead) VALUES (?, ?, 10, 9)"),
                   {pid, QStringLiteral("Stream %1").arg(s)});
        std::int32_t unused = 0;
        for (int v = 0; v < kVertices; ++v)
            ElemAddVertex(db, 1000.0 + s * 7.25, 2000.0 + v * 13.5, pid, 1 + 100 * v, unused, prompter);
    }
    tx.commit();
}

// The project is filled once, outside the loop; every pass writes the same file again.
void BM_XmlExportThousandStrings(benchmark::State &state)
{
    QTemporaryDir dir;
    Database db = newProject(dir, QStringLiteral("a.qrn"));
    addStrings(db);
    bench::SilentPrompter prompter;
    ExchangeLog log;
    for (auto _ : state) {
        log.logInit(QStringLiteral("Summary:"));
        if (writeExchangeFile(db, prompter, log, XmlKind::LinesinkStrings, dir.path() + QLatin1Char('/'),
                              QStringLiteral("s.lss.xml")) != kStrings)
            state.SkipWithError("export failed");
    }
}
// A fixed count keeps the library from choosing the number of passes itself.
BENCHMARK(BM_XmlExportThousandStrings)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file to import comes from the exporter itself, so this run needs a working export as well.
void BM_XmlImportThousandStrings(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        // A scope of its own closes the source project before the import is timed.
        Database db = newProject(dir, QStringLiteral("a.qrn"));
        addStrings(db);
        bench::SilentPrompter prompter;
        ExchangeLog log;
        log.logInit(QStringLiteral("Summary:"));
        writeExchangeFile(db, prompter, log, XmlKind::LinesinkStrings, dir.path() + QLatin1Char('/'),
                          QStringLiteral("s.lss.xml"));
    }
    QFile file(dir.filePath(QStringLiteral("s.lss.xml")));
    file.open(QIODevice::ReadOnly);
    // Held in memory, so reading the disk stays out of the time.
    const QByteArray bytes = file.readAll();
    bench::SilentPrompter prompter;
    ExchangeLog log;
    for (auto _ : state) {
        // Every pass imports into a new, empty project, and making it is not timed. The Database
        // is destroyed at the end of the pass with the clock running, so closing it is.
        state.PauseTiming();
        Database db = newProject(dir, QStringLiteral("b.qrn"));
        log.logInit(QStringLiteral("Summary:"));
        // The quotes join at compile time, so QUARN_BIN_DIR must be defined as a string literal.
        XmlImportContext ctx{db, prompter, log, QStringLiteral(QUARN_BIN_DIR "/")};
        state.ResumeTiming();
        if (readExchangeBytes(ctx, XmlKind::LinesinkStrings, dir.filePath(QStringLiteral("s.lss.xml")), bytes)
            != kStrings)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_XmlImportThousandStrings)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 and 40,000 barriers of two vertices each, labels all different,
// read from the file (the streamed length check, the schema, the decisions,
// the rows): four times the elements must take about four times as long.
void BM_XmlImportBarriers(benchmark::State &state)
{
    // 10,000 or 40,000, from the Arg() values of the registration.
    const int kBarriers = int(state.range(0));
    QTemporaryDir dir;
    {
        QByteArray text = "<?xml version=\"1.0\"?>\n<HorizontalBarriersFile version=\"1\">"
                          "<ComputationalUnits>Meters</ComputationalUnits><BasemapUnits>Meters</BasemapUnits>\n";
        // The barriers stand 25 apart in rows of 200, each 10 long. %3 occurs twice, so one value
        // gives both ends the same y. Barrier 201 runs from (1025, 2025) to (1035, 2025).
        for (int i = 0; i < kBarriers; ++i)
            text += QStringLiteral("<HorizontalBarrier><Label>Wall %1</Label><HydCond>0.5</HydCond>"
                                   "<Thickness>1</Thickness><Vertices><Vertex><X>%2</X><Y>%3</Y></Vertex>"
                                   "<Vertex><X>%4</X><Y>%3</Y></Vertex></Vertices></HorizontalBarrier>\n")
                        .arg(i)
                        .arg(1000.0 + (i % 200) * 25.0)
                        .arg(2000.0 + (i / 200) * 25.0)
                        .arg(1010.0 + (i % 200) * 25.0)
                        .toUtf8();
        text += "</HorizontalBarriersFile>\n";
        // The file object ends with this scope, which flushes and closes the file before the
        // import opens it.
        QFile file(dir.filePath(QStringLiteral("b.brr.xml")));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    bench::SilentPrompter prompter;
    ExchangeLog log;
    for (auto _ : state) {
        state.PauseTiming();
        Database db = newProject(dir, QStringLiteral("c.qrn"));
        log.logInit(QStringLiteral("Summary:"));
        XmlImportContext ctx{db, prompter, log, QStringLiteral(QUARN_BIN_DIR "/")};
        state.ResumeTiming();
        // Unlike the run over strings, this takes the folder and name, so reading the file is part
        // of the time.
        if (readExchangeFile(ctx, XmlKind::Barriers, dir.path() + QLatin1Char('/'), QStringLiteral("b.brr.xml"))
            != kBarriers)
            state.SkipWithError("import failed");
    }
}
// One pass per size; the two times are meant to be compared with each other.
BENCHMARK(BM_XmlImportBarriers)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A file of 200 MB, the start given, then the byte `fill`, then the end.
QString writeHugeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &start, char fill,
                      const QByteArray &end)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(start);
    // One block of 1 MiB written 200 times gives 209,715,200 bytes without holding them all in
    // memory, which would raise the peak this benchmark is there to show.
    const QByteArray block(1 << 20, fill);
    for (int i = 0; i < 200; ++i)
        file.write(block);
    file.write(end);
    // The full path. The file is closed when the object goes out of scope on return.
    return file.fileName();
}

void BM_XmlRefuseTwoHundredMegabyteLabel(benchmark::State &state)
{
    QTemporaryDir dir;
    // The start leaves the Label element open and the end closes it, so the fill becomes the
    // label's text and the XML stays well formed.
    writeHugeFile(dir, QStringLiteral("h.brr.xml"),
                  "<?xml version=\"1.0\"?>\n<HorizontalBarriersFile version=\"1\"><HorizontalBarrier><Label>", 'h',
                  "</Label></HorizontalBarrier></HorizontalBarriersFile>\n");
    bench::SilentPrompter prompter;
    ExchangeLog log;
    for (auto _ : state) {
        state.PauseTiming();
        Database db = newProject(dir, QStringLiteral("h.qrn"));
        log.logInit(QStringLiteral("Summary:"));
        XmlImportContext ctx{db, prompter, log, QStringLiteral(QUARN_BIN_DIR "/")};
        state.ResumeTiming();
        // A refusal means no element taken and exactly one error in the log. The count of 0 alone
        // would not show that an error was reported.
        if (readExchangeFile(ctx, XmlKind::Barriers, dir.path() + QLatin1Char('/'), QStringLiteral("h.brr.xml")) != 0
            || log.count(ExchangeLog::Errors) != 1)
            state.SkipWithError("not refused");
    }
}
BENCHMARK(BM_XmlRefuseTwoHundredMegabyteLabel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The counterpart for the well file, with the long value in a line instead of an element.
void BM_WellFileRefuseTwoHundredMegabyteLine(benchmark::State &state)
{
    QTemporaryDir dir;
    // The first line is a complete well, and the fill is the last field of the second. The import
    // must still end as refused, although it begins with a good line.
    const QString path = writeHugeFile(dir, QStringLiteral("h.wl"), "1,1,1,1,W1\r\n1,1,1,1,", 'w', "\r\n");
    bench::SilentPrompter prompter;
    WellScreenModel model{100.0, QStringLiteral("0"), {}};
    for (auto _ : state) {
        state.PauseTiming();
        Database db = newProject(dir, QStringLiteral("h.qrn"));
        state.ResumeTiming();
        if (importPointFile(db, prompter, nullptr, PointFileKind::Wells, false, path, model).end
            != PointImportOutcome::End::Refused)
            state.SkipWithError("not refused");
    }
}
BENCHMARK(BM_WellFileRefuseTwoHundredMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lets the import run with a real BusyBox while nothing is drawn, so no display work enters the
// time.
class NoBusy : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

void BM_WellFileFiveThousandWells(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // Positions fill a grid of 100 by 50, so no two wells coincide: well 0 is at (1000, 2000) and
    // well 4999 at (1099, 2049). The labels differ too, W0 to W4999.
    for (int i = 0; i < 5000; ++i)
        bytes += QStringLiteral("%1,%2,-250,0.3,W%3,50,10\r\n").arg(1000 + i % 100).arg(2000 + i / 100).arg(i).toLatin1();
    bench::SilentPrompter prompter;
    NoBusy view;
    BusyBox busy(view, prompter);
    WellScreenModel model{100.0, QStringLiteral("0"), {}};
    for (auto _ : state) {
        state.PauseTiming();
        Database db = newProject(dir, QStringLiteral("w.qrn"));
        state.ResumeTiming();
        // The wells come from memory; w.wl is only a name passed along, and no such file is
        // written here.
        const PointImportOutcome outcome = importPointFileBytes(db, prompter, &busy, PointFileKind::Wells, false,
                                                                QStringLiteral("w.wl"), bytes, model);
        // Every line has to be taken; a single well left out fails the run.
        if (outcome.taken != 5000)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_WellFileFiveThousandWells)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
