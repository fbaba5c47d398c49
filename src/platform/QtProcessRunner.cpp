#include "QtProcessRunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <signal.h>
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
        process.kill();
    });

    // A program that may be stopped leads a process group of its own, so that
    // a stop also ends the programs it started (an estimator's model runs).
    const bool stoppable = bool(request.stopRequested);
    if (stoppable)
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
    QTimer stopPoll;
    QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
        if (result.stopped || !request.stopRequested())
            return;
        result.stopped = true;
        const qint64 pid = process.processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process.kill();
    });

    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        ended = true;
    else if (request.timeoutMs >= 0)
        timeout.start(request.timeoutMs);
    if (stoppable && !ended)
        stopPoll.start(100);
    if (!ended)
        loop.exec(stoppable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    timeout.stop();
    stopPoll.stop();

    if (process.error() == QProcess::FailedToStart && !result.timedOut) {
        result.started = false;
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    if (merged)
        take();
    if (result.timedOut) {
        result.errorText = QStringLiteral("Timed out after %1 ms").arg(request.timeoutMs);
        return result;
    }
    if (result.stopped) {
        result.errorText = QStringLiteral("Stopped");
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
