/*
 * Declares a modal dialog whose controls mirror a ContinueSolveForm: edits go into the form, and
 * refresh() brings the form's state back to the controls.
 */
#pragma once

// The continue-solve dialog over a ContinueSolveForm.  The solver run shows it
// with exec() and reads form.cancelled() afterwards.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quarn {

class ContinueSolveForm;
class Database;
class ModelSettingsForm;
class Prompter;

class ContinueSolveDialog : public QDialog
{
    Q_OBJECT

public:
    ContinueSolveDialog(ContinueSolveForm &form, Database &db, ModelSettingsForm *settings, Prompter &prompter,
                        QWidget *parent = nullptr);

    void refresh();

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    // The dialog keeps references and a plain pointer and deletes none of these objects, so they
    // must outlive it.
    ContinueSolveForm &mForm;
    Database &mDb;
    ModelSettingsForm *mSettings;
    Prompter &mPrompter;
    // True while refresh() writes the controls, so that their change signals are not taken for
    // edits.
    bool mRefreshing = false;
    QLineEdit *mIterations = nullptr;
    QCheckBox *mOutside = nullptr;
    QLineEdit *mOuter = nullptr;
    QCheckBox *mFast = nullptr;
    QCheckBox *mStoreMatrix = nullptr;
    QCheckBox *mViewError = nullptr;
    QCheckBox *mViewMessage = nullptr;
    QPushButton *mOk = nullptr;
};

} // namespace quarn
