#pragma once

// The dialog MapTarget, "Processing and Copying Maps": shown by the index
// browser for a region of BBM files, it confirms the source folder (greyed)
// and takes the target folder and, for maps to be reprojected on the way,
// the datum and the old and new projection.  Hidden, not destroyed, by OK and
// Cancel, so that its choices stay for the next region while the project is
// open.

#include "basemaps/BaseMapBrowser.h"
#include "basemaps/gui/ProjectionDialog.h"

class QListWidget;

namespace quarn {

class MapTargetDialog : public ProjectionDialog
{
    Q_OBJECT
public:
    MapTargetDialog(Prompter &prompter, QWidget *parent = nullptr);
    ~MapTargetDialog() override;

    static QString title();

    QString SourcePath() const;
    void setSourcePath(const QString &folder);
    QString TargetPath() const;
    void setTargetPath(const QString &folder);
    void setSourceEnabled(bool enabled);

    MapTargetValues values() const;

    FolderList *sourceFolder() const { return mSource; }
    FolderList *targetFolder() const { return mTarget; }
    QListWidget *sourceFiles() const { return mFiles; }

private:
    void refreshFiles();

    QWidget *mSourceFrame = nullptr;
    FolderList *mSource = nullptr;
    QListWidget *mFiles = nullptr;
    FolderList *mTarget = nullptr;
};

} // namespace quarn
