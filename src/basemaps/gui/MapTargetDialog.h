#pragma once

// The dialog MapTarget, "Processing and Copying Maps": shown by the index
// browser for a region of BBM files, it confirms the source folder (greyed)
// and takes the target folder and, for maps to be reprojected on the way,
// the datum and the old and new projection.  Hidden, not destroyed, by OK and
// Cancel, so that its choices stay for the next region while the project is
// open.

#include "basemaps/BaseMapBrowser.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace quarn {

class FolderList;
class ProjectionControls;
class Prompter;

class MapTargetDialog : public QDialog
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
    int SourceProjection() const;
    int TargetProjection() const;
    // Codes no entry carries throw QuarnError and change nothing.
    void setSourceProjection(int code);
    void setTargetProjection(int code);
    QString Datum() const;
    void setDatum(const QString &datum);
    int Result() const { return mResult; }
    // Cancel, Escape: Result 2.
    void reject() override;

    MapTargetValues values() const;

    FolderList *sourceFolder() const { return mSource; }
    FolderList *targetFolder() const { return mTarget; }
    QListWidget *sourceProjectionList() const;
    QListWidget *targetProjectionList() const;
    QListWidget *sourceFiles() const { return mFiles; }

private:
    void refreshFiles();

    Prompter &mPrompter;
    QWidget *mSourceFrame = nullptr;
    FolderList *mSource = nullptr;
    QListWidget *mFiles = nullptr;
    FolderList *mTarget = nullptr;
    std::unique_ptr<ProjectionControls> mProjections;
    int mResult = 1;
};

} // namespace quarn
