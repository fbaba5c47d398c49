#pragma once

// Starting external programs: always an argument vector, never one shell
// string, so no path or label of a model can change what runs.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace quarn {

struct ProcessRequest
{
    QString program;       // full path of the executable
    QStringList arguments;
    QString workingFolder; // the child's working folder; ours is never changed
    int timeoutMs = -1;    // -1: wait as long as it takes
    bool captureOutput = false; // true: standard output and error are kept in
                                // ProcessResult::output; false: they pass through
                                // to our own.
    // When set, standard output and error, merged, are handed over piece by
    // piece as the program writes them (a window that shows them live); they
    // no longer pass through to our own.
    std::function<void(const QByteArray &)> onOutput;
    // When set, asked a few times a second while the program runs: true
    // stops it, with every program it started (ProcessResult::stopped).
    // Such a wait takes user input, so that the control that stops it can
    // be used: the caller makes that control's window the only one that
    // takes input (a modal window) for as long as the program runs.
    std::function<bool()> stopRequested;
};

struct ProcessResult
{
    bool started = false;  // false: the program could not be started at all
    bool crashed = false;  // ended by a signal
    bool timedOut = false; // killed after timeoutMs
    int exitCode = -1;
    QString errorText;     // why it did not start or did not end normally
    QByteArray output;     // standard output and error, when captureOutput was asked
    // Stopped by the user while it ran (stopRunning); crashed is then set
    // too: it was ended by a signal.  Last, so that the fields before it keep
    // their places in initialiser lists.
    bool stopped = false;

    bool succeeded() const { return started && !crashed && !timedOut && !stopped && exitCode == 0; }
};

// The dynamic property (true) of a window that takes the user's clicks and
// keys while the runner waits for a program: the window offering to stop it.
inline constexpr char kTakesInputWhileWaiting[] = "quarnTakesInputWhileWaiting";

class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    // Runs the program and waits for it.  While waiting, the program keeps its
    // windows painted but takes no user input, except in the windows that say
    // they take it (kTakesInputWhileWaiting), such as a busy box's Stop button.
    virtual ProcessResult runAndWait(const ProcessRequest &request) = 0;
    // Stops the program that runAndWait is waiting for now, with every program
    // it started: its result says stopped.  Nothing happens when none runs.
    virtual void stopRunning() {}
    // Starts the program and returns at once (viewers, documents).
    virtual bool startDetached(const ProcessRequest &request) = 0;
};

} // namespace quarn
