#pragma once

// The instant inspector: a Shift + click on the map answers with the solved
// model's values at that point (head, aquifer properties, recharge, leakage,
// velocity, interface elevation) in the box "Model Results".  Nothing is
// computed here: the point is written into a small command file, the solver
// quarn1 evaluates its saved solution there and writes one point record per
// requested point into an extract file, which is read back.
//
// With Tools > Solver Integrity Check ticked the same run also asks for six
// points around the clicked one (one pair along each of x, y and z, half a
// step to either side); the solver's analytic velocities and divergences at
// the point are then set against central differences of its heads and
// velocities at the six neighbours, in the form "Solver Integrity Check",
// before the "Model Results" box.
//
// Who calls it: the map's mouse handler (Shift + left button) while a
// solution is valid; the handler marks the point while the query runs.  The
// run files are the query's own (PointQueryRun.h) and are removed after it.

#include "solver/run/PointQueryRun.h"
#include "view/ModelCoordinates.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quarn {

class Prompter;
struct SolverSession;

// One point of the command file, model coordinates.
struct InspectPoint
{
    double x = 0;
    double y = 0;
    double z = 0;
};

struct InspectScriptRequest
{
    QString solutionName;
    double solutionTime = 0;
    InspectPoint point;                // the clicked point
    bool saltwaterInterface = false;   // ask for the interface elevation too
    std::vector<InspectPoint> offsets; // the six integrity points, when the check is on
    QString extractFile;               // the extract file the solver writes
    QString errorLog, messageLog, echoLog;
};

// The command file, one entry per line.
QStringList inspectScriptLines(const InspectScriptRequest &request);

// The six neighbours of the clicked point (map x, y; elevation z) for the
// integrity check, in model coordinates: x + s, x - s, y + s, y - s, z + s,
// z - s with s half the step, the horizontal offsets applied in map units.
std::vector<InspectPoint> integrityOffsets(double x, double y, double z, double step, const ModelFrame &frame);

// A full point record: fields 1 to 14 (index 0 to 13), x and y already in
// map coordinates and the elevation lowered to the head where the head lies
// below it.
using InspectSlot = std::array<double, 14>;

struct InspectRecords
{
    std::vector<InspectSlot> full;   // in arrival order; slot 1 is the clicked point
    double interfaceElevation = 0;    // the last 3-field record's field 3
};

// Reads the lines of the extract file.  A record of other than 3 and fewer
// than 15 fields shows "Bad DATA record" and is skipped; a ninth full record
// throws QuarnError (there are eight full).
InspectRecords readInspectRecords(const QStringList &lines, const ModelFrame &frame, Prompter &prompter);

// The text of the "Model Results" box for slot 1.
QString modelResultsText(const InspectSlot &slot, bool interfaceShown, double interfaceElevation,
                         bool leakageShown);

// The values of the integrity form (computational units).
struct IntegrityValues
{
    double VxAnyl = 0, VxNum = 0;
    double VyAnyl = 0, VyNum = 0;
    double VzAnyl = 0, VzNum = 0;
    double divqAnyl = 0, divqNum = 0;
    double divCapQAnyl = 0, divCapQNum = 0;
};

struct IntegrityModel
{
    double stepSize = 1;      // map length units
    bool basemapMeters = true;
    bool computeMeters = true;
    double aquiferTop = 0;    // AQBase + AQThickness of the Model row
};

// From exactly seven full.  Throws QuarnError 11 "Division by zero" where a
// mean porosity or the step is zero.
IntegrityValues solverIntegrity(const std::vector<InspectSlot> &full, const IntegrityModel &model);

// A value as the integrity form shows it: "0.0000000E+00 ".
QString integrityText(double value);

struct InspectRequest
{
    double elevation = 0;            // Inspector.Elevation
    double stepSize = 1;             // Inspector.StepSize
    bool integrityCheck = false;     // Tools > Solver Integrity Check is ticked
    bool couplingGridPresent = false; // a MODFLOW coupling grid is loaded: the "Leakage" line
    // Shows the integrity form (modeless) before the results box.
    std::function<void(const IntegrityValues &)> showIntegrity;
};

enum class InspectOutcome {
    Shown,   // the "Model Results" box was shown
    Nothing, // the solver wrote no full point record: nothing is shown
    Failed   // a failure was shown
};

// ModelInspectResults(x, y): x, y in map coordinates.  The session gives the
// solution folder, name and time, the model-size estimate and the project;
// the live model settings (session.params) the units and the interface switch.
InspectOutcome ModelInspectResults(double x, double y, const InspectRequest &request, SolverSession &session,
                                   const PointQueryServices &services);

} // namespace quarn
