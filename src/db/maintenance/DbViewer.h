#pragma once

// The database viewer: one project table, or the result of one query the
// user types, in a grid; with "Allow Modifications" ticked the user may edit
// the cells of either.  This class holds the viewer's state and does its work;
// the window (gui/DbViewerWindow) only shows the grid and passes menu choices
// and cell edits on.
//
// It works on the open project's own connection through one record set, the
// viewer's data source.  Free SQL runs only what opens as a record set: a
// statement that would change rows, tables or fields, attach other files or
// control transactions is refused with the "SQL Error" box before it runs,
// whatever "Allow Modifications" says; that option only lets cells be edited.
// Each cell edit runs in its own transaction.  Rows are never added or deleted.

#include "db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace quarn {

class Database;
class Prompter;

struct ViewerGrid
{
    QString caption;           // "Table: <name>" or "SQL: <text>"
    QStringList columns;
    QList<QVariantList> rows;
    QString table;             // the table shown; empty for a query result
};

class DbViewer
{
public:
    // db: the open project's connection, held for the viewer's lifetime.
    explicit DbViewer(Database &db);

    // Captions of the "Base &Tables" menu, items 1 to 12 in this order.
    static QStringList tableMenu();
    static QString windowCaption();

    int currentTable() const { return mCurrentTable; } // 1..12, -1 for none
    bool gridVisible() const { return mGridVisible; }
    const ViewerGrid &grid() const { return mGrid; }
    bool allowModifications() const { return mAllowModifications; }

    // Choosing a table shows it; choosing the shown one again hides it.
    // Failures show "Unhandled error in DBViewer.TABLES_Click".
    void TABLES_Click(int index, Prompter &prompter);
    // Asks for a statement and shows its result; see the class comment.
    void SQL_Click(Prompter &prompter);
    // Runs `text` as SQL_Click does after the input box (for the window and tests).
    bool runStatement(const QString &text, Prompter &prompter);
    // Toggles "&Allow Modifications".
    void OPTIONS_Click(int index);

    // Whether the cells of the shown grid can be edited now: "Allow
    // Modifications" is ticked and the rows stand for rows of one table.
    bool cellsEditable() const;
    // Writes one edited cell of the shown table or query result (text as
    // typed, converted to the field's type).  Refused when the cells cannot
    // be edited; a value the field does not take is reported and nothing changes.
    bool setCell(int row, int column, const QString &text, Prompter &prompter);

private:
    void show(Recordset rows, const QString &caption, const QString &table);

    Database &mDb;
    Recordset mRows;                   // the data source of the grid
    QList<Recordset::Bookmark> mMarks; // of each grid row in mRows
    int mCurrentTable = -1;
    bool mGridVisible = false;
    bool mAllowModifications = false;
    ViewerGrid mGrid;
};

// The Tools menu command: warns, shows the viewer modally through
// `showViewer`, then has the map redrawn.  Returns false when the user
// answers No (nothing shown, no redraw).
bool DBViewDatabase(Prompter &prompter, const std::function<void()> &showViewer,
                    const std::function<void()> &redraw);

} // namespace quarn
