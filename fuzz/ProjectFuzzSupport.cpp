#include "ProjectFuzzSupport.h"

#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "db/NewDatabase.h"

#include <memory>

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

} // namespace quarn::fuzz
