#pragma once

// What the tests of the base-map tools share: a program folder of the test's
// own holding the built companion programs (or stand-ins the test writes),
// the remembered folders in memory, and the context the tools run in.

#include "../support/ScriptedPrompter.h"
#include "basemaps/CompanionRun.h"
#include "platform/QtProcessRunner.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

// Remembered folders in memory; records every write.
class MemoryFolders : public FolderMemory
{
public:
    QHash<QString, QString> folders;
    QStringList recorded; // "<entry> = <folder>" in order

    QString read(const QString &entry) override { return folders.value(entry); }
    void record(const QString &entry, const QString &folder) override
    {
        folders.insert(entry, folder);
        recorded << entry + QStringLiteral(" = ") + folder;
    }
};

class BaseMapTools : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString file(const QString &name) const { return mDir.filePath(name); }
    QString folder() const { return mDir.path() + QLatin1Char('/'); }
    QString programs() const { return mDir.filePath(QStringLiteral("prog")) + QLatin1Char('/'); }
    // Links the built program into the test's program folder.
    void linkProgram(const QString &name);
    // A shell script in the program folder standing in for a program.
    void writeStandIn(const QString &name, const QString &script);
    void removeProgram(const QString &name);
    CompanionContext context() { return CompanionContext{mPrompter, mRunner, mFolders}; }

    QTemporaryDir mDir;
    ScriptedPrompter mPrompter;
    QtProcessRunner mRunner;
    MemoryFolders mFolders;
};

} // namespace quarn::test
