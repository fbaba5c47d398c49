#pragma once

// The modal "Edit Cell" dialog: the chosen cells (count, rows, columns) and
// the sub-grid resolution to give them.  The box keeps a whole number at all
// times; OK checks it ("Bad Entry" boxes) and Enter in the box acts as OK.
// The values live in the one EditModflowCell, which keeps them between uses.

#include "modflow/coupling/EditModflowCell.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class Prompter;

class EditModflowCellDialog : public QDialog
{
    Q_OBJECT
public:
    EditModflowCellDialog(EditModflowCell &values, Prompter &prompter, QWidget *parent = nullptr);

    // Shows the values (after the caller's init), modal; returns Result.
    qint16 ask();

    QLineEdit *resolutionBox() const { return mResolution; }
    QLineEdit *cellCountBox() const { return mNumCells; }
    QLabel *rowLabel() const { return mRow; }
    QLabel *columnLabel() const { return mCol; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void sync();
    void ok();

    EditModflowCell &mValues;
    Prompter &mPrompter;
    QLineEdit *mNumCells = nullptr;
    QLabel *mRow = nullptr;
    QLabel *mCol = nullptr;
    QLineEdit *mResolution = nullptr;
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
};

} // namespace quarn
