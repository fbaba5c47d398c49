// The staging records of a shapefile export as files found beside the
// target: a record that names anything but the four files of one set is
// refused and left as it is during an ordinary export, the user told in a
// box naming it; a set put in place keeps the permissions of the files it
// replaces, and a new one has what the umask gives.

#include "export/shapefile/ShapefileStage.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "export/shapefile/ShapeExportKind.h"
#include "export/shapefile/ToolsExportShape.h"

#include "ExportFixture.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Stands in for the busy box's window, so that an export can run with nothing drawn. No test here
// looks at what it was told.
class QuietBusyView : public BusyView
{
public:
    void showBusy(const QString &, int) override { }
    void hideBusy() override { }
};

// The tests use this list both to seed a set and to check it, so an extension missing here would
// go unseeded and unchecked.
const QStringList kExtensions
    = { QStringLiteral("shp"), QStringLiteral("shx"), QStringLiteral("dbf"), QStringLiteral("cpg") };

// Each test gets a project of three wells. The helpers seed a folder, run a real export into it
// and read the result back as bytes or modes.
class ShapefileStageTest : public ExportFixture
{
protected:
    // The base comes first, since the rows go in through its sql(). Each well takes its place from
    // the vertex of the same VID: well 2 lies at (20, 40) and is labelled W2.
    void SetUp() override
    {
        ExportFixture::SetUp();
        for (int vid = 1; vid <= 3; ++vid) {
            sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)",
                { vid, vid * 10.0, vid * 20.0 });
            sql("INSERT INTO Wells (VID, Label) VALUES (?, ?)", { vid, QStringLiteral("W%1").arg(vid) });
        }
    }

    // A wells export to `target`, its boxes expected in between the save
    // dialog and the completion box.
    void exportWells(const QString &target, const QStringList &refusals = {})
    {
        // The answers are queued in the order the command should ask for them, so all of them have
        // to be set before it runs.
        mPrompter.expectSaveFile(shapeExportKindInfo(ShapeExportKind::Wells).saveTitle, target);
        for (const QString &text : refusals)
            mPrompter.expectMessage(QStringLiteral("Export Shapefile"), text, MsgButtons::Ok,
                MsgIcon::Exclamation, MsgAnswer::Ok);
        mPrompter.expectMessage(QStringLiteral("Export Complete"),
            target + QStringLiteral(" has been written."), MsgButtons::Ok, MsgIcon::Information,
            MsgAnswer::Ok);
        ShapeExportContext ctx = context();
        ExportShapefileValues chosen;
        chosen.Exp_Opt = qint16(ShapeExportKind::Wells);
        // The command must return true even when refusals are expected: a refused record of
        // another stage does not fail the export under way.
        EXPECT_TRUE(ToolsExportShape(chosen, ctx, mBusy));
        // Catches a box that was expected but never shown, such as a refusal the recovery left
        // out.
        EXPECT_TRUE(mPrompter.allPlayed());
    }

    // Every file under the export folder with its bytes (the staging folders' too; links aside).
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        QDir dir(mDir.path());
        // A link is left out because reading it would give the bytes of its target. Tests that
        // plant one check it by itself.
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString &name : names)
            all.insert(name, fileBytes(dir.filePath(name)));
        // Hidden is needed because these names begin with a dot. Files inside are keyed
        // "folder/name", so they cannot clash with those beside the target. A link to a folder is
        // listed as well, and its files are read through it. An empty staging folder adds no key
        // and so does not show in the map.
        for (const QString &stage :
            dir.entryList({ QStringLiteral(".quarn-export-*") }, QDir::Dirs | QDir::Hidden))
            for (const QString &name :
                QDir(dir.filePath(stage)).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
                all.insert(stage + QLatin1Char('/') + name,
                    fileBytes(dir.filePath(stage + QLatin1Char('/') + name)));
        return all;
    }

    // The mask drops the file type and keeps the permission bits. A file that cannot be read gives
    // -1, which equals no mode, so a missing member fails the comparison.
    static int modeOf(const QString &path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // A failed ASSERT here returns from this helper only; the calling test runs on, already marked
    // as failed. The file is flushed and closed as it goes out of scope.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Must stay declared before mBusy, which is constructed from it: members are initialised in
    // the order of declaration.
    QuietBusyView mView;
    BusyBox mBusy { mView, mPrompter };
};

// Builds the text the box must show, to the letter. The record is given by its full path, and an
// empty entry selects the wording for a record whose set is incomplete.
QString refusal(const QString &record, const QString &entry)
{
    const QString cause = entry.isEmpty()
        ? QStringLiteral("The staging record ") + record
            + QStringLiteral(" does not name the four files of one shapefile.")
        : QStringLiteral("The staging record ") + record + QStringLiteral(" names \"") + entry
            + QStringLiteral("\", which is not a file of the shapefile it was written for.");
    return cause
        + QStringLiteral("\rIt was not carried out, and no file was changed. Remove its folder if no "
                         "shapefile is being exported there.");
}

} // namespace

// Every case plants a staging folder beside a "wells" set, exports under the unrelated name "new",
// and then compares the folder with a snapshot taken just before. The export has to succeed while
// the planted folder and all the older files stay byte for byte the same.
TEST_F(ShapefileStageTest, RecordsNamingAnythingButTheirSetAreRefusedAndLeftAlone)
{
    struct Case
    {
        const char *name;
        QByteArray record;
        QString entry; // the name the box gives; empty: "does not name the four files"
        bool linkedMember = false; // the staged main file a link to the project
    };
    // A record in good form: each of the four members is settled once, three by a rename and the
    // code page by a removal. Cases built on it therefore fail only for what they add, a fifth
    // line or a link.
    const QByteArray whole = "rename\tlayer.shp\twells.shp\nrename\tlayer.shx\twells.shx\n"
                             "rename\tlayer.dbf\twells.dbf\nremove\twells.cpg\n";
    // The entry is the name at fault, which may be on either side of a rename. For "another stem"
    // the first two lines settle on wells, so the third line's valley.dbf is blamed. For layer.shp
    // going to wells.dbf it is the staged name. A line that is no valid step is quoted whole, its
    // tab shown as a space, hence "remove " with its trailing blank.
    const Case cases[] = {
        { "another file removed", "remove\tvictim.qrn\n", QStringLiteral("victim.qrn") },
        { "a project replaced", "rename\tlayer.shp\tvalley.qrn\n", QStringLiteral("valley.qrn") },
        { "a parent's file", "remove\t../victim.shp\n", QStringLiteral("../victim.shp") },
        { "an absolute name",
            "remove\t" + QFile::encodeName(mDir.filePath(QStringLiteral("wells.shp"))) + '\n',
            mDir.filePath(QStringLiteral("wells.shp")) },
        { "a folder in the name", "rename\tlayer.shp\tsub/wells.shp\n", QStringLiteral("sub/wells.shp") },
        { "another stem",
            "rename\tlayer.shp\twells.shp\nrename\tlayer.shx\twells.shx\n"
            "rename\tlayer.dbf\tvalley.dbf\nremove\twells.cpg\n",
            QStringLiteral("valley.dbf") },
        { "another extension", "rename\tlayer.shp\twells.qrn\n", QStringLiteral("wells.qrn") },
        { "a member under another's name", "rename\tlayer.shp\twells.dbf\n", QStringLiteral("layer.shp") },
        { "a member of another name", "rename\t../valley.qrn\twells.shp\n", QStringLiteral("../valley.qrn") },
        { "a member twice", whole + "remove\twells.shp\n", QStringLiteral("wells.shp") },
        { "an empty name", "remove\t\n", QStringLiteral("remove ") },
        { "a step of no record", "unlink\twells.shp\n", QStringLiteral("unlink wells.shp") },
        { "three members of four",
            "rename\tlayer.shp\twells.shp\nrename\tlayer.shx\twells.shx\nremove\twells.cpg\n", QString() },
        { "nothing at all", "", QString() },
        { "a staged member that is a link", whole, QStringLiteral("layer.shp"), true },
    };
    const QString victim = path(QStringLiteral("victim.qrn"));
    const QString stage = path(QStringLiteral(".quarn-export-hostil"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused stage stays on disk, so each case has to clear the one before. Clearing also
        // removes a linked layer.shp, through which put() would otherwise write into the project.
        QDir(stage).removeRecursively();
        // With these gone, the snapshot holds no "new" file, and any found afterwards was written
        // by this case's export.
        for (const QString &extension : kExtensions)
            QFile::remove(path(QStringLiteral("new.") + extension));
        put(victim, "a project of another");
        for (const QString &extension : kExtensions)
            put(path(QStringLiteral("wells.") + extension), "old " + extension.toLatin1());
        ASSERT_TRUE(QDir().mkpath(stage));
        // All three staged members exist in every case, so a refusal cannot come from a missing
        // file.
        for (const char *member : { "layer.shx", "layer.dbf" })
            put(stage + QLatin1Char('/') + QLatin1String(member), "14-byte member");
        if (c.linkedMember)
            ASSERT_TRUE(QFile::link(mProjectPath, stage + QStringLiteral("/layer.shp")));
        else
            put(stage + QStringLiteral("/layer.shp"), "14-byte member");
        put(stage + QStringLiteral("/commit"), c.record);
        // Taken after the last file is planted and before the export, so any difference is the
        // export's doing.
        const QMap<QString, QByteArray> before = files();

        // An ordinary export into that folder ends "Export Complete".
        exportWells(path(QStringLiteral("new.shp")), { refusal(stage + QStringLiteral("/commit"), c.entry) });
        QMap<QString, QByteArray> after = files();
        // take() removes the new set from the map, leaving only what was there before. It gives an
        // empty array for a missing key, so an absent member fails here too.
        for (const QString &extension : kExtensions)
            EXPECT_FALSE(after.take(QStringLiteral("new.") + extension).isEmpty()) << extension.toStdString();
        EXPECT_EQ(after, before); // the project among them
        // The snapshots skip links, so this shows that the link is still a link, and that a plain
        // member did not become one.
        EXPECT_EQ(QFileInfo(stage + QStringLiteral("/layer.shp")).isSymLink(), c.linkedMember);
    }
    // At the program's start too, with the same box.
    ScriptedPrompter start;
    // The stage of the last case is still there, the one with a sound record and a linked
    // layer.shp, which is why that name is expected.
    start.expectMessage(QStringLiteral("Export Shapefile"),
        refusal(stage + QStringLiteral("/commit"), QStringLiteral("layer.shp")), MsgButtons::Ok,
        MsgIcon::Exclamation, MsgAnswer::Ok);
    const StageRecovery recovery = ShapefileStage::recoverInterrupted(mDir.path(), &start);
    EXPECT_EQ(recovery.refused, QStringList { stage + QStringLiteral("/commit") });
    // A refused record is reported in its own list and does not count as unfinished work.
    EXPECT_FALSE(recovery.unfinished);
    EXPECT_TRUE(start.allPlayed());
}

TEST_F(ShapefileStageTest, AGoodRecordStillFinishesItsSet)
{
    const QString stage = path(QStringLiteral(".quarn-export-good00"));
    ASSERT_TRUE(QDir().mkpath(stage));
    for (const QString &extension : kExtensions)
        put(path(QStringLiteral("wells.") + extension), "old " + extension.toLatin1());
    // Each staged file holds its own name, so the checks below show which member ended up under
    // which extension.
    for (const char *member : { "layer.shp", "layer.shx", "layer.dbf" })
        put(stage + QLatin1Char('/') + QLatin1String(member), QByteArray("new ") + member);
    put(stage + QStringLiteral("/commit"),
        "rename\tlayer.shp\twells.shp\nrename\tlayer.shx\twells.shx\n"
        "rename\tlayer.dbf\twells.dbf\nremove\twells.cpg\n");
    // Exporting another name into the folder is what sets off the recovery of wells. No refusal is
    // listed, as this record is to be carried out.
    exportWells(path(QStringLiteral("new.shp")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("wells.shp"))), "new layer.shp");
    EXPECT_EQ(fileBytes(path(QStringLiteral("wells.shx"))), "new layer.shx");
    EXPECT_EQ(fileBytes(path(QStringLiteral("wells.dbf"))), "new layer.dbf");
    // The record's remove line deletes the old code page file, for which nothing was staged.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("wells.cpg"))));
    EXPECT_FALSE(QFileInfo::exists(stage));
}

TEST_F(ShapefileStageTest, ASetReplacedKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    const QString target = path(QStringLiteral("wells.shp"));
    exportWells(target);
    // 0640 differs from the 0644 a new file gets under a umask of 022, so finding it after the
    // second export shows the mode was carried over.
    for (const QString &extension : kExtensions)
        ASSERT_EQ(
            ::chmod(QFile::encodeName(path(QStringLiteral("wells.") + extension)).constData(), 0640), 0);
    exportWells(target);
    for (const QString &extension : kExtensions)
        EXPECT_EQ(modeOf(path(QStringLiteral("wells.") + extension)), 0640) << extension.toStdString();

    // From 0666, a umask of 022 leaves 0644 and one of 077 leaves 0600.
    for (const mode_t mask : { mode_t(022), mode_t(077) }) {
        // The umask belongs to the whole process, so the old one is put back straight after the
        // export, before the checks.
        const mode_t old = ::umask(mask);
        // The mask is printed in decimal, giving fresh18.shp and fresh63.shp. The names must
        // differ, or the second export would replace the first set and keep its modes.
        const QString fresh = path(QStringLiteral("fresh%1.shp").arg(int(mask)));
        exportWells(fresh);
        ::umask(old);
        for (const QString &extension : kExtensions)
            EXPECT_EQ(modeOf(ShapefileStage::memberPath(fresh, extension)), int(0666 & ~mask))
                << extension.toStdString() << " under umask " << mask;
    }
}

TEST_F(ShapefileStageTest, AStagingFolderThatIsALinkIsNotFollowed)
{
    // A link of the staging folders' name to a folder holding a record of
    // the set beside it: neither carried out nor removed.
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Names every member of the wells set, so following the link and carrying the record out would
    // delete all four files beside it.
    const QByteArray record = "remove\twells.shp\nremove\twells.shx\nremove\twells.dbf\nremove\twells.cpg\n";
    put(elsewhere + QStringLiteral("/commit"), record);
    ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral(".quarn-export-linked"))));
    for (const QString &extension : kExtensions)
        put(path(QStringLiteral("wells.") + extension), "old " + extension.toLatin1());
    const QMap<QString, QByteArray> before = files();
    const StageRecovery recovery = ShapefileStage::recoverInterrupted(mDir.path(), &mPrompter);
    // The link is passed over without a report: a refusal is for a record found in a real staging
    // folder.
    EXPECT_TRUE(recovery.refused.isEmpty());
    EXPECT_EQ(files(), before);
    EXPECT_EQ(fileBytes(elsewhere + QStringLiteral("/commit")), record);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral(".quarn-export-linked"))).isSymLink());
}
