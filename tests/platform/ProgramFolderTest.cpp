/*
 * Checks how program names become executable paths and where the program folder and the settings
 * folder lie. The tests steer the lookup through setProgramFolderOverride, whose value outlives a
 * single test, so the fixture clears it after each one. The paths under /opt and /somewhere are
 * only compared as text, while the writability test works on a real temporary folder.
 */
#include "platform/ProgramFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

class ProgramFolderTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT has left the test body early, so an override does not leak into the
    // next test.
    void TearDown() override { setProgramFolderOverride(QString()); }
};

} // namespace

TEST_F(ProgramFolderTest, ProgramNamesMapToLowerCaseExecutables)
{
    const struct
    {
        const char *name;
        const char *executable;
    } cases[] = {
        {"QUARN1.EXE", "quarn1"},
        {"ISOLINER.EXE", "isoliner"},
        {"quarn1.exe", "quarn1"},
        {"Isoliner.Exe", "isoliner"},
        {"BBM2SHP.EXE", "bbm2shp"},
        {"isoliner", "isoliner"},
        {"C:\\Program Files\\QUARN\\QUARN1.EXE", "quarn1"},
        {"../../bin/EVIL.EXE", "evil"},
        // A batch file the program writes for another program is a shell script.
        {"Q-PEST.bat", "q-pest.sh"},
        {"Q-UCODE.BAT", "q-ucode.sh"},
        {"pest.exe", "pest"},
        {"pestchek.exe", "pestchek"},
    };
    // Given without a closing slash, yet the expected paths have one between folder and name:
    // "QUARN1.EXE" gives "/opt/quarn/bin/quarn1".
    setProgramFolderOverride(QStringLiteral("/opt/quarn/bin"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(programExecutableName(QString::fromLatin1(c.name)), QString::fromLatin1(c.executable));
        EXPECT_EQ(programExecutable(QString::fromLatin1(c.name)),
                  QStringLiteral("/opt/quarn/bin/") + QString::fromLatin1(c.executable));
    }
}

TEST_F(ProgramFolderTest, FolderEndsInSlashAndOverrideCanBeRemoved)
{
    const QString own = programFolder();
    EXPECT_TRUE(own.endsWith(QLatin1Char('/')));
    setProgramFolderOverride(QStringLiteral("/somewhere/else/"));
    EXPECT_EQ(programFolder(), QStringLiteral("/somewhere/else/"));
    setProgramFolderOverride(QString());
    EXPECT_EQ(programFolder(), own);
}

TEST_F(ProgramFolderTest, SettingsGoToTheUserFolderWhenTheProgramFolderIsNotWritable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolderOverride(dir.path());
    EXPECT_TRUE(isFolderWritable(dir.path()));
    EXPECT_EQ(configurationFolder(), dir.path() + QLatin1Char('/'));

    // A folder that cannot take a file (here: one that is not there).
    setProgramFolderOverride(dir.path() + QStringLiteral("/missing"));
    // programFolder() still names the missing folder; it is configurationFolder() that turns to
    // the user's folder.
    EXPECT_FALSE(isFolderWritable(programFolder()));
    EXPECT_EQ(configurationFolder(), userConfigurationFolder());
    EXPECT_TRUE(userConfigurationFolder().endsWith(QStringLiteral("/QUARN/")));
}
