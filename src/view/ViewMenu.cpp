/*
 * Keeps menu ticks, the spacings held in memory and the project's Model row in step with each
 * other. The ticks are state as well as display: the click handlers read them from MenuItemStates
 * to decide whether a click turns something on or off. SetUpLayers works the other way, deriving
 * the layer items from table counts and Model flags. It can enable the contour and path items
 * again, so contourAndPathLayersOff has to run after it to have a lasting effect.
 */
#include "view/ViewMenu.h"

#include "base/CommandRegistry.h"
#include "base/MenuItemStates.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "db/Database.h"

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// A table name cannot be bound as an SQL parameter, so it is pasted into the statement. Pass only
// fixed names from the code, as the callers here do.
int count(Database &db, const char *table)
{
    return db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
}

} // namespace

void SetUpLayers(Database &db, MenuItemStates &shell, bool keepTimeTics)
{
    shell.setChecked(k("Layermenu", 2), true);
    shell.setEnabled(k("Layermenu", 2), true);
    shell.setChecked(k("Layermenu", 3), false);
    shell.setEnabled(k("Layermenu", 3), true);
    int elements = 0;
    for (const char *table : {"Wells", "LinesinkStrings", "NoFlowStrings", "Inhomogeneities", "FluxInspect"})
        elements += count(db, table);
    // With no elements in the five tables the item keeps the state it had; it is not disabled or
    // unticked here.
    if (elements > 0) {
        shell.setEnabled(k("Layermenu", 1), true);
        shell.setChecked(k("Layermenu", 1), true);
    }
    shell.setChecked(k("PATHLINES", 1), true);
    for (int i = 0; i <= 4 && !keepTimeTics; ++i)
        shell.setChecked(k("TMARKS", i), false);
    // Item 2 of each scaling group becomes the ticked one and the other two are cleared, whatever
    // was chosen before.
    for (int i = 1; i <= 3; ++i) {
        shell.setChecked(k("TPSCALING", i), i == 2);
        shell.setChecked(k("TGSCALING", i), i == 2);
    }
    shell.setEnabled(k("Layermenu", 7),
                     db.scalar(QStringLiteral("select count(*) from TextLabels where LabelType = 1")).toInt() > 0);
    const QVariantList model = db.firstRow(QStringLiteral("select CONTOURShow, TRACECompute from Model"));
    // These flags override the enabling done at the top. Without a Model row the list has another
    // size and both items stay enabled. Only the enabled state changes here, not the ticks.
    if (model.size() == 2) {
        shell.setEnabled(k("Layermenu", 2), model[0].toInt() > 0);
        shell.setEnabled(k("Layermenu", 3), model[1].toInt() != 0);
    }
    shell.setEnabled(QStringLiteral("ToolsSearch"), true);
    shell.setEnabled(QStringLiteral("DBRepair"), true);
    const bool capzones = count(db, "Capzones") > 0;
    shell.setEnabled(k("Layermenu", 6), capzones);
    shell.setChecked(k("Layermenu", 6), capzones);
}

void contourAndPathLayersOff(MenuItemStates &shell)
{
    shell.setEnabled(k("Layermenu", 2), false);
    shell.setChecked(k("Layermenu", 2), false);
    shell.setEnabled(k("Layermenu", 3), false);
}

bool TimeTicsClick(int index, MenuItemStates &shell, TicSpacings &tics, Prompter &prompter)
{
    // A spacing of 0 means none was chosen yet in this run, so the first click selects item 1, 365
    // days, whichever item was clicked.
    int i = tics.time == 0 ? 1 : index;
    // Clicking a ticked item only clears that tick; tics.time keeps its value for the next time.
    if (shell.isChecked(k("TMARKS", i))) {
        shell.setChecked(k("TMARKS", i), false);
        return true;
    }
    // Indexed by menu item, in days: one, two and five times 365. The entry at 0 only fills the
    // place, as the lookup is made for items 1 to 3.
    const double spacings[] = {0, 365, 730, 1825};
    if (i >= 1 && i <= 3) {
        for (int j = 1; j <= 4; ++j)
            shell.setChecked(k("TMARKS", j), j == i);
        tics.time = spacings[i];
    } else if (i == 4) {
        const std::optional<QString> answer =
            prompter.inputBox({QStringLiteral("Enter the spacing for the time tic-marks [days]:"),
                               QStringLiteral("Time Mark Spacing"), QStringLiteral("365")});
        if (!answer || answer->isEmpty())
            return false;
        const double value = leadingNumber(*answer);
        // Only a number above 0 is stored, which keeps 0 free to mean that no spacing was chosen.
        // A refused entry leaves the old spacing in place.
        if (value > 0) {
            for (int j = 1; j <= 3; ++j)
                shell.setChecked(k("TMARKS", j), false);
            shell.setChecked(k("TMARKS", 4), true);
            tics.time = value;
        } else {
            prompter.message(QStringLiteral("Illegal time mark value ") + *answer, MsgButtons::Ok,
                             MsgIcon::Exclamation, QStringLiteral("Input error"));
            shell.setChecked(k("TMARKS", 4), false);
        }
    }
    // An unticked item 0 comes straight here once a spacing exists, so it switches the tics on
    // with the last spacing used.
    shell.setChecked(k("TMARKS", 0), true);
    return true;
}

bool ElevationTicsClick(int index, MenuItemStates &shell, TicSpacings &tics, Prompter &prompter)
{
    // Item 0 only shows or hides the tics; the spacing changes through item 1.
    if (index == 0) {
        shell.setChecked(k("ZMARKS", 0), !shell.isChecked(k("ZMARKS", 0)));
        return true;
    }
    if (index != 1)
        return false;
    shell.setChecked(k("ZMARKS", 0), false);
    const std::optional<QString> answer =
        prompter.inputBox({QStringLiteral("Enter spacing for elevation tic marks: "), QStringLiteral("Elevation Tics"),
                           cstrNumber(tics.elevation)});
    if (!answer || answer->isEmpty())
        return false;
    // Any number is taken: a spacing of 0 or less draws no tics.
    tics.elevation = leadingNumber(*answer);
    shell.setChecked(k("ZMARKS", 0), true);
    return true;
}

bool EditorGridClick(int index, MenuItemStates &shell, EditorGrid &grid, Database &db, Prompter &prompter)
{
    switch (index) {
    case 1: {
        const bool show = !shell.isChecked(k("EDITORGRID", 1));
        shell.setChecked(k("EDITORGRID", 1), show);
        grid.show = show;
        // The tick, the EditorGrid in memory and the stored flag are changed together; updating
        // only one would make the menu disagree with the drawing or with the next project open.
        db.execute(QStringLiteral("update Model set EDITGRIDShow = ?"), {show ? 1 : 0});
        if (!show)
            shell.setChecked(k("EDITORGRID", 2), false);
        return true;
    }
    case 2: {
        if (!shell.isChecked(k("EDITORGRID", 1))) {
            prompter.message(QStringLiteral("You must display the grid first"), MsgButtons::Ok, MsgIcon::Exclamation,
                             QStringLiteral("No Grid"));
            shell.setChecked(k("EDITORGRID", 2), false);
            return false;
        }
        const bool snap = !shell.isChecked(k("EDITORGRID", 2));
        shell.setChecked(k("EDITORGRID", 2), snap);
        grid.snap = snap;
        db.execute(QStringLiteral("update Model set EDITGRIDSnap = ?"), {snap ? 1 : 0});
        // No redraw is asked for, as snapping affects how mouse positions are converted and not
        // how the grid looks.
        return false;
    }
    case 3: {
        const std::optional<QString> answer =
            prompter.inputBox({QStringLiteral("Enter new grid spacing:"), QStringLiteral("Change background grid spacing"),
                               cstrNumber(grid.spacing)});
        if (!answer || answer->isEmpty())
            return false;
        const double value = leadingNumber(*answer);
        // A negative spacing is refused before the grid or the database is touched, so the old one
        // stays in both. 0 is accepted and stored.
        if (value < 0) {
            prompter.message(QStringLiteral("Illegal grid spacing specified -- ignored"), MsgButtons::Ok,
                             MsgIcon::Exclamation, QStringLiteral("Error"));
            return false;
        }
        grid.spacing = value;
        db.execute(QStringLiteral("update Model set EDITGRIDSpacing = ?"), {value});
        return true;
    }
    default: return false;
    }
}

void setEditorGridItems(MenuItemStates &shell, const EditorGrid &grid)
{
    shell.setChecked(k("EDITORGRID", 1), grid.show);
    // The snap item is ticked only with a visible grid, matching the click handler, which refuses
    // snapping while the grid is hidden. A stored snap with show off leaves both items unticked.
    shell.setChecked(k("EDITORGRID", 2), grid.show && grid.snap);
}

} // namespace quarn
