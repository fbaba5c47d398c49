/*
 * Fits the map image to the page, prints it, and converts the page setup between typed text and
 * stored numbers. Fileprint() gets its rectangle from printFit() and draws the image and the
 * optional frame to that same rectangle. FilePrintSetup() parses into a local copy, writes the
 * database, and then updates the caller's values, so a failure on the way leaves those values
 * alone.
 */
#include "view/MapPrint.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "db/Database.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace quarn {

// Works in inches and converts back to device pixels, so unequal horizontal and vertical
// resolutions do not distort the picture. Example: 4800 x 6300 pixels at 600 per inch, offsets 150
// and margins 1 leave 5.5 x 8 inches. A 1100 x 800 picture gives rx 0.005 and ry 0.01, so the
// width stays 3300 and the height becomes 800 * 0.005 * 600 = 2400, placed at (600, 600).
std::optional<QRectF> printFit(const PrinterMetrics &m, const PrintMargins &margins, QSize picture)
{
    // Rejects zero divisors: the resolutions here, the picture's sides further down.
    if (m.logPixelsX <= 0 || m.logPixelsY <= 0 || picture.isEmpty())
        return std::nullopt;
    // Twice the unprintable border comes off the printable size: the right
    // and bottom margins come out wider on paper than the left and top ones.
    const double wInches = double(m.horzRes - 2 * m.physicalOffsetX) / m.logPixelsX - margins.left - margins.right;
    const double hInches = double(m.vertRes - 2 * m.physicalOffsetY) / m.logPixelsY - margins.top - margins.bottom;
    // Written as a negation so that NaN is rejected too; a test for <= 0 would let it through.
    if (!(wInches > 0) || !(hInches > 0))
        return std::nullopt;
    double width = wInches * m.logPixelsX;
    double height = hInches * m.logPixelsY;
    const double rx = wInches / picture.width();
    const double ry = hInches / picture.height();
    // The smaller scale limits the size; the spare room stays at the right or the bottom, as the
    // picture is not centred.
    if (rx >= ry)
        width = picture.width() * ry * m.logPixelsX;
    else
        height = picture.height() * rx * m.logPixelsY;
    return QRectF(margins.left * m.logPixelsX, margins.top * m.logPixelsY, width, height);
}

bool Fileprint(QPagedPaintDevice &printer, const QImage &picture, const PrintMargins &margins, int drawBox,
               Prompter &prompter)
{
    // Margins that leave no room give no picture: nothing is printed.
    const std::optional<QRectF> fit = printFit(PrinterMetrics::of(printer), margins, picture.size());
    // Returns before trapFailures, so no box appears in this case.
    if (!fit)
        return false;
    return trapFailures(prompter, QStringLiteral("FilePrint"), FailureForm::Long, [&] {
        QPainter painter;
        if (!painter.begin(&printer))
            throw QuarnError(482, QStringLiteral("Printer error"));
        painter.drawImage(*fit, picture);
        if (drawBox != 0) {
            // A pen of width 0 is cosmetic in Qt: one device pixel wide at any scale.
            painter.setPen(QPen(Qt::black, 0));
            const QRectF r = *fit;
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.drawLine(r.topRight(), r.bottomRight());
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter.end();
    });
}

QString noPrinterTitle()
{
    return QStringLiteral("Print");
}

QString noPrinterText()
{
    return QStringLiteral("No printer is set up, so nothing was printed.\r"
                          "To print the map to a PDF file, choose \"Print to File (PDF)\" in the Print dialog.");
}

PageSetupTexts pageSetupTexts(const PrintMargins &m, int drawBox)
{
    return {cstrNumber(m.left), cstrNumber(m.right), cstrNumber(m.top), cstrNumber(m.bottom), drawBox != 0 ? 1 : 0};
}

bool FilePrintSetup(Database &db, const PageSetupTexts &t, PrintMargins &margins, int &drawBox, Prompter &prompter)
{
    return trapFailures(prompter, QStringLiteral("FilePrintSetup"), FailureForm::Long, [&] {
        // All four are read before anything changes: a bad one leaves the
        // project's margins as they were.
        PrintMargins m;
        // The two arrays are paired by index, so their order must match.
        double *targets[] = {&m.left, &m.right, &m.top, &m.bottom};
        const QString *texts[] = {&t.left, &t.right, &t.top, &t.bottom};
        for (int i = 0; i < 4; ++i) {
            const std::optional<double> value = parseNumber(texts[i]->trimmed());
            if (!value)
                throw QuarnError(13, QStringLiteral("Type mismatch"));
            *targets[i] = *value;
        }
        const int box = t.drawBox != 0 ? 1 : 0;
        // There is no where clause, so every row of Model gets these values.
        db.execute(QStringLiteral("update Model set MARGINLeft = ?, MARGINRight = ?, MARGINTop = ?, "
                                  "MARGINBottom = ?, MARGINDrawBox = ?"),
                   {m.left, m.right, m.top, m.bottom, box});
        // Assigned after the update, so if execute throws, the margins in memory stay unchanged.
        margins = m;
        drawBox = box;
    });
}

} // namespace quarn
