/*
 * Builds a project database at an older schema version by taking the current schema and undoing
 * the upgrade steps from the newest down. projectSchemaAtVersion makes the edits on a Layout, and
 * createOldVersionDatabase turns the result into tables with one Model and one Project row. The
 * blocks depend on the order in which they stand, because an older one may remove what a newer one
 * has put back. A change to the fields in UpgradeSteps.cpp needs its counterpart here.
 */
#include "db/maintenance/OldVersionDatabase.h"

#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/ProjectSchema.h"
#include "db/Transaction.h"

#include <QDateTime>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

FieldDef fd(const char *name, FieldType type, bool required, const QVariant &defaultValue = QVariant())
{
    FieldDef f;
    f.name = s(name);
    f.type = type;
    f.required = required;
    f.defaultValue = defaultValue;
    return f;
}

// A working copy of the table definitions. Looking up a table, removing a field and removing a
// table throw on an unknown name, so a schema that no longer matches these blocks gives an error
// rather than a wrong layout.
class Layout
{
public:
    explicit Layout(QList<TableDef> tables) : mTables(std::move(tables)) {}

    TableDef &table(const char *name)
    {
        for (TableDef &t : mTables) {
            if (t.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return t;
        }
        throw QuarnError(dberr::TableNotFound, s("No table ") + s(name));
    }
    void remove(const char *tableName, std::initializer_list<const char *> fields)
    {
        TableDef &t = table(tableName);
        for (const char *f : fields) {
            // Looked up anew for each name, since removeAt shifts the fields behind the removed
            // one.
            const int i = t.fieldIndex(s(f));
            if (i < 0)
                throw QuarnError(dberr::ItemNotFound, s("No field ") + s(f));
            t.fields.removeAt(i);
        }
    }
    void removeTable(const char *name)
    {
        // The erase below would do nothing for an unknown table; this lookup makes it throw.
        table(name); // must exist
        mTables.erase(std::remove_if(mTables.begin(), mTables.end(),
                                     [&](const TableDef &t) {
                                         return t.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
                                     }),
                      mTables.end());
    }
    // Puts the new definition at the old one's position, so the field order of the table does not
    // change even when the name does.
    void replaceField(const char *tableName, const char *oldName, const FieldDef &field)
    {
        TableDef &t = table(tableName);
        t.fields[t.fieldIndex(s(oldName))] = field;
    }
    QList<TableDef> tables() const { return mTables; }

private:
    QList<TableDef> mTables;
};

// INResults and NFResults as step 108 found them: the common result fields and
// the four that step 108 deletes.
QList<FieldDef> oldResultFields(bool inhomogeneity)
{
    QList<FieldDef> f = {fd("Label", FieldType::Text, true), fd("QuarnLabel", FieldType::Text, true)};
    if (inhomogeneity) {
        for (const char *n : {"Conductivity", "BottomElev", "ExtractRate", "Porosity", "DomainArea", "AvgPotJump"})
            f << fd(n, FieldType::Double, false, 0);
    } else {
        for (const char *n : {"Conductivity", "Width", "Porosity", "WallBottomElev"})
            f << fd(n, FieldType::Double, false, 0);
    }
    // The last four have to stay at the end: the block for version 110 cuts them off by position.
    for (const char *n : {"X1", "Y1", "X2", "Y2", "VertexStrength", "CenterStrength"})
        f << fd(n, FieldType::Double, true, 0);
    return f;
}

} // namespace

QList<TableDef> projectSchemaAtVersion(int version)
{
    // Both ends are allowed. At the newest version no block below applies and the current schema
    // comes back unchanged.
    if (version < kOldestSchemaVersion || version > kProjectSchemaVersion)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("No schema version %1.").arg(version));
    Layout l(projectSchema({}, s("/")));
    // Each block takes back one step, from the newest down.
    if (version <= 122)
        l.remove("TestPoints", {"PESTWeight", "UCODEWeight"});
    // Step n leads from version n to n + 1, so a layout at n lacks what step n adds: version 119
    // passes this block and the next but keeps AutoSWIZC, which step 118 brought. Steps 115, 116
    // and 121 change values only and have no block.
    if (version <= 120) {
        l.remove("Model", {"chkScenarioHydCond", "chkScenarioBaseElev"});
        l.remove("Inhomogeneities", {"chkScenarioHydCond", "chkScenarioRecharge"});
        // Step 120 deletes these two flags, so layouts 118 to 120 need them back. For 117 and
        // older they are removed again below.
        l.table("Model").fields << fd("chkScenario", FieldType::Boolean, true, false);
        l.table("Inhomogeneities").fields << fd("chkScenario", FieldType::Boolean, true, false);
    }
    if (version <= 119) {
        l.remove("Model", {"DefaultAQBase", "DefaultAQHydCond"});
        l.remove("LinesinkStrings", {"DefaultResistance"});
        l.remove("Inhomogeneities", {"DefaultHydCond", "DefaultRecharge"});
    }
    if (version <= 118)
        l.remove("LinesinkStrings", {"AutoSWIZC"});
    if (version <= 117) {
        l.remove("Inhomogeneities", {"chkScenario"});
        l.remove("LinesinkStrings", {"chkScenario"});
        l.remove("Model", {"chkScenario", "ScenHydCond", "ScenBaseElev"});
    }
    if (version <= 114) {
        l.remove("Model", {"NumberStreamLines"});
        l.remove("TestPoints", {"ObsStreamFlow", "Type"});
        l.remove("TPResults", {"ObsStreamFlow", "ModelFlow", "Type"});
    }
    if (version <= 113) {
        l.remove("Model", {"ContourLineWidth", "ContourLineType", "ContourLineColor", "PathlineLineWidth",
                           "PathlineLineType", "PathlineLineColor"});
    }
    if (version <= 112) {
        l.remove("Basemaps", {"ColorField", "UseColorField"});
        l.removeTable("MapLabels");
    }
    // Step 111 deletes ChangeK and ChangeB and adds them again as Booleans, hence they are
    // replaced here, while the three flags that are new in that step are removed.
    if (version <= 111) {
        l.remove("Inhomogeneities", {"ChangeR", "ChangeP", "ChangeA"});
        // The old switches were numbers; only 1 meant "set".
        l.replaceField("Inhomogeneities", "ChangeK", fd("ChangeK", FieldType::Integer, true, 0));
        l.replaceField("Inhomogeneities", "ChangeB", fd("ChangeB", FieldType::Integer, true, 0));
        l.replaceField("Model", "CONTOURLevel", fd("CONTOURDetailed", FieldType::Boolean, true, false));
    }
    if (version <= 110) {
        // Between steps 108 and 110 the result tables hold the nine fields of step 108.
        for (const char *name : {"INResults", "NFResults"}) {
            // INResults starts from 14 fields and NFResults from 12; four go and nine come, which
            // leaves 19 and 17.
            QList<FieldDef> fields = oldResultFields(QLatin1String(name) == QLatin1String("INResults"));
            fields.erase(fields.end() - 4, fields.end()); // X2, Y2, VertexStrength, CenterStrength
            for (const char *n : {"XC", "YC", "AverageStrength", "FirstVertexStrength", "ParCenterStrength",
                                  "RealNodeExtrStrength", "ImagNodeExtrStrength", "RealOuterExtrStrength", "Tfac"})
                fields << fd(n, FieldType::Double, true, 0);
            l.table(name).fields = fields;
        }
    }
    // Has to precede the removal of Domains below, or the table lookup would throw.
    if (version <= 109)
        l.remove("Domains", {"FarFieldBoundary", "NearFieldHU"});
    if (version <= 108) {
        l.remove("Model", {"StoreMatrixOnDisk"});
        l.removeTable("Domains");
        l.table("INResults").fields = oldResultFields(true);
        l.table("NFResults").fields = oldResultFields(false);
    }
    if (version <= 107) {
        l.remove("LSResults", {"SearchType"});
        l.remove("LinesinkStrings", {"Farfield"});
    }
    if (version <= 106) {
        l.remove("LSResults", {"LinkedTo"});
        l.remove("Model", {"ViewErrorLog", "ViewMessageLog"});
    }
    if (version <= 105)
        l.remove("Model", {"AddASaltWaterInterface"});
    if (version <= 104) {
        l.remove("LinesinkStrings", {"Precipitation", "Evapotranspiration"});
        l.remove("Model", {"LocalSeaLevel", "FreshWSpecGravity", "SaltWSpecGravity"});
    }
    if (version <= 103) {
        l.remove("LinesinkStrings", {"Gallery", "TotalDischarge", "InletStream", "OutletStream", "OutletTable", "Lake"});
        l.removeTable("Lakes");
        l.remove("Model", {"OuterIterations", "FastSolution", "OuterIterationsFlag"});
        l.remove("LSResults", {"TotalDischarge"});
    }
    if (version <= 102)
        l.remove("Model", {"SOLVERX0", "SOLVERY0"});
    if (version <= 101)
        l.remove("LinesinkStrings", {"ScenFluxName"});
    if (version <= 100)
        l.remove("Project", {"ProjectVersion"});
    return l.tables();
}

void createOldVersionDatabase(const QString &file, int version)
{
    // Worked out before the file is created, so a version out of range throws without leaving a
    // file behind.
    const QList<TableDef> tables = projectSchemaAtVersion(version);
    Database db = Database::create(file);
    Transaction tx(db);
    for (const TableDef &t : tables)
        db.createTable(t);
    // Several upgrade steps edit the first Model row and fail with NoCurrentRecord when there is
    // none.
    db.execute(QStringLiteral("INSERT INTO Model DEFAULT VALUES"));
    const QString updated = QStringLiteral("2001-02-03T04:05:06");
    // The Project table of version 100 has no ProjectVersion field, so naming it there would make
    // the INSERT fail.
    if (version > kOldestSchemaVersion) {
        db.execute(QStringLiteral("INSERT INTO Project (Description, Updated, QuarnBaseName, QuarnBasePath, "
                                  "ProjectVersion) VALUES ('Old QUARN Model', ?, 'basename', '/', ?)"),
                   {updated, version});
    } else {
        db.execute(QStringLiteral("INSERT INTO Project (Description, Updated, QuarnBaseName, QuarnBasePath) "
                                  "VALUES ('Old QUARN Model', ?, 'basename', '/')"),
                   {updated});
    }
    tx.commit();
}

} // namespace quarn
