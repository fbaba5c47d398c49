/*
 * Stores named map windows in the SavedWindows table and steps through them one at a time for
 * editing. SavedWindowList reads all rows into memory as texts; setField changes only that copy
 * and marks it dirty, and commit writes it back. Moving to another row commits first, while
 * deleting reloads the list from the table.
 */
#include "view/SavedWindows.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "db/Database.h"

#include <cmath>

namespace quarn {

void saveWindow(Database &db, const QString &name, const WorldWindow &w)
{
    // floor rounds towards minus infinity, so -10.5 becomes -11, not -10.
    db.execute(QStringLiteral("insert into SavedWindows (Name, X1, Y1, X2, Y2) values (?, ?, ?, ?, ?)"),
               {name, std::floor(w.X1), std::floor(w.Y1), std::floor(w.X2), std::floor(w.Y2)});
}

WorldWindow windowFromTexts(const QString &x1, const QString &y1, const QString &x2, const QString &y2)
{
    const QString texts[] = {x1, y1, x2, y2};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        // A failing text throws before the window is filled, so the caller never gets a partly
        // converted one.
        const std::optional<double> n = parseNumber(texts[i].trimmed());
        if (!n)
            throw QuarnError(13, QStringLiteral("Type mismatch"));
        v[i] = *n;
    }
    WorldWindow w;
    w.X1 = v[0];
    w.Y1 = v[1];
    w.X2 = v[2];
    w.Y2 = v[3];
    return w;
}

SavedWindowList::SavedWindowList(Database &db) : mDb(db)
{
    load();
}

void SavedWindowList::load()
{
    mRows.clear();
    Recordset rs =
        mDb.openRecordset(QStringLiteral("select rowid, Name, X1, Y1, X2, Y2 from SavedWindows order by rowid"));
    while (!rs.isEof()) {
        Row row;
        row.rowid = rs.value(0).toLongLong();
        row.fields[Name] = rs.value(1).toString();
        // Column 0 is the rowid, so field f sits in column f + 1: X1 is field 1 and column 2. A
        // null corner shows as empty text.
        for (int f = X1; f <= Y2; ++f)
            row.fields[f] = rs.value(f + 1).isNull() ? QString() : cstrNumber(rs.value(f + 1).toDouble());
        mRows.append(row);
        rs.moveNext();
    }
    mCurrent = mRows.isEmpty() ? -1 : 0;
}

QString SavedWindowList::field(Field f) const
{
    return mCurrent < 0 ? QString() : mRows.at(mCurrent).fields[f];
}

void SavedWindowList::setField(Field f, const QString &text)
{
    if (mCurrent < 0)
        return;
    Row &row = mRows[mCurrent];
    // Unchanged text must not mark the row, or moving on would write it for nothing.
    if (row.fields[f] == text)
        return;
    row.fields[f] = text;
    row.dirty = true;
}

void SavedWindowList::commit()
{
    if (mCurrent < 0 || !mRows.at(mCurrent).dirty)
        return;
    Row &row = mRows[mCurrent];
    // A corner that is not a number stays as stored; the name is taken as typed.
    QVariantList values{row.fields[Name]};
    for (int f = X1; f <= Y2; ++f) {
        const std::optional<double> n = parseNumber(row.fields[f].trimmed());
        // The null value is what makes coalesce in the update fall back to the stored corner.
        values << (n ? QVariant(*n) : QVariant());
    }
    values << row.rowid;
    mDb.execute(QStringLiteral("update SavedWindows set Name = ?, X1 = coalesce(?, X1), Y1 = coalesce(?, Y1), "
                               "X2 = coalesce(?, X2), Y2 = coalesce(?, Y2) where rowid = ?"),
                values);
    row.dirty = false;
}

void SavedWindowList::next()
{
    if (mCurrent < 0)
        return;
    // commit() works on the current row, so it has to run before mCurrent moves.
    commit();
    if (mCurrent + 1 < mRows.size())
        ++mCurrent;
}

void SavedWindowList::previous()
{
    if (mCurrent < 0)
        return;
    commit();
    if (mCurrent > 0)
        --mCurrent;
    // A row without a name is passed over: back to the first.
    if (mRows.at(mCurrent).fields[Name].trimmed().isEmpty())
        mCurrent = 0;
}

void SavedWindowList::deleteCurrent()
{
    if (mCurrent < 0)
        return;
    // Edits of this row that were not committed are lost with it.
    mDb.execute(QStringLiteral("delete from SavedWindows where rowid = ?"), {mRows.at(mCurrent).rowid});
    load();
}

} // namespace quarn
