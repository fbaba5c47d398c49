#include "QtProcessRunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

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
    const bool read = request.captureOutput || request.liveOutput;
    process.setProcessChannelMode(read ? QProcess::MergedChannels : QProcess::ForwardedChannels);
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
        const QByteArray chunk = process.readAllStandardOutput();
        if (chunk.isEmpty())
            return;
        if (request.liveOutput)
            request.liveOutput(chunk);
        if (request.captureOutput)
            result.output += chunk;
    };
    if (read)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, take);

    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        result.timedOut = true;
        process.kill();
    });

    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        ended = true;
    else if (request.timeoutMs >= 0)
        timeout.start(request.timeoutMs);
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timeout.stop();

    if (process.error() == QProcess::FailedToStart && !result.timedOut) {
        result.started = false;
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    if (read)
        take();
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
