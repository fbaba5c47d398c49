/*
 * Turns the scenario tags on Model, Inhomogeneities and LinesinkStrings rows into one list of
 * parameters, each with a kind, a tag, a value and a name of its own. estimationParameters() goes
 * through the kinds in the order of scenarioKinds(), reads the columns scenarioColumns() names,
 * and gives out names first come, first served. parameterNameOf() and parameterNames() then find a
 * name again by kind and tag. Tags are compared through scenarioTagKey() throughout, so "K1" and
 * "k1" are one parameter.
 */
#include "estimation/ScenarioParameters.h"

#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

#include <QHash>
#include <QSet>

namespace quarn {

namespace {

constexpr int kNameLength = 12;

// A short code per kind for the names of a tag that an earlier kind already uses.
QString kindCode(ScenarioKind kind)
{
    switch (kind) {
    case ScenarioKind::AquiferHydCond: return QStringLiteral("kh");
    case ScenarioKind::AquiferBase: return QStringLiteral("bs");
    case ScenarioKind::InhomogeneityHydCond: return QStringLiteral("ki");
    case ScenarioKind::InhomogeneityRecharge: return QStringLiteral("rc");
    case ScenarioKind::LinesinkResistance: return QStringLiteral("rs");
    }
    return QString();
}

QString tagKey(const QString &tag)
{
    return scenarioTagKey(tag);
}

// The tag filled to 12 characters; for a name an earlier parameter already
// has, "K1" of a second kind: "K1________ki", then "K1_______ki1" and so on.
QString distinctName(QSet<QString> &used, ScenarioKind kind, const QString &tag)
{
    QString name = scenarioParameterName(tag);
    for (int n = 0; used.contains(tagKey(name)); ++n) {
        // The tag gives way as the suffix grows: "_ki" leaves room for 9 characters, "_ki1" for 8
        // and "_ki10" for 7, so the total stays at 12.
        const QString suffix = QLatin1Char('_') + kindCode(kind) + (n > 0 ? QString::number(n) : QString());
        const int room = kNameLength - int(suffix.size());
        name = scenarioParameterName(tag).left(room) + suffix;
    }
    // The key is stored, not the name, so two names that differ only in letter case count as a
    // clash.
    used.insert(tagKey(name));
    return name;
}

} // namespace

// Folds only A to Z, by adding 32 ("K" is 75, "k" is 107); other letters such as "É" stay as they
// are. SQLite's NOCASE collation folds the same range.
QString scenarioTagKey(const QString &tag)
{
    QString key = tag;
    for (QChar &c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return key;
}

QString pestGroupName(ScenarioKind kind)
{
    switch (kind) {
    case ScenarioKind::AquiferHydCond: return QStringLiteral("Kh");
    case ScenarioKind::AquiferBase: return QStringLiteral("Base");
    case ScenarioKind::InhomogeneityHydCond: return QStringLiteral("Khi");
    case ScenarioKind::InhomogeneityRecharge: return QStringLiteral("Rch");
    case ScenarioKind::LinesinkResistance: return QStringLiteral("Res");
    }
    return QString();
}

// The texts go into SQL as identifiers. ScenHydCond and chkScenarioHydCond occur in both Model and
// Inhomogeneities, so a column name is only meaningful together with its table.
ScenarioColumns scenarioColumns(ScenarioKind kind)
{
    switch (kind) {
    case ScenarioKind::AquiferHydCond:
        return {"Model", "chkScenarioHydCond", "ScenHydCond", "AQHydCond", "DefaultAQHydCond"};
    case ScenarioKind::AquiferBase:
        return {"Model", "chkScenarioBaseElev", "ScenBaseElev", "AQBase", "DefaultAQBase"};
    case ScenarioKind::InhomogeneityHydCond:
        return {"Inhomogeneities", "chkScenarioHydCond", "ScenHydCond", "HydCond", "DefaultHydCond"};
    case ScenarioKind::InhomogeneityRecharge:
        return {"Inhomogeneities", "chkScenarioRecharge", "ScenRecharge", "Recharge", "DefaultRecharge"};
    case ScenarioKind::LinesinkResistance:
        return {"LinesinkStrings", "chkScenario", "ScenResistance", "Resistance", "DefaultResistance"};
    }
    return {"", "", "", "", ""};
}

// The order decides who keeps the plain name: with "K1" on the aquifer and on an inhomogeneity,
// the aquifer keeps it and the other gets the "_ki" form. Reordering would change the names, and
// files written earlier would no longer match.
QList<ScenarioKind> scenarioKinds()
{
    return {ScenarioKind::AquiferHydCond, ScenarioKind::AquiferBase, ScenarioKind::InhomogeneityHydCond,
            ScenarioKind::InhomogeneityRecharge, ScenarioKind::LinesinkResistance};
}

// Looks at the flags alone. It can be true while estimationParameters() is empty, when the flagged
// rows carry only the no-scenario tag.
bool anyScenarioFlag(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Model WHERE chkScenarioHydCond <> 0 OR "
                                    "chkScenarioBaseElev <> 0"))
                   .toLongLong()
               > 0
           || db.scalar(QStringLiteral("SELECT COUNT(*) FROM Inhomogeneities WHERE chkScenarioHydCond <> 0 OR "
                                       "chkScenarioRecharge <> 0"))
                      .toLongLong()
                  > 0
           || db.scalar(QStringLiteral("SELECT COUNT(*) FROM LinesinkStrings WHERE chkScenario <> 0")).toLongLong()
                  > 0;
}

QList<EstimationParameter> estimationParameters(Database &db)
{
    QList<EstimationParameter> parameters;
    // Shared by all kinds, because a name must be unique in the whole list and not just within its
    // kind.
    QSet<QString> usedNames;
    for (const ScenarioKind kind : scenarioKinds()) {
        const ScenarioColumns c = scenarioColumns(kind);
        // One pass over the table: the first row of each tag gives the value
        // (whether its flag is set or not); the flagged rows give the tags in
        // play, in the order they first occur.  "__NONE__" marks no value:
        // the template writes no marker for it, so no estimator may ask for one.
        SqlQuery q(db, QStringLiteral("SELECT IFNULL(%1, ''), %2, %3 FROM %4 ORDER BY rowid")
                           .arg(QLatin1String(c.tag), QLatin1String(c.flag), QLatin1String(c.value),
                                QLatin1String(c.table)));
        QHash<QString, double> firstValue;
        QStringList inPlay;
        QSet<QString> seen;
        while (q.next()) {
            const QString tag = q.toText(0);
            const QString key = tagKey(tag);
            // An unflagged row "K1" with 5 followed by a flagged row "k1" with 9 gives the tag
            // "k1" with the value 5.
            if (!firstValue.contains(key))
                firstValue.insert(key, q.toDouble(2));
            // Only the no-scenario tag is left out; a flagged row with a null or empty tag counts,
            // under the empty tag.
            if (q.toBool(1) && key != tagKey(noScenarioTag()) && !seen.contains(key)) {
                seen.insert(key);
                inPlay << tag;
            }
        }
        for (const QString &t : inPlay) {
            EstimationParameter p;
            p.kind = kind;
            p.tag = t;
            p.value = firstValue.value(tagKey(t));
            p.name = distinctName(usedNames, kind, t);
            parameters.append(p);
        }
    }
    return parameters;
}

QString parameterNameOf(const QList<EstimationParameter> &parameters, ScenarioKind kind, const QString &tag)
{
    for (const EstimationParameter &p : parameters)
        if (p.kind == kind && tagKey(p.tag) == tagKey(tag))
            return p.name;
    // A tag that is not in play has no entry, so it gets the plain name without a suffix.
    return scenarioParameterName(tag);
}

// Gives the same answers as parameterNameOf(), but from a hash built once, which suits many
// lookups. The function holds its own copy of the hash, so it may outlive the list.
ParameterNameFunction parameterNames(const QList<EstimationParameter> &parameters)
{
    QHash<QString, QString> names;
    for (const EstimationParameter &p : parameters)
        names.insert(QString::number(int(p.kind)) + QLatin1Char(' ') + tagKey(p.tag), p.name);
    return [names](ScenarioKind kind, const QString &tag) {
        const QString found = names.value(QString::number(int(kind)) + QLatin1Char(' ') + tagKey(tag));
        // value() returns a null string for a key it does not hold, which marks a tag that is not
        // in play.
        return found.isNull() ? scenarioParameterName(tag) : found;
    };
}

} // namespace quarn
