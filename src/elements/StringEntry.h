#pragma once

// The entry of a string or polygon with the mouse: line-sink strings,
// horizontal barriers, lakes, inhomogeneities, flux-inspection lines,
// wellhead protection areas, hydrologic units with their far-field and model
// boundaries, and the MODFLOW cell-selection polygon.
//
// Who owns what: the map controller owns one StringEntry.  A starter command
// shows the element's property dialog and, on OK, calls start...() with its
// values; the map's mode and action follow mouseAction(), its status texts
// activity() and feedback().  Every left press calls addVertex(), which
// appends the press (a Ctrl+press on a line-sink string's vertex takes that
// vertex's exact position, so neighbouring strings share vertices; likewise
// an inhomogeneity takes the place of another inhomogeneity's vertex, and a
// Domains polygon that of another Domains polygon's vertex) and draws the
// element under entry.  The right press calls finish().
//
// The element is held here while it is entered and written only by finish(),
// which checks its minimum number of vertices and then writes the Polygons
// row, the element's row and all its vertices in one transaction: a refused
// or failed entry, or a program that ends during the entry, leaves no element
// without geometry and no geometry without an element.  The vertices get
// Seq 1, 101, 201, ... in the order they were entered, as NextSeq hands them
// out.  The selection polygon is no element: finish() hands its ring over.

#include "elements/Barriers.h"
#include "elements/Domains.h"
#include "elements/ElementDraw.h"
#include "elements/ElementEditHooks.h"
#include "elements/Inhomogeneities.h"
#include "elements/Lakes.h"
#include "elements/Linesinks.h"
#include "elements/VertexRecords.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quarn {

// The kinds, numbered as the map's mouse actions.
enum class StringEntryKind : int {
    None = 0,
    Linesink = 2,
    Barrier = 3,
    Inhomogeneity = 5,
    Lake = 6,
    ModflowSelection = 14,
    FluxInspect = 23,
    Capzone = 24,
    Domain = 35,
};

// The line-sink dialog shown again at the finish; nullopt: Cancel (the string
// keeps the values it was started with).
using LinesinkFinishDialog = std::function<std::optional<LinesinkFinish>(const LinesinkProperties &started)>;

class StringEntry
{
public:
    struct FinishResult
    {
        bool stored = false;       // the element's rows were written
        std::int32_t pid = 0;      // its key when stored
        QList<MapPoint> ring;      // the selection polygon's vertices
        // A far-field or model boundary that failed its check: nothing was
        // stored, and the boundary of `unitLabel` is to be entered again.
        bool reenterBoundary = false;
        DomainKind domainKind = DomainKind::Unit;
        QString unitLabel;
        // The map is redrawn after the finish (not after a line-sink string
        // whose finishing dialog was cancelled).
        bool redraw = true;
        // The element changes the flow model: the solution is to be dropped
        // (InvalidateSolution with its question), after the redraw.
        bool invalidate = false;
        // Writing the element failed (its box was shown): the entry is still
        // under way with every vertex entered, to be finished again.
        bool failed = false;
    };

    void startLinesink(const LinesinkProperties &properties);
    void startBarrier(const NoFlowProperties &properties);
    void startLake(const LakeProperties &properties);
    void startModflowSelection();
    void startInhomogeneity(const InhomogeneityProperties &properties);
    void startFluxInspect(const NamedFeature &feature);
    void startCapzone(const NamedFeature &feature);
    void startDomain(DomainKind kind, const NamedFeature &feature);
    // Drops the entry without storing anything.
    void cancel();

    bool isActive() const { return mKind != StringEntryKind::None; }
    StringEntryKind kind() const { return mKind; }
    // gblMouseAction of the entry (0 when none); the mode is StringEntry (5).
    int mouseAction() const { return int(mKind); }
    QString activity() const;
    QString feedback() const;

    // The vertices entered so far, in order; their VID is 0 (not stored yet).
    const QList<VertexRow> &vertices() const { return mVertices; }
    std::int32_t nextSeq() const { return mNextSeq; }
    const LinesinkProperties &linesinkProperties() const { return mLinesink; }
    const NoFlowProperties &barrierProperties() const { return mBarrier; }
    const LakeProperties &lakeProperties() const { return mLake; }
    const InhomogeneityProperties &inhoProperties() const { return mInho; }
    const NamedFeature &feature() const { return mFeature; }
    DomainKind domainKind() const { return mDomainKind; }
    // The last vertex took the exact place of a neighbour's vertex.
    bool lastSnapped() const { return mLastSnapped; }

    // Appends the press at `point`; with sharedBoundary (a Ctrl+press, never
    // for the first vertex) a line-sink string takes the exact position of
    // the nearest vertex within pickTolerance when that vertex belongs to a
    // line-sink string (this one included); an inhomogeneity (a Domains
    // polygon) when the nearest vertex belongs to another inhomogeneity
    // (Domains polygon).  Draws the element under entry.
    // Returns 0 when a vertex was appended, -1 after a failure (box shown).
    int addVertex(const ElementDrawContext &ctx, const MapPoint &point, bool sharedBoundary, double pickTolerance);

    // Draws the element under entry (line sinks with markers, barriers and
    // lakes open, the selection polygon open).
    void draw(const ElementDrawContext &ctx) const;

    // Ends the entry.  Refuses too few vertices with the kind's message;
    // writes an accepted element in one transaction and says whether the
    // solution is to be dropped (FinishResult::invalidate: the element is part
    // of the flow model; flux-inspection lines, protection areas and Domains
    // polygons are not).  A far-field or model boundary is checked against its
    // unit first (FinishResult::reenterBoundary).  A line-sink string shows its
    // dialog again first (finishDialog; none keeps the started values): OK
    // writes its values (the location too), runs the network check when the
    // string starts below its end and drops the solution only when the dialog
    // reports a change; Cancel keeps the started values, with no redraw and the
    // solution kept.  The entry is inactive afterwards, except when the write
    // failed (FinishResult::failed): its vertices are kept for another finish.
    FinishResult finish(Database &db, Prompter &prompter, const ElementEditHooks &hooks,
                        const LinesinkFinishDialog &finishDialog = {});

private:
    void start(StringEntryKind kind);
    // Removes vertices nearer to their predecessor than a tenth of the mean
    // segment length.
    void dropPhantomVertices();
    std::int32_t write(Database &db, Prompter &prompter, const std::optional<LinesinkProperties> &finished);

    StringEntryKind mKind = StringEntryKind::None;
    QList<VertexRow> mVertices;
    std::int32_t mNextSeq = 1;
    LinesinkProperties mLinesink;
    NoFlowProperties mBarrier;
    LakeProperties mLake;
    InhomogeneityProperties mInho;
    NamedFeature mFeature;
    DomainKind mDomainKind = DomainKind::Unit;
    bool mLastSnapped = false;
};

} // namespace quarn
