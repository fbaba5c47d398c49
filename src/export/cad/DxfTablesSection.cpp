/*
 * Writes the TABLES section: nine symbol tables in a fixed order, of which only LAYER depends on
 * the call. A table is a tableHead, its records, each begun by recordHead, and an endTab. The
 * handles of tables and records go through DxfOutput::handle and count towards the largest handle,
 * while references to other objects are plain pairs and do not. Names and handles tie the tables
 * together, such as the linetype "Continuous" that the layers use, so a change to one entry can
 * break another table.
 */
#include "export/cad/DxfOutput.h"
#include "export/cad/DxfSections.h"

#include <initializer_list>
#include <vector>

namespace quarn {

namespace {

struct Pair
{
    int code;
    const char *value;
};

using Pairs = std::initializer_list<Pair>;

// The list order is the file order, and fixed pads the integer codes. This suits the body of a
// record only: a handle given here, such as {340, "17"}, is written but not noted for the seed.
void pairs(DxfOutput &file, Pairs list)
{
    for (const Pair &p : list)
        file.fixed(p.code, p.value);
}

// Apart from LAYER, the count is text typed by hand and has to equal the number of records that
// follow. The table handles are "1" to "9", one for each table, and share one number space with
// the record handles.
void tableHead(DxfOutput &file, const char *name, const char *handle, const char *count)
{
    file.fixed(0, "TABLE");
    file.fixed(2, name);
    file.handle(5, QString::fromLatin1(handle));
    file.fixed(100, "AcDbSymbolTable");
    file.fixed(70, count);
}

void endTab(DxfOutput &file) { file.fixed(0, "ENDTAB"); }

// The common start of a record; flags nullptr: no code 70 (block records).
void recordHead(DxfOutput &file, const char *type, int handleCode, const char *handle, const char *subclass,
                const QString &name, const char *flags)
{
    file.fixed(0, type);
    // DXF puts the handle of a DIMSTYLE record under 105; the other record types here use 5.
    file.handle(handleCode, QString::fromLatin1(handle));
    file.fixed(100, "AcDbSymbolTableRecord");
    file.fixed(100, subclass);
    file.fixed(2, name);
    if (flags)
        file.fixed(70, flags);
}

void viewportTable(DxfOutput &file)
{
    tableHead(file, "VPORT", "7", "1");
    recordHead(file, "VPORT", 5, "15", "AcDbViewportTableRecord", QStringLiteral("*ACTIVE"), "0");
    // DXF spreads a point over codes ten apart, so 17, 27 and 37 are the x, y and z of one point.
    // Padding goes by code: 72 comes out as "   100", while 345 starts in the first column.
    pairs(file, {{10, "0.0"},   {20, "0.0"},         {11, "1.0"},          {21, "1.0"},          {12, "0.0"},
                 {22, "0.0"},   {13, "0.0"},         {23, "0.0"},          {14, "0.5"},          {24, "0.5"},
                 {15, "0.5"},   {25, "0.5"},         {16, "0.0"},          {26, "0.0"},          {36, "1.0"},
                 {17, "587183.95"}, {27, "4337314.85"}, {37, "2.0"},       {40, "55053.820843"}, {41, "1.145594"},
                 {42, "50.0"},  {43, "0.0"},         {44, "0.0"},          {50, "0.0"},          {51, "0.0"},
                 {71, "0"},     {72, "100"},         {73, "1"},            {74, "1"},            {75, "0"},
                 {76, "0"},     {77, "0"},           {78, "0"},            {281, "0"},           {65, "0"},
                 {110, "0.0"},  {120, "0.0"},        {130, "0.0"},         {111, "1.0"},         {121, "0.0"},
                 {131, "0.0"},  {112, "0.0"},        {122, "1.0"},         {132, "0.0"},         {345, "0"},
                 {346, "0"},    {79, "0"},           {146, "0.0"}});
    endTab(file);
}

struct Linetype
{
    const char *name;
    const char *handle;
    const char *flags;
    const char *description;
    // The sum of the elements without their signs, kept in step by hand. For BORDER it is 0.5 +
    // 0.25 + 0.5 + 0.25 + 0.0 + 0.25 = 1.75.
    const char *patternLength;
    // In DXF a positive length is a dash, a negative one a gap and zero a dot. Empty for a solid
    // line.
    std::vector<const char *> elements;
};

void linetypeTable(DxfOutput &file)
{
    static const Linetype linetypes[] = {
        {"ByBlock", "11", "64", "", "0.0", {}},
        {"ByLayer", "12", "64", "", "0.0", {}},
        {"Continuous", "13", "64", "Solid line", "0.0", {}},
        {"BORDER", "24", "0", "BORDER", "1.75", {"0.5", "-0.25", "0.5", "-0.25", "0.0", "-0.25"}},
        {"CENTER", "25", "0", "CENTER", "2.0", {"1.25", "-0.25", "0.25", "-0.25"}},
        {"DASHDOT", "26", "0", "DASHDOT", "1.0", {"0.5", "-0.25", "0.0", "-0.25"}},
        {"DASHED", "27", "0", "DASHED", "0.75", {"0.5", "-0.25"}},
        {"DIVIDE", "28", "0", "DIVIDE", "1.25", {"0.5", "-0.25", "0.0", "-0.25", "0.0", "-0.25"}},
        {"DOT", "29", "0", "DOT", "0.25", {"0.0", "-0.25"}},
        {"HIDDEN", "2A", "0", "HIDDEN", "0.375", {"0.25", "-0.125"}},
        {"PHANTOM", "2B", "0", "PHANTOM", "2.5", {"1.25", "-0.25", "0.25", "-0.25", "0.25", "-0.25"}},
        {"$INVISIBLE", "2C", "0", "$INVISIBLE", "200.0", {"-100.0", "-100.0"}},
        {"$AUXILIARY", "2D", "0", "$AUXILIARY", "0.1", {"0.05", "-0.05"}},
        {"$SNAPEXT", "2E5", "0", "$SNAPEXT", "0.04", {"0.02", "-0.02"}},
    };
    // Has to match the number of rows above, which is not derived from the array.
    tableHead(file, "LTYPE", "4", "14");
    for (const Linetype &t : linetypes) {
        recordHead(file, "LTYPE", 5, t.handle, "AcDbLinetypeTableRecord", QString::fromLatin1(t.name), t.flags);
        file.fixed(3, t.description);
        file.fixed(72, "65");
        // Tells a reader how many 49 pairs follow, so it is taken from the vector: 6 for BORDER,
        // and 0 for Continuous, which then writes neither 49 nor 74.
        file.fixed(73, QString::number(t.elements.size()));
        file.fixed(40, t.patternLength);
        for (const char *length : t.elements) {
            file.fixed(49, length);
            file.fixed(74, "0");
        }
    }
    endTab(file);
}

struct Layer
{
    const char *name;
    const char *handle;
    const char *color;
    const char *lineweight;
    // A reference to a plot style object (group 390), not a handle of the layer itself.
    const char *plotStyle;
};

struct LayerSet
{
    QString name;
    std::vector<Layer> layers;
};

// A drawing gets one set at most, so sets may reuse handles: "2F" is Contours in one and
// Inhomogeneities in another. Within a set a handle must be unique and must also differ from those
// of the other tables. The vector is built at the first call and not changed afterwards, which
// keeps the pointers from findLayerSet valid.
const std::vector<LayerSet> &layerSets()
{
    static const std::vector<LayerSet> sets = {
        {dxfContoursLayerSet(), {{"0", "14", "7", "0", "0"}, {"Contours", "2F", "5", "0", "0"}}},
        {dxfElementsLayerSet(),
         {{"0", "14", "7", "-3", "1F"},
          {"Horizontal Barriers", "34653cd3", "7", "-3", "1F"},
          {"Inhomogeneities", "2F", "2", "-3", "1F"},
          {"Line-sinks (discharge)", "2E11", "190", "-3", "1F"},
          {"Line-sinks (drains)", "2E9", "33", "-3", "1F"},
          {"Line-sinks (farfield)", "2E8", "3", "-3", "1F"},
          {"Line-sinks (galleries)", "2E10", "70", "-3", "1F"},
          {"Line-sinks (near field)", "2E6", "164", "-3", "1F"},
          {"Line-sinks (streams and lakes)", "2E7", "6", "-3", "1F"},
          {"Wells", "2D1", "5", "-3", "1F"}}},
        {dxfPathlinesLayerSet(),
         {{"0", "14", "7", "-3", "1F"},
          {"Pathlines", "2D1", "1", "-3", "1F"},
          {"Time Ticmarks", "2E1", "1", "-3", "1F"},
          {"Vertical Ticmarks Up", "2F", "3", "-3", "1F"},
          {"Vertical Ticmarks Down", "30EF", "5", "-3", "1F"}}},
        {dxfCaptureZonesLayerSet(), {{"0", "14", "7", "-3", "1F"}, {"Capture Zones", "2D1", "164", "-3", "1F"}}},
    };
    return sets;
}

// Null for an unknown name, for example "contours" with a small c. The caller then leaves out the
// LAYER table and reports no error.
const LayerSet *findLayerSet(const QString &name)
{
    for (const LayerSet &set : layerSets())
        if (set.name == name) // exactly, letter case included
            return &set;
    return nullptr;
}

void layerTable(DxfOutput &file, const LayerSet &set)
{
    // The temporary byte array lives until tableHead returns, which is long enough for its
    // pointer. Keeping that pointer in a variable for a later statement would leave it dangling.
    tableHead(file, "LAYER", "2", QByteArray::number(qsizetype(set.layers.size())).constData());
    for (const Layer &layer : set.layers) {
        // Layer handles are noted like the others, so with the Elements set the largest handle is
        // at least 0x34653CD3 and the seed has to lie above that.
        recordHead(file, "LAYER", 5, layer.handle, "AcDbLayerTableRecord", QString::fromLatin1(layer.name), "0");
        // The pairs from 1001 on are extended data, which DXF expects at the end of a record. The
        // two 1002 braces must balance, and the value under 1071 is padded to nine characters, not
        // six.
        pairs(file, {{62, layer.color},
                     {6, "Continuous"},
                     {290, "1"},
                     {370, layer.lineweight},
                     {390, layer.plotStyle},
                     {1001, "TCAD"},
                     {1000, "TCW_LAYER_ORDER"},
                     {1002, "{"},
                     {1071, "0"},
                     {1002, "}"}});
    }
    endTab(file);
}

void styleTable(DxfOutput &file)
{
    tableHead(file, "STYLE", "3", "1");
    recordHead(file, "STYLE", 5, "17", "AcDbTextStyleTableRecord", QStringLiteral("STANDARD"), "0");
    // Here too the extended data stays last: 1001 names the application and the pairs after it
    // belong to that name.
    pairs(file, {{40, "0.0"},
                 {41, "1.0"},
                 {50, "0.0"},
                 {71, "0"},
                 {42, "0.144444"},
                 {3, "TIMES.TTF"},
                 {4, ""},
                 {1001, "ACAD"},
                 {1000, "Times New Roman"},
                 {1071, "290"}});
    endTab(file);
}

void viewTable(DxfOutput &file)
{
    tableHead(file, "VIEW", "5", "1");
    recordHead(file, "VIEW", 5, "30", "AcDbViewTableRecord", QStringLiteral("View_0"), "0");
    pairs(file, {{40, "8.267717"}, {10, "5.846457"}, {20, "4.133858"}, {41, "11.692913"}, {11, "0.0"},
                 {21, "0.0"},      {31, "1.0"},      {12, "0.0"},      {22, "0.0"},       {32, "0.0"},
                 {42, "50.0"},     {43, "0.0"},      {44, "0.0"},      {50, "0.0"},       {71, "0"},
                 {281, "0"},       {72, "0"},        {110, "0.0"},     {120, "0.0"},      {130, "0.0"},
                 {111, "1.0"},     {121, "0.0"},     {131, "0.0"},     {112, "0.0"},      {122, "1.0"},
                 {132, "0.0"}});
    endTab(file);
}

void ucsTable(DxfOutput &file)
{
    // An empty table still has a head and an end; the count is "0" because no record follows.
    tableHead(file, "UCS", "6", "0");
    endTab(file);
}

void appidTable(DxfOutput &file)
{
    // Registers the names that open the extended data elsewhere: "ACAD" in the STYLE record and
    // "TCAD" in the LAYER records. DXF requires an application name under 1001 to be listed here.
    tableHead(file, "APPID", "8", "2");
    recordHead(file, "APPID", 5, "16", "AcDbRegAppTableRecord", QStringLiteral("ACAD"), "0");
    recordHead(file, "APPID", 5, "23", "AcDbRegAppTableRecord", QStringLiteral("TCAD"), "0");
    endTab(file);
}

void dimstyleTable(DxfOutput &file)
{
    tableHead(file, "DIMSTYLE", "9", "1");
    // This marker and the 71 after it belong to the table, not to a record, so they stand between
    // the table head and the first record.
    file.fixed(100, "AcDbDimStyleTable");
    file.fixed(71, "0");
    recordHead(file, "DIMSTYLE", 105, "18", "AcDbDimStyleTableRecord", QStringLiteral("STANDARD"), "0");
    // The 340 pair names the text style by handle: "17" is the STANDARD record of the STYLE table,
    // and the two must change together.
    pairs(file, {{3, "<>"},     {4, "<>"},      {40, "1.0"},   {41, "0.25"},  {42, "0.0625"},   {43, "0.375"},
                 {44, "0.125"}, {45, "0.01"},   {46, "0.0"},   {47, "0.0"},   {48, "0.0"},      {71, "0"},
                 {72, "0"},     {73, "1"},      {74, "1"},     {75, "0"},     {76, "0"},        {77, "1"},
                 {78, "0"},     {79, "0"},      {140, "0.144444"}, {141, "0.09"}, {142, "0.0"}, {143, "25.4"},
                 {144, "1.0"},  {145, "0.0"},   {146, "1.0"},  {147, "0.0625"}, {148, "0.01"},  {170, "0"},
                 {171, "2"},    {172, "1"},     {173, "0"},    {174, "0"},    {175, "0"},       {176, "7"},
                 {177, "7"},    {178, "7"},     {179, "4"},    {271, "4"},    {272, "4"},       {273, "2"},
                 {274, "2"},    {275, "0"},     {276, "0"},    {277, "2"},    {278, "46"},      {279, "0"},
                 {280, "0"},    {281, "0"},     {282, "0"},    {283, "1"},    {284, "0"},       {285, "0"},
                 {286, "0"},    {288, "0"},     {340, "17"},   {341, "0"},    {342, "0"},       {343, "0"},
                 {344, "0"},    {371, "-2"},    {372, "-2"}});
    endTab(file);
}

void blockRecordTable(DxfOutput &file)
{
    // The entry count is that of the two records that follow (a count of 0
    // over two records makes a CAD program repair the drawing).
    tableHead(file, "BLOCK_RECORD", "1", "2");
    recordHead(file, "BLOCK_RECORD", 5, "A", "AcDbBlockTableRecord", QStringLiteral("*MODEL_SPACE"), nullptr);
    // In DXF this is the handle of the layout that belongs to the block record, so it has to match
    // the one the OBJECTS section gives that layout. The same holds for "94" below.
    file.fixed(340, "93");
    recordHead(file, "BLOCK_RECORD", 5, "B", "AcDbBlockTableRecord", QStringLiteral("*PAPER_SPACE"), nullptr);
    file.fixed(340, "94");
    endTab(file);
}

} // namespace

void DxfWriteTables(DxfOutput &file, Prompter &prompter, const QString &layerSet)
{
    dxfWriter(prompter, QString(), QStringLiteral("write the Tables Section in the Dxf file."), [&] {
        file.fixed(0, "SECTION");
        file.fixed(2, "TABLES");
        viewportTable(file);
        linetypeTable(file);
        // LAYER comes after LTYPE, which defines the "Continuous" linetype that every layer record
        // names.
        if (const LayerSet *set = findLayerSet(layerSet))
            layerTable(file, *set);
        styleTable(file);
        viewTable(file);
        ucsTable(file);
        appidTable(file);
        dimstyleTable(file);
        blockRecordTable(file);
        file.fixed(0, "ENDSEC");
    });
}

} // namespace quarn
