#pragma once

// The inhomogeneity file (.inh): inhomogeneity polygons with all their
// properties and vertices, one block per polygon between the lines
// "Inhomogeneity" and "end", after the line "version 2" (a version-1 file has
// no such line and its blocks lack the last four property lines).
//
// The export writes the selected inhomogeneity; the reader, called by the
// hydrologic-unit list import, adds every block of a file to the project in
// one transaction: a file refused or failing part-way leaves the project as
// it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quarn {

class Database;
class ExchangeHost;
class Prompter;
struct HucReadEffects;

// HUCReadInhomogeneities: 1 when the file was read to its end (also when it
// holds no block), 0 when it is missing, refused or failed (its box shown,
// nothing of it kept).
int HUCReadInhomogeneities(Database &db, Prompter &prompter, const QString &path, HucReadEffects &effects);
// The reader on a file's bytes; path names the file in the messages.
int readInhomogeneityBytes(Database &db, Prompter &prompter, const QString &path, const QByteArray &bytes,
                           HucReadEffects &effects);

// The lines of the version-2 file of one inhomogeneity (without line ends).
QStringList inhomogeneityExportLines(Database &db, std::int32_t pid);

// Tools > Export > "Inhomogeniety": the inhomogeneity pid to a file the user
// chooses.
void ToolsExportInhomogeneity(ExchangeHost &host, std::int32_t pid);

} // namespace quarn
