#include "estimation/EstimationTables.h"

#include "db/Database.h"

namespace quarn {

void dropListTable(Database &db, const QString &table)
{
    try {
        if (db.hasTable(table))
            db.deleteTable(table);
    } catch (...) {
        // A missing table is no error; the next preparation tries again.
    }
}

void createListTable(Database &db, const QString &table, const QList<FieldDef> &fields)
{
    TableDef def;
    def.name = table;
    def.fields = fields;
    db.createTable(def);
}

QVariant listText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace quarn
