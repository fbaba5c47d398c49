/*
 * Carries wells and linesink strings between their database rows and their dialogs.
 * ElemSetProperties is the entry for a selected element: it loads the row into a form, shows the
 * dialog and, on OK, writes the row back, then redraws the map and invalidates the solution if the
 * form asks for it. Other kinds of element go to the branches registered with setBranch. The
 * new-element dialogs return the entered properties and leave the writing to their caller. Both
 * forms are built on first use and live until closeAll(), so control states and units carry over
 * between showings.
 */
#include "dialogs/PropertyEditing.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "db/maintenance/CheckGradient.h"
#include "elements/PolygonGeometry.h"
#include "settings/ModelSettingsCommit.h"

namespace quarn {

namespace {

QuarnError noCurrentRecord() { return QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record.")); }

} // namespace

// Leaves the query standing on its first row, so the caller reads the columns at once without
// another next(). A key that matches nothing throws instead of yielding a row of defaults.
void readKeyedRow(SqlQuery &q, const QVariant &key)
{
    q.bind(1, key);
    if (!q.next())
        throw noCurrentRecord();
}

// The join makes a well without its vertex count as missing. Columns are read by position, so a
// change to the SELECT list must be followed in the numbers below; BottomElev comes before TopElev
// here, the reverse of the order in writeWellRow.
WellProperties loadWellRow(Database &db, std::int32_t vid)
{
    SqlQuery q(db, QStringLiteral("SELECT w.Label, w.HeadSpecified, w.Pond, v.X, v.Y, w.Head, w.Radius, w.PPWell, "
                                  "w.BottomElev, w.TopElev, w.Transient, w.Cyclic, w.SS, w.StartHead, w.Time, "
                                  "w.Cycles, w.Setback, w.NParticles, w.StartElev "
                                  "FROM Wells w JOIN Vertices v ON v.VID = w.VID WHERE w.VID = ?"));
    readKeyedRow(q, vid);
    WellProperties w;
    w.Label = q.toText(0);
    w.HeadSpecified = std::int32_t(q.toInt(1));
    w.Pond = std::int32_t(q.toInt(2));
    w.X = q.toDouble(3);
    w.Y = q.toDouble(4);
    w.Head = q.toDouble(5);
    w.Radius = q.toDouble(6);
    w.PPWell = std::int32_t(q.toInt(7));
    w.BottomElev = q.toDouble(8);
    w.TopElev = q.toDouble(9);
    w.Transient = std::int32_t(q.toInt(10));
    w.Cyclic = std::int32_t(q.toInt(11));
    w.SS = q.toDouble(12);
    w.StartHead = q.toDouble(13);
    w.Time = q.toDouble(14);
    w.Cycles = std::int32_t(q.toInt(15));
    w.Setback = q.toDouble(16);
    w.NParticles = std::int32_t(q.toInt(17));
    w.StartElev = q.toDouble(18);
    return w;
}

// X and Y live in Vertices and the rest in Wells, hence two updates under the same VID. The values
// are bound by position, so each list must keep the order of its SQL text.
void writeWellRow(Database &db, std::int32_t vid, const WellProperties &w)
{
    // The row and the vertex together: a well is never left half edited.
    Transaction tx(db);
    const int rows = db.execute(
        QStringLiteral("UPDATE Wells SET Label = ?, HeadSpecified = ?, Pond = ?, Head = ?, Radius = ?, PPWell = ?, "
                       "TopElev = ?, BottomElev = ?, Transient = ?, Cyclic = ?, SS = ?, StartHead = ?, Time = ?, "
                       "Cycles = ?, Setback = ?, NParticles = ?, StartElev = ? WHERE VID = ?"),
        {w.Label, w.HeadSpecified, w.Pond, w.Head, w.Radius, w.PPWell, w.TopElev, w.BottomElev, w.Transient,
         w.Cyclic, w.SS, w.StartHead, w.Time, w.Cycles, w.Setback, w.NParticles, w.StartElev, vid});
    const int vertices =
        db.execute(QStringLiteral("UPDATE Vertices SET X = ?, Y = ? WHERE VID = ?"), {w.X, w.Y, vid});
    // Throwing before commit() keeps either update from standing alone when the other found no
    // row.
    if (rows != 1 || vertices != 1)
        throw noCurrentRecord();
    tx.commit();
}

// Column numbers follow the SELECT list, 0 for Label to 24 for AutoSWIZC; a column added in the
// middle shifts all those after it.
LinesinkRow loadLinesinkRow(Database &db, std::int32_t pid)
{
    SqlQuery q(db, QStringLiteral("SELECT Label, HeadSpecified, StartingHead, EndingHead, Resistance, Width, Depth, "
                                  "Routing, EndStream, OverlandFlow, EndInflow, Evapotranspiration, Precipitation, "
                                  "ScenResistance, ScenFluxName, chkScenario, Drain, Gallery, Lake, TotalDischarge, "
                                  "InletStream, OutletStream, OutletTable, Farfield, AutoSWIZC "
                                  "FROM LinesinkStrings WHERE PID = ?"));
    readKeyedRow(q, pid);
    const auto whole = [&q](int column) { return std::int32_t(q.toInt(column)); };
    LinesinkRow r;
    r.Label = q.toText(0);
    r.HeadSpecified = whole(1);
    r.StartingHead = q.toDouble(2);
    r.EndingHead = q.toDouble(3);
    r.Resistance = q.toDouble(4);
    r.Width = q.toDouble(5);
    r.Depth = q.toDouble(6);
    r.Routing = whole(7);
    r.EndStream = whole(8);
    r.OverlandFlow = q.toDouble(9);
    r.EndInflow = q.toDouble(10);
    r.Evapotranspiration = q.toDouble(11);
    r.Precipitation = q.toDouble(12);
    r.ScenResistance = q.toText(13);
    r.ScenFluxName = q.toText(14);
    r.chkScenario = q.toBool(15);
    r.Drain = whole(16);
    r.Gallery = whole(17);
    r.Lake = whole(18);
    r.TotalDischarge = q.toDouble(19);
    r.InletStream = whole(20);
    r.OutletStream = whole(21);
    // A null stage-table name reads as "0", the same text a fresh LinesinkRow starts with.
    r.OutletTable = q.isNull(22) ? QStringLiteral("0") : q.toText(22);
    r.FarField = whole(23);
    r.AutoSWIZC = whole(24);
    return r;
}

// Applies the rules between kinds and options to the form's values; stored supplies the far-field
// flag when the form's option does not offer it.
LinesinkRow linesinkRowToWrite(const LinesinkRow &gets, const LinesinkRow &stored)
{
    LinesinkRow r = gets;
    // A gallery, drain or lake is written as head-specified: Lake 1 with HeadSpecified 0 becomes
    // Lake 1 with HeadSpecified 1. The far-field choice below still reads the form's own
    // HeadSpecified, not this changed one.
    if (r.Gallery != 0 || r.Drain != 0 || r.Lake != 0)
        r.HeadSpecified = 1;
    // Only the Head-Specified option offers the far-field box.
    r.FarField = gets.HeadSpecified != 0 ? gets.FarField : stored.FarField;
    // A far-field string takes no part in stream routing, so its four routing fields are cleared.
    // The test reads the form's flag, not the one taken over from the stored row.
    if (gets.FarField != 0) {
        r.EndStream = 0;
        r.InletStream = 0;
        r.OutletStream = 0;
        r.Routing = 0;
    }
    return r;
}

// Opens no transaction of its own; the caller holds one, so the throw on a missing row also leaves
// the caller's other changes uncommitted.
void writeLinesinkRow(Database &db, std::int32_t pid, const LinesinkRow &r)
{
    const int rows = db.execute(
        QStringLiteral("UPDATE LinesinkStrings SET Label = ?, HeadSpecified = ?, StartingHead = ?, EndingHead = ?, "
                       "Resistance = ?, Width = ?, Depth = ?, Routing = ?, EndStream = ?, OverlandFlow = ?, "
                       "EndInflow = ?, Evapotranspiration = ?, Precipitation = ?, ScenResistance = ?, "
                       "ScenFluxName = ?, Drain = ?, Gallery = ?, Lake = ?, chkScenario = ?, AutoSWIZC = ?, "
                       "TotalDischarge = ?, InletStream = ?, OutletStream = ?, OutletTable = ?, Farfield = ? "
                       "WHERE PID = ?"),
        {r.Label, r.HeadSpecified, r.StartingHead, r.EndingHead, r.Resistance, r.Width, r.Depth, r.Routing,
         r.EndStream, r.OverlandFlow, r.EndInflow, r.Evapotranspiration, r.Precipitation, r.ScenResistance,
         r.ScenFluxName, r.Drain, r.Gallery, r.Lake, r.chkScenario ? 1 : 0, r.AutoSWIZC, r.TotalDischarge,
         r.InletStream, r.OutletStream, r.OutletTable, r.FarField, pid});
    if (rows != 1)
        throw noCurrentRecord();
}

QString routingRuleTitle() { return QStringLiteral("DATABASE INTEGRITY CHECK"); }

QString routingRuleText(const QString &label) { return oneLinesinkText(label); }

ElementPropertyEditor::ElementPropertyEditor(PropertyEditHost &host, PropertyDialogs &dialogs)
    : mHost(host), mDialogs(dialogs)
{
}

ElementPropertyEditor::~ElementPropertyEditor() = default;

// Registering a kind again replaces its earlier branch. A branch for wells or linesink strings
// would not be reached, since ElemSetProperties handles those two itself.
void ElementPropertyEditor::setBranch(SelectedKind kind, Branch branch) { mBranches.insert(int(kind), std::move(branch)); }

// The form is stored in mWell only after its units have loaded, so a failure there leaves no
// half-prepared form and the next call tries again.
WellDialogForm &ElementPropertyEditor::wellForm(Database &db)
{
    if (!mWell) {
        auto form = std::make_unique<WellDialogForm>();
        form->loadUnits(db);
        mWell = std::move(form);
    }
    return *mWell;
}

// The units flag is read only when the form is built; a later change of it shows after closeAll().
LinesinkDialogForm &ElementPropertyEditor::linesinkForm(Database &db)
{
    if (!mLinesink)
        mLinesink = std::make_unique<LinesinkDialogForm>(LinesinkDialogForm::computeMetersOf(db));
    return *mLinesink;
}

// Ends the carry-over between showings: the next use builds new forms and reads the units again.
// References handed out by wellForm() and linesinkForm() are invalid afterwards.
void ElementPropertyEditor::closeAll()
{
    mWell.reset();
    mLinesink.reset();
}

// The returned context refers to the database and the prompter, so it must not outlive them; the
// base text is copied into it.
WellCheckContext ElementPropertyEditor::wellCheckContext(Database &db)
{
    WellCheckContext c;
    c.lookup = labelLookup(db, LabelTable::Wells);
    const QString baseText = mHost.aquiferBaseText();
    // The top is thickness plus base: a thickness of 100 on a base of 20 gives 120.
    c.aquiferTop = boxValue(mHost.aquiferThicknessText()) + boxValue(baseText);
    Prompter &prompter = mHost.prompter();
    c.localBase = [&db, &prompter, baseText](double x, double y) {
        // FindLocal reports its own failures and goes on with what it found.
        QList<BaseInhomogeneity> inhomogeneities;
        // When the inhomogeneities cannot be loaded, the failure has already been reported and the
        // base counts as 0.
        if (!trapFailures(prompter, QStringLiteral("FindLocal"), FailureForm::Long,
                          [&] { inhomogeneities = loadBaseInhomogeneities(db); }))
            return 0.0;
        return FindLocal(x, y, QStringLiteral("Base"), inhomogeneities, baseText, prompter);
    };
    return c;
}

LinesinkCheckContext ElementPropertyEditor::linesinkCheckContext(Database &db)
{
    LinesinkCheckContext c;
    c.lookup = labelLookup(db, LabelTable::LinesinkStrings);
    return c;
}

std::optional<WellProperties> ElementPropertyEditor::newWellDialog(Database &db, const WellProperties &presets)
{
    WellDialogForm &form = wellForm(db);
    form.load(presets);
    if (mDialogs.showWell(form, wellCheckContext(db), -1) != ElementDialogResult::Ok)
        return std::nullopt;
    return form.properties();
}

// A new string has no stored row, so an empty one stands in and the far-field flag becomes 0
// unless the form is head-specified. With no option selected the kind is taken as
// discharge-specified.
LinesinkProperties linesinkPropertiesOf(const LinesinkDialogForm &form)
{
    const LinesinkRow r = linesinkRowToWrite(form.gets(), LinesinkRow{});
    LinesinkProperties p;
    p.Label = r.Label;
    p.kind = form.values().kind.value_or(LinesinkKind::DischargeSpecified);
    p.StartHead = r.StartingHead;
    p.EndHead = r.EndingHead;
    p.Resistance = r.Resistance;
    p.LSWidth = r.Width;
    p.Depth = r.Depth;
    p.Routing = r.Routing;
    p.EndStream = r.EndStream;
    p.OverlandFlow = r.OverlandFlow;
    p.EndInflow = r.EndInflow;
    p.Precipitation = r.Precipitation;
    p.Evapotranspiration = r.Evapotranspiration;
    p.Scenario_Resistance = r.ScenResistance;
    p.Scenario_FluxName = r.ScenFluxName;
    p.TotalDischarge = r.TotalDischarge;
    p.chkScenario = r.chkScenario;
    p.FarField = r.FarField;
    p.InletStream = r.InletStream;
    p.OutletStream = r.OutletStream;
    p.OutletTable = r.OutletTable;
    p.AutoSWIZC = r.AutoSWIZC;
    return p;
}

// Resets only the values listed; the heads, for instance, keep what the last use left. The init()
// comes last, because it brings the controls in line with the values just set and clears the
// Invalidate flag.
std::optional<LinesinkProperties> ElementPropertyEditor::startLinesinkDialog(Database &db)
{
    LinesinkDialogForm &form = linesinkForm(db);
    // A new string: the other values stay as the last use left them.
    form.setLabel(QString());
    form.setResistanceTag(QStringLiteral("__NONE__"));
    form.setFluxTag(QStringLiteral("__NONE__"));
    form.setRouting(LsUseRouting, false);
    form.setRouting(LsEndStream, false);
    form.setText(LsResistance, QStringLiteral("0"));
    form.setText(LsWidth, QStringLiteral("0"));
    form.setText(LsDepth, QStringLiteral("0"));
    form.selectKind(LinesinkKind::HeadSpecified);
    form.setText(LsTotalDischarge, QStringLiteral("0"));
    form.setScenario(false);
    form.init();
    if (mDialogs.showLinesink(form, linesinkCheckContext(db), -1) != ElementDialogResult::Ok)
        return std::nullopt;
    return linesinkPropertiesOf(form);
}

// Shows the kept form without loading or resetting it, so what startLinesinkDialog left is still
// there. The Invalidate flag goes back to the caller, which decides about the solution.
std::optional<LinesinkFinish> ElementPropertyEditor::finishLinesinkDialog(Database &db)
{
    LinesinkDialogForm &form = linesinkForm(db);
    if (mDialogs.showLinesink(form, linesinkCheckContext(db), 0) != ElementDialogResult::Ok)
        return std::nullopt;
    return LinesinkFinish{linesinkPropertiesOf(form), form.invalidate()};
}

void ElementPropertyEditor::ElemSetProperties(Database &db, const SelectedElement &selected)
{
    // A cancelled dialog returns normally and so counts as completed: the selection is turned off
    // then too, and stays only after a failure.
    const bool completed = trapFailures(mHost.prompter(), QStringLiteral("ElemSetProperties"), FailureForm::Long, [&] {
        if (selected.kind != 0)
            mHost.resetPickCycle();
        switch (SelectedKind(selected.kind)) {
        case SelectedKind::Well:
            editWell(db, selected);
            break;
        case SelectedKind::LinesinkString:
            editLinesink(db, selected);
            break;
        case SelectedKind::Barrier:
        case SelectedKind::UniformFlow:
        case SelectedKind::Inhomogeneity:
        case SelectedKind::Lake:
        case SelectedKind::TestPoint:
        case SelectedKind::Particle:
        case SelectedKind::FluxInspectionLine:
        case SelectedKind::ProtectionArea:
        case SelectedKind::TextLabel:
        case SelectedKind::Domain:
            // A kind without a registered branch yields an empty one here, and the user is told
            // that it is not available.
            if (const Branch branch = mBranches.value(selected.kind))
                branch(db, selected);
            else
                mHost.notAvailable();
            break;
        case SelectedKind::None:
        default:
            break;
        }
    });
    // After a failure the selection stays as it was, with the failure box shown.
    if (completed)
        mHost.turnOffSelection();
}

// The row is read before the dialog opens and written only on OK, so a cancel leaves the database
// and map alone.
void ElementPropertyEditor::editWell(Database &db, const SelectedElement &selected)
{
    const WellProperties stored = loadWellRow(db, selected.vid);
    WellDialogForm &form = wellForm(db);
    form.load(stored);
    form.init();
    if (mDialogs.showWell(form, wellCheckContext(db), 0) != ElementDialogResult::Ok)
        return;

    writeWellRow(db, selected.vid, form.properties());
    mHost.redrawMap();

    const WellDialogFlags flags = form.flags();
    if (flags.formChanged)
        mHost.invalidateSolution();
    // Asked after the invalidation above, so the regrid question comes up only while a valid
    // solution remains. The paths are marked out of date whatever the user answers.
    if (mHost.validSolution() && flags.needRetrace) {
        mHost.setPathsOutOfDate();
        if (mHost.prompter().message(regridQuestionText(), MsgButtons::YesNo, MsgIcon::Question,
                                     regridQuestionTitle())
            == MsgAnswer::Yes)
            mHost.regrid();
    }
}

// The far-field flag of the stored row is needed again after the dialog, so the row is kept until
// the values are merged for writing.
void ElementPropertyEditor::editLinesink(Database &db, const SelectedElement &selected)
{
    const std::int32_t pid = selected.pid;
    const LinesinkRow stored = loadLinesinkRow(db, pid);
    LinesinkDialogForm &form = linesinkForm(db);
    // Read afresh for each edit, because the form outlives a single showing.
    form.setBasePath(db.scalar(QStringLiteral("SELECT QuarnBasePath FROM Project")).toString());
    form.load(stored);
    form.init();
    if (mDialogs.showLinesink(form, linesinkCheckContext(db), 0) != ElementDialogResult::Ok)
        return;

    LinesinkRow row = linesinkRowToWrite(form.gets(), stored);
    bool unrouted = false;
    {
        // The row and the routing rule in one transaction.
        Transaction tx(db);
        // Two vertices make a single line-sink, which cannot be routed as a string; with three or
        // more the Routing value stays as merged.
        const qint64 vertices =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE PID = ?"), {pid}).toLongLong();
        // The rule reads the dialog's routing box, so it also holds for a
        // far-field string whose routing the write has already cleared.
        if (vertices == 2 && form.checkRouting()) {
            row.Routing = 0;
            unrouted = true;
        }
        writeLinesinkRow(db, pid, row);
        tx.commit();
    }
    // The message waits until after the commit, so no transaction is held open while the box is on
    // screen.
    if (unrouted)
        mHost.prompter().message(routingRuleText(row.Label), MsgButtons::Ok, MsgIcon::Exclamation,
                                 routingRuleTitle());
    mHost.redrawMap();

    // Heads that rise from start to end, such as 98 to 100, start the gradient check; equal or
    // falling heads do not. The map is drawn again afterwards because the check may highlight
    // line-sinks.
    const LinesinkRow entered = form.gets();
    if (entered.StartingHead < entered.EndingHead) {
        CheckGradient(db, mHost.prompter(), [this](qint32 id) { mHost.highlightLinesink(id); });
        mHost.redrawMap();
    }
    if (form.invalidate())
        mHost.invalidateSolution();
}

} // namespace quarn
