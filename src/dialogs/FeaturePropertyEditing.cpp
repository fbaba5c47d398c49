/*
 * Shows the property dialog of a selected map feature and stores what was confirmed; the same
 * dialogs also gather the values for new features. An edit runs from the branch set by install()
 * through edit() to the function for that kind, which reads the row by its key, fills a form or
 * value struct, shows it, and after OK writes the row before telling the host to redraw. The
 * functions for new features return the values to their caller instead of storing them. Barrier,
 * inhomogeneity, test-point and particle forms are made at first use and then shared by both
 * paths, so whatever one use leaves in them is there for the next unless it is set again.
 */
#include "dialogs/FeaturePropertyEditing.h"

#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace quarn {

namespace {

// One error for every write that finds its row gone, so a caller can treat a vanished element
// alike whatever its kind.
QuarnError noCurrentRecord() { return QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record.")); }

// Checks the row count of an update that names its row by key: 0 means that the element no longer
// exists. The statement has already run by then, so an update that must be undone on failure needs
// a Transaction around it, as in writeTestPointRow.
void expectOneRow(int rows)
{
    if (rows != 1)
        throw noCurrentRecord();
}

// Read from the database at each call, so a changed unit setting reaches a form that is already
// loaded. A Model table without a row counts as true.
bool computeMeters(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT ComputeMeters FROM Model"));
    return q.next() ? q.toBool(0) : true;
}

// The unit of the basemap is a setting separate from the computing unit; testPointForm passes on
// both. Here too a missing Model row counts as true.
bool basemapMeters(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT BasemapMeters FROM Model"));
    return q.next() ? q.toBool(0) : true;
}

// The result is put into SQL text, because a table name cannot be bound as a value; it must
// therefore come from these literals alone. An enumerator added without its own case would end up
// at Domains.
QString tableName(NamedTable table)
{
    switch (table) {
    case NamedTable::FluxInspect: return QStringLiteral("FluxInspect");
    case NamedTable::Capzones: return QStringLiteral("Capzones");
    default: return QStringLiteral("Domains");
    }
}

// The conversion to 32 unsigned bits is modulo 2^32: a stored -1 is read as 4294967295
// (0xFFFFFFFF), not as an error. The writers widen the colour to qint64, so a value above
// 2147483647 is stored as a positive number.
DialogColor colorOf(const SqlQuery &q, int column) { return DialogColor(std::uint32_t(q.toInt(column))); }

} // namespace

// The column numbers follow the order of the SELECT list, so a column added in the middle shifts
// every number after it. readKeyedRow() must come before the first read: it takes the key and puts
// the query on its row. The other row loaders here work the same way.
BarrierRow loadBarrierRow(Database &db, std::int32_t pid)
{
    SqlQuery q(db, QStringLiteral("SELECT HydCond, Thickness, Porosity, BottomElevation, Closed, Label "
                                  "FROM NoFlowStrings WHERE PID = ?"));
    readKeyedRow(q, pid);
    BarrierRow r;
    r.HydCond = q.toDouble(0);
    r.Thickness = q.toDouble(1);
    r.Porosity = q.toDouble(2);
    r.BottomElevation = q.toDouble(3);
    r.Closed = std::int32_t(q.toInt(4));
    r.Label = q.toText(5);
    return r;
}

// The values are bound by position: their order must be that of the question marks, with the key
// last for the WHERE clause.
void writeBarrierRow(Database &db, std::int32_t pid, const BarrierRow &r)
{
    expectOneRow(db.execute(QStringLiteral("UPDATE NoFlowStrings SET HydCond = ?, Thickness = ?, Porosity = ?, "
                                           "BottomElevation = ?, Closed = ?, Label = ? WHERE PID = ?"),
                            {r.HydCond, r.Thickness, r.Porosity, r.BottomElevation, r.Closed, r.Label, pid}));
}

// The two scenario switches and the two scenario tags are separate columns: a switch is read as a
// bool, while its tag stays text even where it stands for a number.
InhomogeneityRow loadInhomogeneityRow(Database &db, std::int32_t pid)
{
    SqlQuery q(db, QStringLiteral("SELECT Label, ChangeK, HydCond, ChangeR, Recharge, ChangeP, Porosity, ChangeB, "
                                  "BottomElevation, AverageHead, ChangeA, chkScenarioHydCond, chkScenarioRecharge, "
                                  "ScenHydCond, ScenRecharge, Color FROM Inhomogeneities WHERE PID = ?"));
    readKeyedRow(q, pid);
    InhomogeneityRow r;
    r.Label = q.toText(0);
    r.ChangeK = q.toBool(1);
    r.HydCond = q.toDouble(2);
    r.ChangeR = q.toBool(3);
    r.Recharge = q.toDouble(4);
    r.ChangeP = q.toBool(5);
    r.Porosity = q.toDouble(6);
    r.ChangeB = q.toBool(7);
    r.BottomElevation = q.toDouble(8);
    r.AverageHead = q.toDouble(9);
    r.ChangeA = q.toBool(10);
    r.chkScenarioHydCond = q.toBool(11);
    r.chkScenarioRecharge = q.toBool(12);
    r.ScenHydCond = q.toText(13);
    r.ScenRecharge = q.toText(14);
    r.Color = colorOf(q, 15);
    return r;
}

// The columns stand in another order than in loadInhomogeneityRow, so neither list can be copied
// from the other. The switches are passed as int and are stored as 0 or 1.
void writeInhomogeneityRow(Database &db, std::int32_t pid, const InhomogeneityRow &r)
{
    expectOneRow(db.execute(
        QStringLiteral("UPDATE Inhomogeneities SET Label = ?, HydCond = ?, BottomElevation = ?, AverageHead = ?, "
                       "Recharge = ?, Porosity = ?, Color = ?, ChangeK = ?, ChangeR = ?, ChangeP = ?, ChangeB = ?, "
                       "ChangeA = ?, ScenHydCond = ?, ScenRecharge = ?, chkScenarioHydCond = ?, "
                       "chkScenarioRecharge = ? WHERE PID = ?"),
        {r.Label, r.HydCond, r.BottomElevation, r.AverageHead, r.Recharge, r.Porosity, qint64(r.Color),
         int(r.ChangeK), int(r.ChangeR), int(r.ChangeP), int(r.ChangeB), int(r.ChangeA), r.ScenHydCond,
         r.ScenRecharge, int(r.chkScenarioHydCond), int(r.chkScenarioRecharge), pid}));
}

// Columns 2 and 3 are the added recharge and then the evapotranspiration; writeLakeRow binds these
// two the other way round. Both are doubles, so a mix-up would compile and silently swap the
// values.
LakeRow loadLakeRow(Database &db, std::int32_t pid)
{
    SqlQuery q(db, QStringLiteral("SELECT Label, InterriorConductivity, AddedRechargeRate, Evapotranspiration, "
                                  "Resistance, Width, StageTableFilename, Color FROM Lakes WHERE PID = ?"));
    readKeyedRow(q, pid);
    LakeRow r;
    r.Label = q.toText(0);
    r.InterriorConductivity = q.toDouble(1);
    r.AddedRechargeRate = q.toDouble(2);
    r.Evapotranspiration = q.toDouble(3);
    r.Resistance = q.toDouble(4);
    r.Width = q.toDouble(5);
    r.StageTableFilename = q.toText(6);
    r.Color = colorOf(q, 7);
    return r;
}

void writeLakeRow(Database &db, std::int32_t pid, const LakeRow &r)
{
    // The field takes no empty text: no name is stored as one blank, as a new lake stores it.
    const QString stage = r.StageTableFilename.isEmpty() ? QStringLiteral(" ") : r.StageTableFilename;
    // The bound text is stage, not the row's own file name, so that an empty name reaches the
    // table as the blank.
    expectOneRow(db.execute(QStringLiteral("UPDATE Lakes SET Label = ?, InterriorConductivity = ?, "
                                           "Evapotranspiration = ?, AddedRechargeRate = ?, Resistance = ?, Width = ?, "
                                           "StageTableFilename = ?, Color = ? WHERE PID = ?"),
                            {r.Label, r.InterriorConductivity, r.Evapotranspiration, r.AddedRechargeRate,
                             r.Resistance, r.Width, stage, qint64(r.Color), pid}));
}

// The position is not in TestPoints but in the vertex with the same VID. The inner join gives no
// row when either of the two is missing, so a point without its vertex counts as a missing record.
TestPointRow loadTestPointRow(Database &db, std::int32_t vid)
{
    SqlQuery q(db, QStringLiteral("SELECT t.Label, t.Type, t.ObsHead, t.ObsStreamFlow, v.X, v.Y "
                                  "FROM TestPoints t JOIN Vertices v ON v.VID = t.VID WHERE t.VID = ?"));
    readKeyedRow(q, vid);
    TestPointRow r;
    r.Label = q.toText(0);
    r.Type = q.toText(1);
    r.ObsHead = q.toDouble(2);
    r.ObsStreamFlow = q.toDouble(3);
    r.X = q.toDouble(4);
    r.Y = q.toDouble(5);
    return r;
}

// Two tables change here, and the transaction keeps them together: if the vertex update finds no
// row, expectOneRow() throws before the commit and the new label and observations are dropped as
// well.
void writeTestPointRow(Database &db, std::int32_t vid, const TestPointRow &r)
{
    Transaction tx(db);
    expectOneRow(db.execute(QStringLiteral("UPDATE TestPoints SET Label = ?, ObsHead = ?, ObsStreamFlow = ?, Type = ? "
                                           "WHERE VID = ?"),
                            {r.Label, r.ObsHead, r.ObsStreamFlow, r.Type, vid}));
    expectOneRow(db.execute(QStringLiteral("UPDATE Vertices SET X = ?, Y = ? WHERE VID = ?"), {r.X, r.Y, vid}));
    // Must stay the last step: leaving the function without it gives up both updates.
    tx.commit();
}

// A particle is keyed by its vertex number, but unlike a test point it is read without its
// position, which this dialog does not edit.
ParticleRow loadParticleRow(Database &db, std::int32_t vid)
{
    SqlQuery q(db, QStringLiteral("SELECT SatdThick, Forward, Elevation FROM Particles WHERE VID = ?"));
    readKeyedRow(q, vid);
    ParticleRow r;
    r.SatdThick = std::int32_t(q.toInt(0));
    r.Forward = std::int32_t(q.toInt(1));
    r.Elevation = q.toDouble(2);
    return r;
}

// One statement changes the whole row, so no explicit transaction is needed here.
void writeParticleRow(Database &db, std::int32_t vid, const ParticleRow &r)
{
    expectOneRow(db.execute(QStringLiteral("UPDATE Particles SET SatdThick = ?, Forward = ?, Elevation = ? "
                                           "WHERE VID = ?"),
                            {r.SatdThick, r.Forward, r.Elevation, vid}));
}

// The stored type passes through labelTypeOf() before a dialog sees it; editTextLabel() does the
// same again on the way back to the table.
TextLabelRow loadTextLabelRow(Database &db, std::int64_t id)
{
    SqlQuery q(db, QStringLiteral("SELECT Text, FontName, FontSize, FontBold, FontItalic, LabelType "
                                  "FROM TextLabels WHERE rowid = ?"));
    readKeyedRow(q, qint64(id));
    TextLabelRow r;
    r.Text = q.toText(0);
    r.FontName = q.toText(1);
    r.FontSize = q.toDouble(2);
    r.FontBold = q.toBool(3);
    r.FontItalic = q.toBool(4);
    r.LabelType = labelTypeOf(std::int32_t(q.toInt(5)));
    return r;
}

// The font size may have a fraction in the dialog, but it is rounded to the nearest whole number
// for the table: 9.4 is stored as 9 and 10.5 as 11. The next load shows the rounded size.
void writeTextLabelRow(Database &db, std::int64_t id, const TextLabelRow &r)
{
    // The size field holds whole points.
    expectOneRow(db.execute(QStringLiteral("UPDATE TextLabels SET Text = ?, FontName = ?, FontSize = ?, FontBold = ?, "
                                           "FontItalic = ?, LabelType = ? WHERE rowid = ?"),
                            {r.Text, r.FontName, qRound(r.FontSize), int(r.FontBold), int(r.FontItalic),
                             r.LabelType, qint64(id)}));
}

// Only the table name is inserted into the text; the key is still bound as a value.
QString loadNamedLabel(Database &db, NamedTable table, std::int32_t pid)
{
    SqlQuery q(db, QStringLiteral("SELECT Label FROM %1 WHERE PID = ?").arg(tableName(table)));
    readKeyedRow(q, pid);
    return q.toText(0);
}

// Accepts one or more changed rows and fails only on none, so it is less strict than
// expectOneRow(). The label is bound, so quotes in it need no escaping.
void writeNamedLabel(Database &db, NamedTable table, std::int32_t pid, const QString &label)
{
    if (db.execute(QStringLiteral("UPDATE %1 SET Label = ? WHERE PID = ?").arg(tableName(table)), {label, pid}) < 1)
        throw noCurrentRecord();
}

// The result is filled by position: the label comes first and then the colour, as DomainRow
// declares them.
DomainRow loadDomainRow(Database &db, std::int32_t pid)
{
    SqlQuery q(db, QStringLiteral("SELECT Label, Color FROM Domains WHERE PID = ?"));
    readKeyedRow(q, pid);
    return DomainRow{q.toText(0), colorOf(q, 1)};
}

// Renames a domain together with the boundaries that are tied to it by label alone. Going from
// "North" to "South" turns "Far_Field_North" into "Far_Field_South" and "Model_North" into
// "Model_South". The caller must pass the label as it is stored, since the boundaries are found
// through it.
void relabelDomain(Database &db, std::int32_t pid, const QString &oldLabel, const DomainRow &row)
{
    Transaction tx(db);
    // With an unchanged label only the colour is written and the boundaries are not touched.
    // Inside the branch the row counts are not checked, because a domain without such boundaries
    // is no error. The row named by pid is left out there, as it gets its label from the update
    // below.
    if (row.Label != oldLabel) {
        // The boundaries carry the domain's label behind their prefix; the
        // comparison is exact, whatever characters the label holds.
        for (const QString &prefix : {QStringLiteral("Far_Field_"), QStringLiteral("Model_")})
            db.execute(QStringLiteral("UPDATE Domains SET Label = ? WHERE Label = ? AND PID <> ?"),
                       {prefix + row.Label, prefix + oldLabel, pid});
    }
    // This is the row that has to exist. If it is gone, the throw comes before the commit, and the
    // boundary names already changed above fall back to the old label.
    if (db.execute(QStringLiteral("UPDATE Domains SET Label = ?, Color = ? WHERE PID = ?"),
                   {row.Label, qint64(row.Color), pid})
        < 1)
        throw noCurrentRecord();
    tx.commit();
}

// The host and the dialogs are held by reference and must outlive this object. conductivityText
// may be empty; inhomogeneityDefaults() tests it before the call.
FeaturePropertyEditor::FeaturePropertyEditor(PropertyEditHost &host, FeatureDialogs &dialogs,
                                             std::function<QString()> conductivityText)
    : mHost(host), mDialogs(dialogs), mConductivityText(std::move(conductivityText))
{
}

FeaturePropertyEditor::~FeaturePropertyEditor() = default;

// The branches capture this object, so it has to stay alive as long as the property editor may
// call them. A kind added to this list also needs its case in edit(), or selecting it would do
// nothing.
void FeaturePropertyEditor::install(ElementPropertyEditor &editor)
{
    for (const SelectedKind kind :
         {SelectedKind::Barrier, SelectedKind::UniformFlow, SelectedKind::Inhomogeneity, SelectedKind::Lake,
          SelectedKind::TestPoint, SelectedKind::Particle, SelectedKind::FluxInspectionLine,
          SelectedKind::ProtectionArea, SelectedKind::TextLabel, SelectedKind::Domain})
        editor.setBranch(kind, [this](Database &db, const SelectedElement &selected) { edit(db, selected); });
}

// Chooses both the function and the key: features with a row of their own under a PID pass pid,
// points pass vid, and the uniform flow passes none because it belongs to the model. A kind
// without a case is ignored without a message.
void FeaturePropertyEditor::edit(Database &db, const SelectedElement &selected)
{
    switch (SelectedKind(selected.kind)) {
    case SelectedKind::Barrier: editBarrier(db, selected.pid); break;
    case SelectedKind::UniformFlow: editUniformFlow(db); break;
    case SelectedKind::Inhomogeneity: editInhomogeneity(db, selected.pid); break;
    case SelectedKind::Lake: editLake(db, selected.pid); break;
    case SelectedKind::TestPoint: editTestPoint(db, selected.vid); break;
    case SelectedKind::Particle: editParticle(db, selected.vid); break;
    case SelectedKind::FluxInspectionLine:
    case SelectedKind::ProtectionArea: editNamed(db, SelectedKind(selected.kind), selected.pid); break;
    // For a text label the vid member carries the rowid of its row, not a vertex number.
    case SelectedKind::TextLabel: editTextLabel(db, selected.vid); break;
    case SelectedKind::Domain: editDomain(db, selected.pid); break;
    default: break;
    }
}

// The dialogs of these kinds stay loaded while the program runs: their
// values outlive the project (only the well and line-sink dialogs go with it).
void FeaturePropertyEditor::closeAll() {}

// The barrier is not stored here: the caller gets the confirmed values, or nullopt when the dialog
// ends without OK.
std::optional<NoFlowProperties> FeaturePropertyEditor::newBarrierDialog(Database &db, const NoFlowProperties &preset)
{
    // A new barrier starts from the dialog's values, its label, the bottom
    // elevation of the preset and the switches as the dialog last held them
    // (after an edit, those of the barrier edited).
    BarrierDialogForm &form = barrierForm(db);
    form.setLabel(preset.Label);
    form.init();
    form.setText(BarrierBottom, boxText(preset.BottomElevation));
    // An open barrier has no inside or outside to ignore. Without this, switches left set by a
    // closed barrier edited earlier would carry over to the new one.
    if (!form.values().closedDomain) {
        form.setIgnoreInside(false);
        form.setIgnoreOutside(false);
    }
    // A new barrier has no label of its own yet: every stored one is taken.
    if (mDialogs.showBarrier(form, {QString(), featureLabelLookup(db, FeatureTable::NoFlowStrings)})
        != ElementDialogResult::Ok)
        return std::nullopt;
    // The single Closed code is split into three flags: 0 is open, and any other value is closed.
    // A code of 2 gives ClosedDomain 1, IgnoreInside 1 and IgnoreOutside 0; a code of 3 sets
    // IgnoreOutside instead. The two ignore flags are thus never both set.
    const BarrierRow got = form.gets();
    NoFlowProperties p;
    p.Label = got.Label;
    p.HydCond = got.HydCond;
    p.Thickness = got.Thickness;
    p.Porosity = got.Porosity;
    p.BottomElevation = got.BottomElevation;
    p.ClosedDomain = got.Closed != 0 ? 1 : 0;
    p.IgnoreInside = got.Closed == 2 ? 1 : 0;
    p.IgnoreOutside = got.Closed == 3 ? 1 : 0;
    return p;
}

// The dialog works on a copy of the remembered values, with only the text taken from the preset.
std::optional<TextLabelProperties> FeaturePropertyEditor::newTextLabelDialog(const TextLabelProperties &preset)
{
    // A new label starts with the font and type of the dialog's last use,
    // whether that placed a label or edited one.
    TextLabelRow values = mTextLabel;
    values.Text = preset.Text;
    const ElementDialogResult result = mDialogs.showTextLabel(values);
    // Runs before the result is tested, so font and type are remembered after Cancel too.
    keepTextLabelDialog(values);
    if (result != ElementDialogResult::Ok)
        return std::nullopt;
    TextLabelProperties p;
    p.Text = values.Text;
    p.FntName = values.FontName;
    p.FntSize = values.FontSize;
    p.FntBold = values.FontBold;
    p.FntItalic = values.FontItalic;
    p.LabelType = values.LabelType;
    return p;
}

// Shared by placing and editing a text label. The text itself is left out, since
// newTextLabelDialog() takes it from its preset.
void FeaturePropertyEditor::keepTextLabelDialog(const TextLabelRow &shown)
{
    mTextLabel.FontName = shown.FontName;
    mTextLabel.FontSize = shown.FontSize;
    mTextLabel.FontBold = shown.FontBold;
    mTextLabel.FontItalic = shown.FontItalic;
    mTextLabel.LabelType = labelTypeOf(shown.LabelType);
}

// Makes the form at first use and afterwards only refreshes its unit, so the entries of the last
// use survive. The form is not replaced later, and the reference holds as long as this object
// lives.
BarrierDialogForm &FeaturePropertyEditor::barrierForm(Database &db)
{
    if (!mBarrier)
        mBarrier = std::make_unique<BarrierDialogForm>(computeMeters(db));
    else
        mBarrier->setComputeMeters(computeMeters(db));
    return *mBarrier;
}

// Gathers the model-wide values as they stand now. Without a conductivity callback, hydCond keeps
// its initial value.
InhomogeneityDefaults FeaturePropertyEditor::inhomogeneityDefaults() const
{
    InhomogeneityDefaults d;
    if (mConductivityText)
        d.hydCond = mConductivityText();
    d.base = mHost.aquiferBaseText();
    // The host gives base and thickness as box texts, so the top is worked out in numbers and
    // turned back into text: a base of 100 and a thickness of 50 give a top of 150.
    d.top = boxText(boxValue(d.base) + boxValue(mHost.aquiferThicknessText()));
    return d;
}

// Both the unit and the model-wide values are renewed on every use, because the model settings may
// have changed since the form was made.
InhomogeneityDialogForm &FeaturePropertyEditor::inhomogeneityForm(Database &db)
{
    if (!mInhomogeneity) {
        mInhomogeneity = std::make_unique<InhomogeneityDialogForm>(computeMeters(db), inhomogeneityDefaults());
    } else {
        mInhomogeneity->setComputeMeters(computeMeters(db));
        mInhomogeneity->setDefaults(inhomogeneityDefaults());
    }
    return *mInhomogeneity;
}

// Needs both units, and both are read again at each use.
TestPointDialogForm &FeaturePropertyEditor::testPointForm(Database &db)
{
    if (!mTestPoint)
        mTestPoint = std::make_unique<TestPointDialogForm>(computeMeters(db), basemapMeters(db));
    else
        mTestPoint->setUnits(computeMeters(db), basemapMeters(db));
    return *mTestPoint;
}

// Takes no database, as this form depends on no unit setting. Its three users set the count,
// thickness, direction and elevation each time, so nothing from an earlier use shows through.
ParticleDialogForm &FeaturePropertyEditor::particleForm()
{
    if (!mParticle)
        mParticle = std::make_unique<ParticleDialogForm>();
    return *mParticle;
}

// The row is read before the form is touched, so a missing barrier throws and leaves the form as
// it was.
void FeaturePropertyEditor::editBarrier(Database &db, std::int32_t pid)
{
    const BarrierRow stored = loadBarrierRow(db, pid);
    BarrierDialogForm &form = barrierForm(db);
    form.init();
    form.load(stored);
    // The stored label goes along as the barrier's own, so that keeping it is not taken for a
    // duplicate.
    if (mDialogs.showBarrier(form, {stored.Label, featureLabelLookup(db, FeatureTable::NoFlowStrings)})
        != ElementDialogResult::Ok)
        return;
    writeBarrierRow(db, pid, form.gets());
    mHost.redrawMap();
    // The form reports whether the solution is affected. This is asked only after the row has been
    // written, so a failed write leaves the solution alone.
    if (form.invalidate())
        mHost.invalidateSolution();
}

void FeaturePropertyEditor::editInhomogeneity(Database &db, std::int32_t pid)
{
    const InhomogeneityRow stored = loadInhomogeneityRow(db, pid);
    InhomogeneityDialogForm &form = inhomogeneityForm(db);
    form.init();
    form.load(stored);
    form.init();
    if (mDialogs.showInhomogeneity(form, {stored.Label, featureLabelLookup(db, FeatureTable::Inhomogeneities)})
        != ElementDialogResult::Ok) {
        // The hidden dialog keeps this inhomogeneity's stored values, not the cancelled entries.
        form.load(stored);
        return;
    }
    // Reached only after OK. The form keeps the written values, and the next new inhomogeneity
    // starts from them.
    writeInhomogeneityRow(db, pid, form.gets());
    mHost.redrawMap();
    if (form.invalidate())
        mHost.invalidateSolution();
}

// The values are local and built from the row each time, so a cancelled lake edit leaves nothing
// behind for the next one.
void FeaturePropertyEditor::editLake(Database &db, std::int32_t pid)
{
    LakeDialogValues values = lakeValuesOf(loadLakeRow(db, pid));
    if (mDialogs.showLake(values, computeMeters(db)) != ElementDialogResult::Ok)
        return;
    writeLakeRow(db, pid, lakeRowOf(values));
    mHost.redrawMap();
    // The lake dialog keeps no change flag: every OK offers to drop the solution.
    mHost.invalidateSolution();
}

// Handles two kinds that differ only in table, caption and help topic, all chosen by one flag. Any
// kind other than a flux-inspection line is treated as a protection area, so edit() must send no
// others here.
void FeaturePropertyEditor::editNamed(Database &db, SelectedKind kind, std::int32_t pid)
{
    const bool line = kind == SelectedKind::FluxInspectionLine;
    const NamedTable table = line ? NamedTable::FluxInspect : NamedTable::Capzones;
    NamedFeatureValues values;
    values.caption = line ? QStringLiteral("Flux Inspection Line Properties") : QStringLiteral("Capzone Properties");
    values.label = loadNamedLabel(db, table, pid);
    values.helpTopic = line ? 10583 : 120015;
    NamedFeatureCheckContext context{values.label, {featureLabelLookup(db, FeatureTable::FluxInspect)}};
    if (mDialogs.showNamedFeature(values, context) != ElementDialogResult::Ok)
        return;
    writeNamedLabel(db, table, pid, values.label);
    mHost.redrawMap();
}

// The Domains table holds domains and their boundaries alike; the label decides which of them this
// row is, and with it the caption and what may be edited.
void FeaturePropertyEditor::editDomain(Database &db, std::int32_t pid)
{
    const DomainRow stored = loadDomainRow(db, pid);
    const DomainRowKind rowKind = domainRowKindOf(stored.Label);
    NamedFeatureValues values;
    values.caption = domainCaption(rowKind);
    values.label = stored.Label;
    values.color = stored.Color;
    // A boundary's label is made from its domain's label and would lose that tie if edited by
    // itself. For a boundary only the colour can change, and with its label unchanged
    // relabelDomain() renames nothing else.
    values.labelEditable = rowKind == DomainRowKind::Domain;
    values.helpTopic = 11003;
    // A domain's label also names its boundaries: it must stay unique among the domains.
    NamedFeatureCheckContext context{stored.Label,
                                     {featureLabelLookup(db, FeatureTable::FluxInspect),
                                      featureLabelLookup(db, FeatureTable::Domains)}};
    if (mDialogs.showNamedFeature(values, context) != ElementDialogResult::Ok)
        return;
    relabelDomain(db, pid, stored.Label, DomainRow{values.label, values.color});
    mHost.redrawMap();
}

std::optional<TestPointProperties> FeaturePropertyEditor::newTestPointDialog(Database &db,
                                                                           const TestPointProperties &preset)
{
    TestPointDialogForm &form = testPointForm(db);
    // The row is filled by position: label, type, the two observations, then X and Y. Neighbouring
    // values of the same type could be swapped without a compile error.
    form.load(TestPointRow{preset.Label, preset.TType, preset.ObsHead, preset.ObsStreamFlow, preset.X, preset.Y});
    if (mDialogs.showTestPoint(form, {QString(), featureLabelLookup(db, FeatureTable::TestPoints)})
        != ElementDialogResult::Ok)
        return std::nullopt;
    const TestPointRow got = form.gets();
    TestPointProperties p;
    p.Label = got.Label;
    p.X = got.X;
    p.Y = got.Y;
    p.ObsHead = got.ObsHead;
    p.ObsStreamFlow = got.ObsStreamFlow;
    p.TType = got.Type;
    return p;
}

// Position and observations are saved together by writeTestPointRow(), so a failed write reaches
// neither the message nor the redraw.
void FeaturePropertyEditor::editTestPoint(Database &db, std::int32_t vid)
{
    const TestPointRow stored = loadTestPointRow(db, vid);
    TestPointDialogForm &form = testPointForm(db);
    form.load(stored);
    if (mDialogs.showTestPoint(form, {stored.Label, featureLabelLookup(db, FeatureTable::TestPoints)})
        != ElementDialogResult::Ok)
        return;
    writeTestPointRow(db, vid, form.gets());
    // The notice is given only when there is a solution whose results the change could concern;
    // the solution itself is not dropped.
    if (mHost.validSolution())
        mHost.prompter().message(testPointChangedText(), MsgButtons::Ok, MsgIcon::Information,
                                 testPointChangedTitle());
    mHost.redrawMap();
}

std::optional<ParticleProperties> FeaturePropertyEditor::newParticleDialog(const ParticleProperties &last,
                                                                         const QString &countText)
{
    ParticleDialogForm &form = particleForm();
    form.setCount(countText, false);
    form.setSatdThick(last.SatdThick);
    form.setForward(last.Forward);
    form.setElevation(last.Elevation);
    if (mDialogs.showParticle(form) != ElementDialogResult::Ok)
        return std::nullopt;
    const ParticleRow got = form.gets();
    // Forward comes before SatdThick here, the reverse of the column order in loadParticleRow.
    return ParticleProperties{got.Forward, got.SatdThick, got.Elevation};
}

// Uses the same form as a single particle, with the count box open for entry.
std::optional<ParticleGridEntry> FeaturePropertyEditor::newParticleGridDialog(const ParticleGridEntry &preset)
{
    ParticleDialogForm &form = particleForm();
    form.setCount(preset.count, true);
    form.setSatdThick(preset.options.SatdThick);
    form.setForward(preset.options.Forward);
    form.setElevation(preset.options.Elevation);
    if (mDialogs.showParticle(form) != ElementDialogResult::Ok)
        return std::nullopt;
    const ParticleRow got = form.gets();
    // The count is returned as the text in the box, taken from form.values(), while the start
    // options come from gets().
    return ParticleGridEntry{ParticleProperties{got.Forward, got.SatdThick, got.Elevation}, form.values().count};
}

std::optional<InhomogeneityProperties> FeaturePropertyEditor::newInhomogeneityDialog(
    Database &db, const InhomogeneityProperties &preset)
{
    // Only the label, the tags, their switches and the colour are set: the
    // values and change switches are what the dialog holds (the model's at its
    // first use, after an edit those of the inhomogeneity edited).
    InhomogeneityDialogForm &form = inhomogeneityForm(db);
    form.setLabel(preset.Label);
    form.setTag(InhoTagHydCond, preset.Scenario_HydCond);
    form.setTag(InhoTagRecharge, preset.Scenario_Recharge);
    form.setScenario(InhoTagHydCond, preset.chkScenarioHydCond);
    form.setScenario(InhoTagRecharge, preset.chkScenarioRecharge);
    form.setColor(preset.color);
    form.init();
    // A new inhomogeneity has no label of its own yet: every stored one is taken.
    if (mDialogs.showInhomogeneity(form, {QString(), featureLabelLookup(db, FeatureTable::Inhomogeneities)})
        != ElementDialogResult::Ok)
        return std::nullopt;
    const InhomogeneityRow got = form.gets();
    // Starting from the preset keeps whatever members the dialog does not deal with; those listed
    // below are then replaced by the confirmed values.
    InhomogeneityProperties p = preset;
    p.Label = got.Label;
    p.ChangeK = got.ChangeK;
    p.ChangeR = got.ChangeR;
    p.ChangeP = got.ChangeP;
    p.ChangeB = got.ChangeB;
    p.ChangeA = got.ChangeA;
    p.HydCond = got.HydCond;
    p.Recharge = got.Recharge;
    p.Porosity = got.Porosity;
    p.BottomElevation = got.BottomElevation;
    p.AverageHead = got.AverageHead;
    p.chkScenarioHydCond = got.chkScenarioHydCond;
    p.chkScenarioRecharge = got.chkScenarioRecharge;
    p.Scenario_HydCond = got.ScenHydCond;
    p.Scenario_Recharge = got.ScenRecharge;
    p.color = got.Color;
    return p;
}

// The stored record supplies what the dialog needs besides the three flow values, and these are
// then replaced by those of the caller. The result goes back to the caller and is not written.
std::optional<UniformFlowValues> FeaturePropertyEditor::newUniformFlowDialog(Database &db,
                                                                             const UniformFlowValues &stored)
{
    UniformFlowStored shown = loadUniformFlow(db);
    shown.head = stored.Head;
    shown.gradient = stored.Gradient;
    shown.orientation = stored.Orientation;
    UniformFlowDialogValues values = uniformFlowValuesOf(shown);
    // A callback rather than a number: it loads the base again whenever the dialog asks. It refers
    // to db and is meant for the duration of this dialog only.
    const auto aquiferBase = [&db] { return loadUniformFlow(db).aquiferBase; };
    if (mDialogs.showUniformFlow(values, aquiferBase) != ElementDialogResult::Ok)
        return std::nullopt;
    return UniformFlowValues{uniformFlowNumber(values, UniformHead), uniformFlowNumber(values, UniformGradient),
                             uniformFlowNumber(values, UniformOrientation)};
}

void FeaturePropertyEditor::editParticle(Database &db, std::int32_t vid)
{
    const ParticleRow stored = loadParticleRow(db, vid);
    ParticleDialogForm &form = particleForm();
    // An edit always concerns one existing particle, so the count is fixed at 1 and its box is
    // off.
    form.setCount(QStringLiteral("1"), false);
    form.setSatdThick(stored.SatdThick);
    form.setForward(stored.Forward);
    form.setElevation(stored.Elevation);
    if (mDialogs.showParticle(form) != ElementDialogResult::Ok)
        return;
    writeParticleRow(db, vid, form.gets());
    // Only the tracing changed: the heads stay valid, the pathlines do not.
    if (mHost.validSolution())
        mHost.setPathsOutOfDate();
    mHost.redrawMap();
}

// The values are shown and changed in a local copy; the row itself is written only after OK.
void FeaturePropertyEditor::editTextLabel(Database &db, std::int64_t id)
{
    TextLabelRow values = loadTextLabelRow(db, id);
    const ElementDialogResult result = mDialogs.showTextLabel(values);
    // As for a new label, this comes before the test of the result, so even a cancelled edit sets
    // the font and type that the next new label starts with.
    keepTextLabelDialog(values);
    if (result != ElementDialogResult::Ok)
        return;
    values.LabelType = labelTypeOf(values.LabelType);
    writeTextLabelRow(db, id, values);
    mHost.redrawMap();
}

// The uniform flow is one set of values for the model, so there is no key to look up. Unlike the
// other edits here, leaving without OK is answered with a message that nothing was changed.
void FeaturePropertyEditor::editUniformFlow(Database &db)
{
    UniformFlowDialogValues values = uniformFlowValuesOf(loadUniformFlow(db));
    const auto aquiferBase = [&db] { return loadUniformFlow(db).aquiferBase; };
    if (mDialogs.showUniformFlow(values, aquiferBase) != ElementDialogResult::Ok) {
        mHost.prompter().message(uniformFlowNoChangeText(), MsgButtons::Ok, MsgIcon::Information,
                                 uniformFlowNoChangeTitle());
        return;
    }
    writeUniformFlow(db, uniformFlowNumber(values, UniformHead), uniformFlowNumber(values, UniformGradient),
                     uniformFlowNumber(values, UniformOrientation));
    // As a placement does: the redraw, View > Elements on, then the question.
    mHost.redrawMap();
    mHost.showElementsLayer();
    mHost.invalidateSolution();
}

} // namespace quarn
