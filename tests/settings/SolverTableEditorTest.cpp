// The editors of Relax.tab and Converge.tab: the default tables byte for
// byte, reading, saving and the question on OK.

#include "settings/SolverTableEditor.h"

#include "../support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so a caller
// that must tell the two apart has to check first. The file is opened without text mode, so CR LF
// pairs arrive unchanged.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ASSERT_TRUE returns from this helper only: the calling test runs on after a failed open. The
// destructor of QFile closes the file, so the bytes are on disk when the helper returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TableTest : public ::testing::TestWithParam<SolverTable>
{
protected:
    QTemporaryDir dir;
    // The slash at the end is needed because file() joins folder and name by plain concatenation.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString file() const { return folder() + solverTableFileName(GetParam()); }
};

TEST_P(TableTest, DefaultSavedByteForByte)
{
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    EXPECT_FALSE(editor.tableChanged());
    EXPECT_FALSE(QFile::exists(file())); // showing the default writes nothing
    editor.save();
    const QByteArray expected =
        readBytes(QStringLiteral(QUARN_TEST_DATA_DIR "/settings/") + solverTableFileName(GetParam()));
    // A missing reference file would also read as empty and then match a save that wrote nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readBytes(file()), expected);
    // The fixed sizes catch a change made to the default text and its reference file together.
    EXPECT_EQ(readBytes(file()).size(), GetParam() == SolverTable::Relax ? 561 : 1412);
}

TEST_P(TableTest, OkWithoutChangesAsksNothing)
{
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    ScriptedPrompter prompter;
    EXPECT_TRUE(editor.ok(prompter));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_P(TableTest, LoadDefaultThenOkAsksAndNoLeavesTheFile)
{
    writeBytes(file(), "1 0.5\r\nquit\r\n");
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    EXPECT_EQ(editor.text(), "1 0.5\r\nquit\r\n");
    // Loading the default changes the text in the editor only. The file keeps its old bytes until
    // a save, which is why No can leave it as it was.
    editor.loadDefault();
    EXPECT_TRUE(editor.tableChanged());
    EXPECT_EQ(editor.text(), defaultSolverTableText(GetParam()));
    ScriptedPrompter prompter;
    prompter.expectMessage("Save Changes", solverTableSaveQuestion(GetParam()), MsgButtons::YesNo, MsgIcon::None,
                           MsgAnswer::No);
    EXPECT_TRUE(editor.ok(prompter));
    EXPECT_EQ(readBytes(file()), "1 0.5\r\nquit\r\n");
}

TEST_P(TableTest, YesSavesTheEditedText)
{
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    // The last line has no line end here; saving is expected to add it, so the file ends in
    // "quit\r\n".
    editor.setText(QStringLiteral("1 0.7\r\nquit"));
    ScriptedPrompter prompter;
    prompter.expectMessage("Save Changes", solverTableSaveQuestion(GetParam()), MsgButtons::YesNo, MsgIcon::None,
                           MsgAnswer::Yes);
    EXPECT_TRUE(editor.ok(prompter));
    EXPECT_EQ(readBytes(file()), "1 0.7\r\nquit\r\n");
    EXPECT_FALSE(editor.tableChanged());
    ScriptedPrompter silent; // saved: no further question
    EXPECT_TRUE(editor.ok(silent));
}

TEST_P(TableTest, ReadingPutsCrLfAfterEveryLine)
{
    // One line ends in LF, one in CR and one in nothing. Bringing them all to CR LF must not count
    // as a change, or OK would ask about a table nobody edited.
    writeBytes(file(), "* a\n1 1.0\rquit");
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    EXPECT_EQ(editor.text(), "* a\r\n1 1.0\r\nquit\r\n");
    EXPECT_FALSE(editor.tableChanged());
}

TEST_P(TableTest, EmptyFileGivesAnEmptyText)
{
    writeBytes(file(), "");
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    EXPECT_EQ(editor.text(), "");
}

TEST_P(TableTest, FileOfAnotherSpellingIsReadAndSavedUnderItsName)
{
    // Where file names are case-sensitive this is a different file from file(). The editor has to
    // find it and save to it; the count of one file at the end shows that no second spelling was
    // created.
    const QString other = folder() + solverTableFileName(GetParam()).toUpper();
    writeBytes(other, "quit\r\n");
    SolverTableEditor editor(GetParam());
    editor.init(folder());
    EXPECT_EQ(editor.text(), "quit\r\n");
    editor.setText(QStringLiteral("quit"));
    editor.save();
    EXPECT_EQ(readBytes(other), "quit\r\n");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
}

TEST_P(TableTest, FailedSaveIsReportedAndKeepsTheText)
{
    SolverTableEditor editor(GetParam());
    // This folder is never created, so the save cannot open its file.
    editor.init(folder() + QStringLiteral("missing/"));
    editor.setText(QStringLiteral("1 0.3"));
    ScriptedPrompter prompter;
    // The question comes first and the failure message after the Yes. The text then stays as
    // typed, without the CR LF a successful save would have added, and still counts as changed.
    prompter.expectMessage("Save Changes", solverTableSaveQuestion(GetParam()), MsgButtons::YesNo, MsgIcon::None,
                           MsgAnswer::Yes);
    prompter.expectMessage("Unhandled Error -- Contact the Authors",
                           GetParam() == SolverTable::Relax
                               ? "Unhandled error in relax.OkCancel_Click\rPlease restart QUARN"
                               : "Unhandled error in Converge.OkCancel_Click\rPlease restart QUARN");
    EXPECT_FALSE(editor.ok(prompter));
    EXPECT_EQ(editor.text(), "1 0.3");
    EXPECT_TRUE(editor.tableChanged());
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableTest, ::testing::Values(SolverTable::Relax, SolverTable::Converge),
                         [](const ::testing::TestParamInfo<SolverTable> &param) {
                             // Readable names in place of the index: the tests are listed with
                             // /Relax and /Converge. GoogleTest requires the names to be unique
                             // and made of letters, digits and underscores.
                             return param.param == SolverTable::Relax ? std::string("Relax") : std::string("Converge");
                         });

TEST(SolverTableTexts, CaptionsAndQuestions)
{
    EXPECT_EQ(solverTableCaption(SolverTable::Relax), "Surface Water relaxation");
    EXPECT_EQ(solverTableCaption(SolverTable::Converge),
              "Solver Convergence                                                   (F1 for Help)");
    EXPECT_EQ(solverTableSaveQuestion(SolverTable::Relax), "Save changes to the Relax.tab file?");
    EXPECT_EQ(solverTableSaveQuestion(SolverTable::Converge), "Save changes to the Converge.tab file?");
}

} // namespace
