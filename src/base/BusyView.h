#pragma once

#include <QString>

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
};

} // namespace quarn
