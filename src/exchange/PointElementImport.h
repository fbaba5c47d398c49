#pragma once

// Import of wells, test points and text labels from their text files
// (Tools > Import: "Text Label File...", "Discharge Specified Wells File...",
// "Head Specified Wells File...", "Test Point File...").
//
// Each command chooses the file, chooses the delimiter from its first line,
// reads every line with the busy box counting, reports a bad line with the
// choice to go on or stop, skips elements that already stand there, adds the
// others, reports the counts and redraws the map.  Wells get their screens
// brought within the aquifer; the labels of the wells and test points just
// read are cleaned of blanks (and commas); wells and test points then
// invalidate the solution.
//
// One transaction holds the whole file: a failure leaves the project as it
// was before the import.  Stopping at a bad line keeps what was read before.

#include "elements/PolygonGeometry.h"
#include "exchange/PointElementFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quarn {

class BusyBox;
class Database;
class ExchangeHost;
class Prompter;

// What the well import needs of the model: the aquifer top and what the
// local aquifer base is computed from.
struct WellScreenModel
{
    double aquiferTop = 0.0;
    QString aquiferBaseText = QStringLiteral("0");
    QList<BaseInhomogeneity> baseInhomogeneities;
};

// How an import of one file ended, and what it leaves for its command.
struct PointImportOutcome
{
    enum class End {
        Refused,   // nothing read (empty well file, no delimiter): its box shown
        Stopped,   // the user stopped at a bad line: the rows read before stay
        Failed,    // a failure: its box shown, nothing of the file stays
        Completed, // read to its end, summary and clean-up done
    };
    End end = End::Refused;
    int taken = 0;     // element lines taken, the identical ones included
    int identical = 0; // lines skipped as identical
    bool elementsShown = false;     // a well or test point was added
    bool hydrographyShown = false;  // a label of a type other than 0 was added
};

// The import of a file's bytes: delimiter, line loop, summary box and label
// clean-up, in one transaction.  path names the file in the messages;
// headSpecified matters for wells only; busy may be null.  A file that is
// valid UTF-8 is read as UTF-8, any other as Windows-1252.
PointImportOutcome importPointFileBytes(Database &db, Prompter &prompter, BusyBox *busy, PointFileKind kind,
                                        bool headSpecified, const QString &path, const QByteArray &bytes,
                                        const WellScreenModel &model);

// The same streaming the file at path: a line or a label too long for the
// file refuses it at that line (box "Import Failed") before more is read.
PointImportOutcome importPointFile(Database &db, Prompter &prompter, BusyBox *busy, PointFileKind kind,
                                   bool headSpecified, const QString &path, const WellScreenModel &model);

// The commands, with their file dialogs and the map and solution after them.
void ToolsImportTX(ExchangeHost &host);
void ToolsImportWL(ExchangeHost &host, int HeadSpecified);
void ToolsImportTP(ExchangeHost &host);

// Import item 3's confirmation before ToolsImportWL(1); true for Yes.
bool confirmHeadSpecifiedWellImport(Prompter &prompter);

} // namespace quarn
