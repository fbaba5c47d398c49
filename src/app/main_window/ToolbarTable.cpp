/*
 * Holds the toolbar's contents as one fixed table and answers questions about it: which command a
 * button runs and which images are needed. Clicks and key presses reach the zoom commands by
 * separate routes. A button names its command as text with the code in brackets, while a key press
 * is mapped straight to a ZoomCode number. The functions keep no state besides the table, so the
 * caller passes in the conditions that block the keyboard.
 */
#include "ToolbarTable.h"

#include <Qt>

namespace quarn {

const QList<ToolbarButtonDef> &toolbarButtons()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order of the rows is the order on the bar. The numbers inside the ZoomActions texts
    // repeat the ZoomCode values, for example ZoomActions(4) for ZoomWindow; the compiler does not
    // compare them, so a changed code must be changed here as well.
    static const QList<ToolbarButtonDef> buttons = {
        {QStringLiteral("FILENEW"), QStringLiteral("New..."), QStringLiteral("FileNewProject")},
        {QStringLiteral("FILEOPEN"), QStringLiteral("Open"), QStringLiteral("FileOpenProject")},
        {QStringLiteral("FILEPRINT"), QStringLiteral("Print"), QStringLiteral("Fileprint")},
        {QStringLiteral("EDITDELETE"), QStringLiteral("Delete"), QStringLiteral("ElemDeleteElements")},
        {QStringLiteral("EDITMOVEVERTEX"), QStringLiteral("Move Vertex"), QStringLiteral("EditMove")},
        {QStringLiteral("EDITREFINE"), QStringLiteral("Refine string"), QStringLiteral("ElemRefine")},
        {QStringLiteral("EDITPROPERTIES"), QStringLiteral("Properties..."), QStringLiteral("ElemSetProperties")},
        {QStringLiteral("ELEMWELL"), QStringLiteral("Add well..."), QStringLiteral("AddWell")},
        {QStringLiteral("ELEMLINESINK"), QStringLiteral("Add linesink string..."), QStringLiteral("ElemAddLinesinkString")},
        {QStringLiteral("ELEMNOFLOW"), QStringLiteral("Add horizontal barrier..."), QStringLiteral("ElemAddNoFlowString")},
        {QStringLiteral("ELEMINHO"), QStringLiteral("Add Inhomogeneity..."), QStringLiteral("ElemAddInhomogeneity")},
        // Unlike Model > Add Particle, the button starts the mode without the dialog.
        {QStringLiteral("MODELPARTICLE"), QStringLiteral("Add particle"), QStringLiteral("ToolbarAddParticle")},
        {QStringLiteral("MODELTESTPOINT"), QStringLiteral("Add test point"), QStringLiteral("ModelAddTestPoint")},
        {QStringLiteral("MODELFLUXINSPECT"), QStringLiteral("Add flux inspector"), QStringLiteral("ModelAddFluxInspect")},
        {QStringLiteral("MODELCAPZONE"), QStringLiteral("Draw capture zone..."), QStringLiteral("ModelAddCapzone")},
        // Run! keeps the current run folder and name, unlike Model > Solve.
        {QStringLiteral("MODELCALC"), QStringLiteral("Run!"), QStringLiteral("ToolbarRun")},
        {QStringLiteral("MODELSETTINGS"), QStringLiteral("Model settings..."), QStringLiteral("ModelSettings")},
        {QStringLiteral("SEARCH"), QStringLiteral("Search for elements..."), QStringLiteral("ToolsSearch")},
        {QStringLiteral("WINDOWZOOMIN"), QStringLiteral("Zoom in"), QStringLiteral("ZoomActions(1)")},
        {QStringLiteral("WINDOWZOOMOUT"), QStringLiteral("Zoom out"), QStringLiteral("ZoomActions(2)")},
        {QStringLiteral("WINDOWZOOMWIN"), QStringLiteral("Zoom to window"), QStringLiteral("ZoomActions(4)")},
        {QStringLiteral("WINDOWZOOMEXTENTS"), QStringLiteral("Zoom extents"), QStringLiteral("ZoomActions(3)")},
        {QStringLiteral("WINDOWSCROLLLEFT"), QStringLiteral("Scroll left"), QStringLiteral("ZoomActions(9)")},
        {QStringLiteral("WINDOWSCROLLRIGHT"), QStringLiteral("Scroll right"), QStringLiteral("ZoomActions(10)")},
        {QStringLiteral("WINDOWSCROLLUP"), QStringLiteral("Scroll up"), QStringLiteral("ZoomActions(11)")},
        {QStringLiteral("WINDOWSCROLLDOWN"), QStringLiteral("Scroll down"), QStringLiteral("ZoomActions(12)")},
        {QStringLiteral("WINDOWRECENTER"), QStringLiteral("Recenter view..."), QStringLiteral("ZoomActions(13)")},
    };
    return buttons;
}

QStringList toolbarImageKeys()
{
    QStringList keys;
    for (const ToolbarButtonDef &button : toolbarButtons())
        keys << button.key;
    // These three follow the button keys and have no row in the table, so toolbarCommand() returns
    // nullopt for them.
    keys << QStringLiteral("FILESAVEAS") << QStringLiteral("MODELLOADSOLUTION") << QStringLiteral("lt");
    return keys;
}

std::optional<QString> toolbarCommand(const QString &buttonKey)
{
    // The first matching row wins, so keys must stay unique; a second row with the same key would
    // never be reached.
    for (const ToolbarButtonDef &button : toolbarButtons())
        if (button.key == buttonKey)
            return button.command;
    return std::nullopt;
}

QStringList editingButtonKeys()
{
    // The texts must match the table's keys exactly, as nothing here checks them against it.
    return {QStringLiteral("EDITDELETE"), QStringLiteral("EDITMOVEVERTEX"), QStringLiteral("EDITREFINE"),
            QStringLiteral("EDITPROPERTIES")};
}

std::optional<int> keyboardZoomCommand(int qtKey, bool menusOff, bool dragInProgress, bool projectOpen)
{
    // The state is tested before the key, so any one of the three conditions blocks the scroll
    // keys as well as the zoom keys.
    if (menusOff || dragInProgress || !projectOpen)
        return std::nullopt;
    switch (qtKey) {
    // Page Up zooms out and Page Down zooms in. With a project open, menus on and no drag, Page Up
    // therefore returns 2 and Page Down 1.
    case Qt::Key_PageUp: return ZoomOut;
    case Qt::Key_PageDown: return ZoomIn;
    case Qt::Key_End: return ZoomWindow;
    case Qt::Key_Home: return ZoomExtents;
    case Qt::Key_Left: return ScrollLeft;
    case Qt::Key_Up: return ScrollUp;
    case Qt::Key_Right: return ScrollRight;
    case Qt::Key_Down: return ScrollDown;
    // A key without a mapping gives nullopt and not 0, because 0 is itself a valid code,
    // ZoomRedraw.
    default: return std::nullopt;
    }
}

} // namespace quarn
