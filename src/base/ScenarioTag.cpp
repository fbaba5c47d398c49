#include "base/ScenarioTag.h"

namespace quarn {

bool scenarioTagAcceptable(const QString &tag)
{
    const QString name = tag.trimmed();
    if (name.isEmpty())
        return true;
    if (name.size() > kScenarioTagLength || name == QLatin1String("__NONE__"))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(',')
            || c == QLatin1Char('!') || c == QLatin1Char('\t'))
            return false;
    }
    return true;
}

bool scenarioTagGiven(const QString &tag)
{
    return !tag.trimmed().isEmpty() && scenarioTagAcceptable(tag);
}

QString scenarioTagMessage()
{
    return QStringLiteral("Scenario tags may not include spaces or the characters - , or _.\r\n"
                          "Scenario tags may also not be '__NONE__'.");
}

} // namespace quarn
