// The folders remembered for the start-up's pass over interrupted sets: in
// the user's settings store, one key per folder and kind, so that what one
// program adds or removes does not touch another program's folders.

#include "platform/SetFolders.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

TEST(SetFolders, EachKindRemembersItsFoldersUntilTheyAreForgotten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("out"));
    const QString odd = dir.filePath(QStringLiteral("a b = c; [d]/é"));
    ASSERT_TRUE(QDir().mkpath(odd));
    rememberSetFolder(SetKind::Shapefile, plain + QLatin1Char('/'));
    rememberSetFolder(SetKind::Shapefile, odd);
    rememberSetFolder(SetKind::Modflow, plain);
    // What another running program wrote meanwhile is kept beside it.
    {
        SettingsStore other;
        other.setValue(settingsApplication(), QStringLiteral("ShapefileFolders"),
            QStringLiteral("Fnot-a-folder-key"), QStringLiteral("/elsewhere"));
        other.setValue(
            settingsApplication(), settingsStartupSection(), QStringLiteral("Width"), QStringLiteral("9000"));
        ASSERT_TRUE(other.sync());
    }
    EXPECT_EQ(rememberedSetFolders(SetKind::Shapefile), (QStringList { odd, plain }));
    EXPECT_EQ(rememberedSetFolders(SetKind::Modflow), QStringList { plain });

    forgetSetFolder(SetKind::Shapefile, plain);
    EXPECT_EQ(rememberedSetFolders(SetKind::Shapefile), QStringList { odd });
    EXPECT_EQ(rememberedSetFolders(SetKind::Modflow), QStringList { plain });
    forgetSetFolder(SetKind::Shapefile, odd + QStringLiteral("/x/.."));
    forgetSetFolder(SetKind::Modflow, plain);
    EXPECT_EQ(rememberedSetFolders(SetKind::Shapefile), QStringList {});
    EXPECT_EQ(rememberedSetFolders(SetKind::Modflow), QStringList {});
    const SettingsStore store;
    EXPECT_EQ(store.value(settingsApplication(), settingsStartupSection(), QStringLiteral("Width")),
        QStringLiteral("9000"));
    EXPECT_EQ(store.value(settingsApplication(), QStringLiteral("ShapefileFolders"),
                  QStringLiteral("Fnot-a-folder-key")),
        QStringLiteral("/elsewhere"));
}
