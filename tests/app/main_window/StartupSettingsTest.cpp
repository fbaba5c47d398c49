/*
 * Checks how window placement, toolbar tick and welcome-box flag pass between an ini file and the
 * program, and then the free functions for the command line, screen placement and version texts.
 * The fixture opens a SettingsStore on a file in a temporary folder, so each of its tests starts
 * with nothing stored. put() and get() work on the raw text of the start-up section, which lets a
 * test plant malformed values and see the exact text written. Placements are in twips, 1440 to the
 * inch, and become pixels only through a DPI.
 */
#include "app/main_window/StartupSettings.h"

#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

class StartupSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid folder the store is not created, since a failed assertion leaves SetUp
        // at once.
        ASSERT_TRUE(mDir.isValid());
        mStore = std::make_unique<SettingsStore>(mDir.filePath(QStringLiteral("QUARN2K.ini")));
    }
    void put(const char *key, const char *value)
    {
        mStore->setValue(settingsApplication(), settingsStartupSection(), QString::fromLatin1(key),
                         QString::fromLatin1(value));
    }
    QString get(const char *key)
    {
        return mStore->value(settingsApplication(), settingsStartupSection(), QString::fromLatin1(key));
    }

    // Declared before the store, so it is destroyed after it and the folder outlives the object
    // working on its file.
    QTemporaryDir mDir;
    std::unique_ptr<SettingsStore> mStore;
};

} // namespace

TEST_F(StartupSettingsTest, EmptyStoreGivesTheDefaults)
{
    const StartupValues values = readStartupValues(*mStore);
    EXPECT_EQ(values.placement, (WindowPlacement{0, 0, 6400, 6400}));
    EXPECT_TRUE(values.toolbar);
    EXPECT_TRUE(values.badKeys.isEmpty());
    EXPECT_TRUE(welcomeBoxWanted(*mStore));
}

TEST_F(StartupSettingsTest, StoredValuesAreReadAndBadOnesFallBack)
{
    // Unreadable text and unusable numbers are treated differently. "abc" and "maybe" fall back
    // and are named in badKeys, while "-5" is a valid number that falls back to 6400 without being
    // named. "9000.4" is accepted as 9000.
    put("Top", "1440");
    put("Left", "abc");
    put("Width", "9000.4");
    put("Height", "-5");
    put("Toolbar", "maybe");
    const StartupValues values = readStartupValues(*mStore);
    EXPECT_EQ(values.placement, (WindowPlacement{1440, 0, 9000, 6400}));
    EXPECT_TRUE(values.toolbar);
    EXPECT_EQ(values.badKeys, (QStringList{"Left", "Toolbar"}));
}

TEST_F(StartupSettingsTest, ToolbarTickReadsBooleanTextsAndNumbers)
{
    // Words are matched whatever their case, and numbers count as true unless they are 0, so "-1"
    // and "1" both tick the toolbar.
    const struct
    {
        const char *stored;
        bool tick;
    } cases[] = {{"True", true}, {"False", false}, {"false", false}, {"0", false}, {"-1", true}, {"1", true}, {"", true}};
    for (const auto &c : cases) {
        put("Toolbar", c.stored);
        EXPECT_EQ(readStartupValues(*mStore).toolbar, c.tick) << c.stored;
    }
}

TEST_F(StartupSettingsTest, WelcomeBoxShowsUnlessANonzeroNumberIsStored)
{
    // Only a nonzero number suppresses the box; text that is not a number, such as "x", leaves it
    // showing.
    const struct
    {
        const char *stored;
        bool wanted;
    } cases[] = {{"0", true}, {"1", false}, {"7", false}, {"-1", false}, {"x", true}, {"", true}};
    for (const auto &c : cases) {
        put("WelcomeBox", c.stored);
        EXPECT_EQ(welcomeBoxWanted(*mStore), c.wanted) << c.stored;
    }
    // The flag works in reverse: writing true stores 1, which makes welcomeBoxWanted return false.
    writeWelcomeBoxSetting(*mStore, true);
    EXPECT_EQ(get("WelcomeBox"), QStringLiteral("1"));
    EXPECT_FALSE(welcomeBoxWanted(*mStore));
    writeWelcomeBoxSetting(*mStore, false);
    EXPECT_EQ(get("WelcomeBox"), QStringLiteral("0"));
}

TEST_F(StartupSettingsTest, ShutdownWritesOnlyWithAVisibleClientArea)
{
    // A known value planted beforehand, so that a write which should have been refused would show
    // as a changed Top.
    put("Top", "15");
    EXPECT_FALSE(writeShutdownValues(*mStore, {100, 200, 3000, 4000}, false, QSize(0, 0)));
    // One zero dimension is enough to refuse the write: 640 wide but 0 high counts as no client
    // area.
    EXPECT_FALSE(writeShutdownValues(*mStore, {100, 200, 3000, 4000}, false, QSize(640, 0)));
    EXPECT_EQ(get("Top"), QStringLiteral("15"));
    EXPECT_EQ(get("Toolbar"), QString());

    EXPECT_TRUE(writeShutdownValues(*mStore, {100, 200, 3000, 4000}, false, QSize(640, 480)));
    EXPECT_EQ(get("Top"), QStringLiteral("100"));
    EXPECT_EQ(get("Left"), QStringLiteral("200"));
    EXPECT_EQ(get("Width"), QStringLiteral("3000"));
    EXPECT_EQ(get("Height"), QStringLiteral("4000"));
    EXPECT_EQ(get("Toolbar"), QStringLiteral("False"));
    // Read through a second store on the same path, which shows that the values are available
    // outside the object that wrote them.
    const StartupValues back = readStartupValues(SettingsStore(mStore->filePath()));
    EXPECT_EQ(back.placement, (WindowPlacement{100, 200, 3000, 4000}));
    EXPECT_FALSE(back.toolbar);
}

TEST(StartupCommandLine, OneLeadingAndOneTrailingQuoteAreRemoved)
{
    // The arguments are joined with single spaces, then at most one quote is taken from each end.
    // Doubled quotes therefore keep their inner pair, a lone quote is removed only once, and outer
    // spaces stay.
    const struct
    {
        QStringList arguments;
        const char *path;
    } cases[] = {
        {{}, ""},
        {{"\"/data/my model.mdb\""}, "/data/my model.mdb"},
        {{"/data/model.mdb"}, "/data/model.mdb"},
        {{"first", "second"}, "first second"},
        {{"\""}, ""},
        {{"\"/data/a.mdb"}, "/data/a.mdb"},
        {{"/data/a.mdb\""}, "/data/a.mdb"},
        {{"\"\"/x\"\""}, "\"/x\""},
        {{" spaced "}, " spaced "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(commandLineProjectPath(c.arguments), QString::fromLatin1(c.path)) << c.path;
}

TEST(StartupPlacement, TwipsAndPixelsAtTheScreenDpi)
{
    // A placement is top, left, width, height, while QRect starts with left. At 96 DPI a pixel is
    // 1440 / 96 = 15 twips: 720 gives 48, 1440 gives 96, and 6400 gives 426.67, rounded to 427.
    EXPECT_EQ(placementToPixels({1440, 720, 6400, 6400}, 96), QRect(48, 96, 427, 427));
    EXPECT_EQ(placementFromPixels(QRect(48, 96, 480, 360), 96), (WindowPlacement{1440, 720, 7200, 5400}));
    // At 144 DPI a pixel is 10 twips, so 720 becomes 72 and 1440 becomes 144.
    EXPECT_EQ(placementToPixels({1440, 720, 1440, 1440}, 144), QRect(72, 144, 144, 144));
}

TEST(StartupPlacement, WindowsOffEveryScreenComeBack)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // On a screen: kept, also on the second one and partly off the edge.
    EXPECT_EQ(placeOnScreen(QRect(100, 100, 800, 600), screens), QRect(100, 100, 800, 600));
    EXPECT_EQ(placeOnScreen(QRect(2000, 50, 800, 600), screens), QRect(2000, 50, 800, 600));
    // The right edge at 2300 and the bottom at 1500 hang over the first screen, but the window's
    // top lies on it at y 900, so it is kept.
    EXPECT_EQ(placeOnScreen(QRect(1500, 900, 800, 600), screens), QRect(1500, 900, 800, 600));
    // Off every screen: to the primary's corner.
    EXPECT_EQ(placeOnScreen(QRect(5000, 4000, 800, 600), screens), QRect(0, 0, 800, 600));
    // The right edge lies at -3000 + 800 = -2200, still left of the first screen, so nothing of
    // the window would show.
    EXPECT_EQ(placeOnScreen(QRect(-3000, 100, 800, 600), screens), QRect(0, 0, 800, 600));
    // Title bar above the screen: cannot be grabbed, so it comes back.
    EXPECT_EQ(placeOnScreen(QRect(100, -200, 800, 600), screens), QRect(0, 0, 800, 600));
    // Larger than the primary screen and off it: shrunk to fit.
    EXPECT_EQ(placeOnScreen(QRect(9000, 9000, 4000, 3000), screens), QRect(0, 0, 1920, 1080));
}

TEST(StartupTexts, VersionAndFolders)
{
    EXPECT_EQ(versionCaption(), QStringLiteral("QUARN Version ") + versionNumber());
    EXPECT_TRUE(versionText().startsWith(QStringLiteral("Version ") + versionNumber() + QStringLiteral(" - ")));
    EXPECT_FALSE(versionNumber().isEmpty());
    // The folder ends in a slash, so file names can be appended directly, as the help file path
    // does.
    EXPECT_TRUE(applicationDataFolder().endsWith(QStringLiteral("/QUARN/")));
    EXPECT_EQ(helpFilePath(), applicationDataFolder() + QStringLiteral("QUARN.chm"));
}
