#pragma once

// The database viewer: one project table, or the result of one SQL statement
// the user types, in a grid; with "Allow Modifications" ticked the user may
// edit cells and run statements that write.  This class holds the viewer's
// state and does its work; the window (gui/DbViewerWindow) only shows the grid
// and passes menu choices and cell edits on.
//
// It works on the open project's own connection.  Without "Allow
// Modifications" the viewer cannot change the file: a statement that would
// write is refused with a message before it runs.  With it, each cell edit and each
// writing statement runs in its own transaction.  One statement at a time:
// text holding a second statement is refused, and so are statements that
// would attach or write other files (ATTACH, VACUUM) or control transactions.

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
    QString table;             // the table cell edits go to; empty for a query result
    QList<qint64> rowIds;      // rowid of each row of a table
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

    // Writes one edited cell of the shown table (text as typed, converted to
    // the field's type).  Refused without "Allow Modifications" or on a query
    // result; a value the field does not take is reported and nothing changes.
    bool setCell(int row, int column, const QString &text, Prompter &prompter);

private:
    void showTable(int index);

    Database &mDb;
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
