/*
 * Turns one element table into a shapefile pair and, in the same pass over the rows, into
 * attribute columns held in memory. A constant table gives the database table for each kind and
 * says whether its elements are points found by VID or lines found by PID. Each row adds one
 * attribute row and one shape, so the two numberings agree. The pair is closed before the
 * attribute table is written, so a pair that fails to close gets no table.
 */
#include "export/shapefile/ElementLayers.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "export/shapefile/CPolyLine.h"
#include "export/shapefile/CShapeFile.h"
#include "export/shapefile/LayerTables.h"
#include "export/shapefile/WriteDBF.h"

#include <cmath>

namespace quarn {

namespace {

struct ElementLayer
{
    ShapeExportKind kind;
    // Joined into SQL text without quotes, so it has to be a plain table name.
    const char *table;
    bool points;      // keyed by VID, one point; else by PID, one polyline
    // Read only for line layers; the point layers leave it false.
    bool closedRing;  // the ring ends where it began
};

constexpr ElementLayer kElementLayers[] = {
    {ShapeExportKind::Particles, "Particles", true, false},
    {ShapeExportKind::Wells, "Wells", true, false},
    {ShapeExportKind::Inhomogeneities, "Inhomogeneities", false, true},
    {ShapeExportKind::LineSinks, "LinesinkStrings", false, false},
    {ShapeExportKind::NoFlow, "NoFlowStrings", false, false},
    {ShapeExportKind::TestPoints, "TestPoints", true, false},
};

// Null for a kind without an element table. elementLayerTable turns that into an empty string,
// ExportElementLayer into error 5.
const ElementLayer *elementLayer(ShapeExportKind kind)
{
    for (const ElementLayer &layer : kElementLayers)
        if (layer.kind == kind)
            return &layer;
    return nullptr;
}

} // namespace

QString elementLayerTable(ShapeExportKind kind)
{
    const ElementLayer *layer = elementLayer(kind);
    return layer ? QString::fromLatin1(layer->table) : QString();
}

QVariant attributeText(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return value.toString();
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::DateTime:
        return value.toString();
    // Every remaining type goes through double, so whole and fractional numbers get their text
    // from the same routine.
    default: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return {};
        return strNumber(number);
    }
    }
}

bool ExportElementLayer(ShapeExportContext &ctx, ShapeExportKind kind, const CFileName &shapeFile,
                        const QString &dbfPath)
{
    const ElementLayer *layer = elementLayer(kind);
    if (!layer)
        throw QuarnError(5, QStringLiteral("Invalid procedure call or argument"));
    const QString table = QString::fromLatin1(layer->table);
    CShapeFile shapes;
    shapes.SetFileSpec(shapeFile, CShapeFile::CreateIt, shapeExportKindInfo(kind).shapeType);

    LayerAttributes attributes = layerAttributes(ctx.db, table);
    const int key = layerColumn(ctx.db, table, layer->points ? QStringLiteral("VID") : QStringLiteral("PID"));
    VertexReader vertices(ctx.db);
    attributes.reserve(ctx.db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt());
    // A point element's vertex comes with its row (one query, not one per
    // element): whether there is one, and its X and Y, after the table's own
    // columns, the rows in the table's order.
    const int fields = int(attributes.fieldTypes.size());
    // The three extra columns are the found flag, X and Y. With 7 table columns they sit at 7, 8
    // and 9, and appendRow checks that the row has exactly 10.
    const int trailing = layer->points ? 3 : 0;
    // The left join keeps an element whose vertex is missing; an inner join would drop its row
    // from both files. It counts on one vertex per VID, since a second would repeat the element.
    SqlQuery rows(ctx.db, layer->points
                              ? QStringLiteral("SELECT t.*, v.VID IS NOT NULL, v.X, v.Y FROM ") + table +
                                    QStringLiteral(" AS t LEFT JOIN Vertices AS v ON v.VID = t.VID ORDER BY t.rowid")
                              : QStringLiteral("SELECT * FROM ") + table);
    while (rows.next()) {
        attributes.appendRow(rows, trailing);
        if (layer->points) {
            // The flag tells a missing vertex, which becomes a null shape, from a vertex that
            // exists with a null coordinate, which stops the export.
            const bool found = rows.toInt(fields) != 0;
            if (found && (rows.isNull(fields + 1) || rows.isNull(fields + 2)))
                throw QuarnError(94, QStringLiteral("Invalid use of Null"));
            CPoint point = found ? CPoint(rows.toDouble(fields + 1), rows.toDouble(fields + 2)) : CPoint();
            point.MakeNull(!found);
            shapes.Add(&point);
            continue;
        }
        // A null key is bound as null, which equals nothing in SQL, so the line comes back empty
        // and the element becomes a null shape.
        const QVariant keyValue = rows.isNull(key) ? QVariant() : QVariant(rows.toInt(key));
        const auto line = vertices.line(keyValue);
        CPolyLine polyline;
        if (line.empty())
            polyline.MakeNull(true);
        else
            polyline.Add(partThrough(line, layer->closedRing));
        shapes.Add(&polyline);
    }
    shapes.Close();
    return writeLayerTable(ctx.prompter, dbfPath, attributes);
}

} // namespace quarn
