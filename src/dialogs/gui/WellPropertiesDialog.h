#pragma once

// The well dialog: four tabs of rows over a WellDialogForm.  It only moves
// values between its controls and the form, shows the form's layout, and on
// OK shows the first failing check (its tab, its box, its message) or
// closes with Result 1.  Hidden, not destroyed, between uses, so the tab in
// front survives as it did.

#include "dialogs/WellDialogValues.h"
#include "dialogs/gui/ElementPropertyDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace quarn {

class Prompter;

class WellPropertiesDialog : public ElementPropertyDialog
{
    Q_OBJECT

public:
    explicit WellPropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);

    // Shows the dialog modally over `form` (tab: the tab brought to the front
    // first, -1 to keep the last) and returns its Result.
    ElementDialogResult showModal(WellDialogForm &form, const WellCheckContext &context, int tab);

    // The controls, for tests that drive the dialog as a user would.
    QLineEdit *box(int which) const { return mBoxes[which]; }
    QLabel *prompt(int which) const { return mPrompts[which]; }
    QLabel *unit(int which) const { return mUnits[which]; }
    QRadioButton *headSpecified() const { return mHeadSpec; }
    QRadioButton *dischargeSpecified() const { return mDischargeSpec; }
    QCheckBox *ppWell() const { return mPPWell; }
    QCheckBox *transient() const { return mTransient; }
    QCheckBox *cyclic() const { return mCyclic; }
    QCheckBox *trace() const { return mTrace; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillEmptyBoxes() override;
    std::optional<DialogCheckFailure> runChecks() override;
    QLineEdit *controlOf(int box) const override;
    void setOpeningLabel(const QString &label) override { mContext.openingLabel = label; }

private:
    QWidget *buildRows(std::initializer_list<int> rows, std::initializer_list<QWidget *> above);
    void refresh();
    void change(const std::function<void(WellDialogForm &)> &edit);

    WellDialogForm *mForm = nullptr;
    WellCheckContext mContext;
    bool mRefreshing = false;

    std::array<QLineEdit *, kWellBoxCount> mBoxes{};
    std::array<QLabel *, kWellBoxCount> mPrompts{};
    std::array<QLabel *, kWellBoxCount> mUnits{};
    QRadioButton *mHeadSpec = nullptr;
    QRadioButton *mDischargeSpec = nullptr;
    QCheckBox *mPond = nullptr;
    QCheckBox *mPPWell = nullptr;
    QCheckBox *mTransient = nullptr;
    QCheckBox *mCyclic = nullptr;
    QCheckBox *mTrace = nullptr;
};

} // namespace quarn
