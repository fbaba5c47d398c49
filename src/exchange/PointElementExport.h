#pragma once

// Export of wells, test points and text labels to their text files: the
// first four items of the lower group of Tools > Export ("Discharge Specified
// Wells...", "Head Specified Wells...", "Test Points...", "Labels...").  One
// comma-separated line per element, in the order the project database
// returns the rows, so that another project reads them back with the imports.

#include <QStringList>

namespace quarn {

class Database;
class ExchangeHost;

// The lines of each file (without line ends).  Wells of one kind only
// (HeadSpecified 0 or 1), each with its vertex; test points in the typed
// form; every text label, both types.
QStringList wellExportLines(Database &db, int headSpecified);
QStringList testPointExportLines(Database &db);
QStringList labelExportLines(Database &db);

// The command of EXPORTDB item 0 to 3.
void ToolsExportPointElements(ExchangeHost &host, int index);

} // namespace quarn
