/*
 * Loads the MODFLOW coupling grid and the matrix files beside it, draws it, reads out the cell
 * under the pointer and gives sub-grid resolutions to chosen cells. LoadGrid() sizes the grid and
 * makes its cells before readCells() can put file values into them. Map points go through
 * WorldToGrid() with the project's factor() before a row or column is looked up. The ways of
 * choosing cells share one path: highlight the cells, fill the one mEditCell, let askResolution()
 * show the dialog and store the value, then redraw. A new or removed grid and an accepted
 * resolution both invalidate the solution through the host.
 */
#include "modflow/coupling/ModflowQuarn.h"

#include "base/BusyBox.h"
#include "base/ErrorCatalogue.h"
#include "base/FailureReport.h"
#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "elements/PolygonGeometry.h"
#include "modflow/coupling/DelFile.h"
#include "modflow/coupling/MatrixFile.h"
#include "modflow/extract/GridDrawing.h"
#include "solver/input/SolverWriteTypes.h"
#include "solver/run/LeakageCheck.h"
#include "view/ColorRef.h"
#include "view/MapController.h"
#include "view/VGraphGDI.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn {

namespace {

// The first two are keys of items that LoadGrid() and RemoveGrid() disable. The third names the
// default-folder entry, which OpenGrid() must read and record under the same name.
const QString kLeakageCheck = QStringLiteral("LeakageCheck");
const QString kInitialValues = QStringLiteral("QuarnModflow(3)");
const QString kOpenEntry = QStringLiteral("Open MODFLOW Grid");

// The leading number of a box's text; a box that holds none (or an
// overflowing one) counts 0.
double boxNumber(const QString &text)
{
    try {
        return leadingNumber(text);
    } catch (const QuarnError &) {
        return 0;
    }
}

QString fileWrittenText(const QString &name)
{
    return QStringLiteral("The file: \r") + name + QStringLiteral("\rwas succesfully written.");
}

// The pointer codes of the map (MapCursor): the default arrow, the cross and
// the sizing pointer.
constexpr int kPointerCross = 2;
constexpr int kPointerSize = 5;

// Palette numbers of a highlighted cell.
constexpr int kHighlightOutline = 0;
constexpr int kHighlightFill = 12;

} // namespace

// Sets just the two units that do not depend on the model; init() fills in those that follow the
// basemap and computing units.
ModflowQuarn::ModflowQuarn(ModflowQuarnHost &host)
    : mHost(host)
{
    mTrackUnits[10] = QStringLiteral("days");
    mTrackUnits[12] = QStringLiteral("%");
}

qint32 ModflowQuarn::NCells() const
{
    if (!mGridPresent)
        return 0;
    // The product is held in 64 bits and capped: 50,000 by 50,000 cells would report 2,147,483,647
    // instead of wrapping to a negative count.
    return qint32(std::min<qint64>(mGrid.cellCount(), std::numeric_limits<qint32>::max()));
}

// Answers from the box's text, not from mGrid, so the two agree only as long as changes go through
// setLeakageX() or are followed by Update().
double ModflowQuarn::LeakageX() const
{
    return boxNumber(mLowerLeft[0]);
}

double ModflowQuarn::LeakageY() const
{
    return boxNumber(mLowerLeft[1]);
}

// Keeps the text as it was given and hands its number to the grid in the same step, so that
// drawing and cell lookup follow the box at once.
void ModflowQuarn::setLeakageX(const QString &text)
{
    mLowerLeft[0] = text;
    mGrid.LowerLeftX = boxNumber(text);
}

void ModflowQuarn::setLeakageY(const QString &text)
{
    mLowerLeft[1] = text;
    mGrid.LowerLeftY = boxNumber(text);
}

// Hands the solver the grid as it is in memory, together with a flag telling whether the file on
// disk still agrees with it.
void ModflowQuarn::fill(CouplingSettings &settings) const
{
    settings.GridPresent = mGridPresent;
    if (mGridPresent) {
        settings.GridFile = mLabels.filePath + mLabels.fileName;
        // The solver reads the file again: it must still hold what the map shows.
        const DelFileRead read = ReadDelFile(settings.GridFile);
        // The counts are compared first: once they differ, same is false and neither loop below
        // runs, so no index can go past the end of the vectors just read.
        bool same = read.ok && qint64(read.rowHeights.size()) == mGrid.NRows
            && qint64(read.columnWidths.size()) == mGrid.NCols;
        // The vectors start at 0 and the spans at 1. Sizes are compared exactly, so the slightest
        // difference in one height counts as a change.
        for (qint32 r = 1; same && r <= mGrid.NRows; ++r)
            same = read.rowHeights[std::size_t(r - 1)] == mGrid.RowSpans[r].Size;
        for (qint32 c = 1; same && c <= mGrid.NCols; ++c)
            same = read.columnWidths[std::size_t(c - 1)] == mGrid.ColSpans[c].Size;
        // A file that can no longer be read counts as changed too, because same starts from
        // read.ok.
        settings.GridFileChanged = !same;
    }
    // Emptied even when there is no grid, so that a settings object used before does not keep the
    // sizes of an earlier one.
    settings.RowHeights.clear();
    settings.ColumnWidths.clear();
    for (qint32 r = 1; mGridPresent && r <= mGrid.NRows; ++r)
        settings.RowHeights << mGrid.RowSpans[r].Size;
    for (qint32 c = 1; mGridPresent && c <= mGrid.NCols; ++c)
        settings.ColumnWidths << mGrid.ColSpans[c].Size;
    settings.LeakageX = LeakageX();
    settings.LeakageY = LeakageY();
    settings.NCells = NCells();
}

// Asks the host each time instead of keeping the value, so a changed project takes effect at the
// next use. It can throw QuarnError, which Track() catches for itself.
double ModflowQuarn::factor()
{
    return mHost.modelValues().basemapConvert;
}

// The text in what must begin with a blank, as nothing is put between it and the number.
void ModflowQuarn::ioError(int number, const QString &what)
{
    mHost.prompter().message(QStringLiteral("I/O Error ") + strNumber(number) + what, MsgButtons::Ok,
        MsgIcon::Exclamation, QStringLiteral("Error"));
}

void ModflowQuarn::resetLabels()
{
    mLabels = Labels {};
}

// --- the dialog's events -------------------------------------------------------------

void ModflowQuarn::Load()
{
    // Resets just the flag and the tab. The contents of mGrid stay, which is why the other methods
    // ask mGridPresent before they use the grid.
    mGridPresent = false;
    mCurrentTab = 0;
}

void ModflowQuarn::init()
{
    trapFailures(mHost.prompter(), QStringLiteral("ModflowQUARN_init"), FailureForm::Long, [&] {
        if (mGridPresent) {
            mTrackingAvailable = true;
        } else {
            mCurrentTab = 0;
            mTrackingAvailable = false;
        }
        // The unit numbers run parallel to the boxes of Track(): 0 and 1 are map coordinates in
        // basemap units, 2 and 3 grid coordinates and 6 and 7 cell sizes in computing units, and 8
        // is the leakage.
        const CouplingModelValues model = mHost.modelValues();
        const QString world = model.basemapMeters ? QStringLiteral("m") : QStringLiteral("ft");
        const QString length = model.computeMeters ? QStringLiteral("m") : QStringLiteral("ft");
        mTrackUnits[0] = mTrackUnits[1] = world;
        for (int i : { 2, 3, 6, 7, 11 })
            mTrackUnits[std::size_t(i)] = length;
        // Boxes 4 and 5 show a row and a column number, which have no unit.
        mTrackUnits[4] = mTrackUnits[5] = QString();
        mTrackUnits[8] = model.computeMeters ? QStringLiteral("m/day") : QStringLiteral("ft/day");
        mTrackUnits[10] = QStringLiteral("days");
    });
}

// Returns whether the caller should hide the form, which only command 10 asks for. Failures inside
// a command are reported here and do not reach the caller.
bool ModflowQuarn::FileCmds(int index)
{
    bool hide = false;
    trapFailures(mHost.prompter(), QStringLiteral("MODFLOWQUARN_FileCMDS"), FailureForm::Long, [&] {
        switch (index) {
        case 1:
            OpenGrid();
            break;
        case 2:
            mHost.prompter().message(QStringLiteral("Currently Does Nothing"), MsgButtons::Ok,
                MsgIcon::Information, QStringLiteral("Not Finished"));
            break;
        case 3:
            RemoveGrid();
            break;
        case 10:
            mHost.redraw();
            // Set after the redraw, so a redraw that fails leaves the form open.
            hide = true;
            break;
        default:
            break;
        }
    });
    return hide;
}

void ModflowQuarn::OpenGrid()
{
    // Read as the other file dialogs read their entry; the dialog itself
    // starts in the run-file folder.
    mHost.readDefaultFolder(kOpenEntry);
    FileDialogRequest request;
    request.title = QStringLiteral("Open MODFLOW Grid");
    request.startFolder = mHost.runFolder();
    request.filter = QStringLiteral("MODFLOW Grid (*.del)|") + mHost.runBaseName() + QStringLiteral(".del");
    request.defaultExtension = QStringLiteral("del");
    const QString path = mHost.prompter().openFile(request);
    // An empty path means the dialog was cancelled; the folder entry and the loaded grid then stay
    // as they are.
    if (path.isEmpty())
        return;
    // Recorded before loading, so the folder is remembered even if the file turns out to be
    // refused.
    mHost.recordDefaultFolder(kOpenEntry, GetPathFromFile(path));
    LoadGrid(path);
}

void ModflowQuarn::Close()
{
    mHost.redraw();
}

void ModflowQuarn::Select()
{
    SetMouseModeMQCouple(PickCorner);
}

// Copies the corner from the box texts into the grid again and redraws if there is a grid to show.
// The cells and the solution are not touched.
void ModflowQuarn::Update()
{
    mGrid.LowerLeftX = LeakageX();
    mGrid.LowerLeftY = LeakageY();
    if (mGridPresent)
        mHost.redraw();
}

void ModflowQuarn::FormUnload()
{
    mHost.refresh();
}

void ModflowQuarn::Unload()
{
    // Without a grid there is nothing to remove, and no solution it could
    // have changed: closing a project must not ask about one.
    if (mGridPresent)
        RemoveGrid();
}

void ModflowQuarn::CellSelect(int index)
{
    SetMouseModeMQCouple(index);
}

// --- the grid and its files ----------------------------------------------------------

void ModflowQuarn::LoadGrid(const QString &path)
{
    // A file that cannot be read whole leaves the grid that was there.
    const DelFileRead read = ReadDelFile(path);
    if (!read.ok) {
        ioError(read.errorNumber, QStringLiteral(" encountered reading grid file"));
        return;
    }
    mGrid.setSizes(read.rowHeights, read.columnWidths);
    mGridPresent = true;
    // The corner is optional in the file, each coordinate on its own; one that is absent is not
    // set here.
    if (read.cornerX)
        setLeakageX(*read.cornerX);
    if (read.cornerY)
        setLeakageY(*read.cornerY);
    // Must follow setSizes(), which gives the number of rows and columns, and precede
    // ReadLeakages() below, since readCells() refuses to work without cells.
    mGrid.SetUpCells();
    // Fresh cells hold no leakages until a leakage file is read into them.
    mLeakagesPresent = false;
    if (VGraphGDI *gdi = mHost.drawing())
        DrawGrid(*gdi);

    // filePath has to be the leading part of path including its separator: the name is what
    // remains after its length, and fill() joins the two without adding anything. With "C:/run/"
    // (7 characters), "C:/run/site.del" leaves "site.del".
    mLabels.filePath = GetPathFromFile(path);
    mLabels.fileName = path.mid(mLabels.filePath.size());
    mLabels.gridSize = QString::number(mGrid.cellCount()) + QStringLiteral(" cells  (") + QString::number(mGrid.NRows)
        + QLatin1Char('x') + QString::number(mGrid.NCols) + QLatin1Char(')');
    mLabels.rows = QString::number(mGrid.NRows);
    mLabels.columns = QString::number(mGrid.NCols);
    // The boxes are written back from the grid's numbers, so a corner text from the file ends up
    // in the usual number form.
    mLowerLeft[0] = cstrNumber(mGrid.LowerLeftX);
    mLowerLeft[1] = cstrNumber(mGrid.LowerLeftY);

    // Only the last extension is cut off: "site.v2.del" gives the base name "site.v2" and the
    // leakage file "site.v2.vlk". If that file is missing, a message appears and loading goes on
    // with mLeakagesPresent still false.
    const qsizetype dot = mLabels.fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        mBaseFileName = mLabels.fileName.left(dot);
        ReadLeakages(mLabels.filePath + mBaseFileName + QStringLiteral(".vlk"), mBaseFileName + QStringLiteral(".vlk"));
    } else {
        // A name without extension is its own base name: the files beside it
        // are named after this grid, never after the one loaded before.
        mBaseFileName = mLabels.fileName;
    }
    mTrackingAvailable = true;
    // Reached whether or not leakages were read: the grid has been replaced by now, so results
    // belonging to the previous one no longer apply.
    mHost.setItemEnabled(kLeakageCheck, false);
    mHost.setItemEnabled(kInitialValues, false);
    mHost.invalidateSolution(true, true);
}

// Drops the grid, its labels and its base name without asking. The two corner texts are not
// cleared here.
void ModflowQuarn::RemoveGrid()
{
    mGrid.clear();
    resetLabels();
    mGridPresent = false;
    mLeakagesPresent = false;
    mBaseFileName.clear();
    mHost.setItemEnabled(kLeakageCheck, false);
    mHost.setItemEnabled(kInitialValues, false);
    mTrackingAvailable = false;
    mCurrentTab = 0;
    mHost.invalidateSolution(true, true);
    // Last, so that the map is drawn anew when the grid is already marked as gone.
    mHost.redraw();
}

// Reads one matrix file into one field of every cell. The tests for the file, the cells, the whole
// matrix and the resolution range all come before the first cell is written, so a refused file
// leaves the old values in place. Returns true only when the cells were filled.
bool ModflowQuarn::readCells(CellField field, const QString &path, const QString &shown)
{
    if (!QFileInfo::exists(path)) {
        // A missing leakage error file is passed over in silence. For the other fields the message
        // names the short form in shown, or the full path when shown is empty.
        if (field != CellField::LeakageError)
            mHost.prompter().message((shown.isEmpty() ? path : shown) + QStringLiteral(" not found."));
        return false;
    }
    // Indexed by the field's number, so the order must be that of the enumerators in CellField; a
    // new field needs its text in the same place.
    static const char *const texts[] = { " encountered reading leakage (.vlk) file",
        " encountered reading sub-grid resolutions (.grs) file", " encountered reading leakage error (.ler) file",
        " encountered reading lower head (.fmt) file", " encountered reading resistance (.rla) file" };
    const QString what = QLatin1String(texts[int(field)]);
    if (!mGridPresent || !mGrid.hasCells()) {
        ioError(9, what); // Subscript out of range: no cells to fill
        return false;
    }
    const MatrixRead read = ReadMatrixFile(path, mGrid.NRows, mGrid.NCols, MatrixRowBreaks::LinesAndCommas);
    if (!read.ok) {
        ioError(read.errorNumber, what);
        return false;
    }
    std::vector<qint16> resolutions;
    if (field == CellField::Resolution) {
        // Every value must be a resolution before any cell takes one.
        resolutions.reserve(read.values.size());
        for (double value : read.values) {
            // Halves go to the even neighbour: 2.5 is taken as 2, while 0.5 becomes 0 and refuses
            // the whole file. kMaxResolution has to stay within the range of qint16 for the cast
            // below.
            const double rounded = roundHalfEven(value);
            if (!(rounded >= 1 && rounded <= kMaxResolution)) {
                ioError(6, what); // Overflow
                return false;
            }
            resolutions.push_back(qint16(rounded));
        }
    }
    // k runs on across the rows and is not reset, matching the row-major order of the values: with
    // 3 columns, cell (2, 1) takes values[3].
    std::size_t k = 0;
    for (qint32 r = 1; r <= mGrid.NRows; ++r) {
        for (qint32 c = 1; c <= mGrid.NCols; ++c, ++k) {
            CouplingCell &cell = mGrid.cell(r, c);
            switch (field) {
            case CellField::Leakage:
                cell.Leakage = read.values[k];
                break;
            case CellField::Resolution:
                cell.Resolution = resolutions[k];
                break;
            case CellField::LeakageError:
                cell.LeakageError = read.values[k];
                break;
            case CellField::LowerHead:
                cell.LowerHead = read.values[k];
                break;
            case CellField::Resistance:
                cell.Resistance = read.values[k];
                break;
            }
        }
    }
    // Track() shows leakages only once this is set; the other fields have no such flag.
    if (field == CellField::Leakage)
        mLeakagesPresent = true;
    return true;
}

// Takes a short name for the "not found" message, which the other readers leave empty.
bool ModflowQuarn::ReadLeakages(const QString &path, const QString &shown)
{
    return readCells(CellField::Leakage, path, shown);
}

bool ModflowQuarn::ReadResolution(const QString &path)
{
    return readCells(CellField::Resolution, path, QString());
}

bool ModflowQuarn::ReadLeakageErrors(const QString &path)
{
    return readCells(CellField::LeakageError, path, QString());
}

bool ModflowQuarn::ReadLowerHeads(const QString &path)
{
    return readCells(CellField::LowerHead, path, QString());
}

bool ModflowQuarn::ReadResistances(const QString &path)
{
    return readCells(CellField::Resistance, path, QString());
}

// Writes the same leakage for every cell of the grid. The cells in memory do not change until the
// caller reads the file back, and the result tells whether there is a new file to read.
bool ModflowQuarn::WriteLeakages(const QString &basePath, double leakage)
{
    const QString path = basePath + QStringLiteral(".vlk");
    return trapFailures(mHost.prompter(), QStringLiteral("MODFLOWQUARN_WriteLeakages"), FailureForm::Long, [&] {
        const QString value = matrixReal(leakage);
        writeMatrixFile(path, matrixText(mGrid.NRows, mGrid.NCols, [&](qint32, qint32) { return value; }));
        mHost.prompter().message(
            fileWrittenText(path), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("File Written"));
    });
}

// Derives a resistance per cell from the layer's top, bottom and vertical conductivity. The
// presence of all three files is checked first, so the user is told which one is missing before
// anything is read or written.
bool ModflowQuarn::WriteResistances(const QString &basePath)
{
    for (const char *extension : { ".top", ".bot", ".kz" }) {
        const QString path = basePath + QLatin1String(extension);
        if (!QFileInfo::exists(path)) {
            mHost.prompter().message(QStringLiteral("The %1 file is missing!\r").arg(QLatin1String(extension)) + path
                    + QStringLiteral(" must exist.\rQUARN cannot write the .rla file."),
                MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Missing File"));
            return false;
        }
    }
    const QString target = basePath + QStringLiteral(".rla");
    return trapFailures(mHost.prompter(), QStringLiteral("MODFLOWQUARN_WriteResistances"), FailureForm::Long, [&] {
        // Slots 0, 1 and 2 hold top, bottom and conductivity in the order of the extension list
        // below; the formula relies on that order.
        std::array<std::vector<double>, 3> layer;
        int i = 0;
        for (const char *extension : { ".top", ".bot", ".kz" }) {
            MatrixRead read
                = ReadMatrixFile(basePath + QLatin1String(extension), mGrid.NRows, mGrid.NCols, MatrixRowBreaks::Lines);
            // A refused file is turned into an exception so that trapFailures() reports it and the
            // writing further down is never reached.
            if (!read.ok)
                throw QuarnError(read.errorNumber, read.description);
            layer[std::size_t(i++)] = std::move(read.values);
        }
        std::vector<double> c(layer[0].size());
        for (std::size_t k = 0; k < c.size(); ++k) {
            // Tested beforehand because a floating-point division by zero need not raise an error;
            // it would yield an infinity or a NaN.
            if (layer[2][k] == 0)
                throw QuarnError(11, standardErrorDescription(11)); // Division by zero
            // Half the layer's thickness divided by its vertical conductivity: top 10, bottom 4
            // and conductivity 0.5 give (10 - 4) / (2 * 0.5) = 6. A tiny conductivity can still
            // overflow, which the next test catches.
            c[k] = (layer[0][k] - layer[1][k]) / (2 * layer[2][k]);
            if (!std::isfinite(c[k]))
                throw QuarnError(6, standardErrorDescription(6));
        }
        // Written only after every cell has been computed, so one bad cell leaves an existing file
        // untouched. Rows and columns count from 1: with 30 columns, cell (2, 1) is c[30].
        writeMatrixFile(target, matrixText(mGrid.NRows, mGrid.NCols, [&](qint32 r, qint32 col) {
            return matrixReal(c[std::size_t(r - 1) * std::size_t(mGrid.NCols) + std::size_t(col - 1)]);
        }));
        mHost.prompter().message(
            fileWrittenText(target), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("File Written"));
    });
}

// Saves the resolutions the cells hold now, so nothing has to be read back afterwards. The message
// gives just the file name, not the full path.
bool ModflowQuarn::WriteResolution(const QString &basePath)
{
    return trapFailures(mHost.prompter(), QStringLiteral("MODFLOWQUARN_WriteResolution"), FailureForm::Long, [&] {
        writeMatrixFile(basePath + QStringLiteral(".grs"),
            matrixText(mGrid.NRows, mGrid.NCols,
                [&](qint32 r, qint32 c) { return matrixResolution(mGrid.cell(r, c).Resolution); }));
        mHost.prompter().message(fileWrittenText(mBaseFileName + QStringLiteral(".grs")), MsgButtons::Ok,
            MsgIcon::Information, QStringLiteral("File Written"));
    });
}

void ModflowQuarn::QMInitValMenu(int index)
{
    // Without a grid there is no file to write the values for.
    if (!mGridPresent)
        return;
    const QString base = matrixBasePath();
    Prompter &prompter = mHost.prompter();
    switch (index) {
    case 1: {
        const MsgAnswer answer = prompter.message(
            QStringLiteral("Resistance values will be calculated\rusing data for the MODFLOW layer.\r"
                           "QUARN Solver will add resistances\rfor the QUARN layer\r\rPress OK to write file"),
            MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("Write Initial Resistance"));
        if (answer != MsgAnswer::Ok)
            return;
        WriteResistances(base);
        ReadResistances(base + QStringLiteral(".rla"));
        break;
    }
    case 2: {
        const std::optional<QString> answer = prompter.inputBox(
            { QStringLiteral("Enter an intial Leakage value:\rNote: This value will be used for all the cells in "
                             "the grid."),
                QStringLiteral("Enter Leakage"), QString() });
        // Cancelling and leaving the box empty are treated alike: no file is written, and the user
        // is told so.
        if (!answer || answer->isEmpty()) {
            prompter.message(QStringLiteral("No Leakage file written."), MsgButtons::Ok, MsgIcon::Exclamation,
                QStringLiteral("File Not Written"));
            return;
        }
        // Read back only after a successful write, so that the cells and the tracking display
        // agree with the new file.
        if (WriteLeakages(base, boxNumber(*answer)))
            ReadLeakages(base + QStringLiteral(".vlk"));
        break;
    }
    case 3:
        WriteResolution(base);
        break;
    default:
        break;
    }
}

// --- the map ---------------------------------------------------------------------------

void ModflowQuarn::DrawGrid(VGraphGDI &gdi, bool refresh)
{
    // The factor is fetched once for the whole drawing, so all lines are converted with the same
    // value.
    const double f = factor();
    const ColorRef colour = rgbColor(kCouplingGridRed, kCouplingGridGreen, kCouplingGridBlue);
    // Takes both ends in the grid's own coordinates and converts them to map coordinates, so the
    // loops below need not know where the grid lies.
    auto line = [&](double x1, double y1, double x2, double y2) {
        const MapPoint a = mGrid.GridToWorld(x1, y1, f);
        const MapPoint b = mGrid.GridToWorld(x2, y2, f);
        const std::array<double, 2> x { a.X, b.X };
        const std::array<double, 2> y { a.Y, b.Y };
        gdi.vgGDIPolyline(x, y, 2, colour, 0, PenSolid);
    };
    // The line at 0 is drawn separately because each span contributes only its High edge. A grid
    // of 2 rows and 3 columns thus gets 3 horizontal and 4 vertical lines.
    line(0, 0, mGrid.GridWidth, 0);
    for (qint32 r = 1; r <= mGrid.NRows; ++r)
        line(0, mGrid.RowSpans[r].High, mGrid.GridWidth, mGrid.RowSpans[r].High);
    line(0, 0, 0, mGrid.GridHeight);
    for (qint32 c = 1; c <= mGrid.NCols; ++c)
        line(mGrid.ColSpans[c].High, 0, mGrid.ColSpans[c].High, mGrid.GridHeight);
    if (refresh)
        mHost.refreshPicture();
}

// Row and column count from 1 and must lie within the grid; they index the spans without a check.
void ModflowQuarn::DrawCell(VGraphGDI &gdi, qint32 row, qint32 col, int outline, int fill)
{
    const double f = factor();
    const GridSpan &r = mGrid.RowSpans[row];
    const GridSpan &c = mGrid.ColSpans[col];
    drawGridBox(gdi, [&](double u, double v) { return mGrid.GridToWorld(u, v, f); }, c.Low, r.Low, c.High, r.High,
        outline, fill);
}

// Fills the readout for the pointer's position. The map and grid coordinates are set for a point
// outside the grid as well; the row, column, sizes and leakage need a cell.
void ModflowQuarn::Track(const MapPoint &point)
{
    if (!mGridPresent)
        return;
    double f = 1;
    try {
        f = factor();
    } catch (const QuarnError &) {
        return; // no project: nothing to convert with
    }
    CouplingTrackReadout &t = mTrack;
    t.boxes[0] = cstrNumber(point.X);
    t.boxes[1] = cstrNumber(point.Y);
    const GridPoint local = mGrid.WorldToGrid(point.X, point.Y, f);
    // Rounded to one decimal for display only. The cell is looked up with the unrounded
    // coordinates, so a point close to an edge can read as lying on it and still belong to the
    // cell beside it.
    t.boxes[2] = cstrNumber(roundHalfEven(local.u, 1));
    t.boxes[3] = cstrNumber(roundHalfEven(local.v, 1));
    const CellIndex cell = mGrid.FindCell(local.u, local.v);
    // Boxes 4 to 8 are all overwritten here, so nothing of the cell visited before stays visible.
    if (!cell.inside()) {
        for (int i = 4; i <= 7; ++i)
            t.boxes[std::size_t(i)] = QStringLiteral("out of range");
        t.boxes[8] = QStringLiteral("Not Available");
        t.gridColour = 12;
        return;
    }
    t.boxes[4] = QString::number(cell.row);
    t.boxes[5] = QString::number(cell.col);
    t.boxes[6] = cstrNumber(mGrid.RowSpans[cell.row].Size);
    t.boxes[7] = cstrNumber(mGrid.ColSpans[cell.col].Size);
    t.gridColour = 0;
    // Fresh cells exist before any leakage file has been read, so the flag and not the cell
    // decides whether there is a value to show.
    t.boxes[8] = mLeakagesPresent ? FormatPrintf(QStringLiteral("%1.6z"), { mGrid.cell(cell.row, cell.col).Leakage })
                                  : QStringLiteral("Not Available");
}

// Ends the current element selection, then arms the map for the chosen way. The clicks themselves
// arrive later through methods such as EditByCell(). An unknown type only drops the selection and
// moves the focus.
void ModflowQuarn::SetMouseModeMQCouple(int type)
{
    mHost.elemTurnOffSelection();
    switch (type) {
    case SelectByCell:
        mHost.setMouseMode(MouseSingleClick, ActionCouplingCellEdit);
        break;
    case SelectByWindow:
        mHost.setMouseMode(MouseRectangle, ActionCouplingWindowEdit);
        mHost.setMapPointer(kPointerSize);
        break;
    case SelectByPolygon:
        mHost.startSelectionPolygon();
        break;
    // Needs no input from the map, so the whole edit runs inside this call and the focus moves
    // once it has finished.
    case SelectAll:
        EditByAll();
        break;
    case PickCorner:
        mHost.setMouseMode(MouseSingleClick, ActionCouplingGridCorner);
        mHost.setMapPointer(kPointerCross);
        break;
    default:
        break;
    }
    mHost.focusMainWindow();
}

// Without a drawing surface nothing is painted, but the choice of cells and the dialog work as
// usual.
void ModflowQuarn::highlight(qint32 row, qint32 col)
{
    if (VGraphGDI *gdi = mHost.drawing())
        DrawCell(*gdi, row, col, kHighlightOutline, kHighlightFill);
}

// Shows the dialog and gives the accepted resolution to each cell for which chosen() answers true,
// with row and column counted from 1. Any result other than 1 leaves the cells and the solution
// alone.
void ModflowQuarn::askResolution(EditModflowCell &values, const std::function<bool(qint32, qint32)> &chosen)
{
    if (mHost.editCell(values) != 1)
        return;
    // Converted once before the loop, so a value that cannot be converted fails before any cell
    // has changed.
    const qint16 resolution = cInt(values.Resolution());
    for (qint32 r = 1; r <= mGrid.NRows; ++r)
        for (qint32 c = 1; c <= mGrid.NCols; ++c)
            if (chosen(r, c))
                mGrid.cell(r, c).Resolution = resolution;
    // Done after every accepted dialog, even if no cell was chosen or the resolution is the one
    // the cells had.
    mHost.invalidateSolution(true, true);
}

// Edits the single cell under the clicked map point and then arms the same way again, so that
// cells can be clicked one after another.
void ModflowQuarn::EditByCell(const MapPoint &point)
{
    trapFailures(mHost.prompter(), QStringLiteral("ModflowQUARN_EditByCell"), FailureForm::Long, [&] {
        if (!mGridPresent)
            return;
        const GridPoint local = mGrid.WorldToGrid(point.X, point.Y, factor());
        const CellIndex cell = mGrid.FindCell(local.u, local.v);
        if (!cell.inside())
            return; // the way stays armed for the next click
        highlight(cell.row, cell.col);
        mHost.refreshPicture();
        EditModflowCell &values = mEditCell;
        // Offers the cell's present resolution as the starting value; the window, polygon and
        // all-cells ways start from 0 instead.
        values.setResolution(mGrid.cell(cell.row, cell.col).Resolution);
        values.StartRow = values.EndRow = cell.row;
        values.StartCol = values.EndCol = cell.col;
        // After the rows and columns are set, because the labels and the cell count are made from
        // them. mEditCell keeps its values between uses, so each way of choosing sets all of them.
        values.init();
        askResolution(values, [&](qint32 r, qint32 c) { return r == cell.row && c == cell.col; });
        // Takes the highlight away, also when the dialog was cancelled.
        mHost.redraw();
        SetMouseModeMQCouple(SelectByCell);
    });
}

// Turns a window in map coordinates into the range of rows and columns it touches, or nothing if
// it misses the grid. EditByWindow() and LeakageCheck() both choose their cells with it.
std::optional<ModflowQuarn::Block> ModflowQuarn::windowBlock(double bottom, double top, double left, double right)
{
    if (!mGridPresent || !mGrid.hasCells())
        return std::nullopt;
    // The window may come with its edges in either order; everything below relies on low before
    // high.
    if (bottom > top)
        std::swap(bottom, top);
    if (left > right)
        std::swap(left, right);
    // Clamped in the grid's own frame: a window edge beyond the grid lands on
    // the grid's edge exactly, never a rounding error beyond it.
    const double f = factor();
    GridPoint low = mGrid.WorldToGrid(left, bottom, f);
    GridPoint high = mGrid.WorldToGrid(right, top, f);
    // A window that just touches the grid's edge still counts. The condition is written as a
    // negation because comparisons with NaN are false, which makes such a window fail as well.
    if (!(high.u >= 0 && low.u <= mGrid.GridWidth && high.v >= 0 && low.v <= mGrid.GridHeight))
        return std::nullopt; // wholly beside the grid (or not a number)
    low.u = std::max(low.u, 0.0);
    low.v = std::max(low.v, 0.0);
    high.u = std::min(high.u, mGrid.GridWidth);
    high.v = std::min(high.v, mGrid.GridHeight);
    // Row 1 is at the top, so the upper edge gives the first row and the lower edge the last. With
    // four rows of height 10, a window from v = 5 to v = 25 covers rows 2 to 4.
    return Block { mGrid.findRow(high.v), mGrid.findColumn(low.u), mGrid.findRow(low.v), mGrid.findColumn(high.u) };
}

// Gives one resolution to all cells the window touches, including those it covers only in part.
void ModflowQuarn::EditByWindow(double bottom, double top, double left, double right)
{
    trapFailures(mHost.prompter(), QStringLiteral("ModflowQUARN_EditByWindow"), FailureForm::Long, [&] {
        const std::optional<Block> block = windowBlock(bottom, top, left, right);
        if (!block) {
            mHost.redraw();
            return;
        }
        for (qint32 r = block->row1; r <= block->row2; ++r)
            for (qint32 c = block->col1; c <= block->col2; ++c)
                highlight(r, c);
        // Brings the highlight to the screen before the modal dialog opens, so that the user sees
        // which cells the value is for.
        mHost.refreshPicture();
        EditModflowCell &values = mEditCell;
        // An empty text is normalised to 0, so the value of an earlier edit is not offered again.
        values.setResolutionText(QString());
        values.StartRow = block->row1;
        values.EndRow = block->row2;
        values.StartCol = block->col1;
        values.EndCol = block->col2;
        values.init();
        askResolution(values, [&](qint32 r, qint32 c) {
            return r >= block->row1 && r <= block->row2 && c >= block->col1 && c <= block->col2;
        });
        mHost.redraw();
        mHost.focusForm();
    });
}

// Chooses the cells whose centres lie inside the polygon, however much of the cell itself it
// covers. An empty ring chooses none, yet the dialog still appears with a count of 0.
void ModflowQuarn::EditByPolygon(const QList<MapPoint> &ring)
{
    BusyBox *busy = mHost.busyBox();
    if (busy)
        busy->PleaseWaitShow(QStringLiteral("Selecting Cells..."), 2520);
    // Whatever happens, the busy box goes and the redraw takes the
    // highlight away.
    struct Finish
    {
        ModflowQuarnHost &host;
        BusyBox *busy;
        ~Finish()
        {
            if (busy)
                busy->PleaseWaitHide();
            host.redraw();
        }
    } finish { mHost, busy };
    if (!mGridPresent || !mGrid.hasCells())
        return;
    const double f = factor();
    // The choice is stored because it is needed twice: the count goes into the dialog, and the
    // cells take their resolution only after OK.
    std::vector<bool> mask(std::size_t(mGrid.cellCount()), false);
    qint64 chosenCount = 0;
    if (!ring.isEmpty()) {
        double xmin = ring.first().X, xmax = xmin, ymin = ring.first().Y, ymax = ymin;
        for (const MapPoint &p : ring) {
            xmin = std::min(xmin, p.X);
            xmax = std::max(xmax, p.X);
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
        if (VGraphGDI *gdi = mHost.drawing()) {
            // Five points for four corners: the first is repeated to close the rectangle around
            // the polygon.
            const std::array<double, 5> x { xmin, xmax, xmax, xmin, xmin };
            const std::array<double, 5> y { ymin, ymin, ymax, ymax, ymin };
            gdi->vgGDIPolyline(x, y, 5, rgbColor(5, 0, 0), 0, PenSolid);
            mHost.refreshPicture();
        }
        const GridPoint low = mGrid.WorldToGrid(xmin, ymin, f);
        const GridPoint high = mGrid.WorldToGrid(xmax, ymax, f);
        std::size_t k = 0;
        for (qint32 r = 1; r <= mGrid.NRows; ++r) {
            for (qint32 c = 1; c <= mGrid.NCols; ++c, ++k) {
                const GridPoint centre = mGrid.cellCentre(r, c);
                // A quick test against the polygon's bounding rectangle spares most distant cells
                // the costlier polygon test. It is strict, so a centre exactly on the rectangle's
                // edge is left out. Skipping with continue still advances k, which keeps the mask
                // in step.
                if (!(low.u < centre.u && centre.u < high.u && low.v < centre.v && centre.v < high.v))
                    continue;
                // The ring is in map coordinates, so the centre is converted back before it is
                // tested against it.
                const MapPoint world = mGrid.GridToWorld(centre.u, centre.v, f);
                if (!IsCellInPolygon(world.X, world.Y, ring, mHost.prompter()))
                    continue;
                mask[k] = true;
                ++chosenCount;
                highlight(r, c);
            }
        }
    }
    mHost.refreshPicture();
    EditModflowCell &values = mEditCell;
    values.setResolutionText(QString());
    // A polygon's cells need not form a block, so there is no first or last row and column to
    // give.
    values.StartRow = values.EndRow = values.StartCol = values.EndCol = 0;
    values.init();
    // Must come after init(), which sets the count from the rows and columns and would overwrite
    // this number.
    values.setCellCount(QString::number(chosenCount));
    // The selection polygon was never stored as an element: nothing to delete.
    askResolution(values, [&](qint32 r, qint32 c) {
        return mask[std::size_t(r - 1) * std::size_t(mGrid.NCols) + std::size_t(c - 1)];
    });
}

// Called directly from SetMouseModeMQCouple(). Without a grid it returns before the dialog or the
// map is touched.
void ModflowQuarn::EditByAll()
{
    if (!mGridPresent || !mGrid.hasCells())
        return;
    for (qint32 r = 1; r <= mGrid.NRows; ++r)
        for (qint32 c = 1; c <= mGrid.NCols; ++c)
            highlight(r, c);
    mHost.refreshPicture();
    EditModflowCell &values = mEditCell;
    values.setResolutionText(QString());
    values.StartRow = 1;
    values.EndRow = mGrid.NRows;
    values.StartCol = 1;
    values.EndCol = mGrid.NCols;
    values.init();
    // No test is needed, since every cell of the grid takes the value.
    askResolution(values, [](qint32, qint32) { return true; });
    mHost.redraw();
}

// Asks for a number of points per direction and has the host inspect the leakage of the cells a
// window touches. It changes no cell and does not invalidate the solution.
void ModflowQuarn::LeakageCheck(double bottom, double top, double left, double right)
{
    BusyBox *busy = mHost.busyBox();
    bool busyShown = false;
    // Called on each way out. The flag makes sure the box is hidden only if it was really shown,
    // and not a second time.
    auto hideBusy = [&] {
        if (busy && busyShown)
            busy->PleaseWaitHide();
        busyShown = false;
    };
    const bool done = trapFailures(mHost.prompter(), QStringLiteral("ModflowQUARN_LeakageCheck"), FailureForm::Long, [&] {
        if (busy) {
            busy->PleaseWaitShow(QStringLiteral("Inspecting Leakage..."), 2520);
            busyShown = true;
        }
        const std::optional<Block> block = windowBlock(bottom, top, left, right);
        if (!block) {
            hideBusy();
            mHost.redraw();
            return;
        }
        for (qint32 r = block->row1; r <= block->row2; ++r)
            for (qint32 c = block->col1; c <= block->col2; ++c)
                highlight(r, c);
        mHost.refreshPicture();
        qint32 points = 0;
        for (;;) {
            const std::optional<QString> answer = mHost.prompter().inputBox(
                { QStringLiteral("Enter the number of points in both x and y direction to be used inside each cell "
                                 "of the selected sub-grid."),
                    QStringLiteral("Enter Resolution"), QString() });
            // Cancelling or an empty answer is the only way out of the loop without a number; the
            // redraw then removes the highlight.
            if (!answer || answer->isEmpty()) {
                hideBusy();
                mHost.redraw();
                return;
            }
            // Text that is not a finite number brings the question up again without a message.
            const std::optional<double> value = parseNumber(*answer);
            if (!value || !std::isfinite(*value))
                continue;
            // Rounded down while still a double, so the range is checked before the conversion to
            // qint32: 2.9 is taken as 2, while 0.5 becomes 0 and is asked again.
            const double whole = std::floor(*value);
            if (whole >= 1 && whole <= std::numeric_limits<qint32>::max()) {
                points = qint32(whole);
                break;
            }
        }
        // Row and column limits are inclusive and count from 1, as windowBlock() returned them.
        LeakageBlock check;
        check.row1 = block->row1;
        check.col1 = block->col1;
        check.row2 = block->row2;
        check.col2 = block->col2;
        check.resolution = points;
        mHost.inspectLeakage(check);
        hideBusy();
    });
    // A failure leaves the block above before its own hideBusy() calls, so the busy box is taken
    // down here.
    if (!done)
        hideBusy();
}

} // namespace quarn
