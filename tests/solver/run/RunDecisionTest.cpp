// Which run a call makes, what the solver is given, and how its end is judged.

#include "solver/run/ModelRunQuarn.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverRunHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace quarn;

namespace quarn {
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
} // namespace quarn

// Each row calls decideRun once, with a callback in place of the solve prompt. Several rows share
// the same arguments and differ only in the flag, the file or the answer, which shows what each
// input changes.
TEST(RunDecision, KindsByArgumentsSolutionAndAnswer)
{
    constexpr int none = -1; // the prompt must not be shown
    struct Case
    {
        const char *name;
        RunArguments args; // skip, ContinueSolve, Prompt, RedrawMsg, ShowLogs, ImportSolution
        // The valid-solution flag and the presence of the .SOL file are separate inputs, because
        // the file can be gone while the flag is still set. A plain solve with Prompt set asks
        // when both are true; with the file gone the same arguments give Regrid and no question.
        bool valid;
        bool solFile;
        int answer;
        bool cancelled;
        RunKind kind;
        bool showLogs;
        // Expected only when a continue finds its .SOL file; the continue row without the file
        // leaves the flags alone.
        bool clearDerived;
    };
    // The answer decides more than the kind: No gives Regrid and turns the logs off although
    // ShowLogs is set, while an answer of 0 gives Regrid with the logs kept. With skip set, Regrid
    // comes out even without a solution, where the settings regrid falls back to Fresh.
    const Case cases[] = {
        {"solve without solution", {false, false, true, true, true, false}, false, false, none, false, RunKind::Fresh, true, false},
        {"solve, Yes", {false, false, true, true, true, false}, true, true, SolvePromptYes, false, RunKind::Fresh, true, false},
        {"solve, No regrids without logs", {false, false, true, true, true, false}, true, true, SolvePromptNo, false, RunKind::Regrid, false, false},
        {"solve, Cancel", {false, false, true, true, true, false}, true, true, SolvePromptCancel, true, RunKind::Regrid, true, false},
        {"solve, no answer", {false, false, true, true, true, false}, true, true, 0, false, RunKind::Regrid, true, false},
        {"solve, .SOL gone: no question", {false, false, true, true, true, false}, true, false, none, false, RunKind::Regrid, true, false},
        {"continue without solution solves anew", {false, true, true, true, true, false}, false, false, none, false, RunKind::Fresh, true, false},
        {"continue a saved solution", {false, true, true, true, true, false}, true, true, none, false, RunKind::Continue, true, true},
        {"continue, .SOL gone: flags kept", {false, true, true, true, true, false}, true, false, none, false, RunKind::Continue, true, false},
        {"settings regrid without question", {false, false, false, false, false, false}, true, true, none, false, RunKind::Regrid, false, false},
        {"settings regrid without solution solves", {false, false, false, false, false, false}, false, false, none, false, RunKind::Fresh, false, false},
        {"time change always regrids", {true, false, false, true, true, false}, false, false, none, false, RunKind::Regrid, true, false},
        {"solution-file import", {true, false, false, true, false, true}, true, true, none, false, RunKind::Import, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // The prompt is a callback so that decideRun can leave it uncalled; the counter shows
        // whether it ran, and that it ran no more than once.
        const RunDecision d = decideRun(c.args, c.valid, c.solFile, [&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, c.answer == none ? 0 : 1);
        EXPECT_EQ(d.cancelled, c.cancelled);
        // After a cancel only the cancelled flag counts; the kind and flags in the Cancel row are
        // fillers and are not compared.
        if (!c.cancelled) {
            EXPECT_EQ(d.kind, c.kind);
            EXPECT_EQ(d.showLogs, c.showLogs);
            EXPECT_EQ(d.clearDerivedFlags, c.clearDerived);
        }
    }
}

TEST(RunDecision, CommandFilesAndSolverArguments)
{
    EXPECT_EQ(writeTypesFor(RunKind::Fresh), QList<int>{1});
    EXPECT_EQ(writeTypesFor(RunKind::Continue), QList<int>{2});
    // Import needs both types, and the list comparison also fixes their order, 1 before 3. The
    // extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ(writeTypesFor(RunKind::Import), (QList<int>{1, 3}));
    EXPECT_EQ(writeTypesFor(RunKind::Regrid), QList<int>{3});

    // The number is passed on as text in first place. In second place Fresh and Continue give the
    // base name, while Regrid and Import give REGRID.DAT whatever the base name is.
    const QString base = QStringLiteral("basefile");
    EXPECT_EQ(solverArguments(RunKind::Fresh, 61, base), (QStringList{QStringLiteral("61"), base}));
    EXPECT_EQ(solverArguments(RunKind::Continue, 1234, base), (QStringList{QStringLiteral("1234"), base}));
    EXPECT_EQ(solverArguments(RunKind::Regrid, 61, base), (QStringList{QStringLiteral("61"), QStringLiteral("REGRID.DAT")}));
    EXPECT_EQ(solverArguments(RunKind::Import, 86, base), (QStringList{QStringLiteral("86"), QStringLiteral("REGRID.DAT")}));
}

// Fixes which sign wins when several are present: first the error report, then the way the process
// ended, and last whether the extract file was written.
TEST(RunDecision, SolverEndJudgedByStatusReportAndExtract)
{
    const auto ended = [](bool started, bool crashed, bool timedOut, int exitCode) {
        ProcessResult r;
        r.started = started;
        r.crashed = crashed;
        r.timedOut = timedOut;
        r.exitCode = exitCode;
        return r;
    };
    struct Case
    {
        const char *name;
        ProcessResult result;
        // Whether the solver left its fatal error report, and below it whether it left the extract
        // file.
        bool ops;
        bool extract;
        SolverEnd end;
        QString description;
    };
    const QString xtr = QStringLiteral("basefile.xtr");
    // A report outranks even exit status 0 with an extract present. The stopped row has both
    // crashed and timedOut set and must get the timeout text, so the timeout has to be tested
    // before the crash. An extract does not rescue a crash or a nonzero exit status.
    const Case cases[] = {
        {"finished", ended(true, false, false, 0), false, true, SolverEnd::Finished, QString()},
        {"fatal error report", ended(true, false, false, 1), true, false, SolverEnd::FatalError, QString()},
        {"report beside a stale-looking end", ended(true, false, false, 0), true, true, SolverEnd::FatalError, QString()},
        {"not started", ended(false, false, false, -1), false, false, SolverEnd::Failed,
         QStringLiteral("quarn1 could not be started")},
        {"stopped", ended(true, true, true, -1), false, false, SolverEnd::Failed,
         QStringLiteral("quarn1 did not end within 2.5 seconds and was stopped")},
        {"crashed", ended(true, true, false, -1), false, true, SolverEnd::Failed, QStringLiteral("quarn1 ended abnormally")},
        {"exit status", ended(true, false, false, 3), false, true, SolverEnd::Failed,
         QStringLiteral("quarn1 ended with exit status 3")},
        // A command file cut short: the solver stops at its end without results.
        {"no extract", ended(true, false, false, 0), false, false, SolverEnd::Failed,
         QStringLiteral("quarn1 ended without writing basefile.xtr")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the time limit in milliseconds; 2500 appears in the stopped row's
        // text as 2.5 seconds.
        const SolverEndCheck check = checkSolverEnd(c.result, c.ops, c.extract, xtr, 2500);
        EXPECT_EQ(check.end, c.end);
        EXPECT_EQ(check.description, c.description);
    }
}

// Every report line gets its own carriage return after the heading, so an empty line survives as a
// lone one. The three lines "Fatal error:", empty and "no solution" become "Fatal error:\r\rno
// solution\r", and an empty report leaves just the heading.
TEST(RunDecision, FatalErrorText)
{
    EXPECT_EQ(fatalErrorTitle(), QStringLiteral("Fatal execution error"));
    EXPECT_EQ(fatalErrorText({}), QStringLiteral("QUARN Encountered a fatal error: \r\r"));
    EXPECT_EQ(fatalErrorText({QStringLiteral("Fatal error:"), QString(), QStringLiteral("no solution")}),
              QStringLiteral("QUARN Encountered a fatal error: \r\rFatal error:\r\rno solution\r"));
}

TEST(RunFiles, FoundAndDeletedByNameWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Two of the names differ only in case, so on a case-sensitive file system one removal has to
    // delete two files. The .bak name checks that a longer name is not taken for a match.
    for (const char *name : {"BASEFILE.XTR", "basefile.xtr.bak", "basefile.sol", "Basefile.SOL", "other.xtr"}) {
        QFile file(folder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The folder is accepted with or without a closing slash, and the path comes back in the
    // spelling found on disk. A file that is not there gives the path with the name as asked, not
    // an empty string.
    EXPECT_EQ(findRunFile(dir.path(), QStringLiteral("basefile.xtr")), folder + QStringLiteral("BASEFILE.XTR"));
    EXPECT_EQ(findRunFile(folder, QStringLiteral("missing.dat")), folder + QStringLiteral("missing.dat"));
    EXPECT_TRUE(runFileExists(folder, QStringLiteral("BaseFile.Xtr")));
    EXPECT_FALSE(runFileExists(folder, QStringLiteral("basefile")));

    EXPECT_TRUE(removeRunFile(folder, QStringLiteral("basefile.SOL")));
    EXPECT_TRUE(removeRunFile(folder, QStringLiteral("basefile.XTR")));
    // Removing a file that does not exist counts as success, so callers need not look for it
    // first.
    EXPECT_TRUE(removeRunFile(folder, QStringLiteral("never.there")));
    QStringList left = QDir(folder).entryList(QDir::Files);
    // Sorted here so that the comparison does not depend on the order of the directory listing.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("basefile.xtr.bak"), QStringLiteral("other.xtr")}));
    // A wildcard is an ordinary character of a name, never a pattern.
    EXPECT_TRUE(removeRunFile(folder, QStringLiteral("*.xtr")));
    // Read as a pattern, the name would have taken other.xtr and left one file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(RunFiles, BaseNames)
{
    // One and eight characters are the ends of the accepted length; letters, digits, underscore
    // and hyphen pass.
    for (const char *good : {"basefile", "a", "RUN_2-b", "12345678"})
        EXPECT_TRUE(isValidRunBaseName(QString::fromLatin1(good))) << good;
    // Nine characters are too many and an empty name is refused. Separators, dots, blanks and
    // wildcards are refused too, which keeps a base name from leading out of the run folder.
    for (const char *bad : {"", "123456789", "../x", "a b", "a.b", "*", "x/y", "run\\1"})
        EXPECT_FALSE(isValidRunBaseName(QString::fromLatin1(bad))) << bad;
}

TEST(RunFiles, TextLinesAsALineReaderSeesThem)
{
    QTemporaryDir dir;
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    // CR, LF and CR LF each end one line, and an end at the close of the file adds no empty line
    // after it. Thus "a\r\rb\r" gives "a", an empty line and "b", while "a\nb" still yields its
    // unended last line.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {QString()}},
        {"a\r\nb\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\r\rb\r", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // Starts as the opposite of the expected value, here and in the missing-file check below,
        // so that a flag left unset fails the test. The flag is what tells an empty file from one
        // that cannot be read, since both give no lines.
        bool ok = false;
        EXPECT_EQ(readTextLines(path, &ok), c.lines) << c.bytes.toStdString();
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_TRUE(readTextLines(dir.filePath(QStringLiteral("none")), &ok).isEmpty());
    EXPECT_FALSE(ok);
}
