#pragma once

// What the result tables window shows, without its widgets: which View item
// carries the check mark, which table the data source is bound to and holds
// rows of, whether the grid is shown and Copy is enabled.  The window keeps
// one of these for as long as it is loaded (Exit only hides it), so a reopened
// window shows what it showed, without reloading.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quarn {

class Database;

// The rows of one result table as the data source read them: all fields in the
// table's field order, all rows in the table's stored order.
struct ResultTableData
{
    QStringList fields;
    QList<QVariantList> rows;
};

// Reads a result table (0 to 5, see resultTables()) from the open project's
// connection.  Throws QuarnError when the database or the table cannot be read.
ResultTableData readResultTable(Database &db, int tableIndex);

class ResultViewerState
{
public:
    // -1 when no View item carries the check mark.
    int currentTableIndex() const { return mCurrent; }
    // The table the data source is bound to (-1: never bound); stays bound when
    // its item is unchecked, so Copy still copies it.
    int boundTableIndex() const { return mBound; }
    bool gridVisible() const { return mCurrent >= 0; }
    bool editEnabled() const { return mEditEnabled; }
    const ResultTableData &data() const { return mData; }

    // Choosing View item i.  Returns true when table i is to be read and shown
    // now (the caller then calls show() with its rows); false when the item
    // carried the check mark and only the grid is hidden.
    bool choose(int tableIndex);
    void show(int tableIndex, ResultTableData data);
    // The chosen table could not be read: nothing is bound, shown or copied.
    void failed();

    // The text Copy puts on the clipboard; empty when there is nothing to copy
    // (no table bound, or a table without rows), and the clipboard is left alone.
    QString copyText() const;

private:
    int mCurrent = -1;
    int mBound = -1;
    bool mEditEnabled = false;
    ResultTableData mData;
};

// Clears the clipboard and puts text on it as plain text; does nothing with an
// empty text.  Returns whether it wrote.
bool putOnClipboard(const QString &text);

} // namespace quarn
