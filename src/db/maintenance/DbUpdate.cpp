#include "db/maintenance/DbUpdate.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/ProjectSchema.h"
#include "db/maintenance/UpgradeSteps.h"
#include "base/Prompter.h"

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

} // namespace quarn
