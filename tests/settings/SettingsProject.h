#pragma once

// A new project database in a temporary folder, with helpers to read and set
// fields of its `Model` row directly.

#include "../support/ScriptedPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace quarn::test {

class SettingsProject : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString dbPath;
    // The project's one connection, as the program holds it while it is open.
    Database project;

    // A copy of a new project made once per unit choice: building the schema
    // is the slow part of these tests.
    void makeProject(bool computeMeters = true, bool basemapMeters = true)
    {
        static QTemporaryDir templates;
        const QString name = QStringLiteral("new%1%2.qrn").arg(int(computeMeters)).arg(int(basemapMeters));
        const QString templatePath = templates.filePath(name);
        if (!QFile::exists(templatePath)) {
            NewDatabaseSettings settings;
            settings.computeMeters = computeMeters;
            settings.basemapMeters = basemapMeters;
            ScriptedPrompter prompter;
            ASSERT_TRUE(DBNewDatabase(templatePath, settings, prompter));
        }
        dbPath = dir.filePath(QStringLiteral("project.qrn"));
        QFile::remove(dbPath);
        ASSERT_TRUE(QFile::copy(templatePath, dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        project = Database::open(dbPath);
    }

    void SetUp() override { makeProject(); }

    void setField(const QString &field, const QVariant &value)
    {
        project.execute(QStringLiteral("UPDATE Model SET ") + field + QStringLiteral(" = ?"), {value});
    }

    QVariant field(const QString &field)
    {
        return project.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM Model"));
    }

    // Every field of the row, name=value, to compare whole rows.
    QStringList row()
    {
        Recordset rs = project.openRecordset(QStringLiteral("SELECT * FROM Model"));
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i) + QLatin1Char('=') + rs.value(i).toString();
        return out;
    }
};

inline QString shortFailureText(const QString &operation)
{
    return QStringLiteral("Unhandled error in ") + operation + QStringLiteral("\rPlease restart QUARN");
}

inline QString failureTitle() { return QStringLiteral("Unhandled Error -- Contact the Authors"); }

} // namespace quarn::test
