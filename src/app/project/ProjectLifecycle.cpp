#include "app/project/ProjectLifecycle.h"

#include "app/project/SetRecovery.h"

#include "platform/DefaultFolders.h"
#include "solver/run/RunBaseName.h"
#include "base/FailureReport.h"
#include "base/FileReplace.h"
#include "base/PathHelpers.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "db/maintenance/CheckGradient.h"
#include "db/LookupIndexes.h"
#include "base/BusyScope.h"
#include "db/maintenance/DbIntegrity.h"
#include "db/maintenance/DbUpdate.h"
#include "platform/ProgramFolder.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace quarn {

namespace {

QString absolutePath(const QString &path)
{
    return QFileInfo(path).isAbsolute() ? path : QDir::current().absoluteFilePath(path);
}

// A name typed without an extension receives ".qrn", as the dialogs did.
QString withProjectExtension(const QString &path)
{
    return getExtensionFromFile(path).isEmpty() && !path.endsWith(QLatin1Char('.'))
        ? path + QStringLiteral(".qrn")
        : path;
}

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// A temporary name beside target, not in use.
QString siblingTemporary(const QString &target, const QString &suffix)
{
    QString temp = target + suffix;
    QFile::remove(temp);
    return temp;
}

QString copyOf(const QString &target)
{
    return target + QStringLiteral(".copy");
}

void removeLeftovers(const QString &path)
{
    for (const QString &leftover : ProjectLifecycle::leftoverFiles(path))
        QFile::remove(leftover);
}

} // namespace

ProjectLifecycle::ProjectLifecycle(ProjectState &state, Prompter &prompter, BusyBox &busy, ProjectShell &shell)
    : mState(state), mPrompter(prompter), mBusy(busy), mShell(shell),
      mClock([] { return QDateTime::currentDateTime(); })
{
}

// --- Texts --------------------------------------------------------------------

QString ProjectLifecycle::readOnlyTitle() { return QStringLiteral("File is Read-only!"); }
QString ProjectLifecycle::readOnlyText()
{
    return QStringLiteral("Could not open project. The specified project database\r"
                          "is read-only. You must disable the read-only attribute of\r"
                          "the project file before before opening this project.");
}
QString ProjectLifecycle::notProjectTitle() { return QStringLiteral("Not a Project Database"); }
QString ProjectLifecycle::notProjectText(const QString &path)
{
    return path + QStringLiteral("\ris not a QUARN project database.  It cannot be opened or updated.");
}
QString ProjectLifecycle::damagedTitle() { return QStringLiteral("Damaged Project Database"); }
QString ProjectLifecycle::damagedText(const QString &path)
{
    return path + QStringLiteral("\ris damaged: parts of the file cannot be read.  It cannot be opened.");
}
QString ProjectLifecycle::folderDiffersText()
{
    return QStringLiteral("Your Project File and your Intermediate Model Files are not set in the same place!\r"
                          "This may cause problems. Would you like QUARN to set your Intermediate Model File "
                          "path to your project path?");
}
QString ProjectLifecycle::fileNotFoundTitle() { return QStringLiteral("Open"); }
QString ProjectLifecycle::fileNotFoundText(const QString &path)
{
    return path + QStringLiteral("\rFile Not Found.\rPlease verify the correct file name was given.");
}
QString ProjectLifecycle::fileExistsTitle() { return QStringLiteral("File Exists"); }
QString ProjectLifecycle::fileExistsText(const QString &path)
{
    return path + QStringLiteral(" already exists -- should I overwrite it?");
}
QString ProjectLifecycle::abortedTitle() { return QStringLiteral("Aborted"); }
QString ProjectLifecycle::abortedText() { return QStringLiteral("New file creation aborted"); }
QString ProjectLifecycle::newFolderTitle() { return QStringLiteral("Create New Project Database"); }
QString ProjectLifecycle::newFolderText(const QString &path, bool missing)
{
    const QString folder = QFileInfo(path).absolutePath();
    return QStringLiteral("Cannot create the project database\r") + path + QStringLiteral("\rThe folder ") + folder
        + (missing ? QStringLiteral(" does not exist.") : QStringLiteral(" is not writable."));
}
QString ProjectLifecycle::fileErrorTitle() { return QStringLiteral("File Error"); }
QString ProjectLifecycle::fileErrorText()
{
    return QStringLiteral("Cannot remove the previous project database\rPlease exit QUARN and try again");
}
QString ProjectLifecycle::projectFilter() { return QStringLiteral("Project Database Files (*.qrn)|*.qrn"); }

QStringList ProjectLifecycle::leftoverFiles(const QString &path)
{
    QStringList files = Database::compactionFiles(path);
    files << copyOf(path) << replacementOf(path);
    QStringList settingsFolders{configurationFolder(), GetPathFromFile(path)};
    settingsFolders.removeDuplicates();
    for (const QString &folder : settingsFolders) {
        const QString slash = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
        files << replacementOf(folder + slash + defaultFoldersFileName());
    }
    return files;
}

bool ProjectLifecycle::isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(info.permissions() & write) || !info.isWritable();
}

// --- Open ---------------------------------------------------------------------

bool ProjectLifecycle::FileOpenProject(const QString &InFileName, bool IsNew, bool DuplicateDB)
{
    for (;;) {
        mState.BBMMapChange = true;
        DefaultDirectoryRequest request;
        request.DefEntry = openProjectPathEntry();
        DefaultDirectories(request, true, mState.ProjectFolder, QDir::currentPath());
        mState.MouseDisabled = true;

        QString path = InFileName;
        const bool fromDialog = path.isEmpty();
        if (fromDialog) {
            FileDialogRequest dialog;
            dialog.title = QStringLiteral("Open Project Database");
            dialog.startFolder = request.DefaultDir;
            dialog.filter = projectFilter();
            dialog.defaultExtension = QStringLiteral("qrn");
            // A typed name of no file gets this operation's own box, then
            // the dialog again.
            dialog.mustExist = false;
            path = mPrompter.openFile(dialog);
            if (path.isEmpty()) {
                mState.MouseDisabled = false;
                return false;
            }
            mShell.resetHypsographyLabels();
            if (mState.ProjectIsOpen)
                FileCloseProject();
            request.ReadNotWrite = false;
            DefaultDirectories(request, true, mState.ProjectFolder, GetPathFromFile(absolutePath(path)));
        }
        const OpenOutcome outcome = openSteps(absolutePath(path), fromDialog, IsNew, DuplicateDB);
        if (outcome == OpenOutcome::AskAgain)
            continue;
        return outcome == OpenOutcome::Opened;
    }
}

ProjectLifecycle::OpenOutcome ProjectLifecycle::openSteps(const QString &path, bool fromDialog, bool IsNew,
                                                          bool DuplicateDB)
{
    try {
        mState.ProjectFolder = GetPathFromFile(path);
        DefaultDirectoryRequest record;
        record.ReadNotWrite = false;
        record.DefEntry = openProjectPathEntry();
        DefaultDirectories(record, false, mState.ProjectFolder, mState.ProjectFolder);

        if (!QFileInfo(path).isFile()) {
            mPrompter.message(fileNotFoundText(path), MsgButtons::Ok, MsgIcon::Exclamation, fileNotFoundTitle());
            return fromDialog ? OpenOutcome::AskAgain : OpenOutcome::Ended;
        }
        if (isReadOnlyFile(path)) {
            mPrompter.message(readOnlyText(), MsgButtons::Ok, MsgIcon::Exclamation, readOnlyTitle());
            return OpenOutcome::Ended;
        }

        // The file's checks and its first reading take a second on a large
        // project: the box says so until the first question or box of the
        // open (the steps after it show their own).
        BusyScope opening(mBusy, QStringLiteral("Opening Project..."));
        // What an interrupted compaction, Save As, new project or settings
        // write left beside the project.
        removeLeftovers(path);
        // A file of another kind is refused before anything reads or writes
        // it: it must never be taken for an old project and "upgraded".  A
        // damaged one is refused before anything is written to it.  A write
        // cut short by a crash is rolled back here first.
        switch (Database::examine(path)) {
        case Database::FileKind::Foreign:
            opening.hide();
            mPrompter.message(notProjectText(path), MsgButtons::Ok, MsgIcon::Critical, notProjectTitle());
            return OpenOutcome::Ended;
        case Database::FileKind::Damaged:
            opening.hide();
            mPrompter.message(damagedText(path), MsgButtons::Ok, MsgIcon::Critical, damagedTitle());
            return OpenOutcome::Ended;
        case Database::FileKind::Project:
            break;
        }
        // The project's one connection, from here to the close.  Any way out
        // before the open completes releases it again.
        mState.setDatabase(std::make_unique<Database>(Database::open(path)));
        struct ReleaseUnlessOpened
        {
            ProjectLifecycle &lifecycle;
            bool opened = false;
            ~ReleaseUnlessOpened()
            {
                if (!opened)
                    lifecycle.releaseProject();
            }
        } release{*this};
        Database &db = *mState.database;
        switch (DBCheckVersion(db, mPrompter, mBusy)) {
        case VersionCheck::NotProject:
            opening.hide();
            mPrompter.message(notProjectText(path), MsgButtons::Ok, MsgIcon::Critical, notProjectTitle());
            return OpenOutcome::Ended;
        case VersionCheck::Refused: return OpenOutcome::Ended;
        case VersionCheck::Current: break;
        }
        // Projects made before the program kept its lookup indexes get them now.
        ensureProjectLookupIndexes(db);
        opening.hide();

        ProjectSettings &settings = mState.settings();
        // The project folder stands in for the current folder the classic
        // dialogs left behind.
        settings.setDBName(db, mPrompter, mState.ProjectFolder);

        const QString generated = generateRunBaseName(mClock());
        if (DuplicateDB)
            settings.setBaseName(generated);
        if (settings.result() != ProjectSettings::Ok && IsNew) {
            settings.setModelCompUnits(mState.wizard.computeMeters);
            settings.setModelMapUnits(mState.wizard.basemapMeters);
            settings.setBaseName(generated);
            settings.setCancelEnabled(false);
            mShell.showProjectSettings(settings, mPrompter, true);
            settings.setCancelEnabled(true);
        }

        // The run-file folder is checked against the project folder.
        {
            const QString stored = db.scalar(QStringLiteral("select QuarnBasePath from Project")).toString();
            const QString folder = mState.ProjectFolder;
            const bool differ = stored.endsWith(QLatin1Char('/'))
                ? stored != folder
                : (stored != folder && stored != withoutTrailingSlash(folder));
            if (differ
                && mPrompter.message(folderDiffersText(), MsgButtons::YesNo, MsgIcon::Question, QString())
                    == MsgAnswer::Yes) {
                db.execute(QStringLiteral("update Project set QuarnBasePath = ?"), {withoutTrailingSlash(folder)});
                settings.setBasePath(folder);
            }
        }

        const int baseMaps = mShell.loadBaseMaps(mState);
        mShell.loadDataControls();
        mShell.setUpLayers();
        mShell.elemTurnOffSelection();
        readModelView(db, baseMaps);

        {
            const int domains = db.scalar(QStringLiteral("select count(*) from Domains")).toInt();
            const int farField =
                db.scalar(QStringLiteral("select count(*) from Domains where FarFieldBoundary <> 0")).toInt();
            mShell.setHydrologicUnitMenus(domains > 0, farField > 0, domains - farField > 0);
        }

        mState.ProjectIsOpen = true;
        mShell.turnOnMenus();
        mShell.viewGraphicsInit();
        mShell.zoomActions(0);
        mState.MouseDisabled = false;
        mShell.loadInspector();

        // A fresh solution state for the project; the run limit the window
        // set and a "don't ask again" of the iterations prompt last for the
        // whole program run.
        const int solverTimeoutMs = mState.solver.solverTimeoutMs;
        const bool showIterations = mState.solver.write.showIterations;
        mState.solver = SolverSession{};
        mState.solver.solverTimeoutMs = solverTimeoutMs;
        mState.solver.write.showIterations = showIterations;
        mState.solver.write.database = &db;
        mState.setRunFiles(settings.basePath(), settings.baseName());
        // A set of files whose write stopped part-way in the run folder (the
        // MODFLOW options' first output folder) or the project's folder (the
        // exports' first) is finished or undone before anything reads it.  A
        // MODFLOW set that cannot be is reported in a box naming the folder
        // and the file, since the folder then holds a mixed set, and the open
        // goes on: the project itself is whole, and the plan stays for the
        // next open or write to try again.
        trapFailures(mPrompter, QStringLiteral("FileOpenProject"), FailureForm::Long,
                     [&] { recoverSetsIn({settings.basePath(), mState.ProjectFolder}, mPrompter); });
        mShell.solutionItemsOff();
        mState.ElevationTicSpacing = 1;

        mState.caption = path + QStringLiteral(" - ") + mState.VersionCaption;
        mShell.setCaption(mState.caption);
        settings.setCaption(path + QStringLiteral(" - Project Settings"));

        mShell.setStatus(QStringLiteral("Select"), QStringLiteral("Click mouse button to select element"));
        mShell.setUpToolbar();
        CheckGradient(db, mPrompter, [this](qint32 pid) { mShell.highlightLinesink(pid); });
        release.opened = true;
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        QuarnErrorAnalysis(mPrompter, error.number(), QStringLiteral("FileOpenProject"));
        return OpenOutcome::Ended;
    }
    mShell.guiOptionsInit();
    DBIntegrity(*mState.database, mPrompter, mBusy);
    mShell.projectOpened();
    return OpenOutcome::Opened;
}

void ProjectLifecycle::readModelView(Database &db, int baseMapCount)
{
    Recordset rs = db.openRecordset(QStringLiteral(
        "select BasemapMeters, WINDOWX1, WINDOWX2, WINDOWY1, WINDOWY2, MARGINLeft, MARGINRight, MARGINTop, "
        "MARGINBottom, MARGINDrawBox, EDITGRIDShow, EDITGRIDSnap, EDITGRIDSpacing from Model"));
    if (rs.isEof())
        throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
    auto num = [&](int i) { return rs.value(i).toDouble(); };
    auto flag = [&](int i) { return rs.value(i).toInt() != 0; };

    mState.MapUnitSuffix = flag(0) ? QStringLiteral(" m") : QStringLiteral(" ft");
    WorldWindow saved;
    saved.X1 = num(1);
    saved.X2 = num(2);
    saved.Y1 = num(3);
    saved.Y2 = num(4);
    mState.ViewWindow = saved;
    const bool windowValid = saved.X1 < saved.X2;
    if (baseMapCount > 0) {
        if (!windowValid)
            mState.ViewWindow = mState.ModelExtents;
        mShell.modelCheckExtents(mState);
    } else if (!windowValid) {
        mState.ViewWindow = WorldWindow{-100, 100, 100, -100}; // left, right, top, bottom
        mState.ModelExtents = mState.ViewWindow;
    } else {
        mState.ModelExtents = mState.ViewWindow;
        mShell.modelCheckExtents(mState);
    }

    mState.printMargins = PrintMargins{num(5), num(6), num(7), num(8)};
    mState.printDrawBox = rs.value(9).toInt();
    mState.editorGrid.show = flag(10);
    mState.editorGrid.snap = flag(11);
    mState.editorGrid.spacing = num(12);
    if (mState.editorGrid.spacing == 0) {
        // An unset spacing becomes a tenth of the window's order of magnitude.
        // A window without width has no magnitude; the schema default is kept.
        const double width = mState.ModelExtents.X2 - mState.ModelExtents.X1;
        mState.editorGrid.spacing = width > 0 ? std::pow(10.0, std::floor(std::log10(width)) - 1) : 10.0;
    }
}

void ProjectLifecycle::releaseProject()
{
    if (!mState.database)
        return;
    mShell.closeDataSources();
    mState.projectSettings.reset();
    mState.releaseDatabase();
}

// --- Close --------------------------------------------------------------------

bool ProjectLifecycle::FileCloseProject()
{
    return trapFailures(mPrompter, QStringLiteral("FileCloseProject"), FailureForm::Long, [&] {
        // A valid solution is offered for invalidation ("Model Changed!"):
        // by the coupling grid's removal where the window has one, else here.
        if (!mShell.unloadCouplingGrid())
            mShell.invalidateSolution(mState, mPrompter, true, true);
        mShell.elemTurnOffSelection();
        CloseAll();
        mState.clearSolutionFlags();
        mShell.turnOffMenus();
        mShell.setUpToolbar();
        mShell.unloadInspector();
        mState.caption = mState.VersionCaption;
        mShell.setCaption(mState.caption);
        mShell.closeProjectMenus();
        mState.ProjectFolder = configurationFolder();
        mState.solver.write.modelAvgHead = 0;
    });
}

void ProjectLifecycle::CloseAll()
{
    trapFailures(mPrompter, QStringLiteral("CloseAll"), FailureForm::Long, [&] {
        const QString dbName = mState.dbName();
        if (mState.ProjectIsOpen) {
            mState.ProjectIsOpen = false;
            mShell.zoomActions(0);
            mShell.unloadProjectDialogs();
            mState.projectSettings.reset();
            mShell.closeDataSources();
        }
        mShell.closeAllEveryCase();
        mState.caption = mState.VersionCaption;
        mShell.setCaption(mState.caption);
        // Compaction replaces the file: no connection may hold it open.
        releaseProject();
        CompactProjectDatabase(dbName);
        if (!dbName.isEmpty())
            removeLeftovers(dbName);
    });
}

bool ProjectLifecycle::CompactProjectDatabase(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The compaction itself first removes what an earlier, interrupted one
    // left behind.
    try {
        Database::compact(path, mCompactionHook);
        return true;
    } catch (...) {
        return false;
    }
}

// --- New and duplicate -------------------------------------------------------------

bool ProjectLifecycle::FileNewProject()
{
    mState.MouseDisabled = true;
    DefaultDirectoryRequest request;
    request.DefEntry = openProjectPathEntry();
    DefaultDirectories(request, true, mState.ProjectFolder, QDir::currentPath());

    FileDialogRequest dialog;
    dialog.title = QStringLiteral("Create New Project Database");
    dialog.startFolder = request.DefaultDir;
    dialog.filter = projectFilter();
    dialog.defaultExtension = QStringLiteral("qrn");
    dialog.overwritePrompt = false; // asked below, in the program's own words
    const QString chosen = mPrompter.saveFile(dialog);
    if (chosen.isEmpty()) {
        mState.MouseDisabled = false;
        return false;
    }
    const QString path = withProjectExtension(absolutePath(chosen));
    request.ReadNotWrite = false;
    DefaultDirectories(request, true, mState.ProjectFolder, GetPathFromFile(path));
    return createProjectAt(path);
}

bool ProjectLifecycle::createProjectAt(const QString &path)
{
    mState.MouseDisabled = true;
    // A folder that cannot take the file is named before anything else is
    // asked or closed.
    const FolderState folder = folderStateOf(path);
    if (folder != FolderState::Writable) {
        mPrompter.message(newFolderText(path, folder == FolderState::Missing), MsgButtons::Ok, MsgIcon::Exclamation,
                          newFolderTitle());
        mState.MouseDisabled = false;
        return false;
    }
    const bool replace = QFileInfo::exists(path);
    if (replace
        && mPrompter.message(fileExistsText(path), MsgButtons::OkCancel, MsgIcon::Exclamation, fileExistsTitle())
            != MsgAnswer::Ok) {
        mPrompter.message(abortedText(), MsgButtons::Ok, MsgIcon::Information, abortedTitle());
        mState.MouseDisabled = false;
        return false;
    }
    if (mState.ProjectIsOpen)
        FileCloseProject();

    mShell.showNewDatabaseWizard(mState.wizard);
    if (mState.wizard.result == NewDatabaseWizardValues::Abort) {
        // The existing file is kept: nothing was deleted before the user
        // confirmed the wizard.
        mState.MouseDisabled = false;
        return false;
    }

    NewDatabaseSettings settings = mState.wizard.settings();
    // Run files beside the project, where the classic dialogs' current folder was.
    settings.currentFolder = withoutTrailingSlash(GetPathFromFile(path));
    // Over an existing file the new database is built under another name and
    // takes the old one's place only when complete.
    const QString target = replace ? siblingTemporary(replacementOf(path), QString()) : path;
    if (!DBNewDatabase(target, settings, mPrompter)) {
        mState.MouseDisabled = false;
        return false;
    }
    if (replace && !replaceFileWith(target, path)) {
        QFile::remove(target);
        mPrompter.message(fileErrorText(), MsgButtons::Ok, MsgIcon::Exclamation, fileErrorTitle());
        mState.MouseDisabled = false;
        return false;
    }
    const bool opened = FileOpenProject(path, true, false);
    mShell.setUpToolbar();
    return opened;
}

bool ProjectLifecycle::FileSaveAs()
{
    mState.MouseDisabled = true;
    const QString current = mState.dbName();
    FileDialogRequest dialog;
    dialog.title = QStringLiteral("Save As");
    dialog.startFolder = GetPathFromFile(current);
    dialog.filter = projectFilter();
    dialog.defaultExtension = QStringLiteral("qrn");
    dialog.overwritePrompt = false;
    const QString chosen = current.isEmpty() ? QString() : mPrompter.saveFile(dialog);
    if (chosen.isEmpty()) {
        mState.MouseDisabled = false;
        return false;
    }
    const QString path = withProjectExtension(absolutePath(chosen));
    if (QFileInfo::exists(path)) {
        if (mPrompter.message(fileExistsText(path), MsgButtons::OkCancel, MsgIcon::Exclamation, fileExistsTitle())
            != MsgAnswer::Ok) {
            mPrompter.message(abortedText(), MsgButtons::Ok, MsgIcon::Information, abortedTitle());
            mState.MouseDisabled = false;
            return false;
        }
        // The open project's own file is never replaced: it is the file the
        // copy would be made from.  The refusal is the one a file that cannot
        // be replaced gets, and the project stays open and unchanged.  What
        // would keep another file from being replaced is found out now,
        // before the project is closed; it is replaced only once the copy is
        // complete (below).
        if (sameFile(path, current) || !canReplaceFile(path)) {
            mPrompter.message(fileErrorText(), MsgButtons::Ok, MsgIcon::Exclamation, fileErrorTitle());
            mState.MouseDisabled = false;
            return false;
        }
    }
    FileCloseProject();
    const bool copied = trapFailures(mPrompter, QStringLiteral("FileSaveAs"), FailureForm::Long, [&] {
        // Copied under a temporary name and renamed over the target when
        // complete: whatever stops the program, the target's name holds the
        // old file or the whole copy.
        const QString temp = siblingTemporary(copyOf(path), QString());
        if (!QFile::copy(current, temp)) {
            QFile::remove(temp);
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        }
        if (!replaceFileWith(temp, path)) {
            QFile::remove(temp);
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        }
    });
    if (!copied) {
        // The duplicate failed after the project was closed: the project the
        // user was working on is opened again, as it was.
        FileOpenProject(current);
        mState.MouseDisabled = false;
        return false;
    }
    const bool opened = FileOpenProject(path, false, true);
    mShell.setUpToolbar();
    return opened;
}

// --- Project settings ----------------------------------------------------------------

bool ProjectLifecycle::FileProjectSettings()
{
    return trapFailures(mPrompter, QStringLiteral("FileProjectSettings"), FailureForm::Long, [&] {
        ProjectSettings &settings = mState.settings();
        const UnitChangeValues units = readProjectUnits(openProject(mState.database.get()));
        settings.setModelCompUnits(units.computeMeters);
        settings.setModelMapUnits(units.basemapMeters);
        const QString noteName = mState.solutionName();
        const QString notePath = mState.solutionPath();
        settings.setUnitsChanged(false);
        mShell.showProjectSettings(settings, mPrompter, false);
        if (settings.unitsChanged()) {
            // Every stored result was computed in the old units.
            mState.clearSolutionFlags();
            mState.solver.write.solutionTime = 0;
            mShell.solutionItemsOff();
            settings.setUnitsChanged(false);
        }
        if (settings.result() != ProjectSettings::Ok)
            return;
        if (settings.baseName() != noteName || settings.basePath() != notePath)
            mState.clearSolutionFlags();
        mState.setRunFiles(settings.basePath(), settings.baseName());
        if (settings.reload()) {
            mState.ViewWindow = mState.ModelExtents;
            const WorldWindow keep = mState.ViewWindow;
            mShell.loadBaseMaps(mState);
            mState.ViewWindow = keep;
            mShell.loadDataControls();
            // The time tick marks the user shows stay shown: they go with the
            // path lines, which the redraw draws only while they are valid.
            mShell.setUpLayers(true);
            // The map goes to the new extents by a redraw rather than the
            // zoom command: a base map added or removed changes no result, so
            // the run's grid, contours and path lines stay current (the
            // Surfer grid export among them), which every zoom command clears.
            mShell.modelCheckExtents(mState);
            mState.ViewWindow = mState.ModelExtents;
            mShell.zoomActions(0);
        } else {
            mShell.loadDataControls();
            mShell.setUpLayers(true);
            mShell.zoomActions(0);
        }
    });
}

} // namespace quarn
