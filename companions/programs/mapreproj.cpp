// mapreproj <input.bbm> <output.bbm> <from code> <datum> <to code>
//
// Reprojects a BBM base map from one projection of the projection list to
// another: every point, vertex and stream coordinate goes through PROJ, the
// record and header boxes are recomputed and the projection field becomes the
// new code; everything else of the map (record numbers, attribute codes,
// values, texts, the multiplier) is kept.  The State Plane zone tables
// NAD27SP and NAD83SP are read from the current folder.  A datum shift whose
// grid is not installed is refused (see MapProjection.h); the output is then
// not written.

#include "BbmFile.h"
#include "CompanionMain.h"
#include "MapProjection.h"

using namespace quarn::companions;

namespace {

void reprojectVertex(const MapTransform &transform, std::int32_t multiplier, std::int32_t &x, std::int32_t &y)
{
    double wx = double(x) / multiplier, wy = double(y) / multiplier;
    transform.transform(wx, wy);
    x = toStored(wx, multiplier);
    y = toStored(wy, multiplier);
}

void reproject(const std::string &input, const std::string &output, int from, const std::string &datum, int to)
{
    BbmMap map = readBbm(input);
    if (map.multiplier == 0)
        throw CompanionError(input + " has no coordinate multiplier");
    const ZoneTables tables = ZoneTables::read(findFileNoCase(".", "NAD27SP"), findFileNoCase(".", "NAD83SP"));
    const double m = map.multiplier;
    const SourceArea area{map.x1 / m, map.y1 / m, map.x2 / m, map.y2 / m};
    const MapTransform transform(from, datum, to, tables, area);

    for (BbmPoint &p : map.points)
        reprojectVertex(transform, map.multiplier, p.at.x, p.at.y);
    for (BbmLine &l : map.lines)
        for (BbmVertex &v : l.vertices)
            reprojectVertex(transform, map.multiplier, v.x, v.y);
    for (BbmStreamOp &op : map.stream) {
        if ((op.opcode == 0 || op.opcode == 1) && op.operands.size() == 2)
            reprojectVertex(transform, map.multiplier, op.operands[0], op.operands[1]);
        else if (op.opcode == 4)
            for (std::size_t i = 1; i + 1 < op.operands.size(); i += 2)
                reprojectVertex(transform, map.multiplier, op.operands[i], op.operands[i + 1]);
    }
    map.projection = to;
    map.computeBox();
    writeBbm(map, output);
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("mapreproj", argc, argv, 5, 5, "<input.bbm> <output.bbm> <from> <NAD27|NAD83> <to>",
                        [](const std::vector<std::string> &args) {
                            reproject(args[0], args[1], parseWholeNumber(args[2], "old projection"), args[3],
                                      parseWholeNumber(args[4], "new projection"));
                        });
}
