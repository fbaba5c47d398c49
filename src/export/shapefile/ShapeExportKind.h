#pragma once

// The layers the shapefile export offers, by the code the export dialog
// gives (Exp_Opt): three result layers (contours, path lines with their tick
// marks, capture zones) and six element tables.  Each has its option in the
// dialog, the title and name suffix of its save dialog, the shape type of
// its file and the text its failure box begins with.

#include <QString>

namespace quarn {

enum class ShapeExportKind {
    None = 0,
    Contours = 1,
    PathLines = 2,
    WhpAreas = 3,
    Particles = 4,
    Wells = 5,
    Inhomogeneities = 6,
    LineSinks = 7,
    NoFlow = 8,
    TestPoints = 9,
};

struct ShapeExportKindInfo
{
    ShapeExportKind kind;
    int option;          // index of its option button in the dialog
    QString caption;     // the option button's caption
    QString saveTitle;   // the save dialog's title
    QString suffix;      // appended to the project name for the default name
    int shapeType;       // 1 point, 3 polyline, 5 polygon
    QString failure;     // the failure box's text begins with it
};

// The nine kinds in code order (Contours first).
const ShapeExportKindInfo *shapeExportKinds();
inline constexpr int kShapeExportKindCount = 9;
const ShapeExportKindInfo &shapeExportKindInfo(ShapeExportKind kind);
// The kind behind option button `option` (0 to 8).
ShapeExportKind shapeExportKindOfOption(int option);

// The tick marks that the path-line export may add.
enum class TickKind { Time, Elevation };
QString tickFailureMessage(TickKind kind);

} // namespace quarn
