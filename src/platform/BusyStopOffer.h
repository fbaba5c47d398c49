#pragma once

// Offers the user a way to stop every outside program the runner waits for:
// the busy box gets its Stop button for the length of the wait.  A program
// started without a busy box (the base-map converters, the reprojection
// programs) gets one naming it ("Running cadconv...") once it has run for
// kShowAfterMs, so that no longer wait leaves the window without a painted
// box and a way out, while the many short runs flash no box.  A program whose
// output is shown live in a window of its own (an estimator) gets none here:
// that window is where the user watches it.  While NoModeless is set,
// nothing is offered.

#include "platform/ProcessWaitWatcher.h"

#include <QString>
#include <QTimer>

#include <vector>

namespace quarn {

class BusyBox;

class BusyStopOffer : public ProcessWaitWatcher
{
public:
    explicit BusyStopOffer(BusyBox &busy);

    void waitBegins(const ProcessRequest &request, const std::function<void()> &stop) override;
    void waitEnds() override;

    // The busy text of a program started without a box of its own.
    static QString runningText(const QString &program);
    static constexpr int kShowAfterMs = 300;

private:
    void showOwnBox();

    BusyBox &mBusy;
    std::vector<bool> mShownHere; // per wait, innermost last
    QTimer mShowLater;
    QString mText;
    std::function<void()> mStop;
};

} // namespace quarn
