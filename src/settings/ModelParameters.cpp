/*
 * Moves the one-row `Model` table into a ModelParameters object and back, and derives the unit
 * factor, the unit captions and the contour index from the values held. storedFields() pairs
 * column names with typed pointers into one object, and both load and save walk that list, so a
 * field left out of it is neither read nor written. A load starts from the defaults, converts each
 * value by the type of its pointer, and treats a missing column differently from a null. A save
 * sends the listed columns that the table has in a single UPDATE.
 */
#include "settings/ModelParameters.h"

#include "base/NumberFormat.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "base/QuarnError.h"
#include "view/ModelCoordinates.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <variant>

namespace quarn {

double ModelParameters::basemapConvert() const
{
    return basemapConvertFor(ComputeMeters, BasemapMeters);
}

double ModelParameters::aquiferThickness() const
{
    return valNumber(AQThickness);
}

// The sign only tells whether contours are shown, so it is dropped before the type is taken: 3 and
// -3 both give index 2, while 0 and 7 give 0.
int ModelParameters::contourTypeIndex() const
{
    const int code = CONTOURShow < 0 ? -CONTOURShow : CONTOURShow;
    return code >= 1 && code <= 6 ? code - 1 : 0;
}

// Captions follow the computation unit; the unit of the base map plays no part in them.
QString ModelParameters::lengthUnit() const
{
    return ComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet");
}

QString ModelParameters::velocityUnit() const
{
    return ComputeMeters ? QStringLiteral("meters/day") : QStringLiteral("feet/day");
}

namespace {

using FieldRef = std::variant<double *, int *, bool *, QString *>;

// The pointer leads into the object given to storedFields(), so a Field must not outlive that
// object. The pointer type held by the variant selects the conversion on load and the type of the
// bound value on save.
struct Field
{
    const char *name;
    FieldRef ref;
};

// Every stored field, under its column name.
QList<Field> storedFields(ModelParameters &p)
{
    // The contour elevation, the default step and their two switches are not listed, which is what
    // keeps them in memory only. A new stored field needs an entry here as well as its member.
    return {
        { "AQBase", &p.AQBase },
        { "AQThickness", &p.AQThickness },
        { "AQHydCond", &p.AQHydCond },
        { "AQRecharge", &p.AQRecharge },
        { "AQPorosity", &p.AQPorosity },
        { "BasemapMeters", &p.BasemapMeters },
        { "ComputeMeters", &p.ComputeMeters },
        { "CONTOURShow", &p.CONTOURShow },
        { "CONTOURMinimum", &p.CONTOURMinimum },
        { "CONTOURMaximum", &p.CONTOURMaximum },
        { "CONTOURInterval", &p.CONTOURInterval },
        { "TRACECompute", &p.TRACECompute },
        { "TRACEStep", &p.TRACEStep },
        { "TRACEMaxTime", &p.TRACEMaxTime },
        { "UNIFLOWRefX", &p.UNIFLOWRefX },
        { "UNIFLOWRefY", &p.UNIFLOWRefY },
        { "UNIFLOWRefHead", &p.UNIFLOWRefHead },
        { "UNIFLOWGradient", &p.UNIFLOWGradient },
        { "UNIFLOWOrientation", &p.UNIFLOWOrientation },
        { "UNIFLOWCompute", &p.UNIFLOWCompute },
        { "WINDOWX1", &p.WINDOWX1 },
        { "WINDOWY1", &p.WINDOWY1 },
        { "WINDOWX2", &p.WINDOWX2 },
        { "WINDOWY2", &p.WINDOWY2 },
        { "MARGINLeft", &p.MARGINLeft },
        { "MARGINRight", &p.MARGINRight },
        { "MARGINTop", &p.MARGINTop },
        { "MARGINBottom", &p.MARGINBottom },
        { "MARGINDrawBox", &p.MARGINDrawBox },
        { "EDITGRIDSpacing", &p.EDITGRIDSpacing },
        { "EDITGRIDShow", &p.EDITGRIDShow },
        { "EDITGRIDSnap", &p.EDITGRIDSnap },
        { "SOLVERIterations", &p.SOLVERIterations },
        { "SOLVERConjunctive", &p.SOLVERConjunctive },
        { "CONTOURLevel", &p.CONTOURLevel },
        { "GRID3D", &p.GRID3D },
        { "GRIDHorzSlice3D", &p.GRIDHorzSlice3D },
        { "GRIDVertSlice3D", &p.GRIDVertSlice3D },
        { "WINDOWZ1", &p.WINDOWZ1 },
        { "WINDOWZ2", &p.WINDOWZ2 },
        { "SOLVERX0", &p.SOLVERX0 },
        { "SOLVERY0", &p.SOLVERY0 },
        { "OuterIterations", &p.OuterIterations },
        { "FastSolution", &p.FastSolution },
        { "OuterIterationsFlag", &p.OuterIterationsFlag },
        { "LocalSeaLevel", &p.LocalSeaLevel },
        { "FreshWSpecGravity", &p.FreshWSpecGravity },
        { "SaltWSpecGravity", &p.SaltWSpecGravity },
        { "AddASaltWaterInterface", &p.AddASaltWaterInterface },
        { "ViewErrorLog", &p.ViewErrorLog },
        { "ViewMessageLog", &p.ViewMessageLog },
        { "StoreMatrixOnDisk", &p.StoreMatrixOnDisk },
        { "ContourLineWidth", &p.ContourLineWidth },
        { "ContourLineType", &p.ContourLineType },
        { "ContourLineColor", &p.ContourLineColor },
        { "PathlineLineWidth", &p.PathlineLineWidth },
        { "PathlineLineType", &p.PathlineLineType },
        { "PathlineLineColor", &p.PathlineLineColor },
        { "NumberStreamLines", &p.NumberStreamLines },
        { "chkScenarioHydCond", &p.chkScenarioHydCond },
        { "chkScenarioBaseElev", &p.chkScenarioBaseElev },
        { "ScenHydCond", &p.ScenHydCond },
        { "ScenBaseElev", &p.ScenBaseElev },
        { "DefaultAQBase", &p.DefaultAQBase },
        { "DefaultAQHydCond", &p.DefaultAQHydCond },
    };
}

// Fields whose missing value the parameters tolerate: the unit flags and the
// fast-solution switch read as false, the contour code and the outside-loop
// switch keep what they hold.
bool nullReadsFalse(const QString &name)
{
    // Each name here must belong to a bool field: the load fetches its pointer with std::get<bool
    // *>, which throws for another type.
    return name == QLatin1String("BasemapMeters") || name == QLatin1String("ComputeMeters")
        || name == QLatin1String("FastSolution");
}

bool nullKeeps(const QString &name)
{
    // As the load fills a new object, keeping the value means the default: 1 for CONTOURShow and
    // false for OuterIterationsFlag.
    return name == QLatin1String("CONTOURShow") || name == QLatin1String("OuterIterationsFlag");
}

} // namespace

ModelParameters loadModelParameters(Database &db)
{
    ModelParameters p;
    // One plain statement rather than a record set: the map reads the row for
    // every layer it draws, and a record set's set-up (its key probe, the
    // table's definition, a second read) costs far more than the row itself.
    // The values convert as a record set converts them.
    SqlQuery row(db, QStringLiteral("SELECT * FROM Model"));
    if (!row.next())
        throw QuarnError(3021, QStringLiteral("No current record."));
    QHash<QString, int> columns;
    // Going from the last column to the first lets an earlier duplicate overwrite a later one: for
    // a name at positions 2 and 5, 5 is inserted first and then replaced by 2.
    for (int i = row.columnCount() - 1; i >= 0; --i)
        columns.insert(row.columnName(i).toCaseFolded(), i); // the first of a name wins
    for (const Field &f : storedFields(p)) {
        const QString name = QLatin1String(f.name);
        const int column = columns.value(name.toCaseFolded(), -1);
        if (column < 0)
            continue; // an older row without the field keeps the default
        const QVariant v = row.value(column);
        // A null is stricter than a missing column: the column exists but holds nothing, so
        // outside the two tolerant groups the whole load fails and the caller gets no half-filled
        // object.
        if (v.isNull()) {
            if (nullReadsFalse(name)) {
                *std::get<bool *>(f.ref) = false;
                continue;
            }
            if (nullKeeps(name))
                continue;
            throw QuarnError(94, QStringLiteral("Invalid use of Null (Model.") + name + QLatin1Char(')'));
        }
        std::visit(
            [&v](auto *target) {
                using T = std::remove_pointer_t<decltype(target)>;
                // Numbers and flags go through double whatever type the column delivers: 2.6
                // becomes 3 in an int field, and a flag stored as -1 reads as true.
                if constexpr (std::is_same_v<T, double>)
                    *target = v.toDouble();
                else if constexpr (std::is_same_v<T, int>)
                    *target = int(qRound64(v.toDouble()));
                else if constexpr (std::is_same_v<T, bool>)
                    *target = v.toDouble() != 0;
                else
                    *target = v.toString();
            },
            f.ref);
    }
    return p;
}

void saveModelParameters(Database &db, const ModelParameters &params)
{
    // storedFields() hands out writable pointers and so needs a non-const object; the copy leaves
    // the caller's parameters const.
    ModelParameters copy = params;
    QStringList assignments;
    QVariantList values;
    for (const Field &f : storedFields(copy)) {
        // An UPDATE that names an unknown column fails as a whole, so a column the table lacks is
        // skipped, just as the load skips it.
        if (!db.hasField(QStringLiteral("Model"), QLatin1String(f.name)))
            continue;
        // Name and value are appended in the same pass, which keeps the placeholders and the bound
        // values in the same order.
        assignments << QLatin1String(f.name) + QStringLiteral(" = ?");
        std::visit([&values](auto *source) { values << QVariant::fromValue(*source); }, f.ref);
    }
    // There is no WHERE clause because the table is taken to hold one row.
    db.execute(QStringLiteral("UPDATE Model SET ") + assignments.join(QStringLiteral(", ")), values);
}

} // namespace quarn
