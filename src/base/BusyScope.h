#pragma once

// The busy box for the length of a block: shown at construction, hidden when
// the block ends, however it ends.  A null box shows nothing.

#include "base/BusyBox.h"

namespace quarn {

class BusyScope
{
public:
    BusyScope(BusyBox *box, const QString &text) : mBox(box)
    {
        if (mBox)
            mBox->PleaseWaitShow(text, BusyBox::DefaultWidthTwips);
    }
    BusyScope(BusyBox &box, const QString &text) : BusyScope(&box, text) {}
    ~BusyScope() { hide(); }
    // Hides the box before the block ends (before a box that reports the result).
    void hide()
    {
        if (mBox)
            mBox->PleaseWaitHide();
        mBox = nullptr;
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    BusyBox *mBox;
};

} // namespace quarn
