/*
 * Edits the three uniform-flow values as text and gives them back to the caller only when they
 * pass the check. showModal() keeps a copy of the values, fills the boxes and blocks. onOk()
 * gathers the boxes into a separate set, checks it and then stores it, while reject() restores the
 * copy. One index, 0 to 2, names the same quantity in the prompts, the boxes and the values.
 */
#include "dialogs/gui/UniformFlowPropertiesDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

UniformFlowPropertiesDialog::UniformFlowPropertiesDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(uniformFlowDialogCaption());
    setElementDialogFlags(this);
    auto *heading = new QLabel(QStringLiteral("Uniform Flow Feature"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    auto *grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    const QString prompts[3] = {QStringLiteral("Reference Head"), QStringLiteral("Regional Hydraulic Gradient"),
                                QStringLiteral("Orientation:")};
    mHeadUnits = new QLabel;
    for (int i = 0; i < 3; ++i) {
        mBoxes[i] = new QLineEdit;
        mBoxes[i]->setAlignment(Qt::AlignRight);
        // The heading takes row 0, so box i sits in row i + 1: the head in row 1 and the
        // orientation in row 3, where their units are added below. Row 4 holds the buttons.
        grid->addWidget(new QLabel(prompts[i]), i + 1, 0);
        grid->addWidget(mBoxes[i], i + 1, 1);
    }
    grid->addWidget(mHeadUnits, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("degrees counterclockwise")), 3, 2);
    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"));
    auto *cancel = mCancel;
    connect(mOk, &QPushButton::clicked, this, &UniformFlowPropertiesDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &UniformFlowPropertiesDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    reserveCaptionWidth(this);
}

ElementDialogResult UniformFlowPropertiesDialog::showModal(UniformFlowDialogValues &values, const std::function<double()> &aquiferBase)
{
    // The copy has to be taken before the user can press OK or Cancel, because reject() writes it
    // back over the caller's values.
    mValues = &values;
    mStored = values;
    mAquiferBase = aquiferBase;
    for (int i = 0; i < 3; ++i)
        mBoxes[i]->setText(values.boxes[i]);
    mHeadUnits->setText(values.computeMeters ? QStringLiteral("meters") : QStringLiteral("feet"));
    mOk->setFocus();
    exec();
    return mResult;
}

void UniformFlowPropertiesDialog::onOk()
{
    if (!mValues)
        return;
    // Starts from the caller's values so that the fields without a box, such as computeMeters,
    // carry over. Working on a copy leaves the caller's values untouched when the check fails.
    UniformFlowDialogValues entered = *mValues;
    for (int i = 0; i < 3; ++i)
        entered.boxes[i] = mBoxes[i]->text();
    std::optional<DialogCheckFailure> failure;
    // The aquifer base is asked for at each OK, inside the trap, so a failure in getting it is
    // handled like one in the check. Without a source the base is 0.
    if (!trapFailures(mPrompter, QStringLiteral("UniformFlow_OK"), FailureForm::Short,
                      [&] { failure = checkUniformFlowDialog(entered, mAquiferBase ? mAquiferBase() : 0.0); }))
        return;
    if (failure) {
        mPrompter.message(failure->message, MsgButtons::Ok, MsgIcon::Exclamation, failure->title);
        // The failing box number is used directly as an index, so the check must report 0, 1 or 2.
        mBoxes[failure->box]->setFocus();
        mBoxes[failure->box]->selectAll();
        return;
    }
    *mValues = entered;
    mResult = ElementDialogResult::Ok;
    accept();
}

// Escape and the window's close button also end here, and so restore the values just as Cancel
// does.
void UniformFlowPropertiesDialog::reject()
{
    // The stored values go back into the boxes.
    if (mValues)
        *mValues = mStored;
    for (int i = 0; i < 3; ++i)
        mBoxes[i]->setText(mStored.boxes[i]);
    mResult = ElementDialogResult::Cancel;
    QDialog::reject();
}

} // namespace quarn
