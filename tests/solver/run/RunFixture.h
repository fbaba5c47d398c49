/*
 * Gives each test a project, a session and a set of services, so that ModelRunQuarn can run
 * against real files and processes without a user interface. SetUp creates the database and wires
 * mServices to the members; a test then fills the model and writes the programs it needs before it
 * starts a run. The processes are real, started by QtProcessRunner, and leave their traces as
 * files in the solution folder. Calls to the host and the busy view are kept as text in call
 * order, so a test can compare a whole sequence at once.
 */
#pragma once

// A project in a temporary folder for the solver-run tests: the project
// database (made by DBNewDatabase, filled by SQL), a solution folder, and a
// program folder of its own that holds either small /bin/sh stand-ins for the
// solver and the contouring program or links to the real ones.

#include "ScriptedPrompter.h"

#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "base/BusyView.h"
#include "platform/ProgramFolder.h"
#include "platform/QtProcessRunner.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Stays in the global namespace, where QString is declared, because GoogleTest finds PrintTo by
// argument-dependent lookup. It makes failed comparisons show readable text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace quarn::test {

class RecordingBusy : public BusyView
{
public:
    void showBusy(const QString &text, int widthTwips) override
    {
        calls << QStringLiteral("show %1 %2").arg(text).arg(widthTwips);
    }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

// Records the calls and answers the two questions from continueAnswer and promptAnswer, which a
// test sets before the run. The list keeps growing, so a test with several runs clears it between
// them.
class RecordingHost : public SolverRunHost
{
public:
    bool continueSolveDialog() override
    {
        calls << QStringLiteral("continue dialog");
        return continueAnswer;
    }
    int solvePrompt() override
    {
        calls << QStringLiteral("solve prompt");
        return promptAnswer;
    }
    void clearMouseMode() override { calls << QStringLiteral("select mode"); }
    // The bool is formatted as a number, so the expected text is "redraw 1" or "redraw 0".
    void redraw(bool message) override { calls << QStringLiteral("redraw %1").arg(message); }
    // Keeps the file name only, because the temporary folder differs from run to run.
    void openTextViewer(const QString &path) override { calls << QStringLiteral("view ") + QFileInfo(path).fileName(); }
    void setNote(const QString &text) override { calls << QStringLiteral("note '%1'").arg(text); }
    void resetSearchWindow() override { calls << QStringLiteral("search reset"); }
    void readCouplingLeakages() override { calls << QStringLiteral("leakages"); }

    QStringList calls;
    bool continueAnswer = true;
    int promptAnswer = SolvePromptYes;
};

class RunFixture : public ::testing::Test
{
protected:
    // A derived fixture that overrides this must call it first, since the paths, the session and
    // the services are set here.
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("sol")));
        mDbPath = mDir.filePath(QStringLiteral("project.qrn"));
        // Creation gets a prompter of its own, so that it does not touch the messages a test
        // expects from mPrompter.
        ScriptedPrompter creation;
        ASSERT_TRUE(DBNewDatabase(mDbPath, NewDatabaseSettings(), creation));
        setProgramFolderOverride(mDir.filePath(QStringLiteral("bin")));

        // The closing slash is required: solutionFile appends the name directly to this folder.
        mSession.runFolder = mDir.filePath(QStringLiteral("sol")) + QLatin1Char('/');
        mSession.runBaseName = QStringLiteral("basefile");
        mProject = Database::open(mDbPath);
        mSession.write.database = &mProject;
        mSession.write.solutionPath = mSession.runFolder;
        mSession.write.solutionName = QStringLiteral("basefile");
        mSession.write.baseName = QStringLiteral("basefile");
        // The window encloses the points of fillModel, whose X runs from 1100 to 1300 and Y from
        // 2100 to 2700.
        mSession.write.viewWindow = WorldWindow{.X1 = 900, .X2 = 1500, .Y2 = 2800, .Y1 = 1900};
        mSession.write.showIterations = false;
        mSession.solverTimeoutMs = 60000;

        mServices.prompter = &mPrompter;
        mServices.runner = &mRunner;
        mServices.host = &mHost;
        mServices.menus = &mMenus;
        mServices.busy = &mBusy;
    }

    // The override is kept outside the fixture and would otherwise go on naming a folder that is
    // deleted along with mDir.
    void TearDown() override { setProgramFolderOverride(QString()); }

    // A discharge well, a head-specified string of two segments and a piezometer.
    void fillModel()
    {
        Database db = Database::open(mDbPath);
        Transaction tx(db);
        for (const char *statement : {
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
                 "CONTOURShow = 1, CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18, "
                 "ViewMessageLog = 1, ViewErrorLog = 1",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                 "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                 "(3, 5, 3, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                 "VALUES (5, 'River', 1, 16, 17)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, -1, 0, 1300, 2300)",
                 "INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (21, 'P21', 'Piezometer', 17)"})
            db.execute(QString::fromLatin1(statement));
        tx.commit();
        // The session holds its own copy of the parameters, so they are loaded after the rows are
        // in. A test that changes the Model table later has to load them again.
        mSession.params = loadModelParameters(db);
    }

    QString solutionFile(const QString &name) const { return mSession.runFolder + name; }

    void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        // A failed assertion leaves only this function; the caller carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    // A file that cannot be opened reads as empty, so a program that never ran looks like one that
    // wrote nothing.
    QByteArray readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    // A /bin/sh stand-in for a program of the program folder.
    void writeProgram(const QString &name, const QByteArray &body)
    {
        const QString path = mDir.filePath(QStringLiteral("bin/") + name);
        writeFile(path, "#!/bin/sh\n" + body);
        // A newly written file is not executable, and the system would refuse to start the script.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }

    // A solver that records its arguments and working folder, writes the logs,
    // the extract file and (solving) the solution file of the base name it is
    // given, then runs extra.
    void writeSolver(const QByteArray &extra = QByteArray())
    {
        // File names are relative, so the results land in the solution folder only if the runner
        // starts the program there. With REGRID.DAT as second argument it writes the regrid logs
        // and a fixed basefile.xtr but no .SOL. As extra comes last, an "exit 3" in it sets the
        // exit status after the files are written.
        writeProgram(QStringLiteral("quarn1"),
                     "echo \"$@\" >> calls.txt\n"
                     "pwd >> calls.txt\n"
                     "printf '*\\r\\n' > error.log\n"
                     "printf 'solved\\r\\n' > message.log\n"
                     "if [ \"$2\" = REGRID.DAT ]; then printf '*\\r\\n' > error_gr.log; printf 'x\\r\\n' > message_gr.log; "
                     "printf '* regrid\\r\\n' > basefile.xtr; else printf '* run\\r\\n' > \"$2.xtr\"; printf 'saved' > \"$2.SOL\"; fi\n"
                     + extra);
    }

    void writeContourer()
    {
        // Called with basefile as first argument it writes basefile.CTR. Its isoliner.txt appears
        // only if it was started, which lets a test check that contouring was skipped.
        writeProgram(QStringLiteral("isoliner"), "echo \"$@\" >> isoliner.txt\nprintf 'contours' > \"$1.CTR\"\n");
    }

    // Each solver run adds two entries, the arguments and then the working folder, so two runs
    // give four.
    QStringList solverCalls() { return QString::fromLatin1(readFile(solutionFile(QStringLiteral("calls.txt")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    qint64 scalar(const QString &sql)
    {
        Database db = Database::open(mDbPath);
        return db.scalar(sql).toLongLong();
    }

    // Uses the fixture's one session, so a second call in a test starts from the flags the first
    // one left.
    RunOutcome run(RunArguments &args) { return ModelRunQuarn(args, mSession, mServices); }

    // The text has to match the shown message exactly, including the carriage returns and the
    // double blank.
    static QString failureText(const QString &operation, const QString &description)
    {
        return QStringLiteral("Unhandled error in ") + operation
            + QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN and restart\r"
                             "If the problem persists, contact the authors\r")
            + description;
    }

    // Declared first and so destroyed last: the folder is removed after mProject, which has its
    // file open in it, is gone.
    QTemporaryDir mDir;
    QString mDbPath;
    // The project's one connection, as the program holds it while it is open.
    Database mProject;
    // Holds a pointer to mProject, which is declared earlier and therefore outlives it.
    SolverSession mSession;
    ScriptedPrompter mPrompter;
    QtProcessRunner mRunner;
    RecordingHost mHost;
    SolutionMenus mMenus;
    RecordingBusy mBusyView;
    // Built from the two members named here, so it must stay declared after both.
    BusyBox mBusy{mBusyView, mPrompter};
    SolverRunServices mServices;
};

} // namespace quarn::test
