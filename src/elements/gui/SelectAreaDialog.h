#pragma once

// The two boxes of the area selection: "Select Area" asks which kind of point
// element the dragged window selects (the box is kept, so its choice is
// offered again next time), "Selected Window" says how many were found and
// offers Delete, Edit (particles only) and Cancel.

#include "elements/AreaSelection.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace quarn {

class SelectAreaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SelectAreaDialog(QWidget *parent = nullptr);
    // Shows the box modally: true after OK.
    bool run();
    // The chosen kind; None while no option is chosen.
    AreaKind selection() const;

private:
    QRadioButton *mOptions[3] = {};
};

class SelectAreaOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SelectAreaOptionsDialog(QWidget *parent = nullptr);
    AreaChoice run(const QString &label, bool noEdit);

private:
    QLabel *mLabel = nullptr;
    QPushButton *mEdit = nullptr;
    AreaChoice mResult = AreaChoice::Cancel;
};

} // namespace quarn
