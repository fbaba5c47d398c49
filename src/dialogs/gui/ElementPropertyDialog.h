#pragma once

// What every element property dialog's widget shares, for the dialogs that
// follow the same pattern: the label box above the tabs, OK and Cancel below
// them (the only ways out), the opening label taken at each showing, the
// focus on the label box while it is empty, and OK: empty boxes become "0",
// the checks run (a failure of the handler shows its failure box), a failed
// check brings its tab to the front, shows its box and focuses its control,
// and a passed one closes with Result 1.  Cancel fills the empty boxes too.
//
// A dialog derives from it, builds its tabs into tabs(), calls assemble()
// and implements the four hooks over its form.

#include "base/FailureReport.h"
#include "dialogs/ElementDialogCheck.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace quarn {

class Prompter;

class ElementPropertyDialog : public QDialog
{
    Q_OBJECT

public:
    ElementDialogResult result() const { return mResult; }
    QLineEdit *labelBox() const { return mLabel; }
    QTabWidget *tabs() const { return mTabs; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    // okOperation and form name the failure box of OK's handler.
    ElementPropertyDialog(Prompter &prompter, const QString &caption, const QString &okOperation, FailureForm form,
                          QWidget *parent);

    // Lays the dialog out: the label row, the tabs, `below` (may be null), the buttons.
    void assemble(QWidget *below);
    // Shows the dialog modally with `tab` in front (-1 keeps the last) and returns Result.
    ElementDialogResult runModal(int tab);
    Prompter &prompter() { return mPrompter; }

    // The hooks over the dialog's form.
    virtual void fillEmptyBoxes() = 0;
    virtual std::optional<DialogCheckFailure> runChecks() = 0;
    // The control a failed check names (kLabelBox: the label box), or null.
    virtual QLineEdit *controlOf(int box) const = 0;
    virtual void setOpeningLabel(const QString &label) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void onOk();
    void onCancel();

    Prompter &mPrompter;
    QString mOkOperation;
    FailureForm mFailureForm;
    ElementDialogResult mResult = ElementDialogResult::NotYetClosed;
    QLineEdit *mLabel = nullptr;
    QTabWidget *mTabs = nullptr;
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
};

} // namespace quarn
