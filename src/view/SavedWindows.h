#pragma once

// Named map windows kept in the project (table SavedWindows: Name, X1, Y1
// lower left, X2, Y2 upper right).  saveWindow adds the current window
// (ZoomActions code 7); SavedWindowList is the record view of the
// saved-windows dialog (code 8): one displayed row, next, previous, delete,
// and the displayed fields that the user may edit, written back to the row
// when another row is displayed and when the dialog closes.

#include "view/WorldWindow.h"

#include <QString>
#include <QVector>

namespace quarn {

class Database;

// Adds a row with the window's corners rounded down to whole numbers.
void saveWindow(Database &db, const QString &name, const WorldWindow &window);

// The corners of a restored window from the dialog's texts, all four or
// none: a text that is not a number is the failure "Type mismatch" (13).
WorldWindow windowFromTexts(const QString &x1, const QString &y1, const QString &x2, const QString &y2);

class SavedWindowList
{
public:
    enum Field { Name, X1, Y1, X2, Y2 };

    // Reads the table in its stored order and displays the first row.
    explicit SavedWindowList(Database &db);

    int count() const { return int(mRows.size()); }
    // -1 when no row is displayed.
    int current() const { return mCurrent; }
    // The displayed row's field as the dialog shows it; empty without a row.
    QString field(Field f) const;
    // The user typed into a field of the displayed row.
    void setField(Field f, const QString &text);

    void next();
    void previous();
    // Deletes the displayed row, then displays the first remaining one.
    void deleteCurrent();
    // Writes edits of the displayed row back to the table.
    void commit();

private:
    struct Row
    {
        qint64 rowid = 0;
        QString fields[5];
        bool dirty = false;
    };
    void load();

    Database &mDb;
    QVector<Row> mRows;
    int mCurrent = -1;
};

} // namespace quarn
