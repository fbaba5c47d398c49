#pragma once

// The commands of parameter estimation and scenarios: Model > Implement
// Scenario ("ImplementScenario"), Tools > PEST ("PestMenu") and Tools > UCODE
// ("UcodeMenu", an item the menu keeps hidden; its handler opens the dialog
// all the same).  Each opens its modal dialog over the open project; Implement
// Scenario offers to drop the solution afterwards when values were written.
//
// It is the estimator dialogs' EstimatorHost: the hourglass, the text viewer,
// the solution drops, the weights dialog, the template reminder (one for the
// program run, so its "Don't show" boxes last the session) and the live model
// settings.

#include "estimation/EstimatorWorkbench.h"

#include <QObject>
#include <QPointer>

namespace quarn {

class ShellServices;
class TemplateReminderDialog;

class EstimationCommands : public QObject, public EstimatorHost
{
    Q_OBJECT
public:
    explicit EstimationCommands(ShellServices &shell);
    ~EstimationCommands() override;

    // EstimatorHost
    void setBusy(bool busy) override;
    void openTextViewer(const QString &path) override;
    void invalidateSolution() override;
    void dropSolution() override;
    void assignWeights(const QString &type) override;
    TemplateReminderView *templateReminder() override;
    ModelSettingsForm *modelSettings() override;

private:
    void implementScenario();
    void showEstimator(bool pest);

    ShellServices &mShell;
    QPointer<TemplateReminderDialog> mReminder;
    int mBusy = 0;
    // The last run of each estimator, kept while the program runs.
    EstimatorRunRecord mPestRun;
    EstimatorRunRecord mUcodeRun;
};

} // namespace quarn
