/*
 * Builds a callback that looks for a label in one feature table and returns it as stored there, or
 * nothing when no row matches. The table is fixed when the callback is made, but each call runs a
 * new query and so sees the rows as they are then.
 */
#include "dialogs/FeatureLabels.h"

#include "db/SqlQuery.h"

namespace quarn {

LabelLookup featureLabelLookup(Database &db, FeatureTable table)
{
    // Table names come only from this switch, never from input.
    QString name;
    switch (table) {
    case FeatureTable::NoFlowStrings: name = QStringLiteral("NoFlowStrings"); break;
    case FeatureTable::Inhomogeneities: name = QStringLiteral("Inhomogeneities"); break;
    case FeatureTable::TestPoints: name = QStringLiteral("TestPoints"); break;
    case FeatureTable::FluxInspect: name = QStringLiteral("FluxInspect"); break;
    case FeatureTable::Domains: name = QStringLiteral("Domains"); break;
    case FeatureTable::Wells: name = QStringLiteral("Wells"); break;
    case FeatureTable::LinesinkStrings: name = QStringLiteral("LinesinkStrings"); break;
    }
    const QString sql = QStringLiteral("SELECT Label FROM %1 WHERE Label = ? COLLATE NOCASE LIMIT 1").arg(name);
    // The callback keeps a reference to db, so it must not be used after the database object is
    // gone.
    return [&db, sql](const QString &label) -> std::optional<QString> {
        SqlQuery q(db, sql);
        q.bind(1, label);
        if (q.next())
            return q.toText(0);
        return std::nullopt;
    };
}

} // namespace quarn
