/*
 * Edits four page margins and a box option as plain text: setTexts() fills the controls, run()
 * shows them modally, and texts() reads them back. Nothing is checked or converted here, so the
 * caller has to interpret the texts after run() has returned true.
 */
#include "view/gui/PageSetupDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

PageSetupDialog::PageSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintSetup"));
    setWindowTitle(QStringLiteral("Page Setup                       (F1 for Help)"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QGridLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Margins (inches)"), this);
    auto *grid = new QGridLayout(frame);
    const char *labels[] = {"Left", "Right", "Top", "Bottom"};
    const char *names[] = {"tbLeft", "tbRight", "tbTop", "tbBottom"};
    // Two label and field pairs share a row: i = 3 lands in row 1, with its label in column 2 and
    // its field in column 3.
    for (int i = 0; i < 4; ++i) {
        mBoxes[i] = new QLineEdit(QStringLiteral("1"), frame);
        mBoxes[i]->setObjectName(QString::fromLatin1(names[i]));
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i])), i / 2, (i % 2) * 2);
        grid->addWidget(mBoxes[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(frame, 0, 0, 1, 2);
    mDrawBox = new QCheckBox(QStringLiteral("Draw a box at picture perimeter"), this);
    mDrawBox->setObjectName(QStringLiteral("chkDrawBox"));
    mDrawBox->setChecked(true);
    layout->addWidget(mDrawBox, 1, 0, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PageSetupDialog::setTexts(const PageSetupTexts &t)
{
    // The order left, right, top, bottom must match the name arrays in the constructor and the
    // indexes in texts(); a mismatch would swap margins without an error.
    const QString values[] = {t.left, t.right, t.top, t.bottom};
    for (int i = 0; i < 4; ++i)
        mBoxes[i]->setText(values[i]);
    // Any value but 0 ticks the box, while texts() returns only 0 or 1, so a -1 comes back as 1.
    mDrawBox->setChecked(t.drawBox != 0);
}

PageSetupTexts PageSetupDialog::texts() const
{
    return {mBoxes[0]->text(), mBoxes[1]->text(), mBoxes[2]->text(), mBoxes[3]->text(), mDrawBox->isChecked() ? 1 : 0};
}

bool PageSetupDialog::run()
{
    return exec() == QDialog::Accepted;
}

} // namespace quarn
