#pragma once

// Import of a hydrologic-unit list (.huc, Tools > Import > "Hydrologic
// Unit"): a text file naming near-field and far-field line-sink files and
// inhomogeneity files by section,
//
//     path "units/"
//     nearfield
//     mill.lss
//     farfield
//     upper.lss
//     inhomogeneities
//     clay.inh
//
// each read by the reader of its section.  A relative name is resolved
// against the folder of the last "path" line (itself against the list's
// folder when it is relative), or against the list's folder; an absolute
// name is used as written.  No file of a list lies outside the list's
// folder: a name that leaves it (through "..", as an absolute name or
// through a link) is not read, and a "path" line that leaves it ends the
// reading of the list.  Every file is its own transaction: a file that fails
// leaves nothing behind, the files read before it stay.

#include "exchange/HucLinesinkFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

class Database;
class ExchangeHost;
class Prompter;

struct HucListCounts
{
    int nearfield = 0;
    int farfield = 0;
    int inhomogeneities = 0;
    int total() const { return nearfield + farfield + inhomogeneities; }
};

// The folder of a "path" line (ending in "/"), or nullopt when it lies
// outside the list's folder.
std::optional<QString> hucListFolder(const QString &listFolder, const QString &pathFolder);
// The path of a listed file, or nullopt when it lies outside the list's
// folder.  pathFolder is the folder of the last "path" line as hucListFolder
// gives it (empty without one).
std::optional<QString> hucListFilePath(const QString &listFolder, const QString &pathFolder, const QString &name);

// Reads the list's lines and hands every named file to its reader.  Throws
// when the list cannot be read (a "path" line without a quoted folder); the
// files read before stay.
HucListCounts importHucList(Database &db, Prompter &prompter, const QString &listPath, const QStringList &lines,
                            HucReadEffects &effects);

void ToolsImportHUC(ExchangeHost &host);

} // namespace quarn
