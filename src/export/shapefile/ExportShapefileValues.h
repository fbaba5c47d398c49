#pragma once

// The values of the export dialog "Export to Shapefile": which of its nine
// options are offered for the open project, and what the user chose.
//
// An option is offered when there is something to export: the contours and
// path lines when the run files are the solution's own (a valid solution
// of quarn1's, not another solver's) and its .CTR or .PTH file exists;
// a table's layer when the table has a row whose key is not 0 (a table of a
// single row with key 0 holds only a placeholder).  OK takes the chosen
// option and, for the path lines, asks whether the tick marks that the View
// menu shows go along.

#include "export/shapefile/ShapeExportKind.h"

#include <QString>

#include <array>

namespace quarn {

class Database;
class Prompter;

struct ExportShapefileValues
{
    // The chosen kind (ShapeExportKind as a number), 0 for none or Cancel.
    qint16 Exp_Opt = 0;
    // The answers to "Also Export ... TickMarks?": 6 Yes, 7 No, 0 not asked.
    qint16 Exp_tTic = 0;
    qint16 Exp_zTic = 0;
};

// Enabled state of the option buttons, by option index (0 to 8).
using ExportShapefileOptions = std::array<bool, kShapeExportKindCount>;

// The dialog's Load.  solutionPath ends in "/".
ExportShapefileOptions exportShapefileOptions(Database &db, const QString &solutionPath, const QString &solutionName,
                                              bool runFilesCurrent);

// The dialog's OK with option `selected` chosen (-1 for none), the time and
// elevation tick marks shown on the map or not.
ExportShapefileValues exportShapefileOk(int selected, bool timeTicsShown, bool elevationTicsShown, Prompter &prompter);

} // namespace quarn
