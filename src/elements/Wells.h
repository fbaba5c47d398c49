#pragma once

// Wells: a point element, one Vertices row (PID -1, Seq 0) and one Wells row
// keyed by that vertex's VID.  ElemAddWell places one well at the pressed
// point: it shows a provisional marker, asks for the properties through the
// well dialog (a hook the map controller fills with the property dialog),
// and on OK stores the vertex and the row in one transaction.  ElemDrawWell
// draws one well, ElemDrawAllWells the layer of the map.

#include "elements/ElementDraw.h"
#include "elements/ElementEditHooks.h"
#include "elements/PolygonGeometry.h"
#include "view/MapPoint.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quarn {

// The well dialog's values, one per field of the Wells row, and the
// position (base-map units) that the dialog may have edited.
struct WellProperties
{
    QString Label;
    double X = 0.0;
    double Y = 0.0;
    std::int32_t HeadSpecified = 0;
    std::int32_t Pond = 0;
    double Head = 0.0;
    double Radius = 1.0;
    std::int32_t PPWell = 0;
    double TopElev = 0.0;
    double BottomElev = 0.0;
    std::int32_t Transient = 0;
    std::int32_t Cyclic = 0;
    double SS = 0.0;
    double StartHead = 0.0;
    double Time = 0.0;
    std::int32_t Cycles = 0;
    double Setback = 0.0;
    std::int32_t NParticles = 0;
    double StartElev = 0.0;

    bool operator==(const WellProperties &) const = default;
};

// Shows the property dialog over the presets; nullopt: Cancel.
using WellDialog = std::function<std::optional<WellProperties>(const WellProperties &preset)>;

// The model values the presets are made from.
struct WellPresetInput
{
    double aquiferBase = 0.0;      // model settings' aquifer base
    double aquiferThickness = 1.0; // model settings' aquifer thickness
    QList<BaseInhomogeneity> baseInhomogeneities;
};

// The dialog presets for a well at `point`: discharge-specified, radius 1,
// the screen from the local aquifer base (the smallest base-changing
// inhomogeneity around the point) to the aquifer top, no setback, particles
// starting at the aquifer base.
WellProperties wellPresets(const MapPoint &point, const WellPresetInput &input, Prompter &prompter);

// The base-changing inhomogeneities of the project, for the presets.
QList<BaseInhomogeneity> loadBaseInhomogeneities(Database &db);

// The well's solver label: "WL_" and its VID in at least six digits.
QString wellSolverLabel(std::int32_t vid);

// The colour of a well in a DrawMode.
ColorRef wellColor(const ElementDrawContext &ctx, std::int32_t PPWell, std::int32_t Transient, int mode);

void ElemDrawWell(const ElementDrawContext &ctx, double X, double Y, double Setback, double Radius,
                  std::int32_t PPWell, std::int32_t Transient, int mode);

// Every well, in mode 4 when a valid solution gives it a head below -1000.
// A failure shows the box naming ElemDrawAllWells and ends the layer.
void ElemDrawAllWells(const ElementDrawContext &ctx);

// Writes a well (vertex and row) in one transaction; returns its VID, or 0
// after a failure of the vertex (its box shown), leaving no row.  Other
// failures reach the caller, also with no row left.
std::int32_t storeWell(Database &db, const WellProperties &well, Prompter &prompter);

// Places a well at LastMousePoint.  Returns the new VID, or 0 when nothing was
// stored (Cancel, or a failure whose box was shown).
std::int32_t ElemAddWell(const ElementDrawContext &ctx, const MapPoint &LastMousePoint, const WellPresetInput &input,
                         const WellDialog &dialog, const ElementEditHooks &hooks);

} // namespace quarn
