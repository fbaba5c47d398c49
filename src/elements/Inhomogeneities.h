#pragma once

// Inhomogeneities: closed polygons inside which the aquifer has a
// conductivity, base, recharge, porosity or average head of its own.  Entered
// with the mouse through StringEntry (a Ctrl+press takes the exact place of a
// neighbouring inhomogeneity's vertex, so adjacent zones share their
// boundary); drawn open while entered and closed afterwards, with grey
// double-size diamonds on the vertices shared with a neighbour.

#include "elements/ElementDraw.h"
#include "elements/SharedVertexPolygons.h"
#include "elements/VertexRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quarn {

// The inhomogeneity dialog's values as a new polygon stores them.
struct InhomogeneityProperties
{
    QString Label;
    double HydCond = 0.0;
    double BottomElevation = 0.0;
    double AverageHead = 0.0;
    double Recharge = 0.0;
    double Porosity = 0.0;
    ColorRef color = 0;
    bool ChangeK = false;
    bool ChangeR = false;
    bool ChangeP = false;
    bool ChangeB = false;
    bool ChangeA = false;
    QString Scenario_HydCond = QStringLiteral("__NONE__");
    QString Scenario_Recharge = QStringLiteral("__NONE__");
    bool chkScenarioHydCond = false;
    bool chkScenarioRecharge = false;

    bool operator==(const InhomogeneityProperties &) const = default;
};

// Shows the inhomogeneity dialog over the presets of a new polygon; nullopt: Cancel.
using InhomogeneityDialog =
    std::function<std::optional<InhomogeneityProperties>(const InhomogeneityProperties &preset)>;

// Writes the Inhomogeneities row of a new polygon `pid`.  Failures reach the caller.
void insertInhoRow(Database &db, std::int32_t pid, const InhomogeneityProperties &p);

// True when `pid` has an Inhomogeneities row.
bool isInhomogeneity(Database &db, std::int32_t pid);

// How the inhomogeneity layer shows its markers under the display switches.
SharedPolygonMarkers inhoMarkers(const ElementDisplay &display);

// One inhomogeneity from the project; a failure ends it silently.  In mode 2
// the segment from `selectedVID` to the next vertex is drawn in yellow.
void ElemDrawInho(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Editing, ColorRef InhoColor,
                  std::int32_t selectedVID = 0);
// Every inhomogeneity, closed, in its row's colour.  A failure shows the box
// naming ElemDrawAllInhos.
void ElemDrawAllInhos(const ElementDrawContext &ctx);

} // namespace quarn
