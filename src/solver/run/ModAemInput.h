#pragma once

// The input file of the public analytic-element solver ModAEM, QUARN95.AEM,
// for the alternative-solver run (ModelRunModAEM).
//
// The file is a card deck: the aquifer with a reference point and a recharge
// disc, the discharge-specified wells, the discharge- and head-specified
// line-sink strings, the no-flow strings, a solve request, a head grid over
// the map window, particle tracking when the model traces, and the inquiries
// that the result reader takes back (a head at every test point, keyed by its
// VID; the flux across every segment of every flux-inspection line, keyed by
// its PID).  Only these element kinds reach ModAEM; lakes, inhomogeneities,
// routing and barrier properties are not part of the deck.
//
// Loading (from the open project) and writing (pure, bytes) are apart so the
// deck of a hand-made model can be compared byte for byte.

#include "view/ModelCoordinates.h"
#include "view/WorldWindow.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quarn {

class Database;
struct ModelParameters;

struct ModAemInput
{
    // Aquifer (Model row).
    double AQBase = 0;
    double AQThickness = 1;
    double AQHydCond = 1;
    double AQPorosity = 0.2;
    double AQRecharge = 0;
    // Uniform flow and its reference point (world units).
    bool uniformFlow = false;
    double UNIFLOWRefX = 0;
    double UNIFLOWRefY = 0;
    double UNIFLOWRefHead = 0;
    double UNIFLOWGradient = 0;
    double UNIFLOWOrientation = 0; // degrees
    // The reference head of a model without uniform flow (gblModelAvgHead).
    double modelAvgHead = 0;
    // The box of all vertices (and of the reference point with uniform flow),
    // world units.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    ModelFrame frame;
    // The text of the inner-iterations box, written unchanged.
    QString iterations = QStringLiteral("3");
    // The contour grid level; any level but 0 asks for the detailed grid.
    double detailedContours = 0;
    WorldWindow viewWindow;
    // Tracing.
    bool trace = false;
    double traceMaxTime = 0;
    double traceStep = 0;

    struct Point
    {
        double X = 0;
        double Y = 0;
    };
    struct Well
    {
        qint64 VID = 0;
        double X = 0, Y = 0;
        double discharge = 0;
        double radius = 0;
        qint64 nParticles = 0;
    };
    struct String
    {
        qint64 PID = 0;
        double startingHead = 0; // sink density or head at the first vertex
        double endingHead = 0;   // at the last vertex
        QList<Point> vertices;   // in Seq order, world units
    };
    struct Particle
    {
        double X = 0, Y = 0;
        int forward = 1;
    };
    struct TestPoint
    {
        qint64 VID = 0;
        double X = 0, Y = 0;
    };

    QList<Well> wells;
    QList<String> dischargeStrings; // LinesinkStrings with HeadSpecified 0
    QList<String> headStrings;      // HeadSpecified 1
    QList<String> barriers;         // NoFlowStrings (heads unused)
    QList<Particle> particles;
    QList<TestPoint> testPoints;
    QList<String> fluxLines;        // FluxInspect (heads unused)
};

// The deck, every line ending in CR LF.  Throws QuarnError 11 "Division by
// zero" for a line-sink string whose vertices have no length, and 6
// "Overflow" for a value that has no printed form.
QByteArray writeModAemInput(const ModAemInput &input);

// The value a string's vertex gets: the starting value at the first vertex,
// the ending value at the last, in proportion to the distance along the
// string between them.  Throws QuarnError 11 when the string has no length.
QList<double> stringValues(const ModAemInput::String &string);

// Reads the model of the open project.  The origin and the vertex box come
// from ModelCheckExtents, which also stores the origin in the Model row.
// Throws QuarnError on a database failure.
ModAemInput loadModAemInput(Database &db, const ModelParameters &params, const WorldWindow &viewWindow,
                            bool suppressTranslation, double modelAvgHead);

} // namespace quarn
