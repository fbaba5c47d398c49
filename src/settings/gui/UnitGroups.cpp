#include "settings/gui/UnitGroups.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace quarn {

namespace {

QGroupBox *group(QWidget *parent, const QString &title, const QString &metersText, const QString &metersTip,
                 const QString &feetText, const QString &feetTip, QRadioButton *&meters, QRadioButton *&feet)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QHBoxLayout(box);
    meters = new QRadioButton(metersText, box);
    feet = new QRadioButton(feetText, box);
    meters->setToolTip(metersTip);
    feet->setToolTip(feetTip);
    meters->setChecked(true);
    layout->addWidget(meters);
    layout->addWidget(feet);
    return box;
}

} // namespace

QGroupBox *computeUnitsGroup(QWidget *parent, QRadioButton *&meters, QRadioButton *&feet)
{
    return group(parent, QStringLiteral("Units for Computations (Elevations, Properties, Pumping Rates)"),
                 QStringLiteral("Meters and Days"),
                 QStringLiteral("Heads in meters, time in days, conductivity in m/day, pumping rates in m^3/day)"),
                 QStringLiteral("Feet and Days"),
                 QStringLiteral("Heads in feet, time in days, conductivity in ft/day, pumping rates in ft^3/day"),
                 meters, feet);
}

QGroupBox *basemapUnitsGroup(QWidget *parent, QRadioButton *&meters, QRadioButton *&feet)
{
    return group(parent, QStringLiteral("Distance units in Basemap Files"), QStringLiteral("Meters"),
                 QStringLiteral("Set basemap distance units to meters (set for USGS DLG Optinal Format)"),
                 QStringLiteral("Feet"), QStringLiteral("Set basemap distance units to feet"), meters, feet);
}

} // namespace quarn
