#include "settings/gui/NewDatabaseWizardDialog.h"

#include "settings/gui/SelectOnFocus.h"
#include "settings/gui/UnitGroups.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

NewDatabaseWizardDialog::NewDatabaseWizardDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(newDatabaseWizardCaption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *descBox = new QGroupBox(QStringLiteral("Project Description"), this);
    auto *descLayout = new QVBoxLayout(descBox);
    mDescription = new QPlainTextEdit(descBox);
    mDescription->setToolTip(QStringLiteral("Description of the new project (enter several lines)"));
    mDescription->setTabChangesFocus(true);
    selectAllOnFocus(mDescription);
    descLayout->addWidget(mDescription);
    layout->addWidget(descBox);
    layout->addWidget(basemapUnitsGroup(this, mMapMeters, mMapFeet));
    layout->addWidget(computeUnitsGroup(this, mComputeMeters, mComputeFeet));
    auto *buttons = new QHBoxLayout;
    mCreate = new QPushButton(QStringLiteral("Create Database"), this);
    auto *abort = new QPushButton(QStringLiteral("Abort"), this);
    mCreate->setDefault(true);
    buttons->addWidget(mCreate);
    buttons->addWidget(abort);
    layout->addLayout(buttons);
    connect(mCreate, &QPushButton::clicked, this, &QDialog::accept);
    connect(abort, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void NewDatabaseWizardDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mCreate->setFocus();
}

void NewDatabaseWizardDialog::run(NewDatabaseWizardValues &values)
{
    // The text box holds line feeds; the stored description keeps CR LF.
    QString text = values.description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mDescription->setPlainText(text);
    (values.computeMeters ? mComputeMeters : mComputeFeet)->setChecked(true);
    (values.basemapMeters ? mMapMeters : mMapFeet)->setChecked(true);
    const bool create = exec() == QDialog::Accepted;
    QString typed = mDescription->toPlainText();
    typed.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    values.description = typed.left(255);
    values.computeMeters = mComputeMeters->isChecked();
    values.basemapMeters = mMapMeters->isChecked();
    values.result = create ? NewDatabaseWizardValues::Create : NewDatabaseWizardValues::Abort;
}

} // namespace quarn
