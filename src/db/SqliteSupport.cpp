/*
 * Wraps the SQLite C interface in Qt types: preparing, binding, stepping and reading statements,
 * plus the conversions between QVariant, stored values and DDL text. A value on its way in goes
 * through toFieldValue(), which gives the storage form (whole numbers for Boolean, ISO text for
 * dates), and Statement::bind(). On its way out Statement::column() or toReadValue() rebuilds the
 * type a field shows. declType() and parseDeclType() carry field definitions into and out of
 * column declarations, so the two must agree. SQLite failures are thrown as QuarnError, and
 * Connection holds the handle and the cache of prepared statements.
 */
#include "db/SqliteSupport.h"

#include "db/DbErrors.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace quarn::dbdetail {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Accepts a bare date, a space or a T between date and time, and optional fractions of a second.
// Text that does not parse gives an invalid QDateTime instead of an exception, so callers test
// isValid() where it matters.
QDateTime parseDate(const QString &text)
{
    QString t = text.trimmed();
    // Ten characters is the length of a bare date: "2024-03-05" becomes "2024-03-05T00:00:00".
    if (t.size() == 10)
        t += QStringLiteral("T00:00:00");
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    return dt;
}

// Reads with the C locale, so the decimal sign is a point whatever the user's settings are. On
// failure `*out` keeps its old value.
bool parseNumber(const QString &text, double *out)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        *out = v;
    return ok;
}

[[noreturn]] void throwConversion()
{
    throw QuarnError(dberr::ConversionError, conversionMessage());
}

} // namespace

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // The cached statements go first, so that those held by the cache alone are finalized before
    // the handle is closed.
    cache.clear();
    autoNumbers.clear();
    if (db) {
        // v2 closes as soon as the last statement of a record set is finalized.
        sqlite3_close_v2(db);
        // The null handle marks the connection as closed: ensureOpen() tests it, and the
        // destructor's second close() then skips the handle.
        db = nullptr;
    }
    transactionDepth = 0;
}

void Connection::ensureOpen() const
{
    if (!db)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("The database is not open."));
}

// The reference stays valid only until the cache is emptied, which close() does, and so does a
// later call that brings a new text when 200 are held. Do not keep it across other calls.
Statement &Connection::cached(const QString &sql)
{
    ensureOpen();
    auto it = cache.find(sql);
    if (it != cache.end()) {
        (*it)->reset();
        return **it;
    }
    // Bounds the cache by emptying it whole: the 201st distinct text leaves just itself behind.
    if (cache.size() >= 200)
        cache.clear();
    // Constructed before it is inserted, so SQL that fails to prepare throws and leaves no entry.
    auto st = std::make_shared<Statement>(db, sql);
    cache.insert(sql, st);
    return *st;
}

StatementReset::~StatementReset()
{
    mSt.reset();
}

// A destructor does not run for an object whose constructor threw, so the failure paths below
// finalize the handle themselves.
Statement::Statement(sqlite3 *db, const QString &sql) : mDb(db)
{
    if (!db)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("The database is not open."));
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &mStmt, &tail);
    if (rc != SQLITE_OK) {
        // The error is built before the finalize call, while the connection still describes this
        // failure.
        QuarnError error = sqliteError(db, rc);
        sqlite3_finalize(mStmt);
        mStmt = nullptr;
        throw error;
    }
    // SQLite reports success with a null statement for text that is empty or holds only comments.
    if (!mStmt)
        throw QuarnError(dberr::InvalidSql, QStringLiteral("Invalid SQL statement: no statement."));
    // `tail` points into `utf8` just past the first statement. "SELECT 1; ;" passes because
    // semicolons and blanks are dropped, while "SELECT 1; SELECT 2" is refused instead of silently
    // running only its first half.
    if (tail && QString::fromUtf8(tail).trimmed().remove(QLatin1Char(';')).trimmed().size() > 0) {
        sqlite3_finalize(mStmt);
        mStmt = nullptr;
        throw QuarnError(dberr::InvalidSql,
                         QStringLiteral("Characters found after end of SQL statement."));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(mStmt);
}

// The count must match exactly, because SQLite would treat an unbound parameter as Null without
// complaint.
void Statement::bindAll(const QVariantList &params)
{
    const int count = sqlite3_bind_parameter_count(mStmt);
    if (params.size() != count) {
        throw QuarnError(dberr::InvalidSql, QStringLiteral("The statement has %1 parameters but %2 values were given.")
                                                .arg(count).arg(params.size()));
    }
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params[i]);
}

void Statement::bind(int index1, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(mStmt, index1);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(mStmt, index1, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(mStmt, index1, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(mStmt, index1, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(mStmt, index1, value.toDouble());
            break;
        case QMetaType::QDateTime:
            // SQLITE_TRANSIENT makes SQLite copy the text at once; the temporary byte array is
            // gone when this line ends. The same holds for the local buffers below.
            rc = sqlite3_bind_text(mStmt, index1, value.toDateTime().toString(kDateFormat).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QDate:
            rc = sqlite3_bind_text(mStmt, index1,
                                   value.toDate().startOfDay().toString(kDateFormat).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // The length is passed explicitly, so zero bytes inside the data are kept.
            rc = sqlite3_bind_blob(mStmt, index1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A null QString is bound as the empty text, not as Null: the
            // database then refuses it like any other empty text.
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(mStmt, index1, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw sqliteError(mDb, rc);
}

bool Statement::step()
{
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is taken before the reset, and the reset leaves the statement ready for another
    // run after the throw.
    QuarnError error = sqliteError(mDb, rc);
    sqlite3_reset(mStmt);
    throw error;
}

// sqlite3_reset() alone keeps the bound values, so they are cleared too; a parameter left unbound
// in the next run is then Null and not a leftover. The result code is ignored because it only
// repeats the failure of the last step.
void Statement::reset()
{
    sqlite3_reset(mStmt);
    sqlite3_clear_bindings(mStmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(mStmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(mStmt, i));
}

// For an expression SQLite returns a null pointer, which fromUtf8() turns into an empty string.
QString Statement::columnDeclType(int i) const
{
    return QString::fromUtf8(sqlite3_column_decltype(mStmt, i));
}

// This and columnOrigin() need an SQLite library built with SQLITE_ENABLE_COLUMN_METADATA. An
// alias in the query does not change the result.
QString Statement::columnTable(int i) const
{
    return QString::fromUtf8(sqlite3_column_table_name(mStmt, i));
}

QString Statement::columnOrigin(int i) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(mStmt, i));
}

// Works in two stages: the field type is tried first, and where the storage class does not fit it,
// control leaves the first switch and the value is returned by storage class alone. Text "abc" in
// a Long column therefore comes back as text.
QVariant Statement::column(int i, const FieldType *type) const
{
    const int storage = sqlite3_column_type(mStmt, i);
    if (storage == SQLITE_NULL)
        return QVariant();
    if (type) {
        switch (*type) {
        case FieldType::Boolean:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return QVariant(sqlite3_column_double(mStmt, i) != 0.0);
            break;
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
            // Only integer storage is converted; a real such as 2.5 in a whole-number column falls
            // through and is returned as the double 2.5.
            if (storage == SQLITE_INTEGER)
                return toReadValue(QVariant(qlonglong(sqlite3_column_int64(mStmt, i))), *type);
            break;
        case FieldType::Double:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return QVariant(sqlite3_column_double(mStmt, i));
            break;
        case FieldType::DateTime:
            if (storage == SQLITE_TEXT) {
                const QDateTime dt = parseDate(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(mStmt, i)), sqlite3_column_bytes(mStmt, i)));
                // Text that is no date falls through and is returned as the stored text.
                if (dt.isValid())
                    return QVariant(dt);
            }
            break;
        case FieldType::Text:
        case FieldType::Memo:
            break;
        }
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(mStmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(mStmt, i));
    case SQLITE_BLOB:
        // QByteArray copies the bytes, which is needed because SQLite's pointer is valid only
        // until the next step, reset or finalize.
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(mStmt, i)),
                                   sqlite3_column_bytes(mStmt, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(mStmt, i)),
                                          sqlite3_column_bytes(mStmt, i)));
    }
}

// Embedded double quotes are doubled, as SQL requires: a"b becomes "a""b".
QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

static QString quoteText(const QString &text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The value first passes through toFieldValue(), so one that does not fit the type throws here,
// and True is written as 1.
QString sqlLiteral(const QVariant &value, FieldType type)
{
    const QVariant v = toFieldValue(value, type);
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return QString::number(v.toLongLong());
    case FieldType::Double: {
        // The 1e15 bound keeps the cast to qint64 in range and the number exact: 3.0 is written as
        // 3, 0.25 as 0.25.
        const double d = v.toDouble();
        // Whole numbers are written without a decimal point, the rest in the
        // shortest form that reads back to the same double.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return quoteText(v.toString());
    }
}

// Parses the literal into a raw value, converts it with toFieldValue() and then turns the storage
// form into the type a record set shows. An absent default and NULL both give an invalid QVariant.
QVariant defaultFromSql(const QString &sql, FieldType type)
{
    QString t = sql.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    // Peels nested parentheses one pair per pass: "((5))" becomes "(5)" and then "5".
    while (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2).trimmed();
    QVariant raw;
    if (t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')) && t.size() >= 2) {
        raw = t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    } else {
        bool ok = false;
        // Whole numbers are tried before doubles so that large ones keep all their digits; a
        // double is exact only up to 2^53.
        const qlonglong whole = t.toLongLong(&ok);
        if (ok) {
            raw = whole;
        } else {
            double d = 0;
            if (parseNumber(t, &d))
                raw = d;
            else if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                raw = 1;
            else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                raw = 0;
            else
                raw = t;
        }
    }
    // A default that does not convert is returned as parsed: CURRENT_TIMESTAMP on a DateTime field
    // fails the date parse and stays that text.
    try {
        QVariant v = toFieldValue(raw, type);
        switch (type) {
        case FieldType::Boolean: return QVariant(v.toLongLong() != 0);
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: return QVariant(v.toInt());
        case FieldType::Double: return QVariant(v.toDouble());
        case FieldType::DateTime: return QVariant(parseDate(v.toString()));
        default: return v;
        }
    } catch (const QuarnError &) {
        return raw;
    }
}

// The result is the storage form, not the read form: qlonglong for Boolean and the whole-number
// types, double for Double, and text for the rest. Null passes through for each type; whether a
// field may be Null is not decided here.
QVariant toFieldValue(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.typeId();
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    // Text and numbers meet in `d`, so "2.5" and 2.5 both give 2 and "3.5" gives 4. Dates are
    // refused.
    case FieldType::Long: {
        if (id == QMetaType::Bool)
            return QVariant(qlonglong(value.toBool() ? 1 : 0));
        double d = 0;
        if (isText) {
            if (!parseNumber(value.toString(), &d))
                throwConversion();
        } else if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
            throwConversion();
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok)
                throwConversion();
            // Integers return without passing through the double, which would turn
            // 9007199254740993 into 9007199254740992.
            if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::UInt
                || id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Long) {
                const qlonglong whole = value.toLongLong();
                if (type == FieldType::Boolean)
                    return QVariant(qlonglong(whole != 0 ? 1 : 0));
                return QVariant(whole);
            }
        }
        // Tested before any rounding, so 0.4 counts as True although it would round to 0.
        if (type == FieldType::Boolean)
            return QVariant(qlonglong(d != 0.0 ? 1 : 0));
        // 9.0e18 lies just below the qint64 limit of about 9.22e18, so the cast that follows
        // cannot overflow; infinities and NaN are refused here too.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            throw QuarnError(dberr::Overflow, overflowMessage());
        // Whole-number fields round as the classic conversion did: half to even.
        return QVariant(qlonglong(std::nearbyint(d)));
    }
    case FieldType::Double: {
        if (id == QMetaType::Bool)
            return QVariant(value.toBool() ? 1.0 : 0.0);
        double d = 0;
        if (isText) {
            if (!parseNumber(value.toString(), &d))
                throwConversion();
            return QVariant(d);
        }
        if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            throwConversion();
        bool ok = false;
        d = value.toDouble(&ok);
        if (!ok)
            throwConversion();
        return QVariant(d);
    }
    case FieldType::DateTime: {
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().toString(kDateFormat));
        if (id == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay().toString(kDateFormat));
        // Text is parsed and written again, so "2024-03-05" is stored in the same full form as any
        // other date. Numbers reach the throw below.
        if (isText) {
            const QDateTime dt = parseDate(value.toString());
            if (!dt.isValid())
                throwConversion();
            return QVariant(dt.toString(kDateFormat));
        }
        throwConversion();
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (id == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        // The shortest form that reads back to the same double: 0.1 becomes "0.1", without
        // trailing noise digits.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().toString(kDateFormat));
        return QVariant(value.toString());
    }
    return value;
}

QVariant toReadValue(const QVariant &stored, FieldType type)
{
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Boolean:
        return QVariant(stored.toLongLong() != 0);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const qlonglong v = stored.toLongLong();
        // A number outside the int range stays a qlonglong: 3000000000 is returned whole instead
        // of wrapping to a negative int.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(v);
    }
    case FieldType::DateTime:
        return QVariant(parseDate(stored.toString()));
    default:
        return stored;
    }
}

// "required varchar(32)" is upper-cased, loses its nine-character prefix and is split into VARCHAR
// and 32, giving a required Text of size 32. Both output pointers are written unconditionally and
// must not be null.
FieldType parseDeclType(const QString &decl, bool *required, int *size)
{
    QString t = decl.trimmed().toUpper();
    *required = false;
    *size = 0;
    if (t.startsWith(QLatin1String("REQUIRED "))) {
        *required = true;
        t = t.mid(9).trimmed();
    }
    // Matches a single number in the parentheses only; "DECIMAL(10,2)" does not match, so it ends
    // as Text with size 0.
    static const QRegularExpression sized(QStringLiteral("^([A-Z ]+?)\\s*\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = sized.match(t);
    if (m.hasMatch()) {
        t = m.captured(1).trimmed();
        *size = m.captured(2).toInt();
    }
    if (t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN"))
        return FieldType::Boolean;
    if (t == QLatin1String("BYTE"))
        return FieldType::Byte;
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT"))
        return FieldType::Integer;
    // INTEGER means the 32-bit Long here; the 16-bit FieldType::Integer is declared as SMALLINT.
    if (t == QLatin1String("INTEGER") || t == QLatin1String("LONG") || t == QLatin1String("INT"))
        return FieldType::Long;
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("FLOAT") || t == QLatin1String("REAL"))
        return FieldType::Double;
    if (t == QLatin1String("DATETIME"))
        return FieldType::DateTime;
    if (t == QLatin1String("LONGTEXT") || t == QLatin1String("MEMO"))
        return FieldType::Memo;
    return FieldType::Text;
}

// Each base name written here must be one that parseDeclType() maps back to the same type, or a
// table would read back with different fields.
QString declType(const FieldDef &field)
{
    // SQLite makes a primary key an alias of the rowid only when its declared type is exactly
    // INTEGER, so no REQUIRED prefix is added.
    if (field.autoIncrement)
        return QStringLiteral("INTEGER");
    QString base;
    switch (field.type) {
    case FieldType::Boolean: base = QStringLiteral("BIT"); break;
    case FieldType::Byte: base = QStringLiteral("BYTE"); break;
    case FieldType::Integer: base = QStringLiteral("SMALLINT"); break;
    case FieldType::Long: base = QStringLiteral("INTEGER"); break;
    case FieldType::Double: base = QStringLiteral("DOUBLE"); break;
    case FieldType::DateTime: base = QStringLiteral("DATETIME"); break;
    case FieldType::Text:
        // Without a size the length is left out, and parseDeclType() reads it back as 0, the
        // default length.
        base = field.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(field.size) : QStringLiteral("VARCHAR");
        break;
    case FieldType::Memo: base = QStringLiteral("LONGTEXT"); break;
    }
    return field.required ? QStringLiteral("REQUIRED ") + base : base;
}

// Runs all statements in the text, in order, up to the first failure. SQLite's own message buffer
// is freed unread, since sqliteError() builds the exception from the connection.
void exec(sqlite3 *db, const QString &sql)
{
    if (!db)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("The database is not open."));
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw sqliteError(db, rc);
}

} // namespace quarn::dbdetail
