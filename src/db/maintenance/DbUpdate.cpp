#include "db/maintenance/DbUpdate.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/ProjectSchema.h"
#include "db/maintenance/UpgradeSteps.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <limits>

namespace quarn {

namespace {

class OuterTransaction
{
public:
    explicit OuterTransaction(Database &db) : mDb(db) { mDb.execute(QStringLiteral("BEGIN IMMEDIATE")); }
    ~OuterTransaction()
    {
        if (!mDone) {
            try {
                mDb.execute(QStringLiteral("ROLLBACK"));
            } catch (...) {
                // Closing the connection rolls back what is left.
            }
        }
    }
    OuterTransaction(const OuterTransaction &) = delete;
    OuterTransaction &operator=(const OuterTransaction &) = delete;
    void commit()
    {
        mDb.execute(QStringLiteral("COMMIT"));
        mDone = true;
    }

private:
    Database &mDb;
    bool mDone = false;
};

} // namespace

QString upgradeInvalidatesSolutionText()
{
    return QStringLiteral("This update has made any previous solutions invalid. \rYou will need to re-solve the model");
}

bool DBUpdate(Database &db, int &OldVersion, Prompter &prompter, BusyBox &busy)
{
    busy.PleaseWaitShow(QStringLiteral("Updating Database..."), BusyBox::DefaultWidthTwips);
    try {
        {
            // One transaction for the whole chain: a failure anywhere leaves
            // the file as it was, byte for byte.  A plain BEGIN / ROLLBACK
            // rather than the layer's savepoints: releasing a rolled-back
            // savepoint still commits, which rewrites the file header.
            OuterTransaction tx(db);
            runUpgradeSteps(db, OldVersion, [&] {
                prompter.message(upgradeInvalidatesSolutionText(), MsgButtons::Ok, MsgIcon::Information,
                                 QStringLiteral("Please Note"));
            });
            const QVariant row = db.scalar(QStringLiteral("SELECT min(rowid) FROM Project"));
            if (row.isNull())
                throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
            db.execute(QStringLiteral("UPDATE Project SET ProjectVersion = ? WHERE rowid = ?"),
                       {kProjectSchemaVersion, row});
            tx.commit();
        }
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        QuarnErrorAnalysis(prompter, error.number(), QStringLiteral("DBUpdate"));
        prompter.message(QStringLiteral("Database Update encountered errors!\rThis Database may have become "
                                        "corrupted.\rPlease contact the authors."),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Update Failed"));
        busy.PleaseWaitHide();
        return false;
    }
    busy.PleaseWaitHide();
    return true;
}

QString versionUpdateTitle() { return QStringLiteral("Version Update"); }
QString versionUpdateText()
{
    return QStringLiteral("The project database needs to be updated for use with this version of QUARN.\r"
                          "If you press Yes, the project will be updated.  This will make the project\r"
                          "incompatible with older versions of QUARN.\r\r"
                          "Do you wish to update the project database?");
}
QString mustUpdateTitle() { return QStringLiteral("Must update"); }
QString mustUpdateText() { return QStringLiteral("Can't open this project database unless it is updated."); }
QString newerVersionTitle() { return QStringLiteral("Can't open database"); }
QString newerVersionText()
{
    return QStringLiteral("The project database was written by a newer version of QUARN.\r"
                          "It is incompatible with this version.  Please update QUARN\r"
                          "before using this project database.");
}

std::optional<int> storedProjectVersion(Database &db)
{
    QVariant stored;
    try {
        stored = db.scalar(QStringLiteral("select ProjectVersion from Project;"));
    } catch (const QuarnError &) {
        return kOldestProjectVersion; // a file from before the field
    }
    if (stored.isNull())
        return kOldestProjectVersion;
    // Only a whole number counts: text, or 122.5, names no version.
    bool whole = false;
    const qlonglong number = stored.toString().toLongLong(&whole);
    if (!whole || number < kOldestProjectVersion || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

VersionCheck DBCheckVersion(Database &db, Prompter &prompter, BusyBox &busy)
{
    const std::optional<int> version = storedProjectVersion(db);
    // No upgrade step starts there: stamping the current version on it would
    // claim a schema the file does not have.
    if (!version)
        return VersionCheck::NotProject;
    if (*version < kProjectSchemaVersion) {
        if (prompter.message(versionUpdateText(), MsgButtons::YesNo, MsgIcon::Exclamation, versionUpdateTitle())
            != MsgAnswer::Yes) {
            prompter.message(mustUpdateText(), MsgButtons::Ok, MsgIcon::Critical, mustUpdateTitle());
            return VersionCheck::Refused;
        }
        // The upgrade runs in one transaction: after a failure the file is as
        // it was, still of the old version, and is not opened.
        int oldVersion = *version;
        if (!DBUpdate(db, oldVersion, prompter, busy))
            return VersionCheck::Refused;
    } else if (*version > kProjectSchemaVersion) {
        prompter.message(newerVersionText(), MsgButtons::Ok, MsgIcon::Critical, newerVersionTitle());
        return VersionCheck::Refused;
    }
    return VersionCheck::Current;
}

} // namespace quarn
