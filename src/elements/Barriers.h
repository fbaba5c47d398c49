#pragma once

// Horizontal barriers: no-flow strings and slurry walls of finite
// conductivity, open or bounding a closed domain (optionally with the inside
// or the outside ignored).  One NoFlowStrings row per barrier, keyed by its
// PID; entered with the mouse through StringEntry; drawn black, 1.5 points,
// with the closing segment for every closed code.

#include "elements/ElementDraw.h"
#include "elements/VertexRecords.h"

#include <QString>

#include <cstdint>

namespace quarn {

// The barrier dialog's values.  The check boxes hold 0 (unchecked),
// 1 (checked) or 2 (undecided); any value but 0 counts as checked.
struct NoFlowProperties
{
    QString Label;
    double HydCond = 0.0;
    double Thickness = 1.0;
    double Porosity = 0.2;
    double BottomElevation = 0.0;
    int ClosedDomain = 0;
    int IgnoreInside = 0;
    int IgnoreOutside = 0;

    bool operator==(const NoFlowProperties &) const = default;
};

// NoFlowStrings.Closed: 0 open, 2 inside ignored, 3 outside ignored, 1 closed.
std::int32_t noFlowClosedCode(const NoFlowProperties &p);

// The lowest of the aquifer base and the bottoms of all inhomogeneities.
double defaultBarrierBottom(Database &db, double aquiferBase);

// The presets of a new barrier: the dialog's own defaults (conductivity 0,
// thickness 1, porosity 0.2), the default bottom; the check boxes keep their
// last state, except that the ignore boxes are cleared with an open barrier.
NoFlowProperties noFlowPresets(NoFlowProperties last, double bottomElevation);

// Writes the NoFlowStrings row of a new barrier `pid`.  Failures reach the caller.
void insertNoFlowRow(Database &db, std::int32_t pid, const NoFlowProperties &p);

// One barrier from the given vertices.  Does not refresh the map.
void drawNoFlowString(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Closed);
// The same read from the project; a failure shows the box naming ElemDrawNoFlowString.
void ElemDrawNoFlowString(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Closed);
// Every barrier in mode 1; a failure shows the box naming ElemDrawAllNoFlow.
void ElemDrawAllNoFlow(const ElementDrawContext &ctx);

} // namespace quarn
