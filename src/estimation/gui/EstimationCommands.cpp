/*
 * Connects three menu commands to their modal dialogs and serves as the host those estimator
 * dialogs call back into. Each command returns quietly without an open database; otherwise its
 * work runs inside trapFailures under the command's own handler name. For an estimator, the path
 * is solver session, context, workbench, load, then dialog. The run records and the count of
 * pushed wait cursors live in this object, so they outlast a single dialog.
 */
#include "estimation/gui/EstimationCommands.h"

#include "base/BusyBox.h"
#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/ShellServices.h"
#include "db/Database.h"
#include "estimation/ObservationWeights.h"
#include "estimation/PestWorkbench.h"
#include "estimation/ScenarioLists.h"
#include "estimation/UcodeWorkbench.h"
#include "estimation/gui/EstimatorDialog.h"
#include "estimation/gui/ObservationWeightsDialog.h"
#include "estimation/gui/ScenariosDialog.h"
#include "estimation/gui/TemplateReminderDialog.h"
#include "settings/ModelSettingsForm.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace quarn {

namespace {

// Centres on the parent's outer frame: an 820 by 660 dialog gets its corner 410 left of and 330
// above the frame's centre. Without a parent the position is left to the window system.
void centreOn(QWidget &dialog, QWidget *parent)
{
    if (!parent)
        return;
    const QRect frame = parent->frameGeometry();
    dialog.move(frame.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

} // namespace

EstimationCommands::EstimationCommands(ShellServices &shell) : mShell(shell)
{
    // The handlers capture this object, so the registry must not call them after it is destroyed.
    CommandRegistry &commands = mShell.commands();
    commands.setHandler(QStringLiteral("ImplementScenario"), [this](int) { implementScenario(); });
    commands.setHandler(QStringLiteral("PestMenu"), [this](int) { showEstimator(true); });
    commands.setHandler(QStringLiteral("UcodeMenu"), [this](int) { showEstimator(false); });
}

EstimationCommands::~EstimationCommands()
{
    // The reminder may already have been deleted by its parent widget; the QPointer is then null
    // and the delete does nothing.
    delete mReminder.data();
}

void EstimationCommands::implementScenario()
{
    Database *db = mShell.database();
    if (!db)
        return;
    trapFailures(mShell.prompter(), QStringLiteral("ImpScenario_Click"), FailureForm::Long, [&] {
        ScenarioLists lists(*db, mShell.prompter(), modelSettings());
        lists.init();
        ScenariosDialog dialog(lists, mShell.dialogParent());
        centreOn(dialog, mShell.dialogParent());
        dialog.exec();
        // Asked after the dialog has closed, so the answer covers the whole session of edits.
        if (lists.invalidate())
            mShell.invalidateSolution(true, true);
    });
}

void EstimationCommands::showEstimator(bool pest)
{
    Database *db = mShell.database();
    if (!db)
        return;
    trapFailures(mShell.prompter(), pest ? QStringLiteral("PestMenu_Click") : QStringLiteral("UcodeMenu_Click"),
                 FailureForm::Long, [&] {
                     // Without a session the command ends before a dialog is built.
                     SolverSession *session = mShell.solverForRun();
                     if (!session)
                         return;
                     EstimatorContext context;
                     context.database = db;
                     context.session = session;
                     context.prompter = &mShell.prompter();
                     context.runner = &mShell.processRunner();
                     context.host = this;
                     context.applicationDataFolder = mShell.applicationDataFolder();
                     // Points at a member, so the record of the last run is still there when the
                     // dialog is opened again.
                     context.lastRun = pest ? &mPestRun : &mUcodeRun;
                     std::unique_ptr<EstimatorWorkbench> workbench;
                     if (pest)
                         workbench = std::make_unique<PestWorkbench>(context);
                     else
                         workbench = std::make_unique<UcodeWorkbench>(context);
                     // Must come before the dialog, whose constructor already reads the
                     // workbench's state. The dialog is declared after the workbench and so is
                     // destroyed first, while its reference is still valid.
                     workbench->load();
                     EstimatorDialog dialog(*workbench, mShell.prompter(), mShell.dialogParent());
                     centreOn(dialog, mShell.dialogParent());
                     dialog.exec();
                 });
    // A failure can leave wait cursors pushed. Each pass pops one, so a count of 2 takes two
    // passes.
    while (mBusy > 0)
        setBusy(false);
}

// Override cursors stack in Qt, so the count pairs each push with one pop. A surplus call with
// false is ignored and cannot pop a cursor that someone else pushed.
void EstimationCommands::setBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++mBusy;
    } else if (mBusy > 0) {
        QApplication::restoreOverrideCursor();
        --mBusy;
    }
}

void EstimationCommands::openTextViewer(const QString &path)
{
    mShell.showTextFile(path);
}

void EstimationCommands::invalidateSolution()
{
    BusyBox &busy = mShell.busyBox();
    busy.setNoModeless(true);
    mShell.invalidateSolution(false, true);
    busy.setNoModeless(false);
}

void EstimationCommands::dropSolution()
{
    mShell.invalidateSolution(false, false);
}

void EstimationCommands::assignWeights(const QString &type)
{
    Database *db = mShell.database();
    if (!db)
        return;
    ObservationWeights weights(*db, mShell.prompter());
    weights.setType(type);
    weights.init();
    // When called from an estimator dialog, that dialog is the active modal widget and becomes the
    // parent, which keeps the weights dialog above it.
    QWidget *parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : mShell.dialogParent();
    ObservationWeightsDialog dialog(weights, parent);
    centreOn(dialog, parent);
    dialog.exec();
}

TemplateReminderView *EstimationCommands::templateReminder()
{
    // The QPointer turns null when the parent widget deletes the dialog, so the next request
    // builds a new one.
    if (!mReminder)
        mReminder = new TemplateReminderDialog(mShell.dialogParent());
    return mReminder.data();
}

ModelSettingsForm *EstimationCommands::modelSettings()
{
    try {
        return &mShell.modelSettings();
    } catch (...) {
        // Without the live settings the stored row still takes the values.
        return nullptr;
    }
}

} // namespace quarn
