// The cell-centre extraction run: its command file, its questions and
// failure paths with a stand-in solver, and the whole road with the real
// solver on a rotated 10 x 12 x 2 grid, whose extracted heads must be the
// solver's own point heads at centres worked out here independently.
#include "../../solver/run/RunFixture.h"

#include "base/NumberFormat.h"
#include "base/TextHelpers.h"
#include "modflow/extract/GridApplyElements.h"
#include "modflow/extract/GridDialogValues.h"
#include "modflow/extract/GridExtractReader.h"
#include "modflow/extract/GridRunQuarn.h"
#include "platform/ProgramFolder.h"
#include "solver/run/RunFiles.h"

#include <QDir>
#include <QProcess>

#include <cmath>

using namespace quarn;
using namespace quarn::test;

namespace {

// 2 rows of 50 and 3 columns of 25 with the corner at (1000, 2000), unrotated.
ExtractGrid smallGrid()
{
    // Boxes are text in a fixed order: rows, row height, columns, column width, corner x and y,
    // rotation, layers, layer thickness, anisotropy.
    GridDialogValues v = GridDialogValues::defaults();
    v.boxes = { QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("25"),
        QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("0"), QStringLiteral("1"),
        QStringLiteral("0"), QStringLiteral("1") };
    return v.createGrid(-10, 20);
}

QString fatalText()
{
    // The solver ends its report lines with CR LF; the box shows the same lines with a single CR,
    // under a heading and an empty line.
    return QStringLiteral("QUARN Encountered a fatal error: \r\rThe model has no aquifer.\rLine 3\r");
}

} // namespace

// A shell script takes the solver's place, so each test decides what the solver leaves behind and
// can read back how it was called.
class GridExtractionRun : public RunFixture
{
protected:
    // The flag stands in for a finished solve; without it a run ends in the No Solution box. With
    // the origin at (900, 1900), the grid corner (1000, 2000) lies at (100, 100) in model units,
    // which is where the expected coordinates start.
    void SetUp() override
    {
        RunFixture::SetUp();
        fillModel();
        mSession.flags.validSolution = true;
        mProject.execute(QStringLiteral("UPDATE Model SET SOLVERX0 = 900, SOLVERY0 = 1900"));
    }

    bool run(const ExtractGrid &grid)
    {
        return GridRunQuarn(grid, 1.0, &mProject, mSession, { &mPrompter, &mRunner });
    }

    // A stand-in solver that writes an extract answering `grid`, or `extra`.
    void writeGridSolver(const QByteArray &extra = "printf '* answer\\r\\n' > GRID__.XTR\n")
    {
        // Each call appends two lines to calls.txt, the arguments and the working directory, so
        // the tests count two lines per solver run. The relative path puts the file in the folder
        // the solver was started in.
        writeProgram(QStringLiteral("quarn1"), "echo \"$@\" >> calls.txt\npwd >> calls.txt\n" + extra);
    }

    QByteArray extractFor(const ExtractGrid &grid)
    {
        // Built from the points the program itself asks for, so coordinates and labels match the
        // grid digit for digit and the reuse check recognises them.
        QByteArray text = "* old\r\n";
        for (const QString &line : WriteCellExtract(grid, 1.0, ModelFrame { 1.0, MapPoint { 900, 1900 } })) {
            // Only point lines split into three parts: x, y and label.
            QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (f.size() != 3)
                continue;
            // Fourteen values and the label make fifteen fields, the fewest a record may have. The
            // sixth value is the bottom, -10, and the ninth the head, 16.
            text += "@ " + f[0].toLatin1() + "," + f[1].toLatin1()
                + ", 0, 0.2, 10, -10, 0, 0, 16, 0, 0, 0, 0, 0," + f[2].toLatin1() + "\r\n";
        }
        return text;
    }
};

// Row 1 is the top row. The centre of cell (1, 1) lies 12.5 right of the corner and 75 above it,
// so x = 1000 + 12.5 - 900 = 112.50 and y = 2000 + 75 - 1900 = 175.00. Points run along one row
// before the next begins.
TEST_F(GridExtractionRun, TheCommandFileHoldsOnePointPerCellCentre)
{
    const QStringList script = gridExtractScript(
        smallGrid(), 1.0, ModelFrame { 1.0, MapPoint { 900, 1900 } }, QStringLiteral("basefile"));
    EXPECT_EQ(script,
        (QStringList {
            QStringLiteral("* Written by QUARN for Windows Beta 2.2.4"),
            QStringLiteral(" error error_grid.log"),
            QStringLiteral(" yes"),
            QStringLiteral(" message message_grid.log"),
            QStringLiteral(" yes"),
            QStringLiteral(" echo echo_grid.log"),
            QStringLiteral(" yes"),
            QStringLiteral(" picture off"),
            QStringLiteral(" quit"),
            QStringLiteral(" "),
            QStringLiteral(" load basefile"),
            QStringLiteral(" extract"),
            QStringLiteral(" file GRID__.XTR "),
            QStringLiteral(" y"),
            QStringLiteral("  112.50 175.00 00001_00001"),
            QStringLiteral("  137.50 175.00 00001_00002"),
            QStringLiteral("  162.50 175.00 00001_00003"),
            QStringLiteral("  112.50 125.00 00002_00001"),
            QStringLiteral("  137.50 125.00 00002_00002"),
            QStringLiteral("  162.50 125.00 00002_00003"),
            QStringLiteral(" quit"),
            QStringLiteral(" stop"),
        }));
    // A centre left of the origin, and the labels' five digits.
    EXPECT_EQ(WriteCellExtract(smallGrid(), 1.0, ModelFrame { 1.0, MapPoint { 1100, 1900 } }).value(3),
        QStringLiteral("  -87.50 175.00 00001_00001"));
    EXPECT_EQ(extractPointLabel(99999, 12), QStringLiteral("99999_00012"));
}

TEST_F(GridExtractionRun, RunsTheSolverInTheSolutionFolderAndKeepsOurs)
{
    writeGridSolver();
    // A fatal report of an earlier run is not this run's.
    writeFile(solutionFile(QStringLiteral("QUARN.OPS")), "old failure\r\n");
    const QString before = QDir::currentPath();
    EXPECT_TRUE(run(smallGrid()));
    EXPECT_EQ(QDir::currentPath(), before);
    // Estimate 61 + 25; the solution folder as the solver's folder.
    const QStringList calls = solverCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], QStringLiteral("86 GRID__.DAT"));
    // Both paths are made canonical because pwd may name the folder differently when a symbolic
    // link leads to it.
    EXPECT_EQ(QDir(calls[1]).canonicalPath(), QDir(mSession.runFolder).canonicalPath());
    // The old report has to go before the solver starts, since a QUARN.OPS found after the run
    // counts as its fatal error.
    EXPECT_FALSE(runFileExists(mSession.runFolder, QStringLiteral("QUARN.OPS")));
    const QByteArray script = readFile(solutionFile(QStringLiteral("GRID__.DAT")));
    EXPECT_TRUE(script.startsWith("* Written by QUARN for Windows Beta 2.2.4\r\n error error_grid.log\r\n"));
    EXPECT_TRUE(script.endsWith("  162.50 125.00 00002_00003\r\n quit\r\n stop\r\n"));
}

TEST_F(GridExtractionRun, WithoutASolutionNothingIsWritten)
{
    mSession.flags.validSolution = false;
    mPrompter.expectMessage(QStringLiteral("No Solution"),
        QStringLiteral("No QUARN solution is present.\rPlease run QUARN before extracting grid "
                       "information."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(run(smallGrid()));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("GRID__.DAT"))));
}

TEST_F(GridExtractionRun, ReuseIsOfferedOnlyForAnExtractOfTheSameGrid)
{
    writeGridSolver();
    const ExtractGrid grid = smallGrid();
    writeFile(solutionFile(QStringLiteral("GRID__.XTR")), extractFor(grid));
    const QString reuse
        = QStringLiteral("It appears that the data have been previously extracted.\rUse the previous "
                         "data set?");
    mPrompter.expectMessage(
        QStringLiteral("Reuse Results?"), reuse, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    EXPECT_TRUE(run(grid));
    EXPECT_TRUE(solverCalls().isEmpty());
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("GRID__.DAT"))));

    mPrompter.expectMessage(
        QStringLiteral("Reuse Results?"), reuse, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    EXPECT_TRUE(run(grid));
    // One run, two lines in calls.txt. The stub's answer has now replaced the extract, so the loop
    // below writes a matching one each time.
    EXPECT_EQ(solverCalls().size(), 2);
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("GRID__.XTR"))), "* answer\r\n");

    // Another grid (moved, or with other rows), or an extract older than the
    // saved solution: no question, the run goes ahead.
    ExtractGrid moved = grid;
    // Every centre shifts by 10 in x while the labels stay the same, so comparing labels alone
    // would wrongly offer the old data.
    moved.LowerLeftX += 10;
    ExtractGrid taller = grid;
    // Raising row 1 from 50 to 60 puts its centres 80 above the corner instead of 75, so their y
    // becomes 180.00; row 2 stays at 125.00. SetUpCells() works out the row positions again from
    // the new sizes.
    taller.Rows[1].Size = 60;
    taller.SetUpCells();
    for (const ExtractGrid *other : { &moved, &taller }) {
        writeFile(solutionFile(QStringLiteral("GRID__.XTR")), extractFor(grid));
        EXPECT_TRUE(run(*other));
    }
    writeFile(solutionFile(QStringLiteral("GRID__.XTR")), extractFor(grid));
    {
        // Qt sets a file time only while the file is open, and Append opens it for writing without
        // emptying it. The block closes it before the run looks at it.
        QFile old(solutionFile(QStringLiteral("GRID__.XTR")));
        ASSERT_TRUE(old.open(QIODevice::Append));
        old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    // Written now, the solution is about a minute newer than the extract. The points still match
    // the grid, so age alone must rule out the question.
    writeFile(solutionFile(QStringLiteral("basefile.SOL")), "solution");
    EXPECT_TRUE(run(grid));
    // Four runs reached the solver, one after the answer No and three without a question; the
    // answer Yes added no lines.
    EXPECT_EQ(solverCalls().size(), 8);
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(GridExtractionRun, FailuresAreReportedAndTheSolutionStays)
{
    // The solver's fatal report: shown, and the file stays.
    writeGridSolver("printf 'The model has no aquifer.\\r\\nLine 3\\r\\n' > QUARN.OPS\nexit 1\n");
    mPrompter.expectMessage(QStringLiteral("Fatal execution error"), fatalText(), MsgButtons::Ok,
        MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(run(smallGrid()));
    EXPECT_TRUE(mSession.flags.validSolution);
    // The report stays until the next run clears it, which the case below needs to get its own
    // message instead of this one.
    EXPECT_TRUE(runFileExists(mSession.runFolder, QStringLiteral("QUARN.OPS")));

    // A solver that ends without its answer: never read as a success, even
    // with an old GRID__.XTR of another grid lying there.
    writeGridSolver("exit 0\n");
    // The stale file holds no records, so reuse is not offered, and exit status 0 must not make it
    // pass for this run's answer.
    writeFile(solutionFile(QStringLiteral("GRID__.XTR")), "* stale\r\n");
    mPrompter.expectMessage(QStringLiteral("Run Failed"),
        QStringLiteral("quarn1 ended without writing GRID__.XTR\r") + programExecutable(QStringLiteral("QUARN1.EXE")),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(run(smallGrid()));

    // No solver at all.
    QFile::remove(mDir.filePath(QStringLiteral("bin/quarn1")));
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
        QStringLiteral("quarn1 does not exist in the quarn directory!\rLooked in: ") + mDir.filePath(QStringLiteral("bin/")),
        MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Run Failed"),
        QStringLiteral("quarn1 could not be started\r") + programExecutable(QStringLiteral("QUARN1.EXE")),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    writeFile(solutionFile(QStringLiteral("basefile.SOL")), "solution");
    EXPECT_FALSE(run(smallGrid()));
    EXPECT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("basefile.SOL"))));
    EXPECT_TRUE(mPrompter.allPlayed());

    // A solution folder that is gone: the operation's own failure box.
    mSession.write.solutionPath = mDir.filePath(QStringLiteral("gone/"));
    mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
        failureText(QStringLiteral("GridRunQuarn"), QStringLiteral("Path not found")));
    EXPECT_FALSE(run(smallGrid()));
}

// --- the whole road with the real solver -------------------------------------------------

class GridExtractionSolved : public RunFixture
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing solver or a
    // failed solve ends here and not in misleading head differences.
    void SetUp() override
    {
        RunFixture::SetUp();
        if (!QFile::exists(QStringLiteral(QUARN_BIN_DIR "/quarn1")))
            FAIL() << "quarn1 must be built beside the tests";
        setProgramFolderOverride(QStringLiteral(QUARN_BIN_DIR));
        fillModel();
        // Uniform flow, the well, and the river with a resistance.
        for (const char *statement :
            { "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, UNIFLOWRefHead "
                "= 17, "
                "UNIFLOWGradient = 0.002, UNIFLOWOrientation = 30, ViewMessageLog = 0, ViewErrorLog = 0",
                "UPDATE LinesinkStrings SET Resistance = 1, Width = 5, Depth = 1 WHERE PID = 5" })
            mProject.execute(QString::fromLatin1(statement));
        // Read after the statements above, so that the solve and the unit factor see the changed
        // model.
        mSession.params = loadModelParameters(mProject);
        ASSERT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    }

    // The solver's heads at model points, asked in a command file of our own.
    std::vector<double> solverHeads(const std::vector<MapPoint> &points)
    {
        // The logs and CHECK.XTR have names of their own, so nothing the extraction wrote is
        // overwritten.
        QByteArray script = "* check\r\n error error_chk.log\r\n yes\r\n message message_chk.log\r\n yes\r\n"
                            " echo echo_chk.log\r\n yes\r\n picture off\r\n quit\r\n \r\n load basefile\r\n"
                            " extract\r\n file CHECK.XTR \r\n y\r\n";
        int n = 0;
        // Two decimals, as in the program's own command file: the solver then reads the same text
        // for each centre and gives the same head, which allows the nearly exact comparison later.
        for (const MapPoint &p : points)
            script += QStringLiteral("  %1 %2 P%3\r\n")
                          .arg(formatNumber(p.X, QStringLiteral("0.00")),
                              formatNumber(p.Y, QStringLiteral("0.00")))
                          .arg(++n)
                          .toLatin1();
        script += " quit\r\n stop\r\n";
        writeFile(solutionFile(QStringLiteral("CHECK.DAT")), script);
        QProcess solver;
        solver.setWorkingDirectory(mSession.runFolder);
        solver.start(
            QStringLiteral(QUARN_BIN_DIR "/quarn1"), { QStringLiteral("100"), QStringLiteral("CHECK.DAT") });
        // EXPECT is used because ASSERT does not compile in a function that returns a value. If
        // the solver fails, the list comes back short and the caller's size check stops the test.
        EXPECT_TRUE(solver.waitForFinished(60000));
        EXPECT_EQ(solver.exitCode(), 0) << readFile(solutionFile(QStringLiteral("QUARN.OPS"))).toStdString();
        std::vector<double> heads;
        QStringList fields;
        // Trimming takes off the CR that splitting at LF leaves. Heads are collected in file
        // order, so they belong to the points by position, not by label.
        for (const QByteArray &line : readFile(solutionFile(QStringLiteral("CHECK.XTR"))).split('\n'))
            if (line.startsWith('@')
                && ParseString(QString::fromLatin1(line.trimmed()), fields, QStringLiteral(",")) >= 15)
                heads.push_back(fields[9].toDouble());
        return heads;
    }
};

TEST_F(GridExtractionSolved, TheExtractedHeadsAreTheSolversHeadsAtTheCellCentres)
{
    // Rotated 10 x 12 x 2 grid over the well and the river.
    GridDialogValues v = GridDialogValues::defaults();
    // 10 rows of 40, 12 columns of 30, turned 25 degrees, with two layers of 10. Over the base of
    // -10 the layers reach from 0 to 10 and from -10 to 0.
    v.boxes = { QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("12"), QStringLiteral("30"),
        QStringLiteral("1050"), QStringLiteral("1950"), QStringLiteral("25"), QStringLiteral("2"),
        QStringLiteral("10"), QStringLiteral("1") };
    ASSERT_EQ(v.check(), std::nullopt);
    ExtractGrid grid = v.createGrid(-10, 20);
    const double factor = mSession.params.basemapConvert();
    // The order matters: the elements fill the river and well cells, the run then writes
    // GRID__.XTR, and the reader takes it from the run folder and adds the perimeter to the wells
    // already there.
    ASSERT_TRUE(GridApplyElements(mProject, grid, factor, mPrompter, nullptr));
    EXPECT_FALSE(grid.RiverCells.empty());
    EXPECT_EQ(grid.WellCells.size(), 1u);
    ASSERT_TRUE(GridRunQuarn(grid, factor, &mProject, mSession, { &mPrompter, &mRunner }));
    ASSERT_TRUE(ReadGridExtract(
        grid, { mSession.runFolder, QStringLiteral("Flux Specified"), 10 }, mProject, mPrompter, nullptr));

    // The centres worked out here: row r's centre lies (r - 1/2) row heights
    // below the top edge, column c's (c - 1/2) widths right of the left edge,
    // turned 25 degrees about the corner, in model units from the origin.
    const QVariantList origin = mProject.firstRow(QStringLiteral("SELECT SOLVERX0, SOLVERY0 FROM Model"));
    const double angle = 25 * 3.14159265358979 / 180;
    std::vector<MapPoint> centres;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 12; ++c) {
            // For cell (1, 1), u = 15 and w = 380, measured along the grid's own axes from the
            // corner. Turned by 25 degrees that gives x = 1050 + 13.59 - 160.59 = 903.00 and y =
            // 1950 + 6.34 + 344.40 = 2300.74 on the map.
            const double u = (c - 0.5) * 30, w = 400 - (r - 0.5) * 40;
            const double x = 1050 + u * std::cos(angle) - w * std::sin(angle);
            const double y = 1950 + u * std::sin(angle) + w * std::cos(angle);
            centres.push_back(
                MapPoint { factor * (x - origin[0].toDouble()), factor * (y - origin[1].toDouble()) });
        }
    const std::vector<double> heads = solverHeads(centres);
    ASSERT_EQ(heads.size(), 120u);
    double lowest = 1e9, highest = -1e9;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 12; ++c) {
            const GridCell &cell = grid.cell(r, c);
            // The centres were stored row by row, so cell (2, 1) is at index 12.
            EXPECT_DOUBLE_EQ(cell.Head, heads[std::size_t((r - 1) * 12 + c - 1)]) << r << ", " << c;
            EXPECT_DOUBLE_EQ(cell.Conductivity, 10);
            EXPECT_DOUBLE_EQ(cell.Bottom, -10);
            EXPECT_FALSE(cell.NoFlow);
            lowest = std::min(lowest, cell.Head);
            highest = std::max(highest, cell.Head);
        }
    // The well draws the water table down between river and reference.
    EXPECT_LT(lowest, highest - 0.1);
    // The perimeter: a well per saturated layer on each outer cell edge.
    const auto perimeter = std::count_if(grid.WellCells.begin(), grid.WellCells.end(),
        [](const CellValue &e) { return e.Label == QLatin1String("PERIMETER"); });
    // Two layers times 24 cells along top and bottom and 20 along the sides make 88, with corner
    // cells counted once per edge. This needs heads above 0, the bottom of layer 1, along the
    // whole edge, since a layer above the water gets no well.
    EXPECT_EQ(perimeter, 2 * (2 * 12 + 2 * 10));
}
