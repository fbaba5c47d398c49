#include "db/LookupIndexes.h"

#include "db/Database.h"
#include "db/SchemaSql.h"
#include "db/SqliteSupport.h"

namespace quarn {

namespace {

struct LookupIndex
{
    const char *table;
    const char *name;
    QStringList fields;
};

const QList<LookupIndex> &projectLookupIndexes()
{
    static const QList<LookupIndex> list = {
        // One element's vertices in order: drawing, editing, exports, writers.
        {"Vertices", "PIDSeq", {QStringLiteral("PID"), QStringLiteral("Seq")}},
        // Result rows by the solver's label or the element's label: result
        // imports, the result windows, the routed-flow exports.
        {"LSResults", "QuarnLabel", {QStringLiteral("QuarnLabel")}},
        {"LSResults", "Label", {QStringLiteral("Label")}},
        {"NFResults", "QuarnLabel", {QStringLiteral("QuarnLabel")}},
        {"WLResults", "QuarnLabel", {QStringLiteral("QuarnLabel")}},
        {"TPResults", "VID", {QStringLiteral("VID")}},
        {"FIResults", "PID", {QStringLiteral("PID")}},
        // Observations matched to their test points and flux lines by label.
        {"TestPoints", "Label", {QStringLiteral("Label")}},
        {"FluxInspect", "Label", {QStringLiteral("Label")}},
    };
    return list;
}

} // namespace

void ensureProjectLookupIndexes(Database &db)
{
    for (const LookupIndex &ix : projectLookupIndexes()) {
        const QString table = QString::fromLatin1(ix.table);
        if (!db.hasTable(table))
            continue;
        bool fieldsThere = true;
        for (const QString &f : ix.fields)
            fieldsThere = fieldsThere && db.hasField(table, f);
        if (!fieldsThere)
            continue;
        // Under the table's stored spelling, as the schema code names its indexes.
        const QString stored = dbdetail::storedTableName(db.handle(), table);
        dbdetail::exec(db.handle(), dbdetail::createLookupIndexSql(stored, QString::fromLatin1(ix.name), ix.fields));
    }
}

} // namespace quarn
