#pragma once

// The commands of the XML exchange files: Tools > Export "Line-sink
// Strings...", "Inhomogeneities...", "Horizontal Barriers..." and "All
// Elements...", and Tools > Import "Line-sink Strings", "Inhomogeneities",
// "Horizontal Barriers" and "All Elements".  Each resets the exchange log,
// runs the writers or readers under the busy box, writes the log into the
// run-file folder (opening it when it holds anything) and reports the count.

#include "exchange/XmlExchangeKinds.h"

#include <QString>
#include <QStringList>

namespace quarn {

class ExchangeHost;
class ExchangeLog;

// The export of one kind to a file the user chooses.
void ToolsExportXml(ExchangeHost &host, ExchangeLog &log, XmlKind kind);
// The export of all three kinds, to <base>.brr.xml, <base>.inh.xml and
// <base>.lss.xml beside the chosen file.
void ToolsExportAllElements(ExchangeHost &host, ExchangeLog &log);

// The import of files of one kind the user chooses (any number at once).
void ToolsImportXml(ExchangeHost &host, ExchangeLog &log, XmlKind kind);
// The import of files of any kind, each read by the kind of its extension.
void ToolsImportAllElements(ExchangeHost &host, ExchangeLog &log);

// OpenMultipleFiles: the multi-select open dialog starting in the folder
// remembered under "Default " + title.  Returns [folder ending "/", name1,
// ..., nameN], or an empty list when the user cancelled.
QStringList OpenMultipleFiles(ExchangeHost &host, const QString &title, const QString &filter,
                              const QString &defaultExtension);

} // namespace quarn
