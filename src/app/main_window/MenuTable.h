#pragma once

// The menu bar of the main window as data: every menu and item with its key,
// caption, shortcut and its state when the window is created.  The window builds
// its QMenus from this table and ShellState switches the items by key, so the
// rules about what is enabled when can be checked without a screen.
//
// Keys are the item names the program uses, with the array index in brackets
// where the item belongs to an array ("FILE_CMDS(1)", "Layermenu(9)"), or the
// bare name for single items and menus ("mnuEditSelect", "FILEMENU").

#include "base/CommandRegistry.h"

#include <QList>
#include <QString>

namespace quarn {

struct MenuItemDef
{
    QString key;
    QString parent;     // key of the menu holding it; empty for the menus of the bar
    QString caption;    // "&" marks the access key; empty for a separator
    QString shortcut;   // QKeySequence text ("Ctrl+N", "F9", "Del"); empty: none
    bool enabled = true;
    bool visible = true;
    bool checkable = false;
    bool checked = false;
    QString radioGroup; // items of one radio choice share a group name
    QString command;    // what choosing it runs; empty: it opens a submenu or does nothing

    bool isSeparator() const { return caption.isEmpty(); }
};

// All items, each menu's items in their order, parents before children.
const QList<MenuItemDef> &mainMenuItems();
// The item with this key; nullptr when there is none.
const MenuItemDef *findMenuItem(const QString &key);
// Keys of the nine menus of the bar, left to right.
QList<QString> topMenuKeys();

// itemKey ("FILE_CMDS" and 1 give "FILE_CMDS(1)") is the registry's (base/CommandRegistry.h).

} // namespace quarn
