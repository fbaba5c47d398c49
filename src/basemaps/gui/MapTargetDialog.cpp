/*
 * Lays out the map-copying dialog, moves its choices in and out, and decides when OK may close it.
 * A change of source folder arrives as pathChanged and rereads the list of BBM files. OK collects
 * the controls through values(), has checkMapTarget judge the projections, and closes only when no
 * message comes back. The folders, the projections and the datum live in the widgets themselves,
 * while mResult records how the dialog was last closed.
 */
#include "basemaps/gui/MapTargetDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "basemaps/gui/FolderList.h"
#include "basemaps/gui/ProjectionControls.h"
#include "platform/ProgramFolder.h"

#include <QBoxLayout>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace quarn {

QString MapTargetDialog::title()
{
    return QStringLiteral("Processing and Copying Maps") + QString(97, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

MapTargetDialog::MapTargetDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(title());
    // CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
    // caption alone, so the user leaves through OK, Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *folders = new QHBoxLayout;

    auto *sourceFrame = new QGroupBox(QStringLiteral("Source Path"), this);
    mSourceFrame = sourceFrame;
    auto *sourceLayout = new QVBoxLayout(sourceFrame);
    sourceLayout->addWidget(new QLabel(QStringLiteral("Directory"), sourceFrame));
    mSource = new FolderList(sourceFrame);
    mSource->setMinimumSize(240, 160);
    sourceLayout->addWidget(mSource);
    sourceLayout->addWidget(new QLabel(QStringLiteral("BBM Files"), sourceFrame));
    mFiles = new QListWidget(sourceFrame);
    // The list only shows what the source folder holds; nothing can be picked in it.
    mFiles->setEnabled(false);
    mFiles->setMaximumHeight(110);
    sourceLayout->addWidget(mFiles);
    folders->addWidget(sourceFrame);

    auto *targetFrame = new QGroupBox(QStringLiteral("Target Path"), this);
    auto *targetLayout = new QVBoxLayout(targetFrame);
    targetLayout->addWidget(new QLabel(QStringLiteral("Directory"), targetFrame));
    mTarget = new FolderList(targetFrame);
    mTarget->setMinimumSize(240, 160);
    targetLayout->addWidget(mTarget);
    folders->addWidget(targetFrame);
    layout->addLayout(folders);

    auto *mapFrame = new QGroupBox(QStringLiteral("Source Map File"), this);
    // The widgets made here are children of mapFrame and Qt deletes them. The unique_ptr owns just
    // the object that points to them.
    mProjections = std::make_unique<ProjectionControls>(QStringLiteral("Datum"), mapFrame);
    auto *mapLayout = new QVBoxLayout(mapFrame);
    auto *datumRow = new QHBoxLayout;
    datumRow->addWidget(mProjections->datumFrame());
    datumRow->addWidget(new QLabel(QString(11, QLatin1Char(' '))
                                       + QStringLiteral("Straight copy performed if both projections are \"0 - UNKOWN\""),
                                   mapFrame));
    datumRow->addStretch();
    mapLayout->addLayout(datumRow);
    auto *lists = new QHBoxLayout;
    auto *oldColumn = new QVBoxLayout;
    oldColumn->addWidget(new QLabel(QStringLiteral("Old Projection"), mapFrame));
    oldColumn->addWidget(mProjections->sourceList());
    auto *newColumn = new QVBoxLayout;
    newColumn->addWidget(new QLabel(QStringLiteral("New Projection"), mapFrame));
    newColumn->addWidget(mProjections->targetList());
    lists->addLayout(oldColumn);
    lists->addLayout(newColumn);
    mapLayout->addLayout(lists);
    layout->addWidget(mapFrame);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // This signal is the one trigger of refreshFiles(), so the file list stays empty until the
    // source path first changes.
    connect(mSource, &FolderList::pathChanged, this, [this] { refreshFiles(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot and pass through Qt's event loop, so every failure
        // ends here as a message and the dialog stays open.
        try {
            MapTargetValues v = values();
            const QString failing = checkMapTarget(v.projections);
            if (!failing.isEmpty()) {
                mPrompter.message(failing, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Projections"));
                return;
            }
            // Set before accept(), which emits its signals and ends a modal loop: code that runs
            // then already reads 1.
            mResult = 1;
            hide();
            accept();
        } catch (...) {
            ShowUnhandledError(mPrompter, QStringLiteral("MapTarget.OK_Click"), FailureForm::Short,
                               failureFrom(std::current_exception()));
        }
    });
    connect(cancel, &QPushButton::clicked, this, &MapTargetDialog::reject);
    ok->setFocus();
}

QString MapTargetDialog::SourcePath() const
{
    return mSource->path();
}

void MapTargetDialog::setSourcePath(const QString &folder)
{
    // A folder that FolderList refuses is replaced by the program folder; the outcome of that
    // second call is not looked at.
    if (!mSource->setPath(folder))
        mSource->setPath(programFolder());
}

QString MapTargetDialog::TargetPath() const
{
    return mTarget->path();
}

void MapTargetDialog::setTargetPath(const QString &folder)
{
    if (!mTarget->setPath(folder))
        mTarget->setPath(programFolder());
}

// Disabling the frame greys everything inside it. Enabling it again does not wake the file list,
// because Qt keeps a child disabled that was disabled explicitly.
void MapTargetDialog::setSourceEnabled(bool enabled)
{
    mSourceFrame->setEnabled(enabled);
}

// Defined here because the header only declares ProjectionControls, and unique_ptr needs the
// complete type to delete it.
MapTargetDialog::~MapTargetDialog() = default;

QListWidget *MapTargetDialog::sourceProjectionList() const
{
    return mProjections->sourceList();
}

QListWidget *MapTargetDialog::targetProjectionList() const
{
    return mProjections->targetList();
}

int MapTargetDialog::SourceProjection() const
{
    return mProjections->SourceProjection();
}

int MapTargetDialog::TargetProjection() const
{
    return mProjections->TargetProjection();
}

void MapTargetDialog::setSourceProjection(int code)
{
    mProjections->setSourceProjection(code);
}

void MapTargetDialog::setTargetProjection(int code)
{
    mProjections->setTargetProjection(code);
}

QString MapTargetDialog::Datum() const
{
    return mProjections->Datum();
}

void MapTargetDialog::setDatum(const QString &datum)
{
    mProjections->setDatum(datum);
}

// Takes a snapshot of the controls. Result is the outcome of the previous closing while OK runs
// its check, since mResult changes only after the check has passed.
MapTargetValues MapTargetDialog::values() const
{
    MapTargetValues v;
    v.SourcePath = SourcePath();
    v.TargetPath = TargetPath();
    v.SourceEnabled = mSourceFrame->isEnabled();
    v.projections = mProjections->choice();
    v.Result = mResult;
    return v;
}

// QDir matches name filters without regard to case, so ROADS.BBM is listed as well as roads.bbm. A
// folder that cannot be read leaves the list empty.
void MapTargetDialog::refreshFiles()
{
    mFiles->clear();
    QDir dir(mSource->path());
    dir.setNameFilters({QStringLiteral("*.bbm")});
    mFiles->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void MapTargetDialog::reject()
{
    // Set before the base class closes the dialog, so that handlers of its rejected and finished
    // signals read 2.
    mResult = 2;
    QDialog::reject();
}

} // namespace quarn
