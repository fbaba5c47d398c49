/*
 * Checks how dialog folders are remembered as "name = folder" lines in the text file QUARN.def.
 * The first tests hand readDefaultDirectory and recordDefaultDirectory a temporary folder and
 * compare the bytes left in it; the later ones go through DefaultDirectories and
 * OpenMultipleFiles, which use the file in the user's configuration folder. Apart from the root,
 * folders are stored without their trailing slash and returned with it, so file and result differ
 * by that character. The configuration folder is shared between tests, so those that use it first
 * remove the file there.
 */
#include "platform/DefaultFolders.h"
#include "platform/ProgramFolder.h"

#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

// Gives each test a fresh temporary folder and the path of QUARN.def in it. The file itself does
// not exist until write() or the code under test makes it.
class DefaultFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder carries its trailing slash because file names are appended to it directly.
        folder = dir.path() + QStringLiteral("/");
        file = folder + QStringLiteral("QUARN.def");
    }
    // Replaces the whole content. The file is opened without the Text flag, so each \r\n reaches
    // the disk as given.
    void write(const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison.
    QByteArray read() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString folder;
    // The file that read() and write() work on; the OpenMultipleFiles test points it at the
    // configuration folder instead.
    QString file;
};

TEST_F(DefaultFoldersTest, FirstReadCreatesTheFileAndReturnsTheFallbackNotItsFolder)
{
    // With no file yet, the third argument is what gets written for the entry, while the fourth is
    // what comes back, with its slash added.
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Default Export BLN path"), QStringLiteral("/data/maps"),
                                   QStringLiteral("/project")),
              QStringLiteral("/project/"));
    EXPECT_EQ(read(), QByteArray("Default Export BLN path = /data/maps\r\n"));
    // The dialog was cancelled: the next read finds the line written.
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Default Export BLN path"), QStringLiteral("/x"),
                                   QStringLiteral("/project")),
              QStringLiteral("/data/maps/"));
}

TEST_F(DefaultFoldersTest, ReadMatchesExactlyAndTakesTheLastLine)
{
    // Four lines resemble the entry. The first differs in case and the second by a leading blank,
    // so neither counts; of the two exact ones the later wins, which gives /second.
    write("default export bln path = /lower\r\n"
          " Default Export BLN path = /blank\r\n"
          "Default Export BLN path = /first\r\n"
          "Other = /other\r\n"
          "Default Export BLN path = /second\r\n"
          "Root = /\r\n"
          "Empty = \r\n");
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Default Export BLN path"), {}, {}), QStringLiteral("/second/"));
    // The root already ends in a slash and must not get a second one.
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Root"), {}, {}), QStringLiteral("/"));
    // An entry with an empty value is treated like one that is missing: both give the last
    // argument.
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Empty"), {}, QStringLiteral("/p/")), QStringLiteral("/p/"));
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Missing"), {}, QStringLiteral("/p/")), QStringLiteral("/p/"));
}

TEST_F(DefaultFoldersTest, RecordReplacesTheLastLineAndKeepsTheOthers)
{
    write("Default Export BLN path = /first\r\nOther = /other\r\nDefault Export BLN path = /second\r\n");
    // Only the later of the two equal entries changes, the same line a read would take. The slash
    // at the end of /new/ is not stored.
    recordDefaultDirectory(folder, QStringLiteral("Default Export BLN path"), QStringLiteral("/new/"));
    // An unknown entry goes to the end of the file. The root keeps its slash, since without it the
    // value would be empty and read as missing.
    recordDefaultDirectory(folder, QStringLiteral("Added"), QStringLiteral("/"));
    EXPECT_EQ(read(), QByteArray("Default Export BLN path = /first\r\nOther = /other\r\n"
                                 "Default Export BLN path = /new\r\nAdded = /\r\n"));
}

// The classic file kept 51 lines and looked at 50; nothing is dropped or
// hidden now.
TEST_F(DefaultFoldersTest, LongFileKeepsEveryLineAndFindsEntriesBeyondLineFifty)
{
    QByteArray content;
    // One arg() call fills both places marked %1, so i = 55 gives "Entry 55 = /f55".
    for (int i = 1; i <= 60; ++i)
        content += QStringLiteral("Entry %1 = /f%1\r\n").arg(i).toLatin1();
    write(content);
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("Entry 55"), {}, {}), QStringLiteral("/f55/"));
    recordDefaultDirectory(folder, QStringLiteral("New entry"), QStringLiteral("/n"));
    EXPECT_EQ(read(), content + "New entry = /n\r\n");
    EXPECT_EQ(readDefaultDirectory(folder, QStringLiteral("New entry"), {}, {}), QStringLiteral("/n/"));
}

TEST_F(DefaultFoldersTest, UnwritableFolderIsPassedOverInSilence)
{
    // Neither parent folder exists, so there is nothing to read and no place to create the file;
    // the read still has to answer with its last argument.
    const QString missing = folder + QStringLiteral("no/such/");
    EXPECT_EQ(readDefaultDirectory(missing, QStringLiteral("A"), QStringLiteral("/x"), QStringLiteral("/p")), QStringLiteral("/p/"));
    recordDefaultDirectory(missing, QStringLiteral("A"), QStringLiteral("/x"));
    EXPECT_FALSE(QFile::exists(missing + QStringLiteral("QUARN.def")));
}

// QUARN.def is the user's own, whatever the folders: a writable program
// folder or a project folder (shared by several users, perhaps) never
// receives one, and program-wide and project entries land in the same file.
TEST_F(DefaultFoldersTest, TheFileIsAlwaysTheUsersOwn)
{
    // The override is global to the process, so the end of the test takes it back with an empty
    // string.
    setProgramFolderOverride(folder);
    const QString users = userConfigurationFolder() + QStringLiteral("QUARN.def");
    // Lines left by an earlier test would spoil the exact comparison of the content below.
    QFile::remove(users);
    QString projectFolder;
    DefaultDirectoryRequest request;
    request.DefEntry = QStringLiteral("A");
    // When writing, the last argument of DefaultDirectories is the folder to record.
    request.ReadNotWrite = false;
    DefaultDirectories(request, false, projectFolder, QStringLiteral("/p"));
    EXPECT_EQ(projectFolder, folder); // empty counts as the program folder

    QDir(dir.path()).mkpath(QStringLiteral("proj"));
    projectFolder = dir.path() + QStringLiteral("/proj"); // without its "/"
    // projectFolder is changed in place and comes back with its slash. Recording /q under A
    // replaces the /p from the first call.
    DefaultDirectories(request, false, projectFolder, QStringLiteral("/q"));
    EXPECT_EQ(projectFolder, dir.path() + QStringLiteral("/proj/"));
    request.DefEntry = QStringLiteral("Open Project Path");
    DefaultDirectories(request, true, projectFolder, QStringLiteral("/r"));
    EXPECT_FALSE(QFile::exists(file)) << "not in the program folder";
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/proj/QUARN.def"))) << "not in the project folder";
    QFile f(users);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three writes leave two lines, because A was recorded twice, and the differing second
    // argument made no difference to where they went.
    EXPECT_EQ(f.readAll(), QByteArray("A = /q\r\nOpen Project Path = /r\r\n"));

    request.ReadNotWrite = true;
    request.DefEntry = QStringLiteral("A");
    DefaultDirectories(request, true, projectFolder, QStringLiteral("/x"));
    // The recorded /q is returned and the /x passed in is ignored, because the entry exists.
    EXPECT_EQ(request.DefaultDir, QStringLiteral("/q/"));
    setProgramFolderOverride(QString());
}

// A dialog whose folder was never remembered opens in the project's folder,
// or without a project in the user's home, never in the configuration folder.
TEST_F(DefaultFoldersTest, ANeverRememberedFolderIsTheProjectsOrTheHome)
{
    QFile::remove(userConfigurationFolder() + QStringLiteral("QUARN.def"));
    const QString home = QDir::homePath() + QLatin1Char('/');
    const QString project = dir.path() + QStringLiteral("/proj/");
    // An empty project folder and either configuration folder count as having no project and lead
    // to the home; the project's own folder is returned as it is.
    const struct
    {
        QString projectFolder;
        QString expected;
    } cases[] = {{QString(), home}, {configurationFolder(), home}, {userConfigurationFolder(), home}, {project, project}};
    for (const auto &c : cases) {
        // DefaultDirectories may rewrite its folder argument, so it gets a copy and the failure
        // message can still print the original.
        QString projectFolder = c.projectFolder;
        for (const char *entry : {"Default Select BBM path", "Open Project Path"}) {
            DefaultDirectoryRequest request;
            request.DefEntry = QLatin1String(entry); // the first read makes the file, the second finds no line
            DefaultDirectories(request, true, projectFolder, QStringLiteral("/somewhere"));
            EXPECT_EQ(request.DefaultDir, c.expected) << c.projectFolder.toStdString() << " " << entry;
            EXPECT_NE(request.DefaultDir, configurationFolder());
        }
        // The next case has to start without the file again, so that its first read is once more
        // the one that makes it.
        QFile::remove(userConfigurationFolder() + QStringLiteral("QUARN.def"));
    }
}

TEST_F(DefaultFoldersTest, OpenMultipleFilesSplitsFolderAndNames)
{
    file = userConfigurationFolder() + QStringLiteral("QUARN.def");
    QFile::remove(file);
    QString projectFolder = folder;
    ScriptedPrompter prompter;
    // The answers are played in the order of the calls: three files, then one, then a cancelled
    // dialog.
    prompter.expectOpenFiles(QStringLiteral("Import Elements"), {QStringLiteral("/in/a.xml"), QStringLiteral("/in/b.xml"),
                                                                 QStringLiteral("/in/c.xml")});
    prompter.expectOpenFiles(QStringLiteral("Import Elements"), {QStringLiteral("/one/x.xml")});
    prompter.expectOpenFiles(QStringLiteral("Import Elements"), {});
    QStringList list;
    // The result counts file names only, so it is 3 although the list holds 4 items with the
    // folder in front.
    EXPECT_EQ(OpenMultipleFiles(list, QStringLiteral("Import Elements"), {}, QStringLiteral("xml"), projectFolder,
                                prompter),
              3);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/in/"), QStringLiteral("a.xml"), QStringLiteral("b.xml"),
                                 QStringLiteral("c.xml")}));
    // An empty filter argument is replaced by one that shows all files.
    EXPECT_EQ(prompter.records().at(0).file.filter, QStringLiteral("All files (*.*)|*.*"));
    EXPECT_TRUE(prompter.records().at(0).file.multiple);

    EXPECT_EQ(OpenMultipleFiles(list, QStringLiteral("Import Elements"), QStringLiteral("X|*.xml"), {},
                                projectFolder, prompter),
              1);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/one/"), QStringLiteral("x.xml")}));
    // The second dialog opens in the folder the first call's files came from, which shows that the
    // first call recorded it.
    EXPECT_EQ(prompter.records().at(1).file.startFolder, QStringLiteral("/in/"));

    // Cancelled: list and record unchanged.
    EXPECT_EQ(OpenMultipleFiles(list, QStringLiteral("Import Elements"), {}, {}, projectFolder, prompter), 0);
    EXPECT_EQ(list.size(), 2);
    // The entry's name is "Default " followed by the dialog title. The second call's /one has
    // replaced the /in of the first.
    EXPECT_EQ(read(), QByteArray("Default Import Elements = /one\r\n"));
}

} // namespace
} // namespace quarn::test
