// A shapefile export killed at every rename it makes (each file put in place,
// the record of what is being put in place): the set of the chosen name then
// reads as the whole old set or, once the program's next start (or the next
// export to that folder) has finished what was stopped, the whole new one;
// and no staging folder is left.  Staging folders of other programs are left alone.

#include "export/shapefile/ShapeExportKind.h"
#include "export/shapefile/ShapefileStage.h"
#include "platform/SetFolders.h"

#include "ExportFixture.h"
#include "KillHarness.h"

#include <QLockFile>

using namespace quarn;
using namespace quarn::test;

namespace {

const QStringList kExtensions = {QStringLiteral("shp"), QStringLiteral("shx"), QStringLiteral("dbf"),
                                 QStringLiteral("cpg")};

class ShapefileKillTest : public ExportFixture
{
protected:
    void addWells(int first, int last)
    {
        for (int vid = first; vid <= last; ++vid) {
            sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)", {vid, vid * 10.0, vid * 20.0});
            sql("INSERT INTO Wells (VID, Label) VALUES (?, ?)", {vid, QStringLiteral("W%1").arg(vid)});
        }
    }
    QStringList exportArgs(const QString &target) const
    {
        return {QStringLiteral("shapefile"), mProjectPath, QString::number(int(ShapeExportKind::Wells)), target};
    }
    // The bytes of the set of stem `stem` in `folder`, member by member.
    static QList<QByteArray> setBytes(const QString &folder, const QString &stem)
    {
        QList<QByteArray> bytes;
        for (const QString &extension : kExtensions)
            bytes << fileBytes(folder + QLatin1Char('/') + stem + QLatin1Char('.') + extension);
        return bytes;
    }
    static void putSet(const QString &folder, const QString &stem, const QList<QByteArray> &bytes)
    {
        for (int i = 0; i < kExtensions.size(); ++i) {
            QFile file(folder + QLatin1Char('/') + stem + QLatin1Char('.') + kExtensions[i]);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes[i]);
        }
    }
    static QStringList stagingFolders(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral(".quarn-export-*")}, QDir::Dirs | QDir::Hidden);
    }
};

} // namespace

TEST_F(ShapefileKillTest, AKilledExportLeavesTheOldSetOrTheNewOne)
{
    const QString out = mDir.filePath(QStringLiteral("out"));
    const QString fresh = mDir.filePath(QStringLiteral("fresh"));
    QDir().mkpath(out);
    QDir().mkpath(fresh);

    // The old set: three wells.
    addWells(1, 3);
    ASSERT_TRUE(runKillChild(exportArgs(out + QStringLiteral("/wells.shp"))).ended);
    const QList<QByteArray> oldSet = setBytes(out, QStringLiteral("wells"));
    // The new set, of five wells, as an export that is not stopped writes it.
    addWells(4, 5);
    const KillRun whole = runKillChild(exportArgs(fresh + QStringLiteral("/wells.shp")));
    ASSERT_TRUE(whole.ended) << whole.output.toStdString();
    const QList<QByteArray> newSet = setBytes(fresh, QStringLiteral("wells"));
    ASSERT_NE(oldSet, newSet);
    for (const QByteArray &member : newSet)
        ASSERT_FALSE(member.isEmpty());
    // The table's own rename, the record of the commit, the four members.
    ASSERT_GE(whole.events, 6) << whole.output.toStdString();

    int newSets = 0;
    for (int at = 1; at <= whole.events; ++at) {
        putSet(out, QStringLiteral("wells"), oldSet);
        KillOptions options;
        options.killAt = at;
        const KillRun run = runKillChild(exportArgs(out + QStringLiteral("/wells.shp")), options);
        ASSERT_TRUE(run.killed) << at << ": " << run.output.toStdString();
        // (None when killed while the folder was being remembered or forgotten.)
        ASSERT_LE(stagingFolders(out).size(), 1) << at;

        // The program's next start finishes or removes what was stopped, in
        // the folder it remembers writing into: a GIS opening the folder
        // then reads the whole old set or the whole new one.
        ASSERT_TRUE(runKillChild({QStringLiteral("start")}).ended);
        const QList<QByteArray> now = setBytes(out, QStringLiteral("wells"));
        EXPECT_TRUE(now == oldSet || now == newSet) << "killed at " << at;
        newSets += now == newSet ? 1 : 0;
        EXPECT_TRUE(stagingFolders(out).isEmpty()) << at;
        const QString read = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"),
                                                                   QStringLiteral("-al"), out + QStringLiteral("/wells.shp")})
                                 .out;
        EXPECT_TRUE(read.contains(now == newSet ? QStringLiteral("Feature Count: 5") : QStringLiteral("Feature Count: 3")))
            << "killed at " << at << ": " << read.toStdString();
    }
    EXPECT_EQ(rememberedSetFolders(SetKind::Shapefile), QStringList{});
    // Killed once the commit was recorded, the new set is finished.
    EXPECT_GE(newSets, 4);
    const QString info = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
                                                               out + QStringLiteral("/wells.shp")})
                             .out;
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 5"))) << info.toStdString();

    // Killed between its renames (the main file and the index new, the
    // table old): the program's start puts the rest in place, and GDAL reads
    // five wells with their own attributes.
    putSet(out, QStringLiteral("wells"), oldSet);
    {
        KillOptions between;
        between.killAtRename = QStringLiteral("layer.dbf");
        ASSERT_TRUE(runKillChild(exportArgs(out + QStringLiteral("/wells.shp")), between).killed);
        ASSERT_NE(setBytes(out, QStringLiteral("wells")), oldSet);
        ASSERT_NE(setBytes(out, QStringLiteral("wells")), newSet);
        ASSERT_TRUE(runKillChild({QStringLiteral("start")}).ended);
        EXPECT_EQ(setBytes(out, QStringLiteral("wells")), newSet);
        const QString read = runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"),
                                                                   out + QStringLiteral("/wells.shp")})
                                 .out;
        EXPECT_TRUE(read.contains(QStringLiteral("Feature Count: 5"))) << read.toStdString();
        EXPECT_TRUE(read.contains(QStringLiteral("W5"))) << read.toStdString();
        EXPECT_TRUE(stagingFolders(out).isEmpty());
    }

    // A real next export, of another name, finishes a set stopped between
    // its renames too.
    putSet(out, QStringLiteral("wells"), oldSet);
    KillOptions options;
    options.killAtRename = QStringLiteral("layer.dbf"); // after the main file and the index
    ASSERT_TRUE(runKillChild(exportArgs(out + QStringLiteral("/wells.shp")), options).killed);
    EXPECT_NE(setBytes(out, QStringLiteral("wells")), oldSet); // a mixed set, until ...
    ASSERT_TRUE(runKillChild(exportArgs(out + QStringLiteral("/other.shp"))).ended);
    EXPECT_EQ(setBytes(out, QStringLiteral("wells")), newSet);
    EXPECT_TRUE(stagingFolders(out).isEmpty());
}

TEST_F(ShapefileKillTest, StagingFoldersOfOthersAreLeftAlone)
{
    const QString folder = mDir.path();
    // One held by a running export (this program's lock), one holding a
    // file the program never writes there.
    QDir().mkpath(folder + QStringLiteral("/.quarn-export-held00"));
    QLockFile lock(folder + QStringLiteral("/.quarn-export-held00/lock"));
    ASSERT_TRUE(lock.tryLock(0));
    QDir().mkpath(folder + QStringLiteral("/.quarn-export-other0"));
    QFile foreign(folder + QStringLiteral("/.quarn-export-other0/notes.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    // A stage stopped before it recorded its commit: removed, the set of
    // its name untouched.
    QDir().mkpath(folder + QStringLiteral("/.quarn-export-dead00"));
    QFile staged(folder + QStringLiteral("/.quarn-export-dead00/layer.shp"));
    ASSERT_TRUE(staged.open(QIODevice::WriteOnly));
    staged.write("partial");
    staged.close();

    ShapefileStage::recoverInterrupted(folder);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".quarn-export-*")}, QDir::Dirs | QDir::Hidden),
              (QStringList{".quarn-export-held00", ".quarn-export-other0"}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.quarn-export-other0/notes.txt")));
}
