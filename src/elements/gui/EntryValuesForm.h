#pragma once

// A plain form of named values for the entries whose own property dialogs
// are still to come (uniform flow, inhomogeneity, particle grid): one text
// box or tick per value, OK and Cancel.  Numbers are read with "." as the
// decimal point whatever the locale.

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace quarn {

class EntryValuesForm : public QDialog
{
    Q_OBJECT

public:
    struct Field
    {
        QString caption;
        QString text;      // a text box, unless tick
        bool tick = false; // a check box
        bool ticked = false;
    };

    EntryValuesForm(const QString &caption, const QList<Field> &fields, QWidget *parent = nullptr);

    QList<Field> values() const;
    static double number(const QString &text);

    // Shows the form modally; nullopt: Cancel.
    static std::optional<QList<Field>> ask(const QString &caption, const QList<Field> &fields, QWidget *parent);

private:
    QList<Field> mFields;
    QList<QLineEdit *> mBoxes;
    QList<QCheckBox *> mTicks;
};

} // namespace quarn
