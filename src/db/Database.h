#pragma once

// The project database layer.
//
// A project file (<name>.qrn) is an SQLite 3 database.  This layer gives the
// rest of the program what it expects of a desktop database engine: typed
// fields with Required flags, text sizes, defaults and auto-numbers; single-
// and multi-field indexes; record sets with a current row (Recordset.h);
// transactions (Transaction.h); creation, opening and compaction of files.
//
// Every rule of a field is held by the database itself, not by this class: a
// BEFORE INSERT and a BEFORE UPDATE trigger per table refuse a Null in a
// Required field (3314), the empty text (3315), text beyond its size (3163), a
// number out of range (6) and a value of the wrong kind (3421); unique indexes
// refuse duplicates (3022).  So free SQL typed into the database viewer is held
// to the same rules as the program's own writers.  The schema describes itself:
// a column's declared type names its field type (BIT Boolean, BYTE, SMALLINT
// Integer, INTEGER Long, DOUBLE, DATETIME, VARCHAR(n) Text, LONGTEXT Memo),
// preceded by "REQUIRED" when the field is Required; an auto-number is the
// table's INTEGER PRIMARY KEY AUTOINCREMENT; index names are
// "pk.<Table>.<Index>" for a primary index and "ix.<Table>.<Index>" otherwise.
// Text columns compare without regard to case (COLLATE NOCASE, which folds the
// letters A to Z; accented letters compare as written).  Booleans are
// stored as 1 and 0, dates as ISO text "yyyy-MM-ddTHH:mm:ss" (sorts and compares
// as text in time order and reads well in the viewer).
//
// A QUARN database carries PRAGMA application_id kQuarnApplicationId; open()
// refuses any other file (an Access file, a text file, another program's SQLite
// file) without changing it.
//
// One Database object is one connection; it is not copyable, only movable.  All
// failures are QuarnError with the numbers of DbErrors.h.

#include "db/Recordset.h"
#include "db/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;

namespace quarn {

// "QURN" in the SQLite header's application id.
inline constexpr qint32 kQuarnApplicationId = 0x5155524E;

class Database
{
public:
    enum class OpenMode { ReadOnly, ReadWrite };

    Database();
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A new, empty QUARN database file (no tables).  Refuses a path that exists
    // (3204) and reports a folder that cannot be written (3051).
    static Database create(const QString &path);
    // Opens an existing QUARN project database: the file must exist (3024), be an
    // SQLite file with the QUARN application id and hold a `Project` table
    // (3343 otherwise; the file is not changed); ReadWrite needs write access to
    // the file (3051).
    static Database open(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    // What the file at `path` is.  Only a file whose header carries the QUARN
    // application id is opened at all, so a foreign file is never touched.
    // A QUARN file is opened for writing when it may be written, so that a
    // transaction cut short by a crash (a hot journal) is rolled back and the
    // file read as it was before it; nothing else is written.  Damaged: a
    // QUARN file whose catalogue cannot be read, or (with `checkPages`) whose
    // pages fail PRAGMA quick_check.
    enum class FileKind { Foreign, Damaged, Project };
    static FileKind examine(const QString &path, bool checkPages = true);
    // True when `path` is a QUARN project database whose catalogue reads (the
    // pages are not checked); changes nothing but rolling back a hot journal.
    static bool isQuarnDatabase(const QString &path);
    // The files a compaction of `path` works with beside it, by their exact
    // names: the compacted copy and the copy's journal.  A compaction that was
    // killed leaves them behind; they are never anyone else's.
    static QStringList compactionFiles(const QString &path);
    // Compacts the database at `path`, which no connection may hold open (a
    // connection left open would go on writing to the replaced file): writes a
    // compacted copy beside it (the first of compactionFiles(), left over
    // files of an earlier compaction removed first), checks it, and replaces
    // the original by rename
    // only once the copy is complete; on any failure the original is left
    // untouched and the copy removed.  Refuses a file that is not a QUARN
    // project database (3343).
    // `beforeReplace` (for tests) is called with the copy's path just before
    // the copy replaces the original; an exception from it ends the compaction
    // as a failure.
    static void compact(const QString &path,
                        const std::function<void(const QString &copyPath)> &beforeReplace = {});

    bool isOpen() const;
    void close();
    QString path() const;
    bool isReadOnly() const;

    // --- SQL -----------------------------------------------------------------
    // Runs one statement with bound parameters (positional "?" or "?NNN");
    // returns the number of rows changed.  A null QVariant binds Null.
    int execute(const QString &sql, const QVariantList &params = {});
    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Every column of the first row; empty when there is no row.
    QVariantList firstRow(const QString &sql, const QVariantList &params = {});
    // A record set on a table (rows in the order they were added) or on SQL
    // text.  A set on one table, or on a query whose columns all come from one
    // table, can be edited; others are read-only snapshots.
    Recordset openTable(const QString &table);
    Recordset openRecordset(const QString &sql, const QVariantList &params = {});
    // The rowid of the last row inserted through this connection.
    qint64 lastInsertId() const;

    // --- Schema --------------------------------------------------------------
    // User tables in the order of the file's catalogue: creation order, but a
    // table rebuilt by deleteField() moves to the end.
    QStringList tableNames() const;
    bool hasTable(const QString &table) const;
    bool hasField(const QString &table, const QString &field) const;
    // The definition of an existing table as stored in the file (3078 when it
    // does not exist).  Field and table names keep the stored spelling.
    TableDef tableDef(const QString &table) const;

    // Creates a table with its fields, indexes and rule triggers (3010 when the
    // name exists).  An auto-increment field is the table's rowid.
    void createTable(const TableDef &def);
    void deleteTable(const QString &table);
    void renameTable(const QString &table, const QString &newName);
    // Appends a field behind the existing ones.  Rows already in the table hold
    // Null in it (its default applies to rows added afterwards), even when the
    // field is Required; writing such a row back then needs a value (3314).
    void appendField(const QString &table, const FieldDef &field);
    // Deletes a field with its values; indexes on it go with it.  The table is
    // rebuilt in a transaction, so a failure leaves it as it was.  The last
    // field of a table cannot be deleted (delete the table instead).
    void deleteField(const QString &table, const QString &field);
    void renameField(const QString &table, const QString &field, const QString &newName);
    // Adding a unique index refuses a table that already holds duplicates (3022).
    void createIndex(const QString &table, const IndexDef &index);
    void deleteIndex(const QString &table, const QString &indexName);

    // --- Transactions ----------------------------------------------------------
    // Nested transactions are allowed: an inner commit takes effect with the
    // outer one, an inner rollback undoes only the inner work.
    void beginTransaction();
    void commit();
    void rollback();
    int transactionDepth() const;

    sqlite3 *handle() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend class Recordset;
};

// The open project's connection that an operation was handed, or QuarnError
// 3420 "Object invalid or no longer set." when no project is open.
Database &openProject(Database *db);

} // namespace quarn
