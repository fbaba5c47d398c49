#pragma once

// "Saved Windows": the saved map windows one at a time over a
// SavedWindowList; next, previous, delete, Restore and Cancel.  The caller
// reads answer() after exec().

#include "view/MapHost.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace quarn {

class Database;
class Prompter;
class SavedWindowList;

class SavedWindowsDialog : public QDialog
{
    Q_OBJECT
public:
    // A failure of next, previous or delete is reported as the restore's
    // (ZoomActions) and leaves the dialog open.
    SavedWindowsDialog(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~SavedWindowsDialog() override;

    // Shows the dialog modally; the displayed row's edits are written back.
    RestoreWindowAnswer run();

    QLineEdit *field(int f) const { return mFields[f]; }
    void next();
    void previous();
    void deleteWindow();
    // Escape is Cancel.
    void reject() override;

private:
    void display();
    void takeEdits();

    Prompter &mPrompter;
    std::unique_ptr<SavedWindowList> mList;
    QLineEdit *mFields[5] = {};
    int mResult = 0;
};

} // namespace quarn
