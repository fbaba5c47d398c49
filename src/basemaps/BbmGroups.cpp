/*
 * Works out which loaded BBM maps lie together and outlines them. A group is never stored: each
 * call tests the maps' extents against a seed point again, so results follow the collection as it
 * is now. Drawing goes from bbmGroupSeeds() to bbmGroupRect() to outline(), while a click goes
 * through pickBbmGroup(). Collection order decides which centres become seeds and which map a
 * click finds first.
 */
#include "basemaps/BbmGroups.h"

#include "basemaps/BBMap.h"
#include "base/QuarnError.h"
#include "view/VGraphGDI.h"

#include <array>

namespace quarn {

namespace {

BbmSeed centreOf(const BBMap &m)
{
    return {(m.Left() + m.Right()) / 2, (m.Top() + m.Bottom()) / 2};
}

void widenBy(WorldWindow &r, const BBMap &m)
{
    r.X1 = std::min(r.X1, m.Left());
    r.X2 = std::max(r.X2, m.Right());
    r.Y1 = std::min(r.Y1, m.Bottom());
    r.Y2 = std::max(r.Y2, m.Top());
}

void outline(VGraphGDI &gdi, const WorldWindow &r, ColorRef color)
{
    const std::array<std::array<double, 4>, 4> sides = {{
        {r.X1, r.Y2, r.X2, r.Y2},
        {r.X1, r.Y1, r.X2, r.Y1},
        {r.X1, r.Y1, r.X1, r.Y2},
        {r.X2, r.Y1, r.X2, r.Y2},
    }};
    for (const auto &s : sides) {
        const double xs[2] = {s[0], s[2]};
        const double ys[2] = {s[1], s[3]};
        gdi.vgGDIPolyline(xs, ys, 2, color, 1.5, PenSolid);
    }
    gdi.vgGDIRefresh();
}

} // namespace

QList<BbmSeed> bbmGroupSeeds(const BbmCollection &maps)
{
    QList<BbmSeed> seeds;
    if (maps.empty())
        return seeds;
    seeds << centreOf(*maps.front());
    // With maps spanning x 0 to 10, 8 to 18 and 4 to 14 at the same height, the centres are 5, 13
    // and 9. The second map does not hold 5 and adds 13; the third holds 5 and adds nothing, yet
    // belongs to both groups.
    for (const auto &m : maps) {
        bool holds = false;
        for (const BbmSeed &s : seeds)
            holds = holds || BBMContainsPoint(s.x, s.y, *m);
        if (!holds)
            seeds << centreOf(*m);
    }
    return seeds;
}

WorldWindow bbmGroupRect(const BbmCollection &maps, const BbmSeed &seed)
{
    WorldWindow r;
    bool any = false;
    for (const auto &m : maps) {
        if (!BBMContainsPoint(seed.x, seed.y, *m))
            continue;
        if (!any) {
            r = {m->Left(), m->Right(), m->Top(), m->Bottom()};
            any = true;
        } else {
            widenBy(r, *m);
        }
    }
    return r;
}

BbmGroupPick pickBbmGroup(const BbmCollection &maps, double x, double y)
{
    BbmGroupPick pick;
    pick.rect = {x, x, y, y};
    const BBMap *first = nullptr;
    for (const auto &m : maps) {
        if (BBMContainsPoint(x, y, *m)) {
            first = m.get();
            break;
        }
    }
    if (!first)
        return pick;
    // The group is taken at this centre, not at the click: a click at 9 on maps spanning 0 to 10
    // and 8 to 18 picks only the first, whose centre is 5.
    const BbmSeed seed = centreOf(*first);
    for (const auto &m : maps) {
        if (!BBMContainsPoint(seed.x, seed.y, *m))
            continue;
        pick.MapList << m->Fname();
        ++pick.count;
        widenBy(pick.rect, *m);
    }
    return pick;
}

void ModelDrawBBMGroups(VGraphGDI &gdi, const BbmCollection &maps)
{
    // bbmGroupSeeds() accepts an empty collection, so without this check the call would draw
    // nothing instead of throwing.
    if (maps.empty())
        throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
    for (const BbmSeed &seed : bbmGroupSeeds(maps))
        outline(gdi, bbmGroupRect(maps, seed), 0);
}

void drawPickedGroup(VGraphGDI &gdi, const WorldWindow &rect)
{
    outline(gdi, rect, rgbColor(255, 255, 0));
}

} // namespace quarn
