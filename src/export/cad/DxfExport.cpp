/*
 * Turns a model's contours, pathlines, capture zones or elements into one DXF drawing, from the
 * dialog through to the completion box. After the file choice and a test for empty kinds,
 * DrawingWriter runs twice over the same sources: dry, to learn the largest handle, then into the
 * output with a seed one above it. Both runs must therefore take the same steps. A polyline states
 * its vertex count before its points, so the contour and path files are counted before they are
 * drawn. The kind number, 0 to 3, selects the refusal, the layer set, the drawing method and the
 * final text, which must keep one order.
 */
#include "export/cad/CadExports.h"

#include "export/cad/DxfOutput.h"
#include "export/cad/DxfSections.h"
#include "export/cad/ExportFileChoice.h"
#include "export/cad/ExportFiles.h"
#include "export/cad/ExportSources.h"
#include "export/cad/VectorExport.h"

#include "base/BusyBox.h"
#include "base/ErrorCatalogue.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/TextHelpers.h"
#include "solver/run/RunFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace quarn {

namespace {

// DxfWriteEntityHeader compares the type with the literal LWPOLYLINE to decide whether to add the
// vertex count and the flag group, so changing this text alone would drop both from the polylines.
const QString kPolyline = QStringLiteral("LWPOLYLINE");
const QString kPolylineClass = QStringLiteral("AcDbPolyline");
const QString kCircle = QStringLiteral("CIRCLE");
const QString kCircleClass = QStringLiteral("AcDbCircle");

// The handle counter of one drawing: 32-bit, only ever growing by one.
class HandleCounter
{
public:
    explicit HandleCounter(qint32 start) : mValue(start) {}
    qint32 value() const { return mValue; }
    void grow()
    {
        // Tested before the increment because signed overflow is undefined in C++. The dry run
        // counts the same handles as the real one, so error 6 at 2147483647 comes up there, before
        // the output is opened.
        if (mValue == std::numeric_limits<qint32>::max())
            throw QuarnError(6, standardErrorDescription(6));
        ++mValue;
    }

private:
    qint32 mValue;
};

// The points of each line of a contour or path file, in order: a line starts
// at a line that begins with start (LEVEL, START), and every other line but
// one that begins with skip (END) is one of its points.  An LWPOLYLINE states
// its vertex count before its vertices, so the file is counted first.  A
// point before the first line is error 9.
std::vector<qint64> pointCounts(const QString &path, QLatin1String start, QLatin1String skip = {})
{
    // Holds one count per start line: LEVEL, point, point, LEVEL, point gives {2, 1}. A start line
    // without points keeps its 0, so the writers can index the counts by the start lines they have
    // seen.
    std::vector<qint64> counts;
    InputLines in(path);
    QString line;
    while (in.next(line)) {
        // The empty-skip test in this chain is needed because any string starts with the empty
        // string: without it the contour file, which passes no skip, would have all its points
        // passed over.
        if (line.startsWith(start))
            counts.push_back(0);
        else if (!skip.isEmpty() && line.startsWith(skip))
            continue;
        else if (counts.empty())
            throw QuarnError(9, standardErrorDescription(9));
        else
            ++counts.back();
    }
    return counts;
}

// One drawing's writing: the sections in the file's order around the entities
// of its kind.  Run twice: once without output to learn the largest handle
// (the header's seed), then into the file.
struct DrawingWriter
{
    // The members are references, so the output, the prompter and the model must outlive the
    // writer. writeDxfDrawing fills them by position, which makes their order part of the
    // contract.
    DxfOutput &file;
    Prompter &prompter;
    const CadExportModel &model;

    void polylineHeader(const QString &layer, const HandleCounter &handle, qint64 count)
    {
        // The narrowing loses nothing in a finished drawing: each vertex but a closing one of an
        // element also grows the 32-bit handle counter, so a count too large for it makes the dry
        // run stop with error 6.
        DxfWriteEntityHeader(file, prompter, layer, kPolyline, kPolylineClass, handle.value(),
                             static_cast<qint32>(count));
    }
    void circle(const QString &layer, const HandleCounter &handle, double x, double y, double radius)
    {
        // The 0 is a vertex count, which the header writes for polylines only. Centre and radius
        // must follow directly, because groups belong to the entity opened last.
        DxfWriteEntityHeader(file, prompter, layer, kCircle, kCircleClass, handle.value(), 0);
        DxfWriteCircle(file, prompter, x, y, radius);
    }

    void contours(const QString &path)
    {
        // The file is read here for the counts and again below for the coordinates. Both passes
        // know a new line by the same LEVEL prefix; change one without the other and the stated
        // counts no longer match the vertices.
        const std::vector<qint64> counts = pointCounts(path, QLatin1String("LEVEL"));
        // Starting at 100 keeps entity handles clear of the fixed ones in the blocks and objects,
        // which end at 94. The first header gets 101; the header and each vertex then grow the
        // counter, so after a line of three points the next header gets 105.
        HandleCounter handle(100);
        handle.grow();
        InputLines in(path);
        QString line;
        std::size_t current = 0; // the contour line being written, counted from 1
        bool headerDue = false;
        while (in.next(line)) {
            if (line.startsWith(QLatin1String("LEVEL"))) {
                ++current;
                headerDue = true;
                continue;
            }
            // The header waits for the first point, so a LEVEL line without points leaves no empty
            // polyline. For LEVEL, LEVEL, point, point the counts are {0, 2} and current is 2 when
            // the header is written, which picks the 2.
            if (headerDue) {
                polylineHeader(QStringLiteral("Contours"), handle, counts.at(current - 1));
                handle.grow();
                headerDue = false;
            }
            const double x = leadingNumber(line.mid(6, 20));
            const double y = leadingNumber(line.mid(20, 34));
            DxfWriteVertex(file, prompter, MToW_X(model.frame, x), MToW_Y(model.frame, y));
            handle.grow();
        }
    }

    void pathlines(const QString &path)
    {
        const double radius = dxfTicRadius(model.modelExtents);
        const std::vector<qint64> counts = pointCounts(path, QLatin1String("START"), QLatin1String("END"));
        HandleCounter handle(100);
        handle.grow();
        InputLines in(path);
        QString line;
        QStringList fields;
        std::size_t pathIndex = 0;
        while (in.next(line)) {
            const int n = ParseString(line, fields, QStringLiteral(" "));
            const QString &first = parsedField(fields, n, 1);
            if (first == QLatin1String("START")) {
                // The START line itself carries the first point, in its fields 2 and 3, but
                // pointCounts leaves it out; hence the + 1. START followed by three points gives a
                // count of 4 and four vertices.
                polylineHeader(QStringLiteral("Pathlines"), handle, counts.at(pathIndex++) + 1);
                handle.grow();
                DxfWriteVertex(file, prompter, MToW_X(model.frame, valNumber(parsedField(fields, n, 2))),
                               MToW_Y(model.frame, valNumber(parsedField(fields, n, 3))));
                handle.grow();
            } else if (first == QLatin1String("END")) {
                // END draws nothing but still uses up a handle. A path of START, two points and
                // END has its header at 101 and leaves the counter at 106 for the next one.
                handle.grow();
            } else {
                DxfWriteVertex(file, prompter, MToW_X(model.frame, valNumber(first)),
                               MToW_Y(model.frame, valNumber(parsedField(fields, n, 2))));
                handle.grow();
            }
        }
        handle.grow();

        const QString timeTics = findRunFile(model.solutionFolder, QStringLiteral("TICMARKST.TIC"));
        // The tic-mark files are optional: where one is absent, the pathlines are drawn without
        // its circles and no message is shown.
        if (QFileInfo(timeTics).isFile()) {
            const std::vector<double> values = ticValues(timeTics, 2);
            // The bound is written as i + 1 < size, not i < size - 1, because size is unsigned and
            // the subtraction would wrap round for an empty file.
            for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
                circle(QStringLiteral("Time Ticmarks"), handle, values[i], values[i + 1], radius);
                handle.grow();
            }
        }
        const QString verticalTics = findRunFile(model.solutionFolder, QStringLiteral("TICMARKSZ.TIC"));
        if (QFileInfo(verticalTics).isFile()) {
            const std::vector<double> values = ticValues(verticalTics, 3);
            for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
                const double direction = values[i + 2];
                // The pathline drawing writes only 1 and -1; another direction has no layer.
                if (direction != 1 && direction != -1)
                    continue;
                circle(direction == 1 ? QStringLiteral("Vertical Ticmarks Up") : QStringLiteral("Vertical Ticmarks Down"),
                       handle, values[i], values[i + 1], radius);
                handle.grow();
            }
        }
    }

    // The numbers of a tic-mark file, separated by blanks, commas or line
    // ends, as many as whole records of `perRecord` values; a record cut
    // short by the end of the file is "Input past end of file".
    static std::vector<double> ticValues(const QString &path, int perRecord)
    {
        // A run of blanks, tabs and commas counts as one separator, and the empty parts it leaves
        // at the ends of a line are skipped. As the values go into one flat list, a record may be
        // spread over several lines.
        static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
        std::vector<double> values;
        InputLines in(path);
        QString line;
        while (in.next(line))
            for (const QString &token : line.split(separators, Qt::SkipEmptyParts))
                values.push_back(valNumber(token));
        // Five values in records of two leave a remainder of 1 and raise error 62. The loops in
        // pathlines can then step by whole records.
        if (values.size() % static_cast<std::size_t>(perRecord) != 0)
            throw QuarnError(62, standardErrorDescription(62));
        return values;
    }

    // Capture zones are closed by writing the first point again, because the header sets the
    // polyline flag to 0. An outline of four points therefore states 5 vertices. The points are
    // written as outlineVertices gives them, without the MToW conversion that contour points get.
    void captureZones()
    {
        Database &db = *model.database;
        HandleCounter handle(100);
        handle.grow();
        for (const qint64 pid : tablePids(db, QStringLiteral("Capzones"))) {
            const Outline points = outlineVertices(db, pid);
            if (!points.empty()) {
                polylineHeader(QStringLiteral("Capture Zones"), handle, qint64(points.size()) + 1);
                handle.grow();
                for (const MapPoint &p : points) {
                    DxfWriteVertex(file, prompter, p.X, p.Y);
                    handle.grow();
                }
                DxfWriteVertex(file, prompter, points.front().X, points.front().Y);
                handle.grow();
            }
            // Grows for a zone without vertices too. Gaps in the handles do no harm, as a handle
            // must be unique but not consecutive.
            handle.grow();
        }
    }

    // An element polyline: the counter grows before its header and before
    // each vertex but a closing one, and once after its last vertex.
    void elementPolyline(const QString &layer, HandleCounter &handle, const Outline &points, bool closed)
    {
        // Starting from 100, a closed outline of three points gets its header at 101, its vertices
        // bring the counter to 104, and the last growth leaves it at 105.
        handle.grow();
        polylineHeader(layer, handle, qint64(points.size()) + (closed ? 1 : 0));
        for (const MapPoint &p : points) {
            handle.grow();
            DxfWriteVertex(file, prompter, p.X, p.Y);
        }
        // front() needs at least one point; the callers leave out empty outlines before they get
        // here.
        if (closed)
            DxfWriteVertex(file, prompter, points.front().X, points.front().Y);
        handle.grow();
    }

    void elements()
    {
        Database &db = *model.database;
        // There is no first growth here as in the other kinds, because wells and element polylines
        // grow the counter before their header. The first entity still gets 101.
        HandleCounter handle(100);
        for (const MapPoint &well : wellVertices(db)) {
            handle.grow();
            // The radius is a fixed length in drawing units and does not follow the model's
            // extents as the tic marks do.
            circle(QStringLiteral("Wells"), handle, well.X, well.Y, 3.3);
        }
        for (const qint64 pid : tablePids(db, QStringLiteral("Inhomogeneities"))) {
            const Outline points = outlineVertices(db, pid);
            if (points.empty())
                continue;
            elementPolyline(QStringLiteral("Inhomogeneities"), handle, points, true);
            handle.grow();
        }
        for (const LinesinkKind &kind : linesinkKinds(db)) {
            const Outline points = outlineVertices(db, kind.pid);
            if (!points.empty())
                elementPolyline(dxfLinesinkLayer(kind), handle, points, false);
        }
        for (const BarrierRow &barrier : barrierRows(db)) {
            const Outline points = outlineVertices(db, barrier.pid);
            if (points.empty())
                continue;
            // Any nonzero closed value repeats the first point at the end. Inhomogeneities are
            // always closed this way, line-sinks never.
            elementPolyline(QStringLiteral("Horizontal Barriers"), handle, points, barrier.closed != 0);
            handle.grow();
        }
    }

    void write(int mode, const QString &handleSeed)
    {
        // Indexed by mode without a bounds check; writeDxfDrawing has already turned away anything
        // outside 0 to 3.
        static const QString layerSets[] = {dxfContoursLayerSet(), dxfPathlinesLayerSet(), dxfCaptureZonesLayerSet(),
                                            dxfElementsLayerSet()};
        const WorldWindow &w = model.viewWindow;
        // The window goes in as Y1, X1, X2, Y2, not as x and y pairs, so take care when touching
        // this call.
        DxfWriteHeader(file, prompter, w.Y1, w.X1, w.X2, w.Y2, handleSeed);
        DxfWriteClasses(file, prompter);
        DxfWriteTables(file, prompter, layerSets[mode]);
        DxfWriteBlocks(file, prompter);
        // With this special type the entity writer opens the ENTITIES section instead of an
        // entity. It pairs with "Section End" below, and the chosen kind must be drawn between the
        // two.
        DxfWriteEntityHeader(file, prompter, QString(), QStringLiteral("Section Header"), QString(), 0, 0);
        switch (mode) {
        case 0: contours(findRunFile(model.solutionFolder, model.solutionName + QStringLiteral(".CTR"))); break;
        case 1: pathlines(findRunFile(model.solutionFolder, model.solutionName + QStringLiteral(".PTH"))); break;
        case 2: captureZones(); break;
        default: elements(); break;
        }
        DxfWriteEntityEnd(file, prompter, QStringLiteral("Section End"));
        DxfWriteObjects(file, prompter);
        DxfWriteEnd(file, prompter);
    }
};

// Why a kind has nothing to write: the refusal box, or nothing when it can go on.
bool refuseEmptyKind(int mode, const CadExportModel &model, Prompter &prompter)
{
    // Returns true so that a case can show its box and report the refusal in one statement; true
    // from the whole function means that nothing is to be written.
    const auto refuse = [&](const QString &text, const QString &title) {
        prompter.message(text, MsgButtons::Ok, MsgIcon::Exclamation, title);
        return true;
    };
    switch (mode) {
    case 0:
        // Another solver's solution has no contour file: the one there is quarn1's.
        if (model.alternativeSolution || !runFileExists(model.solutionFolder, model.solutionName + QStringLiteral(".CTR")))
            return refuse(QStringLiteral("No Contours to be exported"), QStringLiteral("Can't export"));
        return false;
    case 1: {
        const QString path = findRunFile(model.solutionFolder, model.solutionName + QStringLiteral(".PTH"));
        bool none = model.alternativeSolution || !QFileInfo(path).isFile();
        if (!none) {
            InputLines in(path);
            QString first;
            // A path file whose first line is exactly "* " is taken to hold no pathlines, so
            // finding the file is not enough.
            none = in.next(first) && first == QLatin1String("* ");
        }
        if (none)
            return refuse(QStringLiteral("No pathlines to be exported"), QStringLiteral("Can't export"));
        return false;
    }
    case 2:
        if (!tableHasRows(*model.database, QStringLiteral("Capzones")))
            return refuse(QStringLiteral("No capture zones to be exported!\r\r\nNo Dxf file written!"),
                          QStringLiteral("Can't Export"));
        return false;
    default:
        // Wells do not count here and capture zones do, although this kind
        // does not draw them.
        for (const char *table : {"Inhomogeneities", "LinesinkStrings", "Capzones", "NoFlowStrings"})
            if (tableHasRows(*model.database, QString::fromLatin1(table)))
                return false;
        return refuse(QStringLiteral("No elements to be exported!\r\rNo Dxf file written!"),
                      QStringLiteral("Can't Export"));
    }
}

QString completionText(int mode)
{
    static const char *const kinds[] = {"DXF contour file export is complete", "DXF pathline file export is complete",
                                        "DXF capture zone file export is complete",
                                        "DXF element file export is complete"};
    return QString::fromLatin1(kinds[mode]) + QStringLiteral("\rDXF version AC1015 (Autocad 2000)");
}

} // namespace

// Extents 1342 wide and 4210 high give 1 by width and 2 by height, so the radius is 1.
double dxfTicRadius(const WorldWindow &e)
{
    const double byWidth = (e.X2 - e.X1) / 1342.0;
    const double byHeight = (e.Y2 - e.Y1) / 2105.0;
    return byHeight < byWidth ? byHeight : byWidth;
}

// The order of the tests decides where a string with several properties goes: one that is both
// routing and drain lands with the streams, and one with headSpecified 0 is a discharge string
// even when farField is 1.
QString dxfLinesinkLayer(const LinesinkKind &k)
{
    if (k.routing)
        return QStringLiteral("Line-sinks (streams and lakes)");
    if (k.drain)
        return QStringLiteral("Line-sinks (drains)");
    if (k.gallery)
        return QStringLiteral("Line-sinks (galleries)");
    if (k.headSpecified == 0)
        return QStringLiteral("Line-sinks (discharge)");
    if (k.endStream == 0 && k.farField == 1)
        return QStringLiteral("Line-sinks (farfield)");
    return QStringLiteral("Line-sinks (near field)");
}

bool writeDxfDrawing(int mode, const QString &path, const CadExportModel &model, Prompter &prompter,
                     const std::function<void(bool)> &hourglass)
{
    if (mode < 0 || mode > 3)
        return false;
    // Turns the hourglass off on every way out, exceptions included, but only if wait() turned it
    // on. That leaves the pointer untouched when a kind is refused.
    struct Pointer
    {
        const std::function<void(bool)> &set;
        bool on = false;
        void wait()
        {
            if (set && !on)
                set(on = true);
        }
        ~Pointer()
        {
            if (set && on)
                set(false);
        }
    } pointer{hourglass};
    // The refusal test is inside the try because it reads the path file and the tables, which can
    // fail as the writing can.
    try {
        if (refuseEmptyKind(mode, model, prompter))
            return false;
        pointer.wait();
        // The handle seed names the first handle after every one the drawing
        // holds; the dry run writes nothing and learns the largest.
        DxfOutput dry(nullptr);
        // The seed "0" only fills the place, as the real one is not known until this run ends. A
        // source that cannot be read fails here, before AtomicOutput is created.
        DrawingWriter{dry, prompter, model}.write(mode, QStringLiteral("0"));
        const QString seed = dxfHandleText(dry.largestHandle() + 1);

        AtomicOutput out(path);
        DxfOutput file(&out.device());
        DrawingWriter{file, prompter, model}.write(mode, seed);
        out.commit();
    } catch (const DxfWriteAbandoned &) {
        return false; // the writer has shown its box; the chosen file is left as it was
    } catch (...) {
        showExportIoError(prompter, QStringLiteral("DXF file"), failureFrom(std::current_exception()));
        return false;
    }
    prompter.message(completionText(mode), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Export Complete"));
    return true;
}

void ToolsExportDXF(CadExportServices &services, const CadExportModel &model)
{
    Prompter &prompter = services.prompter;
    int mode = 0;
    // The lambda sets mode by reference, so the choice outlives it. The caller must have set
    // services.chooser, which is null by default and is used here without a test.
    const bool chosen = trapFailures(prompter, QStringLiteral("ToolsExportDXF"), FailureForm::Long, [&] {
        services.chooser->setSolutionOptionsEnabled(model.validSolution && !model.alternativeSolution);
        services.chooser->setFileMode(QStringLiteral("DXF"));
        mode = services.chooser->mode();
    });
    if (!chosen || services.chooser->result() != 1)
        return;
    const QString path = chooseExportFile(prompter, services.folders,
                                          {QStringLiteral("Default DXF conversion path"), QStringLiteral("Write DXF File"),
                                           QStringLiteral("DXF Files (*.dxf)|*.DXF"), QStringLiteral("DXF")});
    if (path.isEmpty())
        return;
    services.busy.PleaseWaitShow(QStringLiteral("Exporting..."), BusyBox::DefaultWidthTwips);
    // Declared after the box is shown, so that the box is hidden again however the export ends.
    struct Hide
    {
        BusyBox &busy;
        ~Hide() { busy.PleaseWaitHide(); }
    } hide{services.busy};
    writeDxfDrawing(mode, path, model, prompter, services.hourglass);
}

} // namespace quarn
