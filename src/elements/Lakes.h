#pragma once

// Lakes: polygons of the Lakes table with their conductivity, recharge,
// evaporation, resistance, width, stage table and display colour.  Entered
// with the mouse through StringEntry; drawn open while entered and closed
// afterwards, in their own colour.

#include "elements/ElementDraw.h"
#include "elements/VertexRecords.h"

#include <QString>

#include <cstdint>

namespace quarn {

// The lake dialog's values (the presets of a new lake are the defaults).
struct LakeProperties
{
    QString Label;
    double InterriorConductivity = 0.0;
    double AddedRechargeRate = 0.0;
    double Evapotranspiration = 0.0;
    double Resistance = 0.0;
    double LakeWidth = 0.0;
    QString StageTableFilename;
    ColorRef color = 0;

    bool operator==(const LakeProperties &) const = default;
};

// Writes the Lakes row of a new lake `pid`.  Failures reach the caller.
void insertLakeRow(Database &db, std::int32_t pid, const LakeProperties &p);

// One lake from the given vertices: segments of 1.5 points in LakeColor
// (mode 1), the highlight (2) or the back colour (3); markers in modes 2 and
// 3; the closing segment unless Editing.  Refreshes the map.
void drawLake(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Editing,
              ColorRef LakeColor);
// The same read from the project; a failure ends it silently.
void ElemDrawLakes(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Editing, ColorRef LakeColor);
// Every lake, closed, in its row's colour.  A failure shows the box naming ElemDrawAllLakes.
void ElemDrawAllLakes(const ElementDrawContext &ctx);

} // namespace quarn
