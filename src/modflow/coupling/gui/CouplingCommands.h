#pragma once

// The MODFLOW leakage coupling's commands in the main window: Grid > Leakage
// from MODFLOW (Show Grid Dialog, Write Initial Values..., Solution
// Settings, Solve), Tools > Leakage Check, the coupling grid's layer of the
// map redraw and the map's entries for it (tracking, the corner pick, the
// cell, window and polygon selections, the leakage check's window), and the
// main window's side of the dialog's operations (ModflowQuarnHost).
//
// It owns the one coupling grid (ModflowQuarn), the coupled-solution
// settings and the three dialogs for the whole program run; closing the
// project removes the grid, and the command-file writer, the size estimate,
// the point queries and the post-run step reach the grid through the hooks
// registered with the shell.

#include "modflow/coupling/MQSolutionSettings.h"
#include "modflow/coupling/ModflowQuarn.h"
#include "modflow/coupling/gui/EditModflowCellDialog.h"
#include "modflow/coupling/gui/MQSolutionSettingsDialog.h"
#include "modflow/coupling/gui/ModflowQuarnDialog.h"
#include "platform/ProcessOutputFeed.h"
#include "platform/gui/ProcessOutputWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quarn {

class ShellServices;

class CouplingCommands : public QObject, public ModflowQuarnHost
{
    Q_OBJECT
public:
    explicit CouplingCommands(ShellServices &shell);
    ~CouplingCommands() override;

    ModflowQuarn &quarn() { return mQuarn; }
    MQSolutionSettings &solutionSettings() { return mSettings; }
    // The dialogs once shown (null before), for tests.
    ModflowQuarnDialog *dialog() const { return mDialog; }
    MQSolutionSettingsDialog *settingsDialog() const { return mSettingsDialog; }
    EditModflowCellDialog *editCellDialog() const { return mEditCellDialog; }
    // The MODFLOW script's output window of the coupled runs (none before the
    // first): each pass below the passes and runs before it.
    ProcessOutputWindow *outputWindow() const { return mOutputWindow; }

    // QuarnModflow_Click: 2 the grid dialog, 4 the settings, 5 the coupled run.
    void QuarnModflow(int index);

    // ModflowQuarnHost.
    Prompter &prompter() override;
    CouplingModelValues modelValues() override;
    QString runFolder() override;
    QString runBaseName() override;
    QString readDefaultFolder(const QString &entry) override;
    void recordDefaultFolder(const QString &entry, const QString &folder) override;
    void setItemEnabled(const QString &key, bool enabled) override;
    void invalidateSolution(bool message, bool redraw) override;
    void redraw() override;
    void refresh() override;
    VGraphGDI *drawing() override;
    void refreshPicture() override;
    void elemTurnOffSelection() override;
    void setMouseMode(int mode, int action) override;
    void setMapPointer(int pointer) override;
    void startSelectionPolygon() override;
    void focusMainWindow() override;
    void focusForm() override;
    BusyBox *busyBox() override;
    qint16 editCell(EditModflowCell &values) override;
    void inspectLeakage(const LeakageBlock &block) override;

private:
    class MapEntries;

    void showGridDialog();
    void showSettings();
    void coupledSolve();
    void syncDialog();

    ShellServices &mShell;
    ModflowQuarn mQuarn { *this };
    MQSolutionSettings mSettings;
    std::unique_ptr<MapEntries> mMapEntries;
    QPointer<ModflowQuarnDialog> mDialog;
    QPointer<MQSolutionSettingsDialog> mSettingsDialog;
    QPointer<EditModflowCellDialog> mEditCellDialog;
    ProcessOutputFeed mOutput;
    QPointer<ProcessOutputWindow> mOutputWindow;
    bool mPlaced = false;
};

} // namespace quarn
