/*
 * Ties the menu command "Export(4)" to the shapefile export for as long as the object lives. The
 * command opens the project, lets the dialog collect a choice, then gathers project paths,
 * solution paths, map frame and tick spacings into one context and passes it to the free function
 * ToolsExportShape. Everything runs inside one trapFailures call, so a failure at any step ends
 * the rest.
 */
#include "export/shapefile/gui/ShapefileExportCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/PathHelpers.h"
#include "base/ShellServices.h"
#include "db/Database.h"
#include "export/shapefile/ResultLayers.h"
#include "export/shapefile/ToolsExportShape.h"
#include "export/shapefile/gui/ExportShapefileDialog.h"
#include "settings/ModelParameters.h"
#include "solver/run/SolverSession.h"

namespace quarn {

ShapefileExportCommands::ShapefileExportCommands(ShellServices &shell) : mShell(shell)
{
    // The handler captures this, so it must not outlive the object; the destructor removes it
    // under the same name.
    mShell.commands().setHandler(QStringLiteral("Export(4)"), [this](int) { ToolsExportShape(); });
}

ShapefileExportCommands::~ShapefileExportCommands() { mShell.commands().removeHandler(QStringLiteral("Export(4)")); }

void ShapefileExportCommands::ToolsExportShape()
{
    Prompter &prompter = mShell.prompter();
    trapFailures(prompter, QStringLiteral("ToolsExportShape"), FailureForm::Long, [&] {
        Database &db = openProject(mShell.database());
        const SolverSession &solution = mShell.solver();
        // Declared outside the inner block so that the choice outlives the dialog, which is
        // destroyed before the export starts.
        ExportShapefileValues chosen;
        {
            // In both tick mark arguments tickMarksDrawn comes last, so the solution is looked at
            // only if its run files are current and the menu item is checked. With TMARKS(0)
            // unchecked, the time flag is false whatever the solution holds.
            ExportShapefileDialog dialog(
                exportShapefileOptions(db, solution.write.solutionPath, solution.write.solutionName,
                                       solution.flags.runFilesCurrent()),
                // Asked about only when the map drew some: a 2-D model shows no
                // elevation tick marks, and another solver's solution no paths.
                solution.flags.runFilesCurrent() && mShell.isItemChecked(QStringLiteral("TMARKS(0)")) &&
                    tickMarksDrawn(solution.write.solutionPath, TickKind::Time),
                solution.flags.runFilesCurrent() && mShell.isItemChecked(QStringLiteral("ZMARKS(0)")) &&
                    tickMarksDrawn(solution.write.solutionPath, TickKind::Elevation),
                prompter, mShell.dialogParent());
            chosen = dialog.run();
        }
        // Leaves the lambda before the model parameters are read or a context is built.
        if (chosen.Exp_Opt == 0)
            return;
        // Model to world as the map draws the results: the stored origin and units.
        const ModelParameters params = loadModelParameters(db);
        ShapeExportContext ctx(prompter, db);
        ctx.projectPath = db.path();
        ctx.projectFolder = GetPathFromFile(db.path());
        ctx.solutionPath = solution.write.solutionPath;
        ctx.solutionName = solution.write.solutionName;
        ctx.frame = ModelFrame{params.basemapConvert(), MapPoint{params.SOLVERX0, params.SOLVERY0}};
        ctx.timeTicSpacing = mShell.timeTicSpacing();
        ctx.elevationTicSpacing = mShell.elevationTicSpacing();
        // The quarn:: prefix is needed: inside the class the plain name finds the member function,
        // which takes no arguments and hides the free one.
        quarn::ToolsExportShape(chosen, ctx, mShell.busyBox());
    });
}

} // namespace quarn
