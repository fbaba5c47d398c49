#pragma once

// The "Recommended # Iterations" dialog: shows the current inner-iteration
// count and the recommendation, lets the user raise the count (Continue) or
// keep it (Cancel), and offers to stop asking for the rest of the session.
// The dialog is created once and only hidden between prompts, so its check
// box keeps its state until the program ends.

#include "solver/input/IterationsPrompt.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class IterationsDialog : public QDialog, public IterationsPromptView
{
    Q_OBJECT

public:
    explicit IterationsDialog(QWidget *parent = nullptr);

    IterationsPromptAnswer ask(const IterationsPromptRequest &request) override;

    // For tests and the help key: the controls.
    QLineEdit *iterationsBox() const { return mIterations; }
    QLabel *recommendationLabel() const { return mRecommended; }
    QPushButton *continueButton() const { return mContinue; }
    QPushButton *cancelButton() const { return mCancel; }
    QCheckBox *dontShowBox() const { return mDontShow; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *mIterations;
    QLabel *mRecommended;
    QPushButton *mContinue;
    QPushButton *mCancel;
    QCheckBox *mDontShow;
    bool mContinued = false;
    bool mDontShowClicked = false; // a click of this showing left the box ticked
};

} // namespace quarn
