/*
 * Ties one command to the lifetime of an object: the constructor registers the handler and the
 * destructor removes it. Each run takes the shell's current database, builds the model-to-world
 * frame from its stored parameters, and passes both to the TRVX loader with callbacks that lead
 * back into the shell.
 */
#include "results/import/gui/AlternativeResultCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/ShellServices.h"
#include "db/Database.h"
#include "results/import/TrvxResults.h"
#include "settings/ModelParameters.h"

#include <QDir>

namespace quarn {

namespace {
const QString kTrvx = QStringLiteral("ModelLoadTRVXResults");
}

AlternativeResultCommands::AlternativeResultCommands(ShellServices &shell) : mShell(shell)
{
    mShell.commands().setHandler(kTrvx, [this](int) { loadTrvxResults(); });
}

// The handler captures this, so it must not stay registered once the object is gone.
AlternativeResultCommands::~AlternativeResultCommands() { mShell.commands().removeHandler(kTrvx); }

void AlternativeResultCommands::loadTrvxResults()
{
    // Asked for on each run, since the handler outlives any one project; with none open the
    // command does nothing.
    Database *db = mShell.database();
    if (!db)
        return;
    // Reading the parameters sits inside the trap too, so its failure is reported like one the
    // loader throws.
    trapFailures(mShell.prompter(), kTrvx, FailureForm::Long, [&] {
        // Model to world with the stored origin and units, as the map draws results.
        const ModelParameters params = loadModelParameters(*db);
        const ModelFrame frame{params.basemapConvert(), MapPoint{params.SOLVERX0, params.SOLVERY0}};
        AlternativeResultsHooks hooks;
        hooks.invalidateSolution = [this](bool message, bool redraw) { mShell.invalidateSolution(message, redraw); };
        hooks.setItemEnabled = [this](const QString &key, bool on) { mShell.setItemEnabled(key, on); };
        hooks.setItemChecked = [this](const QString &key, bool on) { mShell.setItemChecked(key, on); };
        ModelLoadTRVXResults(*db, QDir::tempPath(), frame, mShell.prompter(), hooks);
    });
}

} // namespace quarn
