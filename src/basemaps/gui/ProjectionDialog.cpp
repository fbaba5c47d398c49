/*
 * Supplies the window frame, the button row, the result and the projection accessors to the
 * dialogs derived from it. The constructor leaves mProjections empty, so a derived constructor
 * must call makeProjections() before any projection or datum method is used; they dereference the
 * pointer unchecked. Cancel is connected here, whereas OK is handed back unconnected for the
 * derived class to run its checks and then call acceptChecked().
 */
#include "basemaps/gui/ProjectionDialog.h"

#include "basemaps/gui/FolderList.h"
#include "basemaps/gui/ProjectionControls.h"
#include "platform/ProgramFolder.h"

#include <QBoxLayout>
#include <QPushButton>

namespace quarn {

ProjectionDialog::ProjectionDialog(Prompter &prompter, const QString &title, QWidget *parent)
    : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

// Placed where ProjectionControls is a complete type, as the deletion by unique_ptr requires.
ProjectionDialog::~ProjectionDialog() = default;

ProjectionControls &ProjectionDialog::makeProjections(const QString &datumTitle, QWidget *frame)
{
    mProjections = std::make_unique<ProjectionControls>(datumTitle, frame);
    return *mProjections;
}

QPushButton *ProjectionDialog::addOkCancel(QBoxLayout *layout)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &ProjectionDialog::reject);
    return ok;
}

void ProjectionDialog::acceptChecked()
{
    // The result comes before accept(), whose signals may run code that reads it.
    mResult = 1;
    hide();
    accept();
}

void ProjectionDialog::reject()
{
    mResult = 2;
    QDialog::reject();
}

// The program folder is the fallback when setPath refuses the folder; a refusal of the fallback
// itself goes unreported.
void ProjectionDialog::showFolder(FolderList &list, const QString &folder)
{
    if (!list.setPath(folder))
        list.setPath(programFolder());
}

QListWidget *ProjectionDialog::sourceProjectionList() const
{
    return mProjections->sourceList();
}

QListWidget *ProjectionDialog::targetProjectionList() const
{
    return mProjections->targetList();
}

int ProjectionDialog::SourceProjection() const
{
    return mProjections->SourceProjection();
}

int ProjectionDialog::TargetProjection() const
{
    return mProjections->TargetProjection();
}

void ProjectionDialog::setSourceProjection(int code)
{
    mProjections->setSourceProjection(code);
}

void ProjectionDialog::setTargetProjection(int code)
{
    mProjections->setTargetProjection(code);
}

QString ProjectionDialog::Datum() const
{
    return mProjections->Datum();
}

void ProjectionDialog::setDatum(const QString &datum)
{
    mProjections->setDatum(datum);
}

} // namespace quarn
