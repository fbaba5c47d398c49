/*
 * Checks a store of texts, each found by application, section and key, that sync() writes to an
 * ini file. Most tests set values through one store on a file in a temporary folder, sync it, and
 * read the file again through a new store or through QSettings, so that what is compared has been
 * on disk. Others cover the default path, a half-written file left behind, and two stores open on
 * the same file.
 */
#include "platform/SettingsStore.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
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
        // The inner block destroys this store before the next one opens, so the later reads cannot
        // be answered from its memory.
        SettingsStore store(path);
        EXPECT_EQ(store.value(app, section, QStringLiteral("Width"), QStringLiteral("6400")),
                  QStringLiteral("6400"));
        // Asking with a default just before must not have stored that default.
        EXPECT_FALSE(store.contains(app, section, QStringLiteral("Width")));
        store.setValue(app, section, QStringLiteral("Width"), QStringLiteral("9000"));
        store.setValue(app, section, QStringLiteral("Toolbar"), QStringLiteral("False"));
        // A slash separates groups in QSettings, and blanks at the ends of an ini value are lost
        // unless quoted, so both the key and the value need escaping to come back unchanged.
        store.setValue(app, section, QStringLiteral("Odd key / with, signs"), QStringLiteral(" a = b ; c "));
        // The same key as above in another section; its "1" must not replace the "9000" in the
        // startup section.
        store.setValue(app, QStringLiteral("Other"), QStringLiteral("Width"), QStringLiteral("1"));
        EXPECT_TRUE(store.sync());
    }
    SettingsStore store(path);
    EXPECT_EQ(store.value(app, section, QStringLiteral("Width")), QStringLiteral("9000"));
    EXPECT_EQ(store.value(app, section, QStringLiteral("Toolbar")), QStringLiteral("False"));
    EXPECT_EQ(store.value(app, section, QStringLiteral("Odd key / with, signs")), QStringLiteral(" a = b ; c "));
    EXPECT_EQ(store.value(app, QStringLiteral("Other"), QStringLiteral("Width")), QStringLiteral("1"));
    store.remove(app, section, QStringLiteral("Width"));
    // The removal shows at once in the same store, before any sync().
    EXPECT_EQ(store.value(app, section, QStringLiteral("Width"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST(SettingsStore, DefaultFileLiesInTheUsersConfigurationFolderEvenBesideAWritableProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolderOverride(dir.path());
    ASSERT_TRUE(isFolderWritable(dir.path()));
    // With a writable program folder configurationFolder() would give that folder, so the default
    // path must be built from userConfigurationFolder() instead.
    EXPECT_EQ(SettingsStore::defaultFilePath(), userConfigurationFolder() + QStringLiteral("QUARN2K.ini"));
    EXPECT_FALSE(SettingsStore::defaultFilePath().startsWith(dir.path()));
    // There is no fixture here to clear the override, so the test takes it back itself for those
    // that run after it.
    setProgramFolderOverride(QString());
}

TEST(SettingsStore, TextsOfEveryKindAreReadBackByQSettingsAsWritten)
{
    // The store writes the file itself; QSettings, which reads it, must read
    // every text as it was given: blanks at the ends, commas (a list to
    // QSettings), a leading "@" (a typed value), escapes, other scripts.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUARN2K.ini"));
    // The control character with "F0" behind it tests where an escape ends: in the ini form, \x1
    // followed directly by F0 would be read as the one code 0x1F0. The last text would open a
    // section of its own if its line break were written raw.
    const QStringList texts = {QStringLiteral(" a = b ; c "),
                               QStringLiteral("x,y"),
                               QStringLiteral("@ByteArray(q)"),
                               QStringLiteral("@"),
                               QStringLiteral("tab\there, line\nbreak\rend"),
                               QStringLiteral("quote \" back\\slash"),
                               QString(QChar(1)) + QStringLiteral("F0 after a control"),
                               QStringLiteral("Gr\u00fc\u00dfe \u6c34 \U0001F600"),
                               QString(),
                               QStringLiteral("[Section]\nkey=value")};
    {
        SettingsStore store(path);
        for (qsizetype i = 0; i < texts.size(); ++i)
            store.setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("Text %1").arg(i), texts.at(i));
        // QSettings keeps the ini section [General] for keys without a group, so a group really
        // named "General" needs a different spelling in the file. The slash in the key becomes one
        // more level of the path.
        store.setValue(QStringLiteral("General"), QStringLiteral("S"), QStringLiteral("k/deeper"), QStringLiteral("g"));
        // The percent sign must itself be escaped, since "%20" in an ini key stands for a blank
        // and the section would come back as "S ".
        store.setValue(QStringLiteral("\u00c4pp"), QStringLiteral("S%20"), QStringLiteral("k"), QStringLiteral("a"));
        ASSERT_TRUE(store.sync());
    }
    const QSettings settings(path, QSettings::IniFormat);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QVariant read = settings.value(QStringLiteral("QUARN2K/Startup/Text %1").arg(i));
        // The type is checked as well as the text: an unquoted "x,y" would come back as a list,
        // and an unescaped "@ByteArray(q)" as a byte array.
        EXPECT_EQ(read.typeId(), QMetaType::QString) << i;
        EXPECT_EQ(read.toString(), texts.at(i)) << i;
    }
    EXPECT_EQ(settings.value(QStringLiteral("General/S/k/deeper")).toString(), QStringLiteral("g"));
    EXPECT_EQ(settings.value(QStringLiteral("\u00c4pp/S%20/k")).toString(), QStringLiteral("a"));
    EXPECT_EQ(settings.allKeys().size(), texts.size() + 2);

    // And the store reads what it wrote, and what QSettings writes.
    SettingsStore store(path);
    EXPECT_EQ(store.value(settingsApplication(), settingsStartupSection(), QStringLiteral("Text 0")), texts.at(0));
    EXPECT_EQ(store.value(settingsApplication(), settingsStartupSection(), QStringLiteral("Text 7")), texts.at(7));
}

TEST(SettingsStore, AWriteStoppedPartWayLeavesOneNameWhichTheNextWriteReplaces)
{
    // A program killed while it writes the file leaves "<file>.new", half
    // written: the next start reads the old file, and its next write
    // replaces that name and leaves nothing else beside the file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUARN2K.ini"));
    const QString app = settingsApplication();
    const QString section = settingsStartupSection();
    {
        SettingsStore store(path);
        store.setValue(app, section, QStringLiteral("Width"), QStringLiteral("9000"));
        ASSERT_TRUE(store.sync());
        // A second sync() makes the store write over a file that already exists, and 9100 becomes
        // the last complete value.
        store.setValue(app, section, QStringLiteral("Width"), QStringLiteral("9100"));
        ASSERT_TRUE(store.sync());
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot would also be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QUARN2K.ini")});
    {
        QFile leftover(path + QStringLiteral(".new"));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        // Stops inside a quoted value. The end of the block closes the QFile, so these bytes are
        // on disk before the next store opens.
        leftover.write("[QUARN2K]\nStartup\\Width=\"12");
    }
    SettingsStore store(path);
    // 9100 comes from the old file; a store that took up the ".new" file would find the cut-off
    // "12".
    EXPECT_EQ(store.value(app, section, QStringLiteral("Width")), QStringLiteral("9100"));
    store.setValue(app, section, QStringLiteral("Height"), QStringLiteral("7000"));
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QUARN2K.ini")});
    const QSettings settings(path, QSettings::IniFormat);
    // This store set only Height, so finding Width here shows that its write carried over what the
    // file already held.
    EXPECT_EQ(settings.value(QStringLiteral("QUARN2K/Startup/Width")).toString(), QStringLiteral("9100"));
    EXPECT_EQ(settings.value(QStringLiteral("QUARN2K/Startup/Height")).toString(), QStringLiteral("7000"));
}

TEST(SettingsStore, AWriteKeepsWhatAnotherCopyOfTheProgramWroteMeanwhile)
{
    // Two running copies each write their own values: neither write takes
    // back the other's, as with QSettings.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QUARN2K.ini"));
    const QString app = settingsApplication();
    const QString section = settingsStartupSection();
    SettingsStore first(path);
    // Both stores open before either has written, so the second one starts out knowing nothing of
    // WelcomeBox.
    SettingsStore second(path);
    first.setValue(app, section, QStringLiteral("WelcomeBox"), QStringLiteral("False"));
    ASSERT_TRUE(first.sync());
    second.setValue(app, section, QStringLiteral("Width"), QStringLiteral("9000"));
    // Height was not set by either store, so this also checks that removing an absent key does not
    // make sync() fail.
    second.remove(app, section, QStringLiteral("Height"));
    // The sync must apply just this store's own changes to what the file holds now. Writing out
    // only what it knew when it opened would drop the first store's WelcomeBox.
    ASSERT_TRUE(second.sync());
    // After its sync the second store also sees the other's value itself, without being opened
    // again.
    EXPECT_EQ(second.value(app, section, QStringLiteral("WelcomeBox")), QStringLiteral("False"));
    const SettingsStore read(path);
    EXPECT_EQ(read.value(app, section, QStringLiteral("WelcomeBox")), QStringLiteral("False"));
    EXPECT_EQ(read.value(app, section, QStringLiteral("Width")), QStringLiteral("9000"));
}
