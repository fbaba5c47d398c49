/*
 * Gathers the inputs of ModelCheckExtents from the Vertices and Model tables and stores the
 * resulting origin back in Model. Both public functions share the same reading and computing step;
 * they differ in whether the origin is written every time or only while no solution is valid.
 */
#include "view/ProjectExtents.h"

#include "db/Database.h"

namespace quarn {

namespace {

ExtentsResult projectExtents(Database &db, const WorldWindow &viewWindow, const std::optional<WorldWindow> &baseMaps,
                             bool suppressTranslation)
{
    ExtentsInput input;
    // An aggregate query gives a row even for an empty table, with null minima and maxima, so the
    // count decides whether there is an extent.
    const QVariantList v = db.firstRow(QStringLiteral("select count(*), min(X), max(X), min(Y), max(Y) from Vertices"));
    if (!v.isEmpty() && v[0].toInt() > 0)
        input.vertices = ExtentsInput::VertexExtent{v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble()};
    input.viewWindow = viewWindow;
    input.basemaps = baseMaps;
    const QVariantList m = db.firstRow(QStringLiteral("select UNIFLOWCompute, UNIFLOWRefX, UNIFLOWRefY from Model"));
    // Without a Model row uniform flow stays off.
    if (m.size() == 3) {
        input.uniformFlow = m[0].toInt() != 0;
        input.uniformFlowRef = MapPoint{m[1].toDouble(), m[2].toDouble()};
    }
    input.suppressTranslation = suppressTranslation;
    return ModelCheckExtents(input);
}

void storeOrigin(Database &db, const MapPoint &origin)
{
    db.execute(QStringLiteral("update Model set SOLVERX0 = ?, SOLVERY0 = ?"), {origin.X, origin.Y});
}

} // namespace

ExtentsResult checkProjectExtents(Database &db, const WorldWindow &viewWindow,
                                  const std::optional<WorldWindow> &baseMaps, bool suppressTranslation)
{
    const ExtentsResult result = projectExtents(db, viewWindow, baseMaps, suppressTranslation);
    storeOrigin(db, result.origin);
    return result;
}

ExtentsResult checkMapExtents(Database &db, const WorldWindow &viewWindow,
                              const std::optional<WorldWindow> &baseMaps, bool suppressTranslation,
                              bool validSolution)
{
    const ExtentsResult result = projectExtents(db, viewWindow, baseMaps, suppressTranslation);
    // The returned origin is the newly computed one even when the stored one is kept.
    if (!validSolution)
        storeOrigin(db, result.origin);
    return result;
}

} // namespace quarn
