/*
 * Supplies the texts of the new-database wizard and the unit-change dialog, and moves the two unit
 * settings between the dialog values and the Model table. readProjectUnits() fetches the current
 * units and applyUnitChange() stores the chosen ones. Only the unit flags change; no stored
 * figures are converted.
 */
#include "settings/UnitDialogs.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

namespace quarn {

// Copies these three values; other fields the settings may have keep their defaults.
NewDatabaseSettings NewDatabaseWizardValues::settings() const
{
    NewDatabaseSettings s;
    s.description = description;
    s.basemapMeters = basemapMeters;
    s.computeMeters = computeMeters;
    return s;
}

QString newDatabaseWizardCaption()
{
    return QStringLiteral("New Database Wizard") + QString(36, u' ') + QStringLiteral("(F1 for help)");
}

QString unitChangeCaption()
{
    return QStringLiteral("Change Units") + QString(39, u' ') + QStringLiteral("(F1 for Help)");
}

// Line ends are mixed on purpose of layout: the single "\n" completes the CR before it to a CR LF,
// and a CR after a CR LF gives an empty line.
QString changeUnitsWarningText()
{
    const QString cr = QStringLiteral("\r");
    const QString crlf = QStringLiteral("\r\n");
    return QString(43, u' ') + QStringLiteral("STOP!") + cr + cr
        + QStringLiteral("In general these units should NOT be changed!") + cr + cr + QStringLiteral("\n")
        + QStringLiteral("These units have been set at the time the database was created.") + crlf
        + QStringLiteral("If a mistake was made at that time, you can redefine the units below.") + crlf
        + QStringLiteral("For instance, if you declared the \"Distance units in Basemap files\" to be feet,") + crlf
        + QStringLiteral("but you are using BBM files that have UTM coordinates (meters), you should") + crlf
        + QStringLiteral("change feet into meters for a proper interpretation of the map coordinates.") + crlf + cr
        + QStringLiteral("Warning: When making changes only the unit designation is changed,") + cr
        + QString(16, u' ') + QStringLiteral("no data conversion takes place.") + cr + cr
        + QStringLiteral("Do you wish to continue?");
}

QString reopenProjectTitle()
{
    return QStringLiteral("Reopen Project");
}

QString reopenProjectText()
{
    return QStringLiteral("You must now close and reopen your project.\rFailure to do so may lead to unexpected\r"
                          "results!");
}

// Writes both flags in one transaction, so they cannot end up half changed. The request to reopen
// the project appears only after a successful commit; on failure the user sees the failure box
// instead and the function returns false.
bool applyUnitChange(Database &db, const UnitChangeValues &values, Prompter &prompter)
{
    const bool ok = trapFailures(prompter, QStringLiteral("UnitChange.OK_Click"), FailureForm::Long, [&] {
        Transaction tx(db);
        db.execute(QStringLiteral("update Model set ComputeMeters = ?, BasemapMeters = ?"),
                   {values.computeMeters, values.basemapMeters});
        tx.commit();
    });
    if (ok)
        prompter.message(reopenProjectText(), MsgButtons::Ok, MsgIcon::Exclamation, reopenProjectTitle());
    return ok;
}

UnitChangeValues readProjectUnits(Database &db)
{
    Recordset rs = db.openRecordset(QStringLiteral("select ComputeMeters, BasemapMeters from Model"));
    UnitChangeValues v;
    // A nonzero value means meters, and zero or null means feet. Without a Model row the defaults
    // of UnitChangeValues are returned.
    if (!rs.isEof()) {
        v.computeMeters = rs.value(0).toInt() != 0;
        v.basemapMeters = rs.value(1).toInt() != 0;
    }
    return v;
}

} // namespace quarn
