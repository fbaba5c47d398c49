#pragma once

// The lake dialog over LakeDialogValues: four rates, the stage-table name
// and the colour.  Only its two buttons close it (Enter and Escape do not).

#include "dialogs/LakeDialogValues.h"
#include "dialogs/gui/ElementPropertyDialog.h"

#include <array>

class QLabel;
class QPushButton;

namespace quarn {

class LakePropertiesDialog : public ElementPropertyDialog
{
    Q_OBJECT

public:
    explicit LakePropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(LakeDialogValues &values, bool computeMeters);

    QLineEdit *box(int which) const { return mBoxes[which]; }
    QPushButton *colorButton() const { return mColorButton; }

protected:
    void reject() override {}
    void fillEmptyBoxes() override {}
    std::optional<DialogCheckFailure> runChecks() override;
    QLineEdit *controlOf(int) const override { return nullptr; }
    void setOpeningLabel(const QString &) override {}

private:
    void collect();

    LakeDialogValues *mValues = nullptr;
    std::array<QLineEdit *, kLakeBoxCount> mBoxes{};
    std::array<QLabel *, kLakeBoxCount> mUnits{};
    QPushButton *mColorButton = nullptr;
    QLabel *mSwatch = nullptr;
};

} // namespace quarn
