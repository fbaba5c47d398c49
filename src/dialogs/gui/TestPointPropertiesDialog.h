/*
 * Declares a modal dialog that edits a form owned by the caller and reports through mResult how it
 * was closed.
 */
#pragma once

// The test-point dialog over a TestPointDialogForm: type, label, position
// and observed value.

#include "dialogs/TestPointDialogValues.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class Prompter;

class TestPointPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TestPointPropertiesDialog(Prompter &prompter, QWidget *parent = nullptr);
    ElementDialogResult showModal(TestPointDialogForm &form, const TestPointCheckContext &context);

    // which is 0 to 2, in the order of the type buttons, and is not checked.
    QRadioButton *typeOption(int which) const { return mTypes[which]; }
    QLineEdit *labelBox() const { return mLabel; }
    QLineEdit *observedBox() const { return mObserved; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void refresh();
    void onOk();

    Prompter &mPrompter;
    // Not owned. It is null until the first showModal(), and the handlers do nothing while it is.
    TestPointDialogForm *mForm = nullptr;
    // A copy of the caller's context, whose opening label showEvent() replaces.
    TestPointCheckContext mContext;
    ElementDialogResult mResult = ElementDialogResult::NotYetClosed;
    // True while refresh() writes the controls; the type buttons ignore clicks then.
    bool mRefreshing = false;
    std::array<QRadioButton *, 3> mTypes{};
    QLineEdit *mLabel = nullptr;
    QLineEdit *mX = nullptr;
    QLineEdit *mY = nullptr;
    QLineEdit *mObserved = nullptr;
    QLabel *mObservedPrompt = nullptr;
    QLabel *mObservedUnits = nullptr;
    std::array<QLabel *, 2> mMapUnits{};
    QLabel *mNote = nullptr;
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
};

} // namespace quarn
