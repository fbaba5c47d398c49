/*
 * Reads project tables and vertices into the forms that the shape and dBase writers take.
 * layerAttributes sets up the columns from the table definition and must come first; reserve and
 * appendRow then rely on its choice between numbers and texts for each column. VertexReader
 * fetches the coordinates of an element, and the part builders turn them into paths or rings.
 * writeLayerTable hands the gathered columns over at the end.
 */
#include "export/shapefile/LayerTables.h"

#include "base/QuarnError.h"
#include "db/Database.h"
#include "export/shapefile/CPart.h"
#include "export/shapefile/CPoint.h"
#include "export/shapefile/ElementLayers.h"
#include "export/shapefile/WriteDBF.h"

namespace quarn {

namespace {

// Reads the column by its declared type; a null becomes an invalid variant, which attributeText
// passes on as null.
QVariant columnValue(const SqlQuery &rows, int column, FieldType type)
{
    if (rows.isNull(column))
        return {};
    switch (type) {
    case FieldType::Boolean:
        return rows.toBool(column);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return rows.toInt(column);
    case FieldType::Double:
        return rows.toDouble(column);
    default:
        return rows.toText(column);
    }
}

// Expects a query whose first two columns are X and Y, standing on a row.
std::pair<double, double> vertexOf(const SqlQuery &query)
{
    if (query.isNull(0) || query.isNull(1))
        throw QuarnError(94, QStringLiteral("Invalid use of Null"));
    return {query.toDouble(0), query.toDouble(1)};
}

} // namespace

void LayerAttributes::appendRow(const SqlQuery &rows, int trailing)
{
    // Columns are matched by position alone, so a row of another width is refused before anything
    // is stored.
    if (rows.columnCount() != int(fieldTypes.size()) + trailing)
        throw QuarnError(3265, QStringLiteral("Item not found in this collection."));
    for (std::size_t i = 0; i < fieldTypes.size(); ++i) {
        DbfColumn &column = columns[i];
        if (!column.strNumbers) {
            column.values.append(attributeText(fieldTypes[i], columnValue(rows, int(i), fieldTypes[i])));
            continue;
        }
        // The number itself, standing for the text attributeText makes of it.
        const int at = int(i);
        // NaN marks a null, just as attributeText gives null for a number that is not finite. The
        // entry is still added, because each column needs one value per row.
        double number = qQNaN();
        if (!rows.isNull(at))
            number = fieldTypes[i] == FieldType::Double ? rows.toDouble(at) : double(rows.toInt(at));
        column.numbers.push_back(number);
    }
    ++count;
}

void LayerAttributes::reserve(qint32 rows)
{
    for (DbfColumn &column : columns) {
        // A negative count would turn into a huge size when made unsigned, hence the lower bound
        // of 0.
        if (column.strNumbers)
            column.numbers.reserve(std::size_t(std::max(rows, 0)));
        else
            column.values.reserve(rows);
    }
}

LayerAttributes layerAttributes(Database &db, const QString &table)
{
    LayerAttributes attributes;
    // Field order here has to be the column order of SELECT *, since appendRow pairs them by
    // index.
    for (const FieldDef &field : db.tableDef(table).fields) {
        attributes.names << field.name;
        attributes.types << WriteDBF::DbfTypeOf(columnTypeCode(field.type));
        attributes.fieldTypes.push_back(field.type);
    }
    attributes.columns.resize(attributes.fieldTypes.size());
    for (std::size_t i = 0; i < attributes.fieldTypes.size(); ++i) {
        switch (attributes.fieldTypes[i]) {
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
        case FieldType::Double:
            // The flag decides which of the column's two lists appendRow fills, so it is set
            // before the first row.
            attributes.columns[i].strNumbers = true;
            break;
        default:
            break;
        }
    }
    return attributes;
}

int layerColumn(Database &db, const QString &table, const QString &name)
{
    const int index = db.tableDef(table).fieldIndex(name);
    if (index < 0)
        throw QuarnError(3265, QStringLiteral("Item not found in this collection."));
    return index;
}

// Both queries are set up once and bound again for each element, which saves building one per row.
VertexReader::VertexReader(Database &db)
    : mByVid(db, QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?")),
      mByPid(db, QStringLiteral("SELECT X, Y FROM Vertices WHERE PID = ? ORDER BY Seq"))
{
}

std::optional<std::pair<double, double>> VertexReader::point(const QVariant &vid)
{
    // The query still stands on the previous element's result, so it is reset before the new key
    // is bound.
    mByVid.reset();
    mByVid.bind(1, vid);
    if (!mByVid.next())
        return std::nullopt;
    return vertexOf(mByVid);
}

// An unknown or null pid gives an empty list, which the layers write as a null shape.
std::vector<std::pair<double, double>> VertexReader::line(const QVariant &pid)
{
    mByPid.reset();
    mByPid.bind(1, pid);
    std::vector<std::pair<double, double>> points;
    while (mByPid.next())
        points.push_back(vertexOf(mByPid));
    return points;
}

std::shared_ptr<CPart> partThrough(const std::vector<std::pair<double, double>> &vertices, bool closed)
{
    auto part = std::make_shared<CPart>();
    for (const auto &[x, y] : vertices)
        part->Add(std::make_shared<CPoint>(x, y));
    // The closing point is a new object with the first vertex's coordinates: 4 vertices give a
    // part of 5 points. An empty list has no first vertex and stays empty.
    if (closed && !vertices.empty())
        part->Add(std::make_shared<CPoint>(vertices.front().first, vertices.front().second));
    return part;
}

std::shared_ptr<CPart> outerRingThrough(const std::vector<std::pair<double, double>> &vertices)
{
    // Twice the signed area: positive for a counter-clockwise ring.
    double area = 0;
    // Sums the cross products of neighbouring vertices, the last paired with the first. The square
    // (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, so it runs counter-clockwise.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto &[x0, y0] = vertices[i];
        const auto &[x1, y1] = vertices[(i + 1) % vertices.size()];
        area += x0 * y1 - x1 * y0;
    }
    // Clockwise rings keep their order, and so do those without area, such as fewer than three
    // vertices or points on one line. An empty list also leaves here, before front() is called on
    // it.
    if (area <= 0)
        return partThrough(vertices, true);
    // The first vertex is put in front and the reverse range stops short of it, so it is not
    // doubled. The square above becomes (0,0), (0,1), (1,1), (1,0), then closes on (0,0).
    std::vector<std::pair<double, double>> clockwise{vertices.front()};
    clockwise.insert(clockwise.end(), vertices.rbegin(), vertices.rend() - 1);
    return partThrough(clockwise, true);
}

bool writeLayerTable(Prompter &prompter, const QString &dbfPath, const LayerAttributes &attributes)
{
    // No rows counts as success, so the caller does not report a failure.
    if (attributes.count == 0)
        return true;
    return WriteDBF::WriteDbfFromLayer(prompter, dbfPath, int(attributes.names.size()), attributes.names,
                                       attributes.types, attributes.columns, attributes.count);
}

} // namespace quarn
