/*
 * Derives the View menu's layer states from the open project: it queries which tables have rows
 * and what the Model row holds, then writes ticks and enabled flags into ShellState under
 * MenuTable's keys. Contours and pathlines first get a default and are set again once the Model
 * row is known to exist.
 */
#include "app/main_window/LayerSetup.h"

#include "app/main_window/MenuTable.h"
#include "app/main_window/ShellState.h"
#include "base/QuarnError.h"
#include "db/Database.h"

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// EXISTS needs only one row, so large tables cost little; the name goes into the SQL as it is, so
// pass fixed table names only.
bool anyRow(Database &db, const char *table)
{
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(QLatin1String(table))).toBool();
}

} // namespace

void SetUpLayers(Database &db, ShellState &shell)
{
    Recordset model = db.openRecordset(QStringLiteral("SELECT CONTOURShow, TRACECompute FROM Model"));
    shell.setChecked(k("Layermenu", 2), true);
    shell.setEnabled(k("Layermenu", 2), true);
    shell.setChecked(k("Layermenu", 3), false);
    shell.setEnabled(k("Layermenu", 3), true);
    // Lakes, domains, test points and particles alone leave "Elements" as it is.
    for (const char *table : {"Wells", "LinesinkStrings", "NoFlowStrings", "Inhomogeneities", "FluxInspect"}) {
        if (anyRow(db, table)) {
            shell.setEnabled(k("Layermenu", 1), true);
            shell.setChecked(k("Layermenu", 1), true);
            break;
        }
    }
    shell.setChecked(k("PATHLINES", 1), true);
    for (int i = 0; i <= 4; ++i)
        shell.setChecked(k("TMARKS", i), false);
    for (const char *group : {"TPSCALING", "TGSCALING"}) {
        for (int i = 1; i <= 3; ++i)
            shell.setChecked(k(group, i), i == 2);
    }
    shell.setEnabled(k("Layermenu", 7),
                     db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TextLabels WHERE LabelType = 1)")).toBool());
    // Checked only here, so an empty Model table throws after the defaults above are already
    // written.
    if (model.isEof())
        throw QuarnError(3021, QStringLiteral("No current record."));
    // Replaces the default enabled state: a CONTOURShow of 0 disables contours though their tick
    // stays on.
    shell.setEnabled(k("Layermenu", 2), model.value(0).toInt() > 0);
    shell.setEnabled(k("Layermenu", 3), model.value(1).toInt() != 0);
    shell.setEnabled(QStringLiteral("ToolsSearch"), true);
    shell.setEnabled(QStringLiteral("DBRepair"), true);
    const bool areas = anyRow(db, "Capzones");
    shell.setEnabled(k("Layermenu", 6), areas);
    shell.setChecked(k("Layermenu", 6), areas);
}

} // namespace quarn
