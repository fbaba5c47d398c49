#include "base/BusyBox.h"

#include "base/FailureReport.h"
#include "base/BusyView.h"

namespace quarn {

BusyBox::BusyBox(BusyView &view, Prompter &prompter) : mView(view), mPrompter(prompter) {}

void BusyBox::PleaseWaitShow(const QString &Information, int CustomWidth)
{
    if (mNoModeless)
        return;
    trapFailures(mPrompter, QStringLiteral("PleaseWaitShow"), FailureForm::Long, [&] {
        mView.showBusy(Information, CustomWidth);
        mShown = true;
    });
}

void BusyBox::PleaseWaitHide()
{
    if (mNoModeless)
        return;
    // The view is hidden and returned to its design state even when it is not
    // up, so the next show always starts from the same place.
    trapFailures(mPrompter, QStringLiteral("PleaseWaitHide"), FailureForm::Long, [&] {
        mShown = false;
        mStopOffered = false;
        mView.hideBusy();
    });
}

bool BusyBox::offerStop(const std::function<void()> &stop)
{
    if (mNoModeless || !mShown)
        return false;
    trapFailures(mPrompter, QStringLiteral("PleaseWaitShow"), FailureForm::Long, [&] {
        mView.showStop(stop);
        mStopOffered = true;
    });
    return mStopOffered;
}

void BusyBox::withdrawStop()
{
    if (!mStopOffered)
        return;
    mStopOffered = false;
    trapFailures(mPrompter, QStringLiteral("PleaseWaitHide"), FailureForm::Long, [&] { mView.hideStop(); });
}

} // namespace quarn
