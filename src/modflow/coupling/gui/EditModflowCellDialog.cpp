/*
 * Puts one shared set of cell values into a modal box and lets the user change the resolution.
 * ask() copies the values into the widgets, runs the dialog and hands back the Result held by the
 * values, not the code from exec(). Each change of the box's text goes straight to the values, and
 * ok() or reject() settles the outcome there before the dialog closes. The values and the prompter
 * are held by reference, so they must outlive the dialog.
 */
#include "modflow/coupling/gui/EditModflowCellDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "platform/gui/WindowPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quarn {

// The window hints give a title bar without a close button, so the user leaves by OK, Cancel,
// Enter in the box or Escape.
EditModflowCellDialog::EditModflowCellDialog(EditModflowCell &values, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mValues(values)
    , mPrompter(prompter)
{
    setObjectName(QStringLiteral("EditModflowCell"));
    setWindowTitle(QStringLiteral("Edit Cell                         (F1 for Help)"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Cell Information"), this);
    auto *grid = new QGridLayout(frame);
    mNumCells = new QLineEdit(frame);
    mNumCells->setObjectName(QStringLiteral("tbNumCells"));
    mNumCells->setEnabled(false);
    mNumCells->setAlignment(Qt::AlignRight);
    mNumCells->setMaximumWidth(90);
    mRow = new QLabel(frame);
    mRow->setObjectName(QStringLiteral("lblRow"));
    mCol = new QLabel(frame);
    mCol->setObjectName(QStringLiteral("lblCol"));
    grid->addWidget(new QLabel(QStringLiteral("Number of Cells Selected:"), frame), 0, 0);
    grid->addWidget(mNumCells, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Row:"), frame), 1, 0);
    grid->addWidget(mRow, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Column:"), frame), 2, 0);
    grid->addWidget(mCol, 2, 1);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 2);
    auto *caption = new QLabel(QStringLiteral("Resolution:"), frame);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    mResolution = new QLineEdit(frame);
    mResolution->setObjectName(QStringLiteral("tbResolution"));
    mResolution->setAlignment(Qt::AlignRight);
    mResolution->setMaximumWidth(90);
    // The filter sees a key before the line edit does, which lets eventFilter() turn Enter into
    // OK.
    mResolution->installEventFilter(this);
    grid->addWidget(caption, 4, 0);
    grid->addWidget(mResolution, 4, 1);
    layout->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("OKCancel(0)"));
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("OKCancel(1)"));
    // With auto-default off, QDialog finds no button to press for Enter, so that key acts through
    // the resolution box alone.
    for (QPushButton *button : { mOk, mCancel })
        button->setAutoDefault(false);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    layout->addLayout(buttons);

    // Every change, typed or set, leaves the box's whole-number form.
    connect(mResolution, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString normal = EditModflowCell::normalisedResolution(text);
        mValues.setResolutionText(text);
        if (normal != text) {
            // setText() would emit textChanged and run this handler again from within itself,
            // hence the block.
            const QSignalBlocker block(mResolution);
            mResolution->setText(normal);
            mResolution->setCursorPosition(int(normal.size()));
        }
    });
    connect(mOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(mCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The width is at least 330 and the height follows the hint: a hint of 280 by 200 gives 330 by
    // 200.
    setFixedSize(sizeHint().expandedTo(QSize(330, 0)));
}

void EditModflowCellDialog::sync()
{
    mNumCells->setText(mValues.cellCount());
    mRow->setText(mValues.rowLabel());
    mCol->setText(mValues.columnLabel());
    // Filling the box must not count as a change, or the handler would write the text back into
    // the values.
    const QSignalBlocker block(mResolution);
    mResolution->setText(mValues.resolutionText());
}

qint16 EditModflowCellDialog::ask()
{
    sync();
    exec();
    return mValues.Result;
}

void EditModflowCellDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        centreOn(*this, window->frameGeometry());
    // The text starts selected, so the first digit typed replaces the old resolution.
    mResolution->setFocus();
    mResolution->selectAll();
}

bool EditModflowCellDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mResolution && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditModflowCellDialog::ok()
{
    trapFailures(mPrompter, QStringLiteral("EditModflowCell.OKCancel_Click"), FailureForm::Short, [this] {
        // No text means the values were accepted; otherwise the text is the complaint to show. The
        // return below then leaves just this lambda, so the dialog stays open with the entry
        // selected for retyping.
        const std::optional<QString> problem = mValues.ok();
        if (problem) {
            mPrompter.message(*problem, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Bad Entry"));
            mResolution->setFocus();
            mResolution->selectAll();
            return;
        }
        accept();
    });
}

// Both Cancel and Escape arrive here, so the values learn of the cancel before exec() returns to
// ask().
void EditModflowCellDialog::reject()
{
    mValues.cancel();
    QDialog::reject();
}

} // namespace quarn
