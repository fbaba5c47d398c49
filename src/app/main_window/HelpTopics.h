#pragma once

// The help topic of each window: F1 in a dialog opens the topic its caption
// announces ("(F1 for Help)").  The table is kept in one place, keyed by the
// caption's name (the text before the run of blanks), so that the help pages
// and the windows can be matched without looking through every dialog.  A
// window whose topic is set by its caller (the named line and polygon dialog)
// carries it itself (platform/gui/HelpTopic.h) and is not in the table.

#include <QString>

#include <optional>

namespace quarn {

// The name a caption gives its window: the text before its first run of two
// or more blanks, or before "(F1", without trailing blanks or colon.
QString captionName(const QString &caption);

// The topic of the window with this caption; nullopt for a window without one.
std::optional<int> helpTopicOfCaption(const QString &caption);

} // namespace quarn
