#pragma once

// Element exchange files: what this folder owns and who calls it.
//
// The exchange files carry elements from one project into another: the
// hydrologic-unit line-sink files (.lss) and inhomogeneity files (.inh), the
// text files of wells (.wl), test points (.tp) and text labels (.tx), the XML
// exchange files (.lss.xml, .inh.xml, .brr.xml) with their schemas and the
// exchange log, the hydrologic-unit lists (.huc) and the legacy solver command
// files.  The readers and writers take the open project's Database and a
// Prompter and can be called on a file path or on the file's bytes, without
// any window; the commands of the Tools > Import and Tools > Export menus put
// them together with the file dialogs, the busy box and the map, through the
// ExchangeHost below.  gui/ExchangeCommands implements the host on the
// shell's services and registers the menu items.
//
// Every import runs in one transaction: a file that fails part-way leaves
// the project as it was before it (the hydrologic-unit lists and the XML
// imports commit file by file, so the files read before a failing one stay).

#include <QString>

namespace quarn {

class BusyBox;
class Database;
class Prompter;

class ExchangeHost
{
public:
    virtual ~ExchangeHost() = default;

    // The open project (throws QuarnError 3420 when none is open).
    virtual Database &database() = 0;
    virtual Prompter &prompter() = 0;
    virtual BusyBox &busyBox() = 0;

    // The folder remembered under an entry of the open project's QUARN.def,
    // ending in "/"; and recording the folder a dialog ended in.
    virtual QString readDefaultFolder(const QString &entry) = 0;
    virtual void recordDefaultFolder(const QString &entry, const QString &folder) = 0;
    // The folder that the most recent read of a remembered folder gave (the
    // dialogs that keep no entry of their own start there).
    virtual QString lastDefaultDirectory() = 0;

    // The project's run-file folder (where the exchange logs go), ending in "/".
    virtual QString runFolder() = 0;
    // The program folder, ending in "/": the schemas of the XML files lie there.
    virtual QString programFolder() = 0;
    virtual bool validSolution() = 0;
    // The live model settings' aquifer base and thickness boxes, as texts.
    virtual QString aquiferBaseText() = 0;
    virtual QString aquiferThicknessText() = 0;
    // The live model settings read the Model row afresh.
    virtual void reloadModelSettings() = 0;

    // Menu items by key ("Layermenu(1)", "Import(7)").
    virtual void setItemEnabled(const QString &key, bool enabled) = 0;
    virtual void setItemChecked(const QString &key, bool checked) = 0;
    // The editor grid: shown or not, and its spacing in map units.
    virtual void setEditorGrid(bool show, double spacing) = 0;

    virtual void invalidateSolution(bool message, bool redraw) = 0;
    // ZoomActions code 3: the window to the model's extents, and a redraw.
    virtual void zoomExtents() = 0;
    // ZoomActions code 0: a redraw in the current window.
    virtual void redrawMap() = 0;
    // A text file in the program's text viewer, not waited for.
    virtual void showTextFile(const QString &path) = 0;
};

} // namespace quarn
