#pragma once

// The project settings: the binding to the open project database and the
// values of the "Project Settings" dialog (description, run-file base name and
// folder, unit captions).  It works on the open project's connection, which
// the program state owns; dbName() is that connection's file.  The dialog in
// gui/ only moves these values to and from its controls; closing a project
// discards the object (unbinding the project).

#include <QString>

namespace quarn {

class Database;
class Prompter;

class ProjectSettings
{
public:
    enum Result { Empty = 0, Ok = 1, Cancelled = 2, NoBaseMaps = -1 };

    static QString initialCaption();
    static QString notAccessibleTitle();
    static QString notAccessibleText();
    static QString missingBaseMapTitle();
    static QString missingBaseMapText(const QString &mapName);
    // Ok with a run-file folder that does not exist.
    static QString badFolderTitle();
    static QString badFolderText(const QString &folder);

    QString dbName() const;
    Database *database() const { return mDb; }
    // Binds the project database: relocates base-map files that have moved
    // (asking the user), reads base name and run-file folder, sets result()
    // to Ok when the project lists base maps and NoBaseMaps otherwise.
    // Failures of the binding itself reach the caller as QuarnError.
    // currentFolder stands for the run-file folder "-1" and for a folder that
    // no longer exists.
    void setDBName(Database &db, Prompter &prompter, const QString &currentFolder);

    int result() const { return mResult; }
    bool reload() const { return mReload; }
    void setReload(bool reload) { mReload = reload; }
    bool mustRedraw() const { return mMustRedraw; }
    void setMustRedraw(bool redraw) { mMustRedraw = redraw; }

    QString description() const { return mDescription; }
    void setDescription(const QString &text) { mDescription = text.left(255); }
    QString baseName() const { return mBaseName; }
    void setBaseName(const QString &name) { mBaseName = name; }
    // The run-file folder, ending in "/".
    QString basePath() const { return mBasePath; }
    void setBasePath(const QString &folder);

    // Unit captions "Meters" or "Feet".
    QString compUnits() const { return mCompUnits; }
    QString mapUnits() const { return mMapUnits; }
    void setModelCompUnits(bool meters) { mCompUnits = unitCaption(meters); }
    void setModelMapUnits(bool meters) { mMapUnits = unitCaption(meters); }
    static QString unitCaption(bool meters);

    QString caption() const { return mCaption; }
    void setCaption(const QString &caption) { mCaption = caption; }
    bool cancelEnabled() const { return mCancelEnabled; }
    void setCancelEnabled(bool enabled) { mCancelEnabled = enabled; }

    // Ok: trims the base name, refuses a bad one ("Bad file name", returns
    // false, the dialog stays open), stores description, base name and folder
    // in the Project row in one transaction and sets result() to Ok.  A
    // failure to write shows the standard failure box and returns false with
    // nothing stored.  A run-file folder that does not exist is refused
    // ("Bad Entry") the same way.
    bool ok(Prompter &prompter);
    // Cancel: result() Cancelled, the controls back to the stored row.
    void cancel();

    // The unit change was applied from this dialog; the caller invalidates
    // the solution.
    bool unitsChanged() const { return mUnitsChanged; }
    void setUnitsChanged(bool changed) { mUnitsChanged = changed; }

private:
    void readProjectRow(Prompter *prompter, const QString &currentFolder);
    void relocateBaseMaps(Prompter &prompter);

    Database *mDb = nullptr;
    int mResult = Empty;
    bool mReload = false;
    bool mMustRedraw = false;
    QString mDescription = QStringLiteral(" ");
    QString mBaseName = QStringLiteral("basefile");
    QString mBasePath;
    QString mCompUnits;
    QString mMapUnits;
    QString mCaption = initialCaption();
    bool mCancelEnabled = true;
    bool mUnitsChanged = false;
    QString mCurrentFolder;
};

} // namespace quarn
