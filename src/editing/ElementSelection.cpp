/*
 * Turns a click or a forced identifier into the current selection and takes it back again.
 * ElemSelectElement clears the old selection, gets a vertex or label, lets findOwner work out the
 * element it belongs to, then highlights it and sets menu, feedback text and toolbar. The shared
 * state is ctx.selection, whose kind tells which of vid, CurrentPID and labelRowId count, so it
 * has to be tested first. Polygons get a second look in repick, because the nearest vertex may
 * belong to a neighbour of the polygon that was clicked.
 */
#include "editing/ElementSelection.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "editing/EditingRows.h"
#include "editing/ElemFindVertex.h"
#include "editing/SelectionDescription.h"
#include "elements/PolygonGeometry.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"

#include <QHash>

#include <optional>

namespace quarn {

// Rests on the table map below, so a kind given a table there counts as a string or polygon
// wherever this is asked.
bool isStringOrPolygonSelection(int kind)
{
    return ownerTableOf(kind)[0] != '\0';
}

// Gives an empty string, not null, for kinds without a table, so callers may look at the first
// character directly. The names go into SQL text and have to match the tables.
const char *ownerTableOf(int kind)
{
    switch (kind) {
    case SelLinesink:
        return "LinesinkStrings";
    case SelNoFlow:
        return "NoFlowStrings";
    case SelInhomogeneity:
        return "Inhomogeneities";
    case SelLake:
        return "Lakes";
    case SelFluxInspect:
        return "FluxInspect";
    case SelCapzone:
        return "Capzones";
    case SelDomain:
        return "Domains";
    default:
        return "";
    }
}

namespace {

// Finds a polygon of the given table that contains the click and returns its vertex nearest to the
// click. A picked polygon that already contains the click keeps its vertex; otherwise vertices
// within the pick tolerance are tried from the nearest outwards until one has an owner around the
// click. If none has, or a failure comes first, the vertex passed in is returned unchanged.
std::int32_t repick(EditingContext &ctx, const QString &table, const QString &operation, std::int32_t pickedPid,
                    std::int32_t vid, double x, double y)
{
    std::int32_t chosen = vid;
    const MapPoint click{x, y};
    bool busy = false;
    trapFailures(ctx.prompter, operation, FailureForm::Long, [&] {
        if (pickedPid != 0 && hasRow(ctx.db, table, "PID", pickedPid) &&
            IsInDomain(ringOf(ctx.db, pickedPid), click, ctx.prompter))
            return;
        ctx.view.setBusyPointer(true);
        busy = true;
        // The numbered parameters let each bound coordinate be used twice, and VID settles equal
        // distances so that the same click gives the same order.
        SqlQuery q(ctx.db, QStringLiteral("SELECT VID, PID, (X - ?1) * (X - ?1) + (Y - ?2) * (Y - ?2) AS r2 "
                                          "FROM Vertices ORDER BY r2, VID"));
        q.bind(1, x);
        q.bind(2, y);
        // Remembers per PID whether the table owns it, which spares a lookup for further vertices
        // of the same element.
        QHash<std::int32_t, bool> owned;
        while (q.next()) {
            const std::int32_t pid = std::int32_t(q.toInt(1));
            auto it = owned.constFind(pid);
            if (it == owned.cend())
                it = owned.insert(pid, hasRow(ctx.db, table, "PID", pid));
            if (!*it)
                continue;
            if (q.toDouble(2) < ctx.PickTolerance && IsInDomain(ringOf(ctx.db, pid), click, ctx.prompter)) {
                // Rows come in VID order and the comparison below is strict, so the lowest VID
                // wins among equal distances.
                double minimum = 1e30;
                std::int32_t best = chosen;
                SqlQuery own(ctx.db, QStringLiteral("SELECT VID, X, Y FROM Vertices WHERE PID = ? ORDER BY VID"));
                own.bind(1, pid);
                while (own.next()) {
                    const double d2 = (x - own.toDouble(1)) * (x - own.toDouble(1)) +
                                      (y - own.toDouble(2)) * (y - own.toDouble(2));
                    if (d2 < minimum) {
                        minimum = d2;
                        best = std::int32_t(own.toInt(0));
                    }
                }
                chosen = best;
                break;
            }
        }
    });
    // Stands outside the trapped block, so the pointer is restored after a failure too.
    if (busy)
        ctx.view.setBusyPointer(false);
    return chosen;
}

} // namespace

std::int32_t CheckInhomogeneity(EditingContext &ctx, std::int32_t pickedPid, std::int32_t vid, double x, double y)
{
    return repick(ctx, QStringLiteral("Inhomogeneities"), QStringLiteral("CheckInhomogeneity"), pickedPid, vid, x, y);
}

std::int32_t CheckDomain(EditingContext &ctx, std::int32_t pickedPid, std::int32_t vid, double x, double y)
{
    return repick(ctx, QStringLiteral("Domains"), QStringLiteral("CheckDomain"), pickedPid, vid, x, y);
}

EditMenuState editMenuFor(int kind)
{
    EditMenuState m;
    // Refine gets its caption here but is not enabled; the default branch does that for strings
    // and polygons.
    auto set = [&m](const char *a, const char *b, const char *c) {
        m.captions[0] = QLatin1String(a);
        m.captions[1] = QLatin1String(b);
        m.captions[2] = QLatin1String(c);
        m.captions[3] = QStringLiteral("&Refine");
        m.enabled[0] = m.enabled[1] = m.enabled[2] = true;
    };
    switch (kind) {
    case SelNone:
        m.captions[0] = QStringLiteral("&Properties");
        m.captions[1] = QStringLiteral("&Move");
        m.captions[2] = QStringLiteral("&Delete");
        return m;
    case SelTextLabel:
        set("Text &Properties", "&Move Label", "&Delete Label");
        return m;
    case SelUniformFlow:
        set("Uniform Flow &Properties", "&Move Uniform Flow", "&Delete Uniform Flow");
        m.captions[3].clear();
        m.enabled[4] = false;
        return m;
    case SelWell:
        set("Well &Properties", "&Move Well", "&Delete Well");
        return m;
    case SelTestPoint:
        // Refine changes nothing for a point element: it stays off, as the
        // toolbar's Refine button does.
        set("Test Point &Properties", "&Move Test Point", "&Delete Test Point");
        return m;
    case SelParticle:
        set("Particle &Properties", "&Move Particle", "&Delete Particle");
        return m;
    default:
        set("&Properties...", "&Move Vertex", "&Delete...");
        m.enabled[3] = isStringOrPolygonSelection(kind);
        return m;
    }
}

void ElemTurnOffSelection(EditingContext &ctx)
{
    SelectionState &sel = ctx.selection;
    // Done before the trapped block, so the menu is reset even when the drawing fails.
    ctx.view.setEditMenu(editMenuFor(SelNone));
    const bool ok = trapFailures(ctx.prompter, QStringLiteral("ElemTurnOffSelection"), FailureForm::Long, [&] {
        const ElementRef ref{sel.kind, sel.CurrentPID, sel.vid, sel.labelRowId};
        std::optional<VertexAt> v;
        if (sel.kind != SelNone && sel.kind != SelTextLabel)
            v = vertexRow(ctx.db, sel.vid);
        const double X = v ? v->X : 0.0;
        const double Y = v ? v->Y : 0.0;
        switch (sel.kind) {
        case SelWell: {
            int mode = DrawNormal;
            if (ctx.view.validSolution()) {
                const QVariant head = ctx.db.scalar(
                    QStringLiteral("SELECT Head FROM WLResults WHERE QuarnLabel = ? ORDER BY rowid LIMIT 1"),
                    {wellSolverLabel(sel.vid)});
                // A solved head under -1000 gives the well its own mode: -1200 does, exactly -1000
                // does not, and a missing or null head stays normal.
                if (head.isValid() && !head.isNull() && head.toDouble() < -1000.0)
                    mode = DrawHeadBelowLimit;
            }
            ctx.view.drawElement(ref, mode);
            ctx.view.refresh();
            break;
        }
        case SelLinesink:
        case SelNoFlow:
        case SelLake:
        case SelFluxInspect:
        case SelCapzone:
            ctx.view.drawVertexMarker(X, Y, DrawErase);
            ctx.view.drawElement(ref, DrawErase);
            ctx.view.drawElement(ref, DrawNormal);
            ctx.view.refresh();
            break;
        case SelUniformFlow:
        case SelParticle:
        case SelTextLabel:
            ctx.view.drawElement(ref, DrawNormal);
            ctx.view.refresh();
            break;
        case SelInhomogeneity:
        case SelDomain:
            if (sel.kind == SelDomain) {
                ctx.view.setItemEnabled(EditItem::ExportHydrologicUnit, false);
                ctx.view.setItemEnabled(EditItem::AddFarFieldBoundary, false);
                ctx.view.setItemEnabled(EditItem::AddModelBoundary, false);
            }
            ctx.view.drawVertexMarker(X, Y, DrawErase);
            ctx.view.drawElement(ref, DrawErase);
            ctx.view.refresh();
            // Erasing one polygon also wipes the boundaries it shares with its neighbours, so the
            // whole kind is drawn again.
            ctx.view.drawAllOfKind(sel.kind);
            ctx.view.refresh();
            if (sel.kind == SelInhomogeneity)
                ctx.view.setItemEnabled(EditItem::ExportInhomogeneity, false);
            break;
        case SelTestPoint:
            ctx.view.drawElement(ref, DrawErase);
            ctx.view.drawAllOfKind(SelTestPoint);
            ctx.view.refresh();
            break;
        default:
            break;
        }
    });
    // After a failure the selection stays set, so its kind and identifiers still belong together.
    if (!ok)
        return;
    ctx.view.clearMouseMode();
    // The pick cycle is left alone, because ElemSelectElement calls this before searching and
    // repeated clicks have to step on. The old vid and labelRowId also stay, so test the kind
    // before using them.
    sel.kind = SelNone;
    sel.CurrentPID = -1;
    ctx.view.setActivity(selectActivityText());
    ctx.view.setFeedback(selectFeedbackText());
}

namespace {

// The string and polygon kinds in the order the owner search asks them.
constexpr int kOwnerOrder[] = {SelLake,        SelLinesink, SelInhomogeneity, SelNoFlow,
                               SelFluxInspect, SelDomain,   SelCapzone};

void domainExtras(EditingContext &ctx, std::int32_t pid)
{
    SqlQuery d(ctx.db, QStringLiteral("SELECT Label, FarFieldBoundary, NearFieldHU FROM Domains WHERE PID = ?"));
    d.bind(1, pid);
    if (!d.next())
        return;
    const QString unit = d.toText(0);
    // A model or far-field boundary is not a unit of its own and gets none of the extra commands.
    if (unit.startsWith(QLatin1String("Model_")) || d.toBool(1))
        return;
    auto exists = [&](const QString &label) {
        return ctx.db.scalar(QStringLiteral("SELECT 1 FROM Domains WHERE Label = ? LIMIT 1"), {label}).isValid();
    };
    // The boundaries are offered one at a time: unit North first gets the far-field command, then
    // the model command once Far_Field_North exists, and neither when Model_North exists too.
    if (!exists(QStringLiteral("Far_Field_") + unit))
        ctx.view.setItemEnabled(EditItem::AddFarFieldBoundary, true);
    else if (!exists(QStringLiteral("Model_") + unit))
        ctx.view.setItemEnabled(EditItem::AddModelBoundary, true);
    if (d.toBool(2))
        ctx.view.setItemEnabled(EditItem::ExportHydrologicUnit, true);
}

// The owner of the vertex: fills kind, CurrentPID and vid of the selection.
// Returns false when nothing owns it (or a hidden element does).
bool findOwner(EditingContext &ctx, std::int32_t V)
{
    SelectionState &sel = ctx.selection;
    std::optional<VertexAt> vertex = vertexRow(ctx.db, V);
    if (!vertex)
        return false;
    sel.vid = V;
    // Uniform flow is recognised by a reserved PID on the vertex itself, without a table lookup.
    if (vertex->PID == kUniformFlowPID) {
        sel.kind = SelUniformFlow;
        return true;
    }
    if (hasRow(ctx.db, QStringLiteral("Wells"), "VID", V)) {
        sel.kind = SelWell;
        return true;
    }
    const double x = ctx.LastMousePoint.X;
    const double y = ctx.LastMousePoint.Y;
    // The first owner wins, so the order matters: a lake or line-sink vertex stays with its
    // element, but the vertex of a no-flow string can give way to an inhomogeneity that contains
    // the click and has a vertex within the tolerance.
    for (const int kind : kOwnerOrder) {
        const QString table = QLatin1String(ownerTableOf(kind));
        if (!ctx.db.scalar(QStringLiteral("SELECT 1 FROM Vertices WHERE PID IN (SELECT PID FROM %1) LIMIT 1")
                               .arg(table))
                 .isValid())
            continue;
        std::int32_t vid = V;
        std::int32_t P = vertex->PID;
        if (kind == SelInhomogeneity || kind == SelDomain) {
            vid = kind == SelInhomogeneity ? CheckInhomogeneity(ctx, P, V, x, y) : CheckDomain(ctx, P, V, x, y);
            // The second look may have gone over to another element, so the PID is read again from
            // the chosen vertex before the owner test below.
            const std::optional<VertexAt> moved = vertexRow(ctx.db, vid);
            if (!moved)
                continue;
            P = moved->PID;
        }
        if (!hasRow(ctx.db, table, "PID", P))
            continue;
        if (kind == SelDomain) {
            const bool farField =
                ctx.db.scalar(QStringLiteral("SELECT FarFieldBoundary FROM Domains WHERE PID = ?"), {P}).toInt() != 0;
            // A hidden domain ends the search here, so the later kinds are not tried for this
            // click.
            if ((farField && !ctx.view.farFieldBoundariesShown()) || (!farField && !ctx.view.hydrologicUnitsShown()))
                return false;
        }
        sel.kind = kind;
        sel.vid = vid;
        sel.CurrentPID = P;
        return true;
    }
    if (ctx.view.testPointsShown() && hasRow(ctx.db, QStringLiteral("TestPoints"), "VID", V)) {
        sel.kind = SelTestPoint;
        return true;
    }
    if (hasRow(ctx.db, QStringLiteral("Particles"), "VID", V)) {
        sel.kind = SelParticle;
        return true;
    }
    return false;
}

void highlight(EditingContext &ctx)
{
    const SelectionState &sel = ctx.selection;
    const ElementRef ref{sel.kind, sel.CurrentPID, sel.vid, sel.labelRowId};
    ctx.view.drawElement(ref, DrawSelected);
    if (isStringOrPolygonSelection(sel.kind)) {
        // The marker is drawn after the outline and its refresh so that it lies on top.
        ctx.view.refresh();
        if (const std::optional<VertexAt> v = vertexRow(ctx.db, sel.vid))
            ctx.view.drawVertexMarker(v->X, v->Y, DrawSelected);
    }
    ctx.view.refresh();
}

void endWithNothing(EditingContext &ctx)
{
    ctx.selection.kind = SelNone;
    ctx.selection.CurrentPID = -1;
    ctx.view.setEditMenu(editMenuFor(SelNone));
    ctx.view.setUpToolbar();
    ctx.view.setFeedback(selectFeedbackText());
    ctx.view.refresh();
}

} // namespace

void ElemSelectElement(EditingContext &ctx, std::int32_t ForceVID, qint64 forceLabelRowId, bool modflowCellPick)
{
    // Such a click belongs to cell picking, so the present selection is left untouched.
    if (modflowCellPick)
        return;
    ElemTurnOffSelection(ctx);
    SelectionState &sel = ctx.selection;
    trapFailures(ctx.prompter, QStringLiteral("ElemSelectElement"), FailureForm::Long, [&] {
        std::int32_t V = ForceVID;
        qint64 labelRow = forceLabelRowId;
        // A value of 0 asks for a search at the mouse position; a caller may also pass -2 with a
        // rowid to select a label directly.
        if (ForceVID == 0) {
            const FindVertexResult found =
                ElemFindVertex(ctx.db, sel.cycle, ctx.LastMousePoint.X, ctx.LastMousePoint.Y, true, ctx.PickTolerance,
                               ctx.view.hydrographyLabelsShown(), ctx.prompter);
            V = found.result;
            labelRow = found.labelRowId;
        }
        // Both -1 (nothing near) and 0 (a failed search, which has shown its box) end without a
        // selection.
        if (V == -1 || V == 0) {
            endWithNothing(ctx);
            return;
        }
        if (V == -2) {
            sel.kind = SelTextLabel;
            sel.labelRowId = labelRow;
            sel.CurrentPID = -1;
        } else if (!findOwner(ctx, V)) {
            endWithNothing(ctx);
            return;
        }
        // Point elements are known by VID, so an old PID must not linger for them.
        if (!isStringOrPolygonSelection(sel.kind))
            sel.CurrentPID = -1;
        highlight(ctx);
        ctx.view.setEditMenu(editMenuFor(sel.kind));
        if (sel.kind == SelInhomogeneity)
            ctx.view.setItemEnabled(EditItem::ExportInhomogeneity, true);
        const ElementRef ref{sel.kind, sel.CurrentPID, sel.vid, sel.labelRowId};
        // Without a description the feedback line keeps its present text.
        if (const std::optional<QString> text = describeSelection(ctx.db, ref, ctx.view.validSolution()))
            ctx.view.setFeedback(*text);
        if (sel.kind == SelDomain)
            domainExtras(ctx, sel.CurrentPID);
        ctx.view.setUpToolbar();
        ctx.view.refresh();
    });
}

} // namespace quarn
