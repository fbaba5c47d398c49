#pragma once

// The dialog ReprojectMaps of Tools > "Reproject Maps...": the folder and its
// map files (several can be chosen), the State Plane datum and the old and
// new projection.  The dialog only moves values; the checks of OK and the
// reprojection itself are in basemaps/ReprojectMaps.h.

#include "basemaps/ReprojectMaps.h"
#include "basemaps/gui/ProjectionDialog.h"

class QListWidget;

namespace quarn {

class ReprojectMapsDialog : public ProjectionDialog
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
    void PopulateList();

    // The values of the controls, for the checks and the run.
    ReprojectMapsValues values() const;

    QListWidget *fileList() const { return mFiles; }
    FolderList *folderList() const { return mFolder; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ok();

    FolderList *mFolder = nullptr;
    QListWidget *mFiles = nullptr;
    QWidget *mPathFrame = nullptr;
};

} // namespace quarn
