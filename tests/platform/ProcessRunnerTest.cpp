#include "platform/ProcessOutputFeed.h"
#include "platform/ProcessWaitWatcher.h"
#include "platform/QtProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <signal.h>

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
    ProcessResult stopped;
    stopped.started = stopped.crashed = stopped.stopped = true;
    ProcessResult ok;
    ok.started = true;
    ok.exitCode = 0;
    for (const Case &c : {Case{notStarted, "could not be started"}, Case{crashed, "ended by a signal"},
                          Case{timedOut, "stopped after its time limit"}, Case{stopped, "stopped by the user"},
                          Case{ok, "exit status 0"}}) {
        feed.finish(c.result);
        EXPECT_EQ(feed.title(), QStringLiteral("pest - ") + QLatin1String(c.ending));
    }
}

namespace {

// Stands in for the busy box: stops the program a while after the wait begins.
class StopLater : public ProcessWaitWatcher
{
public:
    explicit StopLater(int afterMs) : mAfterMs(afterMs) {}
    void waitBegins(const ProcessRequest &request, const std::function<void()> &stop) override
    {
        programs << QFileInfo(request.program).fileName();
        QTimer::singleShot(mAfterMs, stop);
    }
    void waitEnds() override { ++ends; }

    QStringList programs;
    int ends = 0;

private:
    int mAfterMs;
};

// A process that has ended (and is at most a zombie no one reaps).
bool gone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

qint64 pidIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

} // namespace

// The user's stop ends the program and what it started, at once; the run
// failed, and says it was stopped.
TEST_F(ProcessRunnerTest, AStopEndsTheProgramWithWhatItStartedAndTheRunFails)
{
    StopLater watcher(300);
    mRunner.setWaitWatcher(&watcher);
    ProcessRequest request;
    request.program = script(QStringLiteral("never.sh"),
        "echo $$ > script.pid\nsleep 60 &\necho $! > child.pid\necho working\nwait\ntouch ended\n");
    request.workingFolder = mDir.path();
    request.captureOutput = true;
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = mRunner.runAndWait(request);
    mRunner.setWaitWatcher(nullptr);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.crashed); // ended by a signal
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.errorText, QStringLiteral("Stopped by the user"));
    EXPECT_EQ(result.output, QByteArray("working\n"));
    EXPECT_EQ(watcher.programs, QStringList{QStringLiteral("never.sh")});
    EXPECT_EQ(watcher.ends, 1);
    const qint64 scriptPid = pidIn(mDir.filePath(QStringLiteral("script.pid")));
    const qint64 childPid = pidIn(mDir.filePath(QStringLiteral("child.pid")));
    ASSERT_GT(scriptPid, 0);
    ASSERT_GT(childPid, 0);
    QElapsedTimer reaped;
    reaped.start();
    while (!(gone(scriptPid) && gone(childPid)) && reaped.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(gone(scriptPid));
    EXPECT_TRUE(gone(childPid));
    EXPECT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("ended"))));

    // The next run is not stopped by the stop before it; a stop with
    // nothing running does nothing.
    mRunner.stopRunning();
    request.program = script(QStringLiteral("quick.sh"), "exit 0\n");
    const ProcessResult next = mRunner.runAndWait(request);
    EXPECT_TRUE(next.succeeded());
    EXPECT_FALSE(next.stopped);
}

namespace {

// Counts the key presses that reach it.
class KeyCounter : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        if (event->type() == QEvent::Timer)
            ++timers;
        return QObject::event(event);
    }
    int keys = 0;
    int timers = 0;
};

} // namespace

// While the runner waits, the program goes on serving its windows (timers,
// paints) but the user's input reaches only a window that takes it during
// the wait (the busy box with its Stop button); after the wait, all again.
TEST_F(ProcessRunnerTest, WhileWaitingOnlyAWindowThatTakesInputGetsIt)
{
    KeyCounter window;
    KeyCounter stopBox;
    stopBox.setProperty(kTakesInputWhileWaiting, true);
    KeyCounter stopButton;
    stopButton.setParent(&stopBox);
    window.startTimer(20);
    ProcessRequest request;
    request.program = script(QStringLiteral("wait.sh"), "sleep 0.5\n");
    QTimer::singleShot(100, [&] {
        QEvent key(QEvent::KeyPress);
        QCoreApplication::sendEvent(&window, &key);
        QCoreApplication::sendEvent(&stopBox, &key);
        QCoreApplication::sendEvent(&stopButton, &key); // a control in that window
    });
    const ProcessResult result = mRunner.runAndWait(request);
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(window.keys, 0);
    EXPECT_EQ(stopBox.keys, 1);
    EXPECT_EQ(stopButton.keys, 1); // a control in that window
    EXPECT_GT(window.timers, 5);
    QEvent key(QEvent::KeyPress);
    QCoreApplication::sendEvent(&window, &key);
    EXPECT_EQ(window.keys, 1);
}
