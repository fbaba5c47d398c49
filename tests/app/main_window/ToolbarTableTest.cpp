/*
 * Pins down the tables behind the toolbar and the map's keyboard control: the buttons with their
 * tips, the command each tested button runs, and the zoom or scroll code of each key. Both lookups
 * return an optional, so a key without an entry gives nullopt rather than an empty command or a
 * zero code.
 */
#include "app/main_window/ToolbarTable.h"

#include <gtest/gtest.h>

using namespace quarn;

TEST(ToolbarTable, ButtonsInBarOrderWithTheirTips)
{
    // Key and tip are joined with a bar, so one comparison covers the number of buttons, their
    // order and both texts.
    const QStringList expected = {
        "FILENEW|New...", "FILEOPEN|Open", "FILEPRINT|Print", "EDITDELETE|Delete", "EDITMOVEVERTEX|Move Vertex",
        "EDITREFINE|Refine string", "EDITPROPERTIES|Properties...", "ELEMWELL|Add well...",
        "ELEMLINESINK|Add linesink string...", "ELEMNOFLOW|Add horizontal barrier...",
        "ELEMINHO|Add Inhomogeneity...", "MODELPARTICLE|Add particle", "MODELTESTPOINT|Add test point",
        "MODELFLUXINSPECT|Add flux inspector", "MODELCAPZONE|Draw capture zone...", "MODELCALC|Run!",
        "MODELSETTINGS|Model settings...", "SEARCH|Search for elements...", "WINDOWZOOMIN|Zoom in",
        "WINDOWZOOMOUT|Zoom out", "WINDOWZOOMWIN|Zoom to window", "WINDOWZOOMEXTENTS|Zoom extents",
        "WINDOWSCROLLLEFT|Scroll left", "WINDOWSCROLLRIGHT|Scroll right", "WINDOWSCROLLUP|Scroll up",
        "WINDOWSCROLLDOWN|Scroll down", "WINDOWRECENTER|Recenter view..."};
    QStringList actual;
    for (const ToolbarButtonDef &button : toolbarButtons())
        actual << button.key + QLatin1Char('|') + button.tip;
    EXPECT_EQ(actual, expected);
    // Skips the first 27 images, as many as there are buttons. The three left over have an image
    // but no button in the table.
    EXPECT_EQ(toolbarImageKeys().mid(27), (QStringList{"FILESAVEAS", "MODELLOADSOLUTION", "lt"}));
}

TEST(ToolbarTable, ButtonsRunTheirCommandsAndUnknownKeysNothing)
{
    // The command numbers do not follow the bar: "Zoom to window" stands before "Zoom extents"
    // there, but runs ZoomActions(4) against ZoomActions(3).
    const struct
    {
        const char *key;
        const char *command;
    } cases[] = {
        {"FILENEW", "FileNewProject"},    {"FILEOPEN", "FileOpenProject"},   {"EDITMOVEVERTEX", "EditMove"},
        {"ELEMWELL", "AddWell"},          {"MODELPARTICLE", "ToolbarAddParticle"},
        {"MODELCALC", "ToolbarRun"},      {"SEARCH", "ToolsSearch"},         {"WINDOWZOOMIN", "ZoomActions(1)"},
        {"WINDOWZOOMOUT", "ZoomActions(2)"}, {"WINDOWZOOMEXTENTS", "ZoomActions(3)"},
        {"WINDOWZOOMWIN", "ZoomActions(4)"}, {"WINDOWSCROLLLEFT", "ZoomActions(9)"},
        {"WINDOWSCROLLRIGHT", "ZoomActions(10)"}, {"WINDOWSCROLLUP", "ZoomActions(11)"},
        {"WINDOWSCROLLDOWN", "ZoomActions(12)"}, {"WINDOWRECENTER", "ZoomActions(13)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolbarCommand(QString::fromLatin1(c.key)), std::optional<QString>(QString::fromLatin1(c.command)))
            << c.key;
    // The lookup is case-sensitive. The next key has a toolbar image but no button, so it has no
    // command either.
    EXPECT_EQ(toolbarCommand(QStringLiteral("filenew")), std::nullopt);
    EXPECT_EQ(toolbarCommand(QStringLiteral("FILESAVEAS")), std::nullopt);
}

TEST(ToolbarTable, KeysZoomAndScrollOnlyWhenTheMapIsFree)
{
    const struct
    {
        int key;
        int code;
    } keys[] = {
        {Qt::Key_PageUp, ZoomOut}, {Qt::Key_PageDown, ZoomIn},   {Qt::Key_End, ZoomWindow},
        {Qt::Key_Home, ZoomExtents}, {Qt::Key_Left, ScrollLeft}, {Qt::Key_Up, ScrollUp},
        {Qt::Key_Right, ScrollRight}, {Qt::Key_Down, ScrollDown},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        // The flags are menus off, drag in progress and project open. This is the one combination
        // that lets a key through; each line below flips a single flag and must block it.
        EXPECT_EQ(keyboardZoomCommand(k.key, false, false, true), std::optional<int>(k.code));
        EXPECT_EQ(keyboardZoomCommand(k.key, true, false, true), std::nullopt);  // menus off
        EXPECT_EQ(keyboardZoomCommand(k.key, false, true, true), std::nullopt);  // drag held
        EXPECT_EQ(keyboardZoomCommand(k.key, false, false, false), std::nullopt); // no project
    }
    // Tried with the map free, so the empty result comes from the key itself and not from a
    // blocking flag.
    for (int other : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_A), int(Qt::Key_F9), int(Qt::Key_Escape)})
        EXPECT_EQ(keyboardZoomCommand(other, false, false, true), std::nullopt);
}
