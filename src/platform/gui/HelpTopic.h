#pragma once

// A window's help topic when its caller sets it (the named line and polygon
// dialog takes the topic of the feature it shows); F1 in the window opens it.

#include <optional>

class QWidget;

namespace quarn {

void setHelpTopic(QWidget *window, int topic);
// The topic set on the window of `widget`, if any.
std::optional<int> helpTopicOf(const QWidget *widget);

} // namespace quarn
