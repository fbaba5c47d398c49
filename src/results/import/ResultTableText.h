#pragma once

// The six result tables as the result tables window shows and copies them:
// their View captions, grid captions, and the columns of the clipboard copy
// (which for wells and line sinks stand in an order of their own), plus the
// text the copy puts on the clipboard.  No widgets here; the window only moves
// what these functions give between the database and its controls.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace quarn {

struct ResultCopyColumn
{
    QString header;
    int field = 0;     // position of the field in the table's field order
    bool text = false; // text fields are copied as stored, numbers in the printed form
};

struct ResultTableInfo
{
    QString viewCaption; // View menu item, and the copy's title line
    QString table;       // database table name
    QString gridCaption;
    std::vector<ResultCopyColumn> columns;
};

// The tables by View item index 0 to 5: Wells, Linesinks, No-Flow Boundaries,
// Test Points, Flux Inspection Lines, Inhomogeneities.
const std::vector<ResultTableInfo> &resultTables();

// Index of the table with that name (any letter case), -1 for none.
int resultTableIndex(const QString &table);

// The clipboard text of a table: title line, header line, one line per row in
// the given order; values joined by one TAB; every line ends in a single "\r".
// Rows hold the table's fields in its field order; a null QVariant is a field
// without a value and writes nothing.  Numbers are written as Str writes them
// (strNumber): sign position, up to 15 digits, "." as the point.  Empty when rows is empty (the copy then
// leaves the clipboard alone) or the index is out of range.
QString resultTableClipboardText(int tableIndex, const QList<QVariantList> &rows);

// The text of one value in the grid: a number in full, in the form of the
// copy without its sign position (up to 15 significant digits: a northing of
// 4201234.5 shows as "4201234.5"), text as stored, nothing for a null.
QString resultGridText(const QVariant &value);

} // namespace quarn
