// Importing the extract file of a model with 5,000 line-sink segments (50
// strings of 100 segments, each routed into the next string), 200 wells,
// 100 piezometers and 20 flux lines into a project database.
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "base/Prompter.h"
#include "results/import/ResultImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace quarn;

// Stands in for the user so that an import can run unattended. A message is answered with Yes, and
// its text goes to stderr so that it shows up beside the timings. The other requests come back
// empty, as if the user had cancelled them.
class AnswerYes : public Prompter
{
public:
    MsgAnswer message(const MessageRequest &request) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        return MsgAnswer::Yes;
    }
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
};

// Pads the id to six digits and, when seq is zero or more, adds an underscore and seq padded to
// four: label("LS_", 3, 2) gives LS_000003_0002 and label("WL_", 10001) gives WL_010001. The
// default seq of -1 leaves the suffix off.
QString label(const char *prefix, int id, int seq = -1)
{
    QString text = QString::fromLatin1(prefix) + QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
    if (seq >= 0)
        text += QStringLiteral("_%1").arg(seq, 4, 10, QLatin1Char('0'));
    return text;
}

// Member order matters: db is destroyed before dir, so the connection is gone when the folder is
// removed. After buildProject the request holds a pointer to db, so the object has to stay where
// it is.
struct Project
{
    QTemporaryDir dir;
    Database db; // the open project's connection
    ResultImportRequest request;
};

// Writes the database rows and the extract text side by side from the same loops, so that a
// segment, well or piezometer has the same label in both.
void buildProject(Project &project, int strings, int segments)
{
    const QString dbPath = project.dir.filePath(QStringLiteral("bench.qrn"));
    createProjectDatabase(dbPath);
    Database db = Database::open(dbPath);
    QByteArray xtr = "* generated extract file\n";
    {
        // Groups all the inserts into one commit. The enclosing block ends the transaction before
        // the second connection is opened below.
        Transaction tx(db);
        xtr += "! head specified line sinks\n";
        for (int s = 1; s <= strings; ++s) {
            const QString name = QStringLiteral("Stream %1").arg(s);
            db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, Routing) VALUES (?, ?, 1)"),
                       {s, name});
            // Segment numbers start at 2, so 100 segments run from 2 to 101. The stream linkages
            // further down rely on this first and last number.
            for (int q = 2; q <= segments + 1; ++q) {
                const QString ls = label("LS_", s, q);
                db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                          "Discharge, CalculatedHead, Resistance) VALUES (?, ?, 0, 0, 0, 0, 10, 0, 0, 0)"),
                           {name, ls});
                // Each segment starts where the one before it ended: for s = 1, q = 2 runs from
                // (12, 50) to (13, 75) and q = 3 starts at (13, 75).
                xtr += QStringLiteral("  %1, %2, %3, %4, 1.0000000E+01, 1.0012345E+01, 1.2345678E+00, 2.0000000E+00, "
                                      "1.0000000E+00, 1.0000000E+00, 1.5000000E+02, 0.0000000E+00, 1.2000000E-02,%5\n")
                           .arg(s * 10.0 + q, 0, 'E', 7)
                           .arg(q * 25.0, 0, 'E', 7)
                           .arg(s * 10.0 + q + 1, 0, 'E', 7)
                           .arg(q * 25.0 + 25.0, 0, 'E', 7)
                           .arg(ls)
                           .toLatin1();
            }
        }
        xtr += "! discharge specified wells\n";
        // Ids start at 10001 here, 20001 for piezometers and 30001 for flux lines, which keeps the
        // number ranges apart. These counts are fixed and do not follow the function's parameters.
        for (int w = 1; w <= 200; ++w) {
            db.execute(QStringLiteral("INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, Discharge, "
                                      "Head) VALUES (?, ?, 0, 0, 0, 0, 0, 0)"),
                       {QStringLiteral("W%1").arg(w), label("WL_", 10000 + w)});
            xtr += QStringLiteral("  %1, 2.0000000E+02, 3.0000000E-01,-1.0000000E+03, 1.2500000E+01,%2\n")
                       .arg(w * 3.0, 0, 'E', 7)
                       .arg(label("WL_", 10000 + w))
                       .toLatin1();
        }
        for (int t = 1; t <= 100; ++t) {
            // The one number ties together the vertex, the test point and the label in the extract
            // text: t = 1 gives VID 20001 and TP_020001.
            const int vid = 20000 + t;
            db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)"), {vid, t, t});
            db.execute(QStringLiteral("INSERT INTO TestPoints (VID, ObsHead, Label, Type) VALUES (?, 12, ?, 'Piezometer')"),
                       {vid, QStringLiteral("P%1").arg(t)});
            // Prepending puts the piezometer lines ahead of all other text, even the heading line,
            // and in reverse order, with t = 100 first.
            xtr.prepend(QStringLiteral("@ %1, 1.0E+02, 1.0E+01, 2.0E-01, 1.0E+01,-1.0E+01, 0.0E+00, 0.0E+00, 1.2345E+01, "
                                       "0.0E+00, 0.0E+00, 1.0E-01, 0.0E+00, 0.0E+00,%2\n")
                            .arg(t * 10.0, 0, 'E', 3)
                            .arg(label("TP_", vid))
                            .toLatin1());
        }
        xtr += "! flux inspection lines\n";
        // Flux lines appear in the extract text alone; no row is inserted for them.
        for (int f = 1; f <= 20; ++f)
            xtr += QStringLiteral(" %1,-5.3775870E+02\n").arg(label("FL_", 30000 + f)).toLatin1();
        xtr += "! stream linkages\n";
        // Joins the last segment of a string to the first of the next, such as LS_000001_0101 to
        // LS_000002_0002. The loop stops one short because the last string has no successor, so 50
        // strings give 49 links.
        for (int s = 1; s < strings; ++s)
            xtr += QStringLiteral(" %1, %2\n").arg(label("LS_", s, segments + 1), label("LS_", s + 1, 2)).toLatin1();
        tx.commit();
    }
    // The file is flushed and closed when this object goes out of scope at the end of the
    // function, which is before the import reads it.
    QFile file(project.dir.filePath(QStringLiteral("bench.xtr")));
    file.open(QIODevice::WriteOnly);
    file.write(xtr);
    // The local connection ends with this function, so the project gets one of its own, opened
    // after the commit so that it sees the rows.
    project.db = Database::open(dbPath);
    project.request.database = &project.db;
    project.request.solutionFolder = project.dir.path();
    // Has to match the stem of bench.xtr written above.
    project.request.solutionName = QStringLiteral("bench");
    project.request.toWorld = ModelFrame{1.0, MapPoint{1000.0, 2000.0}};
}

// The project is built once, outside the timed loop. The passes share one database, so from the
// second on they import over what the earlier ones left there.
void BM_ImportFiveThousandSegments(benchmark::State &state)
{
    Project project;
    buildProject(project, 50, 100);
    AnswerYes prompter;
    for (auto _ : state) {
        const ResultImportResult result = ModelLoadQuarnResults(project.request, prompter, nullptr);
        // A failed import is reported as an error, so that its time is not taken for a valid
        // result.
        if (result.outcome != ResultImportOutcome::Loaded)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(result.recordsStored);
    }
}
// The fixed count keeps the library from calling the function again with growing counts, which
// would rebuild the project each time.
BENCHMARK(BM_ImportFiveThousandSegments)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
