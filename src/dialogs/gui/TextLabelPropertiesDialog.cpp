/*
 * Edits the text, font and type of a label directly in the row the caller passes to showModal().
 * Text is written back only by OK, the type by both OK and Cancel, and the font as soon as one is
 * chosen in the font dialog. The dialog ends only through onOk() or cancelDialog(), since its
 * reject() is empty, and both set mResult before exec() returns.
 */
#include "dialogs/gui/TextLabelPropertiesDialog.h"

#include "base/Prompter.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

TextLabelPropertiesDialog::TextLabelPropertiesDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(textLabelDialogCaption());
    setElementDialogFlags(this);
    auto *textFrame = new QGroupBox(QStringLiteral("Label Text"));
    mText = new QLineEdit;
    mText->setToolTip(QStringLiteral("Enter the text to be displayed"));
    mFontButton = new QPushButton(QStringLiteral("Font..."));
    mFontButton->setToolTip(QStringLiteral("Choose a font for the label"));
    // With auto-default off here and on Cancel, Enter goes to the default OK button even while one
    // of these two has the focus.
    mFontButton->setAutoDefault(false);
    auto *textRow = new QHBoxLayout(textFrame);
    textRow->addWidget(mText);
    textRow->addWidget(mFontButton);
    auto *typeFrame = new QGroupBox(QStringLiteral("Type of Label"));
    mPermanent = new QRadioButton(QStringLiteral("Permanent Label"));
    mHydrography = new QRadioButton(QStringLiteral("Hydrography Label"));
    auto *typeRow = new QHBoxLayout(typeFrame);
    typeRow->addWidget(mPermanent);
    typeRow->addWidget(mHydrography);
    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    connect(mOk, &QPushButton::clicked, this, &TextLabelPropertiesDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelDialog(); });
    connect(mFontButton, &QPushButton::clicked, this, &TextLabelPropertiesDialog::showFont);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textFrame);
    layout->addWidget(typeFrame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    reserveCaptionWidth(this);
}

// Starts the font dialog from the row's present font and writes the choice into the row at once,
// so cancelling the label dialog afterwards does not undo it.
void TextLabelPropertiesDialog::showFont()
{
    if (!mValues)
        return;
    FontChoice initial;
    initial.name = mValues->FontName;
    initial.size = mValues->FontSize;
    initial.bold = mValues->FontBold;
    initial.italic = mValues->FontItalic;
    // A cancelled font dialog leaves the font as it was.
    if (const std::optional<FontChoice> chosen = mPrompter.chooseFont(initial)) {
        mValues->FontName = chosen->name;
        mValues->FontSize = chosen->size;
        mValues->FontBold = chosen->bold;
        mValues->FontItalic = chosen->italic;
    }
    // This QFont constructor takes whole points, so the size is rounded for the text box only: a
    // FontSize of 8.25 shows as 8, while the row keeps 8.25.
    QFont font(mValues->FontName, qRound(mValues->FontSize));
    font.setBold(mValues->FontBold);
    font.setItalic(mValues->FontItalic);
    mText->setFont(font);
}

// The row must outlive the call, because the handlers write to it through mValues. Label type 1
// checks Hydrography and anything else Permanent; the buttons share a parent, so checking one
// clears the other.
ElementDialogResult TextLabelPropertiesDialog::showModal(TextLabelRow &values)
{
    mValues = &values;
    mText->setText(values.Text);
    (labelTypeOf(values.LabelType) == 1 ? mHydrography : mPermanent)->setChecked(true);
    if (mText->text().isEmpty())
        mText->setFocus();
    exec();
    return mResult;
}

// The values keep the type the dialog shows also after Cancel: the dialog
// keeps it for the next label.
void TextLabelPropertiesDialog::cancelDialog()
{
    if (mValues)
        mValues->LabelType = mHydrography->isChecked() ? 1 : 0;
    mResult = ElementDialogResult::Cancel;
    // The base class is named on purpose: this dialog's own reject() does nothing, so calling that
    // would leave the window open.
    QDialog::reject();
}

void TextLabelPropertiesDialog::onOk()
{
    if (!mValues)
        return;
    // An empty text is never stored. Answering Cancel to the question closes the dialog as
    // cancelled; answering OK returns to it, still open, to enter a text.
    if (mText->text().isEmpty()) {
        if (mPrompter.message(noTextQuestionText(), MsgButtons::OkCancel, MsgIcon::None, noTextQuestionTitle())
            == MsgAnswer::Cancel)
            cancelDialog();
        return;
    }
    mValues->Text = mText->text();
    mValues->LabelType = mHydrography->isChecked() ? 1 : 0;
    mResult = ElementDialogResult::Ok;
    accept();
}

} // namespace quarn
