/*
 * Ties the busy box's Stop button to the waits for outside programs. A wait that begins under a
 * visible box gets the button at once; otherwise a timer opens a box later, and the end of the
 * wait takes back what was added.
 */
#include "platform/BusyStopOffer.h"

#include "base/BusyBox.h"
#include "platform/ProcessRunner.h"

#include <QFileInfo>

namespace quarn {

BusyStopOffer::BusyStopOffer(BusyBox &busy) : mBusy(busy)
{
    mShowLater.setSingleShot(true);
    QObject::connect(&mShowLater, &QTimer::timeout, [this] { showOwnBox(); });
}

QString BusyStopOffer::runningText(const QString &program)
{
    return QStringLiteral("Running ") + QFileInfo(program).fileName() + QStringLiteral("...");
}

void BusyStopOffer::waitBegins(const ProcessRequest &request, const std::function<void()> &stop)
{
    // Pushed before any early return, because waitEnds pops one entry for each wait.
    mShownHere.push_back(false);
    if (mBusy.NoModeless())
        return;
    if (mBusy.isShown()) {
        mBusy.offerStop(stop);
        return;
    }
    if (request.onOutput)
        return;
    mText = runningText(request.program);
    mStop = stop;
    mShowLater.start(kShowAfterMs);
}

void BusyStopOffer::showOwnBox()
{
    if (mShownHere.empty() || mBusy.isShown() || mBusy.NoModeless())
        return;
    mBusy.PleaseWaitShow(mText);
    // Asks the box instead of assuming true, so waitEnds hides only a box that did appear.
    mShownHere.back() = mBusy.isShown();
    mBusy.offerStop(mStop);
}

void BusyStopOffer::waitEnds()
{
    mShowLater.stop();
    mStop = nullptr;
    const bool shownHere = !mShownHere.empty() && mShownHere.back();
    if (!mShownHere.empty())
        mShownHere.pop_back();
    mBusy.withdrawStop();
    if (shownHere)
        mBusy.PleaseWaitHide();
}

} // namespace quarn
