#pragma once

// "Export DXF File" / "Export SURFER(R) BLN File": the choice of what a vector
// export writes.  Thin: the state and its rules are VectorExportState; this
// window moves them to and from its controls.  One instance serves the whole
// run of the program (hidden, not destroyed, after OK and Cancel).

#include "export/cad/VectorExport.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class Prompter;

class VectorExportDialog : public QDialog, public VectorExportChooser
{
    Q_OBJECT
public:
    // validSolution: gblValidSolution, read each time the dialog is shown.
    VectorExportDialog(Prompter &prompter, std::function<bool()> validSolution, QWidget *parent = nullptr);

    void setSolutionOptionsEnabled(bool enabled) override;
    void setFileMode(const QString &fileMode) override;
    int result() const override { return mState.result; }
    int mode() const override { return mState.mode(); }

    const VectorExportState &state() const { return mState; }
    QRadioButton *option(int index) const { return mOptions[std::size_t(index)]; }
    QLineEdit *layerNameBox() const { return mLayerName; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Escape: as Cancel

private:
    void toControls();
    void onOption(int index);
    void onOk();
    void onCancel();

    Prompter &mPrompter;
    std::function<bool()> mValidSolution;
    VectorExportState mState;
    QButtonGroup *mGroup;
    // The controls being set from the state: their signals are not choices.
    bool mShowingState = false;
    std::array<QRadioButton *, 4> mOptions{};
    QLabel *mLayerLabel;
    QLineEdit *mLayerName;
    QPushButton *mOk;
    QPushButton *mCancel;
};

} // namespace quarn
