/*
 * Builds a modal form from a list of fields and hands back the same list with the user's entries
 * filled in. ask() is the whole round trip: it makes the form, runs it and reads values() after
 * OK. The widget lists run parallel to the fields, which is how each entry finds its way back.
 */
#include "elements/gui/EntryValuesForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

EntryValuesForm::EntryValuesForm(const QString &caption, const QList<Field> &fields, QWidget *parent)
    : QDialog(parent), mFields(fields)
{
    setWindowTitle(caption);
    setModal(true);
    auto *form = new QFormLayout;
    for (const Field &f : fields) {
        if (f.tick) {
            auto *tick = new QCheckBox(f.caption);
            tick->setChecked(f.ticked);
            form->addRow(tick);
            mTicks << tick;
            // The null keeps both widget lists as long as mFields, so index i means the same field
            // in all three.
            mBoxes << nullptr;
        } else {
            auto *box = new QLineEdit(f.text);
            form->addRow(f.caption, box);
            mBoxes << box;
            mTicks << nullptr;
        }
    }
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QList<EntryValuesForm::Field> EntryValuesForm::values() const
{
    // Starting from the stored fields keeps captions, kinds and order, so callers can read the
    // result by position.
    QList<Field> out = mFields;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (mBoxes[i])
            out[i].text = mBoxes[i]->text();
        if (mTicks[i])
            out[i].ticked = mTicks[i]->isChecked();
    }
    return out;
}

double EntryValuesForm::number(const QString &text)
{
    // Text that is no number, the empty text included, gives 0; " 2.5 " gives 2.5.
    return QLocale::c().toDouble(text.trimmed());
}

std::optional<QList<EntryValuesForm::Field>> EntryValuesForm::ask(const QString &caption, const QList<Field> &fields,
                                                                  QWidget *parent)
{
    EntryValuesForm form(caption, fields, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.values();
}

} // namespace quarn
