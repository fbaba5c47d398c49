/*
 * Describes in memory the tables a new project consists of, without touching a database. Small
 * helpers turn one line of arguments into a field or a table definition, and projectSchema()
 * strings these together into a list whose order is the order of creation. Three inputs vary the
 * result: the two unit flags become defaults in Model, and the folder becomes a default in
 * Project. projectTableDef() builds the same list and picks one entry from it. Nothing is cached
 * or shared between calls, so a caller may change what it receives.
 */
#include "db/ProjectSchema.h"

#include <QDir>

namespace quarn {

namespace {

// Makes an ordinary field from positional arguments, so that each table below reads as a list with
// one line per column. A null QVariant as the last argument means that the field has no default.
// Together with `required` this decides what a writer must supply: Wells.Radius is Required with
// default 1 and may be left out of a new row, Wells.VID is Required without a default and must be
// set or the row is refused (3314), and Wells.Label is neither, so it may stay Null.
FieldDef field(const QString &name, FieldType type, int size, bool required, const QVariant &defaultValue)
{
    FieldDef f;
    // The spelling given here is the one stored in the file. Other code finds fields by this text,
    // so a rename has to be carried through: ensureProjectLookupIndexes() asks for PID and Seq in
    // Vertices, and if one of them is missing under that name it skips the index without an error.
    // The project would still work, but reading the vertices of one element would go through the
    // whole table.
    f.name = name;
    // The type selects the declared column type and with it the checks of the triggers. Several
    // on/off values are Long or Integer fields and not Boolean, for example HeadSpecified in
    // LinesinkStrings (Long, default 1) and CONTOURShow in Model (Integer, default 1). Changing
    // such a field to another type changes which values are refused as out of range (6) or of the
    // wrong kind (3421).
    f.type = type;
    // Only Text fields give a size; the other types pass 0. In a Text field 0 cannot mean a limit
    // of no characters, since fields such as ScenResistance have size 0 and the eight-character
    // default "__NONE__". A positive size is a hard limit: StageTableFilename takes 12 characters,
    // so "lake0001.tab" just fits and one more character is refused (3163). Label has 32
    // characters in both TestPoints and TPResults, so a label that fits the one also fits the
    // other; narrowing one side alone would break that.
    f.size = size;
    // Required refuses Null (3314), while the empty text is refused in a Text field whether it is
    // Required or not (3315). A Required text therefore has to hold at least one character, and
    // the marker "__NONE__" meets this for columns such as ScenFluxName or OutletTable. Replacing
    // the marker by an empty default would make rows that rely on the default fail. A text that
    // may be missing, such as Description in Project, is declared not Required and is stored as
    // Null when there is nothing to say.
    f.required = required;
    // A null QVariant and QVariant(0) are different things: the first gives no default, the second
    // the number zero. The variant keeps the kind of the literal it was made from and not that of
    // the field, so Width in Lakes is a Double field whose default arrives as the integer 0, while
    // AQPorosity in Model brings the floating-point 0.2. Code that reads a default should go by
    // the field's type for this reason.
    f.defaultValue = defaultValue;
    // The auto-increment flag is not touched here and keeps the initial value of FieldDef; a field
    // that numbers itself comes from autoNumber() instead.
    return f;
}

// Makes the field whose value the database assigns itself. Two tables use it: Polygons for PID and
// Vertices for VID. In the other tables PID and VID are ordinary Long fields, so their writers
// have to supply the number. The column is declared AUTOINCREMENT, which means that SQLite does
// not hand out the number of a deleted row again: after rows 1, 2 and 3, deleting row 3 still
// gives the next row number 4. A stale number left in another table thus does not come to point at
// a newer row.
FieldDef autoNumber(const QString &name)
{
    FieldDef f;
    f.name = name;
    // Long is needed because its declared type is INTEGER. SQLite makes a column an alias of the
    // rowid only when it is declared exactly INTEGER PRIMARY KEY, and accepts AUTOINCREMENT on no
    // other type.
    f.type = FieldType::Long;
    // A rowid column holds no Null, so Required states what is true of the stored column anyway.
    f.required = true;
    // No default is set beside the flag, because the value of a new row comes from the counter of
    // the table.
    f.autoIncrement = true;
    return f;
}

// Joins a name, its indexes and its fields into one definition. The indexes stand before the
// fields so that they are visible at the head of a long column list. They refer to fields by name,
// and nothing here checks that such a field exists, so renaming a column means changing its index
// entry in the same table as well. An empty list means that the schema gives the table no index,
// as with Model, Project and the tables whose names end in Results. The indexes that speed up
// searches in some of those are added separately by ensureProjectLookupIndexes().
TableDef table(const QString &name, const QList<IndexDef> &indexes, const QList<FieldDef> &fields)
{
    // The braces fill the definition by position. The two lists have different element types, so
    // exchanging them would not compile. QList shares its data until one side writes, which makes
    // passing the lists on cheap.
    return TableDef{name, indexes, fields};
}

} // namespace

// Returns the tables in the order in which they are to be created, and the fields of each in
// column order. createProjectDatabase() runs through this list once and adds the single rows of
// Model and Project directly after creating those tables. Definitions and defaults are written
// into the file at that moment, so a later change here affects tables created from then on and
// does not by itself alter a file that already exists. The last field of Project carries the
// project version, 123, as its default, which is how a new file gets its version without any code
// setting it.
QList<TableDef> projectSchema(const UnitChoice &units, const QString &baseFolder)
{
    // A null or empty folder falls back to the current folder of the process, read anew in each
    // call. With /home/work as the current folder, an empty argument makes "/home/work" the
    // default of QuarnBasePath in Project; after a change of folder the same call gives another
    // default. The fallback matters because QuarnBasePath is Required and the empty text is
    // refused, so an empty default would make adding the Project row fail. A folder that is given
    // is used as written, without a test that it exists.
    const QString currentFolder = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
    // One rule has to hold while tables are added below: each field of Model is Required and has a
    // default. createProjectDatabase() adds the Model row without setting a single value, so a new
    // Model field that is Required but has no default would be refused as Null (3314) and no
    // project could be created any more. The unit flags depend on the same row: with basemapMeters
    // true and computeMeters false, the defaults of BasemapMeters and ComputeMeters put 1 and 0
    // into it. Project differs in one field, Updated, which has no default and is set by the
    // creating code.
    QList<TableDef> tables;
    // Room for the 24 tables that follow, so that the list is not moved while it grows. The number
    // is a hint and no limit: with a 25th table the list would enlarge itself.
    tables.reserve(24);

    // Basemaps: 5 fields
    tables << table(QStringLiteral("Basemaps"), {}, {
        field(QStringLiteral("MapName"), FieldType::Text, 255, true, QVariant()),
        field(QStringLiteral("Color"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Show"), FieldType::Boolean, 0, true, QVariant(true)),
        field(QStringLiteral("ColorField"), FieldType::Text, 32, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("UseColorField"), FieldType::Boolean, 0, true, QVariant(true)),
    });
    // MapLabels: 2 fields
    tables << table(QStringLiteral("MapLabels"), {{QStringLiteral("MapName"), {QStringLiteral("MapName")}, false, false}}, {
        field(QStringLiteral("MapName"), FieldType::Text, 255, true, QVariant()),
        field(QStringLiteral("TextField"), FieldType::Text, 32, true, QVariant()),
    });
    // Lakes: 9 fields
    tables << table(QStringLiteral("Lakes"), {{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true}}, {
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Label"), FieldType::Text, 32, true, QVariant()),
        field(QStringLiteral("InterriorConductivity"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("AddedRechargeRate"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Evapotranspiration"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Resistance"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Width"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("StageTableFilename"), FieldType::Text, 12, true, QVariant()),
        field(QStringLiteral("Color"), FieldType::Long, 0, true, QVariant(0)),
    });
    // LinesinkStrings: 29 fields
    tables << table(QStringLiteral("LinesinkStrings"), {{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true}}, {
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Label"), FieldType::Text, 32, true, QVariant()),
        field(QStringLiteral("HeadSpecified"), FieldType::Long, 0, true, QVariant(1)),
        field(QStringLiteral("StartingHead"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("EndingHead"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Resistance"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Width"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Depth"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Routing"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("EndStream"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("OverlandFlow"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("EndInflow"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("RoutePID"), FieldType::Long, 0, false, QVariant(0)),
        field(QStringLiteral("RouteVID"), FieldType::Long, 0, false, QVariant(0)),
        field(QStringLiteral("ScenResistance"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("Drain"), FieldType::Long, 0, false, QVariant(0)),
        field(QStringLiteral("ScenFluxName"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("Gallery"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("TotalDischarge"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("InletStream"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("OutletStream"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("OutletTable"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("Lake"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Precipitation"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Evapotranspiration"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Farfield"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("chkScenario"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("AutoSWIZC"), FieldType::Integer, 0, true, QVariant(0)),
        field(QStringLiteral("DefaultResistance"), FieldType::Double, 0, true, QVariant(0)),
    });
    // Model: 65 fields
    tables << table(QStringLiteral("Model"), {}, {
        field(QStringLiteral("AQBase"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("AQThickness"), FieldType::Text, 0, true, QVariant(1)),
        field(QStringLiteral("AQHydCond"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("AQRecharge"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("AQPorosity"), FieldType::Double, 0, true, QVariant(0.2)),
        field(QStringLiteral("BasemapMeters"), FieldType::Boolean, 0, true, QVariant(units.basemapMeters)),
        field(QStringLiteral("ComputeMeters"), FieldType::Boolean, 0, true, QVariant(units.computeMeters)),
        field(QStringLiteral("CONTOURShow"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("CONTOURMinimum"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("CONTOURMaximum"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("CONTOURInterval"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("TRACECompute"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("TRACEStep"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("TRACEMaxTime"), FieldType::Double, 0, true, QVariant(3650)),
        field(QStringLiteral("UNIFLOWRefX"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("UNIFLOWRefY"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("UNIFLOWRefHead"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("UNIFLOWGradient"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("UNIFLOWOrientation"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("UNIFLOWCompute"), FieldType::Integer, 0, true, QVariant(0)),
        field(QStringLiteral("WINDOWX1"), FieldType::Double, 0, true, QVariant(100)),
        field(QStringLiteral("WINDOWY1"), FieldType::Double, 0, true, QVariant(100)),
        field(QStringLiteral("WINDOWX2"), FieldType::Double, 0, true, QVariant(-100)),
        field(QStringLiteral("WINDOWY2"), FieldType::Double, 0, true, QVariant(-100)),
        field(QStringLiteral("MARGINLeft"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("MARGINRight"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("MARGINTop"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("MARGINBottom"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("MARGINDrawBox"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("EDITGRIDSpacing"), FieldType::Double, 0, true, QVariant(10)),
        field(QStringLiteral("EDITGRIDShow"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("EDITGRIDSnap"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("SOLVERIterations"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("SOLVERConjunctive"), FieldType::Integer, 0, true, QVariant(0)),
        field(QStringLiteral("CONTOURLevel"), FieldType::Integer, 0, true, QVariant(40)),
        field(QStringLiteral("GRID3D"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("GRIDHorzSlice3D"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("GRIDVertSlice3D"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("WINDOWZ1"), FieldType::Double, 0, true, QVariant(100)),
        field(QStringLiteral("WINDOWZ2"), FieldType::Double, 0, true, QVariant(100)),
        field(QStringLiteral("SOLVERX0"), FieldType::Double, 0, true, QVariant(-100)),
        field(QStringLiteral("SOLVERY0"), FieldType::Double, 0, true, QVariant(-100)),
        field(QStringLiteral("OuterIterations"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("FastSolution"), FieldType::Boolean, 0, true, QVariant(0)),
        field(QStringLiteral("OuterIterationsFlag"), FieldType::Boolean, 0, true, QVariant(0)),
        field(QStringLiteral("LocalSeaLevel"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("FreshWSpecGravity"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("SaltWSpecGravity"), FieldType::Double, 0, true, QVariant(1.035)),
        field(QStringLiteral("AddASaltWaterInterface"), FieldType::Integer, 0, true, QVariant(0)),
        field(QStringLiteral("ViewErrorLog"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("ViewMessageLog"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("StoreMatrixOnDisk"), FieldType::Integer, 0, true, QVariant(0)),
        field(QStringLiteral("ContourLineWidth"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("ContourLineType"), FieldType::Text, 0, true, QVariant(QStringLiteral("DOT"))),
        field(QStringLiteral("ContourLineColor"), FieldType::Long, 0, true, QVariant(8388608)),
        field(QStringLiteral("PathlineLineWidth"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("PathlineLineType"), FieldType::Text, 0, true, QVariant(QStringLiteral("SOLID"))),
        field(QStringLiteral("PathlineLineColor"), FieldType::Long, 0, true, QVariant(128)),
        field(QStringLiteral("NumberStreamLines"), FieldType::Integer, 0, true, QVariant(10)),
        field(QStringLiteral("chkScenarioHydCond"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("chkScenarioBaseElev"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("ScenHydCond"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("ScenBaseElev"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("DefaultAQBase"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("DefaultAQHydCond"), FieldType::Double, 0, true, QVariant(0)),
    });
    // NoFlowStrings: 9 fields
    tables << table(QStringLiteral("NoFlowStrings"), {{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true}}, {
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("HydCond"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Thickness"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Porosity"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("BottomElevation"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Color"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Closed"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Label"), FieldType::Text, 0, true, QVariant()),
        field(QStringLiteral("ScenHydCond"), FieldType::Text, 0, true, QVariant(QStringLiteral("K"))),
    });
    // Inhomogeneities: 19 fields
    tables << table(QStringLiteral("Inhomogeneities"), {{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true}}, {
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("HydCond"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("BottomElevation"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("AverageHead"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Recharge"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Porosity"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Color"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Label"), FieldType::Text, 32, true, QVariant()),
        field(QStringLiteral("ChangeK"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("ChangeR"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("ChangeP"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("ChangeB"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("ChangeA"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("ScenHydCond"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("ScenRecharge"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("chkScenarioHydCond"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("chkScenarioRecharge"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("DefaultHydCond"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("DefaultRecharge"), FieldType::Double, 0, true, QVariant(0)),
    });
    // Particles: 4 fields
    tables << table(QStringLiteral("Particles"), {{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true}}, {
        field(QStringLiteral("VID"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Elevation"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("SatdThick"), FieldType::Integer, 0, true, QVariant(1)),
        field(QStringLiteral("Forward"), FieldType::Integer, 0, true, QVariant(1)),
    });
    // Polygons: 2 fields
    tables << table(QStringLiteral("Polygons"), {{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true}}, {
        autoNumber(QStringLiteral("PID")),
        field(QStringLiteral("Closed"), FieldType::Integer, 0, true, QVariant(0)),
    });
    // Project: 5 fields
    tables << table(QStringLiteral("Project"), {}, {
        field(QStringLiteral("Description"), FieldType::Text, 255, false, QVariant(QStringLiteral("New QUARN Model"))),
        field(QStringLiteral("Updated"), FieldType::DateTime, 0, true, QVariant()),
        field(QStringLiteral("QuarnBaseName"), FieldType::Text, 0, true, QVariant(QStringLiteral("basename"))),
        field(QStringLiteral("QuarnBasePath"), FieldType::Text, 0, true, QVariant(currentFolder)),
        field(QStringLiteral("ProjectVersion"), FieldType::Long, 0, true, QVariant(123)),
    });
    // TestPoints: 7 fields
    tables << table(QStringLiteral("TestPoints"), {{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true}}, {
        field(QStringLiteral("VID"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("ObsHead"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("ObsStreamFlow"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("Label"), FieldType::Text, 32, false, QVariant()),
        field(QStringLiteral("Type"), FieldType::Text, 0, false, QVariant(QStringLiteral("Piezometer"))),
        field(QStringLiteral("PESTWeight"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("UCODEWeight"), FieldType::Double, 0, true, QVariant(1)),
    });
    // TextLabels: 11 fields
    tables << table(QStringLiteral("TextLabels"), {{QStringLiteral("X"), {QStringLiteral("X")}, true, false}}, {
        field(QStringLiteral("Text"), FieldType::Text, 255, false, QVariant()),
        field(QStringLiteral("X"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Y"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("ScalerX"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("FontName"), FieldType::Text, 255, true, QVariant(QStringLiteral("Arial"))),
        field(QStringLiteral("FontSize"), FieldType::Integer, 0, true, QVariant(10)),
        field(QStringLiteral("FontBold"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("FontItalic"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("FontUnderline"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("FontStrikeThru"), FieldType::Boolean, 0, true, QVariant(false)),
        field(QStringLiteral("LabelType"), FieldType::Integer, 0, true, QVariant(0)),
    });
    // Vertices: 5 fields
    tables << table(QStringLiteral("Vertices"), {{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true}}, {
        autoNumber(QStringLiteral("VID")),
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant(-1)),
        field(QStringLiteral("Seq"), FieldType::Long, 0, true, QVariant(-1)),
        field(QStringLiteral("X"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Y"), FieldType::Double, 0, true, QVariant(0)),
    });
    // Wells: 18 fields
    tables << table(QStringLiteral("Wells"), {{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true}}, {
        field(QStringLiteral("VID"), FieldType::Long, 0, true, QVariant()),
        field(QStringLiteral("Head"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Radius"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("NParticles"), FieldType::Long, 0, true, QVariant(-1)),
        field(QStringLiteral("Label"), FieldType::Text, 32, false, QVariant()),
        field(QStringLiteral("Setback"), FieldType::Double, 0, true, QVariant(1)),
        field(QStringLiteral("Transient"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Cyclic"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("Cycles"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("SS"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Time"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("TopElev"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("BottomElev"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("HeadSpecified"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("PPWell"), FieldType::Long, 0, true, QVariant(0)),
        field(QStringLiteral("StartHead"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("StartElev"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("Pond"), FieldType::Long, 0, true, QVariant(0)),
    });
    // LSResults: 18 fields
    tables << table(QStringLiteral("LSResults"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 255, true, QVariant()),
        field(QStringLiteral("QuarnLabel"), FieldType::Text, 255, true, QVariant()),
        field(QStringLiteral("X1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("X2"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y2"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("SpecifiedHead"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Discharge"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("CalculatedHead"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Width"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("Resistance"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Depth"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("BaseFlow"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("OverlandFlow"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("Error"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("TotalDischarge"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("LinkedTo"), FieldType::Text, 0, true, QVariant(QStringLiteral("__NONE__"))),
        field(QStringLiteral("SearchType"), FieldType::Text, 0, true, QVariant(QStringLiteral("Unassigned"))),
    });
    // INResults: 20 fields
    tables << table(QStringLiteral("INResults"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 0, true, QVariant()),
        field(QStringLiteral("QuarnLabel"), FieldType::Text, 0, true, QVariant()),
        field(QStringLiteral("Conductivity"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("BottomElev"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("ExtractRate"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("Porosity"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("DomainArea"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("AvgPotJump"), FieldType::Double, 0, true, QVariant(0)),
        field(QStringLiteral("X1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("XC"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("YC"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("StrPotJumpNode"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("ParabStrPotJump"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("RealStrExtrNode"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("ImagStrExtrNode"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("RealStrExtrCntr"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Tfac"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("DeltaPNode"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("DeltaPCntr"), FieldType::Double, 0, false, QVariant(0)),
    });
    // NFResults: 14 fields
    tables << table(QStringLiteral("NFResults"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 0, true, QVariant()),
        field(QStringLiteral("QuarnLabel"), FieldType::Text, 0, true, QVariant()),
        field(QStringLiteral("Conductivity"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Width"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Porosity"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("WallBottomElev"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("X1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("XC"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("YC"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("StrPotJumpNode"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("ParabStrPotJump"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("DeltaFlowCntr"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("DeltaFlowNode"), FieldType::Double, 0, true, QVariant()),
    });
    // TPResults: 10 fields
    tables << table(QStringLiteral("TPResults"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 32, false, QVariant()),
        field(QStringLiteral("VID"), FieldType::Long, 0, true, QVariant()),
        field(QStringLiteral("ObsHead"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("ModelHead"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Difference"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("X"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("Y"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("ObsStreamFlow"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("ModelFlow"), FieldType::Double, 0, false, QVariant(0)),
        field(QStringLiteral("Type"), FieldType::Text, 0, false, QVariant(QStringLiteral("Piezometer"))),
    });
    // FIResults: 3 fields
    tables << table(QStringLiteral("FIResults"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 32, false, QVariant()),
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant()),
        field(QStringLiteral("TotalFlux"), FieldType::Double, 0, true, QVariant()),
    });
    // WLResults: 8 fields
    tables << table(QStringLiteral("WLResults"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 32, false, QVariant()),
        field(QStringLiteral("QuarnLabel"), FieldType::Text, 32, false, QVariant()),
        field(QStringLiteral("X"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Radius"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("SpecifiedHead"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Discharge"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Head"), FieldType::Double, 0, true, QVariant()),
    });
    // SavedWindows: 5 fields
    tables << table(QStringLiteral("SavedWindows"), {}, {
        field(QStringLiteral("Name"), FieldType::Text, 64, true, QVariant()),
        field(QStringLiteral("X1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y1"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("X2"), FieldType::Double, 0, true, QVariant()),
        field(QStringLiteral("Y2"), FieldType::Double, 0, false, QVariant(0)),
    });
    // FluxInspect: 2 fields
    tables << table(QStringLiteral("FluxInspect"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 32, true, QVariant()),
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant()),
    });
    // Domains: 5 fields
    tables << table(QStringLiteral("Domains"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 32, true, QVariant()),
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant()),
        field(QStringLiteral("Color"), FieldType::Long, 0, true, QVariant()),
        field(QStringLiteral("FarFieldBoundary"), FieldType::Boolean, 0, true, QVariant()),
        field(QStringLiteral("NearFieldHU"), FieldType::Boolean, 0, true, QVariant()),
    });
    // Capzones: 2 fields
    tables << table(QStringLiteral("Capzones"), {}, {
        field(QStringLiteral("Label"), FieldType::Text, 32, true, QVariant()),
        field(QStringLiteral("PID"), FieldType::Long, 0, true, QVariant()),
    });

    // For writers of result rows the defaults above separate what must be supplied from what may
    // be left out. In LSResults ten of the 18 fields are Required without a default: both labels,
    // the four coordinates, SpecifiedHead, Discharge, CalculatedHead and Resistance. The other
    // eight, among them Width and BaseFlow, have a default. In FIResults a row needs PID and
    // TotalFlux, while Label may stay Null. Adding a Required field without a default to such a
    // table makes each writer that does not set it fail with 3314.
    return tables;
}

// Finds the definition of one table by building the whole schema and searching it. The unit flags
// and the folder are passed on, so the defaults in Model and Project match those of
// projectSchema() called with the same arguments; for the other tables these two arguments make no
// difference. Each call constructs all the tables again, so code that needs several definitions
// does better to call projectSchema() once and keep the list.
TableDef projectTableDef(const QString &name, const UnitChoice &units, const QString &currentFolder)
{
    // The loop keeps the returned list alive until it ends, so the reference to each table stays
    // valid, and the match is returned as a copy that outlives the list.
    for (const TableDef &t : projectSchema(units, currentFolder)) {
        // Case is ignored, as SQLite does for table names: "vertices" finds Vertices. The result
        // carries the spelling of the schema and not that of the argument. No two tables differ in
        // case alone, so the first match is the only one.
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    // An unknown name is not an error here. The caller gets a definition without name, fields or
    // indexes and can recognise it by the empty name, which no table of the schema has. It has to
    // be tested before it is used to create or compare a table.
    return TableDef();
}

} // namespace quarn
