/*
 * Builds a complete project file under a temporary name and renames it into place as the last
 * step. Tables, the first rows, the lookup indexes and the description go into one transaction,
 * which has to be committed and the connection closed before the rename. createProjectDatabase()
 * reports by exception, and DBNewDatabase() turns a QuarnError into a message box and a false
 * result.
 */
#include "db/NewDatabase.h"

#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/LookupIndexes.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace quarn {

void createProjectDatabase(const QString &file, const NewDatabaseSettings &settings)
{
    if (QFileInfo::exists(file))
        throw QuarnError(dberr::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(file));
    const QFileInfo info(file);
    if (!QFileInfo(info.absolutePath()).isDir()) {
        throw QuarnError(dberr::InvalidPath,
                         QStringLiteral("'%1' is not a valid path.  Make sure that the path name is spelled "
                                        "correctly and that you are connected to the server on which the file "
                                        "resides.")
                             .arg(info.absolutePath()));
    }
    // For site.qrn this gives ".site.qrn.new-" and twelve hex digits. Staying in the target folder
    // keeps the final rename within one volume.
    const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new-")
                         + QUuid::createUuid().toString(QUuid::Id128).left(12);
    try {
        Database db = Database::create(temp);
        // One transaction: the file is written once, which is much faster than
        // a commit per table, and a failure leaves nothing to clean but the
        // temporary file.
        Transaction tx(db);
        const UnitChoice units{settings.basemapMeters, settings.computeMeters};
        for (const TableDef &def : projectSchema(units, settings.currentFolder)) {
            db.createTable(def);
            if (def.name == QLatin1String("Model")) {
                // No value is set: the row consists of the defaults, so the unit choice reaches it
                // through the schema.
                Recordset rs = db.openTable(def.name);
                rs.addNew();
                rs.update();
            } else if (def.name == QLatin1String("Project")) {
                Recordset rs = db.openTable(def.name);
                rs.addNew();
                const QDateTime now = QDateTime::currentDateTime();
                // Drops the milliseconds, since dates are stored to the second: 10:15:30.678 less
                // 678 ms is 10:15:30.000.
                rs.setValue(QStringLiteral("Updated"), now.addMSecs(-now.time().msec()));
                rs.update();
            }
        }
        // Has to follow the loop, because tables that do not exist yet are skipped without an
        // error.
        ensureProjectLookupIndexes(db);
        {
            // Edits the row added in the loop. The block ends the record set before the commit.
            Recordset rs = db.openRecordset(QStringLiteral("select description from project"));
            rs.edit();
            // An emptied description box stores no description: the field
            // refuses the empty text.
            rs.setValue(0, settings.description.isEmpty() ? QVariant() : QVariant(settings.description));
            rs.update();
        }
        tx.commit();
        db.close();
        // QFile::rename() does not overwrite, so a file that appeared since the first check
        // survives and the creation fails.
        if (!QFile::rename(temp, file)) {
            throw QuarnError(dberr::CannotOpen,
                             QStringLiteral("The new database could not be stored as '%1'.").arg(file));
        }
    } catch (const QuarnError &error) {
        // By now unwinding has destroyed the transaction and then the connection.
        QFile::remove(temp);
        // The temporary name means nothing to the user.
        QString description = error.description();
        description.replace(temp, file);
        throw QuarnError(error.number(), description);
    } catch (...) {
        QFile::remove(temp);
        // Other exceptions keep their type and also pass through DBNewDatabase(), which catches
        // QuarnError alone.
        throw;
    }
}

bool DBNewDatabase(const QString &file, const NewDatabaseSettings &settings, Prompter &prompter)
{
    try {
        createProjectDatabase(file, settings);
        return true;
    } catch (const QuarnError &error) {
        MessageRequest box;
        box.title = QStringLiteral("Unhandled Error -- Contact the Authors");
        box.text = QStringLiteral("Unhandled error in DBNewDatabase\r"
                                  "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                  "If the problem persists, contact the authors\r")
                   + error.description();
        box.buttons = MsgButtons::Ok;
        prompter.message(box);
        return false;
    }
}

} // namespace quarn
