/*
 * Raises a project database from schema version 100 to 123, one version at a time. runUpgradeSteps
 * compares the caller's `version` with the step numbers in turn, runs the step that matches and
 * moves `version` on, so a database enters at its own version and passes through the steps after
 * it. The steps change fields, tables or stored values; some read old values before they delete
 * the field that held them. The step functions begin no transaction, so undoing a half-finished
 * step is left to the caller.
 */
#include "db/maintenance/UpgradeSteps.h"

#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/ProjectSchema.h"

#include <QLocale>

#include <cmath>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

FieldDef fd(const char *name, FieldType type, bool required, const QVariant &defaultValue = QVariant(),
            int size = 0)
{
    FieldDef f;
    f.name = s(name);
    f.type = type;
    f.size = size;
    f.required = required;
    f.defaultValue = defaultValue;
    return f;
}

QVariant none() { return QVariant(s("__NONE__")); }

QuarnError noCurrentRecord() { return QuarnError(dberr::NoCurrentRecord, s("No current record.")); }

// The rowid of the first row of `table`; the classic steps edited "the current
// (first) row" without testing that there was one, which fails with 3021.
qint64 firstRow(Database &db, const QString &table)
{
    // min() over an empty table gives one row holding Null, not an empty result, so the Null test
    // catches the missing row.
    const QVariant id = db.scalar(QStringLiteral("SELECT min(rowid) FROM \"%1\"").arg(table));
    if (id.isNull())
        throw noCurrentRecord();
    return id.toLongLong();
}

// Puts `assignments` into the statement as it stands and binds `params` to its question marks in
// order. The rowid is appended last because the WHERE clause holds the last mark. Further rows of
// the table are left alone, and an empty table throws.
void updateFirstRow(Database &db, const QString &table, const QString &assignments, const QVariantList &params = {})
{
    const qint64 id = firstRow(db, table);
    QVariantList all = params;
    all << id;
    db.execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(table, assignments), all);
}

// A tag is a scenario name: neither Null nor "__NONE__".
QString hasTag(const char *field)
{
    // Null <> '__NONE__' is Null in SQL, so the first test makes the result a plain false for Null
    // fields. An empty text counts as a tag here, unlike in flaggedTag.
    return QStringLiteral("(%1 IS NOT NULL AND %1 <> '__NONE__')").arg(QLatin1String(field));
}

// Rounds half away from zero; the rounded value must fit a 16-bit Integer
// field (-32767.6 rounds to -32768, which fits).
qint64 roundToInteger(double value)
{
    // Checked first because std::llround has no defined result for values outside its range,
    // infinities or NaN.
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        throw QuarnError(dberr::Overflow, overflowMessage());
    const qint64 rounded = std::llround(value);
    // 32767.4 gives 32767 and passes; 32767.5 gives 32768 and throws Overflow.
    if (rounded < -32768 || rounded > 32767)
        throw QuarnError(dberr::Overflow, overflowMessage());
    return rounded;
}

void step100(Database &db)
{
    // The default is the version reached after step 122. No statement here writes the field of a
    // stored row; progress is kept in the `version` of runUpgradeSteps.
    db.appendField(s("Project"), fd("ProjectVersion", FieldType::Long, true, 123));
}

void step101(Database &db)
{
    // The pattern of many later steps: append the field with its default, then write a value into
    // the rows already stored.
    db.appendField(s("LinesinkStrings"), fd("ScenFluxName", FieldType::Text, true, none()));
    db.execute(s("UPDATE LinesinkStrings SET ScenFluxName = '__NONE__'"));
}

void step102(Database &db, const std::function<void()> &pleaseNote)
{
    db.appendField(s("Model"), fd("SOLVERX0", FieldType::Double, true, -100));
    db.appendField(s("Model"), fd("SOLVERY0", FieldType::Double, true, -100));
    db.execute(s("UPDATE Model SET SOLVERX0 = -100, SOLVERY0 = -100"));
    pleaseNote();
}

void step103(Database &db, const std::function<void()> &pleaseNote)
{
    const QString ls = s("LinesinkStrings");
    db.appendField(ls, fd("Gallery", FieldType::Long, true, 0));
    db.appendField(ls, fd("TotalDischarge", FieldType::Double, true, 0));
    db.appendField(ls, fd("InletStream", FieldType::Long, true, 0));
    db.appendField(ls, fd("OutletStream", FieldType::Long, true, 0));
    db.appendField(ls, fd("OutletTable", FieldType::Text, true));
    db.appendField(ls, fd("Lake", FieldType::Long, true, 0));
    // Takes the table from the current schema. A later step that added a field to Lakes would find
    // it there already, so such a change calls for a layout written out in this step, as step 108
    // does for Domains.
    db.createTable(projectTableDef(s("Lakes")));
    db.appendField(s("Model"), fd("OuterIterations", FieldType::Long, true, 0));
    db.appendField(s("Model"), fd("FastSolution", FieldType::Boolean, true, false));
    db.appendField(s("Model"), fd("OuterIterationsFlag", FieldType::Boolean, true, false));
    db.execute(s("UPDATE Model SET OuterIterations = 0, OuterIterationsFlag = 0, FastSolution = 0"));
    db.appendField(s("LSResults"), fd("TotalDischarge", FieldType::Double, true, 0));
    db.execute(s("UPDATE LinesinkStrings SET Gallery = 0, Lake = 0, TotalDischarge = 0, InletStream = 0, "
                 "OutletStream = 0, OutletTable = '__NONE__'"));
    db.execute(s("UPDATE LSResults SET TotalDischarge = 0"));
    pleaseNote();
}

void step104(Database &db)
{
    db.appendField(s("LinesinkStrings"), fd("Precipitation", FieldType::Double, true, 0));
    db.appendField(s("LinesinkStrings"), fd("Evapotranspiration", FieldType::Double, true, 0));
    db.execute(s("UPDATE LinesinkStrings SET Precipitation = 0, Evapotranspiration = 0"));
    db.appendField(s("Model"), fd("LocalSeaLevel", FieldType::Double, true, 0));
    db.appendField(s("Model"), fd("FreshWSpecGravity", FieldType::Double, true, 1));
    db.appendField(s("Model"), fd("SaltWSpecGravity", FieldType::Double, true, 1.035));
    db.execute(s("UPDATE Model SET LocalSeaLevel = 0, FreshWSpecGravity = 1, SaltWSpecGravity = 1.035"));
}

void step105(Database &db)
{
    db.appendField(s("Model"), fd("AddASaltWaterInterface", FieldType::Integer, true, 0));
    db.execute(s("UPDATE Model SET AddASaltWaterInterface = 0, FreshWSpecGravity = 1, SaltWSpecGravity = 1.035"));
}

void step106(Database &db)
{
    // Result rows already stored keep no value in LinkedTo.
    db.appendField(s("LSResults"), fd("LinkedTo", FieldType::Text, true, none()));
    db.appendField(s("Model"), fd("ViewErrorLog", FieldType::Integer, true, 1));
    db.appendField(s("Model"), fd("ViewMessageLog", FieldType::Integer, true, 1));
    // From here on the upgrade needs a Model row: the steps before use plain UPDATEs, which pass
    // over an empty table, while this one throws NoCurrentRecord.
    updateFirstRow(db, s("Model"), s("ViewErrorLog = 1, ViewMessageLog = 1"));
}

void step107(Database &db)
{
    db.appendField(s("LSResults"), fd("SearchType", FieldType::Text, true, s("Unassigned")));
    // SQLite matches field names without regard to case, so FarField in the statement below is
    // this field. Resistance, Depth and Width of 0 give 1; a Width of 5 gives 0.
    db.appendField(s("LinesinkStrings"), fd("Farfield", FieldType::Long, true, 0));
    // A comparison with Null is not true, so a string missing any of the three gets 0.
    db.execute(s("UPDATE LinesinkStrings SET FarField = CASE WHEN Resistance = 0 AND Depth = 0 AND Width = 0 "
                 "THEN 1 ELSE 0 END"));
}

// The block for version 110 in OldVersionDatabase.cpp repeats these nine names in this order and
// has to change with them.
const char *const kStep108Results[] = {"XC", "YC", "AverageStrength", "FirstVertexStrength", "ParCenterStrength",
                                       "RealNodeExtrStrength", "ImagNodeExtrStrength", "RealOuterExtrStrength",
                                       "Tfac"};

void step108(Database &db)
{
    db.appendField(s("Model"), fd("StoreMatrixOnDisk", FieldType::Integer, true, 0));
    for (const char *table : {"INResults", "NFResults"}) {
        for (const char *field : {"VertexStrength", "CenterStrength", "X2", "Y2"})
            db.deleteField(s(table), s(field));
        for (const char *field : kStep108Results)
            db.appendField(s(table), fd(field, FieldType::Double, true, 0));
    }
    // Stored models get 1 although the field's default is 0, so upgraded rows do not simply hold
    // the default.
    db.execute(s("UPDATE Model SET StoreMatrixOnDisk = 1"));
    // Written out instead of taken from the current schema, because step 109 appends two more
    // fields and would collide with them.
    TableDef domains;
    domains.name = s("Domains");
    domains.indexes = {IndexDef{s("PID"), {s("PID")}, true, true}};
    domains.fields = {fd("PID", FieldType::Long, true, 0), fd("Label", FieldType::Text, true, QVariant(), 32),
                      fd("Color", FieldType::Long, true, 0)};
    db.createTable(domains);
}

void step109(Database &db)
{
    db.appendField(s("Domains"), fd("FarFieldBoundary", FieldType::Boolean, true, false));
    db.appendField(s("Domains"), fd("NearFieldHU", FieldType::Boolean, true, true));
}

// The result tables as step 110 rebuilds them.
TableDef step110Table(const char *name)
{
    // A name other than INResults gets the NFResults layout. The first three and last three number
    // fields of INResults are not Required; those of NFResults all are.
    TableDef t;
    t.name = s(name);
    const bool in = t.name == QLatin1String("INResults");
    t.fields = {fd("Label", FieldType::Text, true), fd("QuarnLabel", FieldType::Text, true)};
    if (in) {
        for (const char *f : {"Conductivity", "BottomElev", "ExtractRate"})
            t.fields << fd(f, FieldType::Double, false, 0);
        for (const char *f : {"Porosity", "DomainArea", "AvgPotJump", "X1", "Y1", "XC", "YC", "StrPotJumpNode",
                              "ParabStrPotJump", "RealStrExtrNode", "ImagStrExtrNode", "RealStrExtrCntr"})
            t.fields << fd(f, FieldType::Double, true, 0);
        for (const char *f : {"Tfac", "DeltaPNode", "DeltaPCntr"})
            t.fields << fd(f, FieldType::Double, false, 0);
    } else {
        for (const char *f : {"Conductivity", "Width", "Porosity", "WallBottomElev", "X1", "Y1", "XC", "YC",
                              "StrPotJumpNode", "ParabStrPotJump", "DeltaFlowCntr", "DeltaFlowNode"})
            t.fields << fd(f, FieldType::Double, true, 0);
    }
    return t;
}

void step110(Database &db)
{
    // Every field of the two result tables goes; the layer cannot hold a table
    // without fields, so the tables are rebuilt.  Their old rows are stale
    // results and are not kept.
    for (const char *table : {"INResults", "NFResults"}) {
        db.deleteTable(s(table));
        db.createTable(step110Table(table));
    }
}

void step111(Database &db)
{
    // 1. The uniform-flow reference point becomes a vertex.
    const QVariant modelRow = db.scalar(s("SELECT min(rowid) FROM Model"));
    if (!modelRow.isNull()) {
        Recordset model = db.openRecordset(s("SELECT UNIFLOWRefX, UNIFLOWRefY FROM Model WHERE rowid = ?"), {modelRow});
        const double x = model.value(0).toDouble();
        const double y = model.value(1).toDouble();
        model.close();
        // A point counts when both coordinates are non-zero; Null reads as 0, so (Null, 250) and
        // (0, 250) add no vertex.
        if (x != 0.0 && y != 0.0) {
            const QVariant last = db.scalar(s("SELECT VID FROM Vertices ORDER BY VID DESC LIMIT 1"));
            if (last.isNull())
                throw noCurrentRecord();
            // The new VID follows the highest one, 57 giving 58. Widening to 64 bits before the
            // addition keeps 2147483647 + 1 from overflowing.
            db.execute(s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -10, 0, ?, ?)"),
                       {qint64(last.toInt()) + 1, x, y});
        }
    }

    // 2. The old flags, by row order; only a stored 1 counts as set.
    struct OldFlags
    {
        bool k;
        bool b;
    };
    // Read before part 3 deletes the fields, and kept in memory because the table no longer holds
    // the old values afterwards.
    QList<OldFlags> old;
    {
        Recordset rows = db.openRecordset(s("SELECT ChangeK, ChangeB FROM Inhomogeneities ORDER BY rowid"));
        for (; !rows.isEof(); rows.moveNext()) {
            const QVariant k = rows.value(0);
            const QVariant b = rows.value(1);
            old << OldFlags{!k.isNull() && k.toDouble() == 1.0, !b.isNull() && b.toDouble() == 1.0};
        }
    }

    // 3. The flag fields.
    const QString inh = s("Inhomogeneities");
    // Deleted and appended again under the same names, which is how the fields turn from numbers
    // into Booleans.
    db.deleteField(inh, s("ChangeK"));
    db.deleteField(inh, s("ChangeB"));
    for (const char *f : {"ChangeK", "ChangeR", "ChangeP", "ChangeB", "ChangeA"})
        db.appendField(inh, fd(f, FieldType::Boolean, true, false));

    // 4. Their values; the rebuilt table keeps the rows in the same order.
    if (!old.isEmpty()) {
        const qint64 id = firstRow(db, s("Model"));
        Recordset model = db.openRecordset(s("SELECT AQBase, AQThickness FROM Model WHERE rowid = ?"), {id});
        const double base = model.value(0).toDouble();
        bool ok = false;
        // The thickness is read as text and converted with the C locale, so the decimal point does
        // not depend on the user's settings. Null or empty text fails the conversion and ends the
        // step with error 13.
        const double thickness = QLocale::c().toDouble(model.value(1).toString().trimmed(), &ok);
        model.close();
        if (!ok)
            throw QuarnError(13, s("Type mismatch"));
        const double top = base + thickness;

        Recordset rows = db.openRecordset(
            s("SELECT rowid, Recharge, Porosity, AverageHead FROM Inhomogeneities ORDER BY rowid"));
        int k = 0;
        // k pairs the row with its old flags: both queries order by rowid, so the fifth row meets
        // old[4].
        for (; !rows.isEof() && k < old.size(); rows.moveNext(), ++k) {
            const qint64 rowid = rows.value(0).toLongLong();
            const QVariant recharge = rows.value(1);
            const QVariant porosity = rows.value(2);
            const QVariant average = rows.value(3);
            // False for a stored 0 only; Null counts as changed. Porosity works the same way with
            // 0.2.
            const bool changeR = !(!recharge.isNull() && recharge.toDouble() == 0.0);
            const bool changeP = !(!porosity.isNull() && porosity.toDouble() == 0.2);
            const double avg = average.toDouble();
            // With base 100 and thickness 25, top is 125. An average of -9999 is stored as 125
            // with ChangeA off, 125 stays with ChangeA off, and 110 stays with ChangeA on. Null
            // stays Null, also with ChangeA on.
            const bool noEstimate = !average.isNull() && (avg == -9999.0 || avg == top);
            const QVariant newAverage = (!average.isNull() && avg == -9999.0) ? QVariant(top) : average;
            db.execute(s("UPDATE Inhomogeneities SET ChangeK = ?, ChangeB = ?, ChangeR = ?, ChangeP = ?, "
                         "ChangeA = ?, AverageHead = ? WHERE rowid = ?"),
                       {old[k].k, old[k].b, changeR, changeP, !noEstimate, newAverage, rowid});
        }
    }

    // 5. The contour level replaces the detailed-contour switch.
    const qint64 id = firstRow(db, s("Model"));
    // Has to be read before the field is deleted. A set switch becomes level 80; Null or 0 becomes
    // 40.
    const QVariant detailed = db.scalar(s("SELECT CONTOURDetailed FROM Model WHERE rowid = ?"), {id});
    const bool wasDetailed = !detailed.isNull() && detailed.toDouble() != 0.0;
    db.deleteField(s("Model"), s("CONTOURDetailed"));
    db.appendField(s("Model"), fd("CONTOURLevel", FieldType::Integer, true, 40));
    updateFirstRow(db, s("Model"), s("CONTOURLevel = ?"), {wasDetailed ? 80 : 40});
}

void step112(Database &db)
{
    db.appendField(s("Basemaps"), fd("ColorField", FieldType::Text, true, none()));
    db.appendField(s("Basemaps"), fd("UseColorField", FieldType::Boolean, true, true));
    // Base maps already stored get the fields' defaults: a Required field left
    // without a value would make every later write of the row fail (step 115
    // writes them all back, and would give ColorField this value anyway).
    db.execute(s("UPDATE Basemaps SET UseColorField = 1, ColorField = '__NONE__'"));
    // Built from the current schema like Lakes in step 103, so the same care is due when a later
    // step extends it.
    db.createTable(projectTableDef(s("MapLabels")));
}

void step113(Database &db)
{
    const QString model = s("Model");
    db.appendField(model, fd("ContourLineWidth", FieldType::Integer, true, 1));
    db.appendField(model, fd("ContourLineType", FieldType::Text, true, s("DOT")));
    db.appendField(model, fd("ContourLineColor", FieldType::Long, true, 8388608));
    db.appendField(model, fd("PathlineLineWidth", FieldType::Integer, true, 1));
    db.appendField(model, fd("PathlineLineType", FieldType::Text, true, s("SOLID")));
    db.appendField(model, fd("PathlineLineColor", FieldType::Long, true, 128));
    updateFirstRow(db, model,
                   s("ContourLineWidth = 1, ContourLineType = 'DOT', ContourLineColor = 8388608, "
                     "PathlineLineWidth = 1, PathlineLineType = 'SOLID', PathlineLineColor = 128"));
}

void step114(Database &db)
{
    db.appendField(s("Model"), fd("NumberStreamLines", FieldType::Integer, true, 10));
    const qint64 id = firstRow(db, s("Model"));
    Recordset model = db.openRecordset(s("SELECT CONTOURShow, CONTOURInterval FROM Model WHERE rowid = ?"), {id});
    const QVariant show = model.value(0);
    const QVariant interval = model.value(1);
    model.close();
    QVariant lines = 10;
    QVariant newInterval = interval;
    // A CONTOURShow of 5 or -5 moves the interval into NumberStreamLines: 12.4 becomes 12 lines
    // and the interval is reset to 1. Other values keep the interval and get 10 lines. An interval
    // that rounds beyond 16 bits, such as 40000, throws Overflow before the row is written.
    if (!show.isNull() && std::abs(show.toInt()) == 5) {
        lines = roundToInteger(interval.toDouble());
        newInterval = 1.0;
    }
    db.execute(s("UPDATE Model SET EDITGRIDSpacing = 0, EDITGRIDShow = 0, EDITGRIDSnap = 0, NumberStreamLines = ?, "
                 "CONTOURInterval = ? WHERE rowid = ?"),
               {lines, newInterval, id});

    db.appendField(s("TestPoints"), fd("ObsStreamFlow", FieldType::Double, true, 0));
    db.appendField(s("TestPoints"), fd("Type", FieldType::Text, true, s("Piezometer")));
    db.execute(s("UPDATE TestPoints SET ObsStreamFlow = 0, Type = 'Piezometer'"));
    db.appendField(s("TPResults"), fd("ObsStreamFlow", FieldType::Double, true, 0));
    db.appendField(s("TPResults"), fd("ModelFlow", FieldType::Double, true, 0));
    db.appendField(s("TPResults"), fd("Type", FieldType::Text, true, s("Piezometer")));
    db.execute(s("UPDATE TPResults SET ObsStreamFlow = 0, ModelFlow = 0, Type = 'Piezometer'"));
}

void step115(Database &db)
{
    db.execute(s("UPDATE Basemaps SET ColorField = CASE WHEN ColorField IS NULL OR ColorField = '' "
                 "THEN '__NONE__' ELSE ColorField END"));
}

// Must come before step 122, which looks for 'Gage' when it sets the weights. A 'gauge' in small
// letters is left as it is.
void step116(Database &db)
{
    // Exactly "Gauge": the column compares without case, so ask for BINARY.
    db.execute(s("UPDATE TestPoints SET Type = 'Gage' WHERE Type = 'Gauge' COLLATE BINARY"));
}

void step117(Database &db)
{
    db.appendField(s("Inhomogeneities"), fd("chkScenario", FieldType::Boolean, true, false));
    db.appendField(s("LinesinkStrings"), fd("chkScenario", FieldType::Boolean, true, false));
    db.appendField(s("Model"), fd("chkScenario", FieldType::Boolean, true, false));
    db.appendField(s("Model"), fd("ScenHydCond", FieldType::Text, true, none()));
    db.appendField(s("Model"), fd("ScenBaseElev", FieldType::Text, true, none()));
    // The model row holds the new fields' defaults, so that the Required
    // fields do not refuse the writes of the next steps.
    db.execute(s("UPDATE Model SET chkScenario = 0, ScenHydCond = '__NONE__', ScenBaseElev = '__NONE__'"));
    // One flag stands for both names until step 120 splits it: 'K1' with '__NONE__' gives 1, two
    // '__NONE__' give 0.
    db.execute(QStringLiteral("UPDATE Inhomogeneities SET chkScenario = CASE WHEN %1 OR %2 THEN 1 ELSE 0 END")
                   .arg(hasTag("ScenHydCond"), hasTag("ScenRecharge")));
    db.execute(QStringLiteral("UPDATE LinesinkStrings SET chkScenario = CASE WHEN %1 OR %2 THEN 1 ELSE 0 END")
                   .arg(hasTag("ScenResistance"), hasTag("ScenFluxName")));
}

void step118(Database &db)
{
    db.appendField(s("LinesinkStrings"), fd("AutoSWIZC", FieldType::Integer, true, 0));
    // Clears the names on the first Model row even where version 118 already held some; step 120
    // then sets that row's new flags to 0.
    updateFirstRow(db, s("Model"), s("ScenHydCond = '__NONE__', ScenBaseElev = '__NONE__'"));
    db.execute(s("UPDATE LinesinkStrings SET AutoSWIZC = 0"));
}

void step119(Database &db)
{
    db.appendField(s("Model"), fd("DefaultAQBase", FieldType::Double, true, 0));
    db.appendField(s("Model"), fd("DefaultAQHydCond", FieldType::Double, true, 0));
    db.appendField(s("LinesinkStrings"), fd("DefaultResistance", FieldType::Double, true, 0));
    db.appendField(s("Inhomogeneities"), fd("DefaultHydCond", FieldType::Double, true, 0));
    db.appendField(s("Inhomogeneities"), fd("DefaultRecharge", FieldType::Double, true, 0));
    // The defaults start as copies of the current values. Step 121 turns the sign of Recharge and
    // DefaultRecharge together, so that the pair still agrees.
    updateFirstRow(db, s("Model"), s("DefaultAQBase = AQBase, DefaultAQHydCond = AQHydCond"));
    db.execute(s("UPDATE LinesinkStrings SET DefaultResistance = Resistance"));
    db.execute(s("UPDATE Inhomogeneities SET DefaultHydCond = HydCond, DefaultRecharge = Recharge"));
}

QString flaggedTag(const char *field)
{
    // The old flag must be set and the name usable, so an empty text that step 117 flagged is
    // sorted out here.
    return QStringLiteral("CASE WHEN chkScenario <> 0 AND %1 IS NOT NULL AND %1 <> '' AND %1 <> '__NONE__' "
                          "THEN 1 ELSE 0 END")
        .arg(QLatin1String(field));
}

void step120(Database &db)
{
    db.appendField(s("Model"), fd("chkScenarioHydCond", FieldType::Boolean, true, false));
    db.appendField(s("Model"), fd("chkScenarioBaseElev", FieldType::Boolean, true, false));
    db.appendField(s("Inhomogeneities"), fd("chkScenarioHydCond", FieldType::Boolean, false, false));
    db.appendField(s("Inhomogeneities"), fd("chkScenarioRecharge", FieldType::Boolean, false, false));
    db.execute(QStringLiteral("UPDATE Model SET chkScenarioHydCond = %1, chkScenarioBaseElev = %2")
                   .arg(flaggedTag("ScenHydCond"), flaggedTag("ScenBaseElev")));
    db.execute(QStringLiteral("UPDATE Inhomogeneities SET chkScenarioHydCond = %1, chkScenarioRecharge = %2")
                   .arg(flaggedTag("ScenHydCond"), flaggedTag("ScenRecharge")));
    // Deleted last, since flaggedTag reads it. LinesinkStrings keeps its chkScenario, which the
    // cleaning of scenario names goes on using.
    db.deleteField(s("Model"), s("chkScenario"));
    db.deleteField(s("Inhomogeneities"), s("chkScenario"));
}

// Turns 0.002 into -0.002; Null stays Null, because -Null is Null. A second run would turn the
// signs back, so the step depends on `version` being moved on after it.
void step121(Database &db)
{
    // A zero stays a plain zero rather than becoming -0.
    db.execute(s("UPDATE Inhomogeneities SET "
                 "Recharge = CASE WHEN Recharge = 0 THEN Recharge ELSE -Recharge END, "
                 "DefaultRecharge = CASE WHEN DefaultRecharge = 0 THEN DefaultRecharge ELSE -DefaultRecharge END"));
}

void step122(Database &db)
{
    // The defaults 1 and 10 are the weights of types other than 'Gage'; 'Gage' rows get 0.0001 and
    // 0.1. BINARY makes the match exact, so 'gage' gets 1 and 10.
    db.appendField(s("TestPoints"), fd("PESTWeight", FieldType::Double, true, 1));
    db.appendField(s("TestPoints"), fd("UCODEWeight", FieldType::Double, true, 10));
    db.execute(s("UPDATE TestPoints SET "
                 "PESTWeight = CASE WHEN Type = 'Gage' COLLATE BINARY THEN 0.0001 ELSE 1 END, "
                 "UCODEWeight = CASE WHEN Type = 'Gage' COLLATE BINARY THEN 0.1 ELSE 10 END"));
}

} // namespace

void runUpgradeSteps(Database &db, int &version, const std::function<void()> &pleaseNote)
{
    // Calling an empty std::function throws std::bad_function_call, so a caller that passes none
    // gets a function that does nothing.
    const std::function<void()> note = pleaseNote ? pleaseNote : [] {};
    auto run = [&](int number, const std::function<void()> &step) {
        // The number moves on after the step has returned, so an exception leaves `version` at the
        // step that failed. From 118, steps 118 to 122 run; a start value outside 100 to 122 runs
        // nothing.
        if (version == number) {
            step();
            version = number + 1;
        }
    };
    // The calls have to stay in ascending order. With 101 ahead of 100, a database at 100 would
    // skip it, run 100 and stop at version 101, as the later calls no longer match.
    run(100, [&] { step100(db); });
    run(101, [&] { step101(db); });
    run(102, [&] { step102(db, note); });
    run(103, [&] { step103(db, note); });
    run(104, [&] { step104(db); });
    run(105, [&] { step105(db); });
    run(106, [&] { step106(db); });
    run(107, [&] { step107(db); });
    run(108, [&] { step108(db); });
    run(109, [&] { step109(db); });
    run(110, [&] { step110(db); });
    run(111, [&] { step111(db); });
    run(112, [&] { step112(db); });
    run(113, [&] { step113(db); });
    run(114, [&] { step114(db); });
    run(115, [&] { step115(db); });
    run(116, [&] { step116(db); });
    run(117, [&] { step117(db); });
    run(118, [&] { step118(db); });
    run(119, [&] { step119(db); });
    run(120, [&] { step120(db); });
    run(121, [&] { step121(db); });
    // After this step `version` is 123. No step updates the ProjectVersion of a stored Project
    // row, so recording the number is left to the caller.
    run(122, [&] { step122(db); });
}

} // namespace quarn
