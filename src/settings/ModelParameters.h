#pragma once

// The live model parameters: one value per field of the one-row `Model`
// table, under the field's own name, plus the few settings the model-settings
// dialog keeps only in memory (contour elevation, default tracing step).
// Every subsystem that needs "the current parameters" reads this object: the
// model-settings dialog fills it from the row and writes it back, the solver
// input writer, the map view (through basemapConvert()) and the post-run steps
// read it.  It holds values only; loading and saving live beside the database
// layer.

#include <QString>

namespace quarn {

class Database;

struct ModelParameters
{
    // Aquifer
    double AQBase = 0;
    QString AQThickness = QStringLiteral("1"); // stored as the text of a number
    double AQHydCond = 1;
    double AQRecharge = 0;
    double AQPorosity = 0.2;

    // Units: lengths in metres when true, feet when false
    bool BasemapMeters = true;
    bool ComputeMeters = true;

    // Contours: CONTOURShow = +-(type index + 1), negative while contours are off
    int CONTOURShow = 1;
    double CONTOURMinimum = 0;
    double CONTOURMaximum = 1;
    double CONTOURInterval = 1;
    int CONTOURLevel = 40; // grid resolution: 40 coarse, 80 detailed, else custom

    // Tracing
    int TRACECompute = 1;
    double TRACEStep = 1;
    double TRACEMaxTime = 3650;

    // Uniform flow
    double UNIFLOWRefX = 0;
    double UNIFLOWRefY = 0;
    double UNIFLOWRefHead = 0;
    double UNIFLOWGradient = 0;
    double UNIFLOWOrientation = 0; // degrees counterclockwise
    int UNIFLOWCompute = 0;

    // Stored map window (left, bottom, right, top) in base-map units
    double WINDOWX1 = 100;
    double WINDOWY1 = 100;
    double WINDOWX2 = -100;
    double WINDOWY2 = -100;

    // Print margins (inches)
    double MARGINLeft = 1;
    double MARGINRight = 1;
    double MARGINTop = 1;
    double MARGINBottom = 1;
    int MARGINDrawBox = 1;

    // Editor grid
    double EDITGRIDSpacing = 10;
    bool EDITGRIDShow = false;
    bool EDITGRIDSnap = false;

    // Solver
    int SOLVERIterations = 1;
    int SOLVERConjunctive = 0;
    qint32 OuterIterations = 0;
    bool OuterIterationsFlag = false;
    bool FastSolution = false;
    int StoreMatrixOnDisk = 0;
    int ViewErrorLog = 1;
    int ViewMessageLog = 1;

    // Unused after creation, kept so a save writes the row back whole
    bool GRID3D = false;
    bool GRIDHorzSlice3D = false;
    bool GRIDVertSlice3D = false;
    double WINDOWZ1 = 100;
    double WINDOWZ2 = 100;

    // Origin of the model coordinates, base-map units
    double SOLVERX0 = -100;
    double SOLVERY0 = -100;

    // Saltwater interface
    double LocalSeaLevel = 0;
    double FreshWSpecGravity = 1;
    double SaltWSpecGravity = 1.035;
    int AddASaltWaterInterface = 0;

    // Line styles of contours and pathlines
    int ContourLineWidth = 1;
    QString ContourLineType = QStringLiteral("DOT");
    qint32 ContourLineColor = 8388608;
    int PathlineLineWidth = 1;
    QString PathlineLineType = QStringLiteral("SOLID");
    qint32 PathlineLineColor = 128;
    int NumberStreamLines = 10;

    // Scenarios of the aquifer conductivity and base
    bool chkScenarioHydCond = false;
    bool chkScenarioBaseElev = false;
    QString ScenHydCond = QStringLiteral("__NONE__");
    QString ScenBaseElev = QStringLiteral("__NONE__");
    double DefaultAQBase = 0;
    double DefaultAQHydCond = 0;

    // Held in memory only: reset by every load
    bool contourAtElevation = false; // "Contour at Specified Elevation"
    double contourElevation = 0;
    bool useDefaultStep = true; // "Use Default Step Size of"
    double defaultStepSize = 1000; // set by the map redraw

    // Factor from base-map distances to computation distances: 1, 0.3048
    // (feet map, metre computations) or 1/0.3048 (metre map, feet computations).
    double basemapConvert() const;

    // The aquifer thickness as a number (the leading numeric part of its text).
    double aquiferThickness() const;
    // Aquifer top: base plus thickness.
    double aquiferTop() const { return AQBase + aquiferThickness(); }

    bool computeContours() const { return CONTOURShow > 0; }
    // Index 0..5 of the contour type (Heads .. Drawdowns); 0 for a code out of range.
    int contourTypeIndex() const;
    bool computePaths() const { return TRACECompute != 0; }
    bool saltwaterInterface() const { return AddASaltWaterInterface != 0; }
    bool conjunctive() const { return SOLVERConjunctive != 0; }
    // The tracing step in effect: the default step while "Use Default Step Size of" is ticked.
    double tracingStep() const { return useDefaultStep ? defaultStepSize : TRACEStep; }

    // Unit captions that follow the two flags.
    QString lengthUnit() const; // "meters" / "feet"
    QString velocityUnit() const; // "meters/day" / "feet/day"
};

// Reads the one `Model` row.  The memory-only settings take their initial
// values.  Throws QuarnError when the row is missing or a field the
// parameters cannot do without holds no value (94, "Invalid use of Null");
// the unit flags and FastSolution count as false without a value, and
// CONTOURShow and OuterIterationsFlag then keep their defaults.
ModelParameters loadModelParameters(Database &db);

// Writes every stored field back to the `Model` row.
void saveModelParameters(Database &db, const ModelParameters &params);

} // namespace quarn
