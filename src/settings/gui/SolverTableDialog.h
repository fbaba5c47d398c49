#pragma once

// The small text editor of Relax.tab or Converge.tab over a SolverTableEditor:
// the table's text, "Load Default", "Save", OK (asks to save changes) and
// Cancel (writes nothing).

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace quarn {

class Prompter;
class SolverTableEditor;

class SolverTableDialog : public QDialog
{
    Q_OBJECT

public:
    // The editor has been filled by init().
    SolverTableDialog(SolverTableEditor &editor, Prompter &prompter, QWidget *parent = nullptr);

    QPlainTextEdit *textBox() const { return mText; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void showText();

    SolverTableEditor &mEditor;
    Prompter &mPrompter;
    QPlainTextEdit *mText = nullptr;
    QPushButton *mOk = nullptr;
    bool mShowing = false;
};

} // namespace quarn
