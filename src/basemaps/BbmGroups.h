#pragma once

// Groups of overlapping BBM maps: the group of a seed point is every loaded
// BBM map whose extent holds it.  The drawing's seeds are the centres of
// maps that hold no earlier seed; a click picks the group of the centre of
// the first map under it.  The group dialog shows the picked group.

#include "view/WorldWindow.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace quarn {

class BBMap;
class Prompter;
class VGraphGDI;

using BbmCollection = std::vector<std::unique_ptr<BBMap>>;

struct BbmSeed
{
    double x = 0, y = 0;
};

// Seeds of the drawing of all groups, in order.
QList<BbmSeed> bbmGroupSeeds(const BbmCollection &maps);
// The rectangle of the group of a seed (the union of its maps' extents).
WorldWindow bbmGroupRect(const BbmCollection &maps, const BbmSeed &seed);

struct BbmGroupPick
{
    QStringList MapList;     // Fname of each map of the group, in collection order
    int count = 0;           // lblMapNumber
    WorldWindow rect;        // the yellow outline (the clicked point when empty)
    bool buttonsEnabled() const { return count > 0; }
};
// BBMSelect's choice: the group at the clicked point.
BbmGroupPick pickBbmGroup(const BbmCollection &maps, double x, double y);

// ModelDrawBBMGroups: the black outlines of every group.  Needs at least one map.
void ModelDrawBBMGroups(VGraphGDI &gdi, const BbmCollection &maps);
// The yellow outline of a picked group.
void drawPickedGroup(VGraphGDI &gdi, const WorldWindow &rect);

} // namespace quarn
