#pragma once

// The modal "Instant Inspector Settings" dialog over InspectorSettings: the
// inspection elevation (or the top of the saturated thickness), the trace
// direction and the integrity step.  It closes only through OK, which refuses
// a step size that is not above 0.  Its values go back into the settings
// struct the caller holds.

#include "solver/run/InspectorSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class Prompter;

class InspectorDialog : public QDialog
{
    Q_OBJECT
public:
    InspectorDialog(InspectorSettings &settings, Prompter &prompter, QWidget *parent = nullptr);

    // Shows the dialog modally from the settings; OK stores them back.
    void showModal();

    QCheckBox *topBox() const { return mTop; }
    QLineEdit *elevationBox() const { return mElevation; }
    QCheckBox *backwardsBox() const { return mBackwards; }
    QLineEdit *stepBox() const { return mStep; }
    QPushButton *okButton() const { return mOk; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void accept() override;
    void reject() override {}

    InspectorSettings &mSettings;
    Prompter &mPrompter;
    QCheckBox *mTop = nullptr;
    QLabel *mPrompt = nullptr;
    QLineEdit *mElevation = nullptr;
    QLabel *mUnits = nullptr;
    QCheckBox *mBackwards = nullptr;
    QLineEdit *mStep = nullptr;
    QPushButton *mOk = nullptr;
};

} // namespace quarn
