#include "QtProcessRunner.h"

#include "platform/ProcessWaitWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace quarn {

namespace {

// A working folder that does not exist would make QProcess fail with a vague
// message; say which folder it is.
bool checkWorkingFolder(const ProcessRequest &request, QString *error)
{
    if (request.workingFolder.isEmpty() || QFileInfo(request.workingFolder).isDir())
        return true;
    *error = QStringLiteral("Working folder not found: %1").arg(request.workingFolder);
    return false;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Drops the user's input for every window but those that take it during a
// wait.  A widget's top-level widget, or a window, carries the property.
class InputGate : public QObject
{
public:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        for (QObject *o = receiver; o; o = o->parent()) {
            if (o->property(kTakesInputWhileWaiting).toBool())
                return false;
        }
        return true;
    }
};

// Ends the program and every program it started (its process group).
void killGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
}

} // namespace

ProcessResult QtProcessRunner::runAndWait(const ProcessRequest &request)
{
    ProcessResult result;
    if (!checkWorkingFolder(request, &result.errorText))
        return result;

    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(request.workingFolder);
    const bool merged = request.captureOutput || request.onOutput;
    process.setProcessChannelMode(merged ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    // The children read no input; a closed channel keeps one that tries from hanging.
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own: a stop or a time limit reaches what it started too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    QEventLoop loop;
    bool ended = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    const auto take = [&] {
        const QByteArray piece = process.readAllStandardOutput();
        if (piece.isEmpty())
            return;
        if (request.captureOutput)
            result.output += piece;
        if (request.onOutput)
            request.onOutput(piece);
    };
    if (merged)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, take);

    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        result.timedOut = true;
        killGroup(process);
    });

    // A caller with a control of its own to stop the program (the estimator's
    // output window) is asked a few times a second.
    QTimer stopPoll;
    QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
        if (!mStopAsked && request.stopRequested && request.stopRequested())
            stopRunning();
    });

    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        ended = true;
    else if (request.timeoutMs >= 0)
        timeout.start(request.timeoutMs);
    if (!ended) {
        // A run started while another is waited for (from a timer) stops on
        // its own; the outer one is the current one again after it.
        QProcess *const outer = mRunning;
        const bool outerStopAsked = mStopAsked;
        mRunning = &process;
        mStopAsked = false;
        InputGate gate;
        // Such a caller makes the window holding its stop control the only
        // one that takes input (a modal window): the gate would drop its clicks.
        QCoreApplication *app = request.stopRequested ? nullptr : QCoreApplication::instance();
        if (app)
            app->installEventFilter(&gate);
        if (request.stopRequested)
            stopPoll.start(100);
        if (mWatcher)
            mWatcher->waitBegins(request, [this] { stopRunning(); });
        // A stop asked while the watcher set itself up is already done.
        if (!ended)
            loop.exec();
        if (mWatcher)
            mWatcher->waitEnds();
        if (app)
            app->removeEventFilter(&gate);
        stopPoll.stop();
        result.stopped = mStopAsked;
        mRunning = outer;
        mStopAsked = outerStopAsked;
    }
    timeout.stop();

    if (process.error() == QProcess::FailedToStart && !result.timedOut && !result.stopped) {
        result.started = false;
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    if (merged)
        take();
    if (result.stopped) {
        // It was ended by a signal, as a crash is; callers that say nothing
        // of a stop report it as a run that did not end normally.
        result.crashed = true;
        result.errorText = QStringLiteral("Stopped by the user");
        return result;
    }
    if (result.timedOut) {
        result.errorText = QStringLiteral("Timed out after %1 ms").arg(request.timeoutMs);
        return result;
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
        result.errorText = process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    return result;
}

void QtProcessRunner::stopRunning()
{
    if (!mRunning || mRunning->state() == QProcess::NotRunning)
        return;
    mStopAsked = true;
    killGroup(*mRunning);
}

bool QtProcessRunner::startDetached(const ProcessRequest &request)
{
    QString error;
    if (!checkWorkingFolder(request, &error))
        return false;
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(request.workingFolder);
    return process.startDetached();
}

} // namespace quarn
