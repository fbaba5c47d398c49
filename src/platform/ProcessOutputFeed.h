#pragma once

// The output of an outside program while it runs and after it has ended, for
// a window that shows it live (an estimator run, the MODFLOW side of a
// coupled run, which the user watches as they go).  The feed holds the text
// so far and a title that names the command and, once the program has ended,
// how it ended; a window follows its signals and stays open after the run.
// The runner hands the feed the program's merged output piece by piece
// (ProcessRequest::onOutput).

#include "platform/ProcessRunner.h"

#include <QObject>
#include <QString>
#include <QStringDecoder>

namespace quarn {

class ProcessOutputFeed : public QObject
{
    Q_OBJECT
public:
    explicit ProcessOutputFeed(QObject *parent = nullptr);

    // A new run of the request's program: the title "<command> - running";
    // emits started() so that a window shows itself.  The text is emptied,
    // unless keepText: then the run's output follows what the runs before it
    // wrote (the passes of a coupled run, and the coupled runs after it).
    void begin(const ProcessRequest &request, bool keepText = false);
    // A piece of the program's output (UTF-8; a character split between two
    // pieces is joined; carriage returns dropped).
    void append(const QByteArray &piece);
    // A line of the caller's own between the program's output (a run's
    // heading, how it ended), on a line of its own.
    void note(const QString &line);
    // The run has ended: the title says how ("exit status 2").
    void finish(const ProcessResult &result);

    // Hands each piece the program writes to this feed (for the request).
    std::function<void(const QByteArray &)> sink();

    QString text() const { return mText; }
    QString title() const { return mTitle; }
    bool running() const { return mRunning; }

    // A stop asked for by the user while the program runs; begin() clears
    // it.  stopper() hands it to the request (ProcessRequest::stopRequested).
    void requestStop()
    {
        if (mRunning)
            mStopRequested = true;
    }
    bool stopRequested() const { return mStopRequested; }
    std::function<bool()> stopper()
    {
        return [this] { return mStopRequested; };
    }

    // The command as the title shows it: the program's file name and the arguments.
    static QString commandText(const ProcessRequest &request);
    // How a run ended: "exit status N", "ended by a signal", "stopped after
    // its time limit", "stopped by the user" or "could not be started".
    static QString endText(const ProcessResult &result);

signals:
    // keptText: the text of the earlier runs stays (begin's keepText).
    void started(bool keptText);
    void appended(const QString &text);
    void titleChanged(const QString &title);
    // The run has ended (finish()).
    void finished();

private:
    QString mCommand;
    QString mText;
    QString mTitle;
    bool mRunning = false;
    bool mStopRequested = false;
    QStringDecoder mDecoder{QStringDecoder::Utf8};
};

} // namespace quarn
