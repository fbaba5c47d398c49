// The Surfer boundary-line files of the four kinds, read back by a small
// reader of the format; their value forms; long lines; failures.

#include "export/cad/CadExports.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "export/cad/ExportFileChoice.h"
#include "export/cad/VectorExport.h"

#include "CadTestSupport.h"
#include "ScriptedPrompter.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Opening for writing only empties a file that is already there, so a test can call this again for
// the next input. The file is closed when the helper returns, which puts the text on disk before
// an export reads it. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
}

// A boundary-line file as Surfer reads it: blocks of a count line and that
// many point lines of numbers.
struct Block
{
    int count = 0;
    std::vector<std::vector<double>> points;
};

// Only the first item of a count line is used, so both "2   1" and " 5 1" give their count. A
// block that promises more points than the file holds gets empty points for the missing ones,
// which the callers' comparisons then show.
std::vector<Block> readBln(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = crlfLines(file.readAll());
    std::vector<Block> blocks;
    for (qsizetype i = 0; i < lines.size();) {
        Block b;
        b.count = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0).toInt();
        for (int k = 0; k < b.count; ++k) {
            std::vector<double> values;
            for (const QString &v : lines.value(i + 1 + k).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                values.push_back(v.toDouble());
            b.points.push_back(values);
        }
        i += 1 + b.count;
        blocks.push_back(b);
    }
    return blocks;
}

// Two items of a printed line: the second starts at the first print zone
// (columns 15, 29, ...) after the first item's end.
QString zones(const char *first, const char *second)
{
    const QString a = QString::fromLatin1(first);
    // The zones are 14 wide and the second item starts in the first zone after the end of the
    // first. " 95 " has 4 characters, is padded to 14 and puts the second item at column 15; "
    // 123456789012.5 " has 16, is padded to 28 and puts it at column 29. An item of exactly 14 is
    // padded to 28 as well.
    return a.leftJustified((a.size() / 14 + 1) * 14, QLatin1Char(' ')) + QString::fromLatin1(second);
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return crlfLines(file.readAll());
}

// Each test gets a project of its own, a model that points into it and a prompter that is told
// beforehand which boxes to expect. The project is declared before the model because the model
// holds a pointer to its database, and members are destroyed in reverse order.
class BlnExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.database = &project.db();
        model.solutionFolder = project.folder();
        model.solutionName = QStringLiteral("valley");
        model.validSolution = true;
        // Scale 1 and origin (1000, 2000): a run file's point (1, 2) is expected as (1001, 2002).
        // Wells, strings and protection areas are expected at the coordinates they were given, so
        // a shift applied to the wrong kind of data would show.
        model.frame = ModelFrame{1.0, MapPoint{1000, 2000}};
        out = project.folder() + QStringLiteral("out.bln");
    }
    QString run(const QString &name) const { return project.folder() + name; }
    // The box is queued before the export runs, since the prompter has to know it when it is
    // asked; allPlayed() then proves that it really came up. The input for the mode must be in
    // place before the call.
    void expectWritten(int mode)
    {
        prompter.expectMessage(QStringLiteral("Export Complete"), out + QStringLiteral(" has been written."),
                               MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
        EXPECT_TRUE(writeBlnFile(mode, out, model, prompter));
        EXPECT_TRUE(prompter.allPlayed());
    }
    // Only queues the box; the caller runs the export and checks its result. The lines of the text
    // are parted by a bare carriage return, and an empty secondLine leaves out that line together
    // with its return.
    void expectFailure(const QString &secondLine, const QString &description)
    {
        prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                               QStringLiteral("Unhandled error in ToolsExportBLN\r") +
                                   (secondLine.isEmpty() ? QString() : secondLine + QLatin1Char('\r')) +
                                   QStringLiteral("QUARN may have become unstable.  For best results, exit QUARN "
                                                  "and restart\rIf the problem persists, contact the authors\r") +
                                   description,
                               MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    }

    ExportProject project;
    CadExportModel model;
    ScriptedPrompter prompter;
    QString out;
};

// Seven significant digits where they give the value back, else its fifteen
// without the zeros that end them: a UTM northing keeps its centimetres.
TEST(BlnValueForms, CountAndExponentForms)
{
    // The space at the end belongs to every one of these forms, so the items of a line can be
    // joined without a separator.
    EXPECT_EQ(blnCountForm(12), "12 ");
    EXPECT_EQ(blnEForm(12.5), "1.250000e+01 ");
    EXPECT_EQ(blnEForm(0), "0.000000e+00 ");
    // Seven digits would give -1.234568e-04, which does not read back as the value, so the
    // fifteen-digit form is taken: -1.23456780000000e-04, less its closing zeros.
    EXPECT_EQ(blnEForm(-0.00012345678), "-1.2345678e-04 ");
    EXPECT_EQ(blnEForm(1e123), "1.000000e+123 ");
    // Seven digits would stop at 4.500123e+06 and lose the .45. The next value, 512345.1, has
    // exactly seven digits and stays in the short form.
    EXPECT_EQ(blnEForm(4500123.45), "4.50012345e+06 ");
    EXPECT_EQ(blnEForm(512345.1), "5.123451e+05 ");
    // No zeros end the fifteen digits here, so all of them stay.
    EXPECT_EQ(blnEForm(1.0 / 3.0), "3.33333333333333e-01 ");
}

TEST_F(BlnExport, ContourLinesOfTwoPointsOrMoreKeepEveryPointTheLastLineIncluded)
{
    // The name differs in case from the solution name "valley", and the export must find the file
    // all the same. Level 10 has one point and level 12 none, so neither makes a block. Level 13
    // ends with the file instead of with another LEVEL line, and its last point must still be
    // counted.
    writeText(run(QStringLiteral("Valley.CTR")),
              QStringLiteral("LEVEL 10\r\n"
                             "          +12.340000    -20.060000\r\n"
                             "LEVEL 11\r\n"
                             "          +1.000000     +2.000000\r\n"
                             "          +3.000000     +4.000000\r\n"
                             "LEVEL 12\r\n"
                             "LEVEL 13\r\n"
                             "          +5.000000     +6.000000\r\n"
                             "          +7.500000     +8.000000")); // no line end after the last point
    expectWritten(0);
    EXPECT_EQ(fileLines(out), (QStringList{"2   1", "1.001000e+03 2.002000e+03 ", "1.003000e+03 2.004000e+03 ",
                                           "2   1", "1.005000e+03 2.006000e+03 ", "1.007500e+03 2.008000e+03 "}));
}

TEST_F(BlnExport, ALineOfMoreThan32767PointsIsWrittenWhole)
{
    QString ctr = QStringLiteral("LEVEL 1\r\n");
    // More than a signed 16-bit count can hold, so a counter of that width would break here.
    const int points = 40000;
    for (int i = 0; i < points; ++i)
        ctr += QStringLiteral("      %1 %2\r\n").arg(i).arg(-i);
    writeText(run(QStringLiteral("valley.ctr")), ctr);
    expectWritten(0);
    const std::vector<Block> blocks = readBln(out);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].count, points);
    ASSERT_EQ(blocks[0].points.size(), std::size_t(points));
    // Point i is (i, -i) in the run file and (1000 + i, 2000 - i) after the shift. The last one
    // has i = 39999 and must come back as (40999, -37999), which shows that nothing was cut from
    // the end.
    EXPECT_EQ(blocks[0].points.back(), (std::vector<double>{1000.0 + points - 1, 2000.0 - points + 1}));
}

TEST_F(BlnExport, PathsStartAtTheirStartLineAndCarryElevations)
{
    // The first path takes its first point from the START line and its second from the line below,
    // which makes a block of two. The second path has only its START point and is left out, as a
    // contour line of one point is. X and Y are shifted by the origin, while the elevations 30 and
    // 31 stay as they are.
    writeText(run(QStringLiteral("valley.pth")),
              QStringLiteral("START 1 2 30 0 0\r\n"
                             "      3 4 31 1 1\r\n"
                             "END   forward\r\n"
                             "START 5 6 32 0 0\r\n"
                             "END   forward\r\n"));
    expectWritten(1);
    EXPECT_EQ(fileLines(out), (QStringList{"2   1", "1.001000e+03 2.002000e+03 3.000000e+01 ",
                                           "1.003000e+03 2.004000e+03 3.100000e+01 "}));
}

// After another solver's run the contour and path files there are quarn1's.
TEST_F(BlnExport, AnotherSolversSolutionHasNoContoursOrPathsToExport)
{
    // Both files hold lines long enough to export, so a refusal can come only from the
    // alternativeSolution flag set below and not from missing data.
    writeText(run(QStringLiteral("valley.ctr")), QStringLiteral("LEVEL 15.5\r\n  +12.34  -20.06\r\n  +13.00  +21.00\r\n"));
    writeText(run(QStringLiteral("valley.pth")), QStringLiteral("START 1 2 3\r\n 1 2 3\r\n 4 5 6\r\nEND\r\n"));
    model.alternativeSolution = true;
    for (const auto &[mode, text] : {std::pair{0, "No Contours to be exported"}, std::pair{1, "No pathlines to be exported"}}) {
        prompter.expectMessage(QStringLiteral("Can't export"), QString::fromLatin1(text), MsgButtons::Ok,
                               MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(writeBlnFile(mode, out, model, prompter));
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_FALSE(QFileInfo::exists(out)) << mode;
    }
}

TEST_F(BlnExport, ProtectionAreasAreClosedAndNoneIsRefusedWithoutAFile)
{
    prompter.expectMessage(QStringLiteral("Can't Export"), QStringLiteral("No capture zones"), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    // The project has no protection areas yet, so the export must stop at the message and not
    // create the file.
    EXPECT_FALSE(writeBlnFile(2, out, model, prompter));
    EXPECT_FALSE(QFileInfo::exists(out));

    // An area of one point is closed by repeating it, which gives a block of 2. The empty area
    // below gives no block at all.
    project.capzone({{5, 6}});
    project.capzone({});
    project.capzone({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-1.5, 5}});
    expectWritten(2);
    const QStringList lines = fileLines(out);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{" 2  1", "5.000000e+00 6.000000e+00 ", "5.000000e+00 6.000000e+00 "}));
    EXPECT_EQ(lines[3], " 6  1");
    EXPECT_EQ(lines[8], "-1.500000e+00 5.000000e+00 ");
    EXPECT_EQ(lines[9], "0.000000e+00 0.000000e+00 ");
    EXPECT_EQ(lines.size(), 10);
}

TEST_F(BlnExport, ElementsAreWellSquaresStringsBarriersAndInhomogeneitiesInPrintZones)
{
    // The elements are added in another order than they are expected in the file: wells,
    // line-sinks, barriers, then inhomogeneities. The order therefore comes from the export and
    // not from the order of entry.
    project.well(100, 200);
    project.inhomogeneity({{0, 0}, {1, 0}, {1, 1}});
    project.barrier({{7, 7}, {8, 8}}, 2); // any Closed but 0 closes it
    project.barrier({{9, 9}, {10.25, 10}}, 0);
    project.linesink({{1, 2}, {123456789012.5, -3}});
    project.linesink({});
    expectWritten(3);
    // The well at (100, 200) becomes a square 5 units to each side, from (95, 195) round and back,
    // hence 5 points. The barrier with Closed 2 and the inhomogeneity repeat their first point, so
    // their counts are one above their vertices; the open barrier keeps its 2. The line-sink
    // string without vertices leaves no block. The well's count line is plain, while the others
    // put their 1 in the second print zone.
    EXPECT_EQ(fileLines(out),
              (QStringList{" 5 1", zones(" 95 ", " 195 "), zones(" 95 ", " 205 "), zones(" 105 ", " 205 "),
                           zones(" 105 ", " 195 "), zones(" 95 ", " 195 "),
                           zones(" 2 ", "1"), zones(" 1 ", " 2 "), zones(" 123456789012.5 ", "-3 "),
                           zones(" 3 ", "1"), zones(" 7 ", " 7 "), zones(" 8 ", " 8 "), zones(" 7 ", " 7 "),
                           zones(" 2 ", "1"), zones(" 9 ", " 9 "), zones(" 10.25 ", " 10 "),
                           zones(" 4 ", "1"), zones(" 0 ", " 0 "), zones(" 1 ", " 0 "), zones(" 1 ", " 1 "),
                           zones(" 0 ", " 0 ")}));
    // And as a reader takes it.
    const std::vector<Block> blocks = readBln(out);
    // One well, one line-sink string, two barriers and one inhomogeneity. Point 2 of the square is
    // the corner diagonally across from its start.
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].points[2], (std::vector<double>{105, 205}));
}

TEST_F(BlnExport, ARunFileThatStopsTheReadingNamesItsLine)
{
    struct Case
    {
        const char *text;
        qint64 line;
        const char *description;
    };
    for (const Case &c : {Case{"      1 2\r\n", 1, "Bad file name or number"},
                          Case{"LEVEL 1\r\n      1 2\r\n\r\n", 3, "Subscript out of range"},
                          Case{"LEVEL 1\r\n      7\r\n", 2, "Subscript out of range"}}) {
        writeText(run(QStringLiteral("valley.ctr")), QString::fromLatin1(c.text));
        expectFailure(QStringLiteral("The error occured at or before reading line ") + QString::number(c.line),
                      QString::fromLatin1(c.description));
        EXPECT_FALSE(writeBlnFile(0, out, model, prompter));
        EXPECT_FALSE(QFileInfo::exists(out)) << c.text;
    }
    EXPECT_TRUE(prompter.allPlayed());

    // No run file: the I/O box.
    QFile::remove(run(QStringLiteral("valley.ctr")));
    // A missing run file gets the I/O box with its own error number, not the unhandled-error box
    // of the cases above.
    prompter.expectMessage(QStringLiteral("I/O Error"),
                           QStringLiteral("Internal error 53 occurred during boundary line file export\rFile not found"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(writeBlnFile(0, out, model, prompter));
}

TEST_F(BlnExport, AFileThatCannotBeCreatedIsSaidInTheIoErrorBox)
{
    // A folder closed to writing (held to its permission bits whoever runs)
    // and one that is missing, for the elements and the protection areas.
    project.well(100, 200);
    // Mode 2 needs at least one area here; without it the export would stop at "No capture zones"
    // and never reach the file error.
    project.capzone({{1, 1}, {2, 2}});
    const QString closed = project.folder() + QStringLiteral("closed");
    ASSERT_TRUE(QDir().mkpath(closed));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    struct Case
    {
        int mode;
        QString path;
        QString text;
    };
    // A folder that exists but refuses writing gives error 75 and is named in the text; a folder
    // that does not exist gives error 76 without a name.
    const Case cases[] = {
        {3, closed + QStringLiteral("/out.bln"),
         QStringLiteral("Internal error 75 occurred during boundary line file export\rPath/File access error (the "
                        "folder ") + closed + QStringLiteral(" cannot be written)")},
        {2, closed + QStringLiteral("/out.bln"),
         QStringLiteral("Internal error 75 occurred during boundary line file export\rPath/File access error (the "
                        "folder ") + closed + QStringLiteral(" cannot be written)")},
        {3, project.folder() + QStringLiteral("gone/out.bln"),
         QStringLiteral("Internal error 76 occurred during boundary line file export\rPath not found")},
    };
    for (const Case &c : cases) {
        prompter.expectMessage(QStringLiteral("I/O Error"), c.text, MsgButtons::Ok, MsgIcon::Exclamation,
                               MsgAnswer::Ok);
        EXPECT_FALSE(writeBlnFile(c.mode, c.path, model, prompter)) << c.mode;
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
    EXPECT_TRUE(prompter.allPlayed());
    // The owner's write bit is put back so that whatever later clears the project's folder does
    // not meet a closed one.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A disk that runs full is said in the box of the export's other I/O
// failures, for contour lines, paths and elements alike; nothing is left on it.
TEST_F(BlnExport, AFullDiskIsSaidToBeFull)
{
    SmallDisk disk(project.folder() + QStringLiteral("disk"), QStringLiteral("4k"));
    // A machine where the disk cannot be mounted skips the test instead of failing it.
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be made here";
    QString ctr = QStringLiteral("LEVEL 1\r\n");
    QString pth = QStringLiteral("START 1 2 30 0 0\r\n");
    // A point line with its line end takes about 28 bytes, so 1000 of them need some 28 kB, far
    // more than the 4k disk holds.
    for (int i = 0; i < 1000; ++i) {
        ctr += QStringLiteral("      %1 %2\r\n").arg(i).arg(-i);
        pth += QStringLiteral("      %1 %2 30 1 1\r\n").arg(i).arg(-i);
    }
    writeText(run(QStringLiteral("valley.ctr")), ctr);
    writeText(run(QStringLiteral("valley.pth")), pth + QStringLiteral("END   forward\r\n"));
    for (int i = 0; i < 40; ++i) // 7 kB of well squares
        project.well(100 + i, 200);
    // Only the output goes to the small disk. The run files stay in the project folder, so reading
    // them is not affected by the lack of space.
    out = disk.path(QStringLiteral("out.bln"));
    for (const int mode : {0, 1, 3}) {
        prompter.expectMessage(QStringLiteral("I/O Error"),
                               QStringLiteral("Internal error 61 occurred during boundary line file export\rDisk full"),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(writeBlnFile(mode, out, model, prompter)) << mode;
        EXPECT_TRUE(prompter.allPlayed()) << mode;
        // Hidden files are listed too, so a leftover temporary file would be found. The empty disk
        // is also what gives the next mode the same start.
        EXPECT_EQ(QDir(disk.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << mode;
    }
}

TEST_F(BlnExport, NumbersKeepThePointUnderAGermanLocale)
{
    project.well(0.5, 1.25);
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied because setlocale may overwrite the storage behind its pointer on the
    // next call.
    const std::string saved = previous ? previous : "C";
    // Where the locale is not installed the call returns null and changes nothing; the test then
    // still covers Qt's default locale, which is set on the next line.
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where the machine has it
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    writeText(run(QStringLiteral("valley.ctr")), QStringLiteral("LEVEL 1\r\n      0.5 1.5\r\n      2 3\r\n"));
    expectWritten(0);
    EXPECT_EQ(fileLines(out)[1], "1.000500e+03 2.001500e+03 ");
    expectWritten(3);
    // The square's first corner is (0.5 - 5, 1.25 - 5). A minus sign takes the place of the
    // leading space that a positive number has.
    EXPECT_EQ(fileLines(out)[1], zones("-4.5 ", "-3.75 "));
    // Both locales belong to the whole process, so they are put back for the tests that follow.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
}

// Stands in for the option window: it answers with result 1 and mode 3, the elements, and notes
// each file mode it is set to.
class Chooser : public VectorExportChooser
{
public:
    void setSolutionOptionsEnabled(bool) override { ADD_FAILURE() << "only the DXF export sets them"; }
    void setFileMode(const QString &fileMode) override { modes << fileMode; }
    int result() const override { return 1; }
    int mode() const override { return 3; }
    QStringList modes;
};

class Folders : public ExportFolders
{
public:
    // Only the BLN entry has a folder. A command that asked for another entry would get an empty
    // string and fail the check of the start folder.
    QString folder(const QString &entry) override { return entry == QLatin1String("Default Export BLN path") ? start : QString(); }
    void record(const QString &, const QString &folder) override { start = folder; }
    QString start = QStringLiteral("/somewhere/");
};

// Showing and hiding go into one list, so their order and number can be checked together.
class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int) override { calls << QStringLiteral("show ") + text; }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

TEST_F(BlnExport, TheCommandAsksInItsBlnModeAndKeepsTheOldFileUntilTheNewOneIsComplete)
{
    project.well(0, 0);
    // The old file is what makes the command ask whether to overwrite; without it the "File
    // Exists" box queued below would stay unplayed.
    writeText(out, QStringLiteral("old"));
    Chooser chooser;
    Folders folders;
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    CadExportServices services{prompter, busy, folders, &chooser, {}};
    prompter.expectSaveFile(QStringLiteral("Write SURFER(tm) Boundary Line File"), out);
    prompter.expectMessage(QStringLiteral("File Exists"), fileExistsText(out), MsgButtons::YesNo,
                           MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Export Complete"), out + QStringLiteral(" has been written."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsExportBLN(services, model);
    EXPECT_EQ(chooser.modes, QStringList{"BLN"});
    EXPECT_EQ(prompter.records()[0].file.startFolder, "/somewhere/");
    EXPECT_EQ(prompter.records()[0].file.filter, "Boundary Line Files|*.BLN");
    EXPECT_EQ(prompter.records()[0].file.defaultExtension, "BLN");
    // The folder of the chosen file has replaced "/somewhere/" as the remembered one, with the
    // closing slash that project.folder() has.
    EXPECT_EQ(folders.start, project.folder());
    EXPECT_EQ(fileLines(out)[0], " 5 1");
    // The writing of the blocks stands under the busy box, as the DXF export's does.
    EXPECT_EQ(view.calls, (QStringList{"show Exporting...", "hide"}));
}

} // namespace
