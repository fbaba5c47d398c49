/*
 * Keeps the vector and raster selections in memory and moves them to and from the Show column of
 * Basemaps. Edits change the lists and, from the dialog, raise SelectionChanged; ok and apply
 * write the lists to the table and use that flag to tell the caller whether to redraw. The cancel
 * copies are taken by init and by an apply that had changes, and cancel puts them back. Entries
 * are found by exact path.
 */
#include "basemaps/BaseMapLists.h"

#include "basemaps/BaseMapKind.h"
#include "db/Database.h"
#include "db/Transaction.h"

namespace quarn {

namespace {

// The pointer leads into the list itself, so it is good only until the list is next appended to or
// shortened.
BaseMapEntry *findEntry(QList<BaseMapEntry> &list, const QString &path)
{
    for (BaseMapEntry &e : list)
        if (e.path == path)
            return &e;
    return nullptr;
}

} // namespace

void BaseMapLists::init(Database &db)
{
    SelectionChanged = false;
    Recordset rs = db.openRecordset(QStringLiteral("select MapName, Show from Basemaps order by rowid"));
    for (; !rs.isEof(); rs.moveNext()) {
        const QString path = rs.value(0).toString();
        const bool show = rs.value(1).toBool();
        // A path already listed keeps its position and only takes the new Show value. Only a path
        // found in neither list is appended, with its kind choosing the list.
        if (BaseMapEntry *e = findEntry(VectorList, path))
            e->selected = show;
        else if (BaseMapEntry *r = findEntry(RasterList, path))
            r->selected = show;
        else
            (isVectorMap(path) ? VectorList : RasterList).append({path, show});
    }
    takeCancelCopies();
}

void BaseMapLists::SaveDBChanges(Database &db) const
{
    // One transaction covers both lists, so a failed update does not leave half of the selections
    // stored.
    Transaction tx(db);
    for (const QList<BaseMapEntry> *list : {&VectorList, &RasterList})
        for (const BaseMapEntry &e : *list)
            db.execute(QStringLiteral("update Basemaps set Show = ? where rowid = "
                                      "(select rowid from Basemaps where MapName = ? order by rowid limit 1)"),
                       {e.selected, e.path});
    tx.commit();
}

void BaseMapLists::selectAll(bool vector, bool select)
{
    // The flag is raised even if every entry already had this state, so a redraw may follow
    // without a visible change.
    SelectionChanged = true;
    for (BaseMapEntry &e : vector ? VectorList : RasterList)
        e.selected = select;
}

void BaseMapLists::toggle(bool vector, int row)
{
    QList<BaseMapEntry> &list = vector ? VectorList : RasterList;
    // A row outside the list, such as -1 for no current row, changes nothing and does not ask for
    // a redraw.
    if (row < 0 || row >= list.size())
        return;
    list[row].selected = !list[row].selected;
    SelectionChanged = true;
}

bool BaseMapLists::ok(Database &db)
{
    // Saving comes first: if it throws, SelectionChanged is still set and a later attempt still
    // reports the redraw.
    SaveDBChanges(db);
    const bool redraw = SelectionChanged;
    SelectionChanged = false;
    return redraw;
}

bool BaseMapLists::apply(Database &db)
{
    SaveDBChanges(db);
    // The table is written in either case, but without a change the cancel copies stay as they are
    // and no redraw is asked for.
    if (!SelectionChanged)
        return false;
    takeCancelCopies();
    SelectionChanged = false;
    return true;
}

void BaseMapLists::cancel()
{
    VectorList = VectorCancel;
    RasterList = RasterCancel;
}

bool BaseMapLists::isShown(const QString &path) const
{
    for (const QList<BaseMapEntry> *list : {&VectorList, &RasterList})
        for (const BaseMapEntry &e : *list)
            if (e.path == path && e.selected)
                return true;
    return false;
}

// SelectionChanged is left alone, so a caller that needs a redraw has to arrange it itself.
void BaseMapLists::setVectorSelected(const QString &path, bool selected)
{
    for (BaseMapEntry &e : VectorList)
        if (e.path == path)
            e.selected = selected;
}

void BaseMapLists::removeEntries(const QString &path)
{
    const auto same = [&path](const BaseMapEntry &e) { return e.path == path; };
    VectorList.removeIf(same);
    RasterList.removeIf(same);
}

void BaseMapLists::clear()
{
    VectorList.clear();
    RasterList.clear();
}

void BaseMapLists::takeCancelCopies()
{
    VectorCancel = VectorList;
    RasterCancel = RasterList;
}

} // namespace quarn
