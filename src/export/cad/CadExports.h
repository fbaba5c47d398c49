#pragma once

// DXF and Surfer exports: the model and its last results carried out of the
// program as an AutoCAD 2000 DXF drawing, a Surfer boundary-line file (BLN)
// or a Surfer grid (GRD), all in world (base-map) coordinates.
//
// What it owns: the three operations behind Tools > Export items 0 to 2
// (ToolsExportDXF, ToolsExportBLN, ToolsExportGrid), the DXF sections
// (DxfSections.h) and lines (DxfOutput.h), the state of the vector-export
// dialog (VectorExport.h) and the choice of the output file
// (ExportFileChoice.h).
//
// Who calls it: the export commands of gui/CadExportCommands, which gather
// the open project, the solution state, the map's windows and the model frame
// into CadExportModel, and hand the prompter, the busy box, the remembered
// folders and the one vector-export dialog in CadExportServices.
//
// What it reads: the run's contour file <base>.CTR, pathline file <base>.PTH
// and the tic-mark files TICMARKST.TIC and TICMARKSZ.TIC (found without regard
// to letter case), the solver's grid <base>.GRD, and the tables Vertices,
// Wells, Capzones, Inhomogeneities, LinesinkStrings and NoFlowStrings.
//
// Every output is written under a temporary name beside the chosen file and
// put in its place only when complete, so an export that fails leaves the
// file the user had (or none) rather than half a drawing.  Numbers are written
// with "." whatever the locale.

#include "view/ModelCoordinates.h"
#include "view/WorldWindow.h"

#include <QString>

#include <functional>

namespace quarn {

class BusyBox;
class Database;
class ExportFolders;
class Prompter;
class VectorExportChooser;
struct LinesinkKind;

struct CadExportServices
{
    Prompter &prompter;
    BusyBox &busy;
    ExportFolders &folders;
    VectorExportChooser *chooser = nullptr; // the DXF and boundary-line exports
    // The map's hourglass pointer on (true) and off; may be empty.
    std::function<void(bool)> hourglass;
};

struct CadExportModel
{
    Database *database = nullptr; // the open project
    QString solutionFolder;       // gblSolutionPath, ending in "/"
    QString solutionName;         // gblSolutionName
    bool validSolution = false;   // gblValidSolution
    // The solution is another solver's (ModAEM's): the run files of the
    // solution's name (grid, contours, paths, tic marks) are quarn1's last
    // run, not its results, and none of them is exported.
    bool alternativeSolution = false;
    ModelFrame frame;             // the solution's model to world
    WorldWindow viewWindow;       // ViewWindow: the drawing's extents
    WorldWindow modelExtents;     // ModelExtents: the tic-mark radius
    int contourType = 0;          // 0 Heads ... 5 Drawdowns; -1 none set (grid export)
};

// --- DXF --------------------------------------------------------------------

// Tools > Export > DXF...: the vector-export dialog in its DXF mode, the file,
// then the drawing of the chosen kind (writeDxfDrawing).
void ToolsExportDXF(CadExportServices &services, const CadExportModel &model);

// The drawing of kind mode (0 contours, 1 pathlines, 2 capture zones, 3
// elements) written to path, with the refusals, the failure boxes and the
// completion box of the export.  True when the drawing was written.
bool writeDxfDrawing(int mode, const QString &path, const CadExportModel &model, Prompter &prompter,
                     const std::function<void(bool)> &hourglass = {});

// The radius of every tic-mark circle: the smaller of the extents' width / 1342
// and height / 2105 (the width's on a tie).
double dxfTicRadius(const WorldWindow &modelExtents);

// The layer of a line-sink string: streams and lakes, drains, galleries,
// discharge, farfield or near field, by the first test that holds.
QString dxfLinesinkLayer(const LinesinkKind &kind);

// --- Surfer boundary lines -----------------------------------------------------

// Tools > Export > SURFER BLN...: the vector-export dialog in its BLN mode,
// the file, then the blocks of the chosen kind (writeBlnFile).
void ToolsExportBLN(CadExportServices &services, const CadExportModel &model);

// The boundary-line file of kind mode written to path, with the export's
// messages (the completion box included).  True when it was written.  A file
// that cannot be created is reported in the box "I/O Error" for every kind.
bool writeBlnFile(int mode, const QString &path, const CadExportModel &model, Prompter &prompter,
                  const std::function<void(bool)> &hourglass = {});

// The value forms of the file: "12 " (count form), "1.250000e+01 " (e-form).
QString blnCountForm(qint64 count);
QString blnEForm(double value);

// --- Surfer grid ----------------------------------------------------------------

// Tools > Export > SURFER Grid...: the solver's grid of the last run copied to
// a chosen file with its x and y ranges in world coordinates.  Without a grid
// of the last run it says so ("Can't Export") before asking for a file; a
// file that cannot be written (a folder missing or closed to writing, a full
// disk) is said in the box "I/O Error", as the other exports say it; any
// other failure ends in the export's failure box.
void ToolsExportGrid(CadExportServices &services, const CadExportModel &model);

// The grid's name of a contour type: "Heads" ... "Drawdowns", empty for none.
QString gridQuantityName(int contourType);

// Copies the grid file source to target (written whole or not at all),
// rewriting lines 2 to 4.  Throws QuarnError when the source cannot be read
// or holds fewer than six numbers on its lines 2 to 4, and when target cannot
// be written.
void writeWorldGrid(const QString &source, const QString &target, const ModelFrame &frame);

} // namespace quarn
