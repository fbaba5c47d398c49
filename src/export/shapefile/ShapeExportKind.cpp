/*
 * Holds the fixed table that describes each export layer and the lookups into it. A layer is found
 * either directly by its code or by searching for its dialog option, and both lookups read the
 * same rows. The tick marks have no row, so their failure texts are chosen separately.
 */
#include "export/shapefile/ShapeExportKind.h"

namespace quarn {

const ShapeExportKindInfo *shapeExportKinds()
{
    // Rows must stay in code order, because shapeExportKindInfo takes the row at code less one.
    // The option numbers follow another order: Wells has code 5 but option 8. The table is built
    // on the first call and lasts until the program ends, so pointers and references into it stay
    // good.
    static const ShapeExportKindInfo kinds[kShapeExportKindCount] = {
        {ShapeExportKind::Contours, 0, QStringLiteral("Contours"), QStringLiteral("Output ShapeFile name for contours"),
         QStringLiteral("_contours"), 3, QStringLiteral("Contours Export Failed - ")},
        {ShapeExportKind::PathLines, 1, QStringLiteral("Path Lines, TicMarks"),
         QStringLiteral("Output ShapeFile name for path lines"), QStringLiteral("_paths"), 3,
         QStringLiteral("Path Export Failed - ")},
        {ShapeExportKind::WhpAreas, 2, QStringLiteral("WHP Areas"),
         QStringLiteral("Output ShapeFile name for well head protection areas"), QStringLiteral("_whps"), 5,
         QStringLiteral("CapZone Export Failed - ")},
        {ShapeExportKind::Particles, 3, QStringLiteral("Particles"), QStringLiteral("Output ShapeFile name for Particles"),
         QStringLiteral("_ptcls"), 1, QStringLiteral("Particle Export Failed - ")},
        {ShapeExportKind::Wells, 8, QStringLiteral("Wells"), QStringLiteral("Output ShapeFile name for Wells"),
         QStringLiteral("_wells"), 1, QStringLiteral("Well Export Failed - ")},
        {ShapeExportKind::Inhomogeneities, 5, QStringLiteral("Inhomogeneities"),
         QStringLiteral("Output ShapeFile name for inhomogenieties"), QStringLiteral("_inhomos"), 3,
         QStringLiteral("Inhomogeneity Export Failed - ")},
        {ShapeExportKind::LineSinks, 6, QStringLiteral("Line Sinks"), QStringLiteral("Output ShapeFile name for line sinks"),
         QStringLiteral("_lines"), 3, QStringLiteral("Linesink Export Failed - ")},
        {ShapeExportKind::NoFlow, 7, QStringLiteral("No Flow Boundaries"),
         QStringLiteral("Output ShapeFile name for no-flow boundaries"), QStringLiteral("_noflows"), 3,
         QStringLiteral("Noflow Barrier Export Failed - ")},
        {ShapeExportKind::TestPoints, 4, QStringLiteral("TestPoints"), QStringLiteral("Output ShapeFile name for Test Points"),
         QStringLiteral("_testpts"), 1, QStringLiteral("TestPoint Export Failed - ")},
    };
    return kinds;
}

const ShapeExportKindInfo &shapeExportKindInfo(ShapeExportKind kind)
{
    const int code = int(kind);
    // None, or a code outside 1 to 9, gets the Contours row, so the reference is valid but does
    // not show that the kind was.
    return shapeExportKinds()[code >= 1 && code <= kShapeExportKindCount ? code - 1 : 0];
}

ShapeExportKind shapeExportKindOfOption(int option)
{
    // Searched rather than computed, since option and code can differ: option 4 is found in the
    // last row and gives TestPoints, code 9.
    for (int i = 0; i < kShapeExportKindCount; ++i)
        if (shapeExportKinds()[i].option == option)
            return shapeExportKinds()[i].kind;
    return ShapeExportKind::None;
}

QString tickFailureMessage(TickKind kind)
{
    return kind == TickKind::Time ? QStringLiteral("Time-of-Travel Tic Export Failed - ")
                                  : QStringLiteral("Elevation Tic Export Failed - ");
}

} // namespace quarn
