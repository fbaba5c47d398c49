// The Surfer grid export: the solver's grid with its ranges in world
// coordinates, read back by GDAL; the command's boxes and its refusal of a
// missing grid.

#include "export/cad/CadExports.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "export/cad/ExportFileChoice.h"

#include "CadTestSupport.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Checks the grid export at two levels, on files in a temporary folder that each test gets anew.
// The GridExport tests call writeWorldGrid directly and compare its output byte for byte, through
// GDAL, or by the error it throws. The GridCommand tests run ToolsExportGrid on a prepared model,
// with every box and file choice scripted beforehand in the order expected. They then look at the
// boxes played, the folder entries asked for and the files left on disk.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from the function it stands in, which must therefore return void. The
    // calling test goes on after a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing output shows up as a failed
    // comparison with the expected text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The grid as the solver writes it: 3 columns, 2 rows, model x 0 to 50, y 0 to 20.
const QByteArray kGrid = "DSAA\r\n3 2\r\n0 50\r\n0 20\r\n1.5 6.25\r\n1.5 2 3\r\n4 5 6.25\r\n";

// The folder is made for each test and deleted with the fixture, so the same file names can be
// used in every test.
class GridExport : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(GridExport, RangesBecomeWorldCoordinatesAndTheValuesAreCopiedUnchanged)
{
    writeBytes(path("BASE.GRD"), kGrid);
    // With a scale of 1 only the origin is added: x 0 to 50 becomes 100 to 150, and y 0 to 20
    // becomes 200 to 220. The range of the grid values and the rows are not lengths on the map, so
    // they pass through as they are.
    writeWorldGrid(path("BASE.GRD"), path("out.grd"), ModelFrame{1.0, MapPoint{100, 200}});
    EXPECT_EQ(readBytes(path("out.grd")), QByteArray("DSAA\r\n"
                                                     " 3             2 \r\n"
                                                     "  100.00  150.00\r\n"
                                                     "  200.00  220.00\r\n"
                                                     "1.5 6.25\r\n1.5 2 3\r\n4 5 6.25\r\n"));

    // Feet of computation over a metre map: model lengths / 0.3048; the other
    // separators of the numbers; lines of LF only become CR LF.
    writeBytes(path("BASE.GRD"), "DSAA\n3,2\n-30.48,  304.8\n0 3048 extra\nrest\n");
    // A model length is divided by the frame's scale, then the origin is added: -30.48 / (1 /
    // 0.3048) = -9.2903, less 0.004 gives -9.29, and 304.8 gives 92.903 - 0.004 = 92.90. In y,
    // 3048 becomes 929.03, and the word after the second number is dropped.
    writeWorldGrid(path("BASE.GRD"), path("out.grd"), ModelFrame{1 / 0.3048, MapPoint{-0.004, 0}});
    EXPECT_EQ(readBytes(path("out.grd")), QByteArray("DSAA\r\n"
                                                     " 3             2 \r\n"
                                                     "  -9.29  92.90\r\n"
                                                     "  0.00  929.03\r\n"
                                                     "rest\r\n"));
}

TEST_F(GridExport, GdalReadsTheCornersInWorldCoordinates)
{
    writeBytes(path("BASE.GRD"), kGrid);
    writeWorldGrid(path("BASE.GRD"), path("out.grd"), ModelFrame{1.0, MapPoint{1000, 2000}});
    const ProgramRun info = runProgram(QStringLiteral("gdalinfo"), {path("out.grd")});
    // The remaining checks read the program's output, so they make no sense if it did not run
    // through.
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QLatin1String("Driver: GSAG/Golden Software ASCII Grid"))) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QLatin1String("Size is 3, 2")));
    // Nodes from x 1000 to 1050 every 25 and y 2000 to 2020: cells reach half a step beyond.
    const auto corner = [&](const char *name) {
        // The two groups capture the x and y that gdalinfo prints in parentheses after a corner's
        // name.
        const QRegularExpression re(QLatin1String(name) + QStringLiteral("\\s*\\(\\s*([-0-9.]+),\\s*([-0-9.]+)\\)"));
        const QRegularExpressionMatch m = re.match(info.output);
        // This has to be EXPECT, because ASSERT contains a plain return and the lambda returns a
        // pair. Without a match both captures are empty and the corner comes out as 0, 0.
        EXPECT_TRUE(m.hasMatch()) << name;
        return std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()};
    };
    // Three columns over 50 give a step of 25 and a half step of 12.5, hence 987.5 and 1062.5. Two
    // rows over 20 give a step of 20 and a half step of 10, hence 1990 and 2030.
    EXPECT_EQ(corner("Upper Left"), (std::pair{987.5, 2030.0}));
    EXPECT_EQ(corner("Lower Right"), (std::pair{1062.5, 1990.0}));
}

TEST_F(GridExport, AShortOrOversizedGridFails)
{
    // The text stops after the x range, so reading the y range meets the end of the file, which is
    // error 62.
    writeBytes(path("a.grd"), "DSAA\r\n3 2\r\n0 50\r\n");
    try {
        writeWorldGrid(path("a.grd"), path("out.grd"), ModelFrame{});
        ADD_FAILURE() << "a grid without its y range";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 62);
    }
    // Here the header is complete and only the count is out of range: 40000 does not fit in 16
    // signed bits, which gives the overflow error 6.
    writeBytes(path("a.grd"), "DSAA\r\n40000 2\r\n0 50\r\n0 1\r\n");
    try {
        writeWorldGrid(path("a.grd"), path("out.grd"), ModelFrame{});
        ADD_FAILURE() << "a column count beyond 32,767";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    // Both refusals wrote towards the same name, and neither may leave a file behind.
    EXPECT_FALSE(QFileInfo::exists(path("out.grd")));
}

// Keeps the export folders in memory. One folder serves every entry: record() replaces it and
// folder() returns it whatever entry is asked for, while `read` logs the entries in order so that
// a test can tell how often the command asked.
class Folders : public ExportFolders
{
public:
    QString folder(const QString &entry) override
    {
        read << entry;
        return start;
    }
    void record(const QString &, const QString &folder) override { start = folder; }
    QString start = QStringLiteral("/grids/");
    QStringList read;
};

// Gives BusyBox a view to talk to without opening a window.
class NoBusyView : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

class GridCommand : public GridExport
{
protected:
    void SetUp() override
    {
        // The folder ends in a separator and the name has no extension, so together they lead to
        // the grid file valley.grd that the tests put in place.
        model.solutionFolder = dir.path() + QLatin1Char('/');
        model.solutionName = QStringLiteral("valley");
        model.frame = ModelFrame{1.0, MapPoint{100, 200}};
        // Quantity 5 is "Drawdowns", the name the information box is expected to show.
        model.contourType = 5;
    }
    QString infoText(const QString &name) const
    {
        return QStringLiteral("A Surfer Grid file will be written with the\rcurrent contour grid data: ") + name;
    }
    QString failureText(const QString &description) const
    {
        return QStringLiteral("Unhandled error in ToolsExportGrid\rQUARN may have become unstable.  For best results, "
                              "exit QUARN and restart\rIf the problem persists, contact the authors\r") +
               description;
    }

    CadExportModel model;
    ScriptedPrompter prompter;
    Folders folders;
    NoBusyView view;
    // Members are initialised in the order of their declaration, so busy must stay below view and
    // prompter, and services below everything it is built from.
    BusyBox busy{view, prompter};
    CadExportServices services{prompter, busy, folders, nullptr, {}};
};

TEST_F(GridCommand, NamesTheQuantityAsksForTheFileAndReportsCompletion)
{
    // The model's name is in small letters and the file's in capitals; the export has to find it
    // all the same, even where the file system tells them apart.
    writeBytes(path("VALLEY.GRD"), kGrid);
    writeBytes(path("out.grd"), "old");
    prompter.expectMessage(QStringLiteral("Grid Export"), infoText(QStringLiteral("Drawdowns")), MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    prompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Grid File"), path("out.grd"));
    // Answering No must lead back to the file choice, not end the command, so a second choice is
    // scripted next.
    prompter.expectMessage(QStringLiteral("File Exists"), fileExistsText(path("out.grd")), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::No);
    prompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Grid File"), path("new.grd"));
    prompter.expectMessage(QStringLiteral("Export Complete"), QStringLiteral("Grid file export is complete"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsExportGrid(services, model);
    EXPECT_TRUE(prompter.allPlayed());
    // The folder is looked up again for each of the two file choices, not once for the command.
    EXPECT_EQ(folders.read, (QStringList{"Default Export Grid path", "Default Export Grid path"}));
    EXPECT_EQ(prompter.records()[1].file.startFolder, "/grids/");
    EXPECT_EQ(prompter.records()[1].file.filter, "Grid Format Files|*.GRD");
    EXPECT_EQ(prompter.records()[1].file.defaultExtension, "GRD");
    // Records 1 and 3 are the two file choices. The second starts in the folder of the first, so
    // that folder was remembered although the file in it was then refused.
    EXPECT_EQ(prompter.records()[3].file.startFolder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(readBytes(path("out.grd")), "old");
    EXPECT_TRUE(readBytes(path("new.grd")).startsWith("DSAA\r\n 3             2 \r\n  100.00  150.00\r\n"));
}

TEST_F(GridCommand, EveryQuantityHasItsNameAndNoneLeavesItEmpty)
{
    // The position in this list is the quantity's number, so the order is part of what is checked.
    const char *names[] = {"Heads", "Potentials", "Discharge", "Interface", "Stream Functions", "Drawdowns"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gridQuantityName(i), QString::fromLatin1(names[i]));
    writeBytes(path("valley.grd"), kGrid);
    // With no quantity the name is empty, and the information box still appears, its text ending
    // after the colon.
    model.contourType = -1;
    prompter.expectMessage(QStringLiteral("Grid Export"), infoText(QString()), MsgButtons::Ok, MsgIcon::Information,
                           MsgAnswer::Ok);
    // An empty path means the choice was cancelled. No further box is scripted, so a completion
    // message after it would fail the test.
    prompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Grid File"), QString()); // Cancel: silently
    ToolsExportGrid(services, model);
    EXPECT_TRUE(prompter.allPlayed());
}

TEST_F(GridCommand, WithoutAGridOfTheLastRunItSaysSoAndWritesNothing)
{
    writeBytes(path("out.grd"), "the user's grid");
    prompter.expectMessage(QStringLiteral("Can't Export"), QStringLiteral("No grid of the last run to be exported"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ToolsExportGrid(services, model);
    EXPECT_TRUE(prompter.allPlayed());
    // The refusal comes before any folder is looked up, so no file choice is reached either.
    EXPECT_TRUE(folders.read.isEmpty());
    EXPECT_EQ(readBytes(path("out.grd")), "the user's grid");
}

// After another solver's run the grid there is quarn1's, not the solution's.
TEST_F(GridCommand, AnotherSolversSolutionHasNoGridToExport)
{
    // A grid is in place this time, so the refusal can only come from the alternativeSolution flag
    // set below.
    writeBytes(path("valley.grd"), kGrid);
    writeBytes(path("out.grd"), "the user's grid");
    model.alternativeSolution = true;
    prompter.expectMessage(QStringLiteral("Can't Export"), QStringLiteral("No grid of the last run to be exported"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ToolsExportGrid(services, model);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(folders.read.isEmpty());
    EXPECT_EQ(readBytes(path("out.grd")), "the user's grid");
}

TEST_F(GridCommand, AFileThatCannotBeWrittenIsSaidInTheIoErrorBox)
{
    // A missing folder, a folder closed to writing, and (where a small disk
    // can be made: as root) a full disk.
    writeBytes(path("valley.grd"), kGrid);
    const QString closed = path("closed");
    ASSERT_TRUE(QDir().mkpath(closed));
    // Reading and entering the folder stay allowed; only the right to create files in it is taken
    // away.
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    struct Case
    {
        QString target;
        QString text;
    };
    std::vector<Case> cases = {
        {path("missing/out.grd"), QStringLiteral("Internal error 76 occurred during grid file export\rPath not found")},
        {closed + QStringLiteral("/out.grd"),
         QStringLiteral("Internal error 75 occurred during grid file export\rPath/File access error (the folder ") +
             closed + QStringLiteral(" cannot be written)")},
    };
    // A grid larger than the disk it is written to.
    const QString disk = path("disk");
    QDir().mkpath(disk);
    // The && keeps mount from being tried by an ordinary user. If mount fails, as it may in a
    // container, the full-disk case is left out and the other two still run.
    const bool mounted = ::getuid() == 0 &&
                         QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                     QStringLiteral("-o"), QStringLiteral("size=64k"),
                                                                     QStringLiteral("tmpfs"), disk}) == 0;
    if (mounted) {
        QByteArray big = kGrid;
        // Each line is 17 bytes, so 20000 of them make 340,000 bytes, well over the 65,536 of the
        // small disk.
        for (int i = 0; i < 20000; ++i)
            big += "1.5 2.5 3.5 4.5\r\n";
        // This replaces the grid before the loop starts, so the first two cases export the large
        // one as well.
        writeBytes(path("valley.grd"), big);
        cases.push_back({disk + QStringLiteral("/out.grd"),
                         QStringLiteral("Internal error 61 occurred during grid file export\rDisk full")});
    }
    for (const Case &c : cases) {
        prompter.expectMessage(QStringLiteral("Grid Export"), infoText(QStringLiteral("Drawdowns")), MsgButtons::Ok,
                               MsgIcon::Information, MsgAnswer::Ok);
        prompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Grid File"), c.target);
        prompter.expectMessage(QStringLiteral("I/O Error"), c.text, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        ToolsExportGrid(services, model);
        // The target must not exist afterwards, which for the full disk means that a partly
        // written file is gone again.
        EXPECT_FALSE(QFileInfo::exists(c.target)) << c.target.toStdString();
    }
    EXPECT_TRUE(prompter.allPlayed());
    // The disk is released before the fixture deletes the temporary folder that contains its mount
    // point.
    if (mounted)
        QProcess::execute(QStringLiteral("umount"), {disk});
    // Gives the owner the right to write back, so that the folder is an ordinary one again when
    // the temporary folder is cleared away.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
