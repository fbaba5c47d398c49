/*
 * Writes the solver's command file in the order the solver is to carry it out: a header, the
 * elements for a fresh solve, the window, the load, solve and save lines of the mode, and the
 * result requests. Checks that can refuse the run come before the file is opened. Settings come
 * from two places, the live parameters and the stored Model row, and the validity flags go back to
 * the caller through the context. The output goes to a target that is committed only when
 * complete, and discarded on a stop or an exception.
 */
#include "modflow/legacy_run/LegacyCommandFile.h"

#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "solver/input/CommandFileText.h"
#include "solver/input/ElementLoader.h"
#include "solver/input/ElementWriter.h"
#include "solver/input/ModelWriteInputFile.h"
#include "solver/input/SaveFileTarget.h"
#include "solver/run/RunFiles.h"

namespace quarn {

namespace {

QString f2(double v)
{
    return formatNumber(v, QStringLiteral("######0.00")) + QLatin1Char(' ');
}

// The four numbers are inner iterations, outer iterations, matrix flag and fast-solution flag. A
// fresh solve with 50 live iterations, no stored outer count in use, matrix flag 0 and
// FastSolution set gives " solve 50 3 0 0".
QString solveLine(const ModelParameters &live, const ModelParameters &row, LegacyRunMode mode)
{
    const qint32 inner = mode == LegacyRunMode::FreshSolve ? live.SOLVERIterations : row.SOLVERIterations;
    // The stored count holds only while its flag is set. Without it a fresh solve uses 3 and a
    // continued solve 0.
    const qint32 outer = row.OuterIterationsFlag ? row.OuterIterations : (mode == LegacyRunMode::FreshSolve ? 3 : 0);
    // A saltwater interface forces the matrix flag to 0, whatever the row says.
    const int matrix = live.saltwaterInterface() ? 0 : row.StoreMatrixOnDisk;
    // The last number is inverted: 0 when FastSolution is set, 1 when it is not.
    return (live.conjunctive() ? QStringLiteral(" solve conjunctive ") : QStringLiteral(" solve "))
        + QString::number(inner) + QLatin1Char(' ') + QString::number(outer) + QLatin1Char(' ')
        + QString::number(matrix) + (row.FastSolution ? QStringLiteral(" 0") : QStringLiteral(" 1"));
}

} // namespace

// A solution named "site" is solved fresh from site.DAT. The other two modes share REGRID.DAT, so
// they leave the fresh solve's command file in place.
QString legacyCommandFileName(LegacyRunMode mode, const QString &solutionName)
{
    return mode == LegacyRunMode::FreshSolve ? solutionName + QStringLiteral(".DAT") : QStringLiteral("REGRID.DAT");
}

LegacyWrite writeLegacyCommandFile(const LegacyCommandFileInput &in, ModelParameters &params,
    SolverWriteContext &ctx, const SolverWriteServices &services)
{
    Prompter &prompter = *services.prompter;
    Database &db = openProject(ctx.database);
    // The name becomes part of a file name and of the load and save lines, so a bad one is refused
    // before anything is written.
    if (!isValidRunBaseName(ctx.solutionName))
        throw QuarnError(52, QStringLiteral("Bad file name or number: ") + ctx.solutionName);
    // A copy separate from params: a count changed later by the iterations prompt does not show up
    // in row.
    const ModelParameters row = loadModelParameters(db);
    const bool fresh = in.mode == LegacyRunMode::FreshSolve;
    // The solver builds the coupling grid from <base>.del of the run folder:
    // only the grid on the map may be solved.  A continue loads the grid of
    // the saved solution, which must be that grid too.
    if (fresh && ctx.coupling.GridPresent)
        checkCouplingGridFile(ctx.coupling, ctx.solutionPath, ctx.baseName);
    if (in.mode == LegacyRunMode::ContinuedSolve)
        checkContinueCouplingGrid(ctx, params);
    const ModelElements elements = loadModelElements(db);
    if (fresh) {
        ModelFixOriginAndReferenceHead(db, params, ctx, prompter);
    } else {
        // The origin the fresh solve of this solution fixed.
        ctx.originX = db.scalar(QStringLiteral("SELECT SOLVERX0 FROM Model")).toDouble();
        ctx.originY = db.scalar(QStringLiteral("SELECT SOLVERY0 FROM Model")).toDouble();
    }
    // Built only after both branches have settled the origin, because the elements, the window and
    // the result requests all use this frame. A continued solve or a regrid must use the saved
    // solution's origin, or its coordinates would not match that solution.
    const ModelFrame frame { params.basemapConvert(), MapPoint { ctx.originX, ctx.originY } };

    SaveFileTarget target;
    // The folder and file name are joined as they are, so solutionPath must end with a separator.
    QIODevice *device = target.open(ctx.solutionPath + legacyCommandFileName(in.mode, ctx.solutionName));
    try {
        // Declared outside the inner block because the rows are needed after it. The block itself
        // ends the life of out before the target is committed.
        SeededResults rows;
        {
            CommandOutput out(device);
            out.line(QStringLiteral("* Written by QUARN for Windows Version 2.2.4"));
            out.line(QStringLiteral(" error error.log"));
            out.line(QStringLiteral(" yes"));
            out.line(in.mode == LegacyRunMode::Regrid && in.skipRegrid ? QStringLiteral(" message regrid.log")
                                                                     : QStringLiteral(" message message.log"));
            out.line(QStringLiteral(" yes"));
            out.line(QStringLiteral(" echo echo.log"));
            out.line(QStringLiteral(" yes"));
            out.line(QStringLiteral(" picture off"));
            out.line(QStringLiteral(" quit"));
            out.line(QStringLiteral(" "));
            out.line(QStringLiteral(" bfname  ") + ctx.baseName);

            // The other modes have no element section; they load the saved solution instead.
            if (fresh) {
                ElementWriteInput elementInput;
                elementInput.params = &params;
                elementInput.elements = &elements;
                elementInput.coords = frame;
                elementInput.upperCorner = ctx.upperCorner;
                elementInput.window = ctx.viewWindow;
                elementInput.solutionName = ctx.solutionName;
                elementInput.modelAvgHead = ctx.modelAvgHead;
                elementInput.coupling = ctx.coupling;
                ElementWriteOptions options;
                options.resultsTable = true;
                ToolsWriteQuarnElements(out, elementInput, options, &rows);
                // Must run before the solve line is written: if the prompt raises the live count
                // from 50 to 100, the fresh solve line has to say 100.
                if (ctx.showIterations)
                    checkRecommendedIterations(params, elements, ctx, db, services.iterations);
            }

            const WorldWindow &w = ctx.viewWindow;
            out.line(QStringLiteral(" layout "));
            out.line(QStringLiteral(" window ") + f2(WToM_X(frame, w.X1)) + f2(WToM_Y(frame, w.Y1))
                + f2(WToM_X(frame, w.X2)) + f2(WToM_Y(frame, w.Y2)));
            out.line(QStringLiteral(" quit "));

            const QString timeLine = PrintLine().text(QStringLiteral(" time ")).zone().number(ctx.solutionTime).line();
            switch (in.mode) {
            case LegacyRunMode::FreshSolve:
                // The fresh solve is made and saved at time 0. The solution time is set only
                // afterwards, so it applies to the results requested below and not to the solve.
                out.line(QStringLiteral(" time 0"));
                out.line(solveLine(params, row, in.mode));
                out.line(QStringLiteral(" "));
                out.line(QStringLiteral(" save ") + ctx.solutionName);
                out.line(QStringLiteral("y"));
                out.line(timeLine);
                break;
            case LegacyRunMode::ContinuedSolve:
                // Nothing to continue with: the run stops here, silently.
                if (row.SOLVERIterations < 1) {
                    // A return does not pass through the catch block, so the partial file is
                    // dropped here. A stored count of 0 stops the run; 1 lets it go on.
                    target.discard();
                    return LegacyWrite::Stopped;
                }
                out.line(QStringLiteral(" load ") + ctx.solutionName);
                out.line(timeLine);
                out.line(solveLine(params, row, in.mode));
                out.line(QStringLiteral(" "));
                out.line(QStringLiteral(" save ") + ctx.solutionName);
                out.line(QStringLiteral("y"));
                break;
            // No solve or save line: the loaded solution is only evaluated again at the solution
            // time.
            case LegacyRunMode::Regrid:
                out.line(QStringLiteral(" load ") + ctx.solutionName);
                out.line(timeLine);
                break;
            }

            CommandFileInput requests;
            requests.type = fresh ? InputWriteType::FreshSolve : InputWriteType::Continue;
            requests.params = &params;
            requests.elements = &elements;
            requests.coords = frame;
            requests.window = ctx.viewWindow;
            requests.solutionName = ctx.solutionName;
            // The flags are worked on as a copy and handed back after the flush, so an exception
            // while writing leaves the context's flags unchanged.
            RequestFlags flags { ctx.validGrid, ctx.validPath, ctx.statusNote };
            writeResultRequests(out, requests, flags);
            out.line(QStringLiteral(" stop"));
            out.flush();
            ctx.validGrid = flags.validGrid;
            ctx.validPath = flags.validPath;
            ctx.statusNote = flags.statusNote;
        }
        if (fresh) {
            // The rows are seeded first, then the file is put in place, then the database is
            // committed. If seeding or the file commit fails, the database commit is never
            // reached.
            Transaction tx(db);
            seedResultTables(db, rows);
            target.commit();
            tx.commit();
        } else {
            target.commit();
        }
        return LegacyWrite::Written;
    } catch (...) {
        target.discard();
        throw;
    }
}

} // namespace quarn
