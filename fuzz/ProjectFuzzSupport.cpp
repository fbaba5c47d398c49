/*
 * Opens one project database for the whole process and reports how many rows a reader left in its
 * tables.
 */
#include "ProjectFuzzSupport.h"

#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "db/NewDatabase.h"

#include <memory>
#include <string>

namespace quarn::fuzz {

Database &project()
{
    static std::unique_ptr<Database> db = [] {
        ensureQt();
        const QString file = QString::fromStdString((scratchFolder() / "FUZZ.qrn").string());
        createProjectDatabase(file);
        return std::make_unique<Database>(Database::open(file));
    }();
    return *db;
}

void rowsOutcome(Database &db, std::initializer_list<const char *> tables)
{
    if (!reportingOutcomes())
        return;
    std::string text;
    for (const char *table : tables) {
        // Run on the reader's own connection inside its transaction, this count sees rows that are
        // rolled back later; a table name cannot be a bound parameter.
        const qlonglong rows =
            db.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong();
        text += (text.empty() ? "" : ", ") + std::string(table) + ' ' + std::to_string(rows);
    }
    outcome(text);
}

} // namespace quarn::fuzz
