#pragma once

// The busy box: a small modeless window naming the long operation now running
// ("Running Solver...", "Redrawing..."), shown before work that blocks the
// user-interface thread and removed after it.
//
// The main window owns one BusyBox and hands it (or its BusyView) to the
// operations that show it.  The rules live here; the window itself is a
// BusyView (the GUI draws it, tests record the calls):
//   - PleaseWaitShow(text, widthTwips) shows the box (every caller passes 2520);
//     calling it again while the box is up replaces text and width: there is no
//     nesting count;
//   - PleaseWaitHide() removes it; the first hide after any number of shows
//     removes it, also when an inner operation hides it while an outer one is
//     still working;
//   - while NoModeless is true, both do nothing at all (the parameter-estimation
//     runs set it around their invalidation of the solution).
//   - while an outside program runs under the box, offerStop gives the box a
//     way for the user to stop it; withdrawStop (or a hide) takes it away.
// A failure of the view goes to the standard failure box (long form) with the
// operation name "PleaseWaitShow" or "PleaseWaitHide", and the call returns.

#include <QString>

#include <functional>

namespace quarn {

class BusyView;
class Prompter;

class BusyBox
{
public:
    BusyBox(BusyView &view, Prompter &prompter);

    static constexpr int DefaultWidthTwips = 2520;

    void PleaseWaitShow(const QString &Information, int CustomWidth = DefaultWidthTwips);
    void PleaseWaitHide();

    // Offers the user a way to stop the outside program now running; only
    // while the box is up.  False when nothing was offered.
    bool offerStop(const std::function<void()> &stop);
    void withdrawStop();

    bool NoModeless() const { return mNoModeless; }
    void setNoModeless(bool on) { mNoModeless = on; }

    // Whether the box is up (between a show and the next effective hide).
    bool isShown() const { return mShown; }

private:
    BusyView &mView;
    Prompter &mPrompter;
    bool mNoModeless = false;
    bool mShown = false;
    bool mStopOffered = false;
};

} // namespace quarn
