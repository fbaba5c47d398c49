#pragma once

// The manuals browser's logic: which PDF documents lie in the documents'
// folder (the application-data folder), and opening one in the viewer the
// desktop associates with PDF files.  The window (gui/BrowsePdf) only shows
// the list and calls these.
//
// The document is handed to "xdg-open" as one argument of an argument vector,
// so names with blanks open as they are; no batch file is written and the
// program's current folder is never changed.

#include "platform/ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace quarn {

class BusyBox;
class Prompter;

struct ManualsListing
{
    QString folder;      // the folder listed, ending in "/"
    QStringList files;   // file names matching "*.pdf" (any letter case), sorted
    bool folderMissing = false; // the documents' folder was not there; the fallback was listed
};

// Lists documentsFolder, or fallbackFolder when documentsFolder does not exist.
ManualsListing listManuals(const QString &documentsFolder, const QString &fallbackFolder);

// The message shown once when the documents' folder is missing (lines end in
// "\r\n"); it names that folder.
QString manualsMissingText(const QString &documentsFolder);
inline QString manualsMissingTitle() { return QStringLiteral("PDF Files Not Found"); }

// The caption of the browser window.
QString manualsBrowserCaption();

// The request that opens path in the associated viewer.
ProcessRequest pdfViewerRequest(const QString &path);

// Opens folder + fileName behind the busy box "Loading PDF..." and waits until
// the viewer has been launched.  An empty fileName does nothing.  A viewer that
// cannot be started is reported with the standard failure box ("LaunchPDF").
// Returns whether the viewer was launched.
bool LaunchPDF(const QString &folder, const QString &fileName, ProcessRunner &runner, BusyBox &busy,
               Prompter &prompter);

} // namespace quarn
