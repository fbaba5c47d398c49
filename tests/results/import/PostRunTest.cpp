/*
 * Runs ModelProcessSolverResults against a fake process runner and a host that writes down what it
 * is told, so the step after a solve can be checked without a contour program or a window. The
 * fixture lays out a folder in which a run succeeds, and a test then spoils one input or changes
 * one setting. Control goes from contouring to the import of the extract, then to the host's
 * refresh, then to the logs. The solution state is read and written by the step, so loops over
 * cases must reset it.
 */
#include "ImportFixture.h"

#include <QDir>
#include "ScriptedPrompter.h"

#include "platform/ProcessRunner.h"
#include "platform/ProgramFolder.h"
#include "results/import/PostRun.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Answers with the preset result and starts nothing. A contour file that the step deletes
// therefore stays deleted, which the first test relies on.
class FakeRunner : public ProcessRunner
{
public:
    ProcessResult runAndWait(const ProcessRequest &request) override
    {
        // Program, arguments and folder go into one string, so a single comparison checks them and
        // their order, for example "<program>|run|0|1|1|<folder>".
        calls << request.program + QLatin1Char('|') + request.arguments.join(QLatin1Char('|')) + QLatin1Char('|')
                + request.workingFolder;
        return result;
    }
    bool startDetached(const ProcessRequest &) override { return false; }

    QStringList calls;
    // The preset lets contouring succeed; the failure test overwrites started and errorText.
    ProcessResult result{true, false, false, 0, QString(), QByteArray()};
};

// All calls land in one list, so the tests check their order across different methods as well as
// their arguments. Flags are written as 1 or 0: "layers 1 0" means contours on and paths off.
class RecordingHost : public PostRunHost
{
public:
    void enableResultMenus() override { calls << QStringLiteral("result menus"); }
    void setResultLayers(bool contours, bool paths) override
    {
        calls << QStringLiteral("layers %1 %2").arg(contours).arg(paths);
    }
    void enableSolverIntegrityCheck() override { calls << QStringLiteral("integrity check"); }
    void enableStreamLinkages() override { calls << QStringLiteral("stream linkages"); }
    void readCouplingLeakages() override { calls << QStringLiteral("leakages"); }
    void redraw(bool message) override { calls << QStringLiteral("redraw %1").arg(message); }
    void enableContinueSolve() override { calls << QStringLiteral("continue solve"); }
    void openTextViewer(const QString &path) override
    {
        // The folder is dropped because the expected lists name just the log file.
        calls << QStringLiteral("view ") + QFileInfo(path).fileName();
    }
    void invalidateSolution(bool message, bool redraw) override
    {
        calls << QStringLiteral("invalidate %1 %2").arg(message).arg(redraw);
    }
    QStringList calls;
};

} // namespace

class PostRun : public ImportFixture
{
protected:
    // The base SetUp comes first because the database, folder and request used below belong to it.
    // The bin folder must exist before a file is written into it.
    void SetUp() override
    {
        ImportFixture::SetUp();
        mPost.database = &mDb;
        mPost.solutionFolder = mDir.path();
        mPost.solutionName = QStringLiteral("run");
        ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("bin")));
        setProgramFolderOverride(mDir.filePath(QStringLiteral("bin")));
        // The file just has to exist, since the fake runner does not execute it.
        writeFile(QStringLiteral("bin/isoliner"), "#!/bin/sh\n");
        mPost.toWorld = mRequest.toWorld;
        // A lone star line is the error log that opens no viewer.
        writeFile(QStringLiteral("error.log"), "*\n");
        writeFile(QStringLiteral("message.log"), "solved\n");
        writeExtract("* empty run\n");
    }

    // Replaces the file if it exists. An ASSERT in here leaves this helper alone, so a calling
    // test goes on after a failed open.
    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(mDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The override is set through a free function and does not end with the fixture; left in
    // place, it would still name this test's folder.
    void TearDown() override { setProgramFolderOverride(QString()); }

    bool run()
    {
        return ModelProcessSolverResults(mPost, mState, mHost, mRunner, mPrompter, &mBox);
    }

    QString isoliner() const { return mDir.filePath(QStringLiteral("bin/isoliner")); }

    static QString failureText(const QString &description)
    {
        return QStringLiteral("Unhandled error in ModelProcessSolverResults\r"
                              "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                              "If the problem persists, contact the authors\r")
            + description;
    }

    PostRunRequest mPost;
    SolutionState mState;
    RecordingHost mHost;
    FakeRunner mRunner;
    ScriptedPrompter mPrompter;
};

TEST_F(PostRun, ContoursLoadsAndMarksTheSolutionValid)
{
    writeFile(QStringLiteral("run.CTR"), "old contours");
    EXPECT_TRUE(run());
    // After the solution name come minimum, interval and maximum, in the order contourCallNumbers
    // returns them.
    EXPECT_EQ(mRunner.calls, QStringList{isoliner() + QStringLiteral("|run|0|1|1|") + mDir.path()});
    // Old contours are deleted before the program is called, so a failed run cannot leave them
    // looking current.
    EXPECT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("run.CTR"))));
    EXPECT_EQ(mBusy.calls, (QStringList{QStringLiteral("show Contouring... 2520"),
                                        QStringLiteral("show Loading Results... 2520")}));
    EXPECT_TRUE(mState.validSolution);
    EXPECT_TRUE(mState.validContour);
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("layers 1 0"), QStringLiteral("result menus"), QStringLiteral("integrity check"),
                                        QStringLiteral("leakages"), QStringLiteral("redraw 1"),
                                        QStringLiteral("continue solve")}));
}

// With validContour already set, the runner is not called, the contour file is kept and the
// contouring box is not shown.
TEST_F(PostRun, ValidContoursAreNotRecomputed)
{
    mState.validContour = true;
    writeFile(QStringLiteral("run.CTR"), "kept");
    EXPECT_TRUE(run());
    EXPECT_TRUE(mRunner.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(mDir.filePath(QStringLiteral("run.CTR"))));
    EXPECT_EQ(mBusy.calls, QStringList{QStringLiteral("show Loading Results... 2520")});
}

TEST_F(PostRun, ContourCallNumbers)
{
    struct Case
    {
        int type;
        const char *minimum, *interval, *maximum;
        QStringList numbers;
    };
    // The fifth line holds the grid's lowest and highest value, 10.5 and 20.5. For 11 lines the
    // interval is (20.5 - 10.5) / (11 - 1) = 1. For the other types the boxes pass through
    // trimmed, and 0.5 becomes ".5".
    writeFile(QStringLiteral("run.GRD"), "DSAA\n10 10\n0 1\n0 1\n  10.5   20.5\n");
    const Case cases[] = {
        {0, "0", "1", "1", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")}},
        {5, "-5", "0.5", " 100 ", {QStringLiteral("-5"), QStringLiteral(".5"), QStringLiteral("100")}},
        // Stream Function: the range of the grid, the box holds the number of lines.
        {4, "0", "11", "1", {QStringLiteral("10.5"), QStringLiteral("1"), QStringLiteral("20.5")}},
    };
    for (const Case &c : cases) {
        PostRunSettings settings;
        settings.contourType = c.type;
        settings.contourMinimum = QString::fromLatin1(c.minimum);
        settings.contourInterval = QString::fromLatin1(c.interval);
        settings.contourMaximum = QString::fromLatin1(c.maximum);
        EXPECT_EQ(contourCallNumbers(settings, mDir.filePath(QStringLiteral("run.GRD"))), c.numbers);
    }
}

// A contouring failure returns false before the host is told anything. One stream line divides by
// 1 - 1 = 0, and the short grid ends before its range line.
TEST_F(PostRun, ContouringFailuresEndTheStepBeforeTheImport)
{
    struct Case
    {
        const char *name;
        int type;
        const char *interval;
        bool started;
        bool grid;
        QString description;
    };
    const Case cases[] = {
        {"program missing", 0, "1", false, false, QStringLiteral("could not start")},
        {"box not a number", 0, "ten", true, false, QStringLiteral("Type mismatch")},
        {"one stream line", 4, "1", true, true, QStringLiteral("Division by zero")},
        {"no grid file", 4, "5", true, false, QStringLiteral("File not found")},
        {"short grid file", 4, "5", true, true, QStringLiteral("Input past end of file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mDir.filePath(QStringLiteral("run.GRD")));
        if (c.grid)
            writeFile(QStringLiteral("run.GRD"), c.type == 4 && c.interval[0] == '5'
                                                     ? QByteArray("DSAA\n10 10\n")
                                                     : QByteArray("DSAA\n2 2\n0 1\n0 1\n1 2\n"));
        // State and host calls carry over between cases, so both are cleared here.
        mState = SolutionState();
        mHost.calls.clear();
        mPost.settings.contourType = c.type;
        mPost.settings.contourInterval = QString::fromLatin1(c.interval);
        mRunner.result.started = c.started;
        mRunner.result.errorText = c.started ? QString() : QStringLiteral("could not start");
        ScriptedPrompter prompter;
        if (!c.started) {
            // Without the program there are two messages: the missing executable, then the
            // runner's own error text as the failure.
            QFile::remove(isoliner());
            prompter.expectMessage(QStringLiteral("Executable Missing"),
                                   QStringLiteral("ISOLINER.EXE does not exist in the quarn directory!"),
                                   MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
        } else {
            // Puts back the program that the first case removed.
            writeFile(QStringLiteral("bin/isoliner"), "#!/bin/sh\n");
        }
        prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"), failureText(c.description),
                               MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
        EXPECT_FALSE(ModelProcessSolverResults(mPost, mState, mHost, mRunner, prompter, &mBox));
        EXPECT_FALSE(mState.validSolution);
        EXPECT_TRUE(mHost.calls.isEmpty());
        EXPECT_EQ(mBusy.calls.last(), QStringLiteral("hide"));
    }
}

// Contouring is already done, so the layers are set. The invalidation then takes the place of the
// result menus and integrity check, while leakages, redraw and continue solve still follow.
TEST_F(PostRun, FailedImportLeavesTheSolutionInvalid)
{
    QFile::remove(mDir.filePath(QStringLiteral("run.xtr")));
    mPrompter.expectMessage(QStringLiteral("Error Loading Results"),
                            resultReadErrorText(53, QStringLiteral("File not found")), MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(run());
    EXPECT_FALSE(mState.validSolution);
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("layers 1 0"), QStringLiteral("invalidate 1 1"), QStringLiteral("leakages"),
                                        QStringLiteral("redraw 1"), QStringLiteral("continue solve")}));
}

// The error log opens if its first line is not a star or a second line follows, provided its
// setting is on. With showLogs off, contour type 5 still opens it, but the message log stays shut.
TEST_F(PostRun, LogsOpenAsTheSettingsAsk)
{
    struct Case
    {
        const char *name;
        QByteArray errorLog;
        bool showLogs, viewMessage, viewError;
        int type;
        QStringList viewed;
    };
    const Case cases[] = {
        {"clean log", "*\n", true, true, true, 0, {QStringLiteral("view message.log")}},
        {"second line", "*\nwarning\n", true, false, true, 0, {QStringLiteral("view error.log")}},
        {"first line not a star", "trouble\n", true, false, false, 0, {}},
        {"no logs but drawdowns", "trouble\n", false, true, true, 5, {QStringLiteral("view error.log")}},
        {"no logs", "*\nwarning\n", false, true, true, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("error.log"), c.errorLog);
        mState = SolutionState{false, true, false, false};
        mHost.calls.clear();
        mPost.showLogs = c.showLogs;
        mPost.settings.viewMessageLog = c.viewMessage;
        mPost.settings.viewErrorLog = c.viewError;
        mPost.settings.contourType = c.type;
        EXPECT_TRUE(run());
        EXPECT_EQ(mHost.calls.filter(QStringLiteral("view ")), c.viewed);
    }
}

// The error log is read after the import and redraw, so the step returns false although the
// solution stays valid.
TEST_F(PostRun, MissingErrorLogFailsAfterTheRedraw)
{
    QFile::remove(mDir.filePath(QStringLiteral("error.log")));
    mState.validContour = true;
    mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                            failureText(QStringLiteral("File not found")), MsgButtons::Ok, MsgIcon::None,
                            MsgAnswer::Ok);
    EXPECT_FALSE(run());
    EXPECT_TRUE(mState.validSolution);
    EXPECT_TRUE(mHost.calls.contains(QStringLiteral("redraw 1")));
}
