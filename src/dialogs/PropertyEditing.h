#pragma once

// The property editor behind Edit > Properties, the toolbar's Properties
// button and a double-click on the map (ElemSetProperties).
//
// Who calls it: the main window (its map controller) with the selection's
// kind and element; it owns one ElementPropertyEditor per open project (the
// forms of the dialogs live as long as the project, as the hidden dialogs
// did; closeAll() drops them).  What it calls: the dialogs through
// PropertyDialogs (the widgets in gui/, a script in tests), the solution
// state, the map and the selection through PropertyEditHost.
//
// Each kind's branch loads the element's rows into its form, shows the
// dialog and, after OK, writes the form back in one transaction, redraws,
// and keeps the solution state consistent (asks to invalidate after a
// change of the model, marks the pathlines out of date and offers a regrid
// after a change of the tracing).  Every edit, OK or Cancel, ends by clearing
// the selection.  A failure shows the standard failure box naming
// ElemSetProperties and leaves the rows as they were.

#include "dialogs/LinesinkDialogValues.h"
#include "dialogs/WellDialogValues.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace quarn {

class Database;
class Prompter;
class SqlQuery;

// SelectedElementKind: the mouse-action code of the element's creation command.
enum class SelectedKind : int {
    None = 0, Well = 1, LinesinkString = 2, Barrier = 3, UniformFlow = 4, Inhomogeneity = 5, Lake = 6,
    TestPoint = 21, Particle = 22, FluxInspectionLine = 23, ProtectionArea = 24, TextLabel = 30, Domain = 35
};

// The selected element: its kind, the picked vertex and the owning string
// or polygon (-1 for a point element).  Text labels are named by their id in vid.
struct SelectedElement
{
    int kind = 0;
    std::int32_t vid = 0;
    std::int32_t pid = -1;
};

// What the editor needs of the main window.
class PropertyEditHost
{
public:
    virtual ~PropertyEditHost() = default;
    virtual Prompter &prompter() = 0;
    virtual bool validSolution() const = 0;
    // InvalidateSolution(true, true): asks "Model Changed!" while a solution is valid.
    virtual void invalidateSolution() = 0;
    // gblValidPath False.
    virtual void setPathsOutOfDate() = 0;
    // ModelRunQuarn with all six switches off: a regrid of the kept solution.
    virtual void regrid() = 0;
    // The element's rows changed: show the map anew.
    virtual void redrawMap() = 0;
    // CheckGradient's highlight of a string it turns or unroutes.
    virtual void highlightLinesink(std::int32_t pid) = 0;
    // FindVertexCycle back to empty.
    virtual void resetPickCycle() = 0;
    // ElemTurnOffSelection.
    virtual void turnOffSelection() = 0;
    // The aquifer base and thickness of the model settings, as their boxes hold them.
    virtual QString aquiferBaseText() = 0;
    virtual QString aquiferThicknessText() = 0;
    // A kind whose dialog is still to come.
    virtual void notAvailable() = 0;
    // Enable and check View > Elements (the uniform flow's edit shows the elements).
    virtual void showElementsLayer() {}
};

// Shows a dialog modally over its form: the form holds the values (loaded by
// the caller), the dialog moves them to and from its controls and runs OK's
// checks with the context.  The dialogs keep their controls between uses.
class PropertyDialogs
{
public:
    virtual ~PropertyDialogs() = default;
    // The tab brought to the front first: 0, or -1 to leave the last one.
    virtual ElementDialogResult showWell(WellDialogForm &form, const WellCheckContext &context, int tab) = 0;
    virtual ElementDialogResult showLinesink(LinesinkDialogForm &form, const LinesinkCheckContext &context,
                                             int tab) = 0;
};

// Binds the key to the query's one parameter and steps onto the row it
// names; throws QuarnError 3021 when there is none (the element is gone).
void readKeyedRow(SqlQuery &q, const QVariant &key);

// The rows of one well (Wells and its vertex).  Throws QuarnError 3021 when
// the well or its vertex is gone.
WellProperties loadWellRow(Database &db, std::int32_t vid);
// Writes the 17 fields of the well and its vertex's X and Y in one transaction.
void writeWellRow(Database &db, std::int32_t vid, const WellProperties &well);

// The LinesinkStrings row of a string; nulls as the dialog's sets take them.
// Throws QuarnError 3021 when the row is gone.
LinesinkRow loadLinesinkRow(Database &db, std::int32_t pid);

// The row the editor writes from the dialog's gets: drains, galleries and
// lakes stored head-specified; FarField taken from the box only with
// Head-Specified selected (else kept from `stored`); a far-field string
// drops out of every stream network.
// The dialog's values as the string entry keeps them.
LinesinkProperties linesinkPropertiesOf(const LinesinkDialogForm &form);

LinesinkRow linesinkRowToWrite(const LinesinkRow &gets, const LinesinkRow &stored);
// The warning of the routing rule (a routed string of one segment).
QString routingRuleTitle();
QString routingRuleText(const QString &label);
void writeLinesinkRow(Database &db, std::int32_t pid, const LinesinkRow &row);

class ElementPropertyEditor
{
public:
    ElementPropertyEditor(PropertyEditHost &host, PropertyDialogs &dialogs);
    ~ElementPropertyEditor();

    // ElemSetProperties for the selection.
    void ElemSetProperties(Database &db, const SelectedElement &selected);

    // A branch for a further kind (its dialog, load and write-back); it
    // replaces the "Not available yet" box of that kind.
    using Branch = std::function<void(Database &db, const SelectedElement &selected)>;
    void setBranch(SelectedKind kind, Branch branch);

    // The forms, loaded at first use with the project's unit flags; kept
    // until closeAll() (the project closes).
    WellDialogForm &wellForm(Database &db);
    LinesinkDialogForm &linesinkForm(Database &db);
    void closeAll();

    // The dialogs for a new element, for the creation commands: the well
    // dialog over the presets (no init, the last tab kept), the line-sink
    // dialog with the presets of a new string, and shown again at its finish
    // with nothing set.  nullopt: Cancel.
    std::optional<WellProperties> newWellDialog(Database &db, const WellProperties &presets);
    std::optional<LinesinkProperties> startLinesinkDialog(Database &db);
    // The dialog of a string's finish: its values and whether they change the solution.
    std::optional<LinesinkFinish> finishLinesinkDialog(Database &db);

    // The contexts of OK's checks for the open project; the dialog fills in
    // the opening label when it is shown.
    WellCheckContext wellCheckContext(Database &db);
    static LinesinkCheckContext linesinkCheckContext(Database &db);

private:
    void editWell(Database &db, const SelectedElement &selected);
    void editLinesink(Database &db, const SelectedElement &selected);

    PropertyEditHost &mHost;
    PropertyDialogs &mDialogs;
    std::unique_ptr<WellDialogForm> mWell;
    std::unique_ptr<LinesinkDialogForm> mLinesink;
    QHash<int, Branch> mBranches;
};

} // namespace quarn
