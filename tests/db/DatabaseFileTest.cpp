// Project files: which files open, which are refused (and left untouched), and
// compaction that replaces the file only once the compacted copy is complete.

#include "DbTestSupport.h"

#include "db/Recordset.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Exercises opening, creating, examining and compacting project files on disk, with a fresh
// temporary folder for each test. A typical test writes files through the helpers, takes their
// bytes with fileBytes(), provokes one operation, and compares the error number and the bytes
// afterwards. folderEntries() lists hidden files too and sorts by name, so a leftover temporary
// copy shows up as an extra entry. Database objects are scoped so that they are gone before a
// file's bytes or size are read.
class DatabaseFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }
    QString path(const char *name) const { return mDir.filePath(QString::fromLatin1(name)); }
    // WriteOnly truncates, so the bytes become the whole content. A failed ASSERT_TRUE returns
    // from this helper only, and the calling test goes on.
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList folderEntries() const
    {
        return QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir mDir;
};

TEST_F(DatabaseFile, ForeignFilesRefusedAndLeftUnchanged)
{
    // A Jet file starts with its own signature page.
    QByteArray jet(2048, '\0');
    // The literal holds zero bytes, so its length must be passed: 4 lead bytes and the 15 of the
    // text make 19. Replacing 19 bytes by 19 keeps the array at 2048.
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    write(path("old.qrn"), jet);
    write(path("notes.qrn"), "Not a database at all\r\n");
    write(path("empty.qrn"), QByteArray());
    {
        // A readable SQLite file with a Project row of 123, but made without Database::create():
        // the table and the version alone must not get it accepted.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path("other.qrn")).constData(), &other), SQLITE_OK);
        sqlite3_exec(other, "CREATE TABLE Project (ProjectVersion INTEGER); INSERT INTO Project VALUES (123);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    {
        // Our own kind of file, but without the project header table.
        Database bare = Database::create(path("bare.qrn"));
    }
    for (const char *name : {"old.qrn", "notes.qrn", "empty.qrn", "other.qrn", "bare.qrn"}) {
        const QString file = path(name);
        // Taken once, ahead of both opens and of isQuarnDatabase(), so a change made by any of
        // them fails the last comparison.
        const QByteArray before = fileBytes(file);
        for (Database::OpenMode mode : {Database::OpenMode::ReadWrite, Database::OpenMode::ReadOnly}) {
            const QuarnError e = errorOf([&] { Database::open(file, mode); });
            EXPECT_EQ(e.number(), 3343) << name;
            EXPECT_EQ(e.description(), QStringLiteral("The file '%1' is not a QUARN project database.").arg(file))
                << name;
        }
        EXPECT_FALSE(Database::isQuarnDatabase(file)) << name;
        EXPECT_EQ(fileBytes(file), before) << name;
    }
    EXPECT_EQ(folderEntries(), (QStringList{"bare.qrn", "empty.qrn", "notes.qrn", "old.qrn", "other.qrn"}));
}

// A QUARN file whose catalogue or whose pages cannot be read is damaged, not
// foreign; examining it changes nothing.
TEST_F(DatabaseFile, DamagedFilesAreToldFromForeignOnes)
{
    // Gives the table's root page, which SQLite counts from 1. The database is opened for this
    // lookup alone and is gone when the lambda returns, so spoil() can then write to the file.
    const auto pageOf = [&](const QString &file, const char *table) {
        Database db = Database::open(file);
        return db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                         {QString::fromLatin1(table)})
            .toLongLong();
    };
    // ReadWrite keeps the existing content, which WriteOnly alone would cut to nothing; inside the
    // file the write replaces bytes without changing its size.
    const auto spoil = [&](const QString &file, qint64 offset, int length) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        f.write(QByteArray(length, '\xA5'));
    };
    const QString sound = path("sound.qrn");
    const QString catalogue = path("catalogue.qrn");
    const QString data = path("data.qrn");
    for (const QString &file : {sound, catalogue, data}) {
        Database db = makeDatabase(file);
        db.createTable(rulesTable());
    }
    const qint64 pageSize = 4096;
    ASSERT_EQ(Database::open(sound).scalar(QStringLiteral("PRAGMA page_size")).toLongLong(), pageSize);
    // Overwrites bytes 100 to 4095, 3996 in all. The 100-byte SQLite header stays whole, and with
    // it the application id, so the file can still be told from a foreign one.
    spoil(catalogue, 100, int(pageSize) - 100); // page 1 after the file header
    // Page n starts at byte (n - 1) * 4096: a root on page 5 would be overwritten from 16384 to
    // 20479. The schema still lists Rules, so the damage shows only when that page is read.
    spoil(data, (pageOf(data, "Rules") - 1) * pageSize, int(pageSize));

    EXPECT_EQ(Database::examine(sound), Database::FileKind::Project);
    for (const QString &file : {catalogue, data}) {
        const QByteArray before = fileBytes(file);
        EXPECT_EQ(Database::examine(file), Database::FileKind::Damaged) << file.toStdString();
        EXPECT_EQ(fileBytes(file), before);
    }
    // Without the page check only the catalogue is read.
    EXPECT_EQ(Database::examine(data, false), Database::FileKind::Project);
    EXPECT_EQ(Database::examine(catalogue, false), Database::FileKind::Damaged);
    EXPECT_EQ(Database::examine(path("none.qrn")), Database::FileKind::Foreign);
}

TEST_F(DatabaseFile, MissingAndExistingFiles)
{
    const QString file = path("p.qrn");
    const QuarnError missing = errorOf([&] { Database::open(file); });
    EXPECT_EQ(missing.number(), 3024);
    EXPECT_EQ(missing.description(), QStringLiteral("Could not find file '%1'.").arg(file));
    // This also proves that the failed open left no file behind, because create() refuses an
    // existing one with 3204.
    makeDatabase(file);
    EXPECT_TRUE(Database::isQuarnDatabase(file));
    const QByteArray before = fileBytes(file);
    EXPECT_EQ(errorOf([&] { Database::create(file); }).number(), 3204);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(errorOf([&] { Database::create(path("no/such/folder/p.qrn")); }).number(), 3051);
}

TEST_F(DatabaseFile, ReadOnlyConnectionRefusesWrites)
{
    const QString file = path("ro.qrn");
    makeDatabase(file);
    Database db = Database::open(file, Database::OpenMode::ReadOnly);
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ProjectVersion FROM Project")).toInt(), 123);
    // Mixes a field, a literal NULL and a bound value. No match gives an empty list, not a row of
    // nulls, so callers can tell the two apart.
    const QVariantList row = db.firstRow(QStringLiteral("SELECT ProjectVersion, NULL, ? FROM Project"), {2.5});
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row.at(0).toInt(), 123);
    EXPECT_TRUE(row.at(1).isNull());
    EXPECT_EQ(row.at(2).toDouble(), 2.5);
    EXPECT_TRUE(db.firstRow(QStringLiteral("SELECT ProjectVersion FROM Project WHERE ProjectVersion = ?"), {1}).isEmpty());
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("UPDATE Project SET ProjectVersion = 1")); }).number(), 3027);
    Recordset rs = db.openTable(QStringLiteral("Project"));
    EXPECT_FALSE(rs.isUpdatable());
    // edit() itself refuses, before a value is set.
    EXPECT_EQ(errorOf([&] { rs.edit(); }).number(), 3027);
}

TEST_F(DatabaseFile, ReadOnlyFileCannotBeOpenedForWriting)
{
    const QString file = path("locked.qrn");
    makeDatabase(file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    // An account such as root can write whatever the permission bits say, and the refusal expected
    // below would not come.
    if (QFileInfo(file).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_EQ(errorOf([&] { Database::open(file); }).number(), 3051);
    EXPECT_NO_THROW(Database::open(file, Database::OpenMode::ReadOnly));
}

TEST_F(DatabaseFile, CompactionShrinksAndKeepsEverything)
{
    const QString file = path("big.qrn");
    {
        Database db = makeDatabase(file);
        db.createTable(rulesTable());
        Transaction tx(db);
        for (int i = 1; i <= 2000; ++i)
            db.execute(QStringLiteral("INSERT INTO Rules (Id, Name, Memo) VALUES (?, 'n', ?)"),
                       {i, QString(200, QLatin1Char('m'))});
        // SQLite keeps freed pages in the file unless auto-vacuum is on, so dropping 1990 of 2000
        // rows leaves space for the compaction to give back.
        db.execute(QStringLiteral("DELETE FROM Rules WHERE Id > 10"));
        tx.commit();
    }
    const qint64 before = QFileInfo(file).size();
    Database::compact(file);
    EXPECT_LT(QFileInfo(file).size(), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("big.qrn")});
    Database db = Database::open(file);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Rules")).toInt(), 10);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The rules travel with the file.
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (1, 'x')")); }).number(),
              3022);
}

TEST_F(DatabaseFile, FailedCompactionLeavesOriginal)
{
    const QString file = path("keep.qrn");
    {
        Database db = makeDatabase(file);
        db.createTable(rulesTable());
        db.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (1, 'one')"));
        db.execute(QStringLiteral("DELETE FROM Rules"));
    }
    const QByteArray before = fileBytes(file);
    QString copySeen;
    const QuarnError e = errorOf([&] {
        // The callback gets the path of the copy while that copy exists. Throwing from it makes
        // the compaction fail late; the same 3035 must come out of compact(), and the copy must be
        // gone afterwards.
        Database::compact(file, [&](const QString &copy) {
            copySeen = copy;
            EXPECT_TRUE(QFileInfo::exists(copy));
            throw QuarnError(3035, QStringLiteral("System resource exceeded."));
        });
    });
    EXPECT_EQ(e.number(), 3035);
    // The copy is made beside the original, where a rename can put it in place without crossing
    // volumes.
    EXPECT_EQ(QFileInfo(copySeen).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("keep.qrn")});

    // A file that is not ours is never compacted.
    write(path("notes.txt"), "text");
    EXPECT_EQ(errorOf([&] { Database::compact(path("notes.txt")); }).number(), 3343);
    EXPECT_EQ(fileBytes(path("notes.txt")), QByteArray("text"));
}

} // namespace
