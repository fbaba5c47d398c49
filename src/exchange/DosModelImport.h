#pragma once

// Import of a legacy solver command file (Tools > Import > "QUARN for DOS
// file..."): the input script of a model as Quarn for DOS (its solver's DATA
// command) or VORK wrote it.  The file is never written, only read.
//
// The file is a sequence of modules (aquifer, wells, line sinks,
// inhomogeneities, sink discs) entered by their two-letter command word and
// left by "qu"; coordinates are model coordinates, turned into map
// coordinates by the last "mo" (model origin) command.  The import adds the
// file's wells, head-specified line-sink strings, streams and
// inhomogeneities to the open project and sets the aquifer and uniform-flow
// parameters of the Model row, in one transaction: a failure leaves the
// project as it was.  Stopping at a format question keeps what was read.

#include <QByteArray>
#include <QString>

namespace quarn {

class Database;
class ExchangeHost;
class Prompter;

struct DosImportOutcome
{
    enum class End {
        NotLegacyFile, // the header names neither program: refused, its box shown
        Stopped,       // No to a format question: the rows read before stay
        Failed,        // the failure box shown, nothing of the file stays
        Completed,     // the end of the file, or of the model ("in" in the "sw" section)
    };
    End end = End::NotLegacyFile;
    int lines = 0; // lines read, the header included
};

// The reading of a file's bytes into the project (no dialogs, no map).
DosImportOutcome importDosModelBytes(Database &db, Prompter &prompter, const QByteArray &bytes);

// The editor-grid spacing for a model extent of that width: 10 to the
// largest whole power not above the width (2,500 gives 1,000; 0.5 gives 0.1).
double editorGridSpacingFor(double width);

// The command, with its dialog, its boxes and the map afterwards.
void ToolsImportDosModel(ExchangeHost &host);

} // namespace quarn
