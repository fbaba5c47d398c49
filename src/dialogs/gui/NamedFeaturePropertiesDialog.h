#pragma once

// The dialog of a feature that has only a name (and for the domain table a
// colour); the caption passed by the caller chooses the use.

#include "dialogs/NamedFeatureDialogValues.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class Prompter;

class NamedFeaturePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NamedFeaturePropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(NamedFeatureValues &values, const NamedFeatureCheckContext &context);

    QLineEdit *labelBox() const { return mLabel; }
    QPushButton *colorButton() const { return mColorButton; }
    QPushButton *okButton() const { return mOk; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void onOk();

    Prompter &mPrompter;
    NamedFeatureValues *mValues = nullptr;
    NamedFeatureCheckContext mContext;
    DialogColor mColor = 0;
    ElementDialogResult mResult = ElementDialogResult::NotYetClosed;
    QLineEdit *mLabel = nullptr;
    QPushButton *mColorButton = nullptr;
    QLabel *mSwatch = nullptr;
    QPushButton *mOk = nullptr;
};

} // namespace quarn
