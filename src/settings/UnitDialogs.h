#pragma once

// The values behind the two small unit dialogs: the new-project wizard, which
// collects the description and the units of a project about to be created,
// and the unit change, which re-declares the units of the open project.
//
// A project has two independent unit choices, stored in the Model row:
// ComputeMeters (metres and days, else feet and days) and BasemapMeters
// (base-map distances in metres, else feet).  A unit change only rewrites the
// two flags; no stored value is converted.  Since every value of a solution
// was computed in the old units, the caller invalidates the solution after a
// change (the classic dialog left it valid).

#include "db/NewDatabase.h"

#include <QString>

namespace quarn {

class Database;
class Prompter;

struct NewDatabaseWizardValues
{
    enum Result { NotShown = 0, Create = 1, Abort = 3 };
    int result = NotShown;
    QString description = QStringLiteral("New Quarn Project\r\n");
    bool basemapMeters = true;
    bool computeMeters = true;

    // What the creation of the database takes from the wizard.
    NewDatabaseSettings settings() const;
};

QString newDatabaseWizardCaption();

struct UnitChangeValues
{
    bool computeMeters = true;
    bool basemapMeters = true;
};

QString unitChangeCaption();
// The project settings dialog's warning before it shows the unit change.
QString changeUnitsWarningText();
QString reopenProjectTitle();
QString reopenProjectText();

// "Update Changes": writes both flags into the Model row of the open project db and shows
// the "Reopen Project" box.  A failure (a read-only or locked file) shows the
// standard failure box naming UnitChange.OK_Click and returns false; nothing
// is written then.
bool applyUnitChange(Database &db, const UnitChangeValues &values, Prompter &prompter);

// The units a project's Model row holds.
UnitChangeValues readProjectUnits(Database &db);

} // namespace quarn
