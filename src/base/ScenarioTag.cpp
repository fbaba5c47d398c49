/*
 * Decides which scenario tags may be entered or imported, and turns a tag into the fixed-width
 * name the estimators read. Dialog entry gets the strict check, with scenarioTagMessage as its
 * refusal text, while imports get the looser template check. Names pass through
 * scenarioNameCharacters, which replaces everything the looser check refuses and more.
 */
#include "base/ScenarioTag.h"

#include "base/CodePage1252.h"

namespace quarn {

bool scenarioTagAcceptable(const QString &tag)
{
    const QString name = tag.trimmed();
    if (name.isEmpty())
        return true;
    // The length is counted after trimming, so twelve letters between blanks still pass.
    if (name.size() > kScenarioTagLength || name == QLatin1String("__NONE__"))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(',')
            || c == QLatin1Char('!') || c == QLatin1Char('\t'))
            return false;
    }
    return true;
}

namespace {

bool controlCharacter(QChar c)
{
    // Besides the codes below the blank this takes DEL with the C1 range, and Unicode's own line
    // and paragraph separators, which lie far above both.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

} // namespace

bool scenarioTagBreaksTemplate(const QString &tag)
{
    for (const QChar c : tag)
        if (c == QLatin1Char('!') || controlCharacter(c))
            return true;
    return false;
}

bool isScenarioTagColumn(const QString &table, const QString &column)
{
    auto is = [&](const char *t, const char *c) {
        return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
    };
    return is("Model", "ScenHydCond") || is("Model", "ScenBaseElev") || is("Inhomogeneities", "ScenHydCond")
        || is("Inhomogeneities", "ScenRecharge") || is("LinesinkStrings", "ScenResistance");
}

QString scenarioNameCharacters(const QString &text)
{
    QString name = text;
    for (QChar &c : name)
        if (c == QLatin1Char('!') || c.isSpace() || controlCharacter(c) || unicodeToCp1252(c) < 0)
            c = QLatin1Char('_');
    return name;
}

QString scenarioParameterName(const QString &tag)
{
    // Cutting first is enough because the replacement is one for one: "a b!" becomes "a_b_", and
    // the loop adds eight "_" to reach 12.
    QString name = scenarioNameCharacters(tag.left(kScenarioTagLength));
    while (name.size() < kScenarioTagLength)
        name += QLatin1Char('_');
    return name;
}

QString scenarioTagMessage()
{
    return QStringLiteral("Scenario tags may not include spaces or the characters - , or _.\r\n"
                          "Scenario tags may also not be '__NONE__'.");
}

} // namespace quarn
