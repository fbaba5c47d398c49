/*
 * Wraps one SQLite connection as a project database: it checks and opens files, runs statements
 * and changes table definitions. Schema changes first resolve the caller's table name to its
 * stored spelling and read the definition back from the file. Those that alter an existing table's
 * name or fields run in a Transaction, drop the rule triggers first and rebuild them from the new
 * definition at the end. The Connection is shared with the record sets opened here, so open state,
 * transaction depth and auto-number entries belong to the connection, not to one object.
 */
#include "db/Database.h"

#include "base/FileReplace.h"
#include "db/DbErrors.h"
#include "db/RecordsetData.h"
#include "db/SchemaSql.h"
#include "db/SqliteSupport.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

namespace quarn {

using dbdetail::Connection;
using dbdetail::quoteIdent;
using dbdetail::Statement;

// The Connection exists from construction on, even with no file open, so the methods can look at
// conn->db without testing conn itself.
struct Database::Private
{
    std::shared_ptr<Connection> conn = std::make_shared<Connection>();

    sqlite3 *db() const
    {
        conn->ensureOpen();
        return conn->db;
    }
    // Callers build index names, quoted SQL and the autoNumbers key from the returned spelling, so
    // they must go on with it rather than with the name they were given.
    QString tableOrThrow(const QString &table) const
    {
        const QString stored = dbdetail::storedTableName(db(), table);
        if (stored.isEmpty()) {
            throw QuarnError(dberr::TableNotFound,
                             QStringLiteral("The database engine cannot find the input table or query '%1'.  Make "
                                            "sure it exists and that its name is spelled correctly.")
                                 .arg(table));
        }
        return stored;
    }
    // The triggers are generated from the table definition, so they are removed before that
    // definition changes and put back by createTriggers afterwards.
    void dropTriggers(const QString &stored)
    {
        for (const QString &name : dbdetail::triggerNames(db(), stored))
            dbdetail::exec(db(), QStringLiteral("DROP TRIGGER ") + quoteIdent(name));
    }
    // Reads the definition anew from the file, so it must run after the ALTER statements and with
    // the name the table has by then; renameTable therefore passes the new name.
    void createTriggers(const QString &stored)
    {
        const TableDef def = dbdetail::readTableDef(db(), stored);
        for (const QString &sql : dbdetail::ruleTriggerSql(def))
            dbdetail::exec(db(), sql);
    }
};

namespace {

// Reads the SQLite header without opening the file through SQLite, so that a
// foreign file is never touched: "SQLite format 3\0" and the application id
// (big-endian, offset 68).
bool hasQuarnHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The SQLite header is 100 bytes long. An empty file, which SQLite itself would accept as an
    // empty database, is turned down by the size test.
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    // Unsigned bytes are needed: a byte of 0x80 or more in a signed char would be sign-extended
    // and fill the higher bits. The bytes 12 34 56 78 (hex) give 0x12345678.
    const auto *b = reinterpret_cast<const unsigned char *>(header.constData() + 68);
    const quint32 id = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    return id == quint32(kQuarnApplicationId);
}

sqlite3 *openHandle(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    // NOMUTEX switches off SQLite's own locking of the connection, so two threads must not use it
    // at the same time.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed or
        // it leaks. Closing a null handle does nothing.
        sqlite3_close_v2(db);
        throw QuarnError(dberr::CannotOpen,
                         QStringLiteral("The database engine cannot open the file '%1'.  It is already opened "
                                        "exclusively by another user, or you need permission to view its data.")
                             .arg(path));
    }
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to 5000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// SQLite reads the file only when the first statement needs it, so a file that opened without
// complaint can still fail here. Such a failure counts as "no Project table" instead of reaching
// the caller of open() as a raw engine error.
bool hasProjectTable(sqlite3 *db)
{
    try {
        return !dbdetail::storedTableName(db, QStringLiteral("Project")).isEmpty();
    } catch (const QuarnError &) {
        return false;
    }
}

} // namespace

Database::Database() : d(std::make_unique<Private>()) {}
// The connection is closed explicitly because record sets are given the same shared Connection;
// dropping this object's reference alone could leave the file open.
Database::~Database()
{
    if (d)
        close();
}
// A moved-from Database stays usable as a closed one.
Database::Database(Database &&other) noexcept : d(std::exchange(other.d, std::make_unique<Private>())) {}
Database &Database::operator=(Database &&other) noexcept
{
    // Without this test a move onto itself would close the database it is meant to keep.
    if (this != &other) {
        close();
        d = std::exchange(other.d, std::make_unique<Private>());
    }
    return *this;
}

// The new file carries the application id but no tables yet. Until a Project table is created in
// it, open() refuses it and examine() calls it Foreign.
Database Database::create(const QString &path)
{
    // Tested first because SQLITE_OPEN_CREATE opens an existing file just as readily. It also
    // means that the removal after a failure below deletes only a file made here.
    if (QFileInfo::exists(path))
        throw QuarnError(dberr::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
    Database result;
    result.d->conn->db = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    result.d->conn->path = path;
    try {
        dbdetail::exec(result.d->conn->db,
                       QStringLiteral("PRAGMA application_id = %1").arg(kQuarnApplicationId));
    } catch (...) {
        // Closed before the removal, since Windows does not delete a file that is still open.
        result.close();
        QFile::remove(path);
        throw;
    }
    return result;
}

// Classifies without throwing for a bad file: the raw header is tested first, then the Project
// table, and the pages only on request. Failures to open or read count as Foreign unless SQLite
// reports corruption.
Database::FileKind Database::examine(const QString &path, bool checkPages)
{
    const QFileInfo info(path);
    if (!info.isFile() || !hasQuarnHeader(path))
        return FileKind::Foreign;
    // Rolling back a hot journal needs write access to the file and to its
    // folder (the journal is deleted); without it the file is only read.
    const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    sqlite3 *db = nullptr;
    try {
        db = openHandle(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    } catch (const QuarnError &) {
        return FileKind::Foreign;
    }
    // Extended result codes are switched on, so the low byte has to be cut out: 267
    // (SQLITE_CORRUPT_VTAB) & 0xFF is 11, SQLITE_CORRUPT. The code describes the latest call on
    // the connection, so this must be asked before the statement is finalized.
    const auto damaged = [db] {
        const int code = sqlite3_errcode(db) & 0xFF;
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    };
    FileKind kind = FileKind::Project;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Project' COLLATE NOCASE", -1,
        &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    // count(*) yields a row even when nothing matches, so any other result is a failure. A failed
    // prepare lands here too, as rc then still holds its error; finalizing the null statement does
    // nothing.
    if (rc != SQLITE_ROW)
        kind = damaged() ? FileKind::Damaged : FileKind::Foreign;
    else if (sqlite3_column_int(stmt, 0) == 0)
        kind = FileKind::Foreign;
    sqlite3_finalize(stmt);
    if (kind == FileKind::Project && checkPages) {
        // The first row is "ok" for a sound file; otherwise it names the
        // first fault.  A page that cannot even be read fails the statement.
        stmt = nullptr;
        // quick_check leaves out the comparison of index contents with the tables, which makes it
        // faster than the integrity_check that compact() runs on its copy. The argument 1 ends it
        // at the first fault.
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            kind = damaged() ? FileKind::Damaged : FileKind::Foreign;
        } else {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            if (!text || qstrcmp(text, "ok") != 0)
                kind = FileKind::Damaged;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return kind;
}

bool Database::isQuarnDatabase(const QString &path)
{
    return examine(path, false) == FileKind::Project;
}

// The copy must stay first in the list, because compact() takes first() as its target. For
// "site.db" the names are "site.db.compress" and "site.db.compress-journal", the latter being
// SQLite's journal for the copy.
QStringList Database::compactionFiles(const QString &path)
{
    const QString copy = path + QStringLiteral(".compress");
    return {copy, copy + QStringLiteral("-journal")};
}

Database Database::open(const QString &path, OpenMode mode)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw QuarnError(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (!info.isFile() || !hasQuarnHeader(path))
        throw QuarnError(dberr::NotQuarnDatabase, notQuarnDatabaseMessage(path));
    const bool readOnly = mode == OpenMode::ReadOnly;
    // SQLite quietly falls back to reading only when a write-protected file is opened for writing.
    // Testing beforehand makes open() fail here instead of at the first edit.
    if (!readOnly && !info.isWritable()) {
        throw QuarnError(dberr::CannotOpen,
                         QStringLiteral("The database engine cannot open the file '%1'.  It is already opened "
                                        "exclusively by another user, or you need permission to view its data.")
                             .arg(path));
    }
    Database result;
    result.d->conn->db = openHandle(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    result.d->conn->path = path;
    result.d->conn->readOnly = readOnly;
    if (!hasProjectTable(result.d->conn->db)) {
        result.close();
        throw QuarnError(dberr::NotQuarnDatabase, notQuarnDatabaseMessage(path));
    }
    return result;
}

// The original stays in place until replaceFileWith, so every earlier failure leaves it as it was.
// Any failure from the copying onwards removes the temporary files and is passed on.
void Database::compact(const QString &path, const std::function<void(const QString &)> &beforeReplace)
{
    if (!QFileInfo::exists(path))
        throw QuarnError(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (!isQuarnDatabase(path))
        throw QuarnError(dberr::NotQuarnDatabase, notQuarnDatabaseMessage(path));
    const QStringList leftovers = compactionFiles(path);
    // VACUUM INTO refuses a target that already has content, so the remains of an interrupted run
    // would block this one.
    for (const QString &file : leftovers)
        QFile::remove(file);
    const QString &temp = leftovers.first();
    try {
        {
            // Reading is enough, as VACUUM INTO writes only to the new file. The braces end this
            // connection, and the copy's below, before the files are swapped; an open handle could
            // block the replacement.
            Database source = open(path, OpenMode::ReadOnly);
            source.execute(QStringLiteral("VACUUM INTO ?"), {temp});
        }
        {
            // The copy must be a whole, sound QUARN database before it may
            // stand in for the original.
            Database copy = open(temp, OpenMode::ReadOnly);
            // scalar() takes only the first row, which is "ok" for a sound file and otherwise the
            // first fault, quoted in the message. Opening the copy has already confirmed its
            // application id and Project table.
            const QString check = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (check != QLatin1String("ok"))
                throw QuarnError(dberr::OperationFailed, QStringLiteral("The compacted copy is damaged: %1").arg(check));
        }
        // The copy was created with default permissions; taking over the original's keeps access
        // to the project unchanged after the swap.
        QFile::setPermissions(temp, QFile::permissions(path));
        // The hook runs once the copy has passed its check. If it throws, the copy is deleted and
        // the original remains.
        if (beforeReplace)
            beforeReplace(temp);
        if (!replaceFileWith(temp, path)) {
            throw QuarnError(dberr::CannotOpen,
                             QStringLiteral("The compacted database could not replace '%1'.").arg(path));
        }
    } catch (...) {
        for (const QString &file : leftovers)
            QFile::remove(file);
        throw;
    }
}

bool Database::isOpen() const
{
    return d && d->conn->db;
}

void Database::close()
{
    if (d)
        d->conn->close();
}

QString Database::path() const
{
    return d ? d->conn->path : QString();
}

bool Database::isReadOnly() const
{
    return d && d->conn->readOnly;
}

// Does not call ensureOpen, so a closed database gives null here where the statement methods would
// go through that check.
sqlite3 *Database::handle() const
{
    return d ? d->conn->db : nullptr;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = d->db();
    Statement &st = d->conn->cached(sql);
    // The guard ends with the scope, also when binding or stepping throws, so the cached statement
    // is not left half-run for the next caller with the same SQL.
    dbdetail::StatementReset done(st);
    st.bindAll(params);
    while (st.step()) {
    }
    // The count is that of the latest INSERT, UPDATE or DELETE on the connection, without rows
    // changed by triggers. Other statements leave the former number standing, so the result means
    // something only after one of these three.
    return sqlite3_changes(db);
}

// Steps once and ignores further rows. With no row the result is an invalid QVariant, for which
// isNull() is true; deleteField relies on that.
QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement &st = d->conn->cached(sql);
    dbdetail::StatementReset done(st);
    st.bindAll(params);
    if (!st.step())
        return QVariant();
    return st.column(0);
}

// One value per column of the first row. An empty list means no row, whereas a row of NULLs still
// has its full length.
QVariantList Database::firstRow(const QString &sql, const QVariantList &params)
{
    Statement &st = d->conn->cached(sql);
    dbdetail::StatementReset done(st);
    st.bindAll(params);
    QVariantList row;
    if (st.step()) {
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
    }
    return row;
}

// SQLite keeps this per connection, so a row inserted through a record set of the same connection
// counts as well. It is 0 before the first insert.
qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(d->db());
}

Recordset Database::openTable(const QString &table)
{
    const QString stored = d->tableOrThrow(table);
    return Recordset(dbdetail::openRecordsetData(d->conn, QStringLiteral("SELECT * FROM ") + quoteIdent(stored), {},
                                                 stored));
}

Recordset Database::openRecordset(const QString &sql, const QVariantList &params)
{
    // Called only for its ensureOpen check; the handle is not needed here.
    d->db();
    return Recordset(dbdetail::openRecordsetData(d->conn, sql, params, QString()));
}

QStringList Database::tableNames() const
{
    // The underscore is escaped because LIKE takes a plain one as any single character, which
    // would also hide a table called "sqliteX". Ordering by rowid follows the schema's own row
    // order, not the alphabet.
    Statement st(d->db(), QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (st.step())
        names << st.column(0).toString();
    return names;
}

bool Database::hasTable(const QString &table) const
{
    return !dbdetail::storedTableName(d->db(), table).isEmpty();
}

bool Database::hasField(const QString &table, const QString &field) const
{
    const QString stored = dbdetail::storedTableName(d->db(), table);
    // An unknown table answers false, where tableDef() throws TableNotFound.
    return !stored.isEmpty() && dbdetail::readTableDef(d->db(), stored).fieldIndex(field) >= 0;
}

TableDef Database::tableDef(const QString &table) const
{
    return dbdetail::readTableDef(d->db(), d->tableOrThrow(table));
}

// Runs before any SQL, so a bad definition is refused with the database untouched. createIndex
// passes the existing definition with the new index added, which lets the same count catch a
// second primary key.
static void checkDefinition(const TableDef &def)
{
    if (def.name.trimmed().isEmpty() || def.fields.isEmpty())
        throw QuarnError(dberr::OperationFailed, QStringLiteral("A table needs a name and at least one field."));
    int primaries = 0;
    for (const IndexDef &ix : def.indexes) {
        primaries += ix.primary ? 1 : 0;
        for (const QString &f : ix.fields) {
            if (def.fieldIndex(f) < 0)
                throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
        }
    }
    if (primaries > 1)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("Primary key already exists."));
    for (int i = 0; i < def.fields.size(); ++i) {
        // Relies on fieldIndex returning the first match. With fields A, B, A the third one (i =
        // 2) finds index 0, so the repetition is refused.
        if (def.fieldIndex(def.fields[i].name) != i)
            throw QuarnError(dberr::FieldExists, QStringLiteral("Cannot define field more than once."));
        if (def.fields[i].autoIncrement && def.fields[i].type != FieldType::Long)
            throw QuarnError(dberr::OperationFailed, QStringLiteral("Only a Long field can be an auto-number."));
    }
}

void Database::createTable(const TableDef &def)
{
    sqlite3 *db = d->db();
    checkDefinition(def);
    if (!dbdetail::storedTableName(db, def.name).isEmpty())
        throw QuarnError(dberr::TableExists, QStringLiteral("Table '%1' already exists.").arg(def.name));
    // Table, indexes and triggers come into being together: if a later statement throws, tx goes
    // out of scope without its commit.
    Transaction tx(*this);
    dbdetail::exec(db, dbdetail::createTableSql(def, def.name));
    for (const IndexDef &ix : def.indexes)
        dbdetail::exec(db, dbdetail::createIndexSql(def.name, ix));
    for (const QString &sql : dbdetail::ruleTriggerSql(def))
        dbdetail::exec(db, sql);
    tx.commit();
}

void Database::deleteTable(const QString &table)
{
    const QString stored = d->tableOrThrow(table);
    dbdetail::exec(d->db(), QStringLiteral("DROP TABLE ") + quoteIdent(stored));
    // DROP TABLE takes the indexes and triggers along, but not this entry held in memory; a later
    // table of the same name would otherwise meet the old one.
    d->conn->autoNumbers.remove(stored);
}

void Database::renameTable(const QString &table, const QString &newName)
{
    sqlite3 *db = d->db();
    const QString stored = d->tableOrThrow(table);
    const QString other = dbdetail::storedTableName(db, newName);
    if (!other.isEmpty() && other != stored)
        throw QuarnError(dberr::TableExists, QStringLiteral("Table '%1' already exists.").arg(newName));
    const TableDef def = dbdetail::readTableDef(db, stored);
    Transaction tx(*this);
    d->dropTriggers(stored);
    const QList<IndexDef> lookups = dbdetail::readLookupIndexes(db, stored);
    // Index object names are built from the table name. SQLite's rename would keep the old ones,
    // and deleteIndex, which derives the name from the current table, would no longer find them.
    // Both index lists are therefore read before the first drop and recreated after the rename.
    for (const IndexDef &ix : def.indexes)
        dbdetail::exec(db, QStringLiteral("DROP INDEX ") + quoteIdent(dbdetail::indexObjectName(stored, ix)));
    for (const IndexDef &ix : lookups)
        dbdetail::exec(db, QStringLiteral("DROP INDEX ") + quoteIdent(dbdetail::lookupIndexObjectName(stored, ix.name)));
    dbdetail::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(stored), quoteIdent(newName)));
    for (const IndexDef &ix : def.indexes)
        dbdetail::exec(db, dbdetail::createIndexSql(newName, ix));
    for (const IndexDef &ix : lookups)
        dbdetail::exec(db, dbdetail::createLookupIndexSql(newName, ix.name, ix.fields));
    d->createTriggers(newName);
    tx.commit();
    // Comes after the commit, so a rename that fails keeps the entry for the table that still has
    // the old name.
    d->conn->autoNumbers.remove(stored);
}

void Database::appendField(const QString &table, const FieldDef &field)
{
    sqlite3 *db = d->db();
    const QString stored = d->tableOrThrow(table);
    const TableDef def = dbdetail::readTableDef(db, stored);
    if (def.fieldIndex(field.name) >= 0)
        throw QuarnError(dberr::FieldExists, QStringLiteral("Cannot define field more than once."));
    // SQLite cannot add a primary key column with ALTER TABLE, and its auto-numbering needs one.
    if (field.autoIncrement)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("An auto-number field cannot be appended."));
    Transaction tx(*this);
    // The triggers must also be away for the UPDATE below, or rules of the table could be tested
    // against the NULLs it writes.
    d->dropTriggers(stored);
    dbdetail::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(stored), dbdetail::columnSql(field)));
    // SQLite shows a new column's default in the rows that were already there;
    // those rows hold no value in the new field.
    if (field.defaultValue.isValid() && !field.defaultValue.isNull())
        dbdetail::exec(db, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(quoteIdent(stored), quoteIdent(field.name)));
    d->createTriggers(stored);
    tx.commit();
}

// Removes the field by building a second table without it, copying the rows, dropping the old
// table and giving the new one its name. Whatever hangs on the old table (indexes, counter,
// triggers) is read beforehand and restored afterwards.
void Database::deleteField(const QString &table, const QString &field)
{
    sqlite3 *db = d->db();
    const QString stored = d->tableOrThrow(table);
    const TableDef def = dbdetail::readTableDef(db, stored);
    const int index = def.fieldIndex(field);
    if (index < 0)
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    if (def.fields.size() == 1) {
        throw QuarnError(dberr::OperationFailed,
                         QStringLiteral("The last field of table '%1' cannot be deleted.").arg(stored));
    }
    const QList<IndexDef> lookups = dbdetail::readLookupIndexes(db, stored);
    TableDef rebuilt = def;
    rebuilt.fields.removeAt(index);
    const QString removed = def.fields[index].name;
    // An index that uses the field goes as a whole and is not shortened: deleting B drops an index
    // on (A, B) but keeps one on (A). A unique index cut down to A could be violated by rows that
    // differ only in B.
    rebuilt.indexes.erase(std::remove_if(rebuilt.indexes.begin(), rebuilt.indexes.end(),
                                         [&](const IndexDef &ix) {
                                             return ix.fields.contains(removed, Qt::CaseInsensitive);
                                         }),
                          rebuilt.indexes.end());
    QStringList cols;
    for (const FieldDef &f : rebuilt.fields)
        cols << quoteIdent(f.name);
    const QString temp = stored + QStringLiteral("__rebuild");

    // SQLite's DROP COLUMN refuses indexed columns; a rebuild handles every
    // case the same way and keeps the auto-number counter.
    Transaction tx(*this);
    // sqlite_sequence exists once the file has any auto-number table.
    const bool hasSequence =
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_sequence'")).toInt() > 0;
    // Read before the drop, because SQLite deletes the counter row together with the table.
    // Without the hasSequence test the query would fail in a file that has no such table.
    const QVariant sequence =
        hasSequence ? scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {stored}) : QVariant();
    d->dropTriggers(stored);
    dbdetail::exec(db, dbdetail::createTableSql(rebuilt, temp));
    // The same column list fills both places of %2, so each value lands in the field of its own
    // name even though the two tables differ in shape.
    dbdetail::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                           .arg(quoteIdent(temp), cols.join(QStringLiteral(", ")), quoteIdent(stored)));
    // Frees the table name for the rename and, since the old indexes vanish with their table, also
    // the index names used again below.
    dbdetail::exec(db, QStringLiteral("DROP TABLE ") + quoteIdent(stored));
    dbdetail::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(temp), quoteIdent(stored)));
    // Copying sets the counter only to the highest number still present. With an old counter of 12
    // and a highest row of 9, max(9, 12) restores 12, so 10 to 12 are not given out a second time.
    if (!sequence.isNull()) {
        execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                {sequence, stored});
    }
    for (const IndexDef &ix : rebuilt.indexes)
        dbdetail::exec(db, dbdetail::createIndexSql(stored, ix));
    for (const IndexDef &ix : lookups) {
        if (!ix.fields.contains(removed, Qt::CaseInsensitive))
            dbdetail::exec(db, dbdetail::createLookupIndexSql(stored, ix.name, ix.fields));
    }
    d->createTriggers(stored);
    tx.commit();
}

void Database::renameField(const QString &table, const QString &field, const QString &newName)
{
    sqlite3 *db = d->db();
    const QString stored = d->tableOrThrow(table);
    const TableDef def = dbdetail::readTableDef(db, stored);
    const int index = def.fieldIndex(field);
    if (index < 0)
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    // A hit on the field being renamed is no clash; only a different field with that name stops
    // the rename.
    const int clash = def.fieldIndex(newName);
    if (clash >= 0 && clash != index)
        throw QuarnError(dberr::FieldExists, QStringLiteral("Cannot define field more than once."));
    Transaction tx(*this);
    d->dropTriggers(stored);
    // RENAME COLUMN updates the index definitions itself, so unlike in renameTable no index is
    // dropped and recreated.
    dbdetail::exec(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                           .arg(quoteIdent(stored), quoteIdent(def.fields[index].name), quoteIdent(newName)));
    d->createTriggers(stored);
    tx.commit();
}

void Database::createIndex(const QString &table, const IndexDef &index)
{
    sqlite3 *db = d->db();
    const QString stored = d->tableOrThrow(table);
    TableDef def = dbdetail::readTableDef(db, stored);
    if (def.index(index.name))
        throw QuarnError(dberr::OperationFailed, QStringLiteral("Index '%1' already exists.").arg(index.name));
    // Added to the local copy only, so that checkDefinition sees the table as it would become. The
    // index itself is made by the single statement below, which fails as a whole if a unique index
    // meets duplicate rows.
    def.indexes << index;
    checkDefinition(def);
    dbdetail::exec(db, dbdetail::createIndexSql(stored, index));
}

void Database::deleteIndex(const QString &table, const QString &indexName)
{
    sqlite3 *db = d->db();
    const QString stored = d->tableOrThrow(table);
    const TableDef def = dbdetail::readTableDef(db, stored);
    // Points into def, which must therefore live until the DROP has been built. Lookup indexes are
    // kept in a list of their own and are not found here.
    const IndexDef *ix = def.index(indexName);
    if (!ix)
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    dbdetail::exec(db, QStringLiteral("DROP INDEX ") + quoteIdent(dbdetail::indexObjectName(stored, *ix)));
}

void Database::beginTransaction()
{
    Connection &c = *d->conn;
    c.ensureOpen();
    // Savepoints can nest where BEGIN cannot: at depth 0 this opens q1, a second call opens q2
    // inside it. The depth rises only after the statement has succeeded.
    dbdetail::exec(c.db, QStringLiteral("SAVEPOINT q%1").arg(c.transactionDepth + 1));
    ++c.transactionDepth;
}

void Database::commit()
{
    Connection &c = *d->conn;
    c.ensureOpen();
    if (c.transactionDepth <= 0)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("Commit or Rollback without BeginTrans."));
    // Releasing q2 merely merges its changes into q1; the file is committed when q1 is released.
    // If the release fails the depth is unchanged, so rollback() can still address the same level.
    dbdetail::exec(c.db, QStringLiteral("RELEASE q%1").arg(c.transactionDepth));
    --c.transactionDepth;
}

void Database::rollback()
{
    Connection &c = *d->conn;
    c.ensureOpen();
    if (c.transactionDepth <= 0)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("Commit or Rollback without BeginTrans."));
    // The name is taken before the depth drops, and the depth drops before the statements run, so
    // the level counts as ended even if SQLite has already rolled back by itself and they fail.
    const QString name = QStringLiteral("q%1").arg(c.transactionDepth);
    --c.transactionDepth;
    dbdetail::exec(c.db, QStringLiteral("ROLLBACK TO ") + name);
    // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack; without the
    // release, SQLite's nesting and transactionDepth would drift apart.
    dbdetail::exec(c.db, QStringLiteral("RELEASE ") + name);
}

int Database::transactionDepth() const
{
    return d ? d->conn->transactionDepth : 0;
}

// Turns a pointer that may be null or closed into a reference to an open database, so callers get
// the ObjectClosed error instead of dereferencing null.
Database &openProject(Database *db)
{
    if (!db || !db->isOpen())
        throw QuarnError(dberr::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    return *db;
}

} // namespace quarn
