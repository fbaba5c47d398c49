/*
 * Edits a lake's values without a form between: showModal() copies them into the boxes, and the
 * text goes back through collect() when the dialog ends with OK. The colour is the exception and
 * is stored in the values as soon as it is chosen. For the checks, runChecks() builds a temporary
 * set from the boxes, so the caller's text is not touched until the checks have passed.
 */
#include "dialogs/gui/LakePropertiesDialog.h"

#include "base/Prompter.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quarn {

LakePropertiesDialog::LakePropertiesDialog(Prompter &prompter, QWidget *parent)
    : ElementPropertyDialog(prompter, lakeDialogCaption(), QStringLiteral("Lakes.OK_Click"), FailureForm::Short, parent)
{
    // The base class makes OK the default button, and buttons in a dialog are auto-default by
    // themselves. Both properties must be off, or Enter in a box would press one of the buttons.
    okButton()->setDefault(false);
    okButton()->setAutoDefault(false);
    cancelButton()->setAutoDefault(false);
    // Lifts the limit of 32 characters that the base class sets for the label.
    labelBox()->setMaxLength(32767);
    const QString prompts[kLakeBoxCount] = {QStringLiteral("Interior Conductivity:"),
                                            QStringLiteral("Added Recharge Rate:"),
                                            QStringLiteral("Evapotranspiration Rate:"),
                                            QStringLiteral("Lambda Parameter:"), QStringLiteral("Width:"),
                                            QStringLiteral("Stage Table")};
    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    for (int i = 0; i < kLakeBoxCount; ++i) {
        auto *prompt = new QLabel(prompts[i]);
        mBoxes[i] = new QLineEdit;
        if (i != LakeStageTable)
            mBoxes[i]->setAlignment(Qt::AlignRight);
        mUnits[i] = new QLabel;
        grid->addWidget(prompt, i, 0);
        grid->addWidget(mBoxes[i], i, 1);
        grid->addWidget(mUnits[i], i, 2);
        // The width is carried through, not shown.
        if (i == LakeWidth) {
            prompt->hide();
            mBoxes[i]->hide();
            mUnits[i]->hide();
        }
    }
    mColorButton = new QPushButton(QStringLiteral("Color"));
    mSwatch = new QLabel;
    grid->addWidget(mColorButton, kLakeBoxCount, 0);
    grid->addWidget(mSwatch, kLakeBoxCount, 1, Qt::AlignLeft);
    connect(mColorButton, &QPushButton::clicked, this, [this] {
        // There are no values to change until the first showModal().
        if (!mValues)
            return;
        // A cancelled colour dialog keeps the lake's colour.
        if (const std::optional<std::uint32_t> chosen = this->prompter().chooseColor(mValues->color)) {
            mValues->color = *chosen;
            paintSwatch(mSwatch, mValues->color);
        }
    });
    tabs()->addTab(general, QStringLiteral("General"));
    tabs()->addTab(new QWidget, QStringLiteral("Scenarios"));
    // The Scenarios page is empty and stays disabled, so the user cannot open it.
    tabs()->setTabEnabled(1, false);
    assemble(nullptr);
    reserveCaptionWidth(this);
}

// Loads the boxes, runs the dialog and returns how it ended. The values are used by address, so
// they must stay alive while the dialog is open.
ElementDialogResult LakePropertiesDialog::showModal(LakeDialogValues &values, bool computeMeters)
{
    mValues = &values;
    labelBox()->setText(values.label);
    for (int i = 0; i < kLakeBoxCount; ++i) {
        mBoxes[i]->setText(values.boxes[i]);
        // The stage table is a name and has no unit, so lakeUnits() is not asked for one.
        mUnits[i]->setText(i == LakeStageTable ? QString() : lakeUnits(i, computeMeters));
    }
    paintSwatch(mSwatch, values.color);
    const ElementDialogResult result = runModal(0);
    // After Cancel the typed text is dropped: the next showing overwrites the boxes.
    if (result == ElementDialogResult::Ok)
        collect();
    return result;
}

// Needs mValues to be set, which showModal() does before it runs the dialog.
void LakePropertiesDialog::collect()
{
    mValues->label = labelBox()->text();
    for (int i = 0; i < kLakeBoxCount; ++i)
        mValues->boxes[i] = mBoxes[i]->text();
}

std::optional<DialogCheckFailure> LakePropertiesDialog::runChecks()
{
    if (!mValues)
        return std::nullopt;
    // Starting from a copy of the stored values brings in the fields that have no box, such as the
    // colour.
    LakeDialogValues entered = *mValues;
    entered.label = labelBox()->text();
    for (int i = 0; i < kLakeBoxCount; ++i)
        entered.boxes[i] = mBoxes[i]->text();
    return checkLakeDialog(entered);
}

} // namespace quarn
