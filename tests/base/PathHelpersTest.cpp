/*
 * Pins down how file names are split as plain text, what counts as an existing file, and when a
 * missing program is reported. The splitting cases never touch the disk. The other two tests build
 * a temporary folder first, because their answers depend on what really lies there. The program
 * check also reads a folder override that outlives the call setting it, so its test sets the
 * override before asking and takes it back at the end.
 */
#include "base/PathHelpers.h"
#include "platform/ProgramFolder.h"
#include "base/QuarnError.h"

#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

struct PathCase
{
    const char *file;
    const char *path;
    // The path keeps its last slash and the name is whatever follows it. The base keeps the folder
    // but ends at the first dot of the name: a.b.c gives a and b.c. A dot that opens the name ends
    // the base too but starts no extension, so .lss.xml gives an empty base and xml.
    const char *name;
    const char *base;
    const char *extension;
};

TEST(PathHelpers, SplitAtSlashOnly)
{
    const PathCase cases[] = {
        {"/data/model.qrn", "/data/", "model.qrn", "/data/model", "qrn"},
        {"model.qrn", "", "model.qrn", "model", "qrn"},
        {"/data/", "/data/", "", "/data/", ""},
        {"/", "/", "", "/", ""},
        {"a\\b.txt", "", "a\\b.txt", "a\\b", "txt"}, // a backslash is part of a Linux name
        {"/out/elements.xml", "/out/", "elements.xml", "/out/elements", "xml"},
        {"/my.models/run.xml", "/my.models/", "run.xml", "/my.models/run", "xml"},
        {"/my.models/run", "/my.models/", "run", "/my.models/run", ""},
        {"a.b.c", "", "a.b.c", "a", "b.c"},
        {".xml", "", ".xml", "", ""},
        {"A.LSS.XML", "", "A.LSS.XML", "A", "LSS.XML"},
        {"lines.lss.xml", "", "lines.lss.xml", "lines", "lss.xml"},
        {".lss.xml", "", ".lss.xml", "", "xml"},
        {"name.", "", "name.", "name", ""},
        {"readme", "", "readme", "readme", ""},
        {".profile", "", ".profile", "", ""},
        {"/home/u/.lss.xml", "/home/u/", ".lss.xml", "/home/u/", "xml"},
        {"", "", "", "", ""},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = s(c.file);
        EXPECT_EQ(GetPathFromFile(file), s(c.path));
        EXPECT_EQ(GetNameFromFile(file), s(c.name));
        EXPECT_EQ(GetPathFromFile(file) + GetNameFromFile(file), file);
        EXPECT_EQ(getBaseFileName(file), s(c.base));
        EXPECT_EQ(getExtensionFromFile(file), s(c.extension));
    }
}

TEST(PathHelpers, OverlongNamesAreAnOverflow)
{
    // With .xml this makes 32772 characters, more than the 32767 a signed 16-bit number can hold.
    const QString longName = QString(32768, u'a') + s(".xml");
    EXPECT_THROW(getBaseFileName(longName), QuarnError);
    EXPECT_THROW(getExtensionFromFile(longName), QuarnError);
}

TEST(FileExists, FilesAndFoldersButNoWildcards)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    QFile file(folder + s("model.qrn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Linux allows these names, but a pattern is never "a file that exists"
    QFile wild(folder + s("a*b?"));
    // Opening for writing is what creates the file, so the name with the wildcards really is on
    // the disk.
    ASSERT_TRUE(wild.open(QIODevice::WriteOnly));
    wild.close();

    EXPECT_TRUE(FileExists(folder + s("model.qrn")));
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(folder));
    EXPECT_TRUE(FileExists(s("/")));
    EXPECT_FALSE(FileExists(folder + s("missing.qrn")));
    EXPECT_FALSE(FileExists(QString()));
    // The file is there, so the refusal comes from the characters in its name, not from a failed
    // lookup.
    EXPECT_FALSE(FileExists(folder + s("a*b?")));
    EXPECT_FALSE(FileExists(folder + s("*.qrn")));
    EXPECT_FALSE(FileExists(folder + s("model.qrn/inside")));
}

TEST(NoExecutable, WarnsOnceWhenTheProgramIsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Lower case and without .EXE, yet the query for QUARN1.EXE below has to find it.
    QFile program(dir.path() + s("/quarn1"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    setProgramFolderOverride(dir.path());

    {
        test::ScriptedPrompter prompter; // expects nothing
        // True means the program is present, in spite of the function's name.
        EXPECT_TRUE(noexecutable(prompter, s("QUARN1.EXE")));
    }
    test::ScriptedPrompter prompter;
    prompter.expectMessage(s("Executable Missing"), s("ISOLINER.EXE does not exist in the quarn directory!"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(noexecutable(prompter, s("ISOLINER.EXE")));
    EXPECT_TRUE(prompter.allPlayed());
    // The temporary folder is about to be deleted, and later tests in this process must not look
    // for programs in it.
    setProgramFolderOverride(QString());
}

} // namespace
