#pragma once

// The project's list of base maps (table Basemaps, one row per map in the
// order of adding) as the project settings edit it: adding checked map files
// and removing one map with its label settings.  Paths are stored as chosen,
// letter case kept: Linux file names are case-sensitive.

#include <QString>
#include <QStringList>

namespace quarn {

class BaseMapSet;
class Database;
class Prompter;

// The open dialog's filter: fifteen pairs of description and patterns.
QString baseMapFileFilter();
inline QString defaultSelectBbmPathEntry() { return QStringLiteral("Default select BBM path"); }

// The MapName of every row, in table order.
QStringList baseMapNames(Database &db);

struct AddBaseMapsResult
{
    int added = 0;
    // Reload / BBMMapChange: a row was written.
    bool reload = false;
};

// Adds the chosen files (full paths; several come from one folder): each is
// checked by its kind, a duplicate (letter case ignored) is reported, the
// others are appended with the table's defaults.  A database failure throws;
// rows added before it stay.
AddBaseMapsResult addBaseMaps(Database &db, Prompter &prompter, const QStringList &files);

// "Add Map...": the open dialog "Select Basemap File" in startFolder, several
// files allowed, then addBaseMaps.  chosenFolder is the folder of the chosen
// files (to remember under "Default select BBM path"); empty when the user
// cancelled, which adds nothing.
struct AddBaseMapsCommandResult
{
    AddBaseMapsResult added;
    QString chosenFolder;
};
AddBaseMapsCommandResult addBaseMapsCommand(Database &db, Prompter &prompter, const QString &startFolder);

// Removes one map: its loaded map or layers (when `loaded` is given), its
// Basemaps rows (exactly that path; the other rows are not touched, so they
// keep their order and values), its entries in the lists and, for a
// shapefile, its MapLabels rows.  Throws on failure, leaving the tables as
// they were.
void removeBaseMap(Database &db, BaseMapSet *loaded, const QString &path);
// RemoveMap: the same, reporting a failure in the "Can't Remove Map" box.
// Returns false on failure.
bool RemoveMap(Database &db, Prompter &prompter, BaseMapSet *loaded, const QString &path);

} // namespace quarn
