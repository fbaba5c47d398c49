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
// each read by the reader of its section.  A name is resolved against the
// folder of the last "path" line (itself against the list's folder when it is
// relative), or against the list's folder; a name that would leave that
// folder through ".." is not read.  Every file is its own transaction: a file
// that fails leaves nothing behind, the files read before it stay.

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

// The path of a listed file, or nullopt when the name climbs out of its
// folder through "..".  pathFolder is the folder of the last "path" line
// (empty without one) and ends in "/".
std::optional<QString> hucListFilePath(const QString &listFolder, const QString &pathFolder, const QString &name);

// Reads the list's lines and hands every named file to its reader.  Throws
// when the list cannot be read (a "path" line without a quoted folder); the
// files read before stay.
HucListCounts importHucList(Database &db, Prompter &prompter, const QString &listPath, const QStringList &lines,
                            HucReadEffects &effects);

void ToolsImportHUC(ExchangeHost &host);

} // namespace quarn
