#pragma once

// The line-sink string dialog: three tabs over a LinesinkDialogForm.  It
// only moves values between its controls and the form and shows the form's
// control state (enabled, shown, captions); OK shows the first failing check
// or closes with Result 1.  Hidden, not destroyed, between uses.

#include "dialogs/LinesinkDialogValues.h"
#include "dialogs/gui/ElementPropertyDialog.h"

#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QRadioButton;

namespace quarn {

class Prompter;

class LinesinkStringDialog : public ElementPropertyDialog
{
    Q_OBJECT

public:
    explicit LinesinkStringDialog(Prompter &prompter, QWidget *parent = nullptr);

    ElementDialogResult showModal(LinesinkDialogForm &form, const LinesinkCheckContext &context, int tab);

    // The controls, for tests that drive the dialog as a user would.
    QLineEdit *box(int which) const { return mBoxes[which]; }
    QLabel *prompt(int which) const { return mPrompts[which]; }
    QLineEdit *tagBox() const { return mTag; }
    QRadioButton *kind(LinesinkKind which) const { return mKinds[int(which)]; }
    QCheckBox *farField() const { return mFarField; }
    QCheckBox *routing(int which) const { return mRouting[which]; }
    QCheckBox *scenario() const { return mScenario; }
    QListWidget *stageList() const { return mStageList; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillEmptyBoxes() override;
    std::optional<DialogCheckFailure> runChecks() override;
    QLineEdit *controlOf(int box) const override;
    void setOpeningLabel(const QString &label) override { mContext.openingLabel = label; }

private:
    QWidget *buildGeneralTab();
    QWidget *buildRoutingTab();
    QWidget *buildScenarioTab();
    void addRow(QGridLayout *grid, int row, int box);
    void refresh();
    void listStageTables();
    void change(const std::function<void(LinesinkDialogForm &)> &edit);

    LinesinkDialogForm *mForm = nullptr;
    LinesinkCheckContext mContext;
    bool mRefreshing = false;
    QString mListedFolder;

    std::array<QLineEdit *, kLinesinkBoxCount> mBoxes{};
    std::array<QLabel *, kLinesinkBoxCount> mPrompts{};
    std::array<QLabel *, kLinesinkBoxCount> mUnits{};
    std::array<QRadioButton *, 5> mKinds{};
    std::array<QRadioButton *, 3> mLocations{};
    std::array<QCheckBox *, 4> mRouting{};
    QCheckBox *mFarField = nullptr;
    QCheckBox *mScenario = nullptr;
    QLabel *mTagPrompt = nullptr;
    QLineEdit *mTag = nullptr;
    QLineEdit *mFluxTag = nullptr;
    QListWidget *mStageList = nullptr;
};

} // namespace quarn
