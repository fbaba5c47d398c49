#pragma once

// The values of the model-settings dialog's controls, as the controls hold
// them (texts of the text boxes, ticks of the check boxes, the chosen options),
// and the checks its OK runs on them.  The dialog widget only moves these
// values to and from its controls; ModelSettingsForm keeps them consistent,
// ModelSettingsCommit checks and stores them.

#include "base/ScenarioTag.h"

#include <QString>

#include <optional>

namespace quarn {

// Contour types in the order of the dialog's options; the stored code
// Model.CONTOURShow is +-(type + 1).
enum class ContourType { Heads = 0, Potentials = 1, Discharge = 2, Interface = 3, StreamFunction = 4, Drawdowns = 5 };

// Grid resolution options; Coarse is level 40, Detailed 80.
enum class GridResolution { Coarse = 0, Detailed = 1, Custom = 2 };

enum class SettingsTab { Aquifer = 0, Contouring = 1, Tracing = 2, Solver = 3, Scenarios = 4 };

// The text boxes of the dialog.
enum class SettingsBox {
    Base, Thickness, HydCond, Recharge, Porosity, FreshGravity, SaltGravity, AvgSeaLevel,
    ContourMin, ContourMax, ContourInt, ContourLevel, ContourElevation,
    MaxTime, StepSize, DefaultStepSize,
    Iterations, OuterIterations,
    ScenarioHydCond, ScenarioBaseElev
};

struct ModelSettingsValues
{
    // Aquifer
    QString base = QStringLiteral("0");
    QString thickness = QStringLiteral("1");
    QString hydCond = QStringLiteral("1");
    QString porosity = QStringLiteral("0");
    QString recharge = QStringLiteral("0"); // its box is always hidden
    bool saltwaterInterface = false;        // "Add a Saltwater Interface"
    QString freshGravity = QStringLiteral("1");
    QString saltGravity = QStringLiteral("1");
    QString avgSeaLevel = QStringLiteral("0");

    // Contouring
    bool computeContours = true; // "Compute Contours"
    ContourType contourType = ContourType::Heads;
    QString contourMin = QStringLiteral("0");
    QString contourMax = QStringLiteral("1");
    QString contourInt = QStringLiteral("1"); // number of stream lines with Stream Function
    GridResolution gridResolution = GridResolution::Coarse;
    QString contourLevel;
    bool contourAtElevation = false; // memory only
    QString contourElevation = QStringLiteral("0");

    // Tracing
    QString maxTime = QStringLiteral("3650");
    bool computePaths = true;     // "Compute Particle Paths"
    bool useDefaultStep = true;   // "Use Default Step Size of" (memory only)
    QString defaultStepSize = QStringLiteral("1000");
    QString stepSize = QStringLiteral("1000");

    // Solver
    QString iterations = QStringLiteral("0");
    bool outsideLoop = false; // "*Apply outside loop iterations. Number of iterations:"
    QString outerIterations = QStringLiteral("0");
    bool conjunctive = false;
    bool storeMatrixOnDisk = true;
    bool fastSolution = false;
    bool viewErrorLog = false;
    bool viewMessageLog = false;

    // Scenarios
    bool scenarioHydCond = false;
    QString scenarioHydCondTag;
    bool scenarioBaseElev = false;
    QString scenarioBaseElevTag;

    QString &text(SettingsBox box);
    const QString &text(SettingsBox box) const;
};

// A failed check: where it happened and what the "Bad Entry" box says.
struct SettingsCheckFailure
{
    int number = 0; // 1 .. 16 in the order the checks run; 17 .. 19 the counts that do not fit
    SettingsTab tab = SettingsTab::Aquifer;
    SettingsBox box = SettingsBox::Thickness;
    QString message;
};

inline QString badEntryTitle() { return QStringLiteral("Bad Entry"); }

// The tab that holds a box.
SettingsTab tabOfBox(SettingsBox box);

// Runs the checks in their order and returns the first that fails.  The value
// of a box is its leading number.  The contour level and the two iteration
// counts are stored as whole numbers, so a positive value that would round to
// 0 (0.5 or less) fails their checks too.  Throws QuarnError 6 for a number
// beyond the double range.
std::optional<SettingsCheckFailure> checkModelSettings(const ModelSettingsValues &values);

} // namespace quarn
