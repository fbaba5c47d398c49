/*
 * Shows a modal box with a name and, for some captions, a colour, and writes the caller's values
 * back only after OK passes its check. showModal fills the controls and keeps a pointer to those
 * values; showing the window notes the opening name and sets the focus; onOk checks a copy and,
 * when refused, leaves the window open. The outcome travels through mResult, which is set before
 * the base class ends exec().
 */
#include "dialogs/gui/NamedFeaturePropertiesDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "platform/gui/HelpTopic.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

NamedFeaturePropertiesDialog::NamedFeaturePropertiesDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setElementDialogFlags(this);
    mLabel = new QLineEdit;
    mLabel->setMaxLength(32);
    mLabel->setToolTip(QStringLiteral("Name for the feature"));
    mColorButton = new QPushButton(QStringLiteral("Color..."));
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter on
    // the colour button presses OK instead.
    mColorButton->setAutoDefault(false);
    mSwatch = new QLabel;
    connect(mColorButton, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog leaves the colour as it was.
        if (const std::optional<std::uint32_t> chosen = mPrompter.chooseColor(mColor)) {
            mColor = *chosen;
            paintSwatch(mSwatch, mColor);
        }
    });
    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(mOk, &QPushButton::clicked, this, &NamedFeaturePropertiesDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &NamedFeaturePropertiesDialog::reject);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
    grid->addWidget(mLabel, 0, 1, 1, 2);
    grid->addWidget(mColorButton, 1, 0);
    grid->addWidget(mSwatch, 1, 1, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    // The window follows its layout's size hint, so it shrinks when showModal hides the colour
    // row.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

ElementDialogResult NamedFeaturePropertiesDialog::showModal(NamedFeatureValues &values, const NamedFeatureCheckContext &context)
{
    // onOk writes through this pointer while exec() runs, so the values must outlive the call.
    mValues = &values;
    mContext = context;
    mColor = values.color;
    setWindowTitle(values.caption);
    setHelpTopic(this, values.helpTopic);
    reserveCaptionWidth(this);
    mLabel->setText(values.label);
    mLabel->setEnabled(values.labelEditable);
    const bool color = namedFeatureShowsColor(values.caption);
    mColorButton->setVisible(color);
    mColorButton->setEnabled(color);
    mSwatch->setVisible(color);
    paintSwatch(mSwatch, mColor);
    exec();
    // The label box is disabled only while a boundary is shown.
    mLabel->setEnabled(true);
    return mResult;
}

void NamedFeaturePropertiesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // exec() triggers this after showModal has filled the box, so the text is still the name
    // before any typing.
    mContext.openingLabel = mLabel->text();
    focusLabelOrOk(mLabel, mOk);
}

void NamedFeaturePropertiesDialog::onOk()
{
    if (!mValues)
        return;
    // If the name was A and the user typed B, a refused check leaves A with the caller and B in
    // the box.
    NamedFeatureValues entered = *mValues;
    entered.label = mLabel->text();
    entered.color = mColor;
    std::optional<DialogCheckFailure> failure;
    if (!trapFailures(mPrompter, QStringLiteral("FluxInspectDialog.OK_Click"), FailureForm::Short,
                      [&] { failure = checkNamedFeatureDialog(entered, mContext); }))
        return;
    if (failure) {
        mPrompter.message(failure->message, MsgButtons::Ok, MsgIcon::Exclamation, failure->title);
        return;
    }
    *mValues = entered;
    mResult = ElementDialogResult::Ok;
    accept();
}

// Escape and the window's close button also arrive here, so they report Cancel too.
void NamedFeaturePropertiesDialog::reject()
{
    mResult = ElementDialogResult::Cancel;
    QDialog::reject();
}

} // namespace quarn
