#pragma once

// The help topics of the windows and the pages that ship with the program (a
// resource under ":/help/").  F1 in a dialog opens the topic its caption
// announces ("(F1 for Help)"); the table is kept in one place, keyed by the
// caption's name (the text before the run of blanks), so that the help pages
// and the windows can be matched without looking through every dialog.  A
// window whose topic is set by its caller (the named line and polygon dialog)
// carries it itself (platform/gui/HelpTopic.h).  A window without a topic
// finds its entry in the page of windows by its class name.

#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

// The name a caption gives its window: the text before its first run of two
// or more blanks, or before "(F1", without trailing blanks or colon.
QString captionName(const QString &caption);

// The topic of the window with this caption; nullopt for a window without one.
std::optional<int> helpTopicOfCaption(const QString &caption);

// The page of a help topic: 10 the manual, 10500 modeling, 10300 the
// tutorial, a window's topic its own entry ("qrc:/help/windows.html#..."); an
// unknown topic the manual.  A "qrc:" address.
QString helpPageForTopic(int topic);

// Every window's entry, once each: what the pages must hold.
QStringList helpEntries();

// The entry of a window in the page of windows, by its class name (without
// namespace); the manual when the page has no entry for it.
QString helpPageForWindow(const QString &className);

} // namespace quarn
