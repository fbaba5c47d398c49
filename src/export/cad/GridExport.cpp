#include "export/cad/CadExports.h"

#include "export/cad/ExportFileChoice.h"
#include "export/cad/ExportFiles.h"

#include "base/ErrorCatalogue.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/Prompter.h"
#include "solver/run/RunFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace quarn {

namespace {

const QString kOperation = QStringLiteral("ToolsExportGrid");

QString worldRange(double low, double high)
{
    const QString picture = QStringLiteral("#######0.00");
    return QStringLiteral("  ") + formatNumber(low, picture) + QStringLiteral("  ") + formatNumber(high, picture);
}

// What the user can mend: a full disk (61), a file or folder that cannot be
// written (75), a missing folder (76), a device failure (57).
bool isFileSystemFailure(int number) { return number == 57 || number == 61 || number == 75 || number == 76; }

} // namespace

QString gridQuantityName(int contourType)
{
    switch (contourType) {
    case 0: return QStringLiteral("Heads");
    case 1: return QStringLiteral("Potentials");
    case 2: return QStringLiteral("Discharge");
    case 3: return QStringLiteral("Interface");
    case 4: return QStringLiteral("Stream Functions");
    case 5: return QStringLiteral("Drawdowns");
    default: return QString();
    }
}

void writeWorldGrid(const QString &source, const QString &target, const ModelFrame &frame)
{
    InputLines in(source);
    AtomicOutput out(target);
    QString line;
    if (!in.next(line))
        throw QuarnError(62, standardErrorDescription(62));
    out.line(line); // the format identifier, as it is

    // Lines 2 to 4 as six numbers in a row, each ended by a blank, a comma or
    // the end of its line; the rest of the line of the sixth is passed over.
    static const QRegularExpression separators(QStringLiteral("[ ,]+"));
    std::vector<double> numbers;
    while (numbers.size() < 6) {
        if (!in.next(line))
            throw QuarnError(62, standardErrorDescription(62));
        for (const QString &token : line.split(separators, Qt::SkipEmptyParts)) {
            numbers.push_back(valNumber(token));
            if (numbers.size() == 6)
                break;
        }
    }
    const qint16 columns = cInt(numbers[0]);
    const qint16 rows = cInt(numbers[1]);
    out.line(PrintLine().number(columns).zone().number(rows).line());
    out.line(worldRange(MToW_X(frame, numbers[2]), MToW_X(frame, numbers[3])));
    out.line(worldRange(MToW_Y(frame, numbers[4]), MToW_Y(frame, numbers[5])));
    while (in.next(line))
        out.line(line);
    out.commit();
}

void ToolsExportGrid(CadExportServices &services, const CadExportModel &model)
{
    Prompter &prompter = services.prompter;
    const QString source = findRunFile(model.solutionFolder, model.solutionName + QStringLiteral(".GRD"));
    // Without a grid of the last run there is nothing to copy: say so before
    // asking for a file, and leave any file of the chosen name alone.
    // Another solver's solution has no grid of its own: the one there is quarn1's.
    if (model.alternativeSolution || !QFileInfo(source).isFile()) {
        prompter.message(QStringLiteral("No grid of the last run to be exported"), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("Can't Export"));
        return;
    }
    prompter.message(QStringLiteral("A Surfer Grid file will be written with the\rcurrent contour grid data: ") +
                         gridQuantityName(model.contourType),
                     MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Grid Export"));
    const QString path = chooseExportFile(prompter, services.folders,
                                          {QStringLiteral("Default Export Grid path"),
                                           QStringLiteral("Write SURFER(tm) Grid File"),
                                           QStringLiteral("Grid Format Files|*.GRD"), QStringLiteral("GRD")});
    if (path.isEmpty())
        return;
    try {
        writeWorldGrid(source, path, model.frame);
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        if (!isFileSystemFailure(error.number())) {
            ShowUnhandledError(prompter, kOperation, FailureForm::Long, error);
            return;
        }
        showExportIoError(prompter, QStringLiteral("grid file"), error);
        return;
    }
    prompter.message(QStringLiteral("Grid file export is complete"), MsgButtons::Ok, MsgIcon::Information,
                     QStringLiteral("Export Complete"));
}

} // namespace quarn
