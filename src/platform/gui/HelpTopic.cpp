/*
 * Keeps a help topic as a dynamic property of the window, where a lookup from a widget inside
 * finds it.
 */
#include "platform/gui/HelpTopic.h"

#include <QVariant>
#include <QWidget>

namespace quarn {

namespace {
constexpr const char *kHelpTopic = "quarnHelpTopic";
}

void setHelpTopic(QWidget *window, int topic)
{
    // Pass a top-level window: the lookup reads widget->window(), not the widgets between.
    window->setProperty(kHelpTopic, topic);
}

std::optional<int> helpTopicOf(const QWidget *widget)
{
    const QVariant topic = widget->window()->property(kHelpTopic);
    // Topic 0 counts as not set.
    if (!topic.isValid() || topic.toInt() == 0)
        return std::nullopt;
    return topic.toInt();
}

} // namespace quarn
