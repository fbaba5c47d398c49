/*
 * Lays out the reprojection dialog and passes its folder, file selection and projection choice on
 * as plain values. Choosing a folder emits pathChanged, which makes PopulateList() refill the file
 * list. OK sends values() to checkReprojectMaps and closes through acceptChecked() of the base
 * class only if no message comes back. The reprojection is not started here; the caller reads the
 * result and the values after the dialog has closed.
 */
#include "basemaps/gui/ReprojectMapsDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "basemaps/gui/FolderList.h"
#include "basemaps/gui/ProjectionControls.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QListWidget>
#include <QPushButton>

namespace quarn {

QString ReprojectMapsDialog::title()
{
    return QStringLiteral("Reproject Maps") + QString(79, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

ReprojectMapsDialog::ReprojectMapsDialog(Prompter &prompter, QWidget *parent)
    : ProjectionDialog(prompter, title(), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *pathFrame = new QGroupBox(QStringLiteral("Path"), this);
    mPathFrame = pathFrame;
    auto *pathLayout = new QVBoxLayout(pathFrame);
    pathLayout->addWidget(new QLabel(QStringLiteral("Directory"), pathFrame));
    mFolder = new FolderList(pathFrame);
    mFolder->setMinimumSize(260, 200);
    pathLayout->addWidget(mFolder);
    pathLayout->addWidget(new QLabel(QStringLiteral("Map Files"), pathFrame));
    mFiles = new QListWidget(pathFrame);
    // Several files can be marked with Ctrl or Shift, which is why values() reports a selection
    // flag per file.
    mFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mFiles->setMinimumHeight(140);
    pathLayout->addWidget(mFiles);
    top->addWidget(pathFrame);

    auto *projFrame = new QGroupBox(QStringLiteral("Map Projection"), this);
    auto *projLayout = new QVBoxLayout(projFrame);
    // This must come before the next lines, which place the controls it creates, and before
    // projections() is used by values().
    ProjectionControls &projections = makeProjections(QStringLiteral("Datum for State Plane"), projFrame);
    projLayout->addWidget(projections.datumFrame());
    projLayout->addWidget(new QLabel(QStringLiteral("Old Projection"), projFrame));
    projLayout->addWidget(projections.sourceList());
    projLayout->addWidget(new QLabel(QStringLiteral("New Projection"), projFrame));
    projLayout->addWidget(projections.targetList());
    top->addWidget(projFrame, 1);
    layout->addLayout(top);

    // The layout stacks items in the order they are added, so calling this here puts the buttons
    // above the line and the note.
    QPushButton *ok = addOkCancel(layout);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *note = new QLabel(
        QStringLiteral("Note: When you reproject, your original vector basemaps will be preserved with an additional "
                       "\".old\" extension. Raster basemaps will have a world file with a \".old\" extension which "
                       "contain their original georeferencing information. Should you want to recover your original "
                       "projection, remove  the new world/bbm file and the \".old\" extension from its respective "
                       "file."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);

    connect(mFolder, &FolderList::pathChanged, this, [this] { PopulateList(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Failures in the checks are reported here, because an exception must not travel from a
        // slot into Qt's event loop.
        try {
            this->ok();
        } catch (...) {
            ShowUnhandledError(mPrompter, QStringLiteral("ReprojectMaps.OK_Click"), FailureForm::Short,
                               failureFrom(std::current_exception()));
        }
    });
    ok->setFocus();
}

void ReprojectMapsDialog::showEvent(QShowEvent *event)
{
    ProjectionDialog::showEvent(event);
    // The wrapped note takes its height only once the width is known, after
    // the window's smallest size was worked out with the note on one line:
    // grow the window to what the lists, their captions and the note need.
    if (QLayout *box = layout(); box && box->hasHeightForWidth()) {
        // If the window is 600 high and the contents need 700 at its present width, the minimum
        // and the height both become 700; a window 800 high keeps its height.
        const int need = box->totalHeightForWidth(width());
        // The minimum is only ever raised, so a later showing at a greater width, where the note
        // takes fewer lines, does not lower it.
        if (need > minimumHeight())
            setMinimumHeight(need);
        if (height() < need)
            resize(width(), need);
    }
}

// Greys the folder list and the file list together, since both sit in the frame.
void ReprojectMapsDialog::setSourceEnabled(bool enabled)
{
    mPathFrame->setEnabled(enabled);
}

QString ReprojectMapsDialog::SourcePath() const
{
    return mFolder->path();
}

void ReprojectMapsDialog::setSourcePath(const QString &folder)
{
    showFolder(*mFolder, folder);
}

ReprojectMapsDialog::~ReprojectMapsDialog() = default;

// Refilling discards the user's file selection, even when the folder is the same as before.
void ReprojectMapsDialog::PopulateList()
{
    mFiles->clear();
    mFiles->addItems(reprojectableFiles(mFolder->path()));
}

// files and selected run in parallel: entry i of one belongs to entry i of the other. Three files
// with only the second marked give three names and the flags false, true, false.
ReprojectMapsValues ReprojectMapsDialog::values() const
{
    ReprojectMapsValues v;
    v.SourcePath = SourcePath();
    for (int i = 0; i < mFiles->count(); ++i) {
        v.files << mFiles->item(i)->text();
        v.selected << mFiles->item(i)->isSelected();
    }
    v.projections = projections().choice();
    return v;
}

// A message from the check is shown and the dialog stays open with its choices untouched, so the
// user can correct them and press OK again.
void ReprojectMapsDialog::ok()
{
    const QString failing = checkReprojectMaps(values());
    if (!failing.isEmpty()) {
        mPrompter.message(failing, MsgButtons::Ok, MsgIcon::Exclamation, invalidSelectionTitle());
        return;
    }
    acceptChecked();
}

} // namespace quarn
