/*
 * Converts coordinates between the base map and the model, and derives the origin from the data.
 * Going to the model subtracts the origin and then scales; going back divides first and then adds
 * the origin, so both directions must be given the same ModelFrame. ModelCheckExtents grows one
 * box from the vertices or the view window, takes the origin from it, and widens only the returned
 * extents with the base maps.
 */
#include "view/ModelCoordinates.h"

#include "view/DrawMath.h"

#include <cfenv>

namespace quarn {

double basemapConvertFor(bool computeMeters, bool basemapMeters)
{
    if (computeMeters == basemapMeters)
        return 1.0;
    // With a feet map and metre computations, a point 100 ft from the origin lies at 30.48 in the
    // model.
    return computeMeters ? 0.3048 : 1.0 / 0.3048;
}

double WToM_X(const ModelFrame &frame, double x)
{
    return frame.basemapConvert * (x - frame.origin.X);
}

double WToM_Y(const ModelFrame &frame, double y)
{
    return frame.basemapConvert * (y - frame.origin.Y);
}

namespace {

// Stored result coordinates must not depend on whoever last changed the
// floating-point rounding mode: round ties to even whatever it is.
double roundTo4(double value)
{
    const int saved = std::fegetround();
    if (saved == FE_TONEAREST)
        return roundDecimals(value, 4);
    std::fesetround(FE_TONEAREST);
    const double rounded = roundDecimals(value, 4);
    // The mode outlives this call, so the caller gets its own back.
    std::fesetround(saved);
    return rounded;
}

} // namespace

double MToW_X(const ModelFrame &frame, double x)
{
    return roundTo4(frame.origin.X + x / frame.basemapConvert);
}

double MToW_Y(const ModelFrame &frame, double y)
{
    return roundTo4(frame.origin.Y + y / frame.basemapConvert);
}

ExtentsResult ModelCheckExtents(const ExtentsInput &input)
{
    double minX, maxX, minY, maxY;
    if (!input.vertices) {
        minX = input.viewWindow.X1;
        maxX = input.viewWindow.X2;
        minY = input.viewWindow.Y1;
        maxY = input.viewWindow.Y2;
    } else {
        minX = input.vertices->minX;
        maxX = input.vertices->maxX;
        minY = input.vertices->minY;
        maxY = input.vertices->maxY;
        // All vertices on one point: give the model a little room.
        if (maxX == minX && maxY == minY) {
            maxX += 1.0;
            minX -= 1.0;
            maxY += 1.0;
            minY -= 1.0;
        }
    }
    // Taken in after the padding, so a reference point outside the box moves the origin too:
    // vertices all at (5, 5) give 4 to 6, and a reference at X = 1 then makes the origin X 1.
    if (input.uniformFlow) {
        const MapPoint &ref = input.uniformFlowRef;
        if (ref.X > maxX)
            maxX = ref.X;
        if (ref.X < minX)
            minX = ref.X;
        if (ref.Y > maxY)
            maxY = ref.Y;
        if (ref.Y < minY)
            minY = ref.Y;
    }

    ExtentsResult result;
    if (input.basemaps) {
        WorldWindow e = *input.basemaps;
        if (e.Y1 > minY)
            e.Y1 = minY;
        if (e.Y2 < maxY)
            e.Y2 = maxY;
        if (e.X1 > minX)
            e.X1 = minX;
        if (e.X2 < maxX)
            e.X2 = maxX;
        result.extents = e;
    } else {
        result.extents = WorldWindow{minX, maxX, maxY, minY};
    }
    // The base maps never move the origin.
    result.origin = MapPoint{minX, minY};
    result.upperCorner = MapPoint{maxX, maxY};
    // Only the origin is zeroed; the corner and the extents keep their world values.
    if (input.suppressTranslation)
        result.origin = MapPoint{0.0, 0.0};
    return result;
}

} // namespace quarn
