// The command-file write against a real project database: a small project
// filled by SQL, written end to end, with the result tables, the prompts, the
// origin and the behaviour on failure.

#include "solver/input/ModelWriteInputFile.h"

#include "ScriptedPrompter.h"
#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "exchange/ExchangeLog.h"
#include "exchange/XmlExchangeKinds.h"
#include "exchange/XmlImportDecisions.h"
#include "base/BusyView.h"
#include "solver/input/IterationsPrompt.h"
#include "solver/input/SaveFileTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

// Title of the error box that the failing writes below show. The text of the box then names the
// routine in which the error was caught.
const QString kFailureTitle = QStringLiteral("Unhandled Error -- Contact the Authors");

// Stands in for the iterations dialog. It gives back the prepared answer and keeps each request,
// so the length of the list tells whether the writer asked at all.
class FakeIterations : public IterationsPromptView
{
public:
    IterationsPromptAnswer answer;
    QList<IterationsPromptRequest> asked;
    IterationsPromptAnswer ask(const IterationsPromptRequest &request) override
    {
        asked.append(request);
        return answer;
    }
};

// Logs the busy box as plain strings, a show as "text/width" and a hide as "hide", so that one
// list comparison checks calls, arguments and order together.
class RecordingBusy : public BusyView
{
public:
    QStringList calls;
    void showBusy(const QString &text, int width) override
    {
        calls << text + QLatin1Char('/') + QString::number(width);
    }
    void hideBusy() override { calls << QStringLiteral("hide"); }
};

// A save-file target whose device refuses every byte after the first `budget`.
class FailingTarget : public CommandFileTarget
{
public:
    explicit FailingTarget(qint64 budget)
        : mBudget(budget)
    {
    }

    QIODevice *open(const QString &path) override
    {
        // The inner target opens the real file and keeps its device; the wrapper just borrows that
        // pointer. Bytes that fit the budget therefore reach a real file, and the clean-up after a
        // failure has something to remove.
        mDevice.reset(new Limited(mInner.open(path), mBudget));
        mDevice->open(QIODevice::WriteOnly);
        return mDevice.get();
    }
    void commit() override { mInner.commit(); }
    // Commit and discard go to the real target, so the failure test checks the removal of an
    // actual partial file.
    void discard() override { mInner.discard(); }

private:
    class Limited : public QIODevice
    {
    public:
        Limited(QIODevice *inner, qint64 budget)
            : mInner(inner)
            , mBudget(budget)
        {
        }

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        // A block is taken whole or refused whole, and a refusal leaves the budget as it was. With
        // 700 bytes left, a block of 500 passes and leaves 200, after which a block of 300 fails.
        qint64 writeData(const char *data, qint64 size) override
        {
            if (size > mBudget) {
                // The writer quotes this text in its message, in the brackets after "Device I/O
                // error".
                setErrorString(QStringLiteral("No space left on device"));
                return -1;
            }
            mBudget -= size;
            return mInner->write(data, size);
        }

    private:
        QIODevice *mInner;
        qint64 mBudget;
    };

    SaveFileTarget mInner;
    // Declared after mInner and so destroyed before it: the wrapper holds a raw pointer to the
    // device that mInner opened.
    std::unique_ptr<Limited> mDevice;
    qint64 mBudget;
};

// Gives each test its own folder, project database and set of fakes. The order of the members
// matters: the folder comes first and is removed last, after the connection is closed, and the
// busy box comes after the view and the prompter it is built from.
class WriteInputFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString dbPath;
    Database project; // the open project's connection
    ModelParameters params;
    SolverWriteContext ctx;
    ScriptedPrompter prompter;
    FakeIterations iterations;
    RecordingBusy busyView;
    BusyBox busy { busyView, prompter };
    SolverWriteServices services;

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a folder that
        // could not be made.
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("demo.qrn"));
        createProjectDatabase(dbPath);
        project = Database::open(dbPath);
        ctx.database = &project;
        ctx.solutionPath = dir.path() + QLatin1Char('/');
        ctx.solutionName = QStringLiteral("DEMO");
        ctx.baseName = QStringLiteral("demo");
        // The window has two uses in the tests: its lower-left corner, 900 and 1900, is the origin
        // of a project without vertices, and a regrid writes it out relative to the origin.
        ctx.viewWindow = WorldWindow { .X1 = 900, .X2 = 1400, .Y2 = 2500, .Y1 = 1900 };
        services.prompter = &prompter;
        services.iterations = &iterations;
        // The output target stays at its default here. The test of a failing device is the one
        // that replaces it.
        services.busy = &busy;
    }

    // Works on a connection of its own, beside the open project's. The parameters already loaded
    // do not follow the change, so a test calls loadParams() afterwards when the writer is to see
    // it there.
    void sql(const QString &statement, const QVariantList &values = {})
    {
        Database db = Database::open(dbPath);
        db.execute(statement, values);
    }

    // Several statements on one connection in one transaction (one sync to disk).
    void sqlBatch(const QStringList &statements)
    {
        Database db = Database::open(dbPath);
        Transaction tx(db);
        for (const QString &statement : statements)
            db.execute(statement);
        tx.commit();
    }

    // Reads through a fresh connection, so it sees what the writer has committed and not what is
    // still pending on the project's connection.
    QVariant scalar(const QString &statement)
    {
        Database db = Database::open(dbPath);
        return db.scalar(statement);
    }

    // Takes a snapshot of the model row. A later change of the row leaves it stale, which the
    // prompt test uses on purpose.
    void loadParams()
    {
        Database db = Database::open(dbPath);
        params = loadModelParameters(db);
    }

    // The vertices span 1000 to 1300 in x and 2000 to 2400 in y, so a fresh origin is 1000, 2000.
    // The Seq values of the ditch are 100 and 200 rather than 1 and 2, which shows that the labels
    // take the stored number and not a position in the list.
    void fillProject()
    {
        // A well of each flag set, a drain, a routed stream, an open barrier, an
        // inhomogeneity, a lake, a piezometer, a particle and a flux line.
        sqlBatch({ "UPDATE Model SET AQBase = 10, AQThickness = '20', AQHydCond = 5, SOLVERIterations = 3, "
                   "CONTOURShow = 1, TRACECompute = 1",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (42, -1, 0, 1100, 2100)",
            "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (42, 'PW1', -1500, 0.5)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (43, 12, 100, 1000, 2000), (44, 12, 200, "
            "1300, 2400)",
            "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, Drain, StartingHead, EndingHead, "
            "Resistance, "
            "Width, Depth, AutoSWIZC) VALUES (12, 'Ditch', 1, 1, 150, 150, 2.5, 10, 1, 1)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (45, 13, 1, 1000, 2400), (46, 13, 2, 1100, "
            "2400)",
            "INSERT INTO NoFlowStrings (PID, Label, HydCond, Thickness, Porosity, BottomElevation, Closed) "
            "VALUES (13, 'Wall', 0.01, 1, 0.2, 5, 0)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (47, 14, 1, 1200, 2000), (48, 14, 2, 1300, "
            "2000), "
            "(49, 14, 3, 1300, 2100)",
            "INSERT INTO Inhomogeneities (PID, Label, ChangeK, HydCond) VALUES (14, 'Zone', 1, 50)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (50, -1, 0, 1200, 2200)",
            "INSERT INTO TestPoints (VID, Label, Type) VALUES (50, 'OBS1', 'Piezometer')",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (51, -1, 0, 1250, 2250), (52, -1, 0, 1150, "
            "2150)",
            "INSERT INTO Particles (VID, Elevation, SatdThick, Forward) VALUES (51, 12.5, 0, 0)",
            "INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified, NParticles, StartElev) "
            "VALUES (52, 'HW1', 160, 0.25, 1, 4, 15)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (53, 15, 1, 1010, 2010), (54, 15, 2, 1020, "
            "2010), "
            "(55, 15, 3, 1020, 2020)",
            "INSERT INTO Lakes (PID, Label, InterriorConductivity, StageTableFilename) VALUES (15, 'Pond', "
            "100, "
            "'pond.stg')",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (56, 16, 1, 1000, 2300), (57, 16, 2, 1100, "
            "2300), "
            "(58, 16, 3, 1300, 2300)",
            "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, Routing, StartingHead, EndingHead, "
            "EndStream, "
            "EndInflow, Resistance, Width, Depth, AutoSWIZC) VALUES (16, 'Creek', 1, 1, 160, 157, 1, 25, 1, "
            "5, "
            "0.5, 1)",
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (59, 17, 1, 1000, 2200), (60, 17, 2, 1300, "
            "2200)",
            "INSERT INTO FluxInspect (PID, Label) VALUES (17, 'Section')" });
        loadParams();
    }

    QStringList fileLines(const QString &name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // The text ends with a line break, so the split leaves an empty last piece, which is
        // dropped here. If the file could not be opened, the check above fails and the list comes
        // out empty.
        lines.removeLast();
        return lines;
    }

    // Returns the labels in rowid order, which is the order in which the writer added the rows, so
    // the tests can compare whole lists. The table name is joined into the text because SQL cannot
    // bind an identifier.
    QStringList labels(const QString &table)
    {
        Database db = Database::open(dbPath);
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT QuarnLabel FROM ") + table + QStringLiteral(" ORDER BY rowid"));
        QStringList out;
        for (; !rs.isEof(); rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }

    QStringList runFiles() const
    {
        // Hidden files are listed too, so a temporary file left behind under a hidden name would
        // also be noticed. The project database is taken out since it is there in every test.
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("demo.qrn"));
        return files;
    }
};

TEST_F(WriteInputFile, AStageTableNameGivenTwiceInAnExchangeFileNeverReachesTheCommandFile)
{
    // Each routed string names a stage table of a good name first and of a
    // bad one last (or turns into a lake or outlet stream after its name was
    // passed as that of a plain string): imported, the last would be written.
    fillProject();
    // The exchange file states the units the project itself uses, so a difference of units cannot
    // be the reason for a refusal.
    const QString units = scalar("SELECT ComputeMeters FROM Model").toBool() ? "Meters" : "Feet";
    const QString basemap = scalar("SELECT BasemapMeters FROM Model").toBool() ? "Meters" : "Feet";
    const char *const strings[] = {
        "<Label>Pond</Label><Lake>1</Lake><OutletTable>Pond_1</OutletTable><OutletTable>x;quit</OutletTable>",
        "<Label>Mere</Label><Lake>0</Lake><OutletTable>my lake</OutletTable><Lake>1</Lake>",
        "<Label>Brook</Label><OutletStream>0</OutletStream><OutletTable>../../etc/passwd</OutletTable>"
        "<OutletStream>-1</OutletStream>",
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<LinesinkStringFile version=\"1\"><ComputationalUnits>") +
        units + QStringLiteral("</ComputationalUnits><BasemapUnits>") + basemap + QStringLiteral("</BasemapUnits>");
    double y = 2050;
    for (const char *fields : strings) {
        // The call of arg() applies to the last literal alone, not to the text joined before it,
        // and it fills both places marked %1. The strings thus lie level at y = 2050, 2100 and
        // 2150.
        xml += QStringLiteral("<LinesinkString>") + QLatin1String(fields) +
            QStringLiteral("<HeadSpecified>1</HeadSpecified><Routing>1</Routing><StartingHead>160</StartingHead>"
                           "<EndingHead>158</EndingHead><Resistance>1</Resistance><Vertices><Vertex><X>1050</X><Y>%1</Y></Vertex><Vertex><X>1150</X>"
                           "<Y>%1</Y></Vertex></Vertices></LinesinkString>")
                .arg(y);
        y += 50;
    }
    xml += QStringLiteral("</LinesinkStringFile>\n");
    QFile file(dir.filePath(QStringLiteral("lakes.lss.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closing flushes the text to disk before the import opens the file by its name.
    file.close();

    ExchangeLog log;
    log.logInit(QStringLiteral("Summary:"));
    XmlImportContext import { project, prompter, log, QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/') };
    EXPECT_EQ(readExchangeFile(import, XmlKind::LinesinkStrings, ctx.solutionPath, QStringLiteral("lakes.lss.xml")), 0);
    // A repeated field costs the whole string, not just the second value. The message names the
    // field that is doubled: the table for the first string, the lake switch for the second and
    // the outlet switch for the third.
    EXPECT_EQ(log.text(ExchangeLog::Errors),
        QStringLiteral("Errors:\r\n"
                       "Did not import Linesink string 'Pond' because it holds the field OutletTable twice.\r\n"
                       "Did not import Linesink string 'Mere' because it holds the field Lake twice.\r\n"
                       "Did not import Linesink string 'Brook' because it holds the field OutletStream twice.\r\n"));

    ASSERT_TRUE(ModelWriteInputFile(1, false, false, params, ctx, services));
    QFile written(dir.filePath("DEMO.dat"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Without this check the absence tests below would also pass on an empty file.
    EXPECT_TRUE(bytes.contains("LS_000012_0200")) << "the command file holds the project's own strings";
    for (const char *bad : { "x;quit", "my lake", "../../etc/passwd" })
        EXPECT_FALSE(bytes.contains(bad)) << bad;
}

TEST_F(WriteInputFile, FreshSolveEndToEnd)
{
    fillProject();
    ASSERT_TRUE(ModelWriteInputFile(1, false, false, params, ctx, services));

    QFile written(dir.filePath("DEMO.dat"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(QUARN_TEST_DATA_DIR "/solver/input/project_solve.dat"));
    // With the environment variable set, the expected file is rewritten from this run, and the
    // comparison that follows then holds by construction. Without it the condition stops at its
    // first half and the file is not opened for writing.
    if (qEnvironmentVariableIsSet("QUARN_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
        golden.write(written.readAll());
        golden.close();
        // The first readAll() left the position at the end. Without the rewind the comparison
        // would read nothing from the written file.
        written.seek(0);
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
    EXPECT_EQ(runFiles(), QStringList({ "DEMO.dat" })); // no temporary file left

    // The origin is the lower-left corner of every vertex, stored for later writes.
    EXPECT_EQ(scalar("SELECT SOLVERX0 FROM Model").toDouble(), 1000);
    EXPECT_EQ(scalar("SELECT SOLVERY0 FROM Model").toDouble(), 2000);
    // Each head-specified string counts with the mean of its two end heads: 150 for the ditch,
    // (160 + 157) / 2 = 158.5 for the creek. The well with a specified head of 160 does not enter,
    // because strings come before wells.
    EXPECT_EQ(ctx.modelAvgHead, (150 + 158.5) / 2);
    EXPECT_EQ(ctx.errorLog, "error.log");
    EXPECT_EQ(ctx.messageLog, "message.log");
    EXPECT_EQ(ctx.echoLog, "echo.log");
    // A complete write sets both flags; the failure test clears them first and expects them to
    // stay false.
    EXPECT_TRUE(ctx.validGrid);
    EXPECT_TRUE(ctx.validPath);
    EXPECT_EQ(ctx.statusNote, "Contours: Heads");
    // There is no "hide" here: after a successful write the busy box stays up, and it is taken
    // down by the writer when the write fails.
    EXPECT_EQ(busyView.calls, QStringList({ "Writing Data to Solver.../2520" }));

    EXPECT_EQ(labels("WLResults"), QStringList({ "WL_000042", "WL_000052" }));
    // A linesink is labelled with the Seq of its end vertex, so the first vertex of a string gives
    // no row. The lake is not listed here.
    EXPECT_EQ(labels("LSResults"), QStringList({ "LS_000012_0200", "LS_000016_0002", "LS_000016_0003" }));
    // An open barrier of two vertices has one doublet, and this one is labelled with the Seq of
    // its start vertex, unlike a linesink.
    EXPECT_EQ(labels("NFResults"), QStringList({ "HB_000013_0001" }));
    EXPECT_EQ(labels("INResults"), QStringList({ "IN_000014_0001", "IN_000014_0002", "IN_000014_0003" }));
    EXPECT_EQ(
        scalar("SELECT SpecifiedHead FROM LSResults WHERE QuarnLabel = 'LS_000012_0200'").toDouble(), 150);
    // The result rows keep map coordinates; they are not shifted to the origin as the coordinates
    // in the command file are.
    EXPECT_EQ(
        scalar("SELECT X2 || ',' || Y2 || ',' || Label FROM LSResults WHERE QuarnLabel = 'LS_000012_0200'")
            .toString(),
        "1300.0,2400.0,Ditch");
    // The head is interpolated at the middle of the segment. The creek falls from 160 to 157 over
    // 300 units, and its second segment runs from x = 1100 to 1300, so the middle lies 200 units
    // along: 160 - 2 = 158.
    EXPECT_EQ(
        scalar("SELECT SpecifiedHead FROM LSResults WHERE QuarnLabel = 'LS_000016_0003'").toDouble(), 158);
    EXPECT_EQ(
        scalar(
            "SELECT SpecifiedHead || ',' || X || ',' || Label FROM WLResults WHERE QuarnLabel = 'WL_000052'")
            .toString(),
        "160.0,1150.0,HW1");
    EXPECT_EQ(scalar("SELECT Label FROM INResults WHERE QuarnLabel = 'IN_000014_0002'").toString(), "Zone");

    // A second solve replaces the rows rather than adding to them.
    ASSERT_TRUE(ModelWriteInputFile(1, false, false, params, ctx, services));
    EXPECT_EQ(labels("INResults").size(), 3);
    EXPECT_EQ(labels("WLResults").size(), 2);
}

TEST_F(WriteInputFile, TemplateAndRegridUseTheStoredOriginAndKeepTheResults)
{
    fillProject();
    // This solve stores the origin 1000, 2000 and fills the result tables, both of which the
    // template and the regrid below have to leave alone.
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    sql("UPDATE Vertices SET X = X - 500 WHERE VID = 42"); // the extents move; the solution's origin does not
    sql("UPDATE Model SET chkScenarioHydCond = 1, ScenHydCond = 'KAQ'");
    loadParams();

    ASSERT_TRUE(ModelWriteInputFile(4, true, false, params, ctx, services));
    const QStringList tpl = fileLines("DEMO.tpl");
    EXPECT_EQ(tpl[0], "ptf !");
    // An origin derived again would now have x = 600, the new place of well 42. The stored 1000
    // has to stay, or the template would not match the solution.
    EXPECT_EQ(tpl[12], " modelorigin  1000   2000   2 ");
    // The first line declares the exclamation mark as delimiter. Here it encloses the parameter
    // name, padded with underscores, in place of the conductivity of 5.
    EXPECT_EQ(tpl[16], " permeability !KAQ_________!");
    // Well 42 now lies at 600, 2100. Relative to the stored origin that is -400, 100.
    EXPECT_TRUE(tpl.contains("  -4.000000E+02 1.000000E+02 -1.50000E+03 5.00000E-01 WL_000042")
        || tpl.contains("  -4.000000E+02 1.000000E+02 -1.50000E+03 5.00000E-01 WL_000042"));
    EXPECT_EQ(labels("INResults").size(), 3); // a template seeds nothing and resets nothing
    EXPECT_EQ(busyView.calls, QStringList({ "Writing Data to Solver.../2520" })); // only the solve showed it

    ASSERT_TRUE(ModelWriteInputFile(3, true, false, params, ctx, services));
    EXPECT_EQ(ctx.errorLog, "error_gr.log");
    const QStringList regrid = fileLines("regrid.dat");
    // The window is the map view less the origin: 900 - 1000 = -100, 1900 - 2000 = -100, 1400 -
    // 1000 = 400 and 2500 - 2000 = 500.
    EXPECT_EQ(regrid.mid(11, 4),
        QStringList({ " layout ", " window -100.00 -100.00 400.00 500.00 ", " quit ", " load DEMO" }));
    // The rest of the file is compared to its end, so no element section and no solve line may
    // follow the load.
    EXPECT_EQ(regrid.mid(15), QStringList({ " time          0 ", " stop" }));
    EXPECT_TRUE(QFile::exists(dir.filePath("DEMO.dat")));
}

TEST_F(WriteInputFile, ReferenceHeadFromHeadSpecifiedElements)
{
    struct Case
    {
        QStringList statements;
        double expected;
    };
    // In the first case the strings have means of 15 and 40, which gives 27.5, and the well at 100
    // is left out. In the second there are no strings, so the wells give (100 + 120) / 2 = 110.
    const Case cases[] = {
        { { "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) VALUES (1, "
            "'A', 1, 10, 20)",
              "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) VALUES (2, "
              "'B', 1, 30, 50)",
              "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (7, -1, 0, 0, 0)",
              "INSERT INTO Wells (VID, Label, Head, HeadSpecified) VALUES (7, 'W', 100, 1)" },
            27.5 },
        { { "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (7, -1, 0, 0, 0), (8, -1, 0, 5, 5)",
              "INSERT INTO Wells (VID, Label, Head, HeadSpecified) VALUES (7, 'W', 100, 1)",
              "INSERT INTO Wells (VID, Label, Head, HeadSpecified) VALUES (8, 'X', 120, 1)" },
            110 },
    };
    for (const Case &c : cases) {
        // The tables are emptied first, or the strings of the first case would outrank the wells
        // of the second.
        sqlBatch(QStringList({ "DELETE FROM Wells", "DELETE FROM LinesinkStrings", "DELETE FROM Vertices" })
            + c.statements);
        loadParams();
        ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
        EXPECT_EQ(ctx.modelAvgHead, c.expected);
    }

    // Uniform flow brings its own reference head.
    sql("UPDATE Model SET UNIFLOWCompute = 1");
    loadParams();
    // No average of heads could give -1 here, so finding it again proves that the write did not
    // touch the value.
    ctx.modelAvgHead = -1;
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    EXPECT_EQ(ctx.modelAvgHead, -1);
}

// A fresh solve derives the origin as the map view does (the extents zoom and
// the project open use the same rule): all vertices on one point are widened
// by 1 before the uniform-flow reference point widens the extent.
TEST_F(WriteInputFile, FreshSolveOriginFollowsTheMapViewsExtents)
{
    struct Case
    {
        const char *what;
        QStringList statements;
        bool suppressTranslation;
        double x0;
        double y0;
    };
    // A single point at 1000, 2000 becomes 999 to 1001 by 1999 to 2001. The third case shows why
    // the order matters: the reference point then lowers y to 1990 and x stays 999. Taken first,
    // it would make the extent more than a point, nothing would be widened, and x would be 1000.
    const QList<Case> cases {
        { "no vertices: the map window", {}, false, 900, 1900 },
        { "one point, widened", { "INSERT INTO Vertices (PID, Seq, X, Y) VALUES (7, 1, 1000, 2000)" }, false, 999,
            1999 },
        { "widened, then the reference point",
            { "INSERT INTO Vertices (PID, Seq, X, Y) VALUES (7, 1, 1000, 2000)",
                "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 1990" },
            false, 999, 1990 },
        { "suppressed translation", { "INSERT INTO Vertices (PID, Seq, X, Y) VALUES (7, 1, 1000, 2000)" }, true, 0,
            0 },
    };
    // No head-specified element: the reference head falls back to the aquifer top, once.
    prompter.expectMessage("Warning",
        "No head-specified conditions exist.\rReference head will be set to aquifer top.", MsgButtons::Ok,
        MsgIcon::Exclamation, MsgAnswer::Ok);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Uniform flow is switched off before each case, since the third one turns it on and the
        // database is shared by all four.
        sqlBatch(QStringList({ "DELETE FROM Vertices", "UPDATE Model SET UNIFLOWCompute = 0" }) + c.statements);
        loadParams();
        ctx.suppressTranslation = c.suppressTranslation;
        ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
        EXPECT_EQ(ctx.originX, c.x0);
        EXPECT_EQ(ctx.originY, c.y0);
        // The origin goes to the model row as well as to the context, even when it is 0, 0,
        // because later writes read it from there.
        EXPECT_EQ(scalar("SELECT SOLVERX0 FROM Model").toDouble(), c.x0);
        EXPECT_EQ(scalar("SELECT SOLVERY0 FROM Model").toDouble(), c.y0);
    }
}

TEST_F(WriteInputFile, AquiferTopWarningOnceUntilTheValueChanges)
{
    sql("UPDATE Model SET AQBase = 10, AQThickness = '20'");
    loadParams();
    prompter.expectMessage("Warning",
        "No head-specified conditions exist.\rReference head will be set to aquifer top.", MsgButtons::Ok,
        MsgIcon::Exclamation, MsgAnswer::Ok);
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    // The aquifer top is base plus thickness, 10 + 20. The thickness is set as text and still has
    // to be added as a number.
    EXPECT_EQ(ctx.modelAvgHead, 30);
    // The context already holds 30 from the first write, and an unchanged value brings no new
    // warning.
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services)); // no second box
    EXPECT_TRUE(prompter.allPlayed());
}

TEST_F(WriteInputFile, IllegalWriteTypeWritesNothing)
{
    ctx.errorLog = QStringLiteral("before");
    for (int type : { 0, 6 }) {
        prompter.expectMessage("Illegal Parameter",
            "Illegal WriteType specified in ModelWriteInputFile.\rNo Input file has been written.",
            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(ModelWriteInputFile(type, false, false, params, ctx, services));
    }
    // The type is checked before anything else is set up: the log name from before the call is
    // still there, and no file was begun.
    EXPECT_EQ(ctx.errorLog, "before");
    EXPECT_TRUE(runFiles().isEmpty());
}

TEST_F(WriteInputFile, FailureMidFileLeavesNoCommandFileAndKeepsTheResults)
{
    fillProject();
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    // The file of the good write is removed and the flags and calls are reset, so whatever is
    // found afterwards comes from the failing write alone.
    QFile::remove(dir.filePath("DEMO.dat"));
    ctx.validGrid = false;
    ctx.validPath = false;
    busyView.calls.clear();

    // The device gives out in the middle of the element sections.
    FailingTarget failing(700);
    // The pointer leads to a local object, which is enough because the last write of the test runs
    // within its scope.
    services.target = &failing;
    prompter.expectMessage(kFailureTitle,
        "Unhandled error in ToolsWriteQuarnElements\rQUARN may have become unstable.  For best "
        "results, exit QUARN and restart\rIf the problem persists, contact the authors\rDevice I/O "
        "error (No space left on device)",
        MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    // More segments than the output buffer holds, so the device fails inside the sections.
    sqlBatch({ "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
               "INSERT INTO Vertices (PID, Seq, X, Y) SELECT 20, i, 1000 + i, 2000 FROM n",
        "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified) VALUES (20, 'Long', 0)" });
    EXPECT_FALSE(ModelWriteInputFile(1, false, false, params, ctx, services));
    EXPECT_TRUE(runFiles().isEmpty()) << qPrintable(runFiles().join(','));
    EXPECT_FALSE(ctx.validGrid);
    EXPECT_FALSE(ctx.validPath);
    // The failing write had the long string to add, yet the old rows are all that is left: neither
    // the clearing of the tables nor new rows survive a failure.
    EXPECT_EQ(labels("INResults").size(), 3); // the rows of the last complete write
    EXPECT_EQ(labels("LSResults").size(), 3);
    // The box opened for the write is taken down again on failure, in contrast to a successful
    // solve.
    EXPECT_EQ(busyView.calls, QStringList({ "Writing Data to Solver.../2520", "hide" }));
}

TEST_F(WriteInputFile, FailuresOutsideTheSectionsNameTheWriter)
{
    fillProject();
    // A folder that does not exist cannot take the file.
    ctx.solutionPath = dir.filePath("missing") + QLatin1Char('/');
    prompter.expectMessage(kFailureTitle,
        "Unhandled error in ModelWriteInputFile\rQUARN may have become unstable.  For best "
        "results, exit QUARN and restart\rIf the problem persists, contact the authors\rPath not "
        "found",
        MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    // The file cannot be opened, so no section has begun and the message names ModelWriteInputFile
    // instead of ToolsWriteQuarnElements.
    EXPECT_FALSE(ModelWriteInputFile(2, false, false, params, ctx, services));
}

TEST_F(WriteInputFile, ContinueIterationsReadAsWholeNumbers)
{
    fillProject();
    struct Case
    {
        const char *text;
        const char *solve; // the solve line, or null when the run fails
    };
    // The whole text has to be a number: blanks around it and an exponent are accepted, words
    // after it are not. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The
    // prompt's answer is read more loosely, as the last test shows.
    for (const Case &c : {Case{"4", " solve 4 "}, Case{"2.5", " solve 2 "}, Case{"3.5", " solve 4 "},
                          Case{"1e2", " solve 100 "}, Case{" 7 ", " solve 7 "}, Case{"abc", nullptr},
                          Case{"", nullptr}, Case{"5 more", nullptr}}) {
        ctx.continueIterations = QString::fromLatin1(c.text);
        if (!c.solve) {
            prompter.expectMessage(kFailureTitle,
                "Unhandled error in ModelWriteInputFile\rQUARN may have become unstable.  For best "
                "results, exit QUARN and restart\rIf the problem persists, contact the authors\rType mismatch",
                MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
            EXPECT_FALSE(ModelWriteInputFile(2, false, false, params, ctx, services)) << c.text;
            // A failed run must not go on to the file check, because DEMO.dat of an earlier case
            // is still in the folder.
            continue;
        }
        ASSERT_TRUE(ModelWriteInputFile(2, false, false, params, ctx, services)) << c.text;
        bool found = false;
        for (const QString &line : fileLines("DEMO.dat"))
            found = found || line.startsWith(QLatin1String(c.solve));
        EXPECT_TRUE(found) << c.text;
    }
}

TEST_F(WriteInputFile, NamesAndLabelsCannotReachOutsideTheirPlace)
{
    fillProject();
    const QString failure
        = QStringLiteral("Unhandled error in ModelWriteInputFile\rQUARN may have become unstable.  "
                         "For best results, exit QUARN and restart\rIf the problem persists, "
                         "contact the authors\r");
    // The name is refused even for a regrid, whose file is called regrid.dat, since it also goes
    // into the load line of that file.
    ctx.solutionName = QStringLiteral("../DEMO");
    prompter.expectMessage(kFailureTitle, failure + "Bad file name or number: ../DEMO", MsgButtons::Ok,
        MsgIcon::None, MsgAnswer::Ok);
    EXPECT_FALSE(ModelWriteInputFile(3, false, false, params, ctx, services));

    // A line break in a stored text would add a command of its own to the script.
    ctx.solutionName = QStringLiteral("DEMO");
    sql("UPDATE Lakes SET StageTableFilename = ?", { QStringLiteral("a\r\n stop") });
    // The message shows the value on one line: the break and the blank after it appear as a single
    // space, "a stop".
    prompter.expectMessage(kFailureTitle,
        "Unhandled error in ToolsWriteQuarnElements\rQUARN may have become unstable.  For best "
        "results, exit QUARN and restart\rIf the problem persists, contact the authors\rA line "
        "break inside a value cannot be written to the solver's command file: Lake "
        "1.00000E+02 .00000E+00 .00000E+00 .00000E+00 a stop LK_000015_0000",
        MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_FALSE(ModelWriteInputFile(1, false, false, params, ctx, services));
    EXPECT_TRUE(runFiles().isEmpty());
}

TEST_F(WriteInputFile, ElementFailureStopsTheWrite)
{
    fillProject();
    // The barriers elsewhere in these tests use 0 for open and 1 for closed. Another value is
    // refused with the label of the barrier rather than read as closed.
    sql("UPDATE NoFlowStrings SET Closed = 9");
    prompter.expectMessage(kFailureTitle,
        "Unhandled error in ToolsWriteQuarnElements\rQUARN may have become unstable.  For best "
        "results, exit QUARN and restart\rIf the problem persists, contact the authors\rBarrier "
        "Wall has the unknown kind 9.",
        MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_FALSE(ModelWriteInputFile(1, false, false, params, ctx, services));
    EXPECT_TRUE(runFiles().isEmpty());
    // The fault lies in a barrier, but no row is kept for the wells either: results are stored for
    // the whole write or not at all.
    EXPECT_TRUE(labels("WLResults").isEmpty());
}

TEST_F(WriteInputFile, RecommendedIterationsPrompt)
{
    fillProject(); // an inhomogeneity without its own base, a drain with resistance 2.5
    // A conjunctive model is asked to use at least 5 iterations, so a count of 4 is just low
    // enough to bring up the prompt.
    sql("UPDATE Model SET SOLVERIterations = 4, SOLVERConjunctive = 1");
    loadParams();

    iterations.answer = IterationsPromptAnswer { true, QStringLiteral("8"), false };
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    ASSERT_EQ(iterations.asked.size(), 1);
    EXPECT_EQ(iterations.asked[0].currentText, "4");
    EXPECT_EQ(iterations.asked[0].rule.number, 5);
    // The accepted answer has to arrive in three places: the loaded parameters, the model row and
    // the solve line.
    EXPECT_EQ(params.SOLVERIterations, 8);
    EXPECT_EQ(scalar("SELECT SOLVERIterations FROM Model").toInt(), 8);
    EXPECT_TRUE(fileLines("DEMO.dat").contains(" solve conjunctive 8 3 0 1"));

    // Continue and regrid writes, and an imported solution, never ask.  A
    // continue takes the switches its dialog has just stored in the row.
    sql("UPDATE Model SET SOLVERIterations = 1");
    loadParams();
    // The parameters are deliberately not loaded again. They do not hold these switches, so the 6
    // in the solve line below must come from the row.
    sql("UPDATE Model SET OuterIterationsFlag = 1, OuterIterations = 6, FastSolution = 1");
    ctx.continueIterations = QStringLiteral("4");
    ASSERT_TRUE(ModelWriteInputFile(2, true, false, params, ctx, services));
    EXPECT_TRUE(fileLines("DEMO.dat").contains(" solve conjunctive 4 6 0 0"));
    ASSERT_TRUE(ModelWriteInputFile(1, true, true, params, ctx, services));
    // The count is 1, well below 5, so a prompt would have been due had these kinds of write been
    // allowed to ask.
    EXPECT_EQ(iterations.asked.size(), 1);

    // Cancel keeps the count; "don't show" ends the prompts for the session.
    iterations.answer = IterationsPromptAnswer { false, QStringLiteral("8"), true };
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    EXPECT_EQ(params.SOLVERIterations, 1);
    EXPECT_FALSE(ctx.showIterations);
    ASSERT_TRUE(ModelWriteInputFile(1, true, false, params, ctx, services));
    // The second request is the cancelled one. The write after it asks nothing, although the count
    // is still 1.
    EXPECT_EQ(iterations.asked.size(), 2);
}

TEST(RecommendedIterations, Rules)
{
    struct Case
    {
        int current;
        bool conjunctive, ownBase, resistance;
        int expected; // 0: no prompt
    };
    // The strongest reason decides: 5 for a conjunctive model, else 3 for an inhomogeneity with
    // its own base, else 2 for a resistance. A prompt is due when the current count is below that
    // number, so 4 gives 5 while 5 gives none.
    const Case cases[] = { { 4, true, true, true, 5 }, { 5, true, true, true, 0 },
        { 2, false, true, true, 3 }, { 3, false, true, true, 0 }, { 1, false, false, true, 2 },
        { 2, false, false, true, 0 }, { 1, false, false, false, 0 } };
    for (const Case &c : cases) {
        const auto rule = recommendedIterations(c.current, c.conjunctive, c.ownBase, c.resistance);
        EXPECT_EQ(rule ? rule->number : 0, c.expected) << c.current;
    }
    // The sentence has a gap where the number belongs; the number itself is handed over separately
    // in the rule.
    const auto base = recommendedIterations(2, false, true, false);
    EXPECT_EQ(base->text,
        "For models containing inhomogeneities with base elevation different from default, it is "
        "recommended to use at least        iterations.");
    // The result is at least 1, and text without a leading number counts as 1 instead of failing.
    EXPECT_EQ(iterationsFromAnswer("0"), 1);
    EXPECT_EQ(iterationsFromAnswer("abc"), 1);
    EXPECT_EQ(iterationsFromAnswer("12 iterations"), 12);
    // Halves go to the even neighbour, as CLng rounds.
    EXPECT_EQ(iterationsFromAnswer("2.5"), 2);
    EXPECT_EQ(iterationsFromAnswer("3.5"), 4);
    // The half first goes to the even neighbour 0 and is then raised to the minimum of 1.
    EXPECT_EQ(iterationsFromAnswer("0.5"), 1);
}

} // namespace
