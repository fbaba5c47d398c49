#pragma once

// Small fixtures shared by the database tests: a temporary folder, a fresh
// QUARN database with one table of every field type, and file-byte snapshots.

#include "db/Database.h"
#include "db/DbErrors.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

// A table with one field of every type and rule: `Id` keyed by a primary
// unique index, `Name` Required text of 8 characters.
inline TableDef rulesTable()
{
    TableDef t;
    t.name = QStringLiteral("Rules");
    t.indexes = {IndexDef{QStringLiteral("Id"), {QStringLiteral("Id")}, true, true}};
    auto f = [](const char *name, FieldType type, int size, bool required, QVariant def = {}) {
        FieldDef d;
        d.name = QString::fromLatin1(name);
        d.type = type;
        d.size = size;
        d.required = required;
        d.defaultValue = def;
        return d;
    };
    t.fields = {f("Id", FieldType::Long, 0, true),
                f("Name", FieldType::Text, 8, true),
                f("Note", FieldType::Text, 0, false),
                f("Small", FieldType::Integer, 0, false, 0),
                f("Tiny", FieldType::Byte, 0, false),
                f("Big", FieldType::Long, 0, false),
                f("Real", FieldType::Double, 0, false),
                f("Flag", FieldType::Boolean, 0, true, false),
                f("Stamp", FieldType::DateTime, 0, false),
                f("Memo", FieldType::Memo, 0, false)};
    return t;
}

// Creates `file` as a bare QUARN database holding a minimal `Project` table,
// so that Database::open() accepts it.
inline Database makeDatabase(const QString &file)
{
    Database db = Database::create(file);
    TableDef project;
    project.name = QStringLiteral("Project");
    FieldDef version;
    version.name = QStringLiteral("ProjectVersion");
    version.type = FieldType::Long;
    version.required = true;
    version.defaultValue = 123;
    project.fields = {version};
    db.createTable(project);
    db.execute(QStringLiteral("INSERT INTO Project DEFAULT VALUES"));
    return db;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Runs `body` and returns the QuarnError it throws (number -1 when none).
template <typename F>
QuarnError errorOf(F &&body)
{
    try {
        body();
    } catch (const QuarnError &e) {
        return e;
    }
    return QuarnError(-1, QStringLiteral("no error"));
}

} // namespace quarn::test
