/*
 * Provides two reusable modal boxes, one for picking the element kind and one for deciding what to
 * do with the elements found. Both are built once and run many times, so each run() first puts
 * back what an earlier showing may have left. The first box keeps its radio choice between runs,
 * while the second starts each run with Cancel as its result.
 */
#include "elements/gui/SelectAreaDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

SelectAreaDialog::SelectAreaDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectArea"));
    setWindowTitle(QStringLiteral("Select Area       (F1 for Help)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *frame = new QGroupBox(QStringLiteral("Select which element type?"), this);
    frame->setObjectName(QStringLiteral("frameType"));
    auto *frameLayout = new QVBoxLayout(frame);
    const char *captions[] = {"Particles", "Wells", "Test points"};
    // The order of the captions is the order selection() tests: 0 particles, 1 wells, 2 test
    // points. Sharing the frame as parent makes the radio buttons exclude one another.
    for (int i = 0; i < 3; ++i) {
        mOptions[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        mOptions[i]->setObjectName(QStringLiteral("ElementType%1").arg(i));
        frameLayout->addWidget(mOptions[i]);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK0"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("OK1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

bool SelectAreaDialog::run()
{
    // The focus may still be on the widget used last time. OK is found by its object name, so
    // renaming the button there would silently end this step.
    if (QWidget *ok = findChild<QWidget *>(QStringLiteral("OK0")))
        ok->setFocus();
    return exec() == QDialog::Accepted;
}

AreaKind SelectAreaDialog::selection() const
{
    if (mOptions[0]->isChecked())
        return AreaKind::Particles;
    if (mOptions[1]->isChecked())
        return AreaKind::Wells;
    if (mOptions[2]->isChecked())
        return AreaKind::TestPoints;
    // Reached until a first choice is made; after that, clicking can move the choice but not clear
    // it.
    return AreaKind::None;
}

SelectAreaOptionsDialog::SelectAreaOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectAreaOptions"));
    setWindowTitle(QStringLiteral("Selected Window                      (F1 for Help)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *frame = new QGroupBox(QStringLiteral("You have selected:"), this);
    frame->setObjectName(QStringLiteral("frmYouHaveSelected"));
    mLabel = new QLabel(frame);
    mLabel->setObjectName(QStringLiteral("lblSelected"));
    mLabel->setWordWrap(true);
    (new QVBoxLayout(frame))->addWidget(mLabel);
    auto *buttons = new QHBoxLayout;
    const char *captions[] = {"Delete", "Edit", "Cancel"};
    // Button i stands for AreaChoice(i + 1): Delete gives 1, Edit 2 and Cancel 3. The captions and
    // the enumeration must keep the same order.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(captions[i]), this);
        button->setObjectName(QStringLiteral("Command%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] {
            mResult = AreaChoice(i + 1);
            // Cancel accepts too, because run() ignores the dialog code and reads mResult.
            accept();
        });
        buttons->addWidget(button);
        if (i == 1)
            mEdit = button;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

AreaChoice SelectAreaOptionsDialog::run(const QString &label, bool noEdit)
{
    mLabel->setText(label);
    mEdit->setEnabled(!noEdit);
    // Closing with Escape presses none of the buttons, so without this reset the choice of the
    // previous run would be returned.
    mResult = AreaChoice::Cancel;
    exec();
    return mResult;
}

} // namespace quarn
