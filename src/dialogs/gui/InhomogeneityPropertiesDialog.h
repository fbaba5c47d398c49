/*
 * Declares a dialog that edits a form owned by its caller: showModal() points the dialog at the
 * form, controls change it through change(), and refresh() shows the outcome. The arrays are
 * indexed by box or tag number, so one index reaches a row's switch, prompt, box and unit alike.
 */
#pragma once

// The inhomogeneity dialog over an InhomogeneityDialogForm: the General tab
// with the five change switches and values and the colour, the Scenarios
// tab with the two tags.

#include "dialogs/InhomogeneityDialogValues.h"
#include "dialogs/gui/ElementPropertyDialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quarn {

class InhomogeneityPropertiesDialog : public ElementPropertyDialog
{
    Q_OBJECT

public:
    explicit InhomogeneityPropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    // Edits go into the form as they are made, not at OK. The dialog keeps the form's address
    // after returning, so the form must stay alive while the dialog can still use it.
    ElementDialogResult showModal(InhomogeneityDialogForm &form, const InhomogeneityCheckContext &context);

    // The index is not checked here or in the accessors below; it must lie within the array.
    QLineEdit *box(int which) const { return mBoxes[which]; }
    QCheckBox *changeSwitch(int which) const { return mChange[which]; }
    QCheckBox *scenarioSwitch(int tag) const { return mScenario[tag]; }
    QLineEdit *tagBox(int tag) const { return mTags[tag]; }
    QPushButton *colorButton() const { return mColorButton; }
    QLabel *swatch() const { return mSwatch; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void fillEmptyBoxes() override;
    std::optional<DialogCheckFailure> runChecks() override;
    QLineEdit *controlOf(int box) const override;
    void setOpeningLabel(const QString &label) override { mContext.openingLabel = label; }

private:
    void refresh();
    void change(const std::function<void(InhomogeneityDialogForm &)> &edit);

    // Not owned, and null until the first showModal(); the methods that use it test for that.
    InhomogeneityDialogForm *mForm = nullptr;
    // A copy, not a reference, because setOpeningLabel() writes to it at each showing.
    InhomogeneityCheckContext mContext;
    // True while refresh() writes to the controls; change() then ignores what they send.
    bool mRefreshing = false;
    std::array<QLineEdit *, kInhoBoxCount> mBoxes{};
    std::array<QLabel *, kInhoBoxCount> mPrompts{};
    std::array<QLabel *, kInhoBoxCount> mUnits{};
    std::array<QCheckBox *, kInhoBoxCount> mChange{};
    std::array<QCheckBox *, 2> mScenario{};
    std::array<QLineEdit *, 2> mTags{};
    std::array<QLabel *, 2> mTagPrompts{};
    QPushButton *mColorButton = nullptr;
    QLabel *mSwatch = nullptr;
};

// A swatch showing a Windows colour value (0x00BBGGRR).
void paintSwatch(QLabel *swatch, DialogColor color);

} // namespace quarn
