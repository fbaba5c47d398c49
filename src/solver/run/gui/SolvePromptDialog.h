#pragma once

// The modal "Valid Solution Present... Resolve?" dialog.  It is left only by
// its three buttons (no close box); a click stores the answer (6 Yes, 7 No,
// 2 Cancel) and hides the dialog, which stays alive, so result() keeps the
// last answer between showings.

#include <QDialog>

class QPushButton;

namespace quarn {

class SolvePromptDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SolvePromptDialog(QWidget *parent = nullptr);

    // Shows the dialog centred on its parent, modal, and returns the answer.
    int ask();
    int answer() const { return mAnswer; }

    QPushButton *button(int index) const { return mButtons[index]; } // 0 Yes, 1 No, 2 Cancel

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *mButtons[3];
    int mAnswer = 0;
};

} // namespace quarn
