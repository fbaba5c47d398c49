#include "settings/gui/ProjectSettingsDialog.h"

#include "platform/DefaultFolders.h"
#include "base/FailureReport.h"
#include "basemaps/BaseMapList.h"
#include "basemaps/BaseMapSet.h"

#include "settings/ProjectSettings.h"
#include "solver/run/RunBaseName.h"
#include "settings/UnitDialogs.h"
#include "settings/gui/SelectOnFocus.h"
#include "settings/gui/UnitChangeDialog.h"
#include "db/Database.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTreeView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

ProjectSettingsDialog::ProjectSettingsDialog(ProjectSettings &settings, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mSettings(settings), mPrompter(prompter)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);

    auto *descBox = new QGroupBox(QStringLiteral("Project Description"), this);
    auto *descLayout = new QVBoxLayout(descBox);
    mDescription = new QPlainTextEdit(descBox);
    mDescription->setToolTip(QStringLiteral("Enter project description"));
    mDescription->setTabChangesFocus(true);
    selectAllOnFocus(mDescription);
    descLayout->addWidget(mDescription);
    layout->addWidget(descBox);

    // The base-map list with its two buttons beside it; adding and removing
    // maps are the base maps' own commands.
    auto *mapBox = new QGroupBox(QStringLiteral("Currently Used Base Maps"), this);
    auto *mapLayout = new QHBoxLayout(mapBox);
    mBaseMaps = new QListWidget(mapBox);
    mapLayout->addWidget(mBaseMaps, 1);
    auto *mapButtons = new QVBoxLayout;
    auto *addMap = new QPushButton(QStringLiteral("Add Map..."), mapBox);
    addMap->setToolTip(QStringLiteral("Add a base map to the project"));
    auto *removeMap = new QPushButton(QStringLiteral("Remove Map"), mapBox);
    removeMap->setToolTip(QStringLiteral("Remove the selected basemap from the projext"));
    mapButtons->addWidget(addMap);
    mapButtons->addWidget(removeMap);
    mapButtons->addStretch();
    mapLayout->addLayout(mapButtons);
    layout->addWidget(mapBox);

    // Run files: each label above its control, the drive list above the
    // folder list of that drive.
    auto *runBox = new QGroupBox(QStringLiteral("Intermediate Model Files"), this);
    auto *runLayout = new QVBoxLayout(runBox);
    runLayout->addWidget(new QLabel(QStringLiteral("Base Filename  (DOS)"), runBox));
    mBaseName = new QLineEdit(runBox);
    mBaseName->setMaxLength(kMaxRunBaseNameLength);
    runLayout->addWidget(mBaseName);
    runLayout->addWidget(new QLabel(QStringLiteral("Drive"), runBox));
    mBaseDrive = new QComboBox(runBox);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && mBaseDrive->findText(volume.rootPath()) < 0)
            mBaseDrive->addItem(volume.rootPath());
    }
    runLayout->addWidget(mBaseDrive);
    runLayout->addWidget(new QLabel(QStringLiteral("Path"), runBox));
    mFolders = new QFileSystemModel(this);
    mFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    mFolders->setRootPath(QString());
    mBasePath = new QTreeView(runBox);
    mBasePath->setModel(mFolders);
    mBasePath->setHeaderHidden(true);
    for (int column = 1; column < mFolders->columnCount(); ++column)
        mBasePath->hideColumn(column);
    mBasePath->setMinimumHeight(120);
    runLayout->addWidget(mBasePath);
    auto *form = new QFormLayout;
    mCompUnits = new QLabel(runBox);
    mMapUnits = new QLabel(runBox);
    form->addRow(QStringLiteral("Units for Computations:"), mCompUnits);
    form->addRow(QStringLiteral("Distance units in Basemap Files"), mMapUnits);
    runLayout->addLayout(form);
    auto *changeUnits = new QPushButton(QStringLiteral("Change Units..."), runBox);
    runLayout->addWidget(changeUnits, 0, Qt::AlignLeft);
    layout->addWidget(runBox);

    auto *buttons = new QHBoxLayout;
    mOk = new QPushButton(QStringLiteral("Ok"), this);
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Ok is the only way out for the user; Cancel exists for the program.
    mCancel->setVisible(false);
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    layout->addLayout(buttons);

    connect(mOk, &QPushButton::clicked, this, &ProjectSettingsDialog::onOk);
    connect(mCancel, &QPushButton::clicked, this, [this] {
        mSettings.cancel();
        done(QDialog::Rejected);
    });
    connect(changeUnits, &QPushButton::clicked, this,
            guarded(mPrompter, QStringLiteral("ProjectSettings.ChangeUnits_Click"), FailureForm::Long,
                    [this] { onChangeUnits(); }));
    connect(mBaseDrive, &QComboBox::activated, this, &ProjectSettingsDialog::onDriveChosen);
    // The folder list fills in the background; the chosen folder is brought
    // into view once the folders around it are there.
    connect(mFolders, &QFileSystemModel::directoryLoaded, this,
            [this] { mBasePath->scrollTo(mBasePath->currentIndex(), QAbstractItemView::PositionAtTop); });
    connect(addMap, &QPushButton::clicked, this, &ProjectSettingsDialog::onAddMaps);
    connect(removeMap, &QPushButton::clicked, this, &ProjectSettingsDialog::onRemoveMap);
}

void ProjectSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mOk->setFocus();
    // Only a laid-out list can scroll its folder into view.
    mBasePath->scrollTo(mBasePath->currentIndex(), QAbstractItemView::PositionAtTop);
}

void ProjectSettingsDialog::run()
{
    load();
    exec();
}

void ProjectSettingsDialog::load()
{
    setWindowTitle(mSettings.caption());
    QString text = mSettings.description();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mDescription->setPlainText(text);
    mBaseName->setText(mSettings.baseName());
    showFolder(mSettings.basePath());
    mCompUnits->setText(mSettings.compUnits());
    mMapUnits->setText(mSettings.mapUnits());
    mCancel->setEnabled(mSettings.cancelEnabled());
    refreshMapList();
}

void ProjectSettingsDialog::refreshMapList()
{
    mBaseMaps->clear();
    try {
        mBaseMaps->addItems(baseMapNames(openProject(mSettings.database())));
    } catch (const QuarnError &) {
        // The list stays empty; the settings themselves are still usable.
    }
}

void ProjectSettingsDialog::onAddMaps()
{
    Database *db = mSettings.database();
    if (!db)
        return;
    // The folder is remembered in the user's QUARN.def.
    QString projectFolder = QFileInfo(mSettings.dbName()).absolutePath() + QLatin1Char('/');
    const QString fallback = neverRememberedFolder(projectFolder);
    const QString defaults = defaultFoldersFolder(false, projectFolder);
    const QString start = readDefaultDirectory(defaults, defaultSelectBbmPathEntry(), QDir::currentPath(), fallback);
    try {
        const AddBaseMapsCommandResult r = addBaseMapsCommand(*db, mPrompter, start);
        if (r.chosenFolder.isEmpty())
            return;
        recordDefaultDirectory(defaults, defaultSelectBbmPathEntry(), r.chosenFolder);
        if (r.added.reload) {
            mSettings.setReload(true);
            if (mLoadedMaps)
                mLoadedMaps->BBMMapChange = true;
        }
        if (mListsInit)
            mListsInit();
    } catch (...) {
        // A failure ends the command; rows added before it stay, and the
        // list below shows them.
        QuarnErrorAnalysis(mPrompter, failureFrom(std::current_exception()).number(), QString());
    }
    refreshMapList();
}

void ProjectSettingsDialog::onRemoveMap()
{
    QListWidgetItem *item = mBaseMaps->currentItem();
    Database *db = mSettings.database();
    if (!item || !item->isSelected() || item->text().isEmpty() || !db)
        return;
    if (RemoveMap(*db, mPrompter, mLoadedMaps, item->text())) {
        mSettings.setMustRedraw(true);
        mSettings.setReload(true);
    }
    refreshMapList();
}

void ProjectSettingsDialog::store()
{
    // The stored description keeps the CR LF line ends the program writes.
    QString text = mDescription->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    mSettings.setDescription(text);
    mSettings.setBaseName(mBaseName->text());
    mSettings.setBasePath(chosenFolder());
}

void ProjectSettingsDialog::onOk()
{
    store();
    const bool stored = mSettings.ok(mPrompter);
    mBaseName->setText(mSettings.baseName());
    if (stored) {
        accept();
    } else {
        mBaseName->selectAll();
        mBaseName->setFocus();
    }
}

void ProjectSettingsDialog::onChangeUnits()
{
    if (mPrompter.message(changeUnitsWarningText(), MsgButtons::YesNo, MsgIcon::Exclamation) != MsgAnswer::Yes)
        return;
    UnitChangeDialog dialog(this);
    dialog.setValues(UnitChangeValues{mSettings.compUnits() == QLatin1String("Meters"),
                                      mSettings.mapUnits() == QLatin1String("Meters")});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const UnitChangeValues values = dialog.values();
    if (!applyUnitChange(openProject(mSettings.database()), values, mPrompter))
        return;
    mSettings.setModelMapUnits(values.basemapMeters);
    mSettings.setModelCompUnits(values.computeMeters);
    mSettings.setUnitsChanged(true);
    // The dialog closes without its Ok; what was typed stays unsaved.
    store();
    done(QDialog::Rejected);
}

// The drive of a folder: the mount point it lies under.
void ProjectSettingsDialog::showFolder(const QString &folder)
{
    const QString root = QStorageInfo(folder).rootPath();
    const int drive = mBaseDrive->findText(root);
    if (drive >= 0)
        mBaseDrive->setCurrentIndex(drive);
    const QModelIndex index = mFolders->index(QDir::cleanPath(folder));
    // The folder is shown open in its tree, every folder above it unfolded.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        mBasePath->expand(above);
    mBasePath->setCurrentIndex(index);
    mBasePath->expand(index);
    mBasePath->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void ProjectSettingsDialog::onDriveChosen(int index)
{
    // The folder list moves to the chosen drive, at its top.
    showFolder(mBaseDrive->itemText(index));
}

QString ProjectSettingsDialog::chosenFolder() const
{
    const QString path = mFolders->filePath(mBasePath->currentIndex());
    if (path.isEmpty())
        return mSettings.basePath();
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace quarn
