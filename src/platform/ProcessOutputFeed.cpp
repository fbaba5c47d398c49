/*
 * Turns what an outside program writes into text and a title, and announces each change by a
 * signal. begin() sets up a run, append() and note() add to the text, and finish() puts the ending
 * into the title. begin() has to come first, as finish() reuses the command stored there.
 */
#include "platform/ProcessOutputFeed.h"

#include <QFileInfo>

namespace quarn {

ProcessOutputFeed::ProcessOutputFeed(QObject *parent) : QObject(parent) {}

QString ProcessOutputFeed::commandText(const ProcessRequest &request)
{
    // For reading only: "/opt/quarn/pest" with the argument "my case" shows as pest "my case".
    QStringList parts{QFileInfo(request.program).fileName()};
    for (const QString &argument : request.arguments)
        parts << (argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    return parts.join(QLatin1Char(' '));
}

QString ProcessOutputFeed::endText(const ProcessResult &result)
{
    if (!result.started)
        return QStringLiteral("could not be started");
    // Tested before crashed, because a run stopped by the user has both flags set.
    if (result.timedOut)
        return QStringLiteral("stopped after its time limit");
    if (result.stopped)
        return QStringLiteral("stopped by the user");
    if (result.crashed)
        return QStringLiteral("ended by a signal");
    return QStringLiteral("exit status %1").arg(result.exitCode);
}

void ProcessOutputFeed::begin(const ProcessRequest &request, bool keepText)
{
    mCommand = commandText(request);
    if (!keepText)
        mText.clear();
    // Half a character left over from an earlier run would otherwise join this run's first bytes.
    mDecoder.resetState();
    mRunning = true;
    mStopRequested = false;
    mTitle = mCommand + QStringLiteral(" - running");
    emit started(keepText);
    emit titleChanged(mTitle);
}

void ProcessOutputFeed::append(const QByteArray &piece)
{
    QString text = mDecoder.decode(piece);
    text.remove(QLatin1Char('\r'));
    // A piece holding only part of a character or a carriage return yields no text yet.
    if (text.isEmpty())
        return;
    mText += text;
    emit appended(text);
}

void ProcessOutputFeed::note(const QString &line)
{
    QString text;
    if (!mText.isEmpty() && !mText.endsWith(QLatin1Char('\n')))
        text = QStringLiteral("\n");
    text += line + QLatin1Char('\n');
    mText += text;
    emit appended(text);
}

void ProcessOutputFeed::finish(const ProcessResult &result)
{
    mRunning = false;
    mTitle = mCommand + QStringLiteral(" - ") + endText(result);
    emit titleChanged(mTitle);
    emit finished();
}

std::function<void(const QByteArray &)> ProcessOutputFeed::sink()
{
    // The function keeps a bare pointer to this feed, so the feed must outlive the run.
    return [this](const QByteArray &piece) { append(piece); };
}

} // namespace quarn
