#include "export/cad/CadExports.h"

#include "export/cad/ExportFileChoice.h"
#include "export/cad/ExportFiles.h"
#include "export/cad/ExportSources.h"
#include "export/cad/VectorExport.h"

#include "base/BusyScope.h"
#include "base/ErrorCatalogue.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/Prompter.h"
#include "base/TextHelpers.h"
#include "solver/run/RunFiles.h"

#include <optional>
#include <vector>

namespace quarn {

namespace {

const QString kOperation = QStringLiteral("ToolsExportBLN");
const QString kFileKind = QStringLiteral("boundary line file"); // as the "I/O Error" box names it

// The export's failure box; with a line number (reading a run file) its
// second line names the line the reading had reached.
void showFailure(Prompter &prompter, const QuarnError &error, std::optional<qint64> lineRead)
{
    QStringList lines = unhandledErrorText(kOperation, FailureForm::Long, error.description()).split(QLatin1Char('\r'));
    if (lineRead)
        lines.insert(1, QStringLiteral("The error occured at or before reading line ") + QString::number(*lineRead));
    prompter.message(lines.join(QLatin1Char('\r')), MsgButtons::Ok, MsgIcon::None, unhandledErrorTitle());
}

// A failure while writing: a disk that ran full (61) or refused the write
// (57) is the user's to mend, said in the box of the file that could not be
// made; anything else is the program's own failure.
void showWriteFailure(Prompter &prompter, const QuarnError &error, std::optional<qint64> lineRead)
{
    if (error.number() == 61 || error.number() == 57)
        showExportIoError(prompter, kFileKind, error);
    else
        showFailure(prompter, error, lineRead);
}

// A value as it comes back from a printed number: 15 significant digits.
double printed(double value) { return valNumber(strNumber(value)); }

// The points of the contour line or path being read; written as one block
// when the next one starts or the file ends, if it has two points or more.
class RunFileBlock
{
public:
    RunFileBlock(AtomicOutput &out, bool elevation) : mOut(out), mElevation(elevation) {}

    void start()
    {
        end();
        mOpen = true;
    }
    void add(double x, double y, double z)
    {
        if (!mOpen) // a point before the first LEVEL or START line
            throw QuarnError(52, standardErrorDescription(52));
        mPoints.push_back({printed(x), printed(y), printed(z)});
    }
    void end()
    {
        if (mPoints.size() >= 2) {
            mOut.line(blnCountForm(qint64(mPoints.size())) + QStringLiteral("  1"));
            for (const Point &p : mPoints)
                mOut.line(blnEForm(p.x) + blnEForm(p.y) + (mElevation ? blnEForm(p.z) : QString()));
        }
        mPoints.clear();
    }

private:
    struct Point
    {
        double x, y, z;
    };
    AtomicOutput &mOut;
    bool mElevation;
    bool mOpen = false;
    std::vector<Point> mPoints;
};

// Contour lines (mode 0) and particle paths (mode 1).
bool runFileBlocks(int mode, const QString &path, const CadExportModel &model, Prompter &prompter,
                   const std::function<void(bool)> &hourglass)
{
    const bool paths = mode == 1;
    const QString source =
        findRunFile(model.solutionFolder, model.solutionName + (paths ? QStringLiteral(".PTH") : QStringLiteral(".CTR")));
    std::optional<InputLines> in;
    std::optional<AtomicOutput> out;
    try {
        in.emplace(source);
        out.emplace(path);
    } catch (...) {
        showExportIoError(prompter, kFileKind, failureFrom(std::current_exception()));
        return false;
    }
    if (hourglass)
        hourglass(true);
    try {
        RunFileBlock block(*out, paths);
        QString line;
        QStringList fields;
        const QString blank = QStringLiteral(" ");
        while (in->next(line)) {
            const int n = ParseString(line, fields, blank);
            const QString &first = parsedField(fields, n, 1);
            const auto number = [&](int index) { return valNumber(parsedField(fields, n, index)); };
            if (!paths) {
                if (first == QLatin1String("LEVEL"))
                    block.start();
                else
                    block.add(MToW_X(model.frame, number(1)), MToW_Y(model.frame, number(2)), 0);
            } else if (first == QLatin1String("START")) {
                block.start();
                block.add(MToW_X(model.frame, number(2)), MToW_Y(model.frame, number(3)), number(4));
            } else if (first != QLatin1String("END")) {
                block.add(MToW_X(model.frame, number(1)), MToW_Y(model.frame, number(2)), number(3));
            }
        }
        // The last line counts like every other: a contour file ending in a
        // point line keeps that point.
        block.end();
        out->commit();
    } catch (...) {
        if (hourglass)
            hourglass(false);
        showWriteFailure(prompter, failureFrom(std::current_exception()), in->count());
        return false;
    }
    if (hourglass)
        hourglass(false);
    return true;
}

QString zoneLine(double x, double y) { return PrintLine().number(x).zone().number(y).line(); }

void writeOutline(AtomicOutput &out, const Outline &points, bool closed)
{
    out.line(PrintLine().number(double(points.size()) + (closed ? 1 : 0)).zone().text(QStringLiteral("1")).line());
    for (const MapPoint &p : points)
        out.line(zoneLine(p.X, p.Y));
    if (closed)
        out.line(zoneLine(points.front().X, points.front().Y));
}

bool captureZones(const QString &path, const CadExportModel &model, Prompter &prompter)
{
    Database &db = *model.database;
    if (!tableHasRows(db, QStringLiteral("Capzones"))) {
        prompter.message(QStringLiteral("No capture zones"), MsgButtons::Ok, MsgIcon::Exclamation,
                         QStringLiteral("Can't Export"));
        return false;
    }
    std::optional<AtomicOutput> out;
    try {
        out.emplace(path);
    } catch (...) {
        showExportIoError(prompter, kFileKind, failureFrom(std::current_exception()));
        return false;
    }
    try {
        for (const qint64 pid : tablePids(db, QStringLiteral("Capzones"))) {
            const Outline points = outlineVertices(db, pid);
            if (points.empty())
                continue;
            out->line(printNumber(double(points.size()) + 1) + QStringLiteral(" 1"));
            for (const MapPoint &p : points)
                out->line(blnEForm(p.X) + blnEForm(p.Y));
            out->line(blnEForm(points.front().X) + blnEForm(points.front().Y));
        }
        out->commit();
    } catch (...) {
        showWriteFailure(prompter, failureFrom(std::current_exception()), std::nullopt);
        return false;
    }
    return true;
}

bool elements(const QString &path, const CadExportModel &model, Prompter &prompter)
{
    Database &db = *model.database;
    // A file that cannot be made is said in the box of the other kinds: the
    // folder is the user's to mend, not a fault of the program.
    std::optional<AtomicOutput> file;
    try {
        file.emplace(path);
    } catch (...) {
        showExportIoError(prompter, kFileKind, failureFrom(std::current_exception()));
        return false;
    }
    AtomicOutput &out = *file;
    try {
        for (const MapPoint &w : wellVertices(db)) {
            out.line(QStringLiteral(" 5 1"));
            out.line(zoneLine(w.X - 5, w.Y - 5));
            out.line(zoneLine(w.X - 5, w.Y + 5));
            out.line(zoneLine(w.X + 5, w.Y + 5));
            out.line(zoneLine(w.X + 5, w.Y - 5));
            out.line(zoneLine(w.X - 5, w.Y - 5));
        }
        for (const LinesinkKind &string : linesinkKinds(db)) {
            const Outline points = outlineVertices(db, string.pid);
            if (!points.empty())
                writeOutline(out, points, false);
        }
        for (const BarrierRow &barrier : barrierRows(db)) {
            const Outline points = outlineVertices(db, barrier.pid);
            if (!points.empty())
                writeOutline(out, points, barrier.closed != 0);
        }
        for (const qint64 pid : tablePids(db, QStringLiteral("Inhomogeneities"))) {
            const Outline points = outlineVertices(db, pid);
            if (!points.empty())
                writeOutline(out, points, true);
        }
        out.commit();
    } catch (...) {
        showWriteFailure(prompter, failureFrom(std::current_exception()), std::nullopt);
        return false;
    }
    return true;
}

} // namespace

QString blnCountForm(qint64 count) { return QString::number(count) + QLatin1Char(' '); }

QString blnEForm(double value)
{
    const QString seven = formatNumber(value, QStringLiteral("0.000000e+00"));
    if (const std::optional<double> back = parseNumber(seven); back && *back == value)
        return seven + QLatin1Char(' ');
    // Seven digits would move a coordinate of a map grid's size by up to half
    // a unit (a UTM northing of 4,500,123.45 m reads back as 4,500,123): the
    // value keeps its fifteen significant digits, as every number the
    // program writes, without the zeros that end them.
    QString whole = formatNumber(value, QStringLiteral("0.00000000000000e+00"));
    const qsizetype e = whole.indexOf(QLatin1Char('e'));
    const qsizetype point = whole.indexOf(QLatin1Char('.'));
    qsizetype end = e;
    while (end > point + 7 && whole.at(end - 1) == QLatin1Char('0'))
        --end;
    whole.remove(end, e - end);
    return whole + QLatin1Char(' ');
}

bool writeBlnFile(int mode, const QString &path, const CadExportModel &model, Prompter &prompter,
                  const std::function<void(bool)> &hourglass)
{
    bool written = false;
    switch (mode) {
    case 0:
    case 1:
        // The run files of another solver's solution are quarn1's last run:
        // refused as the drawing export refuses a run without them.
        if (model.alternativeSolution) {
            prompter.message(mode == 0 ? QStringLiteral("No Contours to be exported")
                                       : QStringLiteral("No pathlines to be exported"),
                             MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Can't export"));
            return false;
        }
        written = runFileBlocks(mode, path, model, prompter, hourglass);
        break;
    case 2: written = captureZones(path, model, prompter); break;
    default: written = elements(path, model, prompter); break;
    }
    if (written)
        prompter.message(path + QStringLiteral(" has been written."), MsgButtons::Ok, MsgIcon::Information,
                         QStringLiteral("Export Complete"));
    return written;
}

void ToolsExportBLN(CadExportServices &services, const CadExportModel &model)
{
    Prompter &prompter = services.prompter;
    int mode = 0;
    try {
        services.chooser->setFileMode(QStringLiteral("BLN"));
        mode = services.chooser->mode();
    } catch (...) {
        showFailure(prompter, failureFrom(std::current_exception()), 0); // no line read yet
        return;
    }
    if (services.chooser->result() != 1)
        return;
    const QString path = chooseExportFile(prompter, services.folders,
                                          {QStringLiteral("Default Export BLN path"),
                                           QStringLiteral("Write SURFER(tm) Boundary Line File"),
                                           QStringLiteral("Boundary Line Files|*.BLN"), QStringLiteral("BLN")});
    if (path.isEmpty())
        return;
    // As the DXF export: the box stands while the blocks are written.
    BusyScope busy(services.busy, QStringLiteral("Exporting..."));
    writeBlnFile(mode, path, model, prompter, services.hourglass);
}

} // namespace quarn
