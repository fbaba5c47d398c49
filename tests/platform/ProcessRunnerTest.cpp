#include "platform/ProcessOutputFeed.h"
#include "platform/QtProcessRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Each case writes a small /bin/sh program into a fresh folder and runs it.
class ProcessRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }

    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = mDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir mDir;
    QtProcessRunner mRunner;
};

} // namespace

TEST_F(ProcessRunnerTest, ExitCodesArriveAsTheyAre)
{
    for (int code : {0, 1, 3, 255}) {
        SCOPED_TRACE(code);
        ProcessRequest request;
        request.program = script(QStringLiteral("exit.sh"), "exit " + QByteArray::number(code) + "\n");
        const ProcessResult result = mRunner.runAndWait(request);
        EXPECT_TRUE(result.started);
        EXPECT_FALSE(result.crashed);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, code);
        EXPECT_EQ(result.succeeded(), code == 0);
    }
}

TEST_F(ProcessRunnerTest, ProgramKilledBySignalIsACrash)
{
    ProcessRequest request;
    request.program = script(QStringLiteral("crash.sh"), "kill -SEGV $$\nexit 0\n");
    const ProcessResult result = mRunner.runAndWait(request);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.crashed);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.errorText.isEmpty());
}

TEST_F(ProcessRunnerTest, TimeoutKillsTheChild)
{
    const QString marker = mDir.filePath(QStringLiteral("still-running"));
    ProcessRequest request;
    request.program = script(QStringLiteral("slow.sh"), "sleep 5\ntouch \"$1\"\n");
    request.arguments = {marker};
    request.timeoutMs = 200;
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = mRunner.runAndWait(request);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(ProcessRunnerTest, WorkingFolderIsTheChildsOnly)
{
    QDir(mDir.path()).mkdir(QStringLiteral("run folder"));
    const QString runFolder = mDir.filePath(QStringLiteral("run folder"));
    const QString before = QDir::currentPath();
    ProcessRequest request;
    request.program = script(QStringLiteral("pwd.sh"), "pwd > where.txt\n");
    request.workingFolder = runFolder;
    const ProcessResult result = mRunner.runAndWait(request);
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(QDir::currentPath(), before);
    QFile where(runFolder + QStringLiteral("/where.txt"));
    ASSERT_TRUE(where.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromUtf8(where.readAll().trimmed())).canonicalPath(),
              QDir(runFolder).canonicalPath());
}

TEST_F(ProcessRunnerTest, ArgumentsWithBlanksQuotesAndShellSignsArriveIntact)
{
    ProcessRequest request;
    request.program = script(QStringLiteral("args.sh"), "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
    request.arguments = {QStringLiteral("two words"), QStringLiteral("say \"hi\""),
                         QStringLiteral("it's"), QStringLiteral("$HOME;rm -rf x`"), QString(),
                         QStringLiteral("C:\\path\\file.dat")};
    request.captureOutput = true;
    const ProcessResult result = mRunner.runAndWait(request);
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, QByteArray("[two words]\n[say \"hi\"]\n[it's]\n[$HOME;rm -rf x`]\n[]\n"
                                        "[C:\\path\\file.dat]\n"));
}

TEST_F(ProcessRunnerTest, LiveOutputArrivesWhileTheProgramRuns)
{
    // The first line is handed over before the program ends: the second
    // waits for a file that only the receiver of the first creates.
    ProcessRequest request;
    const QString go = mDir.filePath(QStringLiteral("go"));
    request.program = script(QStringLiteral("live.sh"),
        "echo first\nwhile [ ! -e \"$1\" ]; do sleep 0.05; done\necho second >&2\nexit 4\n");
    request.arguments = {go};
    request.timeoutMs = 20000;
    request.captureOutput = true;
    QByteArray live;
    request.onOutput = [&](const QByteArray &chunk) {
        live += chunk;
        if (live.contains("first\n")) {
            QFile file(go);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    };
    const ProcessResult result = mRunner.runAndWait(request);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(live, QByteArray("first\nsecond\n")); // both channels
    EXPECT_EQ(result.output, live);
}

TEST_F(ProcessRunnerTest, MissingProgramOrFolderDoesNotStart)
{
    ProcessRequest request;
    request.program = mDir.filePath(QStringLiteral("no-such-program"));
    ProcessResult result = mRunner.runAndWait(request);
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.errorText.isEmpty());
    EXPECT_FALSE(mRunner.startDetached(request));

    request.program = script(QStringLiteral("ok.sh"), "exit 0\n");
    request.workingFolder = mDir.filePath(QStringLiteral("no-such-folder"));
    result = mRunner.runAndWait(request);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.errorText, QStringLiteral("Working folder not found: ") + request.workingFolder);
}

TEST_F(ProcessRunnerTest, StartDetachedReturnsAtOnce)
{
    const QString marker = mDir.filePath(QStringLiteral("done"));
    ProcessRequest request;
    request.program = script(QStringLiteral("detached.sh"), "touch \"$1\"\n");
    request.arguments = {marker};
    ASSERT_TRUE(mRunner.startDetached(request));
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(marker) && clock.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marker));
}

// A program's output handed over as it is written, for a window that shows
// it live: standard output and error merged in the order written, the
// pieces before the end, and the feed's title saying how the run ended.
TEST_F(ProcessRunnerTest, OutputArrivesPieceByPieceInTheFeed)
{
    ProcessOutputFeed feed;
    QStringList titles;
    QObject::connect(&feed, &ProcessOutputFeed::titleChanged, [&](const QString &t) { titles << t; });
    ProcessRequest request;
    // The second line comes only after the first has been read.
    request.program = script(QStringLiteral("talk.sh"), "echo 'first line'\nwhile [ ! -e seen ]; do sleep 0.05; done\n"
                                                        "echo 'Fehler: Grundwasserstand' >&2\nexit 3\n");
    request.arguments = {QStringLiteral("a b"), QStringLiteral("c")};
    request.workingFolder = mDir.path();
    request.timeoutMs = 20000; // were the first line held back, the script would wait for ever
    const auto sink = feed.sink();
    request.onOutput = [&](const QByteArray &piece) {
        sink(piece);
        QFile seen(mDir.filePath(QStringLiteral("seen")));
        if (feed.text().contains(QLatin1String("first line")) && !seen.exists() && seen.open(QIODevice::WriteOnly))
            seen.close();
    };
    feed.begin(request);
    EXPECT_TRUE(feed.running());
    const ProcessResult result = mRunner.runAndWait(request);
    feed.finish(result);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.output.isEmpty()); // kept only when asked
    EXPECT_EQ(feed.text(), "first line\nFehler: Grundwasserstand\n");
    EXPECT_FALSE(feed.running());
    EXPECT_EQ(titles, QStringList({"talk.sh \"a b\" c - running", "talk.sh \"a b\" c - exit status 3"}));
}

// Runs that keep the text (the passes of a coupled run) follow each other in
// one text; a note stands on a line of its own whether or not the program
// ended its last line; a run that does not keep the text starts empty.
TEST(ProcessOutputFeed, KeptRunsFollowEachOtherAndNotesStandOnLinesOfTheirOwn)
{
    ProcessOutputFeed feed;
    QList<bool> kept;
    QStringList appended;
    QObject::connect(&feed, &ProcessOutputFeed::started, [&](bool keptText) { kept << keptText; });
    QObject::connect(&feed, &ProcessOutputFeed::appended, [&](const QString &text) { appended << text; });
    ProcessRequest request;
    request.program = QStringLiteral("/opt/x/mflaunch.sh");
    feed.begin(request, true);
    feed.note(QStringLiteral("== pass 1 =="));
    feed.append("no line end");
    feed.note(QStringLiteral("-- ended"));
    feed.begin(request, true);
    feed.note(QStringLiteral("== pass 2 =="));
    feed.append("line\r\n");
    feed.note(QStringLiteral("-- ended"));
    EXPECT_EQ(feed.text(), QStringLiteral("== pass 1 ==\nno line end\n-- ended\n== pass 2 ==\nline\n-- ended\n"));
    EXPECT_EQ(appended, QStringList({"== pass 1 ==\n", "no line end", "\n-- ended\n", "== pass 2 ==\n", "line\n",
                                     "-- ended\n"}));
    feed.begin(request);
    EXPECT_EQ(feed.text(), QString());
    EXPECT_EQ(kept, QList<bool>({true, true, false}));
}

TEST(ProcessOutputFeed, JoinsSplitCharactersAndDropsCarriageReturns)
{
    ProcessOutputFeed feed;
    ProcessRequest request;
    request.program = QStringLiteral("/opt/x/pest");
    feed.begin(request);
    const QByteArray text = QStringLiteral("Höhe\r\nok\n").toUtf8();
    for (const char c : text)
        feed.append(QByteArray(1, c));
    EXPECT_EQ(feed.text(), QStringLiteral("Höhe\nok\n"));
    // A new run starts empty.
    feed.begin(request);
    EXPECT_EQ(feed.text(), QString());
    EXPECT_EQ(feed.title(), "pest - running");

    struct Case
    {
        ProcessResult result;
        const char *ending;
    };
    ProcessResult notStarted;
    ProcessResult crashed;
    crashed.started = crashed.crashed = true;
    ProcessResult timedOut;
    timedOut.started = timedOut.timedOut = true;
    ProcessResult ok;
    ok.started = true;
    ok.exitCode = 0;
    for (const Case &c : {Case{notStarted, "could not be started"}, Case{crashed, "ended by a signal"},
                          Case{timedOut, "stopped after its time limit"}, Case{ok, "exit status 0"}}) {
        feed.finish(c.result);
        EXPECT_EQ(feed.title(), QStringLiteral("pest - ") + QLatin1String(c.ending));
    }
}
