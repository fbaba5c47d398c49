/*
 * Shows one project's settings in a modal dialog and writes the edits back: description, base
 * maps, run-file base name and path, and units. load() fills the widgets from ProjectSettings,
 * store() copies the text fields back, and ProjectSettings::ok() decides whether Ok may close the
 * dialog. Base-map and unit changes do not wait for Ok: their handlers work on the database at
 * once and leave reload, redraw or units-changed marks on ProjectSettings.
 */
#include "app/project/gui/ProjectSettingsDialog.h"

#include "app/project/DefaultFolders.h"
#include "base/FailureReport.h"
#include "basemaps/BaseMapList.h"
#include "basemaps/BaseMapSet.h"

#include "app/project/ProjectSettings.h"
#include "app/project/RunBaseName.h"
#include "app/project/UnitDialogs.h"
#include "app/project/gui/UnitChangeDialog.h"
#include "db/Database.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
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
    // CustomizeWindowHint drops the default title-bar controls, so the window gets a title but no
    // system menu or close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);

    auto *descBox = new QGroupBox(QStringLiteral("Project Description"), this);
    auto *descLayout = new QVBoxLayout(descBox);
    mDescription = new QPlainTextEdit(descBox);
    mDescription->setToolTip(QStringLiteral("Enter project description"));
    mDescription->setTabChangesFocus(true);
    descLayout->addWidget(mDescription);
    layout->addWidget(descBox);

    auto *mapBox = new QGroupBox(QStringLiteral("Currently Used Base Maps"), this);
    auto *mapLayout = new QVBoxLayout(mapBox);
    mBaseMaps = new QListWidget(mapBox);
    mapLayout->addWidget(mBaseMaps);
    auto *mapButtons = new QHBoxLayout;
    auto *removeMap = new QPushButton(QStringLiteral("Remove Map"), mapBox);
    removeMap->setToolTip(QStringLiteral("Remove the selected basemap from the projext"));
    auto *addMap = new QPushButton(QStringLiteral("Add Map..."), mapBox);
    addMap->setToolTip(QStringLiteral("Add a base map to the project"));
    mapButtons->addStretch();
    mapButtons->addWidget(removeMap);
    mapButtons->addStretch();
    mapButtons->addWidget(addMap);
    mapButtons->addStretch();
    mapLayout->addLayout(mapButtons);
    layout->addWidget(mapBox);

    auto *runBox = new QGroupBox(QStringLiteral("Intermediate Model Files"), this);
    auto *form = new QFormLayout(runBox);
    mBaseName = new QLineEdit(runBox);
    // The limit also applies to setText, so a longer stored name is cut when load() shows it, and
    // store() then writes back the cut one.
    mBaseName->setMaxLength(kMaxRunBaseNameLength);
    form->addRow(QStringLiteral("Base Filename  (DOS)"), mBaseName);
    auto *pathRow = new QHBoxLayout;
    mBasePath = new QLineEdit(runBox);
    auto *browse = new QPushButton(QStringLiteral("..."), runBox);
    pathRow->addWidget(mBasePath);
    pathRow->addWidget(browse);
    form->addRow(QStringLiteral("Path"), pathRow);
    mCompUnits = new QLabel(runBox);
    mMapUnits = new QLabel(runBox);
    form->addRow(QStringLiteral("Units for Computations:"), mCompUnits);
    form->addRow(QStringLiteral("Distance units in Basemap Files"), mMapUnits);
    auto *changeUnits = new QPushButton(QStringLiteral("Change Units..."), runBox);
    form->addRow(changeUnits);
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
    // The settings are cancelled before the dialog closes. A click made by the program has effect
    // only while load() has left the button enabled, since Qt ignores click() on a disabled one.
    connect(mCancel, &QPushButton::clicked, this, [this] {
        mSettings.cancel();
        reject();
    });
    connect(changeUnits, &QPushButton::clicked, this, &ProjectSettingsDialog::onChangeUnits);
    connect(browse, &QPushButton::clicked, this, &ProjectSettingsDialog::onBrowse);
    connect(addMap, &QPushButton::clicked, this, &ProjectSettingsDialog::onAddMaps);
    connect(removeMap, &QPushButton::clicked, this, &ProjectSettingsDialog::onRemoveMap);
}

// Focus goes to Ok at each show, so that Enter confirms instead of adding a line to the
// description.
void ProjectSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mOk->setFocus();
}

// Refills the widgets on each run, then blocks until the dialog closes. The dialog's result code
// is not passed on; the outcome has to be read from ProjectSettings.
void ProjectSettingsDialog::run()
{
    load();
    exec();
}

void ProjectSettingsDialog::load()
{
    setWindowTitle(mSettings.caption());
    QString text = mSettings.description();
    // Stored text uses CR LF and the editor plain LF: "a\r\nb" is shown from "a\nb", and store()
    // turns it back.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mDescription->setPlainText(text);
    mBaseName->setText(mSettings.baseName());
    mBasePath->setText(mSettings.basePath());
    mCompUnits->setText(mSettings.compUnits());
    mMapUnits->setText(mSettings.mapUnits());
    mCancel->setEnabled(mSettings.cancelEnabled());
    refreshMapList();
}

// Rebuilds the list from the database rather than patching it. Clearing comes first, so a
// QuarnError from either call cannot leave old names standing.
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
    // The folder is remembered in the project's own QUARN.def.
    const QString projectFolder = QFileInfo(mSettings.dbName()).absolutePath() + QLatin1Char('/');
    const QString start = readDefaultDirectory(projectFolder, defaultSelectBbmPathEntry(), QDir::currentPath());
    try {
        const AddBaseMapsCommandResult r = addBaseMapsCommand(*db, mPrompter, start);
        // An empty folder means nothing was chosen, so neither the remembered folder nor the lists
        // are touched.
        if (r.chosenFolder.isEmpty())
            return;
        // The folder is recorded even when the choice led to no reload, so the next Add Map starts
        // there.
        recordDefaultDirectory(projectFolder, defaultSelectBbmPathEntry(), r.chosenFolder);
        if (r.added.reload) {
            // Two marks are needed: one on the settings and one on the loaded set, which is
            // optional and may be null.
            mSettings.setReload(true);
            if (mLoadedMaps)
                mLoadedMaps->BBMMapChange = true;
        }
        if (mListsInit)
            mListsInit();
    } catch (...) {
        // A failure ends the command; rows added before it stay.
        QuarnErrorAnalysis(mPrompter, failureFrom(std::current_exception()).number(), QString());
        return;
    }
    refreshMapList();
}

void ProjectSettingsDialog::onRemoveMap()
{
    QListWidgetItem *item = mBaseMaps->currentItem();
    Database *db = mSettings.database();
    // Qt's current item can exist without being selected, so both are checked before anything is
    // removed.
    if (!item || !item->isSelected() || item->text().isEmpty() || !db)
        return;
    // The name must be used before refreshMapList(), which clears the list and deletes the item.
    // The marks are set only when RemoveMap reports true, while the list is refreshed either way.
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
    // toPlainText() separates lines with LF alone, so this replacement cannot double a CR.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    mSettings.setDescription(text);
    mSettings.setBaseName(mBaseName->text());
    mSettings.setBasePath(mBasePath->text());
}

// store() must run first, because ok() works on the values held in ProjectSettings. The base name
// is read back afterwards, as ok() may have changed it. When ok() returns false the dialog stays
// open with the name selected, ready to be typed over.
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

// Asks for confirmation, lets the user choose, applies the change to the database and only then
// updates ProjectSettings. A No, a cancelled dialog or a false from applyUnitChange therefore
// leaves the settings as they were.
void ProjectSettingsDialog::onChangeUnits()
{
    if (mPrompter.message(changeUnitsWarningText(), MsgButtons::YesNo, MsgIcon::Exclamation) != MsgAnswer::Yes)
        return;
    UnitChangeDialog dialog(this);
    // Each flag is true only for the exact text "Meters"; any other unit text gives false.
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
    reject();
}

// The chosen folder goes into the text field only and reaches ProjectSettings with the next
// store(). An empty answer keeps the present path.
void ProjectSettingsDialog::onBrowse()
{
    const QString folder = mPrompter.chooseFolder(QStringLiteral("Path"), mBasePath->text());
    if (!folder.isEmpty())
        mBasePath->setText(folder);
}

} // namespace quarn
