#pragma once

// Printing the map: the picture the screen shows, scaled as large as the page
// allows inside the user's margins, optionally framed (Fileprint), and the
// page setup that edits and stores the margins (FilePrintSetup).  Printing
// does not redraw: whatever the map shows is what is printed.

#include "view/PrinterMetrics.h"
#include "view/VGraphGDI.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPagedPaintDevice;

namespace quarn {

class Database;
class Prompter;

// Where the picture goes on the page, in device pixels from the top-left of
// the printable area; nullopt when the margins leave no room.
std::optional<QRectF> printFit(const PrinterMetrics &metrics, const PrintMargins &margins, QSize picture);

// Prints `picture` on one page of `printer`.  Margins that leave no room
// print nothing; false then.
bool Fileprint(QPagedPaintDevice &printer, const QImage &picture, const PrintMargins &margins, int drawBox,
               Prompter &prompter);

// The box of File > Print when the print dialog was confirmed without a
// printer to print on (none set up, and its "Print to File (PDF)" not chosen).
QString noPrinterTitle();
QString noPrinterText();

// The page-setup dialog's values as typed.
struct PageSetupTexts
{
    QString left = QStringLiteral("1");
    QString right = QStringLiteral("1");
    QString top = QStringLiteral("1");
    QString bottom = QStringLiteral("1");
    int drawBox = 1;
};
PageSetupTexts pageSetupTexts(const PrintMargins &margins, int drawBox);

// OK in the page setup: all four margins must be numbers (negative ones and
// margins that leave no room are taken as typed); then they and the frame
// switch become the project's (Model row and `margins`, `drawBox`).  A margin that is not a number ends in the standard failure box
// "Unhandled error in FilePrintSetup" and changes nothing; false then.
bool FilePrintSetup(Database &db, const PageSetupTexts &texts, PrintMargins &margins, int &drawBox,
                    Prompter &prompter);

} // namespace quarn
