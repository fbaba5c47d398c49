#pragma once

// The toolbar as data: the 27 buttons in the bar's order with their keys, tip
// texts and the command each click runs, and the key-press map of the main
// window.  The window builds its buttons from the table and dispatches through
// toolbarCommand() and keyboardZoomCommand().

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

struct ToolbarButtonDef
{
    QString key;     // "FILENEW"; also the key of its image
    QString tip;     // tooltip text
    QString command; // command name the click runs (see CommandRegistry)
};

const QList<ToolbarButtonDef> &toolbarButtons();
// The images of the image list, by key: the buttons' and three that no button shows.
QStringList toolbarImageKeys();

// The command of a clicked button; the key is compared case-sensitively and a
// key that is not in the table runs nothing.
std::optional<QString> toolbarCommand(const QString &buttonKey);

// The buttons that follow the selection (Delete, Move Vertex, Refine, Properties).
QStringList editingButtonKeys();

// Zoom command code of a key press on the main window, or nothing when the key
// is to be ignored: while the menus are off, while a drag on the map is held,
// without an open project, and for every key but the page, Home/End and arrow
// keys.  qtKey is a Qt::Key value; the modifiers play no part.
std::optional<int> keyboardZoomCommand(int qtKey, bool menusOff, bool dragInProgress, bool projectOpen);

// Zoom command codes (the view's ZoomActions).
enum ZoomCode : int {
    ZoomRedraw = 0,
    ZoomIn = 1,
    ZoomOut = 2,
    ZoomExtents = 3,
    ZoomWindow = 4,
    ZoomRefresh = 5,
    ZoomSaveWindow = 7,
    ZoomSavedWindows = 8,
    ScrollLeft = 9,
    ScrollRight = 10,
    ScrollUp = 11,
    ScrollDown = 12,
    ZoomRecenter = 13,
};

} // namespace quarn
