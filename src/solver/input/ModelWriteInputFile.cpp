/*
 * Builds the solver's command file for one write type and keeps the project database in step with
 * it. ModelWriteInputFile loads the model, settles the origin, checks the coupling grid, streams
 * the text into a target and commits it. The origin, reference head and display switches travel in
 * SolverWriteContext, so they must be settled before the text is built. A fresh solve computes and
 * stores the origin, while the other write types read it back, so that their coordinates stay in
 * the frame of that solution. The helpers outside the anonymous namespace run single steps of the
 * same sequence for other callers.
 */
#include "solver/input/ModelWriteInputFile.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "solver/input/CouplingGridCheck.h"
#include "solver/input/ElementLoader.h"
#include "solver/input/ElementWriter.h"
#include "solver/input/IterationsPrompt.h"
#include "solver/input/SaveFileTarget.h"
#include "db/SqlQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quarn {

namespace {

// The origin and the data extent as the map view derives them: from the
// vertices (the map window when there are none) and the uniform-flow
// reference point.  The base maps never move the origin, so they are not read.
ExtentsResult modelExtents(const VertexBounds &b, const ModelParameters &p, const SolverWriteContext &ctx)
{
    ExtentsInput input;
    // Without vertices the extent stays unset, so the bounds of an empty model are never taken for
    // a real rectangle and the map window can take their place.
    if (b.count > 0)
        input.vertices = ExtentsInput::VertexExtent { b.minX, b.maxX, b.minY, b.maxY };
    input.viewWindow = ctx.viewWindow;
    input.uniformFlow = p.UNIFLOWCompute != 0;
    input.uniformFlowRef = MapPoint { p.UNIFLOWRefX, p.UNIFLOWRefY };
    input.suppressTranslation = ctx.suppressTranslation;
    return ModelCheckExtents(input);
}

// The head of the default reference point of a model without uniform flow:
// the mean head of the head-specified line sinks, else of the head-specified
// wells, else the aquifer top (with a warning each time it changes to it).
void updateReferenceHead(
    const ModelParameters &p, const ModelElements &e, SolverWriteContext &ctx, Prompter &prompter)
{
    // With uniform flow on, modelAvgHead keeps its value and no warning is shown.
    if (p.UNIFLOWCompute != 0)
        return;
    double lineSum = 0;
    int lines = 0;
    for (const LinesinkRecord &s : e.linesinks) {
        if (s.HeadSpecified == 1) {
            // Each line sink counts once with the mean of its two ends, whatever its length. Sinks
            // of 100 to 104 and 106 to 106 give 102 and 106, so the reference head becomes 104.
            lineSum += (s.StartingHead + s.EndingHead) / 2;
            ++lines;
        }
    }
    // Wells are summed apart from the line sinks because the two are never mixed: a single
    // head-specified line sink is enough to leave all wells out of the mean.
    double wellSum = 0;
    int wells = 0;
    for (const WellRecord &w : e.wells) {
        if (w.HeadSpecified == 1) {
            wellSum += w.Head;
            ++wells;
        }
    }
    const double top = p.aquiferTop();
    if (lines == 0 && wells == 0) {
        // Comparing with the head in the context keeps the warning from repeating. Once the top
        // has been stored below, the next write with the same top is silent; it comes back when
        // the top changes or when head-specified elements have set another head in between.
        if (top != ctx.modelAvgHead) {
            prompter.message(
                QStringLiteral("No head-specified conditions exist.\rReference head will be set to "
                               "aquifer top."),
                MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Warning"));
            ctx.modelAvgHead = top;
        }
    } else if (lines > 0) {
        // Neither division can be by zero: this branch needs a line sink, and the last one is
        // reached only when there are wells but no line sinks.
        ctx.modelAvgHead = lineSum / lines;
    } else {
        ctx.modelAvgHead = wellSum / wells;
    }
}

} // namespace

void checkRecommendedIterations(ModelParameters &p, const ModelElements &e, SolverWriteContext &ctx, Database &db,
    IterationsPromptView *view)
{
    // One polygon with its own base, or one line sink with a resistance above 0, is enough to set
    // the flag for the whole model.
    bool ownBase = false;
    for (const InhomogeneityRecord &poly : e.inhomogeneities)
        ownBase = ownBase || poly.ChangeB;
    bool resistance = false;
    for (const LinesinkRecord &s : e.linesinks)
        resistance = resistance || s.Resistance > 0;
    const std::optional<IterationsRule> rule
        = recommendedIterations(p.SOLVERIterations, p.conjunctive(), ownBase, resistance);
    // Without a rule to propose, or without a view to ask through, the count stays as it is and
    // nothing is stored.
    if (!rule || !view)
        return;
    const IterationsPromptAnswer answer = view->ask({ QString::number(p.SOLVERIterations), *rule });
    // Taken before and apart from the answer itself, so the prompt stays away from later writes
    // even when the user did not continue.
    if (answer.dontShowAgain)
        ctx.showIterations = false;
    if (answer.continued) {
        // The count is the model's own setting: stored at once, used by every later solve.
        p.SOLVERIterations = iterationsFromAnswer(answer.text);
        // ModelWriteInputFile opens its transaction only after the text is complete, so this
        // update is not part of it: the count stays stored even if the write fails later.
        db.execute(QStringLiteral("UPDATE Model SET SOLVERIterations = ?"), { p.SOLVERIterations });
    }
}

namespace {

// Puts the origin in three places that must agree: the context, from which this write takes its
// frame, the live parameters, and the Model row, from which later continue, regrid and template
// writes read it.
void fixOrigin(Database &db, const ExtentsResult &extents, ModelParameters &params, SolverWriteContext &ctx)
{
    ctx.upperCorner = extents.upperCorner;
    ctx.originX = extents.origin.X;
    ctx.originY = extents.origin.Y;
    params.SOLVERX0 = ctx.originX;
    params.SOLVERY0 = ctx.originY;
    db.execute(QStringLiteral("UPDATE Model SET SOLVERX0 = ?, SOLVERY0 = ?"), { ctx.originX, ctx.originY });
}

// An invalid QVariant binds as NULL, so an element without a label gets NULL in the table and not
// an empty text.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// The deletes and inserts belong together. Without a transaction around them, a failing insert
// would leave the old results gone and the new rows incomplete.
void seedResultTables(Database &db, const SeededResults &rows)
{
    for (const char *table : { "WLResults", "LSResults", "INResults", "NFResults" })
        db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    {
        // One statement serves all wells and is bound anew for each. The literal 0 for Radius
        // takes no placeholder, so SpecifiedHead is bind 5 although it is the sixth column.
        SqlQuery q(db,
            QStringLiteral("INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, "
                           "Discharge, Head) VALUES (?, ?, ?, ?, 0, ?, 0, 0)"));
        for (const WellResultRow &r : rows.wells) {
            q.bind(1, textOrNull(r.Label));
            q.bind(2, r.QuarnLabel);
            q.bind(3, r.X);
            q.bind(4, r.Y);
            q.bind(5, r.SpecifiedHead);
            q.run();
        }
    }
    {
        // The seven binds cover the labels, both end points and the specified head; the seven
        // result and property columns after them start at 0.
        SqlQuery q(db,
            QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                           "CalculatedHead, Discharge, Width, Resistance, Depth, BaseFlow, OverlandFlow) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"));
        for (const LinesinkResultRow &r : rows.linesinks) {
            q.bind(1, textOrNull(r.Label));
            q.bind(2, r.QuarnLabel);
            q.bind(3, r.X1);
            q.bind(4, r.Y1);
            q.bind(5, r.X2);
            q.bind(6, r.Y2);
            q.bind(7, r.SpecifiedHead);
            q.run();
        }
    }
    {
        // The rows come from writeInhomogeneities, one for each vertex written. They carry labels
        // only, so the coordinate columns start at 0 as well.
        SqlQuery q(db,
            QStringLiteral("INSERT INTO INResults (Label, QuarnLabel, Conductivity, BottomElev, "
                           "ExtractRate, Porosity, DomainArea, AvgPotJump, X1, Y1, XC, YC, StrPotJumpNode, "
                           "ParabStrPotJump, RealStrExtrNode, ImagStrExtrNode, RealStrExtrCntr, Tfac, "
                           "DeltaPNode, DeltaPCntr) VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                           "0, 0, 0, 0, 0)"));
        for (const VertexResultRow &r : rows.inhomogeneities) {
            q.bind(1, textOrNull(r.Label));
            q.bind(2, r.QuarnLabel);
            q.run();
        }
    }
    {
        // The rows come from writeBarriers, one for each wall segment and not one for each vertex.
        SqlQuery q(db,
            QStringLiteral(
                "INSERT INTO NFResults (Label, QuarnLabel, Conductivity, Width, Porosity, "
                "WallBottomElev, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, "
                "DeltaFlowCntr, DeltaFlowNode) VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
        for (const VertexResultRow &r : rows.barriers) {
            q.bind(1, textOrNull(r.Label));
            q.bind(2, r.QuarnLabel);
            q.run();
        }
    }
}


// Works on a copy of the parameters, so the caller's SOLVERX0 and SOLVERY0 stay as they were. The
// new origin reaches the caller through the context and the Model row.
void ModelFixOriginAndReferenceHead(
    Database &db, const ModelParameters &params, SolverWriteContext &ctx, Prompter &prompter)
{
    ModelParameters p = params;
    const ModelElements elements = loadModelElements(db);
    fixOrigin(db, modelExtents(loadVertexBounds(db), p, ctx), p, ctx);
    updateReferenceHead(p, elements, ctx, prompter);
}

void checkCouplingGridFile(const CouplingSettings &coupling, const QString &solutionPath, const QString &baseName)
{
    const QString name = baseName + QStringLiteral(".del");
    const QDir folder(solutionPath);
    const QFileInfo shown(coupling.GridFile);
    // Canonical paths are compared so that a symbolic link or a ".." in one of them does not make
    // the same folder look like two.
    const bool sameFolder = QFileInfo(shown.absolutePath()).canonicalFilePath()
        == QFileInfo(folder.absolutePath()).canonicalFilePath();
    // For the base name "site", site.del always matches, but SITE.DEL only while the folder has no
    // site.del. If both exist, the solver would take the exact name and so read another file than
    // the one on the map.
    const bool sameName = shown.fileName() == name
        || (shown.fileName().compare(name, Qt::CaseInsensitive) == 0 && !QFileInfo::exists(folder.filePath(name)));
    if (coupling.GridFile.isEmpty() || !sameFolder || !sameName)
        throw CouplingGridRefusal(5,
            QStringLiteral("The coupling grid on the map was read from %1, but the solver builds the coupling grid "
                           "from %2 in the solution folder %3. Open that grid file in the Leakage from MODFLOW "
                           "dialog, or copy this grid file there under that name, and solve again.")
                .arg(coupling.GridFile, name, folder.absolutePath()));
    // Tested after the location, so this message speaks of a file already known to be the one the
    // solver reads.
    if (coupling.GridFileChanged)
        throw CouplingGridRefusal(5,
            QStringLiteral("The coupling grid file %1 no longer holds the grid on the map. Open it again in the "
                           "Leakage from MODFLOW dialog and solve again.")
                .arg(coupling.GridFile));
}

void checkContinueCouplingGrid(const SolverWriteContext &ctx, const ModelParameters &params)
{
    // Only the file check depends on a grid being on the map. The comparison with the saved
    // solution below runs either way, so a grid that is missing on the map is compared too.
    if (ctx.coupling.GridPresent)
        checkCouplingGridFile(ctx.coupling, ctx.solutionPath, ctx.baseName);
    // The frame the fresh solve of this solution fixed.
    Database &db = openProject(ctx.database);
    // The origin is read from the row and not from the context, so the check does not depend on an
    // earlier write having filled originX and originY.
    const ModelFrame frame { params.basemapConvert(),
        MapPoint { db.scalar(QStringLiteral("SELECT SOLVERX0 FROM Model")).toDouble(),
            db.scalar(QStringLiteral("SELECT SOLVERY0 FROM Model")).toDouble() } };
    checkContinuedCouplingGrid(ctx.coupling, frame, savedSolutionFile(ctx.solutionPath, ctx.solutionName));
}

bool ModelWriteInputFile(int writeType, bool noGrid, bool importSolution, ModelParameters &params,
    SolverWriteContext &ctx, const SolverWriteServices &services)
{
    Prompter &prompter = *services.prompter;
    // Tested before the cast, so that the comparisons below see a real write type. The return
    // comes before anything in the context has changed.
    if (!isValidWriteType(writeType)) {
        prompter.message(
            QStringLiteral("Illegal WriteType specified in ModelWriteInputFile.\rNo Input file has "
                           "been written."),
            MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Illegal Parameter"));
        return false;
    }
    const auto type = InputWriteType(writeType);
    // Set ahead of the try block, so the context names the logs of this write type even when the
    // write then fails.
    const LogNames logs = logNamesFor(type);
    ctx.errorLog = logs.error;
    ctx.messageLog = logs.message;
    ctx.echoLog = logs.echo;

    // Declared outside the try block because the handlers discard through the same target.
    // SaveFileTarget accepts a discard when nothing has been opened yet, which is the case when
    // loading the model fails.
    SaveFileTarget defaultTarget;
    CommandFileTarget &target = services.target ? *services.target : defaultTarget;
    const bool templateWrite = type == InputWriteType::PestTemplate || type == InputWriteType::UcodeTemplate;
    const bool busyShown = services.busy && type == InputWriteType::FreshSolve;
    try {
        Database &db = openProject(ctx.database);
        {
            // The solver switches come from the stored row: the continue
            // dialog writes its choices there just before a continue.
            const ModelParameters row = loadModelParameters(db);
            params.OuterIterationsFlag = row.OuterIterationsFlag;
            params.OuterIterations = row.OuterIterations;
            params.StoreMatrixOnDisk = row.StoreMatrixOnDisk;
            params.FastSolution = row.FastSolution;
        }
        const ModelElements elements = loadModelElements(db);
        // The extents are computed for every write type because the upper corner is always taken
        // from them; only a fresh solve also adopts their origin.
        const ExtentsResult extents = modelExtents(loadVertexBounds(db), params, ctx);
        ctx.upperCorner = extents.upperCorner;
        if (type == InputWriteType::FreshSolve) {
            // A fresh solve fixes the origin that every later write of this
            // solution (continue, regrid, templates) uses.
            fixOrigin(db, extents, params, ctx);
            // The other write types skip this and use the modelAvgHead already in the context.
            updateReferenceHead(params, elements, ctx, prompter);
        } else {
            const QVariant x0 = db.scalar(QStringLiteral("SELECT SOLVERX0 FROM Model"));
            const QVariant y0 = db.scalar(QStringLiteral("SELECT SOLVERY0 FROM Model"));
            ctx.originX = x0.toDouble();
            ctx.originY = y0.toDouble();
        }
        if (busyShown)
            services.busy->PleaseWaitShow(QStringLiteral("Writing Data to Solver..."), 2520);

        // The input points to params and elements and does not copy them. Both must outlive
        // writeCommandText, and the iterations hook relies on it: a count it changes in params is
        // seen by the text written after it.
        CommandFileInput input;
        input.type = type;
        input.noGrid = noGrid;
        input.params = &params;
        input.elements = &elements;
        input.coords = ModelFrame { params.basemapConvert(), MapPoint { ctx.originX, ctx.originY } };
        input.upperCorner = ctx.upperCorner;
        input.window = ctx.viewWindow;
        input.solutionName = ctx.solutionName;
        input.baseName = ctx.baseName;
        input.modelAvgHead = ctx.modelAvgHead;
        input.solutionTime = ctx.solutionTime;
        // Converted before the target is opened, so a text that is no number fails without a
        // command file having been started.
        if (type == InputWriteType::Continue)
            input.continueIterations = cLngText(ctx.continueIterations);
        input.parameterName = services.parameterName;
        // The recommended-iterations check runs after the element sections
        // are written, before the solve line that uses the count.
        if (type == InputWriteType::FreshSolve && !importSolution && ctx.showIterations)
            input.afterElements = [&] { checkRecommendedIterations(params, elements, ctx, db, services.iterations); };
        input.coupling = ctx.coupling;
        // A continue is a solve: of exactly the grid on the map, which must
        // also be the grid of the saved solution it loads.
        if (type == InputWriteType::Continue)
            checkContinueCouplingGrid(ctx, params);
        else if ((type == InputWriteType::FreshSolve || templateWrite) && ctx.coupling.GridPresent)
            checkCouplingGridFile(ctx.coupling, ctx.solutionPath, ctx.baseName);

        // The flags start from the context and go back to it only after the commit, so a failed
        // write leaves the context's values alone.
        RequestFlags flags { ctx.validGrid, ctx.validPath, ctx.statusNote };
        SeededResults rows;
        // The run files are named after the solution: letters, digits, "_" and
        // "-", at most 8 characters, so no name can lead outside the folder.
        static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_-]{1,8}$"));
        // "river-12" has 8 characters and passes; "river-123" with 9, "river 1" with a blank and
        // an empty name are refused.
        if (!validName.match(ctx.solutionName).hasMatch())
            throw QuarnError(52, QStringLiteral("Bad file name or number: ") + ctx.solutionName);
        // The path is joined without a separator, which is why solutionPath has to end in "/".
        QIODevice *device = target.open(ctx.solutionPath + commandFileName(type, ctx.solutionName));
        {
            // The block ends the life of the CommandOutput before the commit: SaveFileTarget
            // destroys the device there, and nothing may still write to it.
            CommandOutput out(device);
            // Template writes collect no result rows. Regrid and continue writes pass the list
            // too, but only a fresh solve stores it.
            writeCommandText(out, input, flags, templateWrite ? nullptr : &rows);
        }
        if (type == InputWriteType::FreshSolve) {
            // The order matters: the rows go in first, then the file takes its final name, then
            // the transaction commits. If an insert or the rename throws, the transaction is left
            // uncommitted and the old results stay.
            Transaction tx(db);
            seedResultTables(db, rows);
            target.commit();
            tx.commit();
        } else {
            target.commit();
        }
        ctx.validGrid = flags.validGrid;
        ctx.validPath = flags.validPath;
        ctx.statusNote = flags.statusNote;
        return true;
    } catch (const CouplingGridRefusal &refusal) {
        // The partial file goes first and the busy box next, so neither is left while the message
        // waits for the user.
        target.discard();
        if (busyShown)
            services.busy->PleaseWaitHide();
        showCouplingGridRefusal(prompter, refusal);
    } catch (const ElementWriterFailure &error) {
        // This type has its own handler so that the failure box names the element writer as the
        // place of the failure. It has to stand before the general handler, which would otherwise
        // take it.
        target.discard();
        if (services.busy)
            services.busy->PleaseWaitHide();
        ShowUnhandledError(prompter, QStringLiteral("ToolsWriteQuarnElements"), FailureForm::Long, error);
    } catch (...) {
        target.discard();
        if (busyShown)
            services.busy->PleaseWaitHide();
        // Takes whatever else was thrown, of any type, and brings it into the form the failure box
        // needs.
        ShowUnhandledError(prompter, QStringLiteral("ModelWriteInputFile"), FailureForm::Long,
            failureFrom(std::current_exception()));
    }
    return false;
}

} // namespace quarn
