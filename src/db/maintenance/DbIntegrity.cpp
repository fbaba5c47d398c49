#include "db/maintenance/DbIntegrity.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/maintenance/LabelCleaning.h"
#include "base/Prompter.h"

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

// Flagged rows whose scenario name is the empty text lose the flag.  The name
// becomes "__NONE__" as well: the empty text is no value a field may hold, so
// the row could not be written back with it.
int unflagNameless(Database &db)
{
    int changed = 0;
    struct Flag
    {
        const char *table;
        const char *flag;
        const char *name;
    };
    for (const Flag &f : {Flag{"Inhomogeneities", "chkScenarioHydCond", "ScenHydCond"},
                          Flag{"Inhomogeneities", "chkScenarioRecharge", "ScenRecharge"},
                          Flag{"LinesinkStrings", "chkScenario", "ScenResistance"}}) {
        changed += db.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0, \"%3\" = '__NONE__' "
                                             "WHERE \"%2\" <> 0 AND \"%3\" = ''")
                                  .arg(QLatin1String(f.table), QLatin1String(f.flag), QLatin1String(f.name)));
    }
    return changed;
}

qint64 firstModelRow(Database &db)
{
    const QVariant id = db.scalar(s("SELECT min(rowid) FROM Model"));
    if (id.isNull())
        throw QuarnError(dberr::NoCurrentRecord, s("No current record."));
    return id.toLongLong();
}

} // namespace

bool DBIntegrity(Database &db, Prompter &prompter, BusyBox &busy)
{
    busy.PleaseWaitShow(s("Inspecting Database Integrity..."), BusyBox::DefaultWidthTwips);
    const bool ok = trapFailures(prompter, s("DBIntegrity"), FailureForm::Long, [&] {

        if (unflagNameless(db) > 0) {
            prompter.message(s("One or more linesink strings or inhomogeneities were included in scenarios without "
                               "specifing a symbolic name.\r\nThe 'Include in Scenarios' option has been unchecked "
                               "for these elements."),
                             MsgButtons::Ok, MsgIcon::Information, s("Include in Scenarios"));
        }

        // Point vertices that belong to no test point, well or particle.
        db.execute(s("DELETE FROM Vertices WHERE PID = -1 "
                     "AND NOT EXISTS (SELECT 1 FROM TestPoints t WHERE t.VID = Vertices.VID) "
                     "AND NOT EXISTS (SELECT 1 FROM Wells w WHERE w.VID = Vertices.VID) "
                     "AND NOT EXISTS (SELECT 1 FROM Particles p WHERE p.VID = Vertices.VID)"));

        // The cleaning routines report their own failures and the pass goes on.
        for (const CleanTarget &target : integrityCleanTargets())
            CropAndRemoveSpaces(db, target, prompter);
        RemoveBadScenChar(db, prompter);

        const qint64 model = firstModelRow(db);
        db.execute(s("UPDATE Model SET UNIFLOWCompute = abs(UNIFLOWCompute) WHERE rowid = ?"), {model});

        // The Model row decides where the reference point lies; a vertex that
        // differs from it in both coordinates is stale.
        Recordset ref = db.openRecordset(s("SELECT UNIFLOWRefX, UNIFLOWRefY FROM Model WHERE rowid = ?"), {model});
        const double x = ref.value(0).toDouble();
        const double y = ref.value(1).toDouble();
        ref.close();
        db.execute(s("DELETE FROM Vertices WHERE PID = -10 AND X <> ? AND Y <> ?"), {x, y});
    });
    busy.PleaseWaitHide();
    return ok;
}

} // namespace quarn
