// The point queries against the real solver on a solved small project, and
// against stand-in solvers that fail.

#include "RunFixture.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/TextHelpers.h"
#include "solver/run/InstantInspector.h"
#include "solver/run/LeakageCheck.h"
#include "solver/run/RunFiles.h"
#include "solver/run/StreamlineTrace.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Answers every box with its first button and keeps it.
class RecordingPrompter : public ScriptedPrompter
{
public:
    // Takes the place of the scripted check, so an unforeseen box does not fail here by itself.
    // The tests look at the number and the texts of the kept requests instead. Ok is returned
    // whatever buttons the request names.
    MsgAnswer message(const MessageRequest &request) override
    {
        boxes << request;
        return MsgAnswer::Ok;
    }
    // In the order shown. The list grows until a test clears it.
    QList<MessageRequest> boxes;
};

// Returns the first line of a box text that begins with start, or a null string if there is none.
// The text is split at "\r", which is how the boxes part their lines.
QString line(const QString &text, const QString &start)
{
    for (const QString &l : text.split(QLatin1Char('\r')))
        if (l.startsWith(start))
            return l;
    return QString();
}

} // namespace

class PointQueries : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        mQuery.prompter = &mBoxes;
        mQuery.runner = &mRunner;
        mQuery.busy = &mBusy;
    }

    // Must stay a void function, because FAIL() and ASSERT_EQ() return without a value.
    void solveWithRealSolver()
    {
        if (!QFile::exists(QStringLiteral(QUARN_BIN_DIR "/quarn1")))
            FAIL() << "quarn1 must be built beside the tests";
        // Has to come before the solve, and it holds for the queries that follow, so they start
        // the same real solver.
        setProgramFolderOverride(QStringLiteral(QUARN_BIN_DIR));
        fillModel();
        ASSERT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    }

    ModelFrame frame() { return storedModelFrame(mProject, mSession.params.basemapConvert()); }

    // The files of the solution folder but the ones the solve left.
    QStringList leftOver(const QStringList &before)
    {
        // Names alone are compared, so the result holds the files that have been added since
        // before was taken.
        QStringList now = QDir(mSession.runFolder).entryList(QDir::Files);
        for (const QString &name : before)
            now.removeAll(name);
        return now;
    }

    RecordingPrompter mBoxes;
    PointQueryServices mQuery;
};

TEST_F(PointQueries, InspectorAgreesWithTheExtractAtATestPoint)
{
    solveWithRealSolver();
    const QStringList before = QDir(mSession.runFolder).entryList(QDir::Files);

    // The test point's record of the solve's extract file.
    const ModelFrame f = frame();
    // The expected values are not written out in the test. They come from the record that the
    // solve itself extracted at this point, and the query has to reproduce them.
    const QStringList xtr = readTextLines(findRunFile(mSession.runFolder, QStringLiteral("basefile.xtr")));
    InspectRecords solved;
    for (const QString &l : xtr) {
        if (!l.startsWith(QLatin1Char('@')))
            continue;
        QStringList fields;
        // At least 15 fields mark a full record; an interface record has three. Fields 1 and 2 are
        // x and y in model coordinates, so they are turned into map units before they are compared
        // with the point 1300, 2300.
        if (ParseString(l.mid(1), fields, QStringLiteral(",")) >= 15
            && std::abs(MToW_X(f, leadingNumber(fields.at(1))) - 1300) < 1e-3
            && std::abs(MToW_Y(f, leadingNumber(fields.at(2))) - 2300) < 1e-3)
            solved = readInspectRecords({l}, f, mBoxes);
    }
    ASSERT_EQ(solved.full.size(), 1u) << "no record of the test point";

    InspectRequest request;
    request.elevation = 5;
    EXPECT_EQ(ModelInspectResults(1300, 2300, request, mSession, mQuery), InspectOutcome::Shown);
    // An ASSERT, because front() on an empty list is not allowed.
    ASSERT_EQ(mBoxes.boxes.size(), 1);
    const MessageRequest &box = mBoxes.boxes.front();
    EXPECT_EQ(box.title, QStringLiteral("Model Results"));
    EXPECT_EQ(box.icon, MsgIcon::Information);
    // Made by the same function that fills the box, so a difference in a line comes from the
    // values and not from their formatting.
    const QString expected = modelResultsText(solved.full.front(), false, 0, false);
    for (const char *start : {"X ", "Y ", "Head", "Velocity (X)", "Velocity (Y)", "Conductivity", "Porosity"})
        EXPECT_EQ(line(box.text, QString::fromLatin1(start)), line(expected, QString::fromLatin1(start))) << start;
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\rAll data are in computational units, except\r"
                                                 "the x,y-coordinates, which are in map units.")));
    // The query's files are gone; the solution's are untouched.
    EXPECT_EQ(leftOver(before), QStringList());
}

TEST_F(PointQueries, IntegrityCheckOfTheRealSolver)
{
    solveWithRealSolver();
    InspectRequest request;
    request.elevation = 0;
    request.stepSize = 1;
    request.integrityCheck = true;
    std::optional<IntegrityValues> shown;
    // The integrity values are handed out through this function and not through a box; the usual
    // results box still appears once beside it.
    request.showIntegrity = [&shown](const IntegrityValues &v) { shown = v; };
    EXPECT_EQ(ModelInspectResults(1250, 2400, request, mSession, mQuery), InspectOutcome::Shown);
    ASSERT_TRUE(shown);
    // The solver's velocities agree with its own heads' differences.
    EXPECT_NEAR(shown->VxNum, shown->VxAnyl, 1e-3 * std::max(1.0, std::abs(shown->VxAnyl)));
    // The tolerance is one part in a thousand of the velocity, but never below 1e-3. A velocity of
    // 5 may differ by 0.005, one of 0.2 by 0.001, so that values near zero are not held to an
    // impossible margin.
    EXPECT_NEAR(shown->VyNum, shown->VyAnyl, 1e-3 * std::max(1.0, std::abs(shown->VyAnyl)));
    EXPECT_EQ(mBoxes.boxes.size(), 1);
}

TEST_F(PointQueries, TracedStreamlineEndsAtTheWellItStartedBeside)
{
    solveWithRealSolver();
    // The solve has already left pathlines in this file. Its bytes are kept to show that the trace
    // adds to them and changes none.
    const QString pth = findRunFile(mSession.runFolder, QStringLiteral("basefile.PTH"));
    const QByteArray old = readFile(pth);

    // The solve has filled this list too; cleared, it holds just the calls of the trace.
    mBusyView.calls.clear();
    TraceRequest request;
    request.elevation = 0;
    request.viewWindow = mSession.write.viewWindow;
    request.maxTimeText = QStringLiteral("36500");
    request.stepText = QStringLiteral("1");
    EXPECT_EQ(ModelTraceOneStreamline(1206, 2250, request, mSession, mQuery), TraceOutcome::Traced);
    EXPECT_EQ(mBoxes.boxes.size(), 0);
    EXPECT_EQ(mBusyView.calls, (QStringList{QStringLiteral("show Tracing... 2520"), QStringLiteral("hide")}));

    const QByteArray now = readFile(pth);
    ASSERT_TRUE(now.startsWith(old));
    const QStringList added = QString::fromLatin1(now.mid(old.size())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // START, at least one point and END. Without three lines the access to the last but one would
    // not reach a point.
    ASSERT_GE(added.size(), 3);
    EXPECT_TRUE(added.first().startsWith(QStringLiteral("START")));
    EXPECT_TRUE(added.last().startsWith(QStringLiteral("END")));
    const QString last = added.at(added.size() - 2);
    const ModelFrame f = frame();
    // The lines have fixed columns: x takes 13 characters from position 6 and y 13 from position
    // 20. Both are model coordinates, hence the conversion.
    const double x = MToW_X(f, leadingNumber(last.mid(6, 13)));
    const double y = MToW_Y(f, leadingNumber(last.mid(20, 13)));
    // The trace began 6 map units from the well at 1200, 2250. Ending within 2 of it shows that
    // the path really moved there.
    EXPECT_LT(std::hypot(x - 1200, y - 2250), 2.0) << last.toStdString();

    // A second trace appends a second path.
    EXPECT_EQ(ModelTraceOneStreamline(1194, 2250, request, mSession, mQuery), TraceOutcome::Traced);
    EXPECT_EQ(QString::fromLatin1(readFile(pth)).count(QStringLiteral("START")),
              QString::fromLatin1(now).count(QStringLiteral("START")) + 1);
}

TEST_F(PointQueries, AFailingSolverIsReportedAndLeavesThePathlineFile)
{
    fillModel();
    mSession.flags.validSolution = true;
    const QString pth = solutionFile(QStringLiteral("basefile.PTH"));
    writeFile(pth, "START old path\r\n");
    writeProgram(QStringLiteral("quarn1"), "printf 'Fatal error:\\r\\nThe saved solution basefile.SOL does not exist.\\r\\n' > QUARN.OPS\n"
                                           "printf 'partial' > \"$(basename \"$2\" .DAT).PTH\"\nexit 1\n");
    TraceRequest request;
    request.viewWindow = mSession.write.viewWindow;
    request.maxTimeText = QStringLiteral("3650");
    request.stepText = QStringLiteral("1");
    EXPECT_EQ(ModelTraceOneStreamline(1206, 2250, request, mSession, mQuery), TraceOutcome::Failed);
    ASSERT_EQ(mBoxes.boxes.size(), 1);
    EXPECT_EQ(mBoxes.boxes.front().title, QStringLiteral("Fatal execution error"));
    EXPECT_EQ(mBoxes.boxes.front().text,
              QStringLiteral("QUARN Encountered a fatal error: \r\rFatal error:\rThe saved solution basefile.SOL does "
                             "not exist.\r"));
    // The partial path must not be appended, as a line without its START and END would spoil the
    // paths already there.
    EXPECT_EQ(readFile(pth), QByteArray("START old path\r\n"));
    // Nothing of the query is left, its fatal report included.
    EXPECT_EQ(QDir(mSession.runFolder).entryList(QDir::Files), QStringList{QStringLiteral("basefile.PTH")});
}

TEST_F(PointQueries, ASolverThatWritesNothingIsReported)
{
    fillModel();
    mSession.flags.validSolution = true;
    writeProgram(QStringLiteral("quarn1"), "exit 0\n");
    InspectRequest request;
    // Exit status 0 alone does not make the query succeed; the answer file has to be there.
    EXPECT_EQ(ModelInspectResults(1206, 2250, request, mSession, mQuery), InspectOutcome::Failed);
    ASSERT_EQ(mBoxes.boxes.size(), 1);
    EXPECT_EQ(mBoxes.boxes.front().title, unhandledErrorTitle());
    EXPECT_EQ(mBoxes.boxes.front().text, QStringLiteral("Unhandled error in ModelInspectResults\rPlease restart QUARN"));

    mBoxes.boxes.clear();
    TraceRequest trace;
    trace.stepText = QStringLiteral("1");
    EXPECT_EQ(ModelTraceOneStreamline(1206, 2250, trace, mSession, mQuery), TraceOutcome::Failed);
    ASSERT_EQ(mBoxes.boxes.size(), 1);
    EXPECT_TRUE(mBoxes.boxes.front().text.startsWith(QStringLiteral("Unhandled error in ModelTraceOneStreamline\r")));
    // Just the beginning of the name is compared, because the rest differs from query to query.
    EXPECT_TRUE(mBoxes.boxes.front().text.contains(QStringLiteral("ended without writing _TRACE-")));
    EXPECT_EQ(QDir(mSession.runFolder).entryList(QDir::Files), QStringList());
}

TEST_F(PointQueries, LeakageCheckReadsTheSolversTotals)
{
    fillModel();
    mSession.flags.validSolution = true;
    // The stand-in answers the check as a coupled solver would.
    writeProgram(QStringLiteral("quarn1"),
                 "grep -q ' check 3 4 5 6 10' \"$2\" || exit 3\n"
                 "x=$(sed -n 's/^ file //p' \"$2\" | tr -d '\\r')\n"
                 "printf '* leakage\\r\\nleakage 100 98\\r\\n' > \"$x\"\n");
    int redraws = 0;
    EXPECT_EQ(ModelInspectLeakage(LeakageBlock{3, 4, 5, 6, 10}, mSession, mQuery, [&redraws] { ++redraws; }),
              LeakageOutcome::Reported);
    ASSERT_EQ(mBoxes.boxes.size(), 1);
    EXPECT_EQ(mBoxes.boxes.front().title, QStringLiteral("Leakage Check"));
    // The error is the difference over the mean of the two totals: 2 / 99 = 2.0202%.
    EXPECT_TRUE(mBoxes.boxes.front().text.endsWith(QStringLiteral("Water balance error in subgrid: 2.0202%")));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(QDir(mSession.runFolder).entryList(QDir::Files), QStringList());

    // The real solver has no coupling grid: it refuses the check, and says so.
    setProgramFolderOverride(QStringLiteral(QUARN_BIN_DIR));
    // Cleared so that the solve below starts at once; with a valid solution it would first ask.
    mSession.flags.validSolution = false;
    ASSERT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    mBoxes.boxes.clear();
    EXPECT_EQ(ModelInspectLeakage(LeakageBlock{1, 1, 2, 2, 4}, mSession, mQuery, [&redraws] { ++redraws; }),
              LeakageOutcome::Failed);
    ASSERT_EQ(mBoxes.boxes.size(), 1);
    EXPECT_EQ(mBoxes.boxes.front().title, QStringLiteral("Fatal execution error"));
    // Still the one redraw of the first check, since a refused check has nothing new to draw.
    EXPECT_EQ(redraws, 1);
}
