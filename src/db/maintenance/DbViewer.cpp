#include "db/maintenance/DbViewer.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

#include <QLocale>

#include <sqlite3.h>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

const QString kSqlErrorTitle = QStringLiteral("SQL Error");

QVariant columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

// Statements the viewer never runs, whatever the user allows: attaching or
// writing other files, and transaction control, which the viewer does itself.
int guard(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

bool isVacuum(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("vacuum"), Qt::CaseInsensitive);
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

// The typed text as a value of the field's type; throws 3421 when it is none.
QVariant convert(const QString &text, FieldType type)
{
    if (text.isEmpty())
        return QVariant();
    const QLocale c = QLocale::c();
    bool ok = true;
    QVariant value;
    switch (type) {
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("-1"))
            value = 1;
        else if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("0"))
            value = 0;
        else
            ok = false;
        break;
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        value = c.toLongLong(text.trimmed(), &ok);
        break;
    case FieldType::Double:
        value = c.toDouble(text.trimmed(), &ok);
        break;
    default:
        value = text;
        break;
    }
    if (!ok)
        throw QuarnError(dberr::ConversionError, conversionMessage());
    return value;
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

void DbViewer::showTable(int index)
{
    const QString table = tableMenu().at(index - 1);
    Database &db = mDb;
    ViewerGrid grid;
    grid.caption = s("Table: ") + table;
    grid.table = table;
    for (const FieldDef &f : db.tableDef(table).fields)
        grid.columns << f.name;
    Recordset rs = db.openRecordset(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
    for (; !rs.isEof(); rs.moveNext()) {
        grid.rowIds << rs.value(0).toLongLong();
        QVariantList values;
        for (int i = 1; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        grid.rows << values;
    }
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
        showTable(index);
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
        Database &db = mDb;
        if (isVacuum(text)) {
            prompter.message(s("The database viewer does not run this statement."), MsgButtons::Ok,
                             MsgIcon::Exclamation, kSqlErrorTitle);
            return false;
        }
        sqlite3_set_authorizer(db.handle(), &guard, nullptr);
        const QByteArray utf8 = text.toUtf8();
        Statement stmt;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt.st, &tail);
        // The guard judges the user's statement as it is prepared; the
        // viewer's own transaction below must pass.
        sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
        if (rc == SQLITE_AUTH) {
            prompter.message(s("The database viewer does not run this statement."), MsgButtons::Ok,
                             MsgIcon::Exclamation, kSqlErrorTitle);
            return false;
        }
        if (rc != SQLITE_OK)
            return failed(sqliteError(db.handle(), rc).number());
        if (!stmt.st)
            return failed(dberr::InvalidSql); // only blanks or comments
        if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
            prompter.message(s("Enter one SQL statement at a time."), MsgButtons::Ok, MsgIcon::Exclamation,
                             kSqlErrorTitle);
            return false;
        }
        const bool writes = !sqlite3_stmt_readonly(stmt.st);
        if (writes && !mAllowModifications) {
            prompter.message(s("This statement would change the database, and the viewer is read-only.\r"
                               "Tick Options > Allow Modifications to run it."),
                             MsgButtons::Ok, MsgIcon::Exclamation, kSqlErrorTitle);
            return false;
        }

        ViewerGrid grid;
        grid.caption = s("SQL: ") + text;
        const int columns = sqlite3_column_count(stmt.st);
        for (int i = 0; i < columns; ++i)
            grid.columns << QString::fromUtf8(sqlite3_column_name(stmt.st, i));
        std::optional<Transaction> tx;
        if (writes)
            tx.emplace(db);
        for (;;) {
            const int step = sqlite3_step(stmt.st);
            if (step == SQLITE_DONE)
                break;
            if (step != SQLITE_ROW)
                return failed(sqliteError(db.handle(), step).number()); // the transaction rolls back
            QVariantList values;
            for (int i = 0; i < columns; ++i)
                values << columnValue(stmt.st, i);
            grid.rows << values;
        }
        sqlite3_reset(stmt.st);
        if (tx)
            tx->commit();
        mGrid = grid;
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

bool DbViewer::setCell(int row, int column, const QString &text, Prompter &prompter)
{
    if (!mAllowModifications || mGrid.table.isEmpty() || row < 0 || row >= mGrid.rows.size() || column < 0 ||
        column >= mGrid.columns.size())
        return false;
    try {
        Database &db = mDb;
        const TableDef def = db.tableDef(mGrid.table);
        const FieldDef *field = def.field(mGrid.columns.at(column));
        if (!field)
            throw QuarnError(dberr::ItemNotFound, s("Item not found in this collection."));
        const QVariant value = convert(text, field->type);
        Transaction tx(db);
        db.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(mGrid.table, field->name),
                   {value, mGrid.rowIds.at(row)});
        const QVariant stored = db.scalar(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE rowid = ?").arg(field->name, mGrid.table),
            {mGrid.rowIds.at(row)});
        tx.commit();
        mGrid.rows[row][column] = stored;
        return true;
    } catch (const QuarnError &e) {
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
