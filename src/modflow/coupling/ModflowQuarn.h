#pragma once

// ModflowQuarn: the MODFLOW leakage coupling's grid, without its widgets.
//
// What it owns: the one coupling grid (CouplingGrid) with its cell matrix,
// the base name of its files, the texts of the dialog "Leakage from MODFLOW"
// (labels, the corner's boxes, the tracking boxes and their units) and the
// state of its tabs.  It lives as long as the program; nothing of it is
// stored in the project database.  Closing the project removes the grid
// (Unload).
//
// Who calls it: the dialog (gui/ModflowQuarnDialog) forwards its menus and
// buttons here; the map's redraw draws the grid (DrawGrid), its mouse
// handlers track it (Track), pick its corner, and hand the cell, window and
// polygon selections to the Edit... operations and the dragged window to
// LeakageCheck; the solver's command-file writer and size estimate read
// fill(); the post-run step re-reads the leakages (ReadLeakages); the main
// window's Grid > Leakage from MODFLOW > Write Initial Values... items run
// QMInitValMenu.
//
// What it calls: the main window through ModflowQuarnHost (prompts, the
// project's units and run folder, menus, redraws, mouse modes, the busy box,
// the "Edit Cell" dialog, the solver's leakage query); the .del reader and
// the matrix files.
//
// Failures: each operation reports its own failure in its box and leaves the
// grid as it was where it cannot finish; a grid or matrix file that cannot be
// read whole changes nothing.

#include "modflow/coupling/CouplingGrid.h"
#include "modflow/coupling/EditModflowCell.h"
#include "view/MapPoint.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace quarn {

class BusyBox;
class Prompter;
class VGraphGDI;
struct CouplingSettings;
struct LeakageBlock;

// The model values the grid reads anew for each operation.
struct CouplingModelValues
{
    double basemapConvert = 1.0; // computation length = map length x this
    bool computeMeters = false;
    bool basemapMeters = false;
};

class ModflowQuarnHost
{
public:
    virtual ~ModflowQuarnHost() = default;
    virtual Prompter &prompter() = 0;
    // Throws QuarnError when no project is open or its settings cannot be read.
    virtual CouplingModelValues modelValues() = 0;
    // The project's run-file folder (ending in "/") and run base name.
    virtual QString runFolder() = 0;
    virtual QString runBaseName() = 0;
    // DefaultDirectories: the remembered folder of an entry, and recording one.
    virtual QString readDefaultFolder(const QString &entry) = 0;
    virtual void recordDefaultFolder(const QString &entry, const QString &folder) = 0;
    // The main window's items "LeakageCheck" (Tools) and "QuarnModflow(3)".
    virtual void setItemEnabled(const QString &key, bool enabled) = 0;
    // InvalidateSolution with its question and redraw as the window runs it.
    virtual void invalidateSolution(bool message, bool redraw) = 0;
    // ZoomActions 0 with its redraw message, and the refresh of the form's
    // unload (ZoomActions 5).
    virtual void redraw() = 0;
    virtual void refresh() = 0;
    // The map picture's drawing target (null while there is none) and the
    // picture shown as drawn so far.
    virtual VGraphGDI *drawing() = 0;
    virtual void refreshPicture() = 0;
    // SetMouseModeMQCouple's steps.
    virtual void elemTurnOffSelection() = 0;
    virtual void setMouseMode(int mode, int action) = 0;
    // 0 the default arrow, 2 the cross, 5 the sizing pointer.
    virtual void setMapPointer(int pointer) = 0;
    // String entry of the selection polygon (mouse mode 5, action 14).
    virtual void startSelectionPolygon() = 0;
    virtual void focusMainWindow() = 0;
    virtual void focusForm() = 0;
    virtual BusyBox *busyBox() = 0;
    // The modal "Edit Cell" dialog over the values; returns their Result.
    virtual qint16 editCell(EditModflowCell &values) = 0;
    // ModelInspectLeakage of the block: the solver's leakage query and its box.
    virtual void inspectLeakage(const LeakageBlock &block) = 0;
};

// The tracking boxes 0 to 12 (World X, Y; grid X, Y, Row, Column, Row Height,
// Column Width, Leakage; the hidden Resolution, Resistance C, Lower Head,
// Leakage Error) and the palette colour of boxes 2 to 8.
struct CouplingTrackReadout
{
    std::array<QString, 13> boxes;
    int gridColour = 0;
};

// The selection ways of SetMouseModeMQCouple.
enum CouplingSelection { SelectByCell = 1, SelectByWindow = 2, SelectByPolygon = 3, SelectAll = 4, PickCorner = 5 };

// The grid lines' colour: red 162, green 154, blue 157.
inline constexpr int kCouplingGridRed = 162, kCouplingGridGreen = 154, kCouplingGridBlue = 157;

class ModflowQuarn
{
public:
    explicit ModflowQuarn(ModflowQuarnHost &host);

    // --- state --------------------------------------------------------------
    const CouplingGrid &grid() const { return mGrid; }
    CouplingGrid &grid() { return mGrid; }
    bool GridPresent() const { return mGridPresent; }
    const QString &BaseFileName() const { return mBaseFileName; }
    bool LeakagesPresent() const { return mLeakagesPresent; }
    // The cells the coupling adds to the solver's equation estimate.
    qint32 NCells() const;

    struct Labels
    {
        QString fileName = QStringLiteral("Select From File Menu..."); // lblGridFileName
        QString filePath = QStringLiteral("Not Applicable"); // lblGridFilePath, ends in "/"
        QString gridSize = QStringLiteral("xx cells  (m x n)"); // lblGridSize
        QString rows = QStringLiteral("Rows"); // lblRows
        QString columns = QStringLiteral("Columns"); // lblColumns
    };
    const Labels &labels() const { return mLabels; }
    // tbLowerLeft 0 (X) and 1 (Y).
    const std::array<QString, 2> &lowerLeftBoxes() const { return mLowerLeft; }
    void setLowerLeftBox(int index, const QString &text) { mLowerLeft[std::size_t(index)] = text; }
    // The tabs: 0 "General", 1 "Tracking".
    bool trackingAvailable() const { return mTrackingAvailable; }
    int currentTab() const { return mCurrentTab; }
    void selectTab(int tab) { mCurrentTab = tab; }
    // txTrackLabel 0 to 12.
    const std::array<QString, 13> &trackUnits() const { return mTrackUnits; }
    const CouplingTrackReadout &trackReadout() const { return mTrack; }

    // --- properties the other subsystems read -----------------------------------
    // The numeric values of the corner's boxes as they stand now (an edit not
    // yet applied with Update included).
    double LeakageX() const;
    double LeakageY() const;
    // Let: the text into the box, the stored corner its numeric value.
    void setLeakageX(const QString &text);
    void setLeakageY(const QString &text);
    // GridPresent, the grid's file and whether it still holds the grid on the
    // map, its row heights and column widths, LeakageX, LeakageY and NCells
    // for the command-file writer and the continue's check of the grid.
    void fill(CouplingSettings &settings) const;
    // The folder of the grid file and its base name, the start of every
    // matrix file's path.
    QString matrixBasePath() const { return mLabels.filePath + mBaseFileName; }

    // --- the dialog's events ---------------------------------------------------------
    void Load(); // no grid, "General"
    void init(); // tab state and unit captions
    // File menu: 1 Open Grid, 2 Save Grid, 3 Remove Grid, 10 Exit.  True
    // when the form is to be hidden (Exit).
    bool FileCmds(int index);
    void Close(); // the redraw; the dialog hides itself
    void Select(); // the corner pick on the map
    void Update(); // the corner from the boxes
    void FormUnload(); // the map refreshed
    // Closing the project: Remove Grid, when a grid is loaded.
    void Unload();
    // The Edit menu's "Resolution of Cells" items 1 to 4.
    void CellSelect(int index);

    // --- the grid and its files --------------------------------------------------------
    void LoadGrid(const QString &path);
    void RemoveGrid();
    // The five matrix readers.  `shown` names the file in the not-found box
    // (the path itself when empty).  True when the file was read.
    bool ReadLeakages(const QString &path, const QString &shown = QString());
    bool ReadResolution(const QString &path);
    bool ReadLeakageErrors(const QString &path);
    bool ReadLowerHeads(const QString &path);
    bool ReadResistances(const QString &path);
    // The writers take the base path (folder + base name, no extension).
    bool WriteLeakages(const QString &basePath, double leakage);
    bool WriteResistances(const QString &basePath);
    bool WriteResolution(const QString &basePath);
    // Grid > Leakage from MODFLOW > Write Initial Values...: 1 Resistances,
    // 2 Leakages, 3 Sub-grid Resolutions.
    void QMInitValMenu(int index);

    // --- the map ----------------------------------------------------------------------
    // The grid's lines; refresh: the map picture shown at once (not inside
    // the map's own redraw).
    void DrawGrid(VGraphGDI &gdi, bool refresh = true);
    // Fill -1 draws the outline only; colours are palette numbers.
    void DrawCell(VGraphGDI &gdi, qint32 row, qint32 col, int outline, int fill);
    // The tracking boxes for the pointer's world position; nothing without a grid.
    void Track(const MapPoint &point);
    void SetMouseModeMQCouple(int type);
    void EditByCell(const MapPoint &point);
    void EditByWindow(double bottom, double top, double left, double right);
    // The cells whose centres lie inside the selection polygon (world ring).
    void EditByPolygon(const QList<MapPoint> &ring);
    void EditByAll();
    void LeakageCheck(double bottom, double top, double left, double right);

private:
    enum class CellField { Leakage, Resolution, LeakageError, LowerHead, Resistance };
    bool readCells(CellField field, const QString &path, const QString &shown);
    double factor();
    void ioError(int number, const QString &what);
    void resetLabels();
    // The block of cells a window covers, after ordering and clamping it to
    // the grid; nullopt when it lies wholly beside the grid.
    struct Block
    {
        qint32 row1, col1, row2, col2;
    };
    std::optional<Block> windowBlock(double bottom, double top, double left, double right);
    void highlight(qint32 row, qint32 col);
    // The resolution question for the cells `chosen` answers true for.
    void askResolution(EditModflowCell &values, const std::function<bool(qint32, qint32)> &chosen);
    void OpenGrid();

    ModflowQuarnHost &mHost;
    CouplingGrid mGrid;
    bool mGridPresent = false;
    bool mLeakagesPresent = false;
    QString mBaseFileName;
    Labels mLabels;
    std::array<QString, 2> mLowerLeft { QStringLiteral("0"), QStringLiteral("0") };
    bool mTrackingAvailable = false;
    int mCurrentTab = 0;
    std::array<QString, 13> mTrackUnits;
    CouplingTrackReadout mTrack;
    EditModflowCell mEditCell;
};

} // namespace quarn
