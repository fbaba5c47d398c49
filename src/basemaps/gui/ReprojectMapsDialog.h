#pragma once

// The dialog ReprojectMaps of Tools > "Reproject Maps...": the folder and its
// map files (several can be chosen), the State Plane datum and the old and
// new projection.  The dialog only moves values; the checks of OK and the
// reprojection itself are in basemaps/ReprojectMaps.h.

#include "basemaps/ReprojectMaps.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace quarn {

class FolderList;
class ProjectionControls;
class Prompter;

class ReprojectMapsDialog : public QDialog
{
    Q_OBJECT
public:
    ReprojectMapsDialog(Prompter &prompter, QWidget *parent = nullptr);
    ~ReprojectMapsDialog() override;

    static QString title();

    void setSourceEnabled(bool enabled);
    QString SourcePath() const;
    // Shows folder, or the program folder when it cannot be shown.
    void setSourcePath(const QString &folder);
    QString Datum() const;
    void setDatum(const QString &datum);
    int SourceProjection() const;
    int TargetProjection() const;
    // A code that no entry carries throws QuarnError and changes nothing.
    void setSourceProjection(int code);
    void setTargetProjection(int code);
    int Result() const { return mResult; }
    // Cancel, Escape: Result 2.
    void reject() override;
    void PopulateList();

    // The values of the controls, for the checks and the run.
    ReprojectMapsValues values() const;

    QListWidget *fileList() const { return mFiles; }
    QListWidget *sourceProjectionList() const;
    QListWidget *targetProjectionList() const;
    FolderList *folderList() const { return mFolder; }

private:
    void ok();

    Prompter &mPrompter;
    FolderList *mFolder = nullptr;
    QListWidget *mFiles = nullptr;
    std::unique_ptr<ProjectionControls> mProjections;
    QWidget *mPathFrame = nullptr;
    int mResult = 1;
};

} // namespace quarn
