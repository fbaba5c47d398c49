#include "platform/BusyStopOffer.h"

#include "base/BusyBox.h"
#include "platform/ProcessRunner.h"

#include <QFileInfo>

namespace quarn {

QString BusyStopOffer::runningText(const QString &program)
{
    return QStringLiteral("Running ") + QFileInfo(program).fileName() + QStringLiteral("...");
}

void BusyStopOffer::waitBegins(const ProcessRequest &request, const std::function<void()> &stop)
{
    bool shownHere = false;
    if (!mBusy.NoModeless()) {
        if (!mBusy.isShown() && !request.onOutput) {
            mBusy.PleaseWaitShow(runningText(request.program));
            shownHere = mBusy.isShown();
        }
        mBusy.offerStop(stop);
    }
    mShownHere.push_back(shownHere);
}

void BusyStopOffer::waitEnds()
{
    const bool shownHere = !mShownHere.empty() && mShownHere.back();
    if (!mShownHere.empty())
        mShownHere.pop_back();
    mBusy.withdrawStop();
    if (shownHere)
        mBusy.PleaseWaitHide();
}

} // namespace quarn
