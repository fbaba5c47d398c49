#pragma once

// What the capture-zone and element layers share: the attribute table of a
// project table read whole (one field per column, in column order) and the
// vertices of its elements.

#include "db/SqlQuery.h"
#include "db/TableDef.h"
#include "export/shapefile/WriteDBF.h"

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quarn {

class CPart;
class Database;
class Prompter;

struct LayerAttributes
{
    QStringList names;              // the column names
    QStringList types;              // their dBase type letters
    std::vector<FieldType> fieldTypes;
    // A number column as its numbers, any other as its texts (attributeText).
    std::vector<DbfColumn> columns;
    qint32 count = 0;

    // Appends the current row of `rows` (a "select *" of the table, followed
    // by `trailing` columns of other use).
    void appendRow(const SqlQuery &rows, int trailing = 0);
    // Room for `rows` rows in every column, asked before the rows come.
    void reserve(qint32 rows);
};

// The fields of `table` (one of the program's own table names).
LayerAttributes layerAttributes(Database &db, const QString &table);
// The column of `name` in the table's column order; throws 3265 when absent.
int layerColumn(Database &db, const QString &table, const QString &name);

// The vertices of one element: a point element's by its VID, a string's or
// polygon's by its PID in Seq order.  A vertex whose X or Y is null fails
// ("Invalid use of Null").
class VertexReader
{
public:
    explicit VertexReader(Database &db);
    std::optional<std::pair<double, double>> point(const QVariant &vid);
    std::vector<std::pair<double, double>> line(const QVariant &pid);

private:
    SqlQuery mByVid;
    SqlQuery mByPid;
};

// One part through the vertices of an element, closed on its first vertex
// when `closed` (a ring).
std::shared_ptr<CPart> partThrough(const std::vector<std::pair<double, double>> &vertices, bool closed);

// The outer ring of a polygon through the vertices: closed on its first
// vertex and running clockwise, as readers of the format take an outer ring
// (a counter-clockwise one is a hole to them); the vertices of a
// counter-clockwise element are taken in reverse, from the same first vertex.
std::shared_ptr<CPart> outerRingThrough(const std::vector<std::pair<double, double>> &vertices);

// The attribute table of a layer, written once its shapes are: a table with
// no rows writes none.  False when the dBase writer has shown its failure.
bool writeLayerTable(Prompter &prompter, const QString &dbfPath, const LayerAttributes &attributes);

} // namespace quarn
