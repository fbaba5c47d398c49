#include "platform/SettingsStore.h"

#include "platform/ProgramFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

TEST(SettingsStore, ValuesSurviveAReopenAndMissingKeysGiveTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUARN2K.ini"));
    const QString app = settingsApplication();
    const QString section = settingsStartupSection();
    {
        SettingsStore store(path);
        EXPECT_EQ(store.value(app, section, QStringLiteral("Width"), QStringLiteral("6400")),
                  QStringLiteral("6400"));
        EXPECT_FALSE(store.contains(app, section, QStringLiteral("Width")));
        store.setValue(app, section, QStringLiteral("Width"), QStringLiteral("9000"));
        store.setValue(app, section, QStringLiteral("Toolbar"), QStringLiteral("False"));
        store.setValue(app, section, QStringLiteral("Odd key / with, signs"), QStringLiteral(" a = b ; c "));
        store.setValue(app, QStringLiteral("Other"), QStringLiteral("Width"), QStringLiteral("1"));
        EXPECT_TRUE(store.sync());
    }
    SettingsStore store(path);
    EXPECT_EQ(store.value(app, section, QStringLiteral("Width")), QStringLiteral("9000"));
    EXPECT_EQ(store.value(app, section, QStringLiteral("Toolbar")), QStringLiteral("False"));
    EXPECT_EQ(store.value(app, section, QStringLiteral("Odd key / with, signs")), QStringLiteral(" a = b ; c "));
    EXPECT_EQ(store.value(app, QStringLiteral("Other"), QStringLiteral("Width")), QStringLiteral("1"));
    store.remove(app, section, QStringLiteral("Width"));
    EXPECT_EQ(store.value(app, section, QStringLiteral("Width"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST(SettingsStore, DefaultFileLiesInTheUsersConfigurationFolderEvenBesideAWritableProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolderOverride(dir.path());
    ASSERT_TRUE(isFolderWritable(dir.path()));
    EXPECT_EQ(SettingsStore::defaultFilePath(), userConfigurationFolder() + QStringLiteral("QUARN2K.ini"));
    EXPECT_FALSE(SettingsStore::defaultFilePath().startsWith(dir.path()));
    setProgramFolderOverride(QString());
}
