/*
 * Has the solver evaluate the current solution at the cell centres of the extract grid, unless the
 * user keeps an extract file already on disk. GridRunQuarn carries the whole path: it finds the
 * folder and the model frame, tests the old extract, clears old output, writes the script, starts
 * the solver and judges how it ended. The script writer and the reuse test share modelCentre,
 * coordinate and extractPointLabel, so a point is asked for and recognised by the same numbers and
 * label. The old extract must be judged before the cleaning step deletes it.
 */
#include "modflow/extract/GridRunQuarn.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "modflow/extract/ExtractGrid.h"
#include "platform/ProgramFolder.h"
#include "solver/input/ModelSize.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/PointQueryRun.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <limits>

namespace quarn {

namespace {

const QString kScript = QStringLiteral("GRID__.DAT");
const QString kExtract = QStringLiteral("GRID__.XTR");
const QString kFatalReport = QStringLiteral("QUARN.OPS");

// The blank that ends the pattern separates the fields of a point line. The reuse test passes its
// expected values through this same format, so both sides carry the same rounding.
QString coordinate(double value)
{
    return formatNumber(value, QStringLiteral("######0.00 "));
}

// Goes from cell indices, counted from 1, to the grid position, from there to world coordinates
// with the map factor, and last to model coordinates with the frame.
MapPoint modelCentre(const ExtractGrid &grid, double factor, const ModelFrame &frame, qint32 row, qint32 col)
{
    const GridPoint centre = grid.cellCentre(row, col);
    const MapPoint world = grid.GridToWorld(centre.u, centre.v, factor);
    return MapPoint { WToM_X(frame, world.X), WToM_Y(frame, world.Y) };
}

// The failure's description and the solver the run tried to start.  The
// program's other platform named it by an environment variable that its
// installer set to the program folder; here the program folder's own solver
// is named, since nothing sets that variable and the box would otherwise
// name a solver in the root folder.
void runFailed(Prompter &prompter, const QString &description)
{
    prompter.message(description + QLatin1Char('\r') + programExecutable(QStringLiteral("QUARN1.EXE")),
        MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Run Failed"));
}

// The contents are read and compared last, after the tests that need just the file and its time.
bool reuseOffered(const QString &folder, const ExtractGrid &grid, double factor, const ModelFrame &frame,
    const QString &solutionName)
{
    const QString extract = findRunFile(folder, kExtract);
    QFile file(extract);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString solution = findRunFile(folder, solutionName + QStringLiteral(".SOL"));
    // An extract as old as the solution still passes, since the test refuses one that is strictly
    // older. With no .SOL file there is no time to compare and the contents alone decide.
    if (QFileInfo::exists(solution) && QFileInfo(extract).lastModified() < QFileInfo(solution).lastModified())
        return false;
    return extractBelongsToGrid(file.readAll(), grid, factor, frame);
}

} // namespace

// The label is also the key under which extractBelongsToGrid looks up the corner cells, so a
// change of format makes earlier extracts fail the reuse test.
QString extractPointLabel(qint32 row, qint32 col)
{
    return formatNumber(row, QStringLiteral("00000")) + QLatin1Char('_')
        + formatNumber(col, QStringLiteral("00000"));
}

QStringList WriteCellExtract(const ExtractGrid &grid, double factor, const ModelFrame &frame)
{
    QStringList lines { QStringLiteral(" extract"), QStringLiteral(" file GRID__.XTR "),
        QStringLiteral(" y") };
    // The 4 stands for the three heading lines and " quit": a grid of 2 rows and 3 columns gives
    // 10 lines. The product is formed in qsizetype so that it does not overflow 32 bits.
    lines.reserve(qsizetype(grid.NRows) * grid.NCols + 4);
    for (qint32 r = 1; r <= grid.NRows; ++r)
        for (qint32 c = 1; c <= grid.NCols; ++c) {
            const MapPoint p = modelCentre(grid, factor, frame, r, c);
            lines << QStringLiteral("  ") + coordinate(p.X) + coordinate(p.Y) + extractPointLabel(r, c);
        }
    lines << QStringLiteral(" quit");
    return lines;
}

QStringList gridExtractScript(
    const ExtractGrid &grid, double factor, const ModelFrame &frame, const QString &solutionName)
{
    QStringList lines { QStringLiteral("* Written by QUARN for Windows Beta 2.2.4"),
        QStringLiteral(" error error_grid.log"), QStringLiteral(" yes"),
        QStringLiteral(" message message_grid.log"), QStringLiteral(" yes"),
        QStringLiteral(" echo echo_grid.log"), QStringLiteral(" yes"), QStringLiteral(" picture off"),
        QStringLiteral(" quit"), QStringLiteral(" "), QStringLiteral(" load ") + solutionName };
    // The block must follow the load line, because its points are evaluated from the solution
    // loaded there.
    lines << WriteCellExtract(grid, factor, frame);
    lines << QStringLiteral(" stop");
    return lines;
}

// Makes one pass over the file, counting the lines that start with '@' and checking the position
// of those that carry a corner label. Other lines are skipped.
bool extractBelongsToGrid(
    const QByteArray &extract, const ExtractGrid &grid, double factor, const ModelFrame &frame)
{
    const qint64 cells = qint64(grid.NRows) * grid.NCols;
    QHash<QString, MapPoint> corners;
    // Corners that coincide share a label and so one entry: a grid of 1 row and 5 columns leaves
    // two entries, a single cell one. The final test therefore compares with corners.size() and
    // not with 4.
    for (const auto &[row, col] : { std::pair { 1, 1 }, std::pair { 1, grid.NCols },
             std::pair { grid.NRows, 1 }, std::pair { grid.NRows, grid.NCols } })
        corners.insert(extractPointLabel(row, col), modelCentre(grid, factor, frame, row, col));
    qint64 records = 0;
    int cornersFound = 0;
    QStringList fields;
    qsizetype pos = 0;
    while (pos < extract.size()) {
        qsizetype end = extract.indexOf('\n', pos);
        // A last line without a line end runs to the end of the data.
        if (end < 0)
            end = extract.size();
        if (extract.at(pos) == '@') {
            QByteArray line = extract.mid(pos, end - pos);
            if (line.endsWith('\r'))
                line.chop(1);
            // A record that is too long or has too few fields refuses the whole file instead of
            // being skipped.
            if (line.size() > 32767
                || ParseString(QString::fromLatin1(line), fields, QStringLiteral(",")) < 15)
                return false;
            ++records;
            const auto corner = corners.constFind(fields.at(15));
            if (corner != corners.constEnd()) {
                // The script asks for the centre to two decimals.
                const double x = valNumber(coordinate(corner->X)), y = valNumber(coordinate(corner->Y));
                const double gotX = valNumber(fields.at(1).mid(1)), gotY = valNumber(fields.at(2));
                // The allowance is half a unit of the second decimal plus a relative part for
                // large coordinates: at x = 5000000 it is 0.005 + 0.005 = 0.01.
                if (std::fabs(gotX - x) > 0.005 + 1e-9 * std::fabs(x)
                    || std::fabs(gotY - y) > 0.005 + 1e-9 * std::fabs(y))
                    return false;
                ++cornersFound;
            }
        }
        pos = end + 1;
    }
    // Too many records fail as well as too few, so the extract of a larger grid is refused even
    // when it contains these corner labels.
    return records == cells && cornersFound == corners.size();
}

bool GridRunQuarn(const ExtractGrid &grid, double factor, Database *db, const SolverSession &session,
    const GridRunServices &services)
{
    Prompter &prompter = *services.prompter;
    if (!session.flags.validSolution || !db) {
        prompter.message(
            QStringLiteral("No QUARN solution is present.\rPlease run QUARN before extracting grid "
                           "information."),
            MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("No Solution"));
        return false;
    }

    QString folder;
    ModelFrame frame;
    bool offered = false;
    // The command file and the folder: a failure here is the operation's own.
    const bool written = trapFailures(prompter, QStringLiteral("GridRunQuarn"), FailureForm::Long, [&] {
        folder = querySolutionFolder(session);
        frame = storedModelFrame(*db, factor);
        offered = reuseOffered(folder, grid, factor, frame, session.write.solutionName);
    });
    if (!written)
        return false;
    if (offered) {
        const MsgAnswer answer
            = prompter.message(QStringLiteral("It appears that the data have been previously "
                                              "extracted.\rUse the previous data set?"),
                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Reuse Results?"));
        // Yes returns before anything is deleted or started, so the file stays as it was tested.
        // With No the run goes on and replaces it.
        if (answer == MsgAnswer::Yes)
            return true;
    }
    if (!trapFailures(prompter, QStringLiteral("GridRunQuarn"), FailureForm::Long, [&] {
            // Only this run's answer and this run's fatal report will be read.
            if (!removeRunFile(folder, kExtract) || !removeRunFile(folder, kFatalReport))
                throw QuarnError(75, QStringLiteral("Path/File access error"));
            writeQueryLines(joinRunPath(folder, kScript),
                gridExtractScript(grid, factor, frame, session.write.solutionName));
        }))
        return false;

    ProcessResult result;
    try {
        const qint64 count = ModelGetSize(*db, session.write.coupling, false, prompter) + 25;
        // The sum may be at most 2147483647, so a model size of 2147483622 still passes and the
        // next larger one is reported as an overflow.
        if (count > std::numeric_limits<qint32>::max())
            throw QuarnError(6, QStringLiteral("Overflow"));
        ProgramCall call;
        call.programName = QStringLiteral("QUARN1.EXE");
        call.namedAsInstalled = true;
        // The script is named without a folder because the solver starts in the solution folder,
        // where the script was just written.
        call.arguments = { programArgument(count), kScript };
        call.workingFolder = folder;
        call.timeoutMs = session.solverTimeoutMs;
        result = startProgramAndWait(*services.runner, prompter, call);
    } catch (...) {
        // Failures of the model size and of the start are caught here and not by trapFailures, so
        // that they appear in the "Run Failed" box with the solver's name.
        runFailed(prompter, failureFrom(std::current_exception()).description());
        return false;
    }

    // The solver's own report goes before the check of the process end, so its text is shown even
    // when the process also ended badly or left an extract behind.
    if (runFileExists(folder, kFatalReport)) {
        bool ok = false;
        const QStringList lines = readTextLines(findRunFile(folder, kFatalReport), &ok);
        if (!ok) {
            runFailed(prompter, QStringLiteral("Path/File access error"));
            return false;
        }
        prompter.message(fatalErrorText(lines), MsgButtons::Ok, MsgIcon::Critical, fatalErrorTitle());
        return false;
    }
    // Because the old extract was removed before the start, a file found now was written since
    // then.
    const SolverEndCheck end
        = checkSolverEnd(result, false, runFileExists(folder, kExtract), kExtract, session.solverTimeoutMs);
    if (end.end != SolverEnd::Finished) {
        runFailed(prompter, end.description);
        return false;
    }
    return true;
}

} // namespace quarn
