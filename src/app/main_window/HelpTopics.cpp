/*
 * Picks the help page as a "qrc:" address, by topic number or by a window's class name.
 */
#include "app/main_window/HelpTopics.h"

#include <QFile>

namespace quarn {

QString helpPageForTopic(int topic)
{
    switch (topic) {
    case 10500: return QStringLiteral("qrc:/help/modeling.html");
    case 10300: return QStringLiteral("qrc:/help/tutorial.html");
    default: return QStringLiteral("qrc:/help/manual.html");
    }
}

QString helpPageForWindow(const QString &className)
{
    // The part after the last colon counts: "quarn::WellDialog" gives "WellDialog".
    const int colon = className.lastIndexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? className : className.mid(colon + 1);
    QFile page(QStringLiteral(":/help/windows.html"));
    // Only an exact anchor earns the link; an empty name or unreadable page falls through to the
    // manual.
    if (!name.isEmpty() && page.open(QIODevice::ReadOnly)
        && page.readAll().contains(QStringLiteral("<a name=\"%1\">").arg(name).toLatin1()))
        return QStringLiteral("qrc:/help/windows.html#") + name;
    return helpPageForTopic(10);
}

} // namespace quarn
