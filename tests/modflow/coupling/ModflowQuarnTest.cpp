// The coupling dialog's logic: loading and removing a grid with its labels
// and its leakages, the corner, the tracking boxes, the matrix files behind
// Write Initial Values..., the four ways of setting cell resolutions, the
// leakage check's question, the map modes and the grid's lines on a picture.
#include "modflow/coupling/ModflowQuarn.h"
#include "modflow/coupling/MatrixFile.h"

#include "ScriptedPrompter.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "solver/input/ModelWriteInputFile.h"
#include "solver/input/SolverWriteTypes.h"
#include "solver/run/LeakageCheck.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// Turns what the busy box shows and hides into text entries in one list, so a test can check that
// a wait was shown once and taken down again, in that order. The integer passed with the text is
// dropped.
class RecordingBusy : public BusyView
{
public:
    void showBusy(const QString &text, int) override { calls << QStringLiteral("busy ") + text; }
    void hideBusy() override { calls << QStringLiteral("busy off"); }
    QStringList calls;
};

// Plays the main window to the dialog and writes down what the dialog asks of it. Requests share
// one list, calls, so a test can compare the order of different kinds, such as an invalidation
// before a redraw. Kept apart are the edited cells (shown), the waits (busyView) and the count of
// picture refreshes.
class RecordingHost : public ModflowQuarnHost
{
public:
    Prompter &prompter() override { return script; }
    // With projectOpen false this throws instead of returning values, which is how the init test
    // reaches the dialog's error report.
    CouplingModelValues modelValues() override
    {
        if (!projectOpen)
            throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
        return values;
    }
    QString runFolder() override { return folder; }
    QString runBaseName() override { return QStringLiteral("basefile"); }
    // The empty answer means that no folder is remembered for the entry. The open dialog is then
    // expected to start in the run folder.
    QString readDefaultFolder(const QString &entry) override
    {
        calls << QStringLiteral("read folder ") + entry;
        return QString();
    }
    void recordDefaultFolder(const QString &entry, const QString &f) override
    {
        calls << QStringLiteral("record folder ") + entry + QLatin1Char(' ') + f;
    }
    void setItemEnabled(const QString &key, bool enabled) override
    {
        calls << QStringLiteral("item %1 %2").arg(key).arg(enabled);
    }
    void invalidateSolution(bool message, bool redraw) override
    {
        calls << QStringLiteral("invalidate %1 %2").arg(message).arg(redraw);
    }
    void redraw() override { calls << QStringLiteral("redraw"); }
    void refresh() override { calls << QStringLiteral("refresh"); }
    // Null unless a test sets gdi, so apart from the drawing test the dialog loads, edits and
    // removes grids with no picture to draw on.
    VGraphGDI *drawing() override { return gdi; }
    // Counted and not put in calls, so the exact call lists the tests compare do not depend on how
    // often the picture is refreshed.
    void refreshPicture() override { ++pictureRefreshes; }
    void elemTurnOffSelection() override { calls << QStringLiteral("selection off"); }
    void setMouseMode(int mode, int action) override { calls << QStringLiteral("mode %1 %2").arg(mode).arg(action); }
    void setMapPointer(int pointer) override { calls << QStringLiteral("pointer %1").arg(pointer); }
    void startSelectionPolygon() override { calls << QStringLiteral("polygon entry"); }
    void focusMainWindow() override { calls << QStringLiteral("focus window"); }
    void focusForm() override { calls << QStringLiteral("focus form"); }
    BusyBox *busyBox() override { return &busy; }
    // Plays the resolution dialog. It notes the texts as the caller prepared them before it puts
    // in the typed one; the other way round, shown would hold the answer and not the question. The
    // typed text goes in only with the answer 1, as after OK.
    qint16 editCell(EditModflowCell &cell) override
    {
        shown.push_back({ cell.rowLabel(), cell.columnLabel(), cell.cellCount(), cell.resolutionText() });
        cell.Result = answer;
        if (answer == 1)
            cell.setResolutionText(typed);
        return cell.Result;
    }
    void inspectLeakage(const LeakageBlock &b) override
    {
        calls << QStringLiteral("inspect %1 %2 %3 %4 %5").arg(b.row1).arg(b.col1).arg(b.row2).arg(b.col2).arg(b.resolution);
    }

    // Texts and not numbers, because a choice of several cells shows a range such as "1 to 3", or
    // "NA" for a polygon.
    struct Shown
    {
        QString row, col, count, resolution;
    };
    ScriptedPrompter script;
    RecordingBusy busyView;
    // Members are initialised in the order they are declared, so busyView and script have to stay
    // above the busy box, which is built from both.
    BusyBox busy { busyView, script };
    // With these values init gives box 0 the unit ft and box 8 m/day. The init test swaps them for
    // 1 / 0.3048, false, true and gets m and ft/day.
    CouplingModelValues values { 1.0, true, false };
    bool projectOpen = true;
    QString folder;
    QStringList calls;
    VGraphGDI *gdi = nullptr;
    int pictureRefreshes = 0;
    std::vector<Shown> shown;
    // 1 is OK and 2 is Cancel. Both this and the typed text stay as set until the test changes
    // them, so one setting can serve several edits.
    qint16 answer = 1;
    QString typed = QStringLiteral("4");
};

// GoogleTest builds a new fixture for each test, so files, host and dialog start afresh and no
// test sees the grid of another.
class ModflowQuarnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The slash is added because the path of a temporary directory comes without one, while
        // the folders the dialog hands out and records end in one.
        host.folder = dir.path() + QLatin1Char('/');
        quarn.Load();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    // Opening for writing empties an existing file, so a test changes a file by writing it again.
    // The file is closed on return, before the dialog reads it. The bytes go out as given, without
    // text mode, so the line ends are the ones in the string.
    void write(const QString &name, const QByteArray &content)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened gives an empty array, so a missing file and an empty one look
    // the same to the caller.
    QByteArray read(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // 3 rows of 10 and 4 columns of 20 at (1000, 2000), with its leakages.
    void loadGrid(const QString &name = QStringLiteral("model"))
    {
        // Rows count from the top: row 1 lies at y 2020 to 2030, row 3 at 2000 to 2010. Columns
        // count from the left, column 1 at x 1000 to 1020. The grid ends at x 1080 and y 2030; the
        // points and windows in the tests are chosen from these edges.
        write(name + QStringLiteral(".del"), "3 10 10 10\r\n4 20 20 20 20\r\n1000\r\n2000\r\n");
        // The leakage of a cell is 4 * (row - 1) + column, so 1 stands in cell (1, 1) and 12 in
        // cell (3, 4). A different value there shows that a cell was overwritten.
        write(name + QStringLiteral(".vlk"), "  1 2 3 4\r\n  5 6 7 8\r\n  9 10 11 12\r\n");
        quarn.LoadGrid(path(name + QStringLiteral(".del")));
        // Drops the calls of the load itself, so that a test sees just what follows it.
        host.calls.clear();
    }

    QTemporaryDir dir;
    RecordingHost host;
    // The dialog is built on the host, so the host has to be declared first; it is then also
    // destroyed after the dialog.
    ModflowQuarn quarn { host };
};

TEST_F(ModflowQuarnTest, LoadingAGridFillsTheLabelsReadsItsLeakagesAndDropsTheSolution)
{
    // One number a line here, a whole list a line in loadGrid: the grid reader takes both. The two
    // dots in the name show that only the last extension is cut, so the leakages are looked for in
    // grid.a.vlk.
    write(QStringLiteral("grid.a.del"), "2\n10\n20\n3\n5\n5\n5\n1000\n2000\n");
    write(QStringLiteral("grid.a.vlk"), "1e-3 2e-3 3e-3\n-0.5 0 0\n");
    quarn.LoadGrid(path(QStringLiteral("grid.a.del")));
    EXPECT_TRUE(host.script.allPlayed());
    EXPECT_TRUE(quarn.GridPresent());
    EXPECT_EQ(quarn.labels().fileName, QStringLiteral("grid.a.del"));
    EXPECT_EQ(quarn.labels().filePath, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(quarn.labels().gridSize, QStringLiteral("6 cells  (2x3)"));
    EXPECT_EQ(quarn.labels().rows, QStringLiteral("2"));
    EXPECT_EQ(quarn.labels().columns, QStringLiteral("3"));
    EXPECT_EQ(quarn.lowerLeftBoxes()[0], QStringLiteral("1000"));
    EXPECT_EQ(quarn.lowerLeftBoxes()[1], QStringLiteral("2000"));
    EXPECT_EQ(quarn.BaseFileName(), QStringLiteral("grid.a"));
    EXPECT_TRUE(quarn.LeakagesPresent());
    EXPECT_EQ(quarn.grid().cell(1, 2).Leakage, 2e-3);
    EXPECT_EQ(quarn.grid().cell(2, 1).Leakage, -0.5);
    EXPECT_TRUE(quarn.trackingAvailable());
    // Loading turns off two items that belong to a solution and then asks for the solution to be
    // dropped. There is no redraw entry of its own; the second 1 of the invalidation is its redraw
    // flag.
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("item LeakageCheck 0"),
                              QStringLiteral("item QuarnModflow(3) 0"), QStringLiteral("invalidate 1 1") }));

    CouplingSettings settings;
    quarn.fill(settings);
    EXPECT_TRUE(settings.GridPresent);
    EXPECT_EQ(settings.LeakageX, 1000);
    EXPECT_EQ(settings.LeakageY, 2000);
    EXPECT_EQ(settings.NCells, 6);
    // The cells a continue compares with its saved solution's grid.
    EXPECT_EQ(settings.RowHeights, (QList<double> { 10, 20 }));
    EXPECT_EQ(settings.ColumnWidths, (QList<double> { 5, 5, 5 }));
    EXPECT_EQ(quarn.matrixBasePath(), dir.path() + QStringLiteral("/grid.a"));

    // An edit of the corner's box not yet applied is what the writer gets.
    quarn.setLowerLeftBox(0, QStringLiteral("1500.25"));
    // fill takes the corner from the boxes and the sizes from the grid. The box says 1500.25 while
    // the grid's own corner stays at 1000, since Update has not been called.
    quarn.fill(settings);
    EXPECT_EQ(settings.LeakageX, 1500.25);
    EXPECT_EQ(settings.RowHeights, (QList<double> { 10, 20 }));
    EXPECT_EQ(quarn.grid().LowerLeftX, 1000);
}

TEST_F(ModflowQuarnTest, AGridWithoutLeakageFileOrCornerKeepsTheCornerAndSaysSo)
{
    // The corner is set before the load because the file below ends after its column width. The
    // load then has no corner to read and must leave 50 and 60 in place, in the grid as well as in
    // the boxes.
    quarn.setLeakageX(QStringLiteral("50"));
    quarn.setLeakageY(QStringLiteral("60"));
    write(QStringLiteral("plain.del"), "1 10 1 10");
    host.script.expectMessage(QString(), QStringLiteral("plain.vlk not found."));
    quarn.LoadGrid(path(QStringLiteral("plain.del")));
    EXPECT_TRUE(host.script.allPlayed());
    EXPECT_EQ(quarn.grid().LowerLeftX, 50);
    EXPECT_EQ(quarn.lowerLeftBoxes()[1], QStringLiteral("60"));
    EXPECT_FALSE(quarn.LeakagesPresent());

    // A name without extension is its own base name; nothing is read.
    write(QStringLiteral("noext"), "1 10 1 10");
    quarn.LoadGrid(path(QStringLiteral("noext")));
    EXPECT_EQ(quarn.BaseFileName(), QStringLiteral("noext"));
}

TEST_F(ModflowQuarnTest, AnUnreadableGridFileIsRefusedAndTheGridStays)
{
    loadGrid();
    // The file promises two row heights and the second is x, which is no number: error 13. By then
    // a count and one height have been read, so the checks below show that a half-read grid does
    // not replace the one on the map.
    write(QStringLiteral("bad.del"), "2 10 x 3 5 5 5");
    host.script.expectMessage(QStringLiteral("Error"), QStringLiteral("I/O Error  13 encountered reading grid file"),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    quarn.LoadGrid(path(QStringLiteral("bad.del")));
    EXPECT_TRUE(host.script.allPlayed());
    EXPECT_EQ(quarn.grid().NRows, 3);
    EXPECT_EQ(quarn.BaseFileName(), QStringLiteral("model"));
    EXPECT_EQ(quarn.grid().cell(3, 4).Leakage, 12);
    EXPECT_TRUE(host.calls.isEmpty()); // no invalidation, no redraw
}

TEST_F(ModflowQuarnTest, OpenGridAsksForTheRunBaseNamesGridInTheRunFolder)
{
    write(QStringLiteral("basefile.del"), "1 10 1 10");
    // With its leakage file present the load raises no "not found" message. The open dialog thus
    // stays the last record of the script, which the checks below rely on.
    write(QStringLiteral("basefile.vlk"), "0.25");
    host.script.expectOpenFiles(QStringLiteral("Open MODFLOW Grid"), { path(QStringLiteral("basefile.del")) });
    EXPECT_FALSE(quarn.FileCmds(1));
    ASSERT_TRUE(host.script.allPlayed());
    const FileDialogRequest &request = host.script.records().last().file;
    // The name of the run's grid is offered as the pattern of the filter, and the file name of the
    // request stays empty.
    EXPECT_EQ(request.filter, QStringLiteral("MODFLOW Grid (*.del)|basefile.del"));
    EXPECT_EQ(request.startFolder, host.folder);
    EXPECT_EQ(request.defaultExtension, QStringLiteral("del"));
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_EQ(host.calls.first(), QStringLiteral("read folder Open MODFLOW Grid"));
    // The folder recorded is that of the chosen file, with its closing slash. It equals the run
    // folder here because the file was chosen there.
    EXPECT_EQ(host.calls.at(1), QStringLiteral("record folder Open MODFLOW Grid ") + host.folder);
    EXPECT_EQ(quarn.grid().cell(1, 1).Leakage, 0.25);

    // Cancel does nothing.
    host.calls.clear();
    host.script.expectOpenFiles(QStringLiteral("Open MODFLOW Grid"), {});
    quarn.FileCmds(1);
    // The remembered folder is read before the dialog opens, so that entry remains after Cancel.
    // No folder is recorded, since there is no chosen file to take it from.
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("read folder Open MODFLOW Grid") });

    host.script.expectMessage(QStringLiteral("Not Finished"), QStringLiteral("Currently Does Nothing"), MsgButtons::Ok,
        MsgIcon::Information, MsgAnswer::Ok);
    quarn.FileCmds(2);
    host.calls.clear();
    // This command returns true where opening a grid returned false, and it leaves the grid alone
    // but for a redraw.
    EXPECT_TRUE(quarn.FileCmds(10));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("redraw") });
}

TEST_F(ModflowQuarnTest, RemoveGridKeepsTheCornerAndUpdateThenMovesItWithoutDrawing)
{
    loadGrid();
    // Moves off the first tab, so that the 0 expected after the removal shows a real change back.
    quarn.selectTab(1);
    quarn.FileCmds(3);
    EXPECT_FALSE(quarn.GridPresent());
    EXPECT_FALSE(quarn.LeakagesPresent());
    EXPECT_TRUE(quarn.BaseFileName().isEmpty());
    EXPECT_EQ(quarn.labels().fileName, QStringLiteral("Select From File Menu..."));
    EXPECT_EQ(quarn.labels().filePath, QStringLiteral("Not Applicable"));
    EXPECT_EQ(quarn.labels().gridSize, QStringLiteral("xx cells  (m x n)"));
    EXPECT_EQ(quarn.labels().rows, QStringLiteral("Rows"));
    EXPECT_EQ(quarn.currentTab(), 0);
    EXPECT_FALSE(quarn.trackingAvailable());
    EXPECT_EQ(quarn.lowerLeftBoxes()[0], QStringLiteral("1000"));
    // The same three calls as at a load, and then a redraw of its own.
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("item LeakageCheck 0"), QStringLiteral("item QuarnModflow(3) 0"),
                              QStringLiteral("invalidate 1 1"), QStringLiteral("redraw") }));
    CouplingSettings settings;
    // Filled beforehand, so that fill has to empty the list and cannot pass by leaving it
    // untouched.
    settings.RowHeights = { 1 };
    quarn.fill(settings);
    EXPECT_FALSE(settings.GridPresent);
    EXPECT_EQ(settings.NCells, 0);
    EXPECT_TRUE(settings.RowHeights.isEmpty());
    EXPECT_TRUE(settings.ColumnWidths.isEmpty());

    host.calls.clear();
    quarn.setLowerLeftBox(0, QStringLiteral("12.5"));
    // A text that is no number counts as 0 when Update takes it over.
    quarn.setLowerLeftBox(1, QStringLiteral("none"));
    quarn.Update();
    EXPECT_EQ(quarn.grid().LowerLeftX, 12.5);
    EXPECT_EQ(quarn.grid().LowerLeftY, 0);
    EXPECT_TRUE(host.calls.isEmpty());

    // Closing the project with no grid loaded has nothing to remove: no
    // question about the solution, no redraw.
    quarn.Unload();
    EXPECT_TRUE(host.calls.isEmpty());
    // With a grid it removes it the same way.
    loadGrid();
    host.calls.clear();
    quarn.Unload();
    EXPECT_FALSE(quarn.GridPresent());
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("item LeakageCheck 0"), QStringLiteral("item QuarnModflow(3) 0"),
                              QStringLiteral("invalidate 1 1"), QStringLiteral("redraw") }));
}

TEST_F(ModflowQuarnTest, OnlyTheGridOnTheMapIsSolved)
{
    // The solver reads <base>.del of the run folder: the grid on the map must
    // be that file, as it was read.
    const QString run = path(QStringLiteral("run/"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("run")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    // Gives the text with which the solver's check refuses the grid now on the map, or an empty
    // string if the check accepts it. It fills new settings at each call, so it sees the dialog's
    // present state, and it also checks the file name that fill reports.
    const auto refusal = [&](const QString &shownFile) -> QString {
        CouplingSettings settings;
        quarn.fill(settings);
        EXPECT_EQ(settings.GridFile, shownFile);
        try {
            checkCouplingGridFile(settings, run, QStringLiteral("model"));
            return QString();
        } catch (const QuarnError &error) {
            EXPECT_EQ(error.number(), 5);
            return error.description();
        }
    };
    // The expected refusal for a grid read from the wrong place. The solution folder is named
    // without the closing slash that the check was given.
    const auto elsewhere = [&](const QString &file) {
        return QStringLiteral("The coupling grid on the map was read from ") + path(file)
            + QStringLiteral(", but the solver builds the coupling grid from model.del in the solution folder ")
            + path(QStringLiteral("run"))
            + QStringLiteral(". Open that grid file in the Leakage from MODFLOW dialog, or copy this grid file there "
                             "under that name, and solve again.");
    };
    const QByteArray grid = "3 10 10 10\r\n4 20 20 20 20\r\n1000\r\n2000\r\n";
    // The last name differs from the first in its letters' case alone. The fourth case below needs
    // them to be two files, as on a case-sensitive file system.
    for (const char *file : { "run/model.del", "run/other.del", "other/model.del", "run/MODEL.DEL" })
        write(QLatin1String(file), grid);
    // Each grid gets leakages, so that no load below stops for a "not found" message. The
    // extension is put in small letters after the base name as it stands, hence MODEL.vlk.
    for (const char *file : { "run/model.vlk", "run/other.vlk", "other/model.vlk", "run/MODEL.vlk" })
        write(QLatin1String(file), "  1 2 3 4\r\n  5 6 7 8\r\n  9 10 11 12\r\n");

    const struct
    {
        const char *file;
        bool refused;
    } cases[] = {
        { "run/model.del", false },
        { "run/other.del", true }, // another name: the solver would read model.del
        { "other/model.del", true }, // another folder
        { "run/MODEL.DEL", true }, // the solver takes model.del, which exists
    };
    for (const auto &c : cases) {
        // Each load replaces the grid of the case before. The four files hold the same numbers, so
        // a refusal can come only from the name or the folder.
        quarn.LoadGrid(path(QLatin1String(c.file)));
        const QString text = refusal(path(QLatin1String(c.file)));
        EXPECT_EQ(text, c.refused ? elsewhere(QLatin1String(c.file)) : QString()) << c.file;
    }
    // The name in other letters is the solver's when no exact name exists.
    QFile::remove(path(QStringLiteral("run/model.del")));
    // The grid on the map is still the one from the last case of the loop, run/MODEL.DEL; it is
    // not loaded again. That same grid was refused while run/model.del existed, so the order of
    // the cases matters.
    EXPECT_EQ(refusal(path(QStringLiteral("run/MODEL.DEL"))), QString());

    // A grid file changed after it was opened no longer holds the map's grid.
    write(QStringLiteral("run/model.del"), grid);
    quarn.LoadGrid(path(QStringLiteral("run/model.del")));
    // The last column goes from 20 to 25 behind the dialog's back. The name and the folder are
    // right this time, so the check has to compare the sizes in the file with those on the map.
    write(QStringLiteral("run/model.del"), "3 10 10 10\r\n4 20 20 20 25\r\n");
    const QString changed = QStringLiteral("The coupling grid file ") + path(QStringLiteral("run/model.del"))
        + QStringLiteral(" no longer holds the grid on the map. Open it again in the Leakage from MODFLOW "
                         "dialog and solve again.");
    EXPECT_EQ(refusal(path(QStringLiteral("run/model.del"))), changed);
    QFile::remove(path(QStringLiteral("run/model.del")));
    // A file that is gone gets the same text as a changed one. run/MODEL.DEL is still there with
    // the old numbers, but it does not make up for the file the grid was read from.
    EXPECT_EQ(refusal(path(QStringLiteral("run/model.del"))), changed);
}

TEST_F(ModflowQuarnTest, InitSetsTheUnitCaptions)
{
    quarn.init();
    EXPECT_FALSE(quarn.trackingAvailable());
    // Held as a reference: the second init has to show through it without another call of
    // trackUnits.
    const auto &u = quarn.trackUnits();
    EXPECT_EQ(u[0], QStringLiteral("ft"));
    EXPECT_EQ(u[2], QStringLiteral("m"));
    EXPECT_EQ(u[8], QStringLiteral("m/day"));
    EXPECT_EQ(u[10], QStringLiteral("days"));
    EXPECT_EQ(u[11], QStringLiteral("m"));
    EXPECT_EQ(u[12], QStringLiteral("%"));
    // Box 4 is the row number in the tracking readout, so it has no unit.
    EXPECT_TRUE(u[4].isEmpty());
    host.values = { 1 / 0.3048, false, true };
    quarn.init();
    EXPECT_EQ(u[0], QStringLiteral("m"));
    EXPECT_EQ(u[6], QStringLiteral("ft"));
    EXPECT_EQ(u[8], QStringLiteral("ft/day"));

    // The host now throws when asked for its values. init must catch that itself and report it
    // under its own name, not let it reach the caller.
    host.projectOpen = false;
    host.script.expectMessage(unhandledErrorTitle(),
        unhandledErrorText(QStringLiteral("ModflowQUARN_init"), FailureForm::Long,
            QStringLiteral("Object variable or With block variable not set")));
    quarn.init();
    EXPECT_TRUE(host.script.allPlayed());
}

TEST_F(ModflowQuarnTest, TrackingInsideOutsideAndWithoutLeakages)
{
    quarn.Track(MapPoint { 1, 1 }); // no grid: nothing
    EXPECT_TRUE(quarn.trackReadout().boxes[0].isEmpty());
    loadGrid();
    quarn.grid().cell(2, 3).Leakage = -0.5;
    // The offsets from the corner are 50.25 and 15. In x that falls into 1040 to 1060, the third
    // column; in y into 2010 to 2020, the second row from the top as well as from the bottom.
    quarn.Track(MapPoint { 1050.25, 2015 }); // row 2, column 3
    // A reference too, so the checks after the later Track calls read the readout as each call
    // left it.
    const auto &t = quarn.trackReadout();
    EXPECT_EQ(t.boxes[0], QStringLiteral("1050.25"));
    EXPECT_EQ(t.boxes[2], QStringLiteral("50.2")); // to one decimal, halves to even
    EXPECT_EQ(t.boxes[3], QStringLiteral("15"));
    EXPECT_EQ(t.boxes[4], QStringLiteral("2"));
    EXPECT_EQ(t.boxes[5], QStringLiteral("3"));
    EXPECT_EQ(t.boxes[6], QStringLiteral("10"));
    EXPECT_EQ(t.boxes[7], QStringLiteral("20"));
    // Five decimals and an exponent of two digits, unlike the files the dialog writes, whose
    // exponents have three.
    EXPECT_EQ(t.boxes[8], QStringLiteral("-5.00000e-01"));
    EXPECT_EQ(t.gridColour, 0);

    // Only x lies outside, yet the row and its height are out of range as well: a point counts as
    // in the grid or not, without halves.
    quarn.Track(MapPoint { 900, 2015 });
    for (int i = 4; i <= 7; ++i)
        EXPECT_EQ(t.boxes[std::size_t(i)], QStringLiteral("out of range"));
    EXPECT_EQ(t.boxes[8], QStringLiteral("Not Available"));
    EXPECT_EQ(t.gridColour, 12);

    // The same sizes as before but no leakage file. The point is inside, so the colour stays 0,
    // and the leakages of the grid loaded earlier must not show through as a value.
    write(QStringLiteral("bare.del"), "3 10 10 10\r\n4 20 20 20 20\r\n1000\r\n2000\r\n");
    host.script.expectMessage(QString(), QStringLiteral("bare.vlk not found."));
    quarn.LoadGrid(path(QStringLiteral("bare.del")));
    quarn.Track(MapPoint { 1050, 2015 });
    EXPECT_EQ(t.boxes[8], QStringLiteral("Not Available"));
    EXPECT_EQ(t.gridColour, 0);
}

TEST_F(ModflowQuarnTest, TheReadersFillTheirFieldOrRefuseTheFileWhole)
{
    loadGrid();
    // Resolutions round halves to even.
    write(QStringLiteral("model.grs"), "2.5 3.5 1 999\n1 1 1 1\n1 1 1 7\n");
    // 999 in the first row is accepted, while 1000 is refused further down, so 999 is the largest
    // resolution a file may hold.
    EXPECT_TRUE(quarn.ReadResolution(path(QStringLiteral("model.grs"))));
    EXPECT_EQ(quarn.grid().cell(1, 1).Resolution, 2);
    EXPECT_EQ(quarn.grid().cell(1, 2).Resolution, 4);
    EXPECT_EQ(quarn.grid().cell(3, 4).Resolution, 7);
    write(QStringLiteral("model.fmt"), "1 2 3 4\n5 6 7 8\n9 10 11 12\n");
    EXPECT_TRUE(quarn.ReadLowerHeads(path(QStringLiteral("model.fmt"))));
    EXPECT_EQ(quarn.grid().cell(3, 1).LowerHead, 9);
    write(QStringLiteral("model.ler"), "1 2 3 4,5 6 7 8,10 11 12 13\n");
    EXPECT_TRUE(quarn.ReadLeakageErrors(path(QStringLiteral("model.ler"))));
    EXPECT_EQ(quarn.grid().cell(3, 1).LeakageError, 10); // a comma ends a row

    // A missing error file is silent; the others name the path they were given.
    EXPECT_FALSE(quarn.ReadLeakageErrors(path(QStringLiteral("none.ler"))));
    // The reader names the whole path it was given. At the load of a grid the message for leakages
    // has the bare file name.
    host.script.expectMessage(QString(), path(QStringLiteral("none.fmt")) + QStringLiteral(" not found."));
    EXPECT_FALSE(quarn.ReadLowerHeads(path(QStringLiteral("none.fmt"))));
    EXPECT_TRUE(host.script.allPlayed());

    struct Case
    {
        const char *file;
        QByteArray content;
        const char *box;
    };
    // Too many values in a row or too many rows give 9, a file that ends too soon gives 62, a word
    // where a number belongs gives 13. A resolution outside 1 to 999 gives 6; 0.4 is refused
    // because it rounds to 0. The lone x is both a bad word and too short a file, and 62 is what
    // it reports.
    const Case refused[] = {
        { "model.vlk", "1 2 3 4 5\n5 6 7 8\n9 10 11 12\n",
            "I/O Error  9 encountered reading leakage (.vlk) file" },
        { "model.vlk", "1 2 3 4\n5 6 7 8\n", "I/O Error  62 encountered reading leakage (.vlk) file" },
        { "model.rla", "1 2 3 4\n5 six 7 8\n9 10 11 12\n",
            "I/O Error  13 encountered reading resistance (.rla) file" },
        { "model.grs", "1 2 3 4\n5 6 7 8\n9 10 11 1000\n",
            "I/O Error  6 encountered reading sub-grid resolutions (.grs) file" },
        { "model.grs", "1 2 3 4\n5 6 7 8\n9 10 11 0.4\n",
            "I/O Error  6 encountered reading sub-grid resolutions (.grs) file" },
        { "model.fmt", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n",
            "I/O Error  9 encountered reading lower head (.fmt) file" },
        { "model.ler", "x", "I/O Error  62 encountered reading leakage error (.ler) file" },
    };
    // Writes the faulty file over any good one of that name, then calls the reader that belongs to
    // its extension. The message and the false result are both needed: the message is for the
    // user, the result for the caller.
    for (const Case &c : refused) {
        write(QString::fromLatin1(c.file), c.content);
        host.script.expectMessage(QStringLiteral("Error"), QString::fromLatin1(c.box), MsgButtons::Ok,
            MsgIcon::Exclamation, MsgAnswer::Ok);
        const QString file = path(QString::fromLatin1(c.file));
        if (file.endsWith(QLatin1String(".vlk")))
            EXPECT_FALSE(quarn.ReadLeakages(file));
        else if (file.endsWith(QLatin1String(".rla")))
            EXPECT_FALSE(quarn.ReadResistances(file));
        else if (file.endsWith(QLatin1String(".grs")))
            EXPECT_FALSE(quarn.ReadResolution(file));
        else if (file.endsWith(QLatin1String(".fmt")))
            EXPECT_FALSE(quarn.ReadLowerHeads(file));
        else
            EXPECT_FALSE(quarn.ReadLeakageErrors(file));
        EXPECT_TRUE(host.script.allPlayed()) << c.file;
    }
    // Nothing of the refused files reached the cells.
    EXPECT_EQ(quarn.grid().cell(1, 1).Leakage, 1);
    // The faulty files begin with good rows, so a reader that stored cells as it went would have
    // changed some of them before it met the fault. Values are therefore gathered first and stored
    // once the whole file has passed.
    EXPECT_EQ(quarn.grid().cell(3, 4).Leakage, 12);
    EXPECT_TRUE(quarn.LeakagesPresent());
    EXPECT_EQ(quarn.grid().cell(3, 4).Resolution, 7);
    EXPECT_EQ(quarn.grid().cell(2, 2).Resistance, 0);
    EXPECT_EQ(quarn.grid().cell(3, 4).LowerHead, 12);
}

TEST_F(ModflowQuarnTest, InitialResistancesFromTheLayerFiles)
{
    loadGrid();
    const QString base = path(QStringLiteral("model"));
    const QString resistanceBox = QStringLiteral("Resistance values will be calculated\rusing data for the MODFLOW "
                                                 "layer.\rQUARN Solver will add resistances\rfor the QUARN layer\r\r"
                                                 "Press OK to write file");
    // The layer's bottom missing: named in the box; no old .rla either.
    write(QStringLiteral("model.top"), "10 10 10 10\n10 10 10 10\n\n10 10 10 10\n");
    // The question comes before the layer files are looked at, so the missing file is reported
    // after OK. The menu then still goes on to read the .rla file, which gives the third message.
    host.script.expectMessage(QStringLiteral("Write Initial Resistance"), resistanceBox, MsgButtons::OkCancel,
        MsgIcon::Information, MsgAnswer::Ok);
    host.script.expectMessage(QStringLiteral("Missing File"),
        QStringLiteral("The .bot file is missing!\r") + base
            + QStringLiteral(".bot must exist.\rQUARN cannot write the .rla file."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    host.script.expectMessage(QString(), base + QStringLiteral(".rla not found."));
    quarn.QMInitValMenu(1);
    EXPECT_TRUE(host.script.allPlayed());

    // Top 10, bottom 4, kz 0.5: c = 6.
    write(QStringLiteral("model.bot"), "4 4 4 4\n4 4 4 4\n4 4 4 4\n");
    // The values follow from half the layer's thickness over kz: (10 - 4) / 2 / 0.5 = 6, and 3 /
    // 1.5 = 2 in cell (3, 4). The empty line in the .top file above is skipped; counted as a row
    // it would leave the file with too many.
    write(QStringLiteral("model.kz"), "0.5 0.5 0.5 0.5\n0.5 0.5 0.5 0.5\n0.5 0.5 0.5 1.5\n");
    host.script.expectMessage(QStringLiteral("Write Initial Resistance"), resistanceBox, MsgButtons::OkCancel,
        MsgIcon::Information, MsgAnswer::Ok);
    host.script.expectMessage(QStringLiteral("File Written"),
        QStringLiteral("The file: \r") + base + QStringLiteral(".rla\rwas succesfully written."), MsgButtons::Ok,
        MsgIcon::Information, MsgAnswer::Ok);
    quarn.QMInitValMenu(1);
    EXPECT_TRUE(host.script.allPlayed());
    // Two blanks, six decimals, an exponent of three digits and a carriage return with line feed:
    // the form is compared byte by byte.
    EXPECT_TRUE(read(QStringLiteral("model.rla"))
                    .startsWith("  6.000000e+000  6.000000e+000  6.000000e+000  6.000000e+000\r\n"));
    // The cells hold the values because the file just written is read back, not because the
    // calculation stored them.
    EXPECT_EQ(quarn.grid().cell(2, 2).Resistance, 6);
    EXPECT_EQ(quarn.grid().cell(3, 4).Resistance, 2);

    // A kz of 0 writes nothing: the old .rla stays and is read again.
    write(QStringLiteral("model.kz"), "0.5 0.5 0.5 0.5\n0.5 0 0.5 0.5\n0.5 0.5 0.5 0.5\n");
    // The zero sits in cell (2, 2), after five cells that can be calculated. That the file is the
    // same afterwards shows that nothing is written until the whole grid has been worked out.
    const QByteArray before = read(QStringLiteral("model.rla"));
    host.script.expectMessage(QStringLiteral("Write Initial Resistance"), resistanceBox, MsgButtons::OkCancel,
        MsgIcon::Information, MsgAnswer::Ok);
    host.script.expectMessage(unhandledErrorTitle(),
        unhandledErrorText(QStringLiteral("MODFLOWQUARN_WriteResistances"), FailureForm::Long,
            QStringLiteral("Division by zero")));
    quarn.QMInitValMenu(1);
    EXPECT_TRUE(host.script.allPlayed());
    EXPECT_EQ(read(QStringLiteral("model.rla")), before);

    // Cancel writes nothing.
    host.script.expectMessage(QStringLiteral("Write Initial Resistance"), resistanceBox, MsgButtons::OkCancel,
        MsgIcon::Information, MsgAnswer::Cancel);
    quarn.QMInitValMenu(1);
    EXPECT_TRUE(host.script.allPlayed());
}

TEST_F(ModflowQuarnTest, InitialLeakagesAndResolutions)
{
    loadGrid();
    const QString base = path(QStringLiteral("model"));
    const QString prompt
        = QStringLiteral("Enter an intial Leakage value:\rNote: This value will be used for all the cells in the grid.");
    host.script.expectInput(prompt, QStringLiteral("0.001"));
    host.script.expectMessage(QStringLiteral("File Written"),
        QStringLiteral("The file: \r") + base + QStringLiteral(".vlk\rwas succesfully written."), MsgButtons::Ok,
        MsgIcon::Information, MsgAnswer::Ok);
    quarn.QMInitValMenu(2);
    EXPECT_TRUE(host.script.allPlayed());
    const QByteArray line = "  1.000000e-003  1.000000e-003  1.000000e-003  1.000000e-003\r\n";
    EXPECT_EQ(read(QStringLiteral("model.vlk")), line + line + line);
    // Was 12 from loadGrid, so the new file has also been read into the cells.
    EXPECT_EQ(quarn.grid().cell(3, 4).Leakage, 0.001);

    // First Cancel, which gives no text at all, then OK on an empty box. The dialog treats the two
    // alike.
    for (const std::optional<QString> &answer : { std::optional<QString>(), std::optional<QString>(QString()) }) {
        host.script.expectInput(prompt, answer);
        host.script.expectMessage(QStringLiteral("File Not Written"), QStringLiteral("No Leakage file written."),
            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        quarn.QMInitValMenu(2);
        EXPECT_TRUE(host.script.allPlayed());
    }

    quarn.grid().cell(1, 2).Resolution = 25;
    // This message names the bare file, while those for .vlk and .rla give the whole path.
    host.script.expectMessage(QStringLiteral("File Written"),
        QStringLiteral("The file: \rmodel.grs\rwas succesfully written."), MsgButtons::Ok, MsgIcon::Information,
        MsgAnswer::Ok);
    quarn.QMInitValMenu(3);
    EXPECT_TRUE(host.script.allPlayed());
    // Numbers are padded with zeros to three digits, which is enough for the limit of 999. The
    // cells not set by the test still have their starting resolution of 1.
    EXPECT_TRUE(read(QStringLiteral("model.grs")).startsWith("  001  025  001  001\r\n"));
    quarn.QMInitValMenu(7); // nothing
}

TEST_F(ModflowQuarnTest, ResolutionOfAllCellsAndOfAWindow)
{
    loadGrid();
    quarn.EditByAll();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].row, QStringLiteral("1 to 3"));
    EXPECT_EQ(host.shown[0].col, QStringLiteral("1 to 4"));
    EXPECT_EQ(host.shown[0].count, QStringLiteral("12"));
    // A choice of several cells shows 0 and not a resolution of theirs; the cells hold 1 at this
    // point.
    EXPECT_EQ(host.shown[0].resolution, QStringLiteral("0"));
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 1; c <= 4; ++c)
            EXPECT_EQ(quarn.grid().cell(r, c).Resolution, 4);
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("invalidate 1 1"), QStringLiteral("redraw") }));

    // A window across the grid's top and left edges from outside, given in
    // either order: rows 1 to 2, columns 1 to 2.
    for (const auto &[bottom, top, left, right] :
        { std::array<double, 4> { 2015, 2100, 900, 1025 }, std::array<double, 4> { 2100, 2015, 1025, 900 } }) {
        host.calls.clear();
        host.shown.clear();
        host.typed = QStringLiteral("9");
        // y 2015 lies in row 2 and 2100 above the grid, which is cut back to row 1. x 900 is cut
        // back to column 1 and 1025 lies in column 2, so four cells are chosen. The second round
        // swaps both pairs and must find the same four.
        quarn.EditByWindow(bottom, top, left, right);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].row, QStringLiteral("1 to 2"));
        EXPECT_EQ(host.shown[0].col, QStringLiteral("1 to 2"));
        EXPECT_EQ(host.shown[0].count, QStringLiteral("4"));
        EXPECT_EQ(host.calls.last(), QStringLiteral("focus form"));
    }
    EXPECT_EQ(quarn.grid().cell(2, 2).Resolution, 9);
    // The neighbours below and to the right keep the 4 from EditByAll, so the window did not spill
    // over its last row and column.
    EXPECT_EQ(quarn.grid().cell(3, 2).Resolution, 4);
    EXPECT_EQ(quarn.grid().cell(2, 3).Resolution, 4);

    // Wholly left of the grid: only the redraw.
    host.calls.clear();
    host.shown.clear();
    // The window covers the rows but ends at x 990, before the grid's left edge at 1000. It must
    // not be cut back to column 1 as a window that crosses the edge is.
    quarn.EditByWindow(2000, 2030, 800, 990);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("redraw") });

    // A window over the whole grid from far outside reaches its last row and column.
    host.shown.clear();
    // The answer is still OK with 9 typed, so this gives the whole grid a resolution of 9. The
    // Cancel check below counts on that value.
    quarn.EditByWindow(-1e6, 1e6, -1e6, 1e6);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].row, QStringLiteral("1 to 3"));
    EXPECT_EQ(host.shown[0].col, QStringLiteral("1 to 4"));

    // Cancel stores nothing and asks nothing.
    host.calls.clear();
    host.answer = 2;
    host.typed = QStringLiteral("50");
    quarn.EditByAll();
    EXPECT_EQ(quarn.grid().cell(1, 1).Resolution, 9);
    // No invalidation, since no resolution changed and the solution still fits; the redraw comes
    // all the same.
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("redraw") });
}

TEST_F(ModflowQuarnTest, ResolutionByCellAndByPolygon)
{
    loadGrid();
    quarn.grid().cell(2, 3).Resolution = 6;
    host.typed = QStringLiteral("12");
    quarn.EditByCell(MapPoint { 1050, 2015 });
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].row, QStringLiteral("2"));
    EXPECT_EQ(host.shown[0].col, QStringLiteral("3"));
    EXPECT_EQ(host.shown[0].count, QStringLiteral("1"));
    EXPECT_EQ(host.shown[0].resolution, QStringLiteral("6"));
    EXPECT_EQ(quarn.grid().cell(2, 3).Resolution, 12);
    // The way is armed again for the next cell.
    EXPECT_EQ(host.calls.mid(host.calls.size() - 3),
        (QStringList { QStringLiteral("selection off"), QStringLiteral("mode 1 12"), QStringLiteral("focus window") }));
    // A click beyond the grid changes nothing and asks nothing.
    host.calls.clear();
    quarn.EditByCell(MapPoint { 1200, 2015 });
    // Still the one entry from the click before; the list has not been cleared.
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(host.calls.isEmpty());

    // A triangle over the centres of row 1, columns 1 and 2 and row 2, column 1.
    host.shown.clear();
    host.calls.clear();
    host.typed = QStringLiteral("3");
    // A cell is chosen by its centre. The slanted side runs from (1001, 2011) to (1049, 2029): at
    // x 1010 it is at y 2014.4, just under the centre at 2015 of cell (2, 1); at x 1030 it is at
    // 2021.9, under the centre at 2025 of cell (1, 2) but above the one at 2015 of cell (2, 2),
    // which stays out.
    quarn.EditByPolygon({ MapPoint { 1001, 2029 }, MapPoint { 1049, 2029 }, MapPoint { 1001, 2011 } });
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].row, QStringLiteral("NA"));
    EXPECT_EQ(host.shown[0].col, QStringLiteral("NA"));
    EXPECT_EQ(host.shown[0].count, QStringLiteral("3"));
    EXPECT_EQ(quarn.grid().cell(1, 1).Resolution, 3);
    EXPECT_EQ(quarn.grid().cell(1, 2).Resolution, 3);
    EXPECT_EQ(quarn.grid().cell(2, 1).Resolution, 3);
    EXPECT_EQ(quarn.grid().cell(2, 2).Resolution, 1);
    EXPECT_EQ(host.busyView.calls, (QStringList { QStringLiteral("busy Selecting Cells..."), QStringLiteral("busy off") }));
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("invalidate 1 1"), QStringLiteral("redraw") }));

    // A polygon of one vertex chooses no cell; OK still asks about the solution.
    host.shown.clear();
    host.calls.clear();
    // The point lies right on the centre of cell (1, 1), and still no cell is chosen, as one
    // vertex encloses no area.
    quarn.EditByPolygon({ MapPoint { 1010, 2025 } });
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].row, QStringLiteral("NA"));
    EXPECT_EQ(host.shown[0].count, QStringLiteral("0"));
    EXPECT_EQ(host.calls, (QStringList { QStringLiteral("invalidate 1 1"), QStringLiteral("redraw") }));
}

TEST_F(ModflowQuarnTest, LeakageCheckAsksUntilItHasAWholeNumberOfPoints)
{
    loadGrid();
    const QString prompt = QStringLiteral(
        "Enter the number of points in both x and y direction to be used inside each cell of the selected sub-grid.");
    host.script.expectInput(prompt, QStringLiteral("abc"));
    host.script.expectInput(prompt, QStringLiteral("0"));
    // Cut down to 2 and not rounded to 3. abc and 0 are asked again, as neither gives a number of
    // at least 1.
    host.script.expectInput(prompt, QStringLiteral("2.9"));
    quarn.LeakageCheck(2005, 2025, 1010, 1030);
    EXPECT_TRUE(host.script.allPlayed());
    // y 2005 is in row 3 and 2025 in row 1, x 1010 in column 1 and 1030 in column 2; the final 2
    // is the number of points. The wait is shown once around the three questions.
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("inspect 1 1 3 2 2") });
    EXPECT_EQ(host.busyView.calls,
        (QStringList { QStringLiteral("busy Inspecting Leakage..."), QStringLiteral("busy off") }));

    host.calls.clear();
    host.busyView.calls.clear();
    // Cancel ends the asking. The wait has to be taken down on this way out too.
    host.script.expectInput(prompt, std::nullopt);
    quarn.LeakageCheck(2005, 2025, 1010, 1030);
    EXPECT_TRUE(host.script.allPlayed());
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("redraw") });
    EXPECT_EQ(host.busyView.calls,
        (QStringList { QStringLiteral("busy Inspecting Leakage..."), QStringLiteral("busy off") }));

    // A window beside the grid asks nothing.
    host.calls.clear();
    // Both y values lie below the grid's lower edge at 2000, so there is no cell to check and no
    // question is scripted.
    quarn.LeakageCheck(1000, 1500, 1010, 1030);
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("redraw") });
}

TEST_F(ModflowQuarnTest, MapModesOfTheSelectionWays)
{
    loadGrid();
    // What each way asks of the host, in order: the old selection goes first and the focus moves
    // to the map's window last. The polygon has its own entry in place of a mouse mode. 9 is no
    // known way and leaves the mouse mode as it is.
    const std::pair<int, QStringList> cases[] = {
        { 1, { QStringLiteral("selection off"), QStringLiteral("mode 1 12"), QStringLiteral("focus window") } },
        { 2, { QStringLiteral("selection off"), QStringLiteral("mode 3 13"), QStringLiteral("pointer 5"),
                 QStringLiteral("focus window") } },
        { 3, { QStringLiteral("selection off"), QStringLiteral("polygon entry"), QStringLiteral("focus window") } },
        { 5, { QStringLiteral("selection off"), QStringLiteral("mode 1 16"), QStringLiteral("pointer 2"),
                 QStringLiteral("focus window") } },
        { 9, { QStringLiteral("selection off"), QStringLiteral("focus window") } },
    };
    for (const auto &[type, calls] : cases) {
        host.calls.clear();
        quarn.CellSelect(type);
        EXPECT_EQ(host.calls, calls) << type;
    }
    host.calls.clear();
    host.shown.clear();
    // This way needs no click on the map, so the resolution dialog opens during the call.
    quarn.CellSelect(4); // all cells at once
    EXPECT_EQ(host.shown.size(), 1u);
    host.calls.clear();
    quarn.Select();
    // The same mode that way 5 sets above.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("mode 1 16")));
}

TEST_F(ModflowQuarnTest, TheGridIsDrawnAsItsRowAndColumnLines)
{
    ScriptedPrompter prompter;
    VGraphGDI gdi { prompter };
    PictureBox picture { QSize(400, 400) };
    // Left, right, top, bottom. The grid, x 1000 to 1060 and y 2000 to 2030, lies inside with room
    // on all sides, so its outer lines are on the picture too.
    WorldWindow window { 950, 1150, 2100, 1950 };
    ASSERT_EQ(gdi.vgGDIInitObject(picture, window, false, 0), 0);
    // Has to be set before the load, because it is the load that draws the grid here.
    host.gdi = &gdi;
    write(QStringLiteral("model.del"), "2 10 20\n3 20 20 20\n1000\n2000\n");
    host.script.expectMessage(QString(), QStringLiteral("model.vlk not found."));
    quarn.LoadGrid(path(QStringLiteral("model.del")));
    picture.endPainting();
    // Reads the pixel at a point given in world coordinates and masks off the alpha byte, so that
    // only the colour is compared.
    auto at = [&](double x, double y) { return picture.image().pixel(gdi.vgGDIWorldToDevice(x, y)) & 0xFFFFFFu; };
    const QRgb line = qRgb(162, 154, 157) & 0xFFFFFFu;
    // Row 1, 10 high, is at the top, so the row lines are at 2000, 2020 and 2030. They are probed
    // at x 1030, halfway between two column lines, and the column lines between row lines, so that
    // a hit cannot come from a line of the other kind.
    for (const auto &[x, y] : { std::pair { 1030.0, 2000.0 }, std::pair { 1030.0, 2020.0 }, std::pair { 1030.0, 2030.0 },
             std::pair { 1000.0, 2010.0 }, std::pair { 1020.0, 2010.0 }, std::pair { 1060.0, 2025.0 } })
        EXPECT_EQ(at(x, y), line) << x << " " << y;
    // Inside cell (2, 1). With the rows counted from the bottom there would be a row line at y
    // 2010, and this check would fail.
    EXPECT_NE(at(1010, 2010), line);
    EXPECT_GE(host.pictureRefreshes, 1);

    // A highlighted cell: filled red, outlined black.
    quarn.DrawCell(gdi, 1, 2, 0, 12);
    picture.endPainting();
    // The centre of cell (1, 2), x 1020 to 1040 and y 2020 to 2030, well away from the outline, so
    // the fill is what is read.
    EXPECT_EQ(at(1030, 2025), 0xFF0000u);
}

} // namespace
} // namespace quarn
