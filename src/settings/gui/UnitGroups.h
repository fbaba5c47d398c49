#pragma once

// The two unit frames shared by the new-project wizard and the unit change.

class QGroupBox;
class QRadioButton;
class QWidget;

namespace quarn {

QGroupBox *computeUnitsGroup(QWidget *parent, QRadioButton *&meters, QRadioButton *&feet);
QGroupBox *basemapUnitsGroup(QWidget *parent, QRadioButton *&meters, QRadioButton *&feet);

} // namespace quarn
