#include "db/maintenance/DbViewer.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/Transaction.h"
#include "base/Prompter.h"


#include <sqlite3.h>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

const QString kSqlErrorTitle = QStringLiteral("SQL Error");

// Statements the viewer never runs: attaching other files, transaction
// control (the viewer keeps its own) and pragmas, which can change the file
// without writing a row.  Writes are refused by the read-only test below.
int guard(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_PRAGMA:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

class Statement
{
public:
    ~Statement() { sqlite3_finalize(st); }
    sqlite3_stmt *st = nullptr;
};

void shortFailure(Prompter &prompter, const char *handler)
{
    ShowUnhandledError(prompter, QStringLiteral("DBViewer.") + s(handler), FailureForm::Short, QString());
}

// The typed text as a value for a field of `type`: blank is Null; the
// words of a Yes/No field are taken as well as numbers; the record set
// converts the rest and refuses what does not fit (3421).
QVariant typedValue(const QString &text, std::optional<FieldType> type)
{
    if (text.isEmpty())
        return QVariant();
    if (type == FieldType::Boolean) {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("no"))
            return QVariant(false);
    }
    if (type && *type != FieldType::Text && *type != FieldType::Memo)
        return QVariant(text.trimmed());
    return QVariant(text);
}

// Checks that `text` is one statement that opens as a record set, without
// running it.  Returns 0 or the error number of the refusal.
int refusal(Database &db, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    Statement stmt;
    const char *tail = nullptr;
    sqlite3_set_authorizer(db.handle(), &guard, nullptr);
    const int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt.st, &tail);
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    if (rc == SQLITE_AUTH)
        return dberr::InvalidOperation;
    if (rc != SQLITE_OK)
        return sqliteError(db.handle(), rc).number();
    if (!stmt.st)
        return dberr::InvalidSql; // only blanks or comments
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty())
        return dberr::TextAfterStatement;
    // A record set has columns and changes nothing (a DELETE ... RETURNING
    // has columns; ATTACH and BEGIN count as read-only but are guarded above).
    if (sqlite3_column_count(stmt.st) == 0 || !sqlite3_stmt_readonly(stmt.st))
        return dberr::InvalidOperation;
    return 0;
}

} // namespace

DbViewer::DbViewer(Database &db) : mDb(db) {}

QStringList DbViewer::tableMenu()
{
    return {s("Basemaps"),  s("LinesinkStrings"), s("Model"),    s("NoFlowStrings"), s("Particles"),
            s("Polygons"),  s("Project"),         s("TestPoints"), s("TextLabels"),  s("Vertices"),
            s("Wells"),     s("Inhomogeneities")};
}

QString DbViewer::windowCaption()
{
    return s("QUARN Database Viewer") + QString(48, u' ') + s("(F1 for Help)");
}

void DbViewer::show(Recordset rows, const QString &caption, const QString &table)
{
    ViewerGrid grid;
    grid.caption = caption;
    grid.table = table;
    for (int i = 0; i < rows.fieldCount(); ++i)
        grid.columns << rows.fieldName(i);
    QList<Recordset::Bookmark> marks;
    for (; !rows.isEof(); rows.moveNext()) {
        marks << rows.bookmark();
        QVariantList values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << rows.value(i);
        grid.rows << values;
    }
    mRows = std::move(rows);
    mMarks = marks;
    mGrid = grid;
}

void DbViewer::TABLES_Click(int index, Prompter &prompter)
{
    try {
        if (index == mCurrentTable) {
            mCurrentTable = -1;
            mGridVisible = false;
            return;
        }
        mCurrentTable = -1;
        const QString table = tableMenu().at(index - 1);
        show(mDb.openRecordset(QStringLiteral("SELECT * FROM \"%1\"").arg(table)), s("Table: ") + table, table);
        mGridVisible = true;
        mCurrentTable = index;
    } catch (...) {
        shortFailure(prompter, "TABLES_Click");
    }
}

void DbViewer::SQL_Click(Prompter &prompter)
{
    if (mCurrentTable != -1) {
        mCurrentTable = -1;
        mGridVisible = false;
    }
    const std::optional<QString> text =
        prompter.inputBox(InputRequest{s("Enter the SQL query for data retrieval:"), s("SQL Query"), QString()});
    if (!text || text->isEmpty())
        return;
    runStatement(*text, prompter);
}

bool DbViewer::runStatement(const QString &text, Prompter &prompter)
{
    auto failed = [&](int number) {
        prompter.message(s("Query failed, error code ") + QString::number(number), MsgButtons::Ok,
                         MsgIcon::Exclamation, kSqlErrorTitle);
        return false;
    };
    try {
        if (const int number = refusal(mDb, text))
            return failed(number);
        show(mDb.openRecordset(text), s("SQL: ") + text, QString());
        mGridVisible = true;
        return true;
    } catch (const QuarnError &e) {
        return failed(e.number());
    } catch (...) {
        shortFailure(prompter, "SQL_Click");
        return false;
    }
}

void DbViewer::OPTIONS_Click(int index)
{
    if (index == 0)
        mAllowModifications = !mAllowModifications;
}

bool DbViewer::cellsEditable() const
{
    return mAllowModifications && mGridVisible && mRows.isOpen() && mRows.isUpdatable();
}

bool DbViewer::setCell(int row, int column, const QString &text, Prompter &prompter)
{
    if (!cellsEditable() || row < 0 || row >= mGrid.rows.size() || column < 0 || column >= mGrid.columns.size())
        return false;
    try {
        Transaction tx(mDb);
        mRows.setBookmark(mMarks.at(row));
        mRows.edit();
        mRows.setValue(column, typedValue(text, mRows.fieldType(column)));
        mRows.update();
        tx.commit();
        // The stored row as the table holds it now (defaults, conversions,
        // the same field shown twice).
        mRows.setBookmark(mMarks.at(row));
        for (int i = 0; i < mGrid.columns.size(); ++i)
            mGrid.rows[row][i] = mRows.value(i);
        return true;
    } catch (const QuarnError &e) {
        if (mRows.isOpen() && mRows.isEditing())
            mRows.cancelUpdate();
        prompter.message(e.description(), MsgButtons::Ok, MsgIcon::Exclamation, s("QUARN Database Viewer"));
        return false;
    }
}

bool DBViewDatabase(Prompter &prompter, const std::function<void()> &showViewer, const std::function<void()> &redraw)
{
    const MsgAnswer answer = prompter.message(
        s("The database viewer is intended for advanced users only.  Its intended\r"
          "use is as an inspection tool for debugging purposes.  You cannot modify\r"
          "QUARN's underlying tables with this tool. Some of the structure of the\r"
          "database may not be intuitive to you; a detailed description of the \r"
          "database structure may be included in the future.\r\r"
          "To view the results of a solution, use the results viewer under the 'Model' menu.\r\r"
          "Do you wish to start the database viewer?"),
        MsgButtons::YesNo, MsgIcon::Exclamation, s("QUARN Database Viewer"));
    if (answer != MsgAnswer::Yes)
        return false;
    if (showViewer)
        showViewer();
    if (redraw)
        redraw();
    return true;
}

} // namespace quarn
