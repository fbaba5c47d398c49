// The export command after its dialog: which options the dialog offers, the
// tick-mark questions of its OK, and the command's save dialog, busy box,
// completion and failure boxes.

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "export/shapefile/ResultLayers.h"
#include "export/shapefile/ToolsExportShape.h"

#include "ExportFixture.h"
#include "SmallDisk.h"

#include <sys/statvfs.h>

using namespace quarn;
using namespace quarn::test;

namespace {

class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int widthTwips) override { calls << QStringLiteral("show %1 %2").arg(text).arg(widthTwips); }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

class ToolsExportShapeTest : public ExportFixture
{
protected:
    ExportShapefileOptions options(bool valid = true)
    {
        return exportShapefileOptions(*mDb, mSolution, QStringLiteral("basename"), valid);
    }
    // Runs the command for kind (its save dialog answered first).
    bool run(ShapeExportKind kind, ShapeExportContext &ctx)
    {
        ExportShapefileValues chosen;
        chosen.Exp_Opt = qint16(kind);
        return ToolsExportShape(chosen, ctx, mBusy);
    }

    void expectSave(ShapeExportKind kind, const QString &answer)
    {
        mPrompter.expectSaveFile(shapeExportKindInfo(kind).saveTitle, answer);
    }

    RecordingBusyView mView;
    BusyBox mBusy{mView, mPrompter};
};

} // namespace

TEST_F(ToolsExportShapeTest, OptionsOfferWhatThereIsToExport)
{
    // A new project: nothing at all.
    EXPECT_EQ(options(), ExportShapefileOptions{});

    writeRunFile(QStringLiteral("BASENAME.ctr"), "LEVEL 1\r\n");
    writeRunFile(QStringLiteral("basename.PTH"), "");
    sql("INSERT INTO Capzones (Label, PID) VALUES ('only', 0)"); // a placeholder row
    sql("INSERT INTO Wells (VID, Label) VALUES (11, 'w')");
    sql("INSERT INTO NoFlowStrings (PID, Label) VALUES (0, 'a'), (3, 'b')");
    ExportShapefileOptions expected{};
    expected[0] = expected[1] = true; // contours, path lines
    expected[8] = true;               // wells
    expected[7] = true;               // no-flow: two rows, whatever their keys
    EXPECT_EQ(options(), expected);
    // Without a valid solution the result files are not offered.
    expected[0] = expected[1] = false;
    EXPECT_EQ(options(false), expected);
    // A single row with another key is a zone.
    sql("UPDATE Capzones SET PID = 4");
    EXPECT_TRUE(options(false)[2]);
}

TEST_F(ToolsExportShapeTest, OkAsksForTheTickMarksShown)
{
    EXPECT_EQ(exportShapefileOk(-1, true, true, mPrompter).Exp_Opt, 0);
    const ExportShapefileValues wells = exportShapefileOk(8, true, true, mPrompter);
    EXPECT_EQ(wells.Exp_Opt, 5);
    EXPECT_EQ(wells.Exp_tTic, 0);
    EXPECT_EQ(exportShapefileOk(4, false, false, mPrompter).Exp_Opt, 9);

    mPrompter.expectMessage(QStringLiteral("Export TickMarks"), QStringLiteral("Also Export Time-of-Travel TickMarks?"),
                            MsgButtons::YesNo, MsgIcon::None, MsgAnswer::Yes);
    mPrompter.expectMessage(QStringLiteral("Export TickMarks"), QStringLiteral("Also Export Elevation TickMarks?"),
                            MsgButtons::YesNo, MsgIcon::None, MsgAnswer::No);
    const ExportShapefileValues paths = exportShapefileOk(1, true, true, mPrompter);
    EXPECT_EQ(paths.Exp_Opt, 2);
    EXPECT_EQ(paths.Exp_tTic, 6);
    EXPECT_EQ(paths.Exp_zTic, 7);
    const ExportShapefileValues noTicks = exportShapefileOk(1, false, false, mPrompter);
    EXPECT_EQ(noTicks.Exp_tTic, 0);
    EXPECT_EQ(noTicks.Exp_zTic, 0);
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(ToolsExportShapeTest, CompletedExport)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1, 2)");
    sql("INSERT INTO Wells (VID, Label) VALUES (11, 'w')");
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("out.shp"));
    expectSave(ShapeExportKind::Wells, shp);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), shp + QStringLiteral(" has been written."), MsgButtons::Ok,
                            MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_TRUE(run(ShapeExportKind::Wells, ctx));
    EXPECT_TRUE(mPrompter.allPlayed());
    const FileDialogRequest &dialog = mPrompter.records().at(0).file;
    EXPECT_EQ(dialog.fileName, path(QStringLiteral("valley_wells.shp")));
    EXPECT_EQ(dialog.startFolder, mDir.path() + QLatin1Char('/'));
    EXPECT_EQ(dialog.filter, QStringLiteral("Shapefiles (*.shp)|*.shp"));
    EXPECT_EQ(dialog.defaultExtension, QStringLiteral("shp"));
    EXPECT_TRUE(dialog.overwritePrompt);
    EXPECT_EQ(mView.calls, (QStringList{QStringLiteral("show Exporting... 2520"), QStringLiteral("hide")}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out.shx"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out.dbf"))));

    // A name without the usual extension: every file of the set shares its
    // stem, so that a reader finds the table beside the shapes, and the box
    // names the main file written.
    const QString odd = path(QStringLiteral("zones.shapes"));
    expectSave(ShapeExportKind::Wells, odd);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), path(QStringLiteral("zones.shp")) +
                                                                   QStringLiteral(" has been written."));
    EXPECT_TRUE(run(ShapeExportKind::Wells, ctx));
    EXPECT_EQ(QDir(mDir.path()).entryList({QStringLiteral("zones*")}, QDir::Files),
              (QStringList{"zones.cpg", "zones.dbf", "zones.shp", "zones.shx"}));
    const QString info = ogrinfo(path(QStringLiteral("zones.shp")));
    EXPECT_TRUE(info.contains(QStringLiteral("Label (String) = w"))) << info.toStdString();
}

TEST_F(ToolsExportShapeTest, NamesTheFileSpecificationRefusesAreReported)
{
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1, 2)");
    sql("INSERT INTO Wells (VID, Label) VALUES (11, 'w')");
    ShapeExportContext ctx = context();
    for (const char *name : {"wells..v2.shp", "wells:v2.shp"}) {
        expectSave(ShapeExportKind::Wells, path(QString::fromLatin1(name)));
        mPrompter.expectMessage(QStringLiteral("Export Failed"),
                                QStringLiteral("Well Export Failed - The FileSpec is invalid"), MsgButtons::Ok,
                                MsgIcon::Critical, MsgAnswer::Ok);
        EXPECT_FALSE(run(ShapeExportKind::Wells, ctx)) << name;
    }
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mView.calls.last(), QStringLiteral("hide"));
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"run", "valley.qrn"}));
}

TEST_F(ToolsExportShapeTest, LabelsReadBackInTheCodePageTheSetDeclares)
{
    const QString accented = QString::fromUtf8("R\u00edo Grand\u00e9");
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1, 2), (12, -1, 0, 3, 4)");
    sql("INSERT INTO Wells (VID, Label) VALUES (11, ?), (12, 'plain')", {accented});
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("wells.shp"));
    expectSave(ShapeExportKind::Wells, shp);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), shp + QStringLiteral(" has been written."));
    ASSERT_TRUE(run(ShapeExportKind::Wells, ctx));
    EXPECT_EQ(fileBytes(path(QStringLiteral("wells.cpg"))), QByteArray("1252\r\n"));
    // Through GDAL into a GeoPackage: the label arrives whole, as UTF-8.
    const QString gpkg = path(QStringLiteral("wells.gpkg"));
    const ToolRun convert = runReader(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, shp});
    ASSERT_EQ(convert.exitCode, 0) << convert.err.toStdString();
    const QString info = QString::fromUtf8(ogrinfo(gpkg).toLatin1());
    EXPECT_TRUE(info.contains(QStringLiteral("Label (String) = ") + accented + QLatin1Char('\n'))) << info.toStdString();

    // A label the code page cannot hold is not written as another: the
    // export is refused and the set keeps its labels.
    const QByteArray before = fileBytes(path(QStringLiteral("wells.dbf")));
    const QString well = QString::fromUtf8("\u4e95\u6238");
    sql("UPDATE Wells SET Label = ? WHERE VID = 12", {well});
    expectSave(ShapeExportKind::Wells, shp);
    mPrompter.expectMessage(QStringLiteral("Export Failed"),
                            QStringLiteral("Export Failed - The value \"") + well +
                                QStringLiteral("\" of field Label holds a character that the attribute table's code "
                                               "page (Windows-1252) lacks."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(run(ShapeExportKind::Wells, ctx));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(fileBytes(path(QStringLiteral("wells.dbf"))), before);
}

TEST_F(ToolsExportShapeTest, TickMarksOnlyWhereTheMapDrewThem)
{
    struct Case
    {
        const char *file;
        const char *text; // nullptr: no file
        bool drawn;
    };
    const Case cases[] = {
        {"TICMARKSZ.TIC", nullptr, false},
        {"TICMARKSZ.TIC", "", false},
        {"TICMARKSZ.TIC", "\r\n  \r\n", false}, // a 2-D model's path-line drawing
        {"TICMARKSZ.TIC", "  1010.5  2020.5\r\n", true},
        {"ticmarkst.tic", "  1010.5  2020.5\r\n", true},
    };
    for (const Case &c : cases) {
        QDir(mSolution).removeRecursively();
        QDir().mkpath(mSolution);
        if (c.text)
            writeRunFile(QString::fromLatin1(c.file), c.text);
        const TickKind kind = QString::fromLatin1(c.file).contains(QLatin1Char('Z'), Qt::CaseInsensitive)
                                  ? TickKind::Elevation
                                  : TickKind::Time;
        EXPECT_EQ(tickMarksDrawn(mSolution, kind), c.drawn) << c.file << " " << (c.text ? c.text : "none");
    }
}

TEST_F(ToolsExportShapeTest, TheBoxesNameEverySetWritten)
{
    writeRunFile(QStringLiteral("basename.PTH"), "START\r\n      +1.0 +2.0\r\nEND\r\n");
    writeRunFile(QStringLiteral("TICMARKSZ.TIC"), "  1010.5  2020.5\r\n");
    writeRunFile(QStringLiteral("TICMARKST.TIC"), "  1010.5  2020.5\r\n");
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("p.shp"));
    const QString ticks = path(QStringLiteral("z.shp"));
    const QString timeTicks = path(QStringLiteral("t.shp"));
    const QString tickTitle = QStringLiteral("Output ShapeFile name for tick marks");

    // All three written: the box names each, in the order written.
    expectSave(ShapeExportKind::PathLines, shp);
    mPrompter.expectSaveFile(tickTitle, timeTicks);
    mPrompter.expectSaveFile(tickTitle, ticks);
    mPrompter.expectMessage(QStringLiteral("Export Complete"),
                            shp + QStringLiteral(" has been written.\r") + timeTicks
                                + QStringLiteral(" has been written.\r") + ticks + QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ExportShapefileValues chosen;
    chosen.Exp_Opt = 2;
    chosen.Exp_tTic = 6;
    chosen.Exp_zTic = 6;
    EXPECT_TRUE(ToolsExportShape(chosen, ctx, mBusy));
    EXPECT_TRUE(mPrompter.allPlayed());

    // The elevation ticks' name cancelled: the failure box names the sets
    // already written.
    expectSave(ShapeExportKind::PathLines, shp);
    mPrompter.expectSaveFile(tickTitle, timeTicks);
    mPrompter.expectSaveFile(tickTitle, QString());
    mPrompter.expectMessage(QStringLiteral("Export Failed"),
                            QStringLiteral("Elevation Tic Export Failed - Cancel was selected.\r") + shp
                                + QStringLiteral(" has been written.\r") + timeTicks
                                + QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(ToolsExportShape(chosen, ctx, mBusy));
    EXPECT_TRUE(mPrompter.allPlayed());

    // The only tick name refused (too short to be a shapefile's): the path lines.
    chosen.Exp_tTic = 0;
    expectSave(ShapeExportKind::PathLines, shp);
    mPrompter.expectSaveFile(tickTitle, QStringLiteral("z"));
    mPrompter.expectMessage(QStringLiteral("Export Failed"),
                            QStringLiteral("Elevation Tic Export Failed - Invalid procedure call or argument\r") + shp
                                + QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(ToolsExportShape(chosen, ctx, mBusy));
    EXPECT_TRUE(mPrompter.allPlayed());

    // The tick marks' table fails: their box, then the path lines named as written.
    writeRunFile(QStringLiteral("TICMARKSZ.TIC"), "");
    QFile::remove(ticks);
    expectSave(ShapeExportKind::PathLines, shp);
    mPrompter.expectSaveFile(QStringLiteral("Output ShapeFile name for tick marks"), ticks);
    mPrompter.expectMessage(QStringLiteral("Export Failed"), QStringLiteral("Export Failed - The table has no records."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), shp + QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_FALSE(ToolsExportShape(chosen, ctx, mBusy));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("p.dbf"))));
    EXPECT_FALSE(QFile::exists(ticks));
}

// A disk that runs full is said to be full, in the box of the layer's other
// failures (the shapes) or of the attribute table, never as a file that is
// "unreadable, or corrupt"; nothing of the chosen name is left.
TEST_F(ToolsExportShapeTest, AFullDiskIsSaidToBeFull)
{
    SmallDisk disk(path(QStringLiteral("disk")), QStringLiteral("32k"));
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be made here";
    const struct
    {
        int wells; // 300: shapes that fit, an attribute table that does not
        QString text;
    } cases[] = {
        {3000, QStringLiteral("Well Export Failed - Disk full")},
        {300, QStringLiteral("Export Failed - Disk full")},
    };
    for (const auto &c : cases) {
        sql("DELETE FROM Wells");
        sql("DELETE FROM Vertices");
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Vertices (VID, PID, Seq, X, Y) SELECT i, -1, 0, i, 2 * i FROM n",
            {c.wells});
        sql("INSERT INTO Wells (VID, Label) SELECT VID, 'well' || VID FROM Vertices");
        ShapeExportContext ctx = context();
        const QString shp = disk.path(QStringLiteral("wells.shp"));
        expectSave(ShapeExportKind::Wells, shp);
        mPrompter.expectMessage(QStringLiteral("Export Failed"), c.text, MsgButtons::Ok, MsgIcon::Critical,
                                MsgAnswer::Ok);
        EXPECT_FALSE(run(ShapeExportKind::Wells, ctx)) << c.wells;
        EXPECT_TRUE(mPrompter.allPlayed()) << c.wells;
        EXPECT_EQ(QDir(disk.path(QString())).entryList({QStringLiteral("wells.*")}, QDir::Files), QStringList())
            << c.wells;
    }
}

// The disk runs full once the layer is written, as the export puts it in
// place: the set's code page and the commit record find no room.  The box is
// the layer's, saying the disk is full; nothing of the chosen name is left,
// and nothing of the stage.
TEST_F(ToolsExportShapeTest, AFullDiskAtTheCommitIsSaidToBeFull)
{
    SmallDisk disk(path(QStringLiteral("disk")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be made here";
    sql("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1, 2)");
    sql("INSERT INTO Wells (VID, Label) VALUES (11, 'w')");
    const QByteArray folder = QFile::encodeName(disk.path(QString()));
    const auto freeBlocks = [&folder] {
        struct statvfs fs {};
        ::statvfs(folder.constData(), &fs);
        return qint64(fs.f_bavail);
    };
    // The layer's files and the stage's lock each take a block of this disk:
    // the lock, the shapes, their index and the table.  Room for those four
    // and no more.
    const qint64 layerBlocks = 4;
    {
        QFile filler(disk.path(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const qint64 bytes = (freeBlocks() - layerBlocks) * 4096;
        ASSERT_EQ(filler.write(QByteArray(bytes, 'x')), bytes);
    }
    ASSERT_EQ(freeBlocks(), layerBlocks);
    ShapeExportContext ctx = context();
    const QString shp = disk.path(QStringLiteral("wells.shp"));
    expectSave(ShapeExportKind::Wells, shp);
    mPrompter.expectMessage(QStringLiteral("Export Failed"), QStringLiteral("Well Export Failed - Disk full"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(run(ShapeExportKind::Wells, ctx));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(QDir(disk.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("filler")});
}

TEST_F(ToolsExportShapeTest, SilentEnds)
{
    ShapeExportContext ctx = context();
    EXPECT_FALSE(ToolsExportShape(ExportShapefileValues{}, ctx, mBusy));
    expectSave(ShapeExportKind::Wells, QString()); // Cancel
    EXPECT_FALSE(run(ShapeExportKind::Wells, ctx));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(mView.calls.isEmpty());
    EXPECT_EQ(QDir(mDir.path()).entryList({QStringLiteral("*.sh*")}, QDir::Files), QStringList());
}

TEST_F(ToolsExportShapeTest, FailuresEndTheExportWithTheLayersText)
{
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("valley_contours.shp"));
    expectSave(ShapeExportKind::Contours, shp);
    mPrompter.expectMessage(QStringLiteral("Export Failed"), QStringLiteral("Contours Export Failed - File not found"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(run(ShapeExportKind::Contours, ctx));
    EXPECT_EQ(mView.calls.last(), QStringLiteral("hide"));

    // The attribute table's failure is its own box, and no completion follows.
    writeRunFile(QStringLiteral("basename.CTR"), "");
    expectSave(ShapeExportKind::Contours, shp);
    mPrompter.expectMessage(QStringLiteral("Export Failed"), QStringLiteral("Export Failed - The table has no records."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(run(ShapeExportKind::Contours, ctx));

    // The tick marks' failure names them; the path lines stay written.
    writeRunFile(QStringLiteral("basename.PTH"), "START\r\n      +1.0 +2.0\r\nEND\r\n");
    ShapeExportContext paths = context();
    expectSave(ShapeExportKind::PathLines, path(QStringLiteral("p.shp")));
    mPrompter.expectSaveFile(QStringLiteral("Output ShapeFile name for tick marks"), path(QStringLiteral("t.shp")));
    mPrompter.expectMessage(QStringLiteral("Export Failed"),
                            QStringLiteral("Time-of-Travel Tic Export Failed - File not found\r") +
                                path(QStringLiteral("p.shp")) + QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    ExportShapefileValues chosen;
    chosen.Exp_Opt = 2;
    chosen.Exp_tTic = 6;
    chosen.Exp_zTic = 6;
    EXPECT_FALSE(ToolsExportShape(chosen, paths, mBusy));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("p.dbf"))));
    // The failed tick marks leave nothing under their name.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t.shp"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t.shx"))));
}

TEST_F(ToolsExportShapeTest, AFailedLayerLeavesTheFilesOfItsNameAsTheyWere)
{
    // A complete export of two contours ...
    writeRunFile(QStringLiteral("basename.CTR"), "LEVEL 16.5\r\n      +1.0          +2.0\r\n      +3.0          +4.0\r\n"
                                                 "LEVEL 17\r\n      +5.0          +6.0\r\n      +7.0          +8.0\r\n");
    ShapeExportContext ctx = context();
    const QString shp = path(QStringLiteral("heads.shp"));
    expectSave(ShapeExportKind::Contours, shp);
    mPrompter.expectMessage(QStringLiteral("Export Complete"), shp + QStringLiteral(" has been written."));
    ASSERT_TRUE(run(ShapeExportKind::Contours, ctx));
    const QStringList names = {QStringLiteral("heads.shp"), QStringLiteral("heads.shx"), QStringLiteral("heads.dbf"),
                               QStringLiteral("heads.cpg")};
    QList<QByteArray> before;
    for (const QString &name : names)
        before << fileBytes(path(name));
    ASSERT_GT(before[2].size(), 0);
    EXPECT_EQ(QDir(mDir.path()).entryList({QStringLiteral("heads.*")}, QDir::Files),
              (QStringList{"heads.cpg", "heads.dbf", "heads.shp", "heads.shx"}));

    // ... then one of a solution without contours, to the same name: its
    // table fails, and the three files keep the two contours and their levels.
    writeRunFile(QStringLiteral("basename.CTR"), "");
    expectSave(ShapeExportKind::Contours, shp);
    mPrompter.expectMessage(QStringLiteral("Export Failed"), QStringLiteral("Export Failed - The table has no records."));
    EXPECT_FALSE(run(ShapeExportKind::Contours, ctx));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(fileBytes(path(names[i])), before[i]) << names[i].toStdString();
    // Nothing of the export's own is left in the folder.
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"run"});
    EXPECT_TRUE(mPrompter.allPlayed());
}
