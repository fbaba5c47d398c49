// The Convert submenu's commands, with their dialogs answered by a script and
// the companion programs of the build run on files made here.

#include "BaseMapFixtures.h"
#include "BaseMapToolsSupport.h"
#include "../companions/CompanionTestSupport.h"
#include "../companions/SdtsTransfer.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "platform/BusyStopOffer.h"
#include "basemaps/BaseMapConverters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cpl_vsi.h>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

const MsgButtons OkCancel = MsgButtons::OkCancel;

// The same introduction is expected twice, once cancelled and once accepted. The blanks before the
// \r breaks and at the end belong to the expected text.
QString shapeIntro()
{
    return QStringLiteral("This utility will convert ESRI Shapefiles (SHP) to Binary \rBaseMap format (BBM).  The "
                          "projection and units of \rthe Shapefile will be maintained.  Compatibility with a \r"
                          "commercial product does not constitute endorsement \rby the QVA.  Do you want to continue? ");
}

QString cadIntro()
{
    return QStringLiteral("This tool provides conversion from DXF or DWG files (e.g. from CAD programs) to the\rbinary "
                          "base map format used by this program.  It is assumed that the user has\rexported the DXF "
                          "file from another data source and stored them on the local disk.\r\rPress OK to proceed or "
                          "Cancel to abort the conversion process");
}

// Adds the introduction flags to the tools' fixture. The number given to CONVERT_Click is also the
// index of its flag: 0 line graph, 1 SDTS, 2 digital map, 3 CAD to BBM, 4 BBM to DXF, 5 shapefile.
class Converters : public BaseMapTools
{
protected:
    // All false at the start, so each introduction is still due. A test that is not about the
    // introduction sets its flag to true, and the script then begins with the file dialog.
    ConverterIntroFlags flags{};
    // Writes a shapefile with a single shape from (500000, 4500000) to (500100, 4500100) and
    // returns its path. Input and output get separate folders, so a test can tell the two
    // remembered folders apart.
    QString roads()
    {
        const QString path = file(QStringLiteral("in/roads.shp"));
        QDir(mDir.path()).mkpath(QStringLiteral("in"));
        QDir(mDir.path()).mkpath(QStringLiteral("out"));
        writeShapefile(path, 1, {}, {{{500000, 4500000, 500100, 4500100}, {}}});
        return path;
    }
};

} // namespace

TEST(ConverterNames, ProposedOutputs)
{
    EXPECT_EQ(proposedShapeOutput(QStringLiteral("roads.shp")), QStringLiteral("roads.bbm"));
    EXPECT_EQ(proposedShapeOutput(QStringLiteral("r.SHP")).toStdString(), "r.bbm");
    // The last four characters are dropped whatever they are, so "abcd" leaves only the new
    // ending, and a name shorter than four characters gets no proposal.
    EXPECT_EQ(proposedShapeOutput(QStringLiteral("abcd")), QStringLiteral(".bbm"));
    EXPECT_EQ(proposedShapeOutput(QStringLiteral("abc")), QString());
    EXPECT_EQ(proposedDmOutput(QStringLiteral("/d/lake.dm"), QStringLiteral("lake.dm")), QStringLiteral("lake.bbm"));
    // Case matters here: a lower-case dm is exchanged for bbm, while an upper-case DM is only cut
    // off, which leaves the dot at the end.
    EXPECT_EQ(proposedDmOutput(QStringLiteral("/d/LAKE.DM"), QStringLiteral("LAKE.DM")), QStringLiteral("LAKE."));
    EXPECT_EQ(proposedCadOutput(QStringLiteral("site.dxf")), QStringLiteral("site.bbm"));
    EXPECT_EQ(proposedCadOutput(QStringLiteral("site.dwg")), QStringLiteral("site.bbm"));
    // An ending in capitals is not recognised as a CAD ending, so bbm is added after it and
    // nothing is exchanged.
    EXPECT_EQ(proposedCadOutput(QStringLiteral("site.DXF")), QStringLiteral("site.DXF.bbm"));
    EXPECT_EQ(proposedDxfOutput(QStringLiteral("/m/map.bbm"), QStringLiteral("map.bbm")), QStringLiteral("map.dxf"));
    EXPECT_EQ(proposedDxfOutput(QStringLiteral("/m/map.BBM"), QStringLiteral("map.BBM")), QStringLiteral("map.BBM.dxf"));
    EXPECT_EQ(proposedDlgOutput(QStringLiteral("/d/roads.dlg")), QStringLiteral("/d/roads.bbm"));
    // A path without a lower-case dlg ending is proposed as it stands. The bbm ending is then
    // added to the user's answer by dlgOutputPath, unless the answer already ends in lower-case
    // .bbm.
    EXPECT_EQ(proposedDlgOutput(QStringLiteral("/d/ROADS")), QStringLiteral("/d/ROADS"));
    EXPECT_EQ(dlgOutputPath(QStringLiteral("/d/x")), QStringLiteral("/d/x.bbm"));
    EXPECT_EQ(dlgOutputPath(QStringLiteral("/d/x.BBM")), QStringLiteral("/d/x.BBM.bbm"));
    EXPECT_EQ(dlgOutputPath(QStringLiteral("/d/x.bbm")), QStringLiteral("/d/x.bbm"));
}

// Three runs share one set of flags: the first is cancelled in the introduction, the second
// converts, and the third ends in the file dialog.
TEST_F(Converters, ShapefileToBbmAndItsIntroductionUntilOneRunEnds)
{
    const QString input = roads();
    const QString output = file(QStringLiteral("out/roads.bbm"));
    CompanionContext c = context();
    // Cancel in the introduction: nothing more, and the introduction again next time.
    mPrompter.expectMessage(QStringLiteral("Shapefile to BBM Conversion"), shapeIntro(), OkCancel, MsgIcon::None,
                            MsgAnswer::Cancel);
    CONVERT_Click(c, flags, 5);
    // A cancelled introduction must leave the flag false, or the next run would skip it.
    EXPECT_FALSE(flags[5]);
    mPrompter.expectMessage(QStringLiteral("Shapefile to BBM Conversion"), shapeIntro(), OkCancel, MsgIcon::None,
                            MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Shapefile to be converted to BBM"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), output);
    CONVERT_Click(c, flags, 5);
    // Ends the test here if the script was not played through, because the lines below read the
    // last record and the output file.
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(flags[5]);
    // The last record is the save dialog: a shapefile conversion that succeeds shows no closing
    // box, unlike the CAD and line-graph ones.
    const ScriptedPrompter::Record &save = mPrompter.records().last();
    EXPECT_EQ(save.file.fileName, QStringLiteral("roads.bbm"));
    EXPECT_EQ(save.file.filter, QStringLiteral("Shapefiles (*.bbm)|*.bbm"));
    EXPECT_TRUE(save.file.overwritePrompt);
    // The whole list is compared, so this also shows that the cancelled first run recorded
    // nothing. The input folder comes before the output folder, and both end in a slash.
    EXPECT_EQ(mFolders.recorded, (QStringList{"Default Shape input conversion path = " + file(QStringLiteral("in/")),
                                              "Default Shape output conversion path = " + file(QStringLiteral("out/"))}));
    const auto map = readMap(output);
    EXPECT_EQ(map->NumberOfLines, 1);
    EXPECT_DOUBLE_EQ(map->Right(), 500100);
    // The next run starts in the remembered folders, without the introduction.
    mPrompter.expectOpenFiles(QStringLiteral("Shapefile to be converted to BBM"), {});
    // An empty list of files ends the command, which is why no save dialog is scripted after it.
    CONVERT_Click(c, flags, 5);
    EXPECT_EQ(mPrompter.records().last().file.startFolder, file(QStringLiteral("in/")));
}

TEST_F(Converters, AnExistingOutputIsReplacedOnlyByACompleteConversion)
{
    flags[5] = true;
    const QString input = roads();
    const QString output = file(QStringLiteral("out/roads.bbm"));
    CompanionContext c = context();
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These bytes are no valid map and need not be: the test only compares them after the failed
    // run.
    old.write("the old map");
    old.close();
    // No: the dialog again, proposing the refused name; then Yes.
    mPrompter.expectOpenFiles(QStringLiteral("Shapefile to be converted to BBM"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), output);
    mPrompter.expectMessage(QStringLiteral("File Exists"), QStringLiteral("File already exists! Overwrite?"),
                            MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), output);
    mPrompter.expectMessage(QStringLiteral("File Exists"), QStringLiteral("File already exists! Overwrite?"),
                            MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    // The program fails: reported with its own words, the old map kept.
    writeStandIn(QStringLiteral("shpconv"), QStringLiteral("echo 'shpconv: out of luck' >&2\nexit 1"));
    mPrompter.expectMessage(QStringLiteral("Conversion Failed"),
                            QStringLiteral("roads.shp could not be converted.\rshpconv: out of luck"), MsgButtons::Ok,
                            MsgIcon::Critical, MsgAnswer::Ok);
    ToolsConvertShape(c, flags);
    ASSERT_TRUE(mPrompter.allPlayed());
    // Records count from zero: open dialog, save dialog, overwrite question, then the second save
    // dialog at 3. It proposes the full path of the refused file, not the bare name made from the
    // input.
    EXPECT_EQ(mPrompter.records().at(3).file.fileName, output);
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old map"));
}

namespace {

// The busy box as the window shows it; its Stop button is pressed a moment
// after it appears.
class StoppingView : public BusyView
{
public:
    void showBusy(const QString &text, int) override { events << QStringLiteral("show ") + text; }
    void hideBusy() override { events << QStringLiteral("hide"); }
    void showStop(const std::function<void()> &stop) override
    {
        events << QStringLiteral("stop offered");
        // The callback comes from the event loop 300 ms later, so it only arrives if the wait for
        // the program keeps processing events. Called at once, it could stop the script before the
        // script has written its process id.
        QTimer::singleShot(300, stop);
    }
    void hideStop() override { events << QStringLiteral("stop withdrawn"); }

    // Calls in the order they came, so the test can check that the offer to stop is made and
    // withdrawn while the box is up.
    QStringList events;
};

} // namespace

// A converter that never ends is stopped from its busy box: the conversion
// failed and says so, the old map stays, the program is gone.
TEST_F(Converters, AConverterStoppedFromTheBusyBoxFailsAndKeepsTheOldOutput)
{
    flags[5] = true;
    const QString input = roads();
    const QString output = file(QStringLiteral("out/roads.bbm"));
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old map");
    old.close();
    StoppingView view;
    BusyBox busy(view, mPrompter);
    // The runner tells the offer when it waits for a program, the offer passes its stop callback
    // to the busy box, and the box hands it to the view, whose timer presses it.
    BusyStopOffer offer(busy);
    mRunner.setWaitWatcher(&offer);
    // The script notes its own process id, leaves an unfinished .part file, and would need 60
    // seconds before moving that file to the output name. Stopped in time, it never reaches the
    // move.
    writeStandIn(QStringLiteral("shpconv"),
                 QStringLiteral("echo $$ > \"%1\"\necho 'reading roads.shp'\nprintf partial > \"$2\".part\nsleep 60\n"
                                "mv \"$2\".part \"$2\"")
                     .arg(file(QStringLiteral("shpconv.pid"))));
    mPrompter.expectOpenFiles(QStringLiteral("Shapefile to be converted to BBM"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), output);
    mPrompter.expectMessage(QStringLiteral("File Exists"), QStringLiteral("File already exists! Overwrite?"),
                            MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    // The line the script printed, "reading roads.shp", must not be shown as the reason: the box
    // says that the program was stopped.
    mPrompter.expectMessage(QStringLiteral("Conversion Failed"),
                            QStringLiteral("roads.shp could not be converted.\rSHPCONV.EXE was stopped before it ended"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    QElapsedTimer clock;
    clock.start();
    CompanionContext c = context();
    ToolsConvertShape(c, flags);
    // mRunner belongs to the fixture and outlives the local offer, so the pointer has to be
    // cleared before offer goes out of scope.
    mRunner.setWaitWatcher(nullptr);
    // Twenty seconds is well below the script's sleep of 60, so a pass means that the stop ended
    // the wait and not the script's own end.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(view.events, QStringList({"show Running shpconv...", "stop offered", "stop withdrawn", "hide"}));
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old map"));
    QFile pidFile(file(QStringLiteral("shpconv.pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QByteArray pid = pidFile.readAll().trimmed();
    QElapsedTimer reaped;
    reaped.start();
    // The process can stay listed under /proc for a moment after the command has returned, so its
    // entry is polled every 20 ms for up to 5 seconds before the check.
    while (QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/cmdline"))
           && reaped.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/cmdline")));
}

TEST_F(Converters, DigitalMapProgramIsNotThereAndSaysSo)
{
    QDir(mDir.path()).mkpath(QStringLiteral("dm"));
    const QString input = file(QStringLiteral("dm/my.map.dm"));
    // Creates an empty file. That is enough, because no real converter reads it in this test.
    QFile(input).open(QIODevice::WriteOnly);
    CompanionContext c = context();
    mPrompter.expectMessage(QStringLiteral("VORK DM Converter"),
                            QStringLiteral(
                                "This tool converts the 'old' QUARN digital map format (DM format) into\rthe binary "
                                "basemap used by this program.  The DM format allows the inclusion\rof digitized heads "
                                "along streams and of points of known head for calibration\r(piezometers).  This program "
                                "uses the new test point import files and text\rlabel import files (.tp and .tx "
                                "files).\r\rWhen this tool is run, <filename>.dm, three files will be created: \r   -- "
                                "the binary base map file <filename>.bbm\r   -- the text label import file "
                                "<filename>.tx\r   -- the test point import file <filename>.tp\r\rUse the Tools/Import... "
                                "commands to import the test points and text labels.\r\rPress OK to proceed or Cancel "
                                "to abort the conversion process"),
                            OkCancel, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Convert VORK digital map file"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Convert VORK digital map file"), file(QStringLiteral("dm/my.bbm")));
    // The blank inside the zone does not end the command: it goes on as far as looking for the
    // program.
    mPrompter.expectInput(QStringLiteral("What is the UTM zone for the DM file? "), QStringLiteral("1 7"));
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
                            QStringLiteral("DMCONV.EXE does not exist in the quarn directory!"), MsgButtons::Ok,
                            MsgIcon::Critical, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 2);
    EXPECT_TRUE(mPrompter.allPlayed());
    // The flag is set although the program was missing, so the runs below script no introduction.
    EXPECT_TRUE(flags[2]);
    // Record 2 is the save dialog, after the introduction and the open dialog. Only the last
    // ending is exchanged; the dot inside the name stays.
    EXPECT_EQ(mPrompter.records().at(2).file.fileName, QStringLiteral("my.map.bbm"));
    // A stand-in receives the classic arguments in the input's folder.
    qputenv("QUARN_TEST_ARGS", file(QStringLiteral("args.txt")).toUtf8());
    writeStandIn(QStringLiteral("dmconv"), QStringLiteral("pwd > \"$QUARN_TEST_ARGS\"\nfor a in \"$@\"; do echo \"$a\" "
                                                          ">> \"$QUARN_TEST_ARGS\"; done\n: > \"$2\""));
    mPrompter.expectOpenFiles(QStringLiteral("Convert VORK digital map file"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Convert VORK digital map file"), file(QStringLiteral("dm/my.bbm")));
    mPrompter.expectInput(QStringLiteral("What is the UTM zone for the DM file? "), QStringLiteral("-3"));
    mPrompter.expectMessage(QStringLiteral("Conversion Complete"),
                            QStringLiteral("Finished converting my.map.dm to ") + file(QStringLiteral("dm/my.bbm"))
                                + QStringLiteral("."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 2);
    QFile args(file(QStringLiteral("args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The first entry is the working folder. The program runs in the input's folder and so gets
    // the input as a bare name, while the output is a full path. The empty last entry comes from
    // splitting after the final line end.
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split(QLatin1Char('\n')),
              (QStringList{file(QStringLiteral("dm")), "my.map.dm", file(QStringLiteral("dm/my.bbm")), "-3", "100", "my.tx",
                           "my.tp", ""}));
    // A zone beyond 16 bits ends the command without a message.
    mPrompter.expectOpenFiles(QStringLiteral("Convert VORK digital map file"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Convert VORK digital map file"), file(QStringLiteral("dm/my2.bbm")));
    mPrompter.expectInput(QStringLiteral("What is the UTM zone for the DM file? "), QStringLiteral("70000"));
    // 70000 is above 32767, the largest signed 16-bit number. The script ends with the zone, so
    // the command has no box left to show.
    CONVERT_Click(c, flags, 2);
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(Converters, DrawingFileToBbmWithItsZone)
{
    QDir(mDir.path()).mkpath(QStringLiteral("cad"));
    const QString dxf = writeSampleDxf(file(QStringLiteral("cad/site.dxf")));
    CompanionContext c = context();
    mPrompter.expectMessage(QStringLiteral("CAD File Converter"), cadIntro(), OkCancel, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Convert CAD file"), {dxf});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), file(QStringLiteral("cad/site.bbm")));
    // The blanks around the number are accepted, and so is the fraction, which is rounded to a
    // whole zone.
    mPrompter.expectInput(QStringLiteral("Enter the projection zone for the map:"), QStringLiteral(" 16.5 "));
    mPrompter.expectMessage(QStringLiteral("Conversion Complete"), QStringLiteral("DXF to BBM conversion completed."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 3);
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mPrompter.records().at(2).file.fileName, QStringLiteral("site.bbm"));
    const auto map = readMap(file(QStringLiteral("cad/site.bbm")));
    EXPECT_EQ(map->Projection, 16); // 16.5 to the even neighbour
    EXPECT_EQ(map->DataType, -100006);
    // A zone that is no number ends the command silently; so does a missing ADINIT.DAT... after the run.
    mPrompter.expectOpenFiles(QStringLiteral("Convert CAD file"), {dxf});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), file(QStringLiteral("cad/x.bbm")));
    mPrompter.expectInput(QStringLiteral("Enter the projection zone for the map:"), QStringLiteral("abc"));
    CONVERT_Click(c, flags, 3);
    // Removes only the copy in this test's folder; SetUp makes a new one for the next test.
    QFile::remove(programs() + QStringLiteral("ADINIT.DAT"));
    mPrompter.expectOpenFiles(QStringLiteral("Convert CAD file"), {dxf});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), file(QStringLiteral("cad/y.bbm")));
    mPrompter.expectInput(QStringLiteral("Enter the projection zone for the map:"), QStringLiteral("0"));
    mPrompter.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing ADINIT.DAT in QUARN Directory"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 3);
    // Without the program: its box, then the command's own.
    removeProgram(QStringLiteral("cadconv"));
    mPrompter.expectOpenFiles(QStringLiteral("Convert CAD file"), {dxf});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), file(QStringLiteral("cad/z.bbm")));
    mPrompter.expectInput(QStringLiteral("Enter the projection zone for the map:"), QStringLiteral("0"));
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
                            QStringLiteral("CADCONV.EXE does not exist in the quarn directory!"), MsgButtons::Ok,
                            MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Error"),
                            QStringLiteral("Error encountered when trying to run CADCONV.EXE.\rMake sure CADCONV.EXE is "
                                           "in the Application Path."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    // ADINIT.DAT is still gone in this run, but its box does not come: with the program missing,
    // only the two boxes about CADCONV.EXE are shown.
    CONVERT_Click(c, flags, 3);
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(Converters, BbmToDxfThroughAPrivateWorkFolder)
{
    BbmWriter w;
    w.addLine({{0, 0}, {10000, 10000}});
    // The extent in the header is set by hand to cover the line added above.
    w.x2 = 10000, w.y2 = 10000;
    const QString input = w.write(file(QStringLiteral("map.bbm")));
    const QString output = file(QStringLiteral("map.dxf"));
    CompanionContext c = context();
    mPrompter.expectMessage(QStringLiteral("CAD File Converter"),
                            QStringLiteral("This tool provides conversion from BBM files into DXF files (e.g. for use in "
                                           "CAD programs).\rYou will be prompted for the layer name to be used in the DXF "
                                           "file.\r\rPress OK to proceed or Cancel to abort the conversion process"),
                            OkCancel, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectOpenFiles(QStringLiteral("Convert BBM file to DXF"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Output DXF file name"), output);
    // No answer to the layer question does not end the command, in contrast to a bad zone in the
    // CAD conversion: the file is still written.
    mPrompter.expectInput(QStringLiteral("Enter the layer name:"), std::nullopt);
    mPrompter.expectMessage(QStringLiteral("Conversion Complete"),
                            QStringLiteral("BBMtoDXF conversion has finished.\rThe file ") + output +
                                QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 4);
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mPrompter.records().at(2).file.fileName, QStringLiteral("map.dxf"));
    EXPECT_TRUE(QFile::exists(output));
    // Nothing may stay behind under these fixed names in the common temporary folder. A file left
    // there by something else would fail these two checks as well.
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/TEMPDXF.BBM")));
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/TEMPDXF.DXF")));
    // A program that writes nothing: the command's failure box, the old output kept.
    writeStandIn(QStringLiteral("maptodxf"), QStringLiteral("exit 0"));
    // Taken after the first run, so these are the bytes of a real conversion, which the failed run
    // must leave as they are.
    const QByteArray before = fileBytes(output);
    mPrompter.expectOpenFiles(QStringLiteral("Convert BBM file to DXF"), {input});
    mPrompter.expectSaveFile(QStringLiteral("Output DXF file name"), output);
    mPrompter.expectMessage(QStringLiteral("File Exists"), QStringLiteral("File already exists! Overwrite?"),
                            MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    mPrompter.expectInput(QStringLiteral("Enter the layer name:"), QStringLiteral("Roads"));
    // The program ended with 0 and the old output is still there, so neither can count as success:
    // the command has to notice that this run wrote no new file.
    mPrompter.expectMessage(QStringLiteral("Conversion Failed"),
                            QStringLiteral("BBMtoDXF conversion seems to have failed.\rCould not verify that the file ") +
                                output + QStringLiteral(" was written!"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 4);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(fileBytes(output), before);
}

TEST_F(Converters, LineGraphFromAGzipFileKeepsTheDecompressedFileBesideIt)
{
    QDir(mDir.path()).mkpath(QStringLiteral("dlg"));
    // 80-byte records without line ends, compressed.
    const QByteArray plain = sampleDlgRecords().join("");
    const QString gz = file(QStringLiteral("dlg/lake.gz"));
    // GDAL's /vsigzip/ prefix compresses what is written through it, so the test needs no gzip
    // program to make its input.
    VSILFILE *out = VSIFOpenL(("/vsigzip/" + gz.toStdString()).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    VSIFWriteL(plain.constData(), 1, std::size_t(plain.size()), out);
    // Closing writes the end of the gzip stream; before that the file is incomplete.
    VSIFCloseL(out);
    writeBytes(file(QStringLiteral("dlg/lake.DLG")), "an older decompressed file");
    CompanionContext c = context();
    flags[0] = true;
    mPrompter.expectOpenFiles(QStringLiteral("Convert DLG file:"), {gz});
    // The answer has no ending, so the command adds .bbm, and the closing box names lake.bbm.
    mPrompter.expectSaveFile(QStringLiteral("Convert DLG file to:"), file(QStringLiteral("dlg/lake")));
    mPrompter.expectMessage(QStringLiteral("Conversion Complete"),
                            QStringLiteral("The file ") + file(QStringLiteral("dlg/lake.bbm")) +
                                QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 0);
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(mPrompter.records().at(1).file.fileName, gz); // no "dlg" ending: the input path itself
    // The older lake.DLG has been replaced by the decompressed records, and without a question,
    // since the script holds none.
    EXPECT_EQ(fileBytes(file(QStringLiteral("dlg/lake.DLG"))), plain);
    EXPECT_TRUE(QFile::exists(gz)); // the user's file stays
    QStringList files = QDir(file(QStringLiteral("dlg"))).entryList(QDir::Files);
    // QStringList sorts by character code, where capitals come before small letters; hence
    // lake.DLG stands before lake.bbm in the expected list.
    files.sort();
    EXPECT_EQ(files, (QStringList{"lake.DLG", "lake.bbm", "lake.gz"})); // no work files beside it
    const auto map = readMap(file(QStringLiteral("dlg/lake.bbm")));
    EXPECT_EQ(map->NumberOfLines, 4);
    EXPECT_EQ(map->Projection, 16);
    // The entry name has to be spelled exactly as the command spells it; with any other spelling
    // the lookup gives an empty folder.
    EXPECT_EQ(mFolders.folders.value(QStringLiteral("Default ouput DLG conversion path")), file(QStringLiteral("dlg/")));

    // A converter that fails after the decompression: the line-graph box.
    writeStandIn(QStringLiteral("splitrec"), QStringLiteral("echo 'splitrec: no room' >&2\nexit 1"));
    mPrompter.expectOpenFiles(QStringLiteral("Convert DLG file:"), {gz});
    mPrompter.expectSaveFile(QStringLiteral("Convert DLG file to:"), file(QStringLiteral("dlg/other.bbm")));
    // What the program wrote to its error output follows the command's own sentence after a \r.
    mPrompter.expectMessage(QStringLiteral("Error"), QStringLiteral("Unrecoverable error during DLG file conversion\r"
                                                                    "splitrec: no room"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 0);
    EXPECT_TRUE(mPrompter.allPlayed());
    // A failed conversion must not leave a file under the name the user chose.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("dlg/other.bbm"))));
}

TEST_F(Converters, SdtsChainFromAnArchiveToABbmMap)
{
    // The archive as fetched: a gzip-compressed tar of the transfer's modules.
    QDir(mDir.path()).mkpath(QStringLiteral("sdts"));
    QDir(mDir.path()).mkpath(QStringLiteral("modules"));
    // The transfer holds two lines, which meet at (500100, 5000100). The checks on the finished
    // map go back to these numbers.
    writeSdtsTransfer(file(QStringLiteral("modules")), QStringLiteral("TR01"),
                      {{{{500000, 5000000}, {500100, 5000100}}, QStringLiteral("1700209")},
                       {{{500100, 5000100}, {500200, 5000300}}, QStringLiteral("1720094")}});
    // Makes the 512-byte tar header of one member with just three fields: the name at 0, the size
    // at 124 and the type at 156, where '0' means a regular file. The rest stays zero.
    const auto header = [](const QByteArray &name, qint64 size) {
        QByteArray h(512, '\0');
        h.replace(0, name.size(), name);
        // Tar keeps sizes as octal text. Eleven digits and the zero byte after them fill the
        // field: 1000 bytes become 00000001750.
        const QByteArray octal = QByteArray::number(size, 8).rightJustified(11, '0');
        h.replace(124, octal.size(), octal);
        h[156] = '0';
        return h;
    };
    QByteArray tar;
    for (const QString &name : QDir(file(QStringLiteral("modules"))).entryList(QDir::Files)) {
        const QByteArray data = fileBytes(file(QStringLiteral("modules/") + name));
        // Contents are filled up to whole blocks of 512: 700 bytes get (512 - 188) % 512 = 324
        // zeros. The outer remainder keeps a member that already fits from getting an extra block.
        tar += header(name.toLatin1(), data.size()) + data + QByteArray((512 - data.size() % 512) % 512, '\0');
    }
    // Two blocks of zeros mark the end of a tar archive.
    tar += QByteArray(1024, '\0');
    const QString archive = file(QStringLiteral("sdts/roads.tar.gz"));
    VSILFILE *out = VSIFOpenL(("/vsigzip/" + archive.toStdString()).c_str(), "wb");
    VSIFWriteL(tar.constData(), 1, std::size_t(tar.size()), out);
    VSIFCloseL(out);

    CompanionContext c = context();
    flags[1] = true;
    // The archive lies in the folder named sdts, so its path holds the word and this run is not
    // questioned about the kind of file.
    mPrompter.expectOpenFiles(QStringLiteral("Convert SDTS file"), {archive});
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), file(QStringLiteral("roads.bbm")));
    mPrompter.expectMessage(QStringLiteral("Conversion Complete"),
                            QStringLiteral("SDTS2BBM conversion has finished.\rThe file ") + file(QStringLiteral("roads.bbm")) +
                                QStringLiteral(" has been written."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 1);
    ASSERT_TRUE(mPrompter.allPlayed());
    const auto map = readMap(file(QStringLiteral("roads.bbm")));
    EXPECT_EQ(QString::fromLatin1(map->Description.left(4)), QStringLiteral("ROAD"));
    EXPECT_EQ(map->NumberOfLines, 2);
    // The file keeps hundredths as integers: the smallest x, 500000, is stored as 50000000, and
    // the largest y, 5000300, as 500030000.
    EXPECT_EQ(map->X1, 50000000);
    EXPECT_EQ(map->Y2, 500030000);

    // An input without "sdts" in its path is questioned; a failed step is boxed
    // with the program's words.
    const QString elsewhere = file(QStringLiteral("roads.tgz"));
    // The copy goes to the test's top folder under a name without "sdts", which is what brings up
    // the question below.
    QFile::copy(archive, elsewhere);
    writeStandIn(QStringLiteral("sdts2dlg"), QStringLiteral("echo 'sdts2dlg: no catalogue' >&2\nexit 1"));
    mPrompter.expectOpenFiles(QStringLiteral("Convert SDTS file"), {elsewhere});
    mPrompter.expectMessage(QStringLiteral("Please note"), QStringLiteral("This file may not be an SDTS archive -- continue?"),
                            OkCancel, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectSaveFile(QStringLiteral("Output BBM file name"), file(QStringLiteral("roads.bbm")));
    // This command asks about overwriting in a box without a title, where the shapefile and DXF
    // commands title it "File Exists".
    mPrompter.expectMessage(QString(), QStringLiteral("File already exists! Overwrite?"), MsgButtons::YesNo,
                            MsgIcon::Question, MsgAnswer::Yes);
    // Here the program's words follow on the same line after a blank, not after a \r as in the
    // line-graph box.
    mPrompter.expectMessage(QStringLiteral("Error"),
                            QStringLiteral("Unrecoverable error during SDTS file conversion. sdts2dlg: no catalogue"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    CONVERT_Click(c, flags, 1);
    EXPECT_TRUE(mPrompter.allPlayed());
    // The user agreed to overwrite, yet the map from the first run must still exist after the
    // failed step.
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("roads.bbm"))));
}

// Each case puts one category record into the sample, lets FixSdts2Dlg rewrite temp.dlg in place,
// and compares that record and its two neighbours.
TEST(FixSdts2Dlg, RewritesTheCategoryRecordWithTheCounts)
{
    QTemporaryDir dir;
    const struct
    {
        const char *record;
        // The three pairs of counts become 2, 2 and 4, whatever the record held before; the 4
        // agrees with the four lines the same sample gives as a map. The flags are kept, and the
        // name is padded to 23 characters.
        const char *expected;
    } cases[] = {
        // 13 words: a name of three words, the flags from words 7 and 10.
        {"ROADS AND TRAILS       0     9     9 010     9     9 011     9     9     1",
         "ROADS AND TRAILS       0     2     2 010     2     2 011     4     4     1"},
        // 11 words: the flags from words 5 and 8.
        {"HYDROGRAPHY 0 0 0 110 0 0 101 0 0 1", "HYDROGRAPHY            0     2     2 110     2     2 101     4     4     1"},
    };
    for (const auto &c : cases) {
        QList<QByteArray> records = sampleDlgRecords();
        // Index 14 is the fifteenth record, the one the function rewrites.
        records[14] = c.record;
        writeBytes(dir.filePath(QStringLiteral("temp.dlg")), records.join("\r\n") + "\r\n");
        FixSdts2Dlg(dir.path());
        // Splitting at \n leaves the \r on each record, so the comparisons below also check that
        // the line ends are kept.
        const QList<QByteArray> fixed = fileBytes(dir.filePath(QStringLiteral("temp.dlg"))).split('\n');
        EXPECT_EQ(fixed[14].toStdString(), std::string(c.expected) + "\r");
        EXPECT_EQ(fixed[13], records[13] + "\r");
        EXPECT_EQ(fixed[15], records[15] + "\r");
        // temp2.dlg is a work name and must be gone once temp.dlg has been rewritten.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("temp2.dlg"))));
    }
    QList<QByteArray> records = sampleDlgRecords();
    // Three words are too few to find the flags in, so the function has to throw QuarnError.
    records[14] = "HYDROGRAPHY 0 0";
    writeBytes(dir.filePath(QStringLiteral("temp.dlg")), records.join("\r\n"));
    EXPECT_THROW(FixSdts2Dlg(dir.path()), QuarnError);
}
