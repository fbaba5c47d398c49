/*
 * Holds a query's whole result in memory as a cursor and, where the rows map one-to-one to rows of
 * a single table, writes changes back by rowid. openRecordsetData decides once whether a set is
 * updatable, and a non-empty table name in RecordsetData then marks it so. Moves, finds and
 * bookmarks end in moveTo, which drops a pending edit and re-reads the row it lands on. A change
 * runs as addNew or edit, then setValue, then update, with the values kept in a buffer until
 * update sends them. The keys and rows lists run in parallel, and pos has a meaning only together
 * with position.
 */
#include "db/Recordset.h"

#include "db/DbErrors.h"
#include "db/RecordsetData.h"
#include "db/SchemaSql.h"

#include <QRegularExpression>

#include <algorithm>

#include <sqlite3.h>

namespace quarn {

using dbdetail::quoteIdent;
using dbdetail::Statement;
using Position = RecordsetData::Position;
using EditMode = RecordsetData::EditMode;

namespace {

// Being noreturn, this can end a switch case without a break, which moveNext and movePrevious rely
// on.
[[noreturn]] void throwNoCurrent()
{
    throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
}

[[noreturn]] void throwReadOnly()
{
    throw QuarnError(dberr::ReadOnly, QStringLiteral("Cannot update.  Database or object is read-only."));
}

// Whether a query's rows stand one-to-one for rows of one table.
bool singleTableQuery(const QString &sql)
{
    // The words are looked for anywhere in the text, so one inside a string literal or a quoted
    // name also counts. The cost of such a false hit is only a set that cannot be updated.
    static const QRegularExpression blockers(QStringLiteral("\\b(distinct|group\\s+by|union|intersect|except|having)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return !blockers.match(sql).hasMatch();
}

// Puts the rowid in front of the query's own columns: "SELECT Id FROM T" becomes "SELECT rowid AS
// "__qrowid", Id FROM T". Text that does not begin with SELECT, such as a WITH query, gives a null
// string, and the set then stays read-only.
QString withRowid(const QString &sql)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*select\\s+(all\\s+)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lead.match(sql);
    if (!m.hasMatch())
        return QString();
    return sql.left(m.capturedEnd()) + QStringLiteral("rowid AS \"__qrowid\", ") + sql.mid(m.capturedEnd());
}

// Runs the query and replaces the whole content of the set, for the first opening and for requery
// alike. Afterwards the set stands on its first row, or at Eof when there are no rows.
void readRows(RecordsetData &d)
{
    d.positions.clear();
    d.keys.clear();
    d.rows.clear();
    const bool keyed = !d.table.isEmpty();
    Statement st(d.conn->db, keyed ? d.keyedSql : d.sql);
    st.bindAll(d.params);
    // The keyed query has the rowid as column 0, so the caller's column i is found at i + 1.
    const int offset = keyed ? 1 : 0;
    qint64 rowNumber = 0;
    while (st.step()) {
        QVariantList row;
        row.reserve(d.names.size());
        for (int i = 0; i < d.names.size(); ++i)
            row << st.column(i + offset, d.types[i] ? &*d.types[i] : nullptr);
        // Without a table the keys are just 0, 1, 2 and so on, which still lets bookmarks work
        // until the rows are read again.
        d.keys << (keyed ? sqlite3_column_int64(st.handle(), 0) : rowNumber++);
        d.rows << row;
    }
    d.mode = EditMode::None;
    d.currentGone = false;
    d.pos = 0;
    d.position = d.rows.isEmpty() ? Position::Eof : Position::Row;
}

} // namespace

namespace dbdetail {

// Settles in steps whether the set can be updated: the columns must all come from one table, the
// text must allow a rowid column, and each column must map to a field of the table. When a step
// fails the set still opens, but read-only; a statement that returns no columns is an error.
std::unique_ptr<RecordsetData> openRecordsetData(const std::shared_ptr<Connection> &conn, const QString &sql,
                                                 const QVariantList &params, const QString &table)
{
    auto d = std::make_unique<RecordsetData>();
    d->conn = conn;
    // The text is wrapped as a subquery by the finds: no closing semicolon.
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    d->sql = text;
    d->params = params;
    QStringList origins;
    // A table named by the caller is what the columns are checked against; with none named, the
    // table of the first column takes its place.
    QString candidate = table;
    {
        Statement st(conn->db, d->sql);
        if (st.columnCount() == 0)
            throw QuarnError(dberr::InvalidSql, QStringLiteral("The statement returns no rows: %1").arg(sql));
        bool sameTable = true;
        for (int i = 0; i < st.columnCount(); ++i) {
            d->names << st.columnName(i);
            origins << st.columnOrigin(i);
            const QString t = st.columnTable(i);
            // A computed column such as count(*) has no table, so one of them is enough to make
            // the set read-only.
            if (t.isEmpty() || (!candidate.isEmpty() && t.compare(candidate, Qt::CaseInsensitive) != 0))
                sameTable = false;
            if (candidate.isEmpty())
                candidate = t;
            const QString decl = st.columnDeclType(i);
            if (decl.isEmpty()) {
                d->types << std::nullopt;
            } else {
                bool required = false;
                int size = 0;
                d->types << parseDeclType(decl, &required, &size);
            }
        }
        if (!sameTable || !singleTableQuery(d->sql) || candidate.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            candidate.clear();
    }
    if (!candidate.isEmpty()) {
        const QString keyed = withRowid(d->sql);
        if (!keyed.isEmpty()) {
            // Preparing the keyed text is the real test of whether rowid can be read. A table
            // joined to itself passes the checks above, but there a bare rowid is ambiguous and
            // the statement fails, so the error means read-only and is not passed on.
            try {
                Statement probe(conn->db, keyed);
                d->keyedSql = keyed;
                d->table = storedTableName(conn->db, candidate);
            } catch (const QuarnError &) {
                d->table.clear();
            }
        }
    }
    if (!d->table.isEmpty()) {
        d->tableDef = readTableDef(conn->db, d->table);
        QStringList cols;
        for (int i = 0; i < d->names.size(); ++i) {
            // The lookup uses the origin name of the column and not the shown one, so a column
            // renamed with AS still finds its field.
            const int f = d->tableDef.fieldIndex(origins[i]);
            d->tableField << f;
            if (f < 0) { // rowid alias or similar: keep the set read-only
                d->table.clear();
                break;
            }
            // The field definition replaces the type parsed from the declaration, so reads and
            // setValue convert by the same type.
            d->types[i] = d->tableDef.fields[f].type;
            cols << quoteIdent(d->tableDef.fields[f].name);
        }
        if (!d->table.isEmpty()) {
            // The columns are listed in the order of the set, so column i of the refetched row is
            // column i in memory. An aliased column is fetched by its field name.
            d->refetch = std::make_unique<Statement>(
                conn->db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(cols.join(QStringLiteral(", ")),
                                                                                     quoteIdent(d->table)));
        }
    }
    // The loop above may have stopped halfway, leaving a partial mapping that must not outlive the
    // decision for read-only.
    if (d->table.isEmpty())
        d->tableField.clear();
    readRows(*d);
    return d;
}

} // namespace dbdetail

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<RecordsetData> data) : d(std::move(data)) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&other) noexcept = default;
Recordset &Recordset::operator=(Recordset &&other) noexcept = default;

// Guards the calls that need data: a default-constructed or closed set fails here, and so does one
// whose connection has been closed under it.
static RecordsetData &checked(const std::unique_ptr<RecordsetData> &d)
{
    if (!d || !d->conn || !d->conn->db)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("Object invalid or no longer set."));
    return *d;
}

// Reads the current row of an updatable set from its table, so that changes
// made through other sets or SQL since the set was opened show.
static void refreshCurrent(RecordsetData &d)
{
    d.currentGone = false;
    if (!d.refetch || d.position != Position::Row)
        return;
    d.refetch->reset();
    d.refetch->bind(1, d.keys[d.pos]);
    if (!d.refetch->step()) {
        // The row stays in the lists, so positions do not shift; value and edit report it as
        // deleted when they are called.
        d.currentGone = true;
        return;
    }
    QVariantList &row = d.rows[d.pos];
    for (int i = 0; i < d.names.size(); ++i)
        row[i] = d.refetch->column(i, d.types[i] ? &*d.types[i] : nullptr);
    // A statement left on a row would keep its read on the database open.
    d.refetch->reset();
}

static void leaveEdit(RecordsetData &d)
{
    d.mode = EditMode::None;
    d.buffer.clear();
    d.dirty.clear();
}

// Takes indexes outside the list as well: below 0 means Bof, and at or past the number of rows
// means Eof with pos set to that number. In a set of 3 rows, index 3 gives Eof with pos 3.
static void moveTo(RecordsetData &d, int index)
{
    leaveEdit(d);
    if (index < 0) {
        d.pos = 0;
        d.position = Position::Bof;
    } else if (index >= d.rows.size()) {
        d.pos = int(d.rows.size());
        d.position = Position::Eof;
    } else {
        d.pos = index;
        d.position = Position::Row;
    }
    refreshCurrent(d);
}

bool Recordset::isOpen() const
{
    return d && d->conn && d->conn->db;
}

void Recordset::close()
{
    d.reset();
}

bool Recordset::isUpdatable() const
{
    return d && !d->table.isEmpty() && !d->conn->readOnly;
}

QString Recordset::tableName() const
{
    return d ? d->table : QString();
}

int Recordset::recordCount() const
{
    return int(checked(d).rows.size());
}

// After the last row was deleted, pos equals the number of rows and nothing follows, so that
// counts as Eof too. An empty set is at Eof and Bof at once.
bool Recordset::isEof() const
{
    const RecordsetData &s = checked(d);
    return s.rows.isEmpty() || s.position == Position::Eof
           || (s.position == Position::Deleted && s.pos >= s.rows.size());
}

bool Recordset::isBof() const
{
    const RecordsetData &s = checked(d);
    return s.rows.isEmpty() || s.position == Position::Bof;
}

// A row deleted elsewhere still counts as current here; only reading or editing it fails.
bool Recordset::hasCurrent() const
{
    return d && d->position == Position::Row && !d->rows.isEmpty();
}

void Recordset::moveFirst()
{
    RecordsetData &s = checked(d);
    if (s.rows.isEmpty())
        throwNoCurrent();
    moveTo(s, 0);
}

void Recordset::moveLast()
{
    RecordsetData &s = checked(d);
    if (s.rows.isEmpty())
        throwNoCurrent();
    moveTo(s, int(s.rows.size()) - 1);
}

// Stepping off the last row is allowed and leads to Eof; a further call from there throws.
void Recordset::moveNext()
{
    RecordsetData &s = checked(d);
    switch (s.position) {
    case Position::Eof:
        throwNoCurrent();
    case Position::Bof:
        moveTo(s, 0);
        break;
    case Position::Deleted: // the row after the deleted one now stands at pos
        moveTo(s, s.pos);
        break;
    case Position::Row:
        moveTo(s, s.pos + 1);
        break;
    }
}

void Recordset::movePrevious()
{
    RecordsetData &s = checked(d);
    switch (s.position) {
    case Position::Bof:
        throwNoCurrent();
    case Position::Eof:
        moveTo(s, int(s.rows.size()) - 1);
        break;
    // The row before a deleted one is still at pos - 1. If the first row was deleted, that is -1
    // and the set goes to Bof.
    case Position::Deleted:
    case Position::Row:
        moveTo(s, s.pos - 1);
        break;
    }
}

int Recordset::absolutePosition() const
{
    return hasCurrent() ? d->pos : -1;
}

// Lets SQLite evaluate the criterion and then maps the matches back to positions in memory. `from`
// is the first position that may match and `step` is 1 or -1. With no match the position stays as
// it was, but a pending edit is dropped either way.
static bool find(RecordsetData &s, const QString &criterion, const QVariantList &params, int from, int step)
{
    if (s.mode != EditMode::None)
        leaveEdit(s);
    // The parameters of the set come first because its query stands before the criterion in the
    // combined text.
    QVariantList all = s.params;
    all += params;
    int found = -1;
    if (!s.table.isEmpty()) {
        // Both texts go in with a single arg call, so a "%1" inside the query or the criterion is
        // not taken for a place marker.
        Statement st(s.conn->db, QStringLiteral("SELECT \"__qrowid\" FROM (%1) WHERE %2").arg(s.keyedSql, criterion));
        st.bindAll(all);
        // The map from rowid to position is built on the first find and kept until rows are added,
        // deleted or read again.
        if (s.positions.isEmpty()) {
            s.positions.reserve(s.keys.size());
            for (int i = 0; i < s.keys.size(); ++i)
                s.positions.insert(s.keys[i], i);
        }
        // The matching row nearest to `from` in the walking direction.
        while (st.step()) {
            const auto it = s.positions.constFind(sqlite3_column_int64(st.handle(), 0));
            if (it == s.positions.cend())
                continue; // added elsewhere after the set was read
            const int i = *it;
            // The matches come in no promised order, so all are looked at. With from 3, step 1 and
            // matches at 7, 1 and 5, found becomes 7, skips 1 and ends at 5.
            if (step > 0 ? (i >= from && (found < 0 || i < found)) : (i <= from && i > found))
                found = i;
        }
    } else {
        Statement st(s.conn->db, QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(s.sql, criterion));
        st.bindAll(all);
        QList<QVariantList> matches;
        while (st.step()) {
            QVariantList row;
            for (int i = 0; i < s.names.size(); ++i)
                row << st.column(i, s.types[i] ? &*s.types[i] : nullptr);
            matches << row;
        }
        for (int i = from; i >= 0 && i < s.rows.size() && !matches.isEmpty(); i += step) {
            // Without a rowid, a row is recognised by comparing all its values. Equal rows cannot
            // be told apart, and the nearest one in the walking direction is taken.
            if (matches.contains(s.rows[i])) {
                found = i;
                break;
            }
        }
    }
    s.noMatch = found < 0;
    if (found >= 0)
        moveTo(s, found);
    return found >= 0;
}

bool Recordset::findFirst(const QString &criterion, const QVariantList &params)
{
    return find(checked(d), criterion, params, 0, 1);
}

bool Recordset::findNext(const QString &criterion, const QVariantList &params)
{
    RecordsetData &s = checked(d);
    // From row 4 the search starts at 5. After a delete it starts at pos itself, since the next
    // row has moved there and would otherwise be skipped.
    const int from = s.position == Position::Bof ? 0 : s.position == Position::Deleted ? s.pos : s.pos + 1;
    return find(s, criterion, params, from, 1);
}

bool Recordset::findLast(const QString &criterion, const QVariantList &params)
{
    RecordsetData &s = checked(d);
    return find(s, criterion, params, int(s.rows.size()) - 1, -1);
}

bool Recordset::noMatch() const
{
    return checked(d).noMatch;
}

// The bookmark holds the key and not the position, so it still finds its row after other rows were
// deleted from the set.
Recordset::Bookmark Recordset::bookmark() const
{
    const RecordsetData &s = checked(d);
    if (s.position != Position::Row)
        throwNoCurrent();
    return Bookmark{s.keys[s.pos]};
}

// Passing this to setBookmark after an addNew and update leads to the new row, as update does not
// move there.
Recordset::Bookmark Recordset::lastModified() const
{
    return Bookmark{checked(d).lastModified};
}

void Recordset::setBookmark(const Bookmark &b)
{
    RecordsetData &s = checked(d);
    const qsizetype i = s.keys.indexOf(b.key);
    if (!b.isValid() || i < 0)
        throw QuarnError(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
    moveTo(s, int(i));
}

int Recordset::fieldCount() const
{
    return int(checked(d).names.size());
}

QString Recordset::fieldName(int index) const
{
    const RecordsetData &s = checked(d);
    if (index < 0 || index >= s.names.size())
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return s.names[index];
}

std::optional<FieldType> Recordset::fieldType(int index) const
{
    const RecordsetData &s = checked(d);
    if (index < 0 || index >= s.types.size())
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return s.types[index];
}

// Gives the first match when two columns share a name, and -1 when there is none.
int Recordset::fieldIndex(const QString &name) const
{
    const RecordsetData &s = checked(d);
    for (int i = 0; i < s.names.size(); ++i) {
        if (s.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

static int requireField(const Recordset &rs, const QString &name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return i;
}

QVariant Recordset::value(int index) const
{
    const RecordsetData &s = checked(d);
    if (index < 0 || index >= s.names.size())
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    // The buffer comes first, so a new row can be read while the set is at Eof or empty.
    if (s.mode != EditMode::None)
        return s.buffer[index];
    if (s.position != Position::Row)
        throwNoCurrent();
    if (s.currentGone)
        throw QuarnError(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
    return s.rows[s.pos][index];
}

QVariant Recordset::value(const QString &name) const
{
    return value(requireField(*this, name));
}

void Recordset::setValue(int index, const QVariant &v)
{
    RecordsetData &s = checked(d);
    if (index < 0 || index >= s.names.size())
        throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    // This check also protects the next lookup: an edit mode is entered only on an updatable set,
    // and only there does tableField have an entry for each column.
    if (s.mode == EditMode::None)
        throw QuarnError(dberr::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const FieldDef &f = s.tableDef.fields[s.tableField[index]];
    if (f.autoIncrement)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("Field '%1' cannot be updated.").arg(f.name));
    // The buffer takes the converted value, so value() during the edit returns that and not the
    // raw v, and update stores the same.
    s.buffer[index] = dbdetail::toReadValue(dbdetail::toFieldValue(v, f.type), f.type);
    s.dirty[index] = true;
}

void Recordset::setValue(const QString &name, const QVariant &v)
{
    setValue(requireField(*this, name), v);
}

// Starts a new row in the buffer without moving; the current position is kept for after the
// update. Calling it again discards the buffer and begins anew.
void Recordset::addNew()
{
    RecordsetData &s = checked(d);
    if (!isUpdatable())
        throwReadOnly();
    s.buffer.clear();
    s.dirty.clear();
    s.newKey = -1;
    for (int i = 0; i < s.names.size(); ++i) {
        const FieldDef &f = s.tableDef.fields[s.tableField[i]];
        s.dirty << false;
        if (f.autoIncrement) {
            // The number the row will get is known at once, as callers take
            // it as the new element's id before they store the row.
            Statement &st = s.conn->cached(
                QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                               "coalesce((SELECT max(rowid) FROM %1), 0)) + 1")
                    .arg(quoteIdent(s.table)));
            dbdetail::StatementReset done(st);
            st.bind(1, s.table);
            st.step();
            qint64 &handedOut = s.conn->autoNumbers[s.table];
            // The record of numbers belongs to the connection, so two sets adding to one table do
            // not get the same number before either stores its row. If the table gives 8, the
            // first call takes 8 and a second, with nothing stored yet, takes max(9, 8) = 9. A
            // cancelled row leaves its number unused.
            handedOut = std::max(handedOut + 1, sqlite3_column_int64(st.handle(), 0));
            s.newKey = handedOut;
            s.buffer << QVariant(int(s.newKey));
        } else {
            // The default can be read at once but is not marked dirty, so update leaves the field
            // out of the INSERT.
            s.buffer << f.defaultValue;
        }
    }
    s.mode = EditMode::Add;
}

void Recordset::edit()
{
    RecordsetData &s = checked(d);
    if (!isUpdatable())
        throwReadOnly();
    if (s.position != Position::Row)
        throwNoCurrent();
    // Editing starts from the values now in the table, not from those read when the set was
    // opened.
    refreshCurrent(s);
    if (s.currentGone)
        throw QuarnError(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
    s.buffer = s.rows[s.pos];
    s.dirty = QList<bool>(s.names.size(), false);
    s.mode = EditMode::Edit;
}

void Recordset::update()
{
    RecordsetData &s = checked(d);
    if (s.mode == EditMode::None)
        throw QuarnError(dberr::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < s.names.size(); ++i) {
        const FieldDef &f = s.tableDef.fields[s.tableField[i]];
        // Only fields that were set are written, so changes made elsewhere to other fields of the
        // row survive. The autoIncrement field is never dirty, but a new row must be stored under
        // the number already handed out.
        if (s.dirty[i] || (s.mode == EditMode::Add && f.autoIncrement)) {
            if (cols.contains(f.name, Qt::CaseInsensitive))
                continue; // the same field twice in the query
            cols << quoteIdent(f.name);
            values << s.buffer[i];
        }
    }
    if (s.mode == EditMode::Add) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(s.table));
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdent(s.table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        Statement &st = s.conn->cached(sql);
        dbdetail::StatementReset done(st);
        st.bindAll(values);
        st.step();
        const qint64 key = sqlite3_last_insert_rowid(s.conn->db);
        s.lastModified = key;
        // The map does not know the new row; the next find builds it again.
        s.positions.clear();
        // The new row goes to the end of the set whatever the sort order of the query, until
        // requery.
        s.keys << key;
        s.rows << s.buffer;
        const int savedPos = s.pos;
        const Position savedPosition = s.position;
        // Read the stored row (defaults applied by the database) into the set.
        s.pos = int(s.rows.size()) - 1;
        s.position = Position::Row;
        refreshCurrent(s);
        // Eof has to move along with the longer list. With 3 rows pos was 3, which is now the new
        // row, so it becomes 4.
        s.pos = savedPosition == Position::Eof ? int(s.rows.size()) : savedPos;
        s.position = savedPosition;
        leaveEdit(s);
        refreshCurrent(s);
        return;
    }
    if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        Statement &st = s.conn->cached(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                           .arg(quoteIdent(s.table), sets.join(QStringLiteral(", "))));
        dbdetail::StatementReset done(st);
        // The key comes last because the WHERE mark follows those of the SET list.
        values << s.keys[s.pos];
        st.bindAll(values);
        st.step();
        // SQLite counts a matched row even if its values stay the same, so 0 means that the row no
        // longer exists.
        if (sqlite3_changes(s.conn->db) == 0)
            throw QuarnError(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
    }
    s.lastModified = s.keys[s.pos];
    leaveEdit(s);
    refreshCurrent(s);
}

void Recordset::cancelUpdate()
{
    leaveEdit(checked(d));
}

bool Recordset::isEditing() const
{
    return d && d->mode != EditMode::None;
}

// Removes the row from the table first and from memory only once that worked, so a failed delete
// leaves the lists as they were.
void Recordset::delete_()
{
    RecordsetData &s = checked(d);
    if (!isUpdatable())
        throwReadOnly();
    if (s.position != Position::Row)
        throwNoCurrent();
    leaveEdit(s);
    Statement &st = s.conn->cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(s.table)));
    dbdetail::StatementReset done(st);
    st.bind(1, s.keys[s.pos]);
    st.step();
    if (sqlite3_changes(s.conn->db) == 0)
        throw QuarnError(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
    s.positions.clear();
    s.keys.removeAt(s.pos);
    s.rows.removeAt(s.pos);
    // pos is kept and now points to the row that followed. There is no current row until the next
    // move, so reading a value in this state throws.
    s.position = Position::Deleted;
}

// Runs the same query with the same parameters again, which brings in rows added elsewhere and
// restores the query's order. A pending edit is given up, and the former position is not restored.
void Recordset::requery()
{
    RecordsetData &s = checked(d);
    readRows(s);
}

} // namespace quarn
