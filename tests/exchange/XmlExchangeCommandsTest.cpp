// The XML export and import commands: their dialogs, remembered folders,
// overwrite questions, busy box, log and boxes, the all-elements export's
// targets and the all-elements import's choice of reader by extension.

#include "ExchangeFixture.h"

#include "exchange/ExchangeLog.h"
#include "exchange/XmlExchangeCommands.h"
#include "exchange/XmlExchangeWriter.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the export and import commands as a user would, with dialogs and message boxes answered
// from a script. A test queues the answers on the prompter in the order the command will ask for
// them, calls the command, then looks at the files, the remembered folders, the busy box calls and
// the host events. One log object is handed to the commands and read afterwards. Log files go to a
// run folder of their own, apart from the exchange files. The import tests first export from one
// project and then open a new one, because elements whose vertices are already present are
// refused.
class XmlCommands : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        // The fixture's own set-up has to come first, since the test folder and the host used
        // below are not set up here but inherited from it.
        ExchangeFixture::SetUp();
        QDir(mFolder).mkpath(QStringLiteral("run"));
        host.runFiles = path(QStringLiteral("run/"));
    }
    int addBarrier(const QString &label, const QList<MapPoint> &points)
    {
        // The polygon is stored first because its key is what ties the barrier's row to its
        // vertices. Only the key and the label are given here, which is enough for the export to
        // count the barrier.
        const int pid = addPolygon(true, points);
        db().execute(QStringLiteral("INSERT INTO NoFlowStrings (PID, Label) VALUES (?, ?)"), {pid, label});
        return pid;
    }
    void expectInfo(const QString &title, const QString &text)
    {
        // Only queues the box; it must be called before the command that shows it, and after the
        // dialogs or questions that come earlier in that command.
        prompter.expectMessage(title, text, MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    }
    // Reads a log file back from the run folder set in SetUp, so the tests see what reached the
    // disk and not just what the log object holds.
    QString logText(const QString &name) { return QString::fromUtf8(readFile(path(QStringLiteral("run/")) + name)); }

    // Shared by all commands of one test. A command starts it afresh, so after a call it holds
    // that call's lines only.
    ExchangeLog log;
};

TEST_F(XmlCommands, ExportOfOneKind)
{
    addBarrier(QStringLiteral("B1"), {{1, 1}, {2, 2}});
    // The name is chosen without an extension, and the file checked below is walls.brr.xml, so the
    // command has to append the kind's extension itself.
    prompter.expectSaveFile(QStringLiteral("Save as BRR.XML file"), path(QStringLiteral("walls")));
    expectInfo(QStringLiteral("BRR.XML Export"), QStringLiteral("Export of horizontal barriers complete!\r1 barriers exported."));
    ToolsExportXml(host, log, XmlKind::Barriers);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("walls.brr.xml"))));
    // The save dialog is the first thing this test asks of the prompter, hence the first record.
    EXPECT_EQ(prompter.records().first().file.filter, QStringLiteral("Horizontal barrier files (*.brr.xml)|*.brr.xml"));
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Export Barriers path")), mFolder);
    EXPECT_EQ(busyView.calls, (QStringList{"show Exporting horizontal barriers...", "hide"}));
    // The log goes to the run-file folder and is shown, as it holds lines.
    EXPECT_EQ(host.events, QStringList{QStringLiteral("view ") + path(QStringLiteral("run/ExportHorizontalBarriers.log"))});
    // Only a part of the file is compared, because a log file starts with the current date and
    // time.
    EXPECT_TRUE(logText(QStringLiteral("ExportHorizontalBarriers.log"))
                    .contains(QStringLiteral("Summary:\r\nExported 1 horizontal barriers to walls.brr.xml\r\n")));

    // Declining the overwrite aborts, the folder is still remembered.
    host.folders.clear();
    // The name now carries the full extension. The question that follows still names
    // walls.brr.xml, so the extension is not appended a second time.
    prompter.expectSaveFile(QStringLiteral("Save as BRR.XML file"), path(QStringLiteral("walls.brr.xml")));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + path(QStringLiteral("walls.brr.xml")) +
                               QStringLiteral(" already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Abort"), QStringLiteral("Export of horizontal barriers aborted"), MsgButtons::Ok,
                           MsgIcon::None, MsgAnswer::Ok);
    ToolsExportXml(host, log, XmlKind::Barriers);
    // The folders were cleared before this run, so the value can only come from the run that was
    // aborted.
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Export Barriers path")), mFolder);

    // Nothing to write: the file chosen stays as it was, even after a Yes.
    writeFile(QStringLiteral("old.lss.xml"), "old");
    // The project has a barrier but no linesink string, so this kind has no rows to write.
    prompter.expectSaveFile(QStringLiteral("Save as LSS.XML file"), path(QStringLiteral("old.lss.xml")));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + path(QStringLiteral("old.lss.xml")) +
                               QStringLiteral(" already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    expectInfo(QStringLiteral("LSS.XML Export"),
               QStringLiteral("No linesink strings were found in the model domain defined by a Hydroligic Unit Boundary"));
    ToolsExportXml(host, log, XmlKind::LinesinkStrings);
    // The old bytes survive only if the writer leaves the target alone until it has an element to
    // write; opening the file for writing first would have emptied it.
    EXPECT_EQ(readFile(path(QStringLiteral("old.lss.xml"))), QByteArray("old"));

    // A cancelled dialog ends silently.
    prompter.expectSaveFile(QStringLiteral("Save as INH.XML file"), QString());
    ToolsExportXml(host, log, XmlKind::Inhomogeneities);
}

TEST_F(XmlCommands, ExportOfAllKinds)
{
    addBarrier(QStringLiteral("B1"), {{1, 1}, {2, 2}});
    // The dot in the folder name checks that the extension is cut from the file name alone.
    // Cutting the whole path at its first dot would leave "my" and put the files in the wrong
    // place.
    QDir(mFolder).mkpath(QStringLiteral("my.models"));
    const QString folder = path(QStringLiteral("my.models/"));
    // An empty file is enough to raise the overwrite question for this target. The temporary
    // object closes the file at the end of the statement.
    QFile(folder + QStringLiteral("model.inh.xml")).open(QIODevice::WriteOnly);
    // The chosen model.lss.xml only supplies the stem "model"; the targets become model.brr.xml,
    // model.inh.xml and model.lss.xml. Just the second exists, so one question is expected.
    prompter.expectSaveFile(QStringLiteral("Save as .XML file"), folder + QStringLiteral("model.lss.xml"));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + folder +
                               QStringLiteral("model.inh.xml already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    expectInfo(QStringLiteral("BRR.XML Export"), QStringLiteral("Export of elements complete!\r1 elements exported."));
    ToolsExportAllElements(host, log);
    // Barriers only: one file, one summary line; the old file stays.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("model.brr.xml")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("model.lss.xml")));
    // The two kinds without rows add no summary line, although their targets were part of the
    // overwrite check.
    EXPECT_EQ(log.count(ExchangeLog::Summary), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("run/ExportElements.log"))));

    // Without this row none of the three kinds has an element left, though the polygon and its
    // vertices are still stored.
    db().execute(QStringLiteral("DELETE FROM NoFlowStrings"));
    prompter.expectSaveFile(QStringLiteral("Save as .XML file"), path(QStringLiteral("empty.xml")));
    expectInfo(QStringLiteral("BRR.XML Export"), QStringLiteral("No barriers were found in the model"));
    ToolsExportAllElements(host, log);

    // Both model.brr.xml from the first run and model.inh.xml exist now. The first No ends the
    // command, so no question is queued for the second file.
    prompter.expectSaveFile(QStringLiteral("Save as .XML file"), folder + QStringLiteral("model"));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + folder +
                               QStringLiteral("model.brr.xml already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectMessage(QStringLiteral("Abort"), QStringLiteral("Export of elements aborted"), MsgButtons::Ok,
                           MsgIcon::None, MsgAnswer::Ok);
    ToolsExportAllElements(host, log);
}

TEST_F(XmlCommands, AFileThatCannotBeSavedIsNeverReportedExported)
{
    // The chosen folder is gone by the time the file is saved: the writer's
    // box says so, and no box, log line or count calls anything exported.
    addBarrier(QStringLiteral("B1"), {{1, 1}, {2, 2}});
    // This folder is never created, so opening a file in it for writing fails with the system's
    // message quoted in the box.
    const QString gone = path(QStringLiteral("gone/"));
    // Queues the writer's failure box for one file name. It is shared by the two commands and the
    // direct call below, since all three fail in the same routine with the same text.
    const auto expectFailure = [&](const QString &file) {
        prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                               QStringLiteral("Unhandled error in WriteBarriers\rIf the problem persists, contact the "
                                              "authors\rPath/File access error (") +
                                   gone + file + QStringLiteral(": No such file or directory)"));
    };
    prompter.expectSaveFile(QStringLiteral("Save as BRR.XML file"), gone + QStringLiteral("walls"));
    expectFailure(QStringLiteral("walls.brr.xml"));
    ToolsExportXml(host, log, XmlKind::Barriers);
    // Proves that the failure box was really shown; a command that ended without a word would
    // leave it in the queue.
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(QFile::exists(gone + QStringLiteral("walls.brr.xml")));
    EXPECT_EQ(log.count(ExchangeLog::Details), 0);
    EXPECT_EQ(log.count(ExchangeLog::Summary), 0);
    // The hide call must follow even when the writing failed, or the busy box would stay on the
    // screen.
    EXPECT_EQ(busyView.calls, (QStringList{"show Exporting horizontal barriers...", "hide"}));

    prompter.expectSaveFile(QStringLiteral("Save as .XML file"), gone + QStringLiteral("model"));
    expectFailure(QStringLiteral("model.brr.xml"));
    ToolsExportAllElements(host, log);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(log.count(ExchangeLog::Details), 0);
    EXPECT_EQ(log.count(ExchangeLog::Summary), 0);

    // The writer itself: nothing written is nothing counted.
    bool failed = false;
    expectFailure(QStringLiteral("w.brr.xml"));
    // A result of 0 also comes back when a table is empty, so the flag is what tells a failed save
    // from nothing to do.
    EXPECT_EQ(writeExchangeFile(db(), prompter, log, XmlKind::Barriers, gone, QStringLiteral("w.brr.xml"), &failed), 0);
    EXPECT_TRUE(failed);
    // The flag still holds true from the call before. The writer has to clear it on success, as
    // the next check expects false.
    EXPECT_EQ(writeExchangeFile(db(), prompter, log, XmlKind::Barriers, mFolder, QStringLiteral("w.brr.xml"), &failed), 1);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(prompter.allPlayed());
}

TEST_F(XmlCommands, ImportOfChosenFiles)
{
    addBarrier(QStringLiteral("B1"), {{1, 1}, {2, 2}});
    addBarrier(QStringLiteral("B2"), {{3, 3}, {4, 4}});
    prompter.expectSaveFile(QStringLiteral("Save as BRR.XML file"), path(QStringLiteral("a.brr.xml")));
    expectInfo(QStringLiteral("BRR.XML Export"), QStringLiteral("Export of horizontal barriers complete!\r2 barriers exported."));
    ToolsExportXml(host, log, XmlKind::Barriers);
    // The copy holds the same two barriers under an upper-case extension, so one file tests both
    // the repeated elements and the matching of extensions without regard to case.
    QFile::copy(path(QStringLiteral("a.brr.xml")), path(QStringLiteral("b.BRR.XML")));

    // The source project already has these vertices and would refuse both barriers, so the import
    // goes into an empty one. The events and busy calls left by the export are then cleared.
    openNewProject(QStringLiteral("new.qrn"));
    host.events.clear();
    busyView.calls.clear();
    // Two files of the same barriers: the second is refused element by element.
    prompter.expectOpenFiles(QStringLiteral("Import Horizontal Barriers"),
                             {path(QStringLiteral("a.brr.xml")), path(QStringLiteral("b.BRR.XML"))});
    // The number is the sum over the chosen files: 2 from the first and 0 from the second.
    expectInfo(QStringLiteral("BRR.XML Import"), QStringLiteral("Import of horizontal barriers complete!\r2 horizontal barriers imported."));
    ToolsImportXml(host, log, XmlKind::Barriers);
    // The last record is the closing box, so the dialog is the one before it.
    const FileDialogRequest &dialog = prompter.records().at(prompter.records().size() - 2).file;
    EXPECT_EQ(dialog.filter, QStringLiteral("Horizontal barrier files (*.brr.xml)|*.brr.xml|All files (*.*)|*.*"));
    EXPECT_TRUE(dialog.multiple);
    // Import and export remember their folders under different names, so using one does not move
    // the other.
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Import Horizontal Barriers")), mFolder);
    EXPECT_EQ(busyView.calls, (QStringList{"show Importing horizontal barriers...", "hide"}));
    const QString logFile = path(QStringLiteral("run/ImportHorizontalBarriers.log"));
    // The order is checked too: the log is shown first, and the layer is switched on, redrawn and
    // zoomed to only after something was imported.
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("view ") + logFile, "enable Layermenu(1)", "check Layermenu(1)",
                                        "invalidate 1 1", "zoom extents"}));
    EXPECT_TRUE(logText(QStringLiteral("ImportHorizontalBarriers.log"))
                    .contains(QStringLiteral("Summary:\r\nImported 2 from the 2 horizontal barriers in a.brr.xml\r\n"
                                             "Imported 0 from the 2 horizontal barriers in b.BRR.XML\r\n")));

    // Nothing imported: the log, the box, and nothing else.
    host.events.clear();
    // Both barriers are in the project by now, so the same file yields nothing and the layer is
    // left alone.
    prompter.expectOpenFiles(QStringLiteral("Import Horizontal Barriers"), {path(QStringLiteral("a.brr.xml"))});
    expectInfo(QStringLiteral("BRR.XML Import"), QStringLiteral("No horizontal barriers were imported."));
    ToolsImportXml(host, log, XmlKind::Barriers);
    EXPECT_EQ(host.events, QStringList{QStringLiteral("view ") + logFile});

    // A file of another kind is refused by the kind's schema.
    prompter.expectOpenFiles(QStringLiteral("Import Line-sink strings"), {path(QStringLiteral("a.brr.xml"))});
    expectInfo(QStringLiteral("LSS.XML Import"), QStringLiteral("No linesink strings were imported."));
    ToolsImportXml(host, log, XmlKind::LinesinkStrings);
    // The whole section is compared, which also shows that the lines of the two earlier imports
    // are gone from the log.
    EXPECT_EQ(log.text(ExchangeLog::Summary),
              QStringLiteral("Summary:\r\nSkipped import of a.brr.xml because it was not a valid .lss.xml file!\r\n"));

    // An empty list is the cancelled dialog; no box is queued because none may follow.
    prompter.expectOpenFiles(QStringLiteral("Import Inhomogeneities"), {});
    ToolsImportXml(host, log, XmlKind::Inhomogeneities);
}

TEST_F(XmlCommands, ImportOfAllKindsChoosesTheReaderByExtension)
{
    addBarrier(QStringLiteral("B1"), {{1, 1}, {2, 2}});
    // The name typed has its extension in capitals. It is recognised as it stands, because the
    // import below finds the file under exactly this name.
    prompter.expectSaveFile(QStringLiteral("Save as BRR.XML file"), path(QStringLiteral("a.BRR.XML")));
    expectInfo(QStringLiteral("BRR.XML Export"), QStringLiteral("Export of horizontal barriers complete!\r1 barriers exported."));
    ToolsExportXml(host, log, XmlKind::Barriers);
    writeFile(QStringLiteral("notes.txt"), "x");
    // The extension is taken from the first dot on. This name therefore has the unknown extension
    // b.lss.xml, although it ends like a linesink file.
    writeFile(QStringLiteral("a.b.lss.xml"), "x");
    writeFile(QStringLiteral("readme"), "x");

    openNewProject(QStringLiteral("new.qrn"));
    // The one usable file stands between the others, so an unknown extension has to skip its file
    // and not end the import.
    prompter.expectOpenFiles(QStringLiteral("Import Elements"),
                             {path(QStringLiteral("notes.txt")), path(QStringLiteral("a.BRR.XML")),
                              path(QStringLiteral("a.b.lss.xml")), path(QStringLiteral("readme"))});
    // The boxes are queued in the order of the files in the dialog, leaving out a.BRR.XML, which
    // raises none. A name without a dot is reported with an empty extension.
    for (const auto &[extension, name] : {std::pair{"txt", "notes.txt"}, std::pair{"b.lss.xml", "a.b.lss.xml"},
                                          std::pair{"", "readme"}})
        prompter.expectMessage(QStringLiteral("Unrecognized extension"),
                               QStringLiteral("Skipping file with unknown extension '%1': '%2'\rExpecting one of the "
                                              "following: .brr.xml, .inh.xml, .lss.xml")
                                   .arg(QString::fromLatin1(extension), QString::fromLatin1(name)),
                               MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    expectInfo(QStringLiteral("BRR.XML Import"), QStringLiteral("Import of Elements complete!\r1 elements imported."));
    ToolsImportAllElements(host, log);
    // Counts the rows themselves, so that the number in the box is not the only evidence.
    EXPECT_EQ(count(QStringLiteral("NoFlowStrings")), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("run/ImportElements.log"))));
}

} // namespace
