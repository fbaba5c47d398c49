#pragma once

// "Change Units": the two unit choices of the open project.  Thin: the values
// and the write live in UnitDialogs.h.

#include "settings/UnitDialogs.h"

#include <QDialog>

class QRadioButton;

namespace quarn {

class UnitChangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UnitChangeDialog(QWidget *parent = nullptr);
    void setValues(const UnitChangeValues &values);
    UnitChangeValues values() const;

private:
    QRadioButton *mComputeMeters;
    QRadioButton *mComputeFeet;
    QRadioButton *mMapMeters;
    QRadioButton *mMapFeet;
};

} // namespace quarn
