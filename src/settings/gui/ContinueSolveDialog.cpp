/*
 * Ties the widgets of a small modal dialog to the values of a ContinueSolveForm, which remains the
 * place where the entries live. An edit copies the controls into the form and then calls
 * refresh(), which writes the form's values back and sets the enabling. mRefreshing keeps that
 * second half from setting off the first again. OK and Cancel both ask the form, and the dialog
 * closes when the form agrees.
 */
#include "settings/gui/ContinueSolveDialog.h"

#include "settings/ContinueSolveForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

// The handlers are connected while the widgets are still blank. The refresh() at the end fills
// them under mRefreshing, so the blank controls are not copied over the form's values.
ContinueSolveDialog::ContinueSolveDialog(ContinueSolveForm &form, Database &db, ModelSettingsForm *settings,
                                         Prompter &prompter, QWidget *parent)
    : QDialog(parent), mForm(form), mDb(db), mSettings(settings), mPrompter(prompter)
{
    setWindowTitle(ContinueSolveForm::caption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    mIterations = new QLineEdit;
    mIterations->setAlignment(Qt::AlignRight);
    mOutside = new QCheckBox(QStringLiteral("Apply outside loop iterations. Number of iterations:"));
    mOuter = new QLineEdit;
    mOuter->setAlignment(Qt::AlignRight);
    mFast = new QCheckBox(QStringLiteral("Suppress reporting for faster solve"));
    mStoreMatrix = new QCheckBox(QStringLiteral("Store decomposed matrix on disk for faster solve"));
    mViewError = new QCheckBox(QStringLiteral("View error log file after solve"));
    mViewMessage = new QCheckBox(QStringLiteral("View message log file after solve"));

    // One handler serves both text boxes and the five check boxes and copies the whole set, not
    // just the control that changed. It must therefore not run in the middle of refresh(): a
    // control not yet refreshed would put its old value back into the form.
    const auto edited = [this] {
        if (mRefreshing)
            return;
        ContinueSolveValues &v = mForm.values();
        v.iterations = mIterations->text();
        v.outsideIterations = mOutside->isChecked();
        v.outerIterations = mOuter->text();
        v.fastSolution = mFast->isChecked();
        v.storeMatrixOnDisk = mStoreMatrix->isChecked();
        v.viewErrorLog = mViewError->isChecked();
        v.viewMessageLog = mViewMessage->isChecked();
        refresh();
    };
    connect(mIterations, &QLineEdit::textChanged, this, edited);
    connect(mOuter, &QLineEdit::textChanged, this, edited);
    for (QCheckBox *c : {mOutside, mFast, mStoreMatrix, mViewError, mViewMessage})
        connect(c, &QCheckBox::toggled, this, edited);

    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    // When ok() returns false the dialog stays open with the entries as they are.
    connect(mOk, &QPushButton::clicked, this, [this] {
        if (mForm.ok(mDb, mSettings, mPrompter))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &ContinueSolveDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Number of additional iterations (inner loop):")), 0, 0);
    grid->addWidget(mIterations, 0, 1);
    grid->addWidget(mOutside, 1, 0);
    grid->addWidget(mOuter, 1, 1);
    int row = 2;
    for (QCheckBox *c : {mFast, mStoreMatrix, mViewError, mViewMessage})
        grid->addWidget(c, row++, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    // The widgets were created without a parent; attaching the nested layouts to this one makes
    // the dialog their parent and owner.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    refresh();
}

void ContinueSolveDialog::refresh()
{
    mRefreshing = true;
    const ContinueSolveValues &v = mForm.values();
    // setText() moves the cursor to the end and clears the selection, so a box that already shows
    // the text is left alone. Otherwise typing in the middle of a number would throw the cursor to
    // its end at each key.
    if (mIterations->text() != v.iterations)
        mIterations->setText(v.iterations);
    if (mOuter->text() != v.outerIterations)
        mOuter->setText(v.outerIterations);
    mOutside->setChecked(v.outsideIterations);
    mFast->setChecked(v.fastSolution);
    mStoreMatrix->setChecked(v.storeMatrixOnDisk);
    mViewError->setChecked(v.viewErrorLog);
    mViewMessage->setChecked(v.viewMessageLog);
    mOuter->setEnabled(mForm.outerIterationsEnabled());
    mRefreshing = false;
}

void ContinueSolveDialog::changeEvent(QEvent *event)
{
    // The focus goes to OK whenever the window becomes active, also on the return from another
    // window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        mOk->setFocus();
    QDialog::changeEvent(event);
}

// Reached from the Cancel button and, through QDialog, from the Escape key. The form may refuse,
// and then the dialog stays open.
void ContinueSolveDialog::reject()
{
    if (mForm.cancel(mDb, mPrompter)) {
        refresh();
        QDialog::reject();
    }
}

} // namespace quarn
