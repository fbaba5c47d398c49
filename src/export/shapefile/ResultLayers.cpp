/*
 * Exports the solver's results: contours, path lines and tick marks from text files of the run,
 * capture zones from the project database. Each exporter creates a pair, adds the shapes while it
 * gathers their attributes in the same order, closes the pair and then writes the attribute table.
 * The path-line export goes on to the tick marks once its own layer is committed, and these are
 * staged and committed separately. Failures leave as exceptions, except that a failed attribute
 * table returns false.
 */
#include "export/shapefile/ResultLayers.h"

#include "base/CodePage1252.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "export/shapefile/CPolyLine.h"
#include "export/shapefile/CPolygon.h"
#include "export/shapefile/CShapeFile.h"
#include "export/shapefile/LayerTables.h"
#include "export/shapefile/ShapefileStage.h"
#include "export/shapefile/WriteDBF.h"
#include "results/display/ResultDrawing.h"
#include "solver/run/RunFiles.h"

#include <QFile>

#include <vector>

namespace quarn {

namespace {

// The lines of a run file in order, each without its line end (CR LF, LF).
class LineReader
{
public:
    explicit LineReader(const QString &path) : mFile(path)
    {
        if (!mFile.open(QIODevice::ReadOnly))
            throw QuarnError(53, QStringLiteral("File not found"));
    }
    // False only at the end of the file; a blank line is returned as an empty one. The loop strips
    // both CR and LF, whichever of them the line has.
    bool next(QByteArray &line)
    {
        if (mFile.atEnd())
            return false;
        line = mFile.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return true;
    }

private:
    QFile mFile;
};

// The number in columns first..last (from 1) of a line; 0 when there is none.
double columnValue(const QByteArray &line, int first, int last)
{
    // A line that ends inside the field is read as far as it goes. Columns 7 to 20, for example,
    // are the 14 bytes from offset 6.
    if (line.size() < first)
        return 0;
    return valNumber(QString::fromLatin1(line.mid(first - 1, last - first + 1)));
}

// One polyline of one part through the points; a null shape for no points.
void addPolyLine(CShapeFile &shapes, const std::vector<double> &xs, const std::vector<double> &ys)
{
    auto part = std::make_shared<CPart>();
    for (std::size_t i = 0; i < xs.size(); ++i)
        part->Add(std::make_shared<CPoint>(xs[i], ys[i]));
    CPolyLine polyline;
    // Added once it is filled, because the polyline takes over the part's extent at this moment.
    polyline.Add(part);
    shapes.Add(&polyline);
}

QString saveName(ShapeExportContext &ctx, const QString &title, const QString &defaultName)
{
    FileDialogRequest request;
    request.title = title;
    request.startFolder = ctx.projectFolder;
    request.fileName = defaultName;
    request.filter = QStringLiteral("Shapefiles (*.shp)|*.shp");
    request.defaultExtension = QStringLiteral("shp");
    request.overwritePrompt = true;
    return ctx.prompter.saveFile(request);
}

} // namespace

// True at the first line that is not blank; the coordinates themselves are not checked. A file
// that cannot be opened counts as no tick marks.
bool tickMarksDrawn(const QString &solutionPath, TickKind kind)
{
    QFile file(findRunFile(solutionPath, kind == TickKind::Time ? QStringLiteral("TICMARKST.TIC")
                                                                : QStringLiteral("TICMARKSZ.TIC")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd())
        if (!file.readLine().trimmed().isEmpty())
            return true;
    return false;
}

QString contourLevelAttribute(const QString &text)
{
    const std::optional<double> level = parseNumber(text);
    // Text that does not parse as a number goes to the table as it was read.
    return level ? formatNumber(*level, QStringLiteral("######.#0")) : text;
}

bool ExportContourLayer(ShapeExportContext &ctx, const CFileName &shapeFile, const QString &dbfPath)
{
    CShapeFile shapes;
    shapes.SetFileSpec(shapeFile, CShapeFile::CreateIt, 3);
    LineReader reader(findRunFile(ctx.solutionPath, ctx.solutionName + QStringLiteral(".CTR")));
    QStringList levels;
    std::vector<double> xs, ys;
    QByteArray line;
    // A contour is written when the next one begins, and the last at the end.
    while (reader.next(line)) {
        // A LEVEL line ends the contour before it and starts the next. With LEVEL, three points,
        // LEVEL, two points, the first polyline is written at the second LEVEL and the other after
        // the loop, which makes two shapes for two levels.
        if (line.startsWith("LEVEL")) {
            if (!levels.isEmpty())
                addPolyLine(shapes, xs, ys);
            xs.clear();
            ys.clear();
            levels << contourLevelAttribute(QString::fromLatin1(line.mid(5)));
            continue;
        }
        // Points ahead of any level would have no attribute record to belong to.
        if (levels.isEmpty())
            throw QuarnError(9, QStringLiteral("The contour file holds a point before its first LEVEL line."));
        // The file's coordinates are in the model's frame and are converted to the map's before
        // they are stored.
        xs.push_back(MToW_X(ctx.frame, columnValue(line, 7, 20)));
        ys.push_back(MToW_Y(ctx.frame, columnValue(line, 21, 34)));
    }
    // An empty file has no level, so nothing is added and the pair stays without records.
    if (!levels.isEmpty())
        addPolyLine(shapes, xs, ys);
    shapes.Close();
    return WriteDBF::WriteDbfFromColumns(ctx.prompter, dbfPath, 1, {QStringLiteral("LEVEL")}, {QStringLiteral("C")},
                                         levels, qint32(levels.size()));
}

bool ExportPathLayer(ShapeExportContext &ctx, const CFileName &shapeFile, const QString &dbfPath)
{
    {
        // The inner block destroys the pair and the reader before the layer is committed below.
        CShapeFile shapes;
        shapes.SetFileSpec(shapeFile, CShapeFile::CreateIt, 3);
        LineReader reader(findRunFile(ctx.solutionPath, ctx.solutionName + QStringLiteral(".PTH")));
        QStringList labels;
        std::vector<double> xs, ys;
        bool open = false;  // a path has begun
        bool ended = false; // and its END line has come
        QByteArray line;
        // A path is written when the next one begins, and the last at the end;
        // one without its END line (a cut file) is not written.
        while (reader.next(line)) {
            if (line.startsWith("STA")) {
                // Only a path whose END has come is written, and its label was added at that END,
                // so shapes and labels stay equal in number. A file cut inside its second path
                // gives one shape and one label.
                if (ended)
                    addPolyLine(shapes, xs, ys);
                xs.clear();
                ys.clear();
                open = true;
                ended = false;
                continue;
            }
            if (line.startsWith("END")) {
                // A second END for the same path is refused as well, since it would add a label
                // without a shape.
                if (!open || ended)
                    throw QuarnError(9, QStringLiteral("The path-line file holds an END line without its START line."));
                // The label is everything from column 97 on; a shorter line gives an empty label.
                labels << fromCp1252(line.mid(96)); // as the solver's input spelt it
                ended = true;
                continue;
            }
            if (!open)
                throw QuarnError(9, QStringLiteral("The path-line file holds a point before its first START line."));
            xs.push_back(MToW_X(ctx.frame, columnValue(line, 7, 19)));
            ys.push_back(MToW_Y(ctx.frame, columnValue(line, 21, 33)));
        }
        if (ended)
            addPolyLine(shapes, xs, ys);
        shapes.Close();
        if (!WriteDBF::WriteDbfFromColumns(ctx.prompter, dbfPath, 1, {QStringLiteral("LABEL")}, {QStringLiteral("C")},
                                           labels, qint32(labels.size())))
            return false;
    }
    // The path lines are complete: a failure of their tick marks leaves them written.
    if (ctx.commitLayer)
        ctx.commitLayer();
    // Copied because ExportTickLayer replaces ctx.outputName with its own file. Without the copy,
    // the default name of the elevation ticks would be built from the time-tick file.
    const QString pathName = ctx.outputName;
    // A false from the time ticks also skips the elevation ticks.
    if (ctx.timeTics && !ExportTickLayer(ctx, TickKind::Time, pathName))
        return false;
    if (ctx.elevationTics && !ExportTickLayer(ctx, TickKind::Elevation, pathName))
        return false;
    return true;
}

bool ExportTickLayer(ShapeExportContext &ctx, TickKind kind, const QString &pathName)
{
    const bool time = kind == TickKind::Time;
    // Set before the first step that can fail, so the context already carries this tick layer's
    // message.
    ctx.failureMessage = tickFailureMessage(kind);
    // The last 9 characters of the path-line name are replaced by the spacing and a suffix. A name
    // of 20 characters and a spacing text of 5 give the first 11 characters followed by
    // 5day-tics.shp.
    if (pathName.size() < 9)
        throw QuarnError(5, QStringLiteral("Invalid procedure call or argument"));
    const QString spacing = cstrNumber(time ? ctx.timeTicSpacing : ctx.elevationTicSpacing);
    const QString defaultName = pathName.left(pathName.size() - 9) + spacing +
                                (time ? QStringLiteral("day-tics") : QStringLiteral("elevation-tics")) +
                                QStringLiteral(".shp");
    const QString chosen = saveName(ctx, QStringLiteral("Output ShapeFile name for tick marks"), defaultName);
    // Cancel leaves as an exception, not as false, and does so before the stage exists.
    if (chosen.isEmpty())
        throw QuarnError(32755, QStringLiteral("Cancel was selected."));
    if (chosen.size() < 4)
        throw QuarnError(5, QStringLiteral("Invalid procedure call or argument"));
    CFileName().SetFileSpec(chosen);
    const QString shapePath = ShapefileStage::memberPath(chosen, QStringLiteral("shp"));
    ctx.outputName = shapePath;
    // Both files are written under the stage's names, and commit is reached only after the pair
    // has closed and the table is written.
    ShapefileStage stage(shapePath, &ctx.prompter);

    // Declared outside the block because the attribute table needs it after the pair is gone.
    int count = 0;
    {
        CShapeFile shapes;
        shapes.SetFileSpec(stage.shapeFile(), CShapeFile::CreateIt, 1);
        LineReader reader(findRunFile(ctx.solutionPath, time ? QStringLiteral("TICMARKST.TIC")
                                                              : QStringLiteral("TICMARKSZ.TIC")));
        QByteArray line;
        while (reader.next(line)) {
            // Splitting at single spaces yields empty pieces wherever several stand together, and
            // these are dropped. A line with 12.5, three spaces and 7 leaves two values. Anything
            // after the second value is ignored, and a blank line is refused.
            const QList<QByteArray> fields = line.split(' ');
            QList<QByteArray> values;
            for (const QByteArray &field : fields)
                if (!field.isEmpty())
                    values << field;
            if (values.size() < 2)
                throw QuarnError(9, QStringLiteral("The tick-mark file holds a line without its two coordinates."));
            // Unlike contour and path points, these are taken as they stand, without the frame
            // conversion.
            CPoint point(valNumber(QString::fromLatin1(values.at(0))), valNumber(QString::fromLatin1(values.at(1))));
            shapes.Add(&point);
            ++count;
        }
        shapes.Close();
    }
    // Every tick gets the same attribute, its spacing: a spacing text of 30 gives 30 Days for time
    // and plain 30 for elevation.
    const QString value = time ? spacing + QStringLiteral(" Days") : spacing;
    if (!WriteDBF::WriteDbfFromColumns(ctx.prompter, stage.dbfPath(), 1,
                                       {time ? QStringLiteral("T_Interval") : QStringLiteral("Z_Interval")},
                                       {QStringLiteral("C")}, QStringList(count, value), count))
        return false;
    stage.commit();
    // Recorded after the commit, so the list names no tick layer that failed.
    ctx.writtenNames << shapePath;
    return true;
}

// Each table row gives one attribute row and one polygon. The ring passes through
// outerRingThrough, so it comes out clockwise whichever way the vertices are stored.
bool ExportCapzoneLayer(ShapeExportContext &ctx, const CFileName &shapeFile, const QString &dbfPath)
{
    const QString table = QStringLiteral("Capzones");
    CShapeFile shapes;
    shapes.SetFileSpec(shapeFile, CShapeFile::CreateIt, 5);
    LayerAttributes attributes = layerAttributes(ctx.db, table);
    const int key = layerColumn(ctx.db, table, QStringLiteral("PID"));
    VertexReader vertices(ctx.db);
    SqlQuery rows(ctx.db, QStringLiteral("SELECT * FROM Capzones"));
    while (rows.next()) {
        attributes.appendRow(rows);
        // A null PID matches no vertex, so it takes the same path as an element without vertices.
        const auto ring = vertices.line(rows.isNull(key) ? QVariant() : QVariant(rows.toInt(key)));
        CPolygon polygon;
        if (ring.empty())
            polygon.MakeNull(true); // kept, so that shape r stays attribute record r
        else
            polygon.Add(outerRingThrough(ring));
        shapes.Add(&polygon);
    }
    // Closed first, so that a failed write of the shapes stops the export before the table is
    // written.
    shapes.Close();
    return writeLayerTable(ctx.prompter, dbfPath, attributes);
}

} // namespace quarn
