#include "settings/gui/UnitChangeDialog.h"

#include "settings/gui/UnitGroups.h"

#include <QGroupBox>

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

UnitChangeDialog::UnitChangeDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(unitChangeCaption());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(computeUnitsGroup(this, mComputeMeters, mComputeFeet));
    layout->addWidget(basemapUnitsGroup(this, mMapMeters, mMapFeet));
    auto *buttons = new QHBoxLayout;
    auto *update = new QPushButton(QStringLiteral("Update Changes"), this);
    auto *abort = new QPushButton(QStringLiteral("Abort"), this);
    update->setDefault(true);
    buttons->addWidget(update);
    buttons->addWidget(abort);
    layout->addLayout(buttons);
    connect(update, &QPushButton::clicked, this, &QDialog::accept);
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    abort->setFocus();
}

void UnitChangeDialog::setValues(const UnitChangeValues &values)
{
    (values.computeMeters ? mComputeMeters : mComputeFeet)->setChecked(true);
    (values.basemapMeters ? mMapMeters : mMapFeet)->setChecked(true);
}

UnitChangeValues UnitChangeDialog::values() const
{
    return UnitChangeValues{mComputeMeters->isChecked(), mMapMeters->isChecked()};
}

} // namespace quarn
