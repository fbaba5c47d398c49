/*
 * Declares a modal dialog that edits a form belonging to its caller. The controls only mirror that
 * form: edits go into it through change(), and refresh() copies its state back to the controls.
 */
#pragma once

// The barrier dialog over a BarrierDialogForm: the closed-domain switches,
// the wall's four values, OK's checks.

#include "dialogs/BarrierDialogValues.h"
#include "dialogs/gui/ElementPropertyDialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;

namespace quarn {

class BarrierPropertiesDialog : public ElementPropertyDialog
{
    Q_OBJECT

public:
    explicit BarrierPropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(BarrierDialogForm &form, const BarrierCheckContext &context);

    // Does no range check, unlike controlOf(), so the index must be from 0 to kBarrierBoxCount -
    // 1.
    QLineEdit *box(int which) const { return mBoxes[which]; }
    QCheckBox *closedDomain() const { return mClosed; }
    QCheckBox *ignoreInside() const { return mInside; }
    QCheckBox *ignoreOutside() const { return mOutside; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void fillEmptyBoxes() override;
    std::optional<DialogCheckFailure> runChecks() override;
    QLineEdit *controlOf(int box) const override;
    void setOpeningLabel(const QString &label) override { mContext.openingLabel = label; }

private:
    void refresh();
    void change(const std::function<void(BarrierDialogForm &)> &edit);

    // Not owned; null until showModal() is first called.
    BarrierDialogForm *mForm = nullptr;
    BarrierCheckContext mContext;
    // True while refresh() writes the controls; change() ignores edits during that time.
    bool mRefreshing = false;
    std::array<QLineEdit *, kBarrierBoxCount> mBoxes{};
    std::array<QLabel *, kBarrierBoxCount> mUnits{};
    QCheckBox *mClosed = nullptr;
    QCheckBox *mInside = nullptr;
    QCheckBox *mOutside = nullptr;
};

} // namespace quarn
