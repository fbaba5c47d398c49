#include "estimation/ScenarioParameters.h"

#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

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

bool nameTaken(const QList<EstimationParameter> &parameters, const QString &name)
{
    for (const EstimationParameter &p : parameters)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString distinctName(const QList<EstimationParameter> &earlier, ScenarioKind kind, const QString &tag)
{
    const QString plain = PadString(tag, kNameLength, QStringLiteral("_"));
    if (!nameTaken(earlier, plain))
        return plain;
    // "K1" of a second kind: "K1________ki", then "K1_______ki1" and so on.
    for (int n = 0;; ++n) {
        const QString suffix = QLatin1Char('_') + kindCode(kind) + (n > 0 ? QString::number(n) : QString());
        const int room = kNameLength - int(suffix.size());
        const QString name = PadString(tag.left(room), room, QStringLiteral("_")) + suffix;
        if (!nameTaken(earlier, name))
            return name;
    }
}

} // namespace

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

QList<ScenarioKind> scenarioKinds()
{
    return {ScenarioKind::AquiferHydCond, ScenarioKind::AquiferBase, ScenarioKind::InhomogeneityHydCond,
            ScenarioKind::InhomogeneityRecharge, ScenarioKind::LinesinkResistance};
}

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
    for (const ScenarioKind kind : scenarioKinds()) {
        const ScenarioColumns c = scenarioColumns(kind);
        const QString table = QLatin1String(c.table);
        const QString tag = QLatin1String(c.tag);
        // One parameter per tag in play; "__NONE__" marks no value (the
        // template writes no marker for it, so no estimator may ask for one).
        SqlQuery tags(db, QStringLiteral("SELECT IFNULL(%1, '') COLLATE NOCASE AS t FROM %2 WHERE %3 <> 0 "
                                         "AND t <> ? GROUP BY t ORDER BY MIN(rowid)")
                              .arg(tag, table, QLatin1String(c.flag)));
        tags.bind(1, noScenarioTag());
        QStringList found;
        while (tags.next())
            found << tags.toText(0);
        // The value of the first row that carries the tag, whether its flag is set or not.
        SqlQuery first(db, QStringLiteral("SELECT %1 FROM %2 WHERE IFNULL(%3, '') = ? COLLATE NOCASE "
                                          "ORDER BY rowid LIMIT 1")
                               .arg(QLatin1String(c.value), table, tag));
        for (const QString &t : found) {
            first.reset();
            first.bind(1, t);
            EstimationParameter p;
            p.kind = kind;
            p.tag = t;
            p.value = first.next() ? first.toDouble(0) : 0.0;
            p.name = distinctName(parameters, kind, t);
            parameters.append(p);
        }
    }
    return parameters;
}

QString parameterNameOf(const QList<EstimationParameter> &parameters, ScenarioKind kind, const QString &tag)
{
    for (const EstimationParameter &p : parameters)
        if (p.kind == kind && p.tag.compare(tag, Qt::CaseInsensitive) == 0)
            return p.name;
    return PadString(tag, kNameLength, QStringLiteral("_"));
}

ParameterNameFunction parameterNames(const QList<EstimationParameter> &parameters)
{
    return [parameters](ScenarioKind kind, const QString &tag) { return parameterNameOf(parameters, kind, tag); };
}

} // namespace quarn
