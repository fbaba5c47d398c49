/*
 * Shows one saved window at a time in five line edits, with the rows themselves held by a
 * SavedWindowList. Moving to another row first copies the boxes into the list, then steps the
 * list, then refills the boxes. Closing the dialog by either button copies the boxes once more and
 * commits the list, and run() returns the coordinates as text with a result code.
 */
#include "view/gui/SavedWindowsDialog.h"

#include "base/FailureReport.h"
#include "view/SavedWindows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace quarn {

SavedWindowsDialog::SavedWindowsDialog(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mPrompter(prompter), mList(std::make_unique<SavedWindowList>(db))
{
    setObjectName(QStringLiteral("RestoreWindow"));
    setWindowTitle(QStringLiteral("Saved Windows                           (F1 for Help)"));
    // CustomizeWindowHint with only the title hint leaves out the title bar's close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Saved Window Name")), 0, 1, 1, 3);
    // The boxes are indexed by SavedWindowList::Field, so its values must stay within 0 to 4.
    for (int f = 0; f < 5; ++f) {
        mFields[f] = new QLineEdit(this);
    }
    mFields[SavedWindowList::Name]->setToolTip(QStringLiteral("Name of window"));
    layout->addWidget(mFields[SavedWindowList::Name], 1, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Lower Left")), 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Upper Right")), 2, 3);
    layout->addWidget(mFields[SavedWindowList::X1], 3, 1);
    layout->addWidget(mFields[SavedWindowList::Y1], 4, 1);
    layout->addWidget(mFields[SavedWindowList::X2], 3, 3);
    layout->addWidget(mFields[SavedWindowList::Y2], 4, 3);
    auto *previousButton = new QToolButton(this);
    previousButton->setArrowType(Qt::LeftArrow);
    previousButton->setToolTip(QStringLiteral("View Previous Window"));
    auto *nextButton = new QToolButton(this);
    nextButton->setArrowType(Qt::RightArrow);
    nextButton->setToolTip(QStringLiteral("View Next Window"));
    layout->addWidget(previousButton, 3, 0, 2, 1);
    layout->addWidget(nextButton, 3, 4, 2, 1);
    auto *deleteButton = new QPushButton(QStringLiteral("Delete this Window from Database"), this);
    layout->addWidget(deleteButton, 5, 1, 1, 3);
    auto *restore = new QPushButton(QStringLiteral("Restore"), this);
    restore->setToolTip(QStringLiteral("Restores the displayed window selection"));
    restore->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(restore, 6, 1);
    layout->addWidget(cancel, 6, 3);
    const QString zoom = QStringLiteral("ZoomActions");
    connect(previousButton, &QToolButton::clicked, this, guarded(mPrompter, zoom, FailureForm::Long, [this] { previous(); }));
    connect(nextButton, &QToolButton::clicked, this, guarded(mPrompter, zoom, FailureForm::Long, [this] { next(); }));
    connect(deleteButton, &QPushButton::clicked, this,
            guarded(mPrompter, zoom, FailureForm::Long, [this] { deleteWindow(); }));
    // Result 1 means Restore; reject() sets 2.
    connect(restore, &QPushButton::clicked, this, [this] {
        mResult = 1;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &SavedWindowsDialog::reject);
    display();
    // The zero timer puts off the focus change until the event loop runs, which is in exec().
    QTimer::singleShot(0, restore, qOverload<>(&QWidget::setFocus));
}

// Defined here because the header only forward-declares SavedWindowList, and unique_ptr needs the
// complete type to delete it.
SavedWindowsDialog::~SavedWindowsDialog() = default;

void SavedWindowsDialog::display()
{
    for (int f = 0; f < 5; ++f)
        mFields[f]->setText(mList->field(SavedWindowList::Field(f)));
}

void SavedWindowsDialog::takeEdits()
{
    for (int f = 0; f < 5; ++f)
        mList->setField(SavedWindowList::Field(f), mFields[f]->text());
}

// takeEdits() must come before the step: afterwards the typed text would go to the wrong row, and
// display() would overwrite it.
void SavedWindowsDialog::next()
{
    takeEdits();
    mList->next();
    display();
}

void SavedWindowsDialog::previous()
{
    takeEdits();
    mList->previous();
    display();
}

// Does not call takeEdits(), so text typed into the row being deleted is dropped.
void SavedWindowsDialog::deleteWindow()
{
    mList->deleteCurrent();
    display();
}

// The Cancel button and Escape both arrive here.
void SavedWindowsDialog::reject()
{
    mResult = 2;
    QDialog::reject();
}

RestoreWindowAnswer SavedWindowsDialog::run()
{
    mResult = 0;
    exec();
    // Runs after Cancel too: cancelling declines the restore but keeps edits and deletions.
    takeEdits();
    mList->commit();
    RestoreWindowAnswer answer;
    answer.result = mResult;
    // Read from the boxes as typed, with no conversion to numbers.
    answer.x1 = mFields[SavedWindowList::X1]->text();
    answer.y1 = mFields[SavedWindowList::Y1]->text();
    answer.x2 = mFields[SavedWindowList::X2]->text();
    answer.y2 = mFields[SavedWindowList::Y2]->text();
    return answer;
}

} // namespace quarn
