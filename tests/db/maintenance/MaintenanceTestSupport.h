/*
 * Builds throwaway databases on disk and reads them back for the tests. ProjectFolder owns the
 * temporary directory in which its files are made, so it has to outlive the use of each path it
 * hands out. runSql and scalarOf then work on such a file through a connection of their own. File
 * bytes and the recorded busy window show what an operation left behind.
 */
#pragma once

// Fixtures of the maintenance tests: a temporary project folder, a recording
// busy window, project databases at any schema version, and file snapshots.

#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/maintenance/OldVersionDatabase.h"
#include "base/BusyView.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

inline QString s(const char *text) { return QString::fromUtf8(text); }

class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int widthTwips) override
    {
        // Text and width share one string, such as "Updating Database.../2520", so one comparison
        // checks both.
        shown << QStringLiteral("%1/%2").arg(text).arg(widthTwips);
        visible = true;
    }
    void hideBusy() override
    {
        ++hides;
        visible = false;
    }
    QStringList shown;
    int hides = 0;
    bool visible = false;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

class ProjectFolder
{
public:
    // A constructor cannot use ASSERT_TRUE, which returns from its function, so a missing
    // directory is reported but the test body still runs.
    ProjectFolder() { EXPECT_TRUE(mDir.isValid()); }
    QString path(const char *name) const { return mDir.filePath(s(name)); }

    // A new project database of version 123.
    QString newProject(const char *name = "new.qrn") const
    {
        const QString file = path(name);
        NewDatabaseSettings settings;
        settings.currentFolder = s("/");
        createProjectDatabase(file, settings);
        return file;
    }
    QString oldProject(int version, const char *name = "old.qrn") const
    {
        const QString file = path(name);
        createOldVersionDatabase(file, version);
        return file;
    }

private:
    QTemporaryDir mDir;
};

// Runs statements on the file, one after another.
inline void runSql(const QString &file, const QStringList &statements)
{
    Database db = Database::open(file);
    for (const QString &sql : statements)
        db.execute(sql);
}

inline QVariant scalarOf(const QString &file, const QString &sql)
{
    Database db = Database::open(file, Database::OpenMode::ReadOnly);
    return db.scalar(sql);
}

} // namespace quarn::test
