/*
 * Builds the map in passes over the DLG. Lines go first, because areas refer to lines by their
 * number in the map, which is known once they are added. Areas then translate their line lists
 * through that table, and the lines are gone through again for single points. The box is computed
 * last, over the finished map.
 */
#include "LineGraphConversion.h"

#include "CompanionMain.h"

#include <map>

namespace quarn::companions {

namespace {

std::vector<BbmAttribute> codes(const std::vector<DlgAttribute> &attributes)
{
    std::vector<BbmAttribute> out;
    for (const DlgAttribute &a : attributes)
        out.push_back({a.major, a.minor});
    return out;
}

} // namespace

BbmMap lineGraphMap(const DlgFile &dlg, int multiplier)
{
    if (multiplier <= 0)
        throw CompanionError("the multiplier must be a positive whole number");
    BbmMap map;
    map.dataType = kBbmLineGraph;
    map.multiplier = multiplier;
    map.projection = dlg.planimetricCode == 1 || dlg.planimetricCode == 2 ? dlg.zone : 0;
    map.title = dlg.banner;
    map.source = dlg.cartographicUnit;
    map.description = dlg.categoryName;

    std::map<int, std::int32_t> lineNumber; // DLG line id -> BBM line number
    for (const DlgLine &l : dlg.lines) {
        BbmLine line;
        line.recordId = l.id;
        line.attributes = codes(l.attributes);
        for (const auto &[x, y] : l.coordinates)
            line.vertices.push_back({toStored(x, multiplier), toStored(y, multiplier)});
        map.addLine(std::move(line));
        // Taken after addLine, so numbering starts at 1 and 0 stays free for the zero entries
        // passed on below.
        lineNumber[l.id] = std::int32_t(map.lines.size());
    }
    for (const DlgArea &a : dlg.areas) {
        BbmArea area;
        area.recordId = a.id;
        area.attributes = codes(a.attributes);
        for (int ref : a.lineList) {
            if (ref == 0) {
                area.lineRefs.push_back(0);
                continue;
            }
            // The sign is taken off for the lookup and put back on the result: if line ids 5 and 9
            // became numbers 1 and 2, -9 becomes -2. An id with no line is left out.
            const auto it = lineNumber.find(ref < 0 ? -ref : ref);
            if (it != lineNumber.end())
                area.lineRefs.push_back(ref < 0 ? -it->second : it->second);
        }
        map.addArea(std::move(area));
    }
    for (const DlgLine &l : dlg.lines) {
        // A single point without attribute codes gets no point record and stays a line only.
        if (l.coordinates.size() != 1 || l.attributes.empty())
            continue;
        BbmPoint point;
        point.recordId = l.id;
        point.at = {toStored(l.coordinates[0].first, multiplier), toStored(l.coordinates[0].second, multiplier)};
        point.attributes = codes(l.attributes);
        map.addPoint(std::move(point));
    }
    map.computeBox();
    return map;
}


} // namespace quarn::companions
