// A project file opened as File > Open opens it (schema version read, an
// older schema upgraded, the model's settings and view read, the
// integrity and stream-gradient checks) and closed again (with its
// compaction).  An input that is an SQLite file is the project file itself;
// any other input is SQL run on a copy of a new project first, so that the
// open meets tables and rows of every shape a damaged or foreign project
// file can hold, which random bytes of a database file rarely reach.
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "app/project/ProjectLifecycle.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "db/NewDatabase.h"

#include <QFile>

#include <sqlite3.h>

#include <string>

namespace {

class QuietBusy : public quarn::BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

const QString &newProjectBytesFile()
{
    static const QString file = [] {
        const QString path = QString::fromStdString((quarn::fuzz::scratchFolder() / "NEW.qrn").string());
        quarn::createProjectDatabase(path);
        return path;
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const std::string_view input = fuzz::asText(data, size);
    const std::string_view magic("SQLite format 3\0", 16);
    const QString path = QString::fromStdString((fuzz::scratchFolder() / "FUZZ.qrn").string());
    QFile::remove(path);
    if (input.substr(0, magic.size()) == magic) {
        fuzz::writeScratch("FUZZ.qrn", input);
    } else {
        if (!QFile::copy(newProjectBytesFile(), path))
            return 0;
        sqlite3 *db = nullptr;
        if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
            const std::string sql(input);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    fuzz::SilentPrompter prompter;
    QuietBusy view;
    BusyBox busy(view, prompter);
    ProjectState state;
    ProjectShell shell;
    ProjectLifecycle lifecycle(state, prompter, busy, shell);
    try {
        if (lifecycle.FileOpenProject(path)) {
            fuzz::outcome("opened");
            lifecycle.FileCloseProject();
        } else {
            fuzz::outcome("not opened");
        }
    } catch (const QuarnError &) {
        fuzz::outcome("refused");
    }
    return 0;
}
