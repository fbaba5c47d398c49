#pragma once

// The point queries in the main window: Tools > Instant Inspector Settings...,
// Tools > Solver Integrity Check and View > Results Overlay..., and the map clicks that run the
// instant inspector (Shift + left button) and the single streamline trace
// (Shift + Ctrl + left button).
//
// It holds the inspector settings of the open project (fresh at every open,
// dropped at close), the settings dialog and the integrity form, and hands
// each query a copy of the one solution state with the live model settings.
// The map's mouse dispatch calls inspectAt and traceFrom.

#include "results/display/SearchHighlight.h"
#include "results/display/gui/LakeInfoWindow.h"
#include "results/display/gui/LineSinkInfoWindow.h"
#include "solver/run/InspectorSettings.h"
#include "solver/run/gui/InspectorDialog.h"
#include "solver/run/gui/SolverIntegrityForm.h"
#include "view/MapPoint.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace quarn {

class ShellServices;
struct ModelSettingsValues;
struct SolverSession;

class QueryCommands : public QObject
{
    Q_OBJECT
public:
    explicit QueryCommands(ShellServices &shell);
    ~QueryCommands() override;

    // Shift + left button at a map point: the "Model Results" box (and the
    // integrity form while the check is ticked).
    void inspectAt(MapPoint point);
    // Shift + Ctrl + left button: one streamline from the point, added to the
    // pathlines and drawn.
    void traceFrom(MapPoint point);
    // Right button on a line-sink string's vertex: the segment's information
    // window (and from it the lake's water balance).
    void lineSinkInfoAt(qint32 vid);

    // The settings of the open project (loaded at the first use after an open).
    InspectorSettings &settings();
    InspectorDialog *settingsDialog() const { return mDialog.data(); }
    SolverIntegrityForm *integrityForm() const { return mIntegrity.data(); }

private:
    bool validSolution();
    bool solutionPresent();
    // With a valid solution: a copy of the solution state with the live model
    // settings, and those settings' values; null (after its box) otherwise.
    const ModelSettingsValues *prepareQuery(SolverSession &session);
    void showSettings();
    void toggleIntegrityCheck();
    void showOverlaySettings();
    bool lineSinkVertex(std::int32_t vid);
    void projectClosed();

    ShellServices &mShell;
    std::optional<InspectorSettings> mSettings;
    QPointer<InspectorDialog> mDialog;
    QPointer<SolverIntegrityForm> mIntegrity;
    QPointer<LineSinkInfoWindow> mLineSinkInfo;
    QPointer<LakeInfoWindow> mLakeInfo;
};

} // namespace quarn
