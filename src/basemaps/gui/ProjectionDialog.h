#pragma once

// What the reprojection dialog and the map-copying dialog share around their
// projection choice: the fixed dialog frame (title, no close box, modal), the
// datum and the old and new projection read and set through
// ProjectionControls, the OK and Cancel row, and Result (1 after OK, 2 after
// Cancel or Escape).  Each dialog lays out its folders and the controls in
// its own way and checks OK's values itself.

#include <QDialog>

#include <memory>

class QBoxLayout;
class QListWidget;
class QPushButton;

namespace quarn {

class FolderList;
class ProjectionControls;
class Prompter;

class ProjectionDialog : public QDialog
{
    Q_OBJECT
public:
    ~ProjectionDialog() override;

    int SourceProjection() const;
    int TargetProjection() const;
    // A code that no entry carries throws QuarnError and changes nothing.
    void setSourceProjection(int code);
    void setTargetProjection(int code);
    QString Datum() const;
    void setDatum(const QString &datum);
    int Result() const { return mResult; }
    // Cancel, Escape: Result 2.
    void reject() override;

    QListWidget *sourceProjectionList() const;
    QListWidget *targetProjectionList() const;

protected:
    ProjectionDialog(Prompter &prompter, const QString &title, QWidget *parent);

    // Makes the controls: the datum frame titled datumTitle, every control a
    // child of frame.  Called once, by the constructor of the dialog.
    ProjectionControls &makeProjections(const QString &datumTitle, QWidget *frame);
    ProjectionControls &projections() const { return *mProjections; }

    // The OK (default) and Cancel row, right-aligned, added to layout; Cancel
    // rejects.  Returns OK for the dialog's own checks.
    QPushButton *addOkCancel(QBoxLayout *layout);
    // OK passed its checks: Result 1, hidden, accepted.
    void acceptChecked();

    // Shows folder in list, or the program folder when it cannot be shown.
    static void showFolder(FolderList &list, const QString &folder);

    Prompter &mPrompter;

private:
    std::unique_ptr<ProjectionControls> mProjections;
    int mResult = 1;
};

} // namespace quarn
