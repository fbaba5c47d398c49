#pragma once

// Opening, creating, duplicating and closing project databases.
//
// ProjectLifecycle carries out the Project-menu operations on the main
// window's ProjectState.  It owns nothing: the main window owns the state, the
// Prompter, the busy box and the ProjectShell (menus, map, base maps, bound
// sources, dialogs), and calls these operations from its commands and at
// start-up and shut-down.  The database work goes to db/ (creation,
// compaction) and db/maintenance (upgrade, gradient and integrity checks).
//
// Every operation returns whether it reached its goal (a project open, a file
// created, a project closed); a refusal or failure has been shown to the user
// when it returns false.
//
// Changes that must not half-happen are made on a copy that replaces the
// original only when complete: a new database over an existing file, a
// duplicate over an existing file, and the compaction at close.

#include "app/project/ProjectShell.h"
#include "app/project/ProjectState.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace quarn {

class BusyBox;
class Prompter;

class ProjectLifecycle
{
public:
    ProjectLifecycle(ProjectState &state, Prompter &prompter, BusyBox &busy, ProjectShell &shell);

    // Opens InFileName, or asks for a file when it is empty.  IsNew: the file
    // was just created by the new-project command (the project settings
    // dialog is shown with the wizard's units); DuplicateDB: the file is a
    // copy of the previous project (its run files get a new base name).
    // A chosen file that does not exist is reported and the dialog shown
    // again; a given path that does not exist is reported once.
    bool FileOpenProject(const QString &InFileName, bool IsNew = false, bool DuplicateDB = false);
    bool FileNewProject();
    bool FileSaveAs();
    bool FileCloseProject();
    void CloseAll();
    bool FileProjectSettings();
    // Compacts the file through a complete copy; false when it stayed as it
    // was.  Reports nothing.
    bool CompactProjectDatabase(const QString &path);

    // The new-project steps after a path has been chosen: overwrite question,
    // wizard, creation, open.
    bool createProjectAt(const QString &path);

    // --- Seams for tests ----------------------------------------------------
    // The clock behind the generated run-file base name.
    void setClock(std::function<QDateTime()> clock) { mClock = std::move(clock); }
    // Called with the compacted copy's path before it replaces the original.
    void setCompactionHook(std::function<void(const QString &)> hook) { mCompactionHook = std::move(hook); }

    // A file the program must not write: no write permission bit is set, or
    // the process may not write it.  (Root may write any file, so the bits
    // are looked at too: a project marked read-only stays refused for it.)
    static bool isReadOnlyFile(const QString &path);

    // What a program stopped part-way leaves beside a project, by exact
    // name: the copy of a compaction (and its journal), of a Save As
    // (<project>.copy) and of a new project made over an existing file
    // (<project>.new); and beside the default-folders file of the project's
    // folder and of the configuration folder, its replacement (QUARN.def.new).
    // The open and the close remove them; nothing else is removed.
    static QStringList leftoverFiles(const QString &path);

    // Message texts and titles.
    static QString readOnlyTitle();
    static QString readOnlyText();
    static QString notProjectTitle();
    static QString notProjectText(const QString &path);
    static QString newFolderTitle();
    static QString newFolderText(const QString &path, bool missing);
    static QString damagedTitle();
    static QString damagedText(const QString &path);
    static QString folderDiffersText();
    static QString fileNotFoundTitle();
    static QString fileNotFoundText(const QString &path);
    static QString fileExistsTitle();
    static QString fileExistsText(const QString &path);
    static QString abortedTitle();
    static QString abortedText();
    static QString fileErrorTitle();
    static QString fileErrorText();
    static QString projectFilter();

private:
    enum class OpenOutcome { Opened, Ended, AskAgain };
    OpenOutcome openSteps(const QString &path, bool fromDialog, bool IsNew, bool DuplicateDB);
    void readModelView(Database &db, int baseMapCount);
    // Unbinds everything that works on the project's connection (bound
    // sources, the settings binding) and releases the connection.
    void releaseProject();

    ProjectState &mState;
    Prompter &mPrompter;
    BusyBox &mBusy;
    ProjectShell &mShell;
    std::function<QDateTime()> mClock;
    std::function<void(const QString &)> mCompactionHook;
};

} // namespace quarn
