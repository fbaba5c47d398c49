/*
 * Both texts and both boxes are built once, and showing one pair while hiding the other suits the
 * dialog to PEST or UCODE. remind picks the pair, fits the size and runs the dialog modally until
 * OK; dontShow reads the tick of either box, even one that is hidden.
 */
#include "estimation/gui/TemplateReminderDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

TemplateReminderDialog::TemplateReminderDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(templateReminderCaption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    mPest = new QLabel(templateReminderText(true), this);
    mUcode = new QLabel(templateReminderText(false), this);
    for (QLabel *label : {mPest, mUcode}) {
        label->setWordWrap(true);
        label->setMinimumWidth(380);
        layout->addWidget(label);
    }
    mDontShow[0] = new QCheckBox(templateReminderDontShowText(), this);
    mDontShow[1] = new QCheckBox(templateReminderDontShowText(), this);
    layout->addWidget(mDontShow[0]);
    layout->addWidget(mDontShow[1]);
    mOk = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(mOk, 0, Qt::AlignHCenter);
    connect(mOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    setExportType(true);
}

void TemplateReminderDialog::setExportType(bool pest)
{
    mPest->setVisible(pest);
    mUcode->setVisible(!pest);
    mDontShow[0]->setVisible(pest);
    mDontShow[1]->setVisible(!pest);
}

bool TemplateReminderDialog::dontShow(bool pest) const
{
    return mDontShow[pest ? 0 : 1]->isChecked();
}

void TemplateReminderDialog::remind(bool pest)
{
    setExportType(pest);
    // The two texts can wrap to different heights, and the hidden one takes no room in the layout,
    // so the size is worked out again for the pair now shown.
    adjustSize();
    exec();
}

void TemplateReminderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mOk->setFocus();
}

} // namespace quarn
