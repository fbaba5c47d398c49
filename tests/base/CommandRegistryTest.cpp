/*
 * Checks how a command name and the item that triggered it pick a handler and the index passed to
 * it. A handler registered for one array item comes before the handler of the whole command, and
 * the fallback gets the command name when neither exists. The index is the number in brackets of
 * the item, or else of the command, with -1 for none.
 */
#include "base/CommandRegistry.h"

#include <gtest/gtest.h>

using namespace quarn;

TEST(CommandRegistry, HandlersGetTheItemIndexAndMissingOnesTheFallback)
{
    CommandRegistry registry;
    QList<int> zoomCodes;
    QStringList missing;
    registry.setHandler(QStringLiteral("ZoomActions"), [&](int code) { zoomCodes << code; });
    registry.setFallback([&](const QString &command) { missing << command; });

    // The item's name need not match the command: only its index 5 is taken.
    EXPECT_TRUE(registry.run(QStringLiteral("ZoomActions"), QStringLiteral("ZOOM_CMDS(5)")));
    // This item carries no index, so the 13 in the command itself is used.
    EXPECT_TRUE(registry.run(QStringLiteral("ZoomActions(13)"), QStringLiteral("WINDOWRECENTER")));
    EXPECT_TRUE(registry.run(QStringLiteral("ZoomActions")));
    EXPECT_EQ(zoomCodes, (QList<int>{5, 13, -1}));

    EXPECT_FALSE(registry.run(QStringLiteral("Import"), QStringLiteral("Import(3)")));
    EXPECT_EQ(missing, QStringList{QStringLiteral("Import")});
    EXPECT_FALSE(registry.hasHandler(QStringLiteral("Import")));
    EXPECT_TRUE(registry.hasHandler(QStringLiteral("ZoomActions(1)")));
    registry.removeHandler(QStringLiteral("ZoomActions"));
    EXPECT_FALSE(registry.run(QStringLiteral("ZoomActions"), QStringLiteral("ZOOM_CMDS(1)")));
}

TEST(CommandRegistry, IndexParsing)
{
    EXPECT_EQ(CommandRegistry::indexOf(QStringLiteral("Import(10)")), 10);
    EXPECT_EQ(CommandRegistry::indexOf(QStringLiteral("RESULTS_TABLE(0)")), 0);
    EXPECT_EQ(CommandRegistry::indexOf(QStringLiteral("COPYIMAGE")), -1);
    // Brackets without a number count as no index, not as index 0, which is a valid item.
    EXPECT_EQ(CommandRegistry::indexOf(QStringLiteral("Bad(x)")), -1);
    EXPECT_EQ(CommandRegistry::baseName(QStringLiteral("ZoomActions(3)")), QStringLiteral("ZoomActions"));
}

TEST(CommandRegistry, AnItemOfAnArrayMayHaveAHandlerOfItsOwn)
{
    CommandRegistry registry;
    QStringList ran;
    QStringList missing;
    registry.setFallback([&](const QString &command) { missing << command; });
    registry.setHandler(QStringLiteral("Export(4)"), [&](int index) { ran << QStringLiteral("shape %1").arg(index); });

    EXPECT_TRUE(registry.hasHandler(QStringLiteral("Export"), QStringLiteral("EXPORT(4)")));
    EXPECT_FALSE(registry.hasHandler(QStringLiteral("Export"), QStringLiteral("EXPORT(0)")));
    // The command name and the item's index together select the handler, so EXPORT(4) finds
    // Export(4) although the item is spelt in capitals.
    EXPECT_TRUE(registry.run(QStringLiteral("Export"), QStringLiteral("EXPORT(4)")));
    EXPECT_FALSE(registry.run(QStringLiteral("Export"), QStringLiteral("EXPORT(0)")));
    EXPECT_EQ(missing, QStringList{QStringLiteral("Export")});

    // A handler of the whole command takes the items nobody claimed.
    registry.setHandler(QStringLiteral("Export"), [&](int index) { ran << QStringLiteral("any %1").arg(index); });
    EXPECT_TRUE(registry.run(QStringLiteral("Export"), QStringLiteral("EXPORT(0)")));
    // Registering the whole command later does not displace the item's own handler: index 4 still
    // runs it, while index 0 went to the new one.
    EXPECT_TRUE(registry.run(QStringLiteral("Export"), QStringLiteral("EXPORT(4)")));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("shape 4"), QStringLiteral("any 0"), QStringLiteral("shape 4")}));
}
