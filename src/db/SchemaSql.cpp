#include "db/SchemaSql.h"

#include "db/DbErrors.h"
#include "db/SqliteSupport.h"

#include <sqlite3.h>

namespace quarn::dbdetail {

namespace {

// The message lands inside a quoted SQL literal, so each apostrophe is doubled before wrapping:
// number 5 with text it's gives RAISE(ABORT, '5:it''s'). ABORT undoes the failing statement but
// leaves an open transaction open.
QString raiseText(int number, const QString &text)
{
    QString t = QString::number(number) + QLatin1Char(':') + text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("RAISE(ABORT, '%1')").arg(t);
}

bool isTextType(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

// The branches end up in one CASE, where the first true condition wins, so their order decides
// which error is reported. Null passes every rule but the required one: the type tests admit it,
// and comparing it yields Null, which is not true.
QStringList fieldRules(const QString &table, const FieldDef &f)
{
    QStringList when;
    // A BEFORE INSERT trigger cannot see the number SQLite is about to assign, so a rule on this
    // column would test an undefined value.
    if (f.autoIncrement)
        return when; // the rowid: never Null, always a whole number
    const QString v = QStringLiteral("NEW.") + quoteIdent(f.name);
    auto add = [&](const QString &condition, int number, const QString &text) {
        when << QStringLiteral("WHEN %1 THEN %2").arg(condition, raiseText(number, text));
    };
    if (f.required)
        add(v + QStringLiteral(" IS NULL"), dberr::FieldRequired, requiredMessage(table, f.name));
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        add(QStringLiteral("typeof(%1) NOT IN ('text','null')").arg(v), dberr::ConversionError, conversionMessage());
        add(QStringLiteral("%1 = ''").arg(v), dberr::ZeroLength, zeroLengthMessage(table, f.name));
        // length() counts characters of a text, not bytes. Memo gets no limit.
        if (f.type == FieldType::Text)
            add(QStringLiteral("length(%1) > %2").arg(v).arg(f.effectiveSize()), dberr::FieldTooSmall,
                tooLongMessage());
        break;
    case FieldType::Boolean:
        add(QStringLiteral("typeof(%1) NOT IN ('integer','null')").arg(v), dberr::ConversionError,
            conversionMessage());
        break;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        // A number out of range is an overflow even when it is not whole
        // (1e20); a fraction in range, or a text, is a conversion error.
        const char *range = f.type == FieldType::Byte      ? "0 AND 255"
                            : f.type == FieldType::Integer ? "-32768 AND 32767"
                                                           : "-2147483648 AND 2147483647";
        // The typeof test is needed because SQLite sorts every text above every number, so a text
        // would otherwise count as out of range. For Byte, 300 stops here as an overflow, while
        // 2.5 passes on to the next rule.
        add(QStringLiteral("typeof(%1) IN ('integer','real') AND %1 NOT BETWEEN %2").arg(v, QLatin1String(range)),
            dberr::Overflow, overflowMessage());
        add(QStringLiteral("typeof(%1) NOT IN ('integer','null')").arg(v), dberr::ConversionError,
            conversionMessage());
        break;
    }
    case FieldType::Double:
        // Lists of more than two values make SQLite build a temporary table on
        // every row; two values compile to plain comparisons.
        add(QStringLiteral("typeof(%1) IN ('text','blob')").arg(v), dberr::ConversionError, conversionMessage());
        break;
    case FieldType::DateTime:
        // datetime() returns Null for text it cannot parse. It also accepts plain numbers as day
        // counts, so the typeof test must refuse those separately.
        add(QStringLiteral("%1 IS NOT NULL AND (typeof(%1) <> 'text' OR datetime(%1) IS NULL)").arg(v),
            dberr::ConversionError, conversionMessage());
        break;
    }
    return when;
}

} // namespace

QString columnSql(const FieldDef &field)
{
    QString sql = quoteIdent(field.name) + QLatin1Char(' ') + declType(field);
    // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER, so declType() has to
    // yield that here. Collation and default do not apply to such a column.
    if (field.autoIncrement) {
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        return sql;
    }
    // NOCASE makes comparisons and indexes on the column ignore ASCII case, so abc and ABC collide
    // in a unique index.
    if (isTextType(field.type))
        sql += QStringLiteral(" COLLATE NOCASE");
    if (!field.defaultValue.isNull() && field.defaultValue.isValid())
        sql += QStringLiteral(" DEFAULT ") + sqlLiteral(field.defaultValue, field.type);
    return sql;
}

// The name is passed separately, so a definition can be created under another name.
// ruleTriggerSql() uses def.name instead, and indexes are separate statements.
QString createTableSql(const TableDef &def, const QString &tableName)
{
    QStringList cols;
    for (const FieldDef &f : def.fields)
        cols << columnSql(f);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(tableName), cols.join(QStringLiteral(", ")));
}

// Index names are shared by the whole database, so the table name is included: a primary index A
// on table T becomes pk.T.A. readTableDef() tells primary indexes by this prefix alone.
QString indexObjectName(const QString &table, const IndexDef &index)
{
    return (index.primary ? QStringLiteral("pk.") : QStringLiteral("ix.")) + table + QLatin1Char('.') + index.name;
}

QString createIndexSql(const QString &table, const IndexDef &index)
{
    QStringList cols;
    for (const QString &f : index.fields)
        cols << quoteIdent(f) + QStringLiteral(" ASC");
    // Being primary affects only the object name; uniqueness comes solely from index.unique.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(indexObjectName(table, index)),
             quoteIdent(table), cols.join(QStringLiteral(", ")));
}

namespace {
const QString kLookupPrefix = QStringLiteral("find.");
}

QString lookupIndexObjectName(const QString &table, const QString &name)
{
    return kLookupPrefix + table + QLatin1Char('.') + name;
}

bool isLookupIndexObject(const QString &objectName)
{
    return objectName.startsWith(kLookupPrefix, Qt::CaseInsensitive);
}

QString createLookupIndexSql(const QString &table, const QString &name, const QStringList &fields)
{
    QStringList cols;
    for (const QString &f : fields)
        cols << quoteIdent(f);
    // With IF NOT EXISTS, an index already present under this name stays as it is, even when the
    // field list differs.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(quoteIdent(lookupIndexObjectName(table, name)), quoteIdent(table), cols.join(QStringLiteral(", ")));
}

QList<IndexDef> readLookupIndexes(sqlite3 *db, const QString &storedName)
{
    QList<IndexDef> out;
    // Origin c selects indexes made by CREATE INDEX, leaving out those SQLite creates for
    // constraints.
    Statement st(db, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE origin = 'c' ORDER BY seq DESC"));
    st.bind(1, storedName);
    while (st.step()) {
        const QString objName = st.column(0).toString();
        if (!isLookupIndexObject(objName))
            continue;
        IndexDef ix;
        // Searching from the end copes with dots in the table name, so find.A.B.c gives c; the
        // last part itself is taken to hold no dot.
        ix.name = objName.mid(objName.lastIndexOf(QLatin1Char('.')) + 1);
        Statement cols(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        cols.bind(1, objName);
        while (cols.step())
            ix.fields << cols.column(0).toString();
        out << ix;
    }
    return out;
}

QStringList ruleTriggerSql(const TableDef &def)
{
    QStringList when;
    for (const FieldDef &f : def.fields)
        when << fieldRules(def.name, f);
    // A CASE without any WHEN is a syntax error, so no trigger is built when there are no rules.
    if (when.isEmpty())
        return {};
    // Without an ELSE the CASE yields Null when no rule is broken, and the row goes through.
    const QString body = QStringLiteral("SELECT CASE %1 END;").arg(when.join(QLatin1Char(' ')));
    QStringList out;
    for (const char *event : {"INSERT", "UPDATE"}) {
        const QString name = QStringLiteral("check.%1.%2").arg(def.name, QString::fromLatin1(event).toLower());
        out << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN %4 END")
                   .arg(quoteIdent(name), QLatin1String(event), quoteIdent(def.name), body);
    }
    return out;
}

// Finds the table in any ASCII case but returns the stored spelling, which the exact name
// comparisons in readTableDef() and triggerNames() depend on. The backslash makes the underscore
// literal, since LIKE treats it as a wildcard.
QString storedTableName(sqlite3 *db, const QString &table)
{
    Statement st(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE "
                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    st.bind(1, table);
    return st.step() ? st.column(0).toString() : QString();
}

TableDef readTableDef(sqlite3 *db, const QString &storedName)
{
    TableDef def;
    def.name = storedName;
    bool autoIncTable = false;
    {
        Statement st(db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
        st.bind(1, storedName);
        if (st.step())
            autoIncTable = st.column(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    {
        Statement st(db, QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid"));
        st.bind(1, storedName);
        while (st.step()) {
            FieldDef f;
            f.name = st.column(0).toString();
            bool required = false;
            int size = 0;
            f.type = parseDeclType(st.column(1).toString(), &required, &size);
            f.required = required;
            f.size = f.type == FieldType::Text ? size : 0;
            // pk is the column's 1-based place in the primary key, and 0 outside it.
            const bool pk = st.column(3).toInt() == 1;
            if (pk && autoIncTable && f.type == FieldType::Long) {
                f.autoIncrement = true;
                f.required = true;
            }
            if (!st.column(2).isNull())
                f.defaultValue = defaultFromSql(st.column(2).toString(), f.type);
            def.fields << f;
        }
    }
    {
        Statement st(db, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE origin = 'c' "
                                        "ORDER BY seq DESC"));
        st.bind(1, storedName);
        const QString pkPrefix = QStringLiteral("pk.") + storedName + QLatin1Char('.');
        const QString ixPrefix = QStringLiteral("ix.") + storedName + QLatin1Char('.');
        while (st.step()) {
            const QString objName = st.column(0).toString();
            // Kept for the program's own lookups; no part of the schema.
            if (isLookupIndexObject(objName))
                continue;
            IndexDef ix;
            // An index whose prefix names a different table matches neither test and is listed
            // under its full object name, as not primary.
            if (objName.startsWith(pkPrefix, Qt::CaseInsensitive)) {
                ix.primary = true;
                ix.name = objName.mid(pkPrefix.size());
            } else if (objName.startsWith(ixPrefix, Qt::CaseInsensitive)) {
                ix.name = objName.mid(ixPrefix.size());
            } else {
                ix.name = objName; // made by free SQL: shown under its own name
            }
            ix.unique = st.column(1).toInt() != 0;
            Statement cols(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            cols.bind(1, objName);
            while (cols.step())
                ix.fields << cols.column(0).toString();
            def.indexes << ix;
        }
    }
    return def;
}

// Returns every trigger on the table, not just the rule triggers.
QStringList triggerNames(sqlite3 *db, const QString &storedName)
{
    Statement st(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1"));
    st.bind(1, storedName);
    QStringList names;
    while (st.step())
        names << st.column(0).toString();
    return names;
}

} // namespace quarn::dbdetail
