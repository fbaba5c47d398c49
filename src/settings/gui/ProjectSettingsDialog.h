#pragma once

// "Project Settings": description, run-file base name and folder, the unit
// captions and the project's base maps.  Thin: the values, checks and writes
// live in ProjectSettings; the unit change in UnitDialogs.

#include <QDialog>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quarn {

class BaseMapSet;
class Prompter;
class ProjectSettings;

class ProjectSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    ProjectSettingsDialog(ProjectSettings &settings, Prompter &prompter, QWidget *parent = nullptr);

    // Shows the dialog modally; the result is in settings.result().
    void run();
    // The loaded base maps, which a removal takes the map out of, and the
    // refill of the base-map lists after maps were added (ViewGraphics.init).
    void setBaseMaps(BaseMapSet *maps, std::function<void()> listsInit)
    {
        mLoadedMaps = maps;
        mListsInit = std::move(listsInit);
    }

protected:
    // Ok has the focus whenever the dialog comes up.
    void showEvent(QShowEvent *event) override;
    // Ok is the user's only way out: Esc and the window's close do nothing.
    void reject() override {}

private:
    void load();
    void store();
    void onOk();
    void onChangeUnits();
    void onDriveChosen(int index);
    void showFolder(const QString &folder);
    QString chosenFolder() const;
    void onAddMaps();
    void onRemoveMap();
    void refreshMapList();

    ProjectSettings &mSettings;
    Prompter &mPrompter;
    QPlainTextEdit *mDescription;
    QListWidget *mBaseMaps;
    QLineEdit *mBaseName;
    QComboBox *mBaseDrive;
    QTreeView *mBasePath;
    QFileSystemModel *mFolders;
    QLabel *mCompUnits;
    QLabel *mMapUnits;
    QPushButton *mOk;
    QPushButton *mCancel;
    BaseMapSet *mLoadedMaps = nullptr;
    std::function<void()> mListsInit;
};

} // namespace quarn
