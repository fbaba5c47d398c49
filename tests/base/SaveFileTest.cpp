/*
 * Checks that a file is replaced as a whole or not at all. SaveFile writes beside the target and
 * only a successful commit puts the new bytes in its place; writeWholeFile does the same job in
 * one call. The tests compare the target's bytes and the folder's listing afterwards, so a stray
 * temporary fails them just as wrong content does.
 */
#include "base/FileReplace.h"
#include "base/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const QTemporaryDir &dir)
{
    // Hidden files are listed too, so a leftover whose name starts with a dot would also show.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A write in progress lies under the one fixed name beside its target, so a
// program killed at any moment leaves at most that file, and the next write
// of the target replaces it.
TEST(SaveFile, WritesUnderTheTargetsOwnTemporaryNameAndReplacesALeftover)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.dat"));
    put(target, "old");
    // These 22 bytes are longer than the 11 written below, so a leftover that was not truncated
    // would show as a tail.
    put(target + QStringLiteral(".new"), "left by a killed write");

    SaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.fileName(), target + QStringLiteral(".new"));
    EXPECT_EQ(file.targetName(), target);
    file.write("new content");
    EXPECT_EQ(readAll(target), QByteArray("old")); // untouched until the commit
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readAll(target), QByteArray("new content"));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("model.dat")});
}

TEST(SaveFile, AnAbandonedWriteLeavesTheTargetAndNoTemporary)
{
    struct Case {
        const char *name;
        void (*finish)(SaveFile &);
    };
    const Case cases[] = {
        {"cancelled", [](SaveFile &f) { f.cancelWriting(); EXPECT_FALSE(f.commit()); }},
        {"destroyed without commit", [](SaveFile &) {}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("model.dat"));
        put(target, "old");
        {
            // The inner block destroys the file before the checks, since in the second case the
            // destructor alone has to remove the temporary.
            SaveFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("half");
            c.finish(file);
        }
        EXPECT_EQ(readAll(target), QByteArray("old")) << c.name;
        EXPECT_EQ(entries(dir), QStringList{QStringLiteral("model.dat")}) << c.name;
    }
}

TEST(SaveFile, AReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mflaunch.sh"));
    put(target, "#!/bin/sh\n");
    const QFileDevice::Permissions script = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(target, script));
    writeWholeFile(target, "#!/bin/sh\nexit 0\n");
    // The mask keeps the owner, group and other bits and drops Qt's user bits (0x0700), which
    // depend on who runs the test. Here 0x7050 must survive, so the script stays executable.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, script & 0x7077);
    EXPECT_EQ(readAll(target), QByteArray("#!/bin/sh\nexit 0\n"));
}

TEST(SaveFile, AFolderThatCannotBeWrittenFailsTheOpen)
{
    SaveFile file(QStringLiteral("/nonexistent-folder/model.dat"));
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));
    // A commit after a failed open has to report failure as well.
    EXPECT_FALSE(file.commit());
}

} // namespace
} // namespace quarn::test
