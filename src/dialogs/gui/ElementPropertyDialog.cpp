/*
 * Runs an element dialog from showing to closing. The constructor makes the shared controls
 * without placing them; a derived class fills the tabs and then calls assemble(), which lays
 * everything out. runModal() blocks in exec() until onOk() or onCancel() has stored mResult and
 * closed the dialog. Both handlers reach the derived form through the hooks, and both fill the
 * empty boxes before doing anything else.
 */
#include "dialogs/gui/ElementPropertyDialog.h"

#include "dialogs/gui/DialogControls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarn {

ElementPropertyDialog::ElementPropertyDialog(Prompter &prompter, const QString &caption, const QString &okOperation,
                                             FailureForm form, QWidget *parent)
    : QDialog(parent), mPrompter(prompter), mOkOperation(okOperation), mFailureForm(form)
{
    setWindowTitle(caption);
    setElementDialogFlags(this);
    mLabel = new QLineEdit;
    mLabel->setMaxLength(32);
    mLabel->installEventFilter(this);
    mTabs = new QTabWidget;
    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"));
    connect(mOk, &QPushButton::clicked, this, &ElementPropertyDialog::onOk);
    connect(mCancel, &QPushButton::clicked, this, &ElementPropertyDialog::onCancel);
}

void ElementPropertyDialog::assemble(QWidget *below)
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Label")));
    top->addWidget(mLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    // The layout is installed on the dialog, so the controls made without a parent become its
    // children here and are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mTabs);
    if (below)
        layout->addWidget(below);
    layout->addLayout(buttons);
    // A fixed border: the dialog keeps the size of its controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ElementDialogResult ElementPropertyDialog::runModal(int tab)
{
    // A disabled tab is not brought forward; the tab that was in front stays there, as it does for
    // -1.
    if (tab >= 0 && mTabs->isTabEnabled(tab))
        mTabs->setCurrentIndex(tab);
    exec();
    return mResult;
}

void ElementPropertyDialog::showEvent(QShowEvent *event)
{
    // The label is read from the box, so a derived dialog must have loaded its text before exec()
    // shows the window.
    QDialog::showEvent(event);
    // The label as the dialog opens is exempt from the duplicate test.
    setOpeningLabel(mLabel->text());
    focusLabelOrOk(mLabel, mOk);
}

bool ElementPropertyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && event->type() == QEvent::FocusIn)
        selectAllSoon(edit);
    return QDialog::eventFilter(watched, event);
}

void ElementPropertyDialog::onOk()
{
    fillEmptyBoxes();
    std::optional<DialogCheckFailure> failure;
    // A false result leaves the dialog open, with mResult unchanged and the user's entries still
    // in the boxes.
    if (!trapFailures(mPrompter, mOkOperation, mFailureForm, [&] { failure = runChecks(); }))
        return;
    if (failure) {
        showCheckFailure(mPrompter, mTabs, *failure, failure->box == kLabelBox ? mLabel : controlOf(failure->box));
        return;
    }
    mResult = ElementDialogResult::Ok;
    accept();
}

void ElementPropertyDialog::onCancel()
{
    fillEmptyBoxes();
    mResult = ElementDialogResult::Cancel;
    // The base version is named outright: reject() is virtual and here leads back to onCancel(),
    // so a plain call would recurse.
    QDialog::reject();
}

// Escape is Cancel.
void ElementPropertyDialog::reject() { onCancel(); }

} // namespace quarn
