#pragma once

// The modeless "Solution Settings" dialog of the coupled solution over the
// one MQSolutionSettings: four check boxes, the number of passes and the
// relaxation factor.  A click on the first two check boxes applies the
// enabling rules; OK and Cancel only hide it (the values stay as shown).

#include "modflow/coupling/MQSolutionSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quarn {

class Prompter;

class MQSolutionSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    MQSolutionSettingsDialog(MQSolutionSettings &settings, Prompter &prompter, QWidget *parent = nullptr);

    void sync();

    QCheckBox *leakageBox() const { return mBoxes[0]; } // SosSo
    QCheckBox *averageHeadsBox() const { return mBoxes[1]; }
    QCheckBox *updateResistancesBox() const { return mBoxes[2]; }
    QCheckBox *subGridBox() const { return mBoxes[3]; }
    QLineEdit *iterationsBox() const { return mIterations; }
    QLineEdit *relaxBox() const { return mRelax; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    MQSolutionSettings::Box &box(int index);
    void clicked(int index, bool checked);

    MQSolutionSettings &mSettings;
    Prompter &mPrompter;
    QCheckBox *mBoxes[4] {};
    QLineEdit *mIterations = nullptr;
    QLineEdit *mRelax = nullptr;
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
};

} // namespace quarn
