#pragma once
// A command file as quarn1 reads it: the model it describes (aquifer, uniform
// flow, reference point, wells, line sinks) and the actions to take in order
// (load, solve, save, extract, grid, trace).  CommandParser builds it; Quarn1Run
// carries it out.  Every piece remembers its line for error messages.

#include "solver/Aquifer.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PolygonSpecs.h"
#include "solver/SinkDisc.h"
#include "solver/Stream.h"
#include "solver/Well.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace quarn::engine {

// A fault of the input, tied to a line of the command file (0: none).
class InputError : public std::runtime_error {
public:
    InputError(std::string message, int line = 0, std::string lineText = {}, std::string fileName = {})
        : std::runtime_error(message), mLine(line), mLineText(std::move(lineText)), mFileName(std::move(fileName))
    {
    }
    int line() const { return mLine; }
    const std::string& lineText() const { return mLineText; }
    // The file the line belongs to when it is not the command file.
    const std::string& fileName() const { return mFileName; }

private:
    int mLine;
    std::string mLineText;
    std::string mFileName;
};

struct WellSpec {
    Well::Kind kind = Well::Kind::Discharge;
    double x = 0.0;
    double y = 0.0;
    double value = 0.0; // discharge or head
    double radius = 0.0;
    std::string label;
    int line = 0;
};

struct PPWellSpec {
    Well::Kind kind = Well::Kind::Discharge;
    double x = 0.0;
    double y = 0.0;
    double top = 0.0;    // screen top, elevation
    double bottom = 0.0; // screen bottom, elevation
    double value = 0.0;  // discharge or head
    double radius = 0.0;
    std::string label;
    int line = 0;
};

struct TheisWellSpec {
    double x = 0.0;
    double y = 0.0;
    double discharge = 0.0;
    double startTime = 0.0;
    double storage = 0.0;
    double radius = 0.0;
    std::string label;
    int line = 0;
};

struct SinkDiscSpec {
    SinkDisc::Kind kind = SinkDisc::Kind::Discharge;
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double value = 0.0; // rate per unit area or head
    std::string label;
    int line = 0;
};

struct LineSinkSpec {
    LineSink::Kind kind = LineSink::Kind::Discharge;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double value = 0.0; // strength or head
    LineSink::Bed bed;
    std::string label;
    int line = 0;
    int gallery = -1; // index into ModelSetup::galleryDischarges; -1: not a gallery
};

// A routed string of the stream network: its routing role and values, its
// vertices (upstream first) and a head and label per segment.
struct StreamSpec {
    Stream::Routing routing;
    LineSink::Bed bed;
    std::vector<Complex> vertices;
    std::vector<double> heads;
    std::vector<std::string> labels;
    bool closed = false; // the vertex line without a head has come
    int line = 0;
};

struct ModelSetup {
    bool aquiferGiven = false;
    Aquifer aquifer;
    std::optional<std::pair<double, double>> uniformFlow;
    struct Reference {
        double x = 0.0;
        double y = 0.0;
        double head = 0.0;
    };
    std::optional<Reference> reference;
    std::vector<WellSpec> wells;
    std::vector<LineSinkSpec> lineSinks;
    std::vector<StreamSpec> streams;
    std::vector<SinkDiscSpec> sinkDiscs;
    std::vector<TheisWellSpec> theisWells;
    std::vector<PPWellSpec> ppWells;
    std::vector<double> galleryDischarges; // total pumping of each gallery
    std::vector<InhomogeneitySpec> inhomogeneities;
    std::vector<BarrierSpec> barriers;
    // Recharge over the whole model and where it divides (default: the
    // window's centre, else the reference point).
    std::optional<double> recharge;
    std::optional<Complex> rechargeCentre;
    std::string title;
    std::string baseFileName;
    double originX = 0.0;
    double originY = 0.0;
    int unitCode = 2;
    std::optional<Window> window;
    // The MODFLOW coupling grid's lower-left corner (the element sections'
    // leakage block); the grid itself is the run folder's <base>.del.
    std::optional<Complex> leakageOrigin;
    int leakageLine = 0;
    int firstElementLine = 0; // first line that defines the model, 0: none

    bool definesModel() const { return firstElementLine != 0; }
};

struct LogNames {
    std::string error;
    std::string message;
    std::string echo;
};

struct ExtractPoint {
    enum class Kind { Head, Gage, LakeStage, Interface };
    Kind kind = Kind::Head;
    double x = 0.0;
    double y = 0.0;
    std::optional<double> elevation;
    std::string label;
    int line = 0;
};

struct FluxLine {
    std::string label;
    std::vector<Complex> points;
};

enum class ElementRequest {
    WellDischarge,
    WellHead,
    PPWellDischarge,
    PPWellHead,
    TheisWell,
    LineSinkDischarge,
    LineSinkHead,
    Inhomogeneity
};

struct ExtractAction {
    std::string file;
    std::vector<ExtractPoint> points;
    std::vector<ElementRequest> requests;
    std::vector<FluxLine> fluxLines;
    bool leakage = false; // the totals of the last leakage check
    int line = 0;
};

enum class GridQuantity { Heads, Potentials, Discharge, StreamFunction, Interface };

struct GridStep {
    enum class Kind { Go, Save, MinusGrid, Surfer };
    Kind kind = Kind::Go;
    std::string name;
    int line = 0;
};

struct GridAction {
    std::optional<Window> window;
    std::optional<double> elevation;
    int horizontalPoints = 40;
    GridQuantity quantity = GridQuantity::Heads;
    std::vector<GridStep> steps;
    int line = 0;
};

struct LoadAction {
    std::string name;
    int line = 0;
};

// " solve [conjunctive] N O M R": with "conjunctive" the routed streams and
// lakes take the surface-water solution (StreamNetwork).
struct SolveAction {
    bool conjunctive = false;
    int iterations = 1;
    int outerIterations = 3;
    int matrixOnDisk = 0;
    int report = 1;
    int line = 0;
};

struct SaveAction {
    std::string name;
    int line = 0;
};

struct TimeAction {
    double time = 0.0;
    int line = 0;
};

// A particle the trace block starts: a point of the " points" list, traced
// forward (direction 1) or backward (-1) in time.
struct TraceStartSpec {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int direction = 1;
    int line = 0;
};

// " well x y z n": n particles released around the well at x, y.
struct TraceWellSpec {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int count = 0;
    int line = 0;
};

// The trace block: pathlines of its particles into one pathline file, ended
// by the maximum travel time, with output points one step length apart.
struct TraceAction {
    std::string file;
    std::optional<double> maxTime;
    double step = 0.0;
    std::vector<TraceStartSpec> points;
    std::vector<TraceWellSpec> wells;
    int line = 0;
};

// The leakage solve block: how the solves of this file treat the coupling
// grid's leakage (see LeakageGrid.h).
struct LeakageSolveSpec {
    bool solve = false;
    bool averageHeads = false;
    bool updateResistances = false;
    bool subGrid = false;
    double relax = 1.0;
    int line = 0;
};

// " check row1 col1 row2 col2 points": the leakage check of a block of cells.
struct LeakageCheckAction {
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;
    int resolution = 1;
    int line = 0;
};

using Action = std::variant<LoadAction, SolveAction, SaveAction, TimeAction, ExtractAction, GridAction, TraceAction,
                            LeakageCheckAction>;

struct Script {
    std::string fileName;
    std::vector<std::string> lines; // as read, without line ends
    LogNames logs;
    ModelSetup setup;
    std::optional<LeakageSolveSpec> leakageSolve;
    std::vector<Action> actions;
};

} // namespace quarn::engine
