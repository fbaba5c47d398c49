#pragma once

// Definitions of tables, fields and indexes with the field types of the project
// database.  The project schema (ProjectSchema.h) is written as lists of these,
// and Database creates, alters and reads back tables through them, so the
// creation of new projects, the upgrade, the exports and the exchange files all
// share one description of every field.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quarn {

enum class FieldType {
    Boolean,  // stored 1 / 0; any non-zero number counts as True
    Byte,     // 0 .. 255
    Integer,  // 16-bit signed
    Long,     // 32-bit signed
    Double,   // IEEE double, stored exactly
    DateTime, // ISO text "yyyy-MM-ddTHH:mm:ss" (local time, whole seconds)
    Text,     // at most `size` characters (the default length when size is 0);
              // always of variable length
    Memo,     // long text without a length limit
};

// Length of a Text field created without a size.
inline constexpr int kDefaultTextSize = 255;

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;            // Text only: maximum length in characters; 0 = default length
    bool required = false;   // a row must hold a value (not Null) in this field
    QVariant defaultValue;   // null QVariant: no default
    bool autoIncrement = false; // Long auto-number: the engine gives each new row the next number

    // The length limit that applies to a Text field (0 for other types).
    int effectiveSize() const
    {
        if (type != FieldType::Text)
            return 0;
        return size > 0 ? size : kDefaultTextSize;
    }

    bool operator==(const FieldDef &other) const = default;
};

struct IndexDef
{
    QString name;
    QStringList fields; // ascending
    bool primary = false;
    bool unique = false;

    bool operator==(const IndexDef &other) const = default;
};

struct TableDef
{
    QString name;
    QList<IndexDef> indexes;
    QList<FieldDef> fields; // in column order

    // Case-insensitive lookups; -1 / nullptr when absent.
    int fieldIndex(const QString &fieldName) const;
    const FieldDef *field(const QString &fieldName) const;
    const IndexDef *index(const QString &indexName) const;

    bool operator==(const TableDef &other) const = default;
};

// Short names of the types, as Jet spelled them ("Boolean", "Integer", "Long",
// "Double", "Date/Time", "Text", "Memo", "Byte").
QString fieldTypeName(FieldType type);

} // namespace quarn
