/*
 * Ties three menu items to their export operations. A click reaches run(), which gathers the
 * services and a model of the current project and solution, then calls the operation for the item
 * number. The adapter, services and model last for that one call, while the dialog is kept for the
 * next.
 */
#include "export/cad/gui/CadExportCommands.h"

#include "export/cad/CadExports.h"
#include "export/cad/ExportFileChoice.h"
#include "export/cad/gui/VectorExportDialog.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/ShellServices.h"
#include "settings/ModelParameters.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/SolverSession.h"

#include <QApplication>

namespace quarn {

namespace {

// The remembered folders through the shell.
class ShellFolders : public ExportFolders
{
public:
    explicit ShellFolders(ShellServices &shell) : mShell(shell) {}
    QString folder(const QString &entry) override { return mShell.readDefaultFolder(entry); }
    void record(const QString &entry, const QString &folder) override { mShell.recordDefaultFolder(entry, folder); }

private:
    // A reference, so the shell must outlive this adapter, which run() makes on its stack.
    ShellServices &mShell;
};

// Qt stacks override cursors, so each call with true needs a matching call with false, or the wait
// cursor stays on.
void hourglass(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

CadExportCommands::CadExportCommands(ShellServices &shell) : mShell(shell)
{
    // The handlers capture this object, so they may run only while it lives. Item 2, for example,
    // is registered as "Export(2)".
    for (int item = 0; item <= 2; ++item)
        shell.commands().setHandler(QStringLiteral("Export(%1)").arg(item), [this](int index) { run(index); });
}

// Defined here because unique_ptr needs the complete VectorExportDialog to delete it, and the
// header only declares that class.
CadExportCommands::~CadExportCommands() = default;

VectorExportDialog &CadExportCommands::vectorExportDialog()
{
    // The validity test is passed as a function, not a value, because the dialog outlives many
    // solver runs and must see the state at the moment it asks.
    if (!mDialog)
        mDialog = std::make_unique<VectorExportDialog>(
            mShell.prompter(), [this] { return mShell.solver().flags.runFilesCurrent(); }, mShell.dialogParent());
    return *mDialog;
}

CadExportModel CadExportCommands::exportModel()
{
    CadExportModel model;
    model.database = mShell.database();
    const SolverSession &solver = mShell.solver();
    model.solutionFolder = solver.write.solutionPath;
    model.solutionName = solver.write.solutionName;
    model.validSolution = solver.ValidSolution();
    model.alternativeSolution = solver.flags.alternative;
    // The solution's coordinates are measured from the stored model origin,
    // as the map draws the results.
    const ModelParameters stored = loadModelParameters(*model.database);
    model.frame = ModelFrame{stored.basemapConvert(), MapPoint{stored.SOLVERX0, stored.SOLVERY0}};
    model.viewWindow = mShell.viewWindow();
    model.modelExtents = mShell.modelExtents();
    model.contourType = mShell.modelSettings().parameters().contourTypeIndex();
    return model;
}

void CadExportCommands::run(int item)
{
    trapFailures(mShell.prompter(), QStringLiteral("Export_Click"), FailureForm::Long, [&] {
        // Without an open project the command ends silently. exportModel() relies on this test, as
        // it dereferences the database pointer.
        if (!mShell.database())
            return;
        ShellFolders folders(mShell);
        // The dialog is made here on the first export, even when that is the grid export.
        CadExportServices services{mShell.prompter(), mShell.busyBox(), folders, &vectorExportDialog(), &hourglass};
        // Gathered before the operation starts, so validSolution holds the state at the click.
        const CadExportModel model = exportModel();
        switch (item) {
        case 0: ToolsExportDXF(services, model); break;
        case 1: ToolsExportBLN(services, model); break;
        case 2: ToolsExportGrid(services, model); break;
        default: break;
        }
    });
}

} // namespace quarn
