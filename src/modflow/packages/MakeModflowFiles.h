#pragma once

// MakeModflowFiles: the MODFLOW-96 data set of the extract grid, after the
// options dialog was left with OK.  The packages are written in the order
// BAS, BCF, WEL, RIV, DRN, RCH, PCG, OC; a package is written when its unit
// (ModflowOptions::unit) is above 0 and skipped otherwise.  Each file goes to
// its name in the output folder; our own working folder is not changed.
//
// The files are staged and put in place as one set (PackageSet): a write
// stopped at any point leaves the old set or, once the next write finishes
// it, the new one, never a mixture.  The set holds the files named by the
// base name and the package's extension in the output folder; a file whose
// name was typed otherwise in the dialog is written on its own, whole or not
// at all.  A plan left in the folder that names other files is refused in a
// box naming it, and nothing is written.  A package that fails shows its box
// ("I/O Error <n> encountered writing BAS file", ...), keeps its old file and
// the next package is written all the same.  A vertical leakance that cannot
// be computed is refused in a box naming the cell, and no BCF file is written.

#include <QString>

#include <functional>

namespace quarn {

class ExtractGrid;
class Prompter;
struct ModflowOptions;

struct PackageContext
{
    QString versionId; // the About box's version text (BAS heading)
    double aquiferTop = 0; // the model's aquifer base plus thickness
};

// caption: the busy window's caption, set to "Writing BAS file" or "Skipping
// BAS file" and so on before each package, and back to what it was (as given
// by previousCaption) at the end.
void MakeModflowFiles(const ExtractGrid &grid, const ModflowOptions &options, const PackageContext &context,
    Prompter &prompter, const std::function<void(const QString &)> &caption = {},
    const QString &previousCaption = QString());

} // namespace quarn
