/*
 * Holds one multi-vertex element while the user clicks it in, and writes it to the database when
 * the entry is finished. A start method sets the kind and its properties, addVertex appends and
 * redraws, and finish checks the vertices, stores the element in one transaction and reports what
 * the caller must do next. Until then the vertices exist only in memory. The kind selects the
 * branch in each step, so a new kind needs a case in naming, drawing, writing and finishing. After
 * a failed write the entry stays active; the other ways out of finish reset it.
 */
#include "elements/StringEntry.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "db/maintenance/CheckGradient.h"
#include "elements/Capzones.h"
#include "elements/FluxInspect.h"
#include "elements/ModflowSelectionPolygon.h"
#include "view/VGraphGDI.h"

#include <cmath>

namespace quarn {

namespace {

// Gives the operation name that the failure box shows when writing the element fails. Kinds
// without a name of their own get Map_MouseDown.
QString starterName(StringEntryKind kind)
{
    switch (kind) {
    case StringEntryKind::Linesink:
        return QStringLiteral("ElemAddLinesinkString");
    case StringEntryKind::Barrier:
        return QStringLiteral("ElemAddNoFlowString");
    case StringEntryKind::Lake:
        return QStringLiteral("ElemAddLake");
    case StringEntryKind::Inhomogeneity:
        return QStringLiteral("ElemAddInhomogeneity");
    case StringEntryKind::FluxInspect:
        return QStringLiteral("ModelAddFluxInspect");
    case StringEntryKind::Capzone:
        return QStringLiteral("ModelAddCapzone");
    case StringEntryKind::Domain:
        return QStringLiteral("ModelAddDomain");
    default:
        return QStringLiteral("Map_MouseDown");
    }
}

// The counterpart of starterName for a failure while a vertex is being added.
QString vertexAppenderName(StringEntryKind kind)
{
    switch (kind) {
    case StringEntryKind::Linesink:
        return QStringLiteral("ElemAddLinesinkVertex");
    case StringEntryKind::Barrier:
        return QStringLiteral("ElemAddNoFlowVertex");
    case StringEntryKind::Lake:
        return QStringLiteral("ElemAddLakeVertex");
    case StringEntryKind::Inhomogeneity:
        return QStringLiteral("ElemAddInhoVertex");
    case StringEntryKind::FluxInspect:
        return QStringLiteral("ModelAddFluxVertex");
    case StringEntryKind::Capzone:
        return QStringLiteral("ModelAddCZVertex");
    case StringEntryKind::Domain:
        return QStringLiteral("ModelAddDMVertex");
    default:
        return QStringLiteral("Map_MouseDown");
    }
}

// Asks only whether a row exists. A point element's PID of -1 matches no string, so a well or
// particle vertex is not taken for a line-sink.
bool ownedByLinesink(Database &db, std::int32_t pid)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM LinesinkStrings WHERE PID = ?"), {pid}).isValid();
}

// The Ctrl+press of a polygon whose neighbours share vertices: the nearest
// vertex within the tolerance, when it belongs to another polygon of the same
// table, gives its exact place (no rounding, no editor grid).  A vertex of the
// polygon under entry, or of another kind of element, nearer than that keeps
// the press where it was.
std::optional<MapPoint> sharedBoundarySnap(Database &db, const QList<VertexRow> &entered, const MapPoint &point,
                                           double pickTolerance, bool (*ownerIsPartner)(Database &, std::int32_t))
{
    const std::optional<VertexRow> stored = findNearestVertex(db, point, pickTolerance);
    if (!stored)
        return std::nullopt;
    // Squared distances are enough for comparing. The test below is strict, so a stored vertex as
    // near as an entered one still gives the snap.
    const double storedD2 = std::pow(stored->X - point.X, 2) + std::pow(stored->Y - point.Y, 2);
    for (const VertexRow &v : entered) {
        if (std::pow(v.X - point.X, 2) + std::pow(v.Y - point.Y, 2) < storedD2)
            return std::nullopt;
    }
    // Asked only of the nearest stored vertex; a partner's vertex slightly farther away is not
    // tried in its place.
    if (!ownerIsPartner(db, stored->PID))
        return std::nullopt;
    return MapPoint{stored->X, stored->Y};
}

// The edit of a finished string's row with the values of its dialog.
void updateLinesinkRow(Database &db, std::int32_t pid, const LinesinkProperties &p)
{
    // A kind that is neither gallery nor drain writes 0 to both columns, which clears a flag set
    // when the string was started.
    const int gallery = p.kind == LinesinkKind::Gallery ? 1 : 0;
    const int drain = p.kind == LinesinkKind::Drain ? 1 : 0;
    // The values are bound by position, so a new column must be added at the same place in the
    // text and in the list, with pid staying last. An empty label is stored as NULL and an empty
    // outlet table as the text __NONE__.
    db.execute(QStringLiteral("UPDATE LinesinkStrings SET Label = ?, StartingHead = ?, EndingHead = ?, "
                              "Resistance = ?, Width = ?, Depth = ?, Routing = ?, EndStream = ?, OverlandFlow = ?, "
                              "EndInflow = ?, Evapotranspiration = ?, Precipitation = ?, Gallery = ?, Drain = ?, "
                              "TotalDischarge = ?, InletStream = ?, OutletStream = ?, OutletTable = ?, "
                              "AutoSWIZC = ? WHERE PID = ?"),
               {p.Label.isEmpty() ? QVariant() : QVariant(p.Label), p.StartHead, p.EndHead, p.Resistance, p.LSWidth,
                p.Depth, p.Routing, p.EndStream, p.OverlandFlow, p.EndInflow, p.Evapotranspiration, p.Precipitation,
                gallery, drain, p.TotalDischarge, p.InletStream, p.OutletStream,
                p.OutletTable.isEmpty() ? QStringLiteral("__NONE__") : p.OutletTable, p.AutoSWIZC, pid});
    // A gallery is always head-specified; the far-field box counts only for
    // a head-specified string.  Otherwise both keep their started values.
    if (gallery)
        db.execute(QStringLiteral("UPDATE LinesinkStrings SET HeadSpecified = 1 WHERE PID = ?"), {pid});
    if (p.kind == LinesinkKind::HeadSpecified)
        db.execute(QStringLiteral("UPDATE LinesinkStrings SET Farfield = ? WHERE PID = ?"), {p.FarField, pid});
}

} // namespace

// Common to all start methods and to cancel: vertices of an entry still in progress are dropped
// without being stored. The property members are left alone, so each caller sets the ones its kind
// uses after this call.
void StringEntry::start(StringEntryKind kind)
{
    mKind = kind;
    mVertices.clear();
    mNextSeq = 1;
    mLastSnapped = false;
}

void StringEntry::startLinesink(const LinesinkProperties &properties)
{
    start(StringEntryKind::Linesink);
    mLinesink = properties;
}

void StringEntry::startBarrier(const NoFlowProperties &properties)
{
    start(StringEntryKind::Barrier);
    mBarrier = properties;
}

void StringEntry::startLake(const LakeProperties &properties)
{
    start(StringEntryKind::Lake);
    mLake = properties;
}

void StringEntry::startModflowSelection()
{
    start(StringEntryKind::ModflowSelection);
}

void StringEntry::startInhomogeneity(const InhomogeneityProperties &properties)
{
    start(StringEntryKind::Inhomogeneity);
    mInho = properties;
}

void StringEntry::startFluxInspect(const NamedFeature &feature)
{
    start(StringEntryKind::FluxInspect);
    mFeature = feature;
}

// Shares mFeature with the flux inspection line and the domain; only one entry exists at a time,
// and mKind tells whose values they are.
void StringEntry::startCapzone(const NamedFeature &feature)
{
    start(StringEntryKind::Capzone);
    mFeature = feature;
}

void StringEntry::startDomain(DomainKind kind, const NamedFeature &feature)
{
    start(StringEntryKind::Domain);
    mDomainKind = kind;
    mFeature = feature;
}

// Kind None is the idle state, in which draw does nothing and finish returns without writing.
void StringEntry::cancel()
{
    start(StringEntryKind::None);
}

// Flux inspection lines and capture zones share one text. The MODFLOW selection and the idle state
// have none.
QString StringEntry::activity() const
{
    switch (mKind) {
    case StringEntryKind::Linesink:
        return QStringLiteral("Add Linesinks");
    case StringEntryKind::Barrier:
        return QStringLiteral("Add No-flow");
    case StringEntryKind::Lake:
        return QStringLiteral("Add Lake");
    case StringEntryKind::Inhomogeneity:
        return QStringLiteral("Add Inhomogeneity");
    case StringEntryKind::FluxInspect:
    case StringEntryKind::Capzone:
        return QStringLiteral("Add Flux");
    case StringEntryKind::Domain:
        return mDomainKind == DomainKind::FarField ? QStringLiteral("Specify FarField Boundary")
               : mDomainKind == DomainKind::Model  ? QStringLiteral("Specify Model Boundary")
                                                   : QStringLiteral("Specify Domain");
    default:
        return QString();
    }
}

QString StringEntry::feedback() const
{
    return isActive() && mKind != StringEntryKind::ModflowSelection
        ? QStringLiteral("Click mouse at vertices -- right-click to end")
        : QString();
}

// Returns 0 when the vertex was added and -1 when no entry is active or a failure was trapped.
// With sharedBoundary the press may move to an existing vertex; how depends on the kind, and the
// first vertex of an entry stays at the press.
int StringEntry::addVertex(const ElementDrawContext &ctx, const MapPoint &point, bool sharedBoundary,
                           double pickTolerance)
{
    if (!isActive())
        return -1;
    const bool ok = trapFailures(ctx.prompter, vertexAppenderName(mKind), FailureForm::Long, [&] {
        MapPoint at = point;
        // Cleared for each press, so the flag speaks only of the latest one. It is set in the
        // polygon branch; the line-sink branch leaves it false.
        mLastSnapped = false;
        if (sharedBoundary && !mVertices.isEmpty() &&
            (mKind == StringEntryKind::Inhomogeneity || mKind == StringEntryKind::Domain)) {
            const std::optional<MapPoint> snap = sharedBoundarySnap(
                ctx.db, mVertices, point, pickTolerance,
                mKind == StringEntryKind::Inhomogeneity ? &isInhomogeneity : &isDomain);
            if (snap) {
                at = *snap;
                mLastSnapped = true;
            }
        }
        if (sharedBoundary && mKind == StringEntryKind::Linesink && !mVertices.isEmpty()) {
            // The nearest vertex of the project, or of this string under entry
            // (which is a line-sink string too); the stored one wins a tie.
            const std::optional<VertexRow> stored = findNearestVertex(ctx.db, point, pickTolerance);
            // Holds the squared distance of the best candidate and has a meaning only once snap is
            // set, which is why the loop tests snap first.
            double bestD2 = 0.0;
            std::optional<MapPoint> snap;
            bool storedIsLinesink = false;
            if (stored) {
                bestD2 = std::pow(stored->X - point.X, 2) + std::pow(stored->Y - point.Y, 2);
                storedIsLinesink = ownedByLinesink(ctx.db, stored->PID);
                snap = MapPoint{stored->X, stored->Y};
            }
            bool own = false;
            for (const VertexRow &v : mVertices) {
                const double d2 = std::pow(v.X - point.X, 2) + std::pow(v.Y - point.Y, 2);
                // pickTolerance is compared with a squared distance: at a tolerance of 4, a vertex
                // 2 units away just qualifies. The strict comparison with bestD2 lets the stored
                // vertex win a tie.
                if (d2 <= pickTolerance && ((!snap) || d2 < bestD2)) {
                    snap = MapPoint{v.X, v.Y};
                    bestD2 = d2;
                    own = true;
                }
            }
            // A nearer vertex of another kind blocks the snap. With a well at squared distance 1
            // and a vertex of this string at 2, the well stays the candidate, is no line-sink, and
            // the press keeps its place.
            if (snap && (own || storedIsLinesink))
                at = *snap;
        }
        // Worked on as a copy and put back after the append, so the member keeps its old value if
        // one of these steps throws.
        std::int32_t next = mNextSeq;
        const std::int32_t seq = takeEntrySeq(next);
        // VID and PID stay 0 because no row exists yet. For the shared-vertex index PID 0 is a
        // different owner from the stored polygons, so a vertex snapped to one of them counts as
        // shared.
        mVertices.append(VertexRow{0, 0, seq, at.X, at.Y});
        mNextSeq = next;
        draw(ctx);
        ctx.gdi.vgGDIRefresh();
    });
    return ok ? 0 : -1;
}

void StringEntry::draw(const ElementDrawContext &ctx) const
{
    switch (mKind) {
    case StringEntryKind::Linesink: {
        // The entry flag is set on a copy of the context, so the caller's display settings stay as
        // they were for the layers drawn with them.
        ElementDrawContext entry = ctx;
        entry.display.linesinkEntry = true;
        drawLinesinkString(entry, linesinkStyleOf(0, mLinesink), mVertices, DrawNormal, 0, nullptr);
        break;
    }
    case StringEntryKind::Barrier:
        drawNoFlowString(ctx, mVertices, DrawNormal, false);
        break;
    case StringEntryKind::Lake:
        drawLake(ctx, mVertices, DrawNormal, true, mLake.color);
        break;
    case StringEntryKind::ModflowSelection:
        ElemDrawModflowSelectionPolygon(ctx, positionsOf(mVertices), false);
        break;
    case StringEntryKind::Inhomogeneity: {
        ElementDrawContext entry = ctx;
        entry.display.stringEntry = true;
        entry.display.inhoEntry = true;
        // The index is read from the table at each call, so it knows the polygons stored by now.
        // Passing true for Editing leaves the ring open while vertices are still being added.
        drawSharedVertexPolygon(entry, mVertices, DrawNormal, true, mInho.color,
                                SharedVertexIndex(ctx.db, QStringLiteral("Inhomogeneities")),
                                inhoMarkers(entry.display));
        break;
    }
    case StringEntryKind::Domain: {
        ElementDrawContext entry = ctx;
        entry.display.stringEntry = true;
        // A boundary whose kind is switched off in the display is not drawn during its entry
        // either, though its vertices are still collected.
        if (domainVisible(entry.display, mDomainKind == DomainKind::FarField))
            drawSharedVertexPolygon(entry, mVertices, DrawNormal, true, mFeature.color,
                                    SharedVertexIndex(ctx.db, QStringLiteral("Domains")),
                                    domainMarkers(entry.display));
        break;
    }
    case StringEntryKind::FluxInspect:
        drawFluxInspect(ctx, mVertices, DrawNormal);
        break;
    case StringEntryKind::Capzone:
        drawCapzone(ctx, mVertices, DrawNormal, true);
        break;
    case StringEntryKind::None:
        break;
    }
}

// Drops vertices that lie closer to the last kept one than a tenth of the mean segment length. For
// x = 0, 10, 10.5 and 20 on a line the mean is 20 / 3 = 6.67 and the limit 0.67, so 10.5 goes and
// 0, 10 and 20 stay. The survivors keep their Seq numbers, which may leave gaps.
void StringEntry::dropPhantomVertices()
{
    // Also protects the division below, which would be by zero for a single vertex.
    if (mVertices.size() < 2)
        return;
    double total = 0.0;
    for (qsizetype i = 1; i < mVertices.size(); ++i)
        total += std::hypot(mVertices[i].X - mVertices[i - 1].X, mVertices[i].Y - mVertices[i - 1].Y);
    const double limit = total / double(mVertices.size() - 1) / 10.0;
    QList<VertexRow> kept{mVertices.first()};
    for (qsizetype i = 1; i < mVertices.size(); ++i) {
        const VertexRow &v = mVertices[i];
        // A vertex on top of its predecessor is a phantom whatever the mean.
        const double d = std::hypot(v.X - kept.last().X, v.Y - kept.last().Y);
        // Distance is measured from the last kept vertex, so a run of tiny steps adds up until one
        // is far enough to stay. When all vertices coincide the limit is 0, and only the second
        // test removes them; one vertex remains and finish reports it.
        if (d >= limit && d > 0.0)
            kept.append(v);
    }
    mVertices = kept;
}

// Writes the owner row, the row of the kind and the vertices together and returns the new PID, or
// 0 when nothing was stored. The properties in finished, when given, overwrite the started values
// of a line-sink string within the same transaction.
std::int32_t StringEntry::write(Database &db, Prompter &prompter, const std::optional<LinesinkProperties> &finished)
{
    std::int32_t pid = 0;
    trapFailures(prompter, starterName(mKind), FailureForm::Long, [&] {
        Transaction tx(db);
        // The key must exist first, because the element's row and its vertices both refer to it.
        const std::int32_t key = ElemAddPolygon(db, false);
        switch (mKind) {
        case StringEntryKind::Linesink:
            insertLinesinkRow(db, key, mLinesink);
            // The insert sets columns that the update may leave alone, such as HeadSpecified and
            // Farfield, so it cannot be skipped when dialog values are present.
            if (finished)
                updateLinesinkRow(db, key, *finished);
            break;
        case StringEntryKind::Barrier:
            insertNoFlowRow(db, key, mBarrier);
            break;
        case StringEntryKind::Lake:
            insertLakeRow(db, key, mLake);
            break;
        case StringEntryKind::Inhomogeneity:
            insertInhoRow(db, key, mInho);
            break;
        case StringEntryKind::FluxInspect:
            insertFluxInspectRow(db, key, mFeature);
            break;
        case StringEntryKind::Capzone:
            insertCapzoneRow(db, key, mFeature);
            break;
        case StringEntryKind::Domain:
            insertDomainRow(db, key, mDomainKind, mFeature);
            break;
        default:
            // Leaving before the commit also discards the polygon key taken above.
            return;
        }
        std::int32_t unused = 0;
        // The Seq given at entry is passed on as it is, so the number handed back through the last
        // reference is not needed.
        for (const VertexRow &v : mVertices) {
            if (ElemAddVertex(db, v.X, v.Y, key, v.Seq, unused, prompter) == 0)
                return; // its box was shown; nothing of the element stays
        }
        tx.commit();
        // Set only after the commit, so a failure trapped anywhere before it leaves the return
        // value at 0.
        pid = key;
    });
    return pid;
}

// Ends the entry in three stages: checks by kind, the write, and the follow-up for the caller. A
// refused entry is dropped along with its vertices after its message.
StringEntry::FinishResult StringEntry::finish(Database &db, Prompter &prompter, const ElementEditHooks &hooks,
                                              const LinesinkFinishDialog &finishDialog)
{
    FinishResult result;
    // Copied because done() sets mKind to None, while the switches and the dialog test below still
    // need the kind.
    const StringEntryKind kind = mKind;
    // Resets the entry and hands back a copy of the result, so what is needed from mVertices must
    // be in result before this is called.
    auto done = [&] {
        start(StringEntryKind::None);
        return result;
    };
    if (kind == StringEntryKind::None || mVertices.isEmpty())
        return done();
    // The line-sink string's values at its finish: the dialog's after OK, the
    // started ones after Cancel (or without a dialog).
    std::optional<LinesinkFinish> finished;
    switch (kind) {
    case StringEntryKind::Linesink:
        // Done before the count, so that a string of coinciding clicks is recognised as a single
        // point.
        dropPhantomVertices();
        if (mVertices.size() == 1) {
            prompter.message(QStringLiteral("The currently selected linesink string has only one point.  "
                                            "The string will be deleted."),
                             MsgButtons::Ok, MsgIcon::None, QStringLiteral("Warning"));
            return done();
        }
        if (finishDialog) {
            finished = finishDialog(mLinesink);
            // Cancel only changes how the string is stored and what follows; the string itself is
            // still written below.
            if (!finished)
                result.redraw = false;
        } else {
            finished = LinesinkFinish{mLinesink, true};
        }
        break;
    case StringEntryKind::Barrier: {
        // An open barrier (0) needs 2 vertices and a closed one (1) needs 3, so two clicks pass
        // for the first and are refused for the second. Another value sets no minimum here and
        // relies on the one-point check below.
        const int minimum = mBarrier.ClosedDomain == 0 ? 2 : mBarrier.ClosedDomain == 1 ? 3 : 0;
        if (mVertices.size() < minimum) {
            prompter.message(QStringLiteral("Not enough vertices to complete the current barrier!\r"
                                            "You must have at least 2 vertices for an open barrier\r"
                                            "and at least 3 vertices to create a closed barrier."),
                             MsgButtons::Ok, MsgIcon::Exclamation);
            return done();
        }
        dropPhantomVertices();
        if (mVertices.size() == 1) {
            prompter.message(QStringLiteral("The currently selected no-flow boundary has only one point.  "
                                            "The string will be deleted."),
                             MsgButtons::Ok, MsgIcon::None, QStringLiteral("Warning"));
            return done();
        }
        break;
    }
    case StringEntryKind::Lake:
        break;
    case StringEntryKind::Inhomogeneity:
        if (mVertices.size() <= 2) {
            prompter.message(QStringLiteral("Not enough vertices to complete the current inhomogeneity!\r"
                                            "You must add at least 2 vertices to create this element."),
                             MsgButtons::Ok, MsgIcon::Exclamation);
            return done();
        }
        break;
    case StringEntryKind::FluxInspect:
    case StringEntryKind::Capzone:
        break;
    case StringEntryKind::Domain: {
        // Checked before anything is written. A rejected boundary ends this entry, and the result
        // carries the kind and label the caller needs to start it again.
        if (!ModelCheckBoundary(db, mDomainKind, mFeature.Label, positionsOf(mVertices), prompter)) {
            result.reenterBoundary = true;
            result.domainKind = mDomainKind;
            // Cuts a fixed-length prefix from the label, 10 characters for the far field and 6 for
            // the other kinds. mid() gives an empty string when the label is no longer than that.
            result.unitLabel = mFeature.Label.mid(mDomainKind == DomainKind::FarField ? 10 : 6);
            return done();
        }
        break;
    }
    case StringEntryKind::ModflowSelection:
        // The selection polygon is not an element: its ring goes back to the caller and the
        // database is not touched.
        result.ring = positionsOf(mVertices);
        return done();
    case StringEntryKind::None:
        break;
    }
    // A cancelled finishing dialog keeps the started values: the string is
    // stored as it was started.
    const bool dialogAccepted = kind == StringEntryKind::Linesink && result.redraw;
    // The properties are passed on only after an accepted dialog, so finished is not read when
    // Cancel left it empty.
    result.pid = write(db, prompter,
                       dialogAccepted ? std::optional<LinesinkProperties>(finished->properties) : std::nullopt);
    result.stored = result.pid != 0;
    if (!result.stored) {
        // Nothing of the element was written: the entry goes on with its
        // vertices, to be finished again (or dropped with Escape).
        result.failed = true;
        result.redraw = false;
        return result;
    }
    switch (kind) {
    case StringEntryKind::Linesink:
        // After Cancel neither the layer hook nor the invalidation of the result follows, although
        // the string was stored.
        if (!dialogAccepted)
            break;
        // A string that starts below its end is turned round by the network check.
        if (finished->properties.StartHead < finished->properties.EndHead)
            CheckGradient(db, prompter, {});
        // Called after the write has been committed, so a redraw from the hook can read the new
        // element. The dialog's own answer decides whether the solution is invalidated.
        callHook(hooks.showElementsLayer);
        result.invalidate = finished->invalidate;
        break;
    case StringEntryKind::FluxInspect:
        // Not part of the flow model: the next solve reports its flux.
        prompter.message(QStringLiteral("To inspect results for the new inspection line, please click solve"),
                         MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Please Note"));
        break;
    case StringEntryKind::Capzone:
    // Neither of these sets result.invalidate or calls the layer hook, unlike the elements in the
    // default branch.
    case StringEntryKind::Domain:
        break;
    default:
        // Reached by barriers, lakes and inhomogeneities, which have no finishing dialog and
        // therefore invalidate each time they are stored.
        callHook(hooks.showElementsLayer);
        result.invalidate = true;
        break;
    }
    return done();
}

} // namespace quarn
