#pragma once

// Test points: piezometers, stream gages and lake stages, the observations a
// solution is compared with.  A point element: one Vertices row (PID -1,
// Seq 0) and one TestPoints row keyed by its VID.  Adding one does not change
// the model, so the solution stays valid; until the next solve the new point
// has no result row and shows the plain symbol.  After a solve the points are
// drawn with the colour of their residual's sign and, as the View menu asks,
// scaled symbols and the residual's value.

#include "elements/ElementDraw.h"
#include "view/MapPoint.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quarn {

struct TestPointProperties
{
    QString Label;
    double X = 0.0;
    double Y = 0.0;
    double ObsHead = 0.0;
    double ObsStreamFlow = 0.0;
    QString TType = QStringLiteral("Piezometer"); // "Piezometer", "Gage" or "Lake Stage"

    bool operator==(const TestPointProperties &) const = default;
};

using TestPointDialog = std::function<std::optional<TestPointProperties>(const TestPointProperties &preset)>;

// The weights of a new test point: 0.0001 and 0.1 for a gage, else 1 and 10.
double pestWeightFor(const QString &type);
double ucodeWeightFor(const QString &type);

// The symbol scale of a residual: 0 without an observation, else the
// relative error against the full-scale error of the type, within -5 to 5.
double testPointScale(const ElementDisplay &display, double modelvalue, double specifiedvalue, const QString &TType);
// The residual's text: "###0.00" with "+" before a positive value.
QString residualText(double r);
ColorRef testPointColor(const ElementDrawContext &ctx, double r, int mode, const QString &TType);

void ModelDrawTestPoint(const ElementDrawContext &ctx, double x, double y, double modelvalue, double specifiedvalue,
                        int TPMode, int mode, const QString &TType);
// The test-point layer (nothing unless "Show Test Points" is ticked).  A
// failure shows the box naming ModelDrawAllTestPoints.
void ModelDrawAllTestPoints(const ElementDrawContext &ctx);

// Writes a test point (vertex and row) in one transaction; returns its VID,
// 0 after a failure of the vertex (its box shown).
std::int32_t storeTestPoint(Database &db, const TestPointProperties &p, Prompter &prompter);

// Places a test point at LastMousePoint through the dialog.  Returns the new
// VID, 0 when nothing was stored.
std::int32_t ModelAddTestPoint(const ElementDrawContext &ctx, const MapPoint &LastMousePoint,
                               const TestPointDialog &dialog);

} // namespace quarn
