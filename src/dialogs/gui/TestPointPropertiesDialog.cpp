/*
 * Lets the user edit a test point through a form object that holds the values while the dialog is
 * open. showModal() binds the form, fills the controls through refresh() and blocks in exec().
 * Typing goes straight into the form, and a change of type also refreshes the controls, since
 * prompt, units and note are read from the form. OK runs the checks and closes only when none
 * fails; every other way out passes through reject(). Both leave their outcome in mResult, which
 * showModal() returns.
 */
#include "dialogs/gui/TestPointPropertiesDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "dialogs/gui/CaptionWidth.h"
#include "dialogs/gui/DialogControls.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

TestPointPropertiesDialog::TestPointPropertiesDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(testPointDialogCaption());
    setElementDialogFlags(this);
    const QString types[3] = {QStringLiteral("Piezometer"), QStringLiteral("Gage*"), QStringLiteral("Lake Stage*")};
    auto *typeRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        mTypes[i] = new QRadioButton(types[i]);
        QFont bold = mTypes[i]->font();
        bold.setBold(true);
        mTypes[i]->setFont(bold);
        typeRow->addWidget(mTypes[i]);
        // The button's index is cast to TestPointType, so the captions above must stand in the
        // order of the enumerators: the third button, i = 2, sends TestPointType(2). Unlike the
        // text handlers below, this one refreshes, because the prompts and the note are taken from
        // the form again.
        connect(mTypes[i], &QRadioButton::clicked, this, [this, i] {
            if (mForm && !mRefreshing) {
                mForm->setType(TestPointType(i));
                refresh();
            }
        });
    }
    mLabel = new QLineEdit;
    mLabel->setMaxLength(20);
    mLabel->setToolTip(QStringLiteral("Label for the test point (point of observed head)"));
    mX = new QLineEdit;
    mY = new QLineEdit;
    mObserved = new QLineEdit;
    mObserved->setToolTip(QStringLiteral("Observed head at the test point"));
    mObservedPrompt = new QLabel;
    mObservedUnits = new QLabel;
    mMapUnits = {new QLabel, new QLabel};
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Label")), 0, 0);
    grid->addWidget(mLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("X")), 1, 0);
    grid->addWidget(mX, 1, 1);
    grid->addWidget(mMapUnits[0], 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y")), 2, 0);
    grid->addWidget(mY, 2, 1);
    grid->addWidget(mMapUnits[1], 2, 2);
    grid->addWidget(mObservedPrompt, 3, 0);
    grid->addWidget(mObserved, 3, 1);
    grid->addWidget(mObservedUnits, 3, 2);
    connect(mLabel, &QLineEdit::textEdited, this, [this](const QString &t) { if (mForm) mForm->setLabel(t); });
    connect(mX, &QLineEdit::textEdited, this, [this](const QString &t) { if (mForm) mForm->setX(t); });
    connect(mY, &QLineEdit::textEdited, this, [this](const QString &t) { if (mForm) mForm->setY(t); });
    connect(mObserved, &QLineEdit::textEdited, this,
            [this](const QString &t) { if (mForm) mForm->setObservedText(t); });

    mOk = new QPushButton(QStringLiteral("OK"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"));
    connect(mOk, &QPushButton::clicked, this, &TestPointPropertiesDialog::onOk);
    connect(mCancel, &QPushButton::clicked, this, &TestPointPropertiesDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    mNote = new QLabel;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(line);
    layout->addWidget(mNote);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    reserveCaptionWidth(this);
}

// Copies the form into the controls, never the other way. The type is also the index of its radio
// button, and checking that button unchecks the other two.
void TestPointPropertiesDialog::refresh()
{
    if (!mForm)
        return;
    mRefreshing = true;
    const TestPointDialogValues &v = mForm->values();
    // setChecked() does not emit clicked, so the handler that sets the type is not started from
    // here.
    mTypes[int(v.type)]->setChecked(true);
    setTextKeepingCursor(mLabel, v.label);
    setTextKeepingCursor(mX, v.x);
    setTextKeepingCursor(mY, v.y);
    setTextKeepingCursor(mObserved, v.observed);
    mObservedPrompt->setText(mForm->observedPrompt());
    mObservedUnits->setText(mForm->observedUnits());
    mMapUnits[0]->setText(mForm->mapUnits());
    mMapUnits[1]->setText(mForm->mapUnits());
    mNote->setText(mForm->note());
    mNote->setVisible(!mForm->note().isEmpty());
    mRefreshing = false;
}

ElementDialogResult TestPointPropertiesDialog::showModal(TestPointDialogForm &form, const TestPointCheckContext &context)
{
    mForm = &form;
    mContext = context;
    refresh();
    exec();
    return mResult;
}

// Runs inside exec(), after showModal() has copied the context and refresh() has filled the label
// box. The opening label is therefore the text the user first sees, and it replaces whatever label
// the caller's context carried.
void TestPointPropertiesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mContext.openingLabel = mLabel->text();
    focusLabelOrOk(mLabel, mOk);
}

void TestPointPropertiesDialog::onOk()
{
    if (!mForm)
        return;
    // The check runs inside trapFailures() and hands its finding out through this variable. When
    // the trap returns false the dialog stays open and nothing has been accepted.
    std::optional<DialogCheckFailure> failure;
    if (!trapFailures(mPrompter, QStringLiteral("TestPointProperties_OK"), FailureForm::Short,
                      [&] { failure = checkTestPointDialog(mForm->values(), mContext); }))
        return;
    if (failure) {
        const bool entry = failure->title == QStringLiteral("Invalid Entry");
        mPrompter.message(failure->message, MsgButtons::Ok, entry ? MsgIcon::None : MsgIcon::Exclamation,
                          failure->title);
        // A bad label is selected for retyping. For the observed value the form itself is changed,
        // so refresh() has to follow to show it. A failure in another box gives the message only.
        if (failure->box == kLabelBox) {
            mLabel->setFocus();
            mLabel->selectAll();
        } else if (failure->box == TestPointObserved) {
            mForm->restoreObserved();
            refresh();
        }
        return;
    }
    // The form accepts before the dialog closes, and the result is set first because showModal()
    // reads it as soon as exec() returns.
    mForm->accept();
    mResult = ElementDialogResult::Ok;
    accept();
}

// Escape and the window's close button arrive here as well as Cancel, so each of them yields the
// Cancel result.
void TestPointPropertiesDialog::reject()
{
    mResult = ElementDialogResult::Cancel;
    QDialog::reject();
}

} // namespace quarn
