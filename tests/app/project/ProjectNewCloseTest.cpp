/*
 * Runs the New, Save As, Close and compact commands of a project against database files on disk
 * and checks what they leave there and in state. The boxes a command will show, with the answers
 * to give, are queued on prompter before the call, because the command asks while it runs;
 * allPlayed then tells whether the queued boxes were shown. The shell supplies the wizard's
 * outcome and records the calls made to it. Refusals and failures are proved by comparing a file's
 * bytes before and after, and by state still naming the project that was open.
 */
#include "LifecycleFixture.h"
#include "base/QuarnError.h"

#include <QFileInfo>

namespace quarn::test {
namespace {

using ProjectNewCloseTest = LifecycleTest;

// The failure box of a copy in Save As that could not be made.
void expectCopyFailure(ScriptedPrompter &prompter)
{
    // A missing target folder and a temporary name taken by a folder both end in this same text,
    // so one helper serves both tests. It queues the box and shows nothing itself, so it has to be
    // called before FileSaveAs and after the expectations for the boxes that come earlier.
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in FileSaveAs\r"
                                          "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                          "If the problem persists, contact the authors\r"
                                          "Path/File access error"));
}

// The wizard values are set on state before the command, then followed into the file and into the
// open settings. Just the computing unit is changed to feet, so the two units differ and a mix-up
// between them would fail the checks.
TEST_F(ProjectNewCloseTest, NewProjectIsCreatedWithTheWizardValuesAndOpened)
{
    // File names are appended to projectDir directly, so it has to end in a slash; dir.path() has
    // none and gets one in the tests that use it.
    const QString path = projectDir + QStringLiteral("new");
    state.wizard.description = QStringLiteral("Test basin");
    state.wizard.computeMeters = false;
    prompter.expectSaveFile(QStringLiteral("Create New Project Database"), path);
    ASSERT_TRUE(life.FileNewProject());
    const QString file = path + QStringLiteral(".qrn"); // a name without extension receives ".qrn"
    EXPECT_EQ(state.dbName(), file);
    EXPECT_EQ(state.settings().compUnits(), QStringLiteral("Feet"));
    EXPECT_EQ(state.settings().mapUnits(), QStringLiteral("Meters"));
    // This and the next two reads go to the file by its path, so they show what was stored and not
    // just what state holds in memory.
    EXPECT_EQ(scalar(file, QStringLiteral("select ComputeMeters from Model")).toInt(), 0);
    EXPECT_EQ(scalar(file, QStringLiteral("select Description from Project")).toString(), QStringLiteral("Test basin"));
    // The expected name is the one RunBaseNameTest gets for 28 November 2019, 23:59:59, so this
    // check depends on the date and time the fixture gives the command.
    EXPECT_EQ(scalar(file, QStringLiteral("select QuarnBaseName from Project")).toString(), QStringLiteral("bs19n59t"));
    EXPECT_FALSE(state.MouseDisabled);
}

// A folder that cannot take the new file is named, with the reason, before
// anything else is asked; the open project stays open.  The read-only folder
// is judged by its permission bits, which hold for root as well.
TEST_F(ProjectNewCloseTest, NewProjectInAFolderThatCannotTakeItIsRefused)
{
    const QString open = makeProject();
    openQuietly(open);
    const QString locked = dir.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and execute stay on, so the folder can still be entered and looked into; just writing
    // is taken away. That separates this case from the missing folder, which gets another reason
    // text.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    struct Case
    {
        QString folder;
        const char *reason;
    };
    // The reasons start with a blank because they are joined straight onto the folder name in the
    // message below.
    const Case cases[] = {{dir.path() + QStringLiteral("/no/such"), " does not exist."},
                          {locked, " is not writable."}};
    for (const Case &c : cases) {
        const QString file = c.folder + QStringLiteral("/model.qrn");
        prompter.expectSaveFile(QStringLiteral("Create New Project Database"), file);
        prompter.expectMessage(QStringLiteral("Create New Project Database"),
                               QStringLiteral("Cannot create the project database\r") + file
                                   + QStringLiteral("\rThe folder ") + c.folder + QLatin1String(c.reason),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(life.FileNewProject());
        // Checked inside the loop, so a box that was not shown is charged to the folder that
        // caused it and not to the next one.
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_TRUE(state.ProjectIsOpen);
        EXPECT_EQ(state.dbName(), open);
        EXPECT_FALSE(state.MouseDisabled);
        EXPECT_FALSE(QFile::exists(file));
    }
    // Covers both passes: the folder is judged before the wizard opens, so the user does not fill
    // in values for a file that cannot be made.
    EXPECT_FALSE(shell.calls.contains(QStringLiteral("wizard")));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ProjectNewCloseTest, CancelledDialogKeepsTheOpenProject)
{
    const QString path = makeProject();
    openQuietly(path);
    // The empty path stands for Cancel in the file dialog. No further box is queued, because a
    // cancelled dialog ends the command without a message.
    prompter.expectSaveFile(QStringLiteral("Create New Project Database"), QString());
    EXPECT_FALSE(life.FileNewProject());
    EXPECT_TRUE(state.ProjectIsOpen);
    EXPECT_FALSE(state.MouseDisabled);
}

// Declining takes two boxes: Cancel on the overwrite question, then a note that the creation was
// aborted. The second file is closed and the first one open, so the test can tell damage to the
// chosen target from loss of the current project.
TEST_F(ProjectNewCloseTest, OverwriteDeclinedLeavesFileAndProject)
{
    const QString path = makeProject();
    openQuietly(path);
    const QString other = makeProject(QStringLiteral("other.qrn"));
    const QByteArray before = bytes(other);
    prompter.expectSaveFile(QStringLiteral("Create New Project Database"), other);
    // The question is spelled out here, while other tests take it from fileExistsText; this
    // literal is what would catch a change in the wording.
    prompter.expectMessage(QStringLiteral("File Exists"), other + QStringLiteral(" already exists -- should I overwrite it?"),
                           MsgButtons::OkCancel, MsgIcon::Exclamation, MsgAnswer::Cancel);
    prompter.expectMessage(QStringLiteral("Aborted"), QStringLiteral("New file creation aborted"), MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_FALSE(life.FileNewProject());
    EXPECT_TRUE(state.ProjectIsOpen);
    EXPECT_EQ(bytes(other), before);
}

// The existing file is deleted only once the wizard has been confirmed.
TEST_F(ProjectNewCloseTest, WizardAbortKeepsTheExistingFile)
{
    // The project is made but not opened, so ProjectIsOpen being false at the end means that the
    // aborted New opened nothing.
    const QString path = makeProject();
    const QByteArray before = bytes(path);
    // The overwrite question is answered with OK and the wizard then aborts. A command that
    // deleted the file right after the OK would fail the byte comparison below.
    shell.wizardResult = NewDatabaseWizardValues::Abort;
    prompter.expectSaveFile(QStringLiteral("Create New Project Database"), path);
    prompter.expectMessage(QStringLiteral("File Exists"), ProjectLifecycle::fileExistsText(path), MsgAnswer::Ok);
    EXPECT_FALSE(life.FileNewProject());
    EXPECT_FALSE(state.ProjectIsOpen);
    EXPECT_EQ(bytes(path), before);
    EXPECT_FALSE(state.MouseDisabled);
}

// Unlike Save As, New may be pointed at the file that is open: the project has to be closed and
// its file replaced. The description 'old' marks the previous file, and finding the wizard's
// default text instead proves that the rows are new. No file ending in .new may stay in the
// folder.
TEST_F(ProjectNewCloseTest, NewOverTheOpenProjectReplacesIt)
{
    const QString path = makeProject();
    openQuietly(path);
    {
        // The inner scope ends this second connection before the command has to replace the file.
        Database db = Database::open(path);
        db.execute(QStringLiteral("update Project set Description = 'old'"));
    }
    prompter.expectSaveFile(QStringLiteral("Create New Project Database"), path);
    prompter.expectMessage(QStringLiteral("File Exists"), ProjectLifecycle::fileExistsText(path), MsgAnswer::Ok);
    ASSERT_TRUE(life.FileNewProject());
    EXPECT_EQ(scalar(path, QStringLiteral("select Description from Project")).toString(),
              QStringLiteral("New Quarn Project\r\n"));
    EXPECT_EQ(QDir(projectDir).entryList({QStringLiteral("*.new")}, QDir::Files).size(), 0);
}

TEST_F(ProjectNewCloseTest, DuplicateGetsItsOwnRunFileName)
{
    const QString path = makeProject();
    {
        // Written before the open, because the open takes the run name from this row; a later
        // update would not reach solutionName.
        Database db = Database::open(path);
        db.execute(QStringLiteral("update Project set QuarnBaseName = 'orig'"));
    }
    openQuietly(path);
    EXPECT_EQ(state.solutionName(), QStringLiteral("orig"));
    const QString copy = projectDir + QStringLiteral("copy.qrn");
    prompter.expectSaveFile(QStringLiteral("Save As"), copy);
    ASSERT_TRUE(life.FileSaveAs());
    // Record 0 is the Save As dialog, the first box of this test. It has to start in the folder of
    // the open project.
    EXPECT_EQ(prompter.records().at(0).file.startFolder, projectDir);
    EXPECT_EQ(state.dbName(), copy);
    // Run files are named from the run folder, solutionName and an extension. Original and copy
    // lie in the same folder here, so keeping "orig" would make both use the same files, such as
    // orig.SOL. The fresh name is therefore given in memory on opening the copy.
    EXPECT_EQ(state.solutionName(), QStringLiteral("bs19n59t"));
    // The row keeps the name it was copied with.
    EXPECT_EQ(scalar(copy, QStringLiteral("select QuarnBaseName from Project")).toString(), QStringLiteral("orig"));
}

// The same target is chosen twice, to go through both answers to the overwrite question. OK leads
// to the "File Error" box and Cancel to the "Aborted" box, and the closing checks cover the two
// attempts together.
TEST_F(ProjectNewCloseTest, DuplicateOntoItselfIsRefused)
{
    const QString path = makeProject();
    openQuietly(path);
    // Taken after the open, so that anything the open itself writes is not mistaken for a change
    // made by Save As.
    const QByteArray before = bytes(path);
    const QString exists = path + QStringLiteral(" already exists -- should I overwrite it?");
    // OK: the file cannot go while it is the open project.
    prompter.expectSaveFile(QStringLiteral("Save As"), path);
    prompter.expectMessage(QStringLiteral("File Exists"), exists, MsgButtons::OkCancel, MsgIcon::Exclamation,
                           MsgAnswer::Ok);
    prompter.expectMessage(QStringLiteral("File Error"),
                           QStringLiteral("Cannot remove the previous project database\rPlease exit QUARN and try again"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(life.FileSaveAs());
    // Cancel: the creation is aborted.
    prompter.expectSaveFile(QStringLiteral("Save As"), path);
    prompter.expectMessage(QStringLiteral("File Exists"), exists, MsgButtons::OkCancel, MsgIcon::Exclamation,
                           MsgAnswer::Cancel);
    prompter.expectMessage(QStringLiteral("Aborted"), QStringLiteral("New file creation aborted"), MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_FALSE(life.FileSaveAs());
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(state.ProjectIsOpen);
    EXPECT_EQ(state.dbName(), path);
    EXPECT_EQ(bytes(path), before);
    EXPECT_FALSE(state.MouseDisabled);
}

// The copy is made with the project closed, so a failure has to open it again before the command
// returns false. The checks look for the old path in state and for no part of a copy at the
// target.
TEST_F(ProjectNewCloseTest, FailedDuplicateReopensTheProject)
{
    const QString path = makeProject();
    openQuietly(path);
    // Nothing exists under this name, so no overwrite question is queued; the failure box follows
    // the file dialog directly.
    const QString target = dir.path() + QStringLiteral("/no/such/folder/copy.qrn");
    prompter.expectSaveFile(QStringLiteral("Save As"), target);
    expectCopyFailure(prompter);
    EXPECT_FALSE(life.FileSaveAs());
    EXPECT_TRUE(state.ProjectIsOpen);
    EXPECT_EQ(state.dbName(), path);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(state.MouseDisabled);
}

// Save As over an existing file: the file is replaced only by a complete
// copy.  A copy that cannot be made leaves the old file in place.
TEST_F(ProjectNewCloseTest, SaveAsOverAnExistingFileReplacesItOnlyWhenComplete)
{
    // The description 'mine' is what tells a copy of this project from the target's former
    // content, since both files come from makeProject.
    const QString path = makeProject();
    {
        Database db = Database::open(path);
        db.execute(QStringLiteral("update Project set Description = 'mine'"));
    }
    const QString target = makeProject(QStringLiteral("target.qrn"));
    // The target is not open at this point, so its bytes can change through the Save As alone.
    const QByteArray targetBefore = bytes(target);
    openQuietly(path);

    // The temporary name is taken by a folder: the copy fails.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral(".copy")));
    // The user agrees to overwrite and the copy fails afterwards. The old target has to survive
    // that agreement, which holds as long as it is not removed before the temporary copy is
    // complete.
    prompter.expectSaveFile(QStringLiteral("Save As"), target);
    prompter.expectMessage(QStringLiteral("File Exists"), ProjectLifecycle::fileExistsText(target), MsgAnswer::Ok);
    expectCopyFailure(prompter);
    EXPECT_FALSE(life.FileSaveAs());
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(bytes(target), targetBefore);
    EXPECT_EQ(state.dbName(), path);
    // Without this the second attempt would meet the same blocked temporary name and fail like the
    // first.
    ASSERT_TRUE(QDir(target + QStringLiteral(".copy")).removeRecursively());

    // Now it succeeds: the target holds the copy, no temporary is left.
    prompter.expectSaveFile(QStringLiteral("Save As"), target);
    prompter.expectMessage(QStringLiteral("File Exists"), ProjectLifecycle::fileExistsText(target), MsgAnswer::Ok);
    ASSERT_TRUE(life.FileSaveAs());
    EXPECT_EQ(state.dbName(), target);
    // Read through the connection that state holds, not by path, so it also proves that the
    // project now open is the copy.
    EXPECT_EQ(state.database->scalar(QStringLiteral("select Description from Project")).toString(),
              QStringLiteral("mine"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".copy")));
}

// A target that cannot be replaced is refused with "File Error" before the
// project is closed.
TEST_F(ProjectNewCloseTest, SaveAsOverAFolderIsRefusedBeforeTheClose)
{
    // A folder counts as an existing target, so the overwrite question still comes first. OK then
    // leads to "File Error" and not to the copy failure box, which is how this refusal differs
    // from a copy that was tried.
    const QString path = makeProject();
    openQuietly(path);
    const QString target = projectDir + QStringLiteral("folder.qrn");
    ASSERT_TRUE(QDir().mkpath(target));
    prompter.expectSaveFile(QStringLiteral("Save As"), target);
    prompter.expectMessage(QStringLiteral("File Exists"), ProjectLifecycle::fileExistsText(target), MsgAnswer::Ok);
    prompter.expectMessage(QStringLiteral("File Error"), ProjectLifecycle::fileErrorText(), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(life.FileSaveAs());
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(state.ProjectIsOpen);
    EXPECT_EQ(state.dbName(), path);
    EXPECT_TRUE(QFileInfo(target).isDir());
}

// Goes through both answers to the question that a close asks when a solution is valid. The
// solution flag is cleared in both cases; the answer decides just whether the run's files are
// deleted.
TEST_F(ProjectNewCloseTest, CloseWithAValidSolutionInvalidatesItAsEveryEditDoes)
{
    const QString path = makeProject();
    const QStringList extensions = {QStringLiteral(".SOL"), QStringLiteral(".DAT"), QStringLiteral(".XTR"),
                                    QStringLiteral(".PTH"), QStringLiteral(".CTR"), QStringLiteral(".GRD")};
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        // The close at the end of the first pass leaves no project, so the second pass has to open
        // it again and set the flags anew.
        openQuietly(path);
        state.solver.flags = SolutionState{true, true, true, true};
        state.solver.write.solutionTime = 30;
        for (const QString &extension : extensions) {
            // Creates empty files under the names a run would use. The files kept after the No are
            // opened again in the Yes pass, so both passes start with the full set.
            QFile run(projectDir + state.solutionName() + extension);
            ASSERT_TRUE(run.open(QIODevice::WriteOnly));
        }
        prompter.expectMessage(QStringLiteral("Model Changed!"),
                               QStringLiteral("This change may make the current solution inconsistent with your\r"
                                              "current element layout.  Do you want to remove the current solution\r"
                                              "results from view and invalidate the solution?  "),
                               MsgButtons::YesNo, MsgIcon::Information, answer);
        // Kept before the close, because afterwards state no longer describes this project.
        const QString name = state.solutionName();
        ASSERT_TRUE(life.FileCloseProject());
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_FALSE(state.ProjectIsOpen);
        EXPECT_FALSE(state.solver.flags.validSolution); // cleared by the close either way
        EXPECT_EQ(state.dbName(), QString());
        EXPECT_EQ(state.caption, QStringLiteral("QUARN 2"));
        // With No, dropped is false and the six files must exist; with Yes it is true and none of
        // them may.
        const bool dropped = answer == MsgAnswer::Yes;
        for (const QString &extension : extensions)
            EXPECT_EQ(QFile::exists(projectDir + name + extension), !dropped) << extension.toStdString();
    }
}

TEST_F(ProjectNewCloseTest, CloseCompactsAndLeavesNoCopy)
{
    const QString path = makeProject();
    openQuietly(path);
    // Left by a compaction, a Save As, a New or a settings write killed in
    // another program run while the project is open.
    const QStringList leftovers = ProjectLifecycle::leftoverFiles(path);
    // Stops the test if the list is not as long as expected; with an empty list the loops below
    // would check nothing.
    ASSERT_EQ(leftovers.size(), 6);
    for (const QString &file : leftovers) {
        // The strays are made after the open, so their removal can be put down to the close.
        QFile stray(file);
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(life.FileCloseProject());
    for (const QString &file : leftovers)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    // The pattern also finds files beside the database that leftoverFiles does not name, such as a
    // temporary under a new suffix.
    EXPECT_EQ(QDir(projectDir).entryList({QStringLiteral("model.qrn*")}, QDir::Files),
              QStringList{QStringLiteral("model.qrn")});
    // The compacted file has taken the place of the original, so it has to be recognised as a
    // database of this program again.
    EXPECT_TRUE(Database::isQuarnDatabase(path));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("closeDataSources")));
    // A second close has no project: no compaction, every-case steps only.
    shell.calls.clear();
    // A close with nothing open still returns true.
    ASSERT_TRUE(life.FileCloseProject());
    EXPECT_FALSE(shell.calls.contains(QStringLiteral("closeDataSources")));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("closeAllEveryCase")));
}

TEST_F(ProjectNewCloseTest, FailedCompactionLeavesTheProjectAsItWas)
{
    const QString path = makeProject();
    {
        Database db = Database::open(path);
        db.execute(QStringLiteral("update Project set Description = 'kept'"));
    }
    // The project is not open here; CompactProjectDatabase is called directly with the path and
    // works on the closed file.
    const QByteArray before = bytes(path);
    // The hook throws during the compaction. The error must not leave CompactProjectDatabase: it
    // becomes a false result, with the original bytes kept and no temporary file beside them.
    life.setCompactionHook([](const QString &) { throw quarn::QuarnError(61, QStringLiteral("Disk full")); });
    EXPECT_FALSE(life.CompactProjectDatabase(path));
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(QDir(projectDir).entryList({QStringLiteral("model.qrn*")}, QDir::Files),
              QStringList{QStringLiteral("model.qrn")});
    // An empty path gives false too, and no exception.
    EXPECT_FALSE(life.CompactProjectDatabase(QString()));
}

} // namespace
} // namespace quarn::test
