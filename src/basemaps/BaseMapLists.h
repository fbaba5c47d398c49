#pragma once

// The two lists of base maps, vector maps and raster maps, with their
// selection: the live record of which base maps are drawn (a selected entry
// is drawn).  The list dialog shows and edits them, the redraw reads them,
// the group dialog selects and deselects BBM entries, the removal of a map
// takes its entries out and closing the project empties them.  Basemaps.Show
// keeps the same choice in the project between sessions: init() reads it,
// SaveDBChanges() writes it back.
//
// An entry's text is the map's MapName, character for character.

#include <QList>
#include <QString>

namespace quarn {

class Database;

struct BaseMapEntry
{
    QString path;
    bool selected = false;
    bool operator==(const BaseMapEntry &) const = default;
};

class BaseMapLists
{
public:
    QList<BaseMapEntry> VectorList, RasterList;
    // Copies for Cancel: the lists as at the last init or effective Apply.
    QList<BaseMapEntry> VectorCancel, RasterCancel;
    // Set by every change of a selection in the dialog; cleared by init, OK and Apply.
    bool SelectionChanged = false;

    // Brings both lists in line with Basemaps (new rows appended, listed rows
    // take their Show) and takes the copies for Cancel.  Never removes an entry.
    void init(Database &db);
    // Writes every entry's selection to the Show of the first row of its path
    // (the database's comparison, letter case ignored); entries without a row
    // are passed over.
    void SaveDBChanges(Database &db) const;

    // The dialog's buttons.  ok() and apply() answer true when the map must
    // be redrawn with a rebuilt base-map picture.
    void selectAll(bool vector, bool select);
    void toggle(bool vector, int row);
    bool ok(Database &db);
    bool apply(Database &db);
    void cancel();

    bool isShown(const QString &path) const;
    // Hides or shows the VectorList entries equal to path (BBM group dialog).
    void setVectorSelected(const QString &path, bool selected);
    void removeEntries(const QString &path);
    void clear();

private:
    void takeCancelCopies();
};

} // namespace quarn
