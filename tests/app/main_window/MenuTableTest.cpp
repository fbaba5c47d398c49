/*
 * Checks the menu definitions that mainMenuItems() returns, without building a menu. The tests
 * either walk the table in its own order or fetch single rows by key through findMenuItem(). Rows
 * form a tree through their parent key, and an empty parent marks a menu on the bar itself. The
 * tests share no state, so each gathers the keys or captions it needs in local containers.
 */
#include "app/main_window/MenuTable.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quarn;

TEST(MenuTable, KeysAreUniqueAndEveryParentComesFirst)
{
    // Holds the keys of the rows already passed, so a parent counts only if its row stands earlier
    // in the table.
    QSet<QString> seen;
    for (const MenuItemDef &item : mainMenuItems()) {
        SCOPED_TRACE(item.key.toStdString());
        EXPECT_FALSE(seen.contains(item.key));
        if (!item.parent.isEmpty()) {
            EXPECT_TRUE(seen.contains(item.parent));
        }
        // Inserted after both checks: done earlier, every key would look like a duplicate and an
        // item naming itself as parent would pass.
        seen.insert(item.key);
    }
}

TEST(MenuTable, BarHoldsTheNineMenusInOrder)
{
    QStringList captions;
    for (const MenuItemDef &item : mainMenuItems())
        if (item.parent.isEmpty())
            captions << item.caption;
    EXPECT_EQ(captions, (QStringList{"&Project", "&Edit", "&View", "E&lement", "&Model", "Grid", "&Tools",
                                     "&Window", "&Help"}));
    QStringList keys;
    for (const MenuItemDef &item : mainMenuItems())
        if (item.parent.isEmpty())
            keys << item.key;
    // topMenuKeys() must list the same keys in the same order as the parentless rows.
    EXPECT_EQ(keys, QStringList(topMenuKeys()));
}

TEST(MenuTable, ShortcutsBelongToTheirItems)
{
    const struct
    {
        const char *shortcut;
        const char *key;
        const char *caption;
    } cases[] = {
        {"Ctrl+N", "FILE_CMDS(1)", "&New Database..."},
        {"Ctrl+O", "FILE_CMDS(2)", "&Open Database"},
        {"Ctrl+F4", "FILE_CMDS(4)", "&Close Database"},
        {"Ctrl+P", "FILE_CMDS(7)", "&Print..."},
        {"Ctrl+M", "EDIT_CMDS(2)", "&Move"},
        {"Del", "EDIT_CMDS(3)", "&Delete"},
        {"Ctrl+R", "EDIT_CMDS(4)", "&Refine"},
        {"F9", "MODEL_CMDS(2)", "Sol&ve"},
        {"Ctrl+F9", "MODEL_CMDS(3)", "Continue Solve"},
        {"Ctrl+W", "ZOOM_CMDS(4)", "Zoom to &Window..."},
        {"Ctrl+L", "ZOOM_CMDS(5)", "&Refresh"},
    };
    // Counting the rows with a shortcut catches one missing from the list above: a twelfth
    // shortcut fails here, though the lookups below would still pass.
    int withShortcut = 0;
    for (const MenuItemDef &item : mainMenuItems())
        withShortcut += item.shortcut.isEmpty() ? 0 : 1;
    EXPECT_EQ(withShortcut, int(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const MenuItemDef *item = findMenuItem(QString::fromLatin1(c.key));
        // A fatal check, because the next lines dereference the pointer; an unknown key ends the
        // whole test.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut, QString::fromLatin1(c.shortcut));
        EXPECT_EQ(item->caption, QString::fromLatin1(c.caption));
    }
}

// The three flags are independent: TESTDISPLAY(6) is enabled yet hidden, and Layermenu(2) is
// checked yet disabled. The cases are a selection, with no count against the table.
TEST(MenuTable, ItemsStartInTheirDesignState)
{
    const struct
    {
        const char *key;
        bool enabled;
        bool visible;
        bool checked;
    } cases[] = {
        {"FILE_CMDS(1)", true, true, false},      {"FILE_CMDS(3)", false, true, false},
        {"FILE_CMDS(8)", true, true, false},      {"MODEL_CMDS(3)", false, true, false},
        {"MODEL_CMDS(10)", false, true, false},   {"RESULTS_TABLE(0)", false, true, false},
        {"ImpScenario", false, true, false},      {"TOOLS_CMDS(0)", false, true, false},
        {"ToolsSearch", false, true, false},      {"UcodeMenu", false, false, false},
        {"Import(7)", false, true, false},        {"Import(8)", true, true, false},
        {"EXPORT(2)", false, true, false},        {"Layermenu(1)", false, true, false},
        {"Layermenu(2)", false, true, true},      {"PATHLINES(1)", true, true, true},
        {"TESTDISPLAY(6)", true, false, false},   {"TPSCALING(2)", true, true, true},
        {"TGSCALING(1)", true, true, false},      {"Layermenu(8)", false, false, false},
        {"Layermenu(9)", true, true, true},       {"Layermenu(12)", false, true, false},
        {"View_HU(1)", false, true, false},       {"GRID_SHOW", true, true, false},
        // The base-map tools: hidden and disabled, and nothing shows them.
        {"TOOLS_CMDS(1)", false, false, false},   {"REPROJECT(0)", false, false, false},
        {"TOOLS_CMDS(6)", false, false, false},   {"CONVERT(5)", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const MenuItemDef *item = findMenuItem(QString::fromLatin1(c.key));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->enabled, c.enabled);
        EXPECT_EQ(item->visible, c.visible);
        EXPECT_EQ(item->checked, c.checked);
    }
}

TEST(MenuTable, EveryLeafItemRunsACommand)
{
    // Collected in a full pass first, because children come after their parent and a single pass
    // would take each submenu for a leaf.
    QSet<QString> parents;
    for (const MenuItemDef &item : mainMenuItems())
        parents.insert(item.parent);
    for (const MenuItemDef &item : mainMenuItems()) {
        // Separators, submenus and the item keyed Header may have an empty command.
        if (item.isSeparator() || parents.contains(item.key) || item.key == QLatin1String("Header"))
            continue;
        EXPECT_FALSE(item.command.isEmpty()) << item.key.toStdString();
    }
}
