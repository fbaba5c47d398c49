/*
 * Declares a modal dialog over values owned by the caller, which change only when OK passes the
 * check.
 */
#pragma once

// The uniform-flow dialog: reference head, gradient and orientation.
// Cancel puts the stored values back into the boxes.

#include "dialogs/UniformFlowDialogValues.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class Prompter;

class UniformFlowPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UniformFlowPropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(UniformFlowDialogValues &values, const std::function<double()> &aquiferBase);

    QLineEdit *box(int which) const { return mBoxes[which]; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    void reject() override;

private:
    void onOk();

    Prompter &mPrompter;
    // Not owned; null until the first showModal().
    UniformFlowDialogValues *mValues = nullptr;
    // The values as they were when the dialog opened.
    UniformFlowDialogValues mStored;
    // May be empty; onOk() then uses 0 as the base.
    std::function<double()> mAquiferBase;
    ElementDialogResult mResult = ElementDialogResult::NotYetClosed;
    // Head, gradient and orientation, in the order of the boxes in UniformFlowDialogValues.
    std::array<QLineEdit *, 3> mBoxes{};
    QLabel *mHeadUnits = nullptr;
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
};

} // namespace quarn
