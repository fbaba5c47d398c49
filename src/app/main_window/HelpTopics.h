#pragma once

// The help pages that ship with the program (a resource under ":/help/"),
// found by topic number: the Help menu's three topics, the Welcome box's
// tutorial, and F1 in a dialog, which opens the dialog's entry of the page of
// windows.

#include <QString>

namespace quarn {

// The page of a help topic: 10 the manual, 10500 modeling, 10300 the
// tutorial; any other topic the manual.  A "qrc:" address.
QString helpPageForTopic(int topic);

// The entry of a window in the page of windows, by its class name (without
// namespace); the manual when the page has no entry for it.
QString helpPageForWindow(const QString &className);

} // namespace quarn
