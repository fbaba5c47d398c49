#pragma once

// The text-label dialog: text, font (chosen in the font dialog, kept by the
// caller's values) and type.  Escape does not close it.

#include "dialogs/ElementDialogCheck.h"
#include "dialogs/TextLabelDialogValues.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class Prompter;

class TextLabelPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextLabelPropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(TextLabelRow &values);

    QLineEdit *textBox() const { return mText; }
    QPushButton *fontButton() const { return mFontButton; }
    QRadioButton *typeOption(int which) const { return which == 0 ? mPermanent : mHydrography; }
    QPushButton *okButton() const { return mOk; }

protected:
    void reject() override {}

private:
    void onOk();
    void cancelDialog();
    void showFont();

    Prompter &mPrompter;
    TextLabelRow *mValues = nullptr;
    ElementDialogResult mResult = ElementDialogResult::NotYetClosed;
    QLineEdit *mText = nullptr;
    QPushButton *mFontButton = nullptr;
    QRadioButton *mPermanent = nullptr;
    QRadioButton *mHydrography = nullptr;
    QPushButton *mOk = nullptr;
};

} // namespace quarn
