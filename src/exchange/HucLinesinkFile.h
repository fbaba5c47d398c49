#pragma once

// The hydrologic-unit line-sink file (.lss): one hydrologic unit of a
// regional model, its far-field and model boundaries and the near-field
// line-sink strings that start inside it, as plain text of one value per line
// after keyword lines ("version 2", "Hydrologic Unit Boundary", "FarField
// Boundary", "Model Boundary", "new", "End_Flow", "end").
//
// The export writes the selected unit in version 2; the two readers take a
// file over as near field (polygons and strings as they stand, strings that
// start outside the file's model boundary dropped) or as far field (the unit
// becomes a far-field unit, its strings far-field strings whose end flows feed
// the near-field streams starting next to their ends).  A reader runs in one
// transaction: a file refused or failing part-way leaves the project as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quarn {

class Database;
class ExchangeHost;
class Prompter;

enum class HucRole { Nearfield, Farfield };

// What a reader leaves for its caller to show: the View menu's "Elements"
// item is to be enabled and ticked once a block or string has been read.
struct HucReadEffects
{
    bool elementsShown = false;
};

// HUCReadNearfield / HUCReadFarfield: 1 when the file was read to its end,
// 0 when it is missing, refused or failed (its box has then been shown and
// nothing of the file stays in the project).
int HUCReadNearfield(Database &db, Prompter &prompter, const QString &path, HucReadEffects &effects);
int HUCReadFarfield(Database &db, Prompter &prompter, const QString &path, HucReadEffects &effects);
// The reader on a file's bytes; path names the file in the messages.
int readHucLinesinkBytes(Database &db, Prompter &prompter, HucRole role, const QString &path,
                         const QByteArray &bytes, HucReadEffects &effects);

// The lines of the .lss file of one hydrologic unit (without line ends), and
// the number of string records among them.  Throws on a failure (a written
// polygon without vertices included).
struct HucExportLines
{
    QStringList lines;
    int stringCount = 0;
};
HucExportLines hucExportLines(Database &db, Prompter &prompter, std::int32_t unitPid, bool validSolution);

// Export "Hydrologic Unit": the unit whose Domains row has unitPid, to a file
// the user chooses.
void ToolsExportHuc(ExchangeHost &host, std::int32_t unitPid);

} // namespace quarn
