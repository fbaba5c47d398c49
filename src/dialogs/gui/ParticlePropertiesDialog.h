#pragma once

// The particle dialog over a ParticleDialogForm: direction, start at the
// top of the saturated thickness or at an elevation, and the count of a grid.

#include "dialogs/ParticleDialogValues.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class Prompter;

class ParticlePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ParticlePropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(ParticleDialogForm &form);

    QRadioButton *forward() const { return mForward; }
    QRadioButton *backward() const { return mBackward; }
    QCheckBox *satdThick() const { return mSatdThick; }
    QLineEdit *elevation() const { return mElevation; }
    QLineEdit *countBox() const { return mCount; }
    QPushButton *okButton() const { return mOk; }

protected:
    void reject() override;

private:
    void refresh();
    void onOk();

    Prompter &mPrompter;
    ParticleDialogForm *mForm = nullptr;
    ElementDialogResult mResult = ElementDialogResult::NotYetClosed;
    bool mRefreshing = false;
    QLabel *mCountPrompt = nullptr;
    QLineEdit *mCount = nullptr;
    QRadioButton *mForward = nullptr;
    QRadioButton *mBackward = nullptr;
    QCheckBox *mSatdThick = nullptr;
    QLabel *mElevationPrompt = nullptr;
    QLineEdit *mElevation = nullptr;
    QPushButton *mOk = nullptr;
};

} // namespace quarn
