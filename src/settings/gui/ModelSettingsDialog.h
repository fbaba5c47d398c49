#pragma once

// The model settings dialog: five tabs over a ModelSettingsForm.  It only
// moves values between its controls and the form, shows the form's enabling
// and layout, and runs OK and Cancel through ModelSettingsCommit; the caller
// acts on lastResult() after exec() returns (clears solution flags,
// invalidates, redraws or regrids, checks the extents).

#include "settings/ModelSettingsCommit.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quarn {

class ContinueSolveForm;
class ModelSettingsForm;
class Prompter;

class ModelSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // solution() tells the commit about the current solution and the table
    // editors where the solution folder is.
    ModelSettingsDialog(ModelSettingsForm &form, Prompter &prompter, std::function<SettingsSolutionState()> solution,
                        ContinueSolveForm *continueForm = nullptr, QWidget *parent = nullptr);

    static QString caption();

    // After a load: "Aquifer" in front.
    void showFirstTab();
    // Puts the form's values, enabling and layout into the controls.
    void refresh();
    const ModelSettingsCommitResult &lastResult() const { return mLastResult; }

    QLineEdit *box(SettingsBox which) const { return mBoxes.value(int(which)); }
    QTabWidget *tabs() const { return mTabs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void activated();
    QLineEdit *addBox(SettingsBox which);
    QWidget *buildAquiferTab();
    QWidget *buildContourTab();
    QWidget *buildTracingTab();
    QWidget *buildSolverTab();
    QWidget *buildScenarioTab();
    void onOk();
    void onCancel();
    void openTable(bool relax);

    ModelSettingsForm &mForm;
    Prompter &mPrompter;
    std::function<SettingsSolutionState()> mSolution;
    ContinueSolveForm *mContinueForm;
    ModelSettingsCommitResult mLastResult;
    bool mRefreshing = false;

    QTabWidget *mTabs = nullptr;
    QHash<int, QLineEdit *> mBoxes;
    QHash<QLineEdit *, SettingsBox> mBoxKinds;
    QList<QLabel *> mLengthLabels;
    QList<QLabel *> mVelocityLabels;
    QCheckBox *mSaltwater = nullptr;
    QList<QWidget *> mInterfaceWidgets;
    QCheckBox *mComputeContours = nullptr;
    QRadioButton *mTypes[6] = {};
    QRadioButton *mResolutions[3] = {};
    QList<QWidget *> mRangeWidgets;   // min and max with their labels
    QLabel *mIntervalLabel = nullptr;
    QLabel *mIntervalUnit = nullptr;
    QLabel *mLevelLabel = nullptr;
    QCheckBox *mContourAtElevation = nullptr;
    QLabel *mContourExplain = nullptr;
    QCheckBox *mComputePaths = nullptr;
    QCheckBox *mDefaultStep = nullptr;
    QLabel *mStepLabel = nullptr;
    QLabel *mStepUnit = nullptr;
    QCheckBox *mOutsideLoop = nullptr;
    QCheckBox *mConjunctive = nullptr;
    QCheckBox *mStoreMatrix = nullptr;
    QCheckBox *mFastSolution = nullptr;
    QCheckBox *mViewError = nullptr;
    QCheckBox *mViewMessage = nullptr;
    QPushButton *mRelax = nullptr;
    QPushButton *mConverge = nullptr;
    QCheckBox *mScenarioHydCond = nullptr;
    QCheckBox *mScenarioBaseElev = nullptr;
    QLabel *mHydCondScenarioLabel = nullptr;
    QLabel *mBaseElevScenarioLabel = nullptr;
    QPushButton *mOk = nullptr;
};

} // namespace quarn
