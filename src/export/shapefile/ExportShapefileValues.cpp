/*
 * Works out which export options the dialog offers and turns the user's choice into plain numbers.
 * Layers from run files depend on those files existing, layers from tables on a short query of the
 * table. No state is kept between the two steps: the caller passes in the selection and which tick
 * marks are shown.
 */
#include "export/shapefile/ExportShapefileValues.h"

#include "base/Prompter.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "export/shapefile/ElementLayers.h"
#include "solver/run/RunFiles.h"

namespace quarn {

namespace {

// Whether a table's layer has anything to export.
bool hasElements(Database &db, const QString &table, const QString &key)
{
    // Two rows are enough to tell none, one and several apart without counting the table.
    SqlQuery rows(db, QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ") + table + QStringLiteral(" LIMIT 2"));
    int count = 0;
    bool zeroKey = false;
    while (rows.next()) {
        ++count;
        // Holds the answer for the last row read, which matters only when that row is the sole
        // one. A null key does not count as zero: a single row with key 0 gives false, with key 5
        // or null true.
        zeroKey = !rows.isNull(0) && rows.toInt(0) == 0;
    }
    return count > 1 || (count == 1 && !zeroKey);
}

} // namespace

ExportShapefileOptions exportShapefileOptions(Database &db, const QString &solutionPath, const QString &solutionName,
                                              bool runFilesCurrent)
{
    ExportShapefileOptions options{};
    for (int i = 0; i < kShapeExportKindCount; ++i) {
        const ShapeExportKindInfo &info = shapeExportKinds()[i];
        bool enabled = false;
        switch (info.kind) {
        case ShapeExportKind::Contours:
            // The flag is tested first, so a file left by another run never enables the option.
            enabled = runFilesCurrent && runFileExists(solutionPath, solutionName + QStringLiteral(".CTR"));
            break;
        case ShapeExportKind::PathLines:
            enabled = runFilesCurrent && runFileExists(solutionPath, solutionName + QStringLiteral(".PTH"));
            break;
        case ShapeExportKind::WhpAreas:
            enabled = hasElements(db, QStringLiteral("Capzones"), QStringLiteral("PID"));
            break;
        case ShapeExportKind::Particles:
        case ShapeExportKind::Wells:
        case ShapeExportKind::TestPoints:
            enabled = hasElements(db, elementLayerTable(info.kind), QStringLiteral("VID"));
            break;
        default:
            enabled = hasElements(db, elementLayerTable(info.kind), QStringLiteral("PID"));
            break;
        }
        // Stored by the button's option index, which need not be the position in the kind table.
        options[std::size_t(info.option)] = enabled;
    }
    return options;
}

// Only the path lines lead to questions. An answer stays 0 when its tick marks are not shown, so 0
// means not asked and is distinct from No.
ExportShapefileValues exportShapefileOk(int selected, bool timeTicsShown, bool elevationTicsShown, Prompter &prompter)
{
    ExportShapefileValues values;
    const ShapeExportKind kind = shapeExportKindOfOption(selected);
    values.Exp_Opt = qint16(kind);
    if (kind != ShapeExportKind::PathLines)
        return values;
    const QString title = QStringLiteral("Export TickMarks");
    if (timeTicsShown)
        values.Exp_tTic = qint16(prompter.message(QStringLiteral("Also Export Time-of-Travel TickMarks?"),
                                                  MsgButtons::YesNo, MsgIcon::None, title));
    if (elevationTicsShown)
        values.Exp_zTic = qint16(prompter.message(QStringLiteral("Also Export Elevation TickMarks?"), MsgButtons::YesNo,
                                                  MsgIcon::None, title));
    return values;
}

} // namespace quarn
