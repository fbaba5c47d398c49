#pragma once

#include <QString>

#include <functional>

namespace quarn {

// The window that shows the busy box.  The rules about when it shows (the
// NoModeless switch, no nesting) live in the busy-box service; this is only the
// surface: the GUI shows a small modeless window, tests record the calls.
class BusyView
{
public:
    virtual ~BusyView() = default;
    // Shows (or updates) the box with text, widthTwips wide, centred on the main window,
    // and paints it at once.
    virtual void showBusy(const QString &text, int widthTwips) = 0;
    // Hides the box and returns it to its design state.
    virtual void hideBusy() = 0;
    // While an outside program runs: a way for the user to stop it (the GUI's
    // Stop button calls stop), until hideStop or hideBusy.
    virtual void showStop(const std::function<void()> &stop) { (void)stop; }
    virtual void hideStop() {}
};

} // namespace quarn
