/*
 * Writes the parts of a DXF drawing that do not depend on the model (classes, blocks, objects and
 * the end mark) and the single entities that the drawing is made of. Output goes through DxfOutput
 * as pairs of group code and value, so the order of the statements is the order in the file.
 * Objects refer to each other by fixed handles spelled out in several functions, which must be
 * changed together. Section writers emit a whole section in one call, while ENTITIES is opened by
 * DxfWriteEntityHeader, filled entity by entity and closed by DxfWriteEntityEnd. The writers run
 * their work inside dxfWriter with a phrase for the failure box.
 */
#include "export/cad/DxfOutput.h"
#include "export/cad/DxfSections.h"

#include "base/Prompter.h"
#include "base/FailureReport.h"

namespace quarn {

namespace {

struct ClassRecord
{
    const char *record;
    const char *className;
    const char *application;
    const char *flags;
    const char *entity; // 281: "1" for the entity classes
};

// LAYOUT, ACDBDICTIONARYWDFLT and ACDBPLACEHOLDER are types that DxfWriteObjects writes, so their
// rows must stay as long as those objects do.
constexpr ClassRecord kClasses[] = {
    {"LWPOLYLINE", "AcDbPolyline", "AutoCAD 2000", "0", "1"},
    {"IMAGE", "AcDbRasterImage", "ISM", "32895", "1"},
    {"OLE2FRAME", "AcDbOle2Frame", "AutoCAD 2000", "32768", "1"},
    {"HATCH", "AcDbHatch", "AutoCAD 2000", "32768", "1"},
    {"DICTIONARYVAR", "AcDbDictionaryVar", "AutoCAD 2000", "32768", "0"},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", "32768", "0"},
    {"IMAGEDEF", "AcDbRasterImageDef", "ISM", "32768", "0"},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", "32769", "0"},
    {"IDBUFFER", "AcDbIdBuffer", "AutoCAD 2000", "32768", "0"},
    {"SPATIAL_FILTER", "AcDbSpatialFilter", "AutoCAD 2000", "32768", "0"},
    {"XRECORD", "AcDbXrecord", "AutoCAD 2000", "32768", "0"},
    {"SORTENTSTABLE", "AcDbSortentsTable", "AutoCAD 2000", "32768", "0"},
    {"LAYER_INDEX", "AcDbLayerIndex", "AutoCAD 2000", "32768", "0"},
    {"SPATIAL_INDEX", "AcDbSpatialIndex", "AutoCAD 2000", "32768", "0"},
    {"OBJECT_PTR", "CAseDLPNTableRecord", "\"ASE-LPNTableRecord\"", "32769", "0"},
    {"LAYOUT", "AcDbLayout", "AutoCAD 2000", "0", "0"},
    {"PLOTSETTINGS", "AcDbPlotSettings", "AutoCAD 2000", "32768", "0"},
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "AutoCAD 2000", "0", "0"},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "AutoCAD 2000", "0", "0"},
};

// --- OBJECTS ------------------------------------------------------------------

// The reactor group, then the owner (group 330) that a reader follows up the
// dictionary tree; an object without reactors gets the owner alone.
void ownerGroups(DxfOutput &file, const char *reactor, const char *owner)
{
    // Group 330 means a reactor inside the braces and the owner outside them, so the closing "}"
    // has to come before the owner. For "19", "19" the same handle is written twice, once in each
    // role.
    if (reactor) {
        file.fixed(102, "{ACAD_REACTORS");
        file.fixed(330, reactor);
        file.fixed(102, "}");
    }
    if (owner)
        file.fixed(330, owner);
}

// The name goes to group 3 and the handle to group 350. The handle must be that of an object
// written in the OBJECTS section, as "1C" is for the entry "Standard".
struct Entry
{
    const char *name;
    const char *handle;
};

// The owner also serves as the reactor. An empty entry list is valid and gives a dictionary
// without names, as for "1A" and "22". An object's own handle goes through file.handle, a
// reference to another object through file.fixed.
void dictionary(DxfOutput &file, const char *handle, const char *owner, std::initializer_list<Entry> entries)
{
    file.fixed(0, "DICTIONARY");
    file.handle(5, QString::fromLatin1(handle));
    ownerGroups(file, owner, owner);
    file.fixed(100, "AcDbDictionary");
    file.fixed(280, "0");
    file.fixed(281, "1");
    for (const Entry &e : entries) {
        file.fixed(3, e.name);
        file.fixed(350, e.handle);
    }
}

// Handle 1C and owner 1B must agree with the "Standard" entry of dictionary 1B in DxfWriteObjects.
void multilineStyle(DxfOutput &file)
{
    file.fixed(0, "MLINESTYLE");
    file.handle(5, QStringLiteral("1C"));
    ownerGroups(file, nullptr, "1B");
    file.fixed(100, "AcDbMlineStyle");
    file.fixed(2, "STANDARD");
    file.fixed(70, "0");
    file.fixed(3, "");
    file.fixed(62, "256");
    file.fixed(51, "90.0");
    file.fixed(52, "90.0");
    // States the number of line elements that follow, so it must equal the number of offsets in
    // the loop. Colour 256 means "by layer" in DXF.
    file.fixed(71, "3");
    for (const char *offset : {"0.25", "0.0", "-0.25"}) {
        file.fixed(49, offset);
        file.fixed(62, "256");
        file.fixed(6, "ByLayer");
    }
}

// Writes two objects that depend on each other: dictionary 1F names placeholder 1D both as its
// entry "Normal" and as its default (group 340), and 1D names 1F as its owner.
void plotStyleNames(DxfOutput &file)
{
    file.fixed(0, "ACDBDICTIONARYWDFLT");
    file.handle(5, QStringLiteral("1F"));
    ownerGroups(file, "19", "19");
    file.fixed(100, "AcDbDictionary");
    file.fixed(281, "1");
    file.fixed(3, "Normal");
    file.fixed(350, "1D");
    file.fixed(100, "AcDbDictionaryWithDefault");
    file.fixed(340, "1D");

    file.fixed(0, "ACDBPLACEHOLDER");
    file.handle(5, QStringLiteral("1D"));
    ownerGroups(file, "1F", "1F");
}

// Several group codes occur twice and take their meaning from the subclass marker before them: 70
// is "0" under AcDbPlotSettings but the layout's flags under AcDbLayout, and 330 is first the
// owner 1E, then the block record. Moving a line across a marker changes what it says.
void layout(DxfOutput &file, const char *handle, const char *name, const char *flags, const char *tabOrder,
            const char *blockRecord)
{
    file.fixed(0, "LAYOUT");
    file.handle(5, QString::fromLatin1(handle));
    ownerGroups(file, nullptr, "1E");
    file.fixed(100, "AcDbPlotSettings");
    for (int code : {1, 2, 4, 6})
        file.fixed(code, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141})
        file.fixed(code, "0.0");
    file.fixed(142, "1.0");
    file.fixed(143, "1.0");
    for (int code : {70, 72, 73, 74})
        file.fixed(code, "0");
    file.fixed(7, "");
    file.fixed(75, "0");
    file.fixed(147, "1.0");
    file.fixed(148, "0.0");
    file.fixed(149, "0.0");
    file.fixed(100, "AcDbLayout");
    file.fixed(1, name);
    file.fixed(70, flags);
    file.fixed(71, tabOrder);
    for (int code : {10, 20, 11, 21, 12, 22, 32, 14, 24, 34, 15, 25, 35, 146, 13, 23, 33, 16, 26, 36, 17, 27, 37})
        file.fixed(code, "0.0");
    file.fixed(76, "0");
    file.fixed(330, blockRecord);
    // Handle 0 is the null handle in DXF, so these three groups refer to no object.
    file.fixed(331, "0");
    file.fixed(345, "0");
    file.fixed(346, "0");
}

} // namespace

// Shows the failure, then throws DxfWriteAbandoned in its place. writeDxfDrawing catches that type
// apart from the others and returns without a second box. The phrase must complete the sentence
// "while attempting to ...", as "write a Circle in the Dxf file." does.
[[noreturn]] void dxfWriterFailed(Prompter &prompter, const QString &title, const QString &phrase,
                                  std::exception_ptr failure)
{
    const QuarnError error = failureFrom(failure);
    prompter.message(MessageRequest{
        title,
        QStringLiteral("An Unhandled Error occured while attempting to ") + phrase + QStringLiteral("\r\n") +
            error.description(),
        MsgButtons::Ok, MsgIcon::Critical, 1});
    throw DxfWriteAbandoned{};
}

void DxfWriteClasses(DxfOutput &file, Prompter &prompter)
{
    dxfWriter(prompter, QString(), QStringLiteral("write the Classes Section in the Dxf file."), [&] {
        file.fixed(0, "SECTION");
        file.fixed(2, "CLASSES");
        for (const ClassRecord &c : kClasses) {
            file.fixed(0, "CLASS");
            file.fixed(1, c.record);
            file.fixed(2, c.className);
            file.fixed(3, c.application);
            file.fixed(90, c.flags);
            file.fixed(280, "0");
            file.fixed(281, c.entity);
        }
        file.fixed(0, "ENDSEC");
    });
}

void DxfWriteBlocks(DxfOutput &file, Prompter &prompter)
{
    dxfWriter(prompter, QString(), QStringLiteral("write the Blocks Section in the Dxf file."), [&] {
        file.fixed(0, "SECTION");
        file.fixed(2, "BLOCKS");
        // Both blocks are empty: BLOCK is followed directly by ENDBLK, since the drawing's
        // entities stand in the ENTITIES section. Paper space differs by its group 67, which has
        // to appear in the begin and the end record alike.
        struct Block
        {
            const char *begin, *end, *name;
            bool paperSpace;
        };
        for (const Block &b : {Block{"D", "E", "*MODEL_SPACE", false}, Block{"F", "10", "*PAPER_SPACE", true}}) {
            file.fixed(0, "BLOCK");
            file.handle(5, QString::fromLatin1(b.begin));
            file.fixed(100, "AcDbEntity");
            if (b.paperSpace)
                file.fixed(67, "1");
            file.fixed(8, "0");
            file.fixed(100, "AcDbBlockBegin");
            file.fixed(2, b.name);
            file.fixed(70, "0");
            file.fixed(10, "0.0");
            file.fixed(20, "0.0");
            file.fixed(30, "0.0");
            file.fixed(3, b.name);
            file.fixed(1, "");
            file.fixed(0, "ENDBLK");
            file.handle(5, QString::fromLatin1(b.end));
            file.fixed(100, "AcDbEntity");
            if (b.paperSpace)
                file.fixed(67, "1");
            file.fixed(8, "0");
            file.fixed(100, "AcDbBlockEnd");
        }
        file.fixed(0, "ENDSEC");
    });
}

void DxfWriteObjects(DxfOutput &file, Prompter &prompter)
{
    dxfWriter(prompter, QString(), QStringLiteral("write the Objects Section in the Dxf file."), [&] {
        file.fixed(0, "SECTION");
        file.fixed(2, "OBJECTS");
        // The root dictionary owns itself to no one ("330" is not written for it).
        file.fixed(0, "DICTIONARY");
        file.handle(5, QStringLiteral("19"));
        file.fixed(100, "AcDbDictionary");
        file.fixed(280, "0");
        file.fixed(281, "1");
        // A reader starts from this dictionary, which DXF expects as the first object, and finds
        // the others by handle. Each handle listed here must therefore belong to an object written
        // below: 1A, 1B, 1E, 22 and 1F all do.
        for (const Entry &e : {Entry{"ACAD_GROUP", "1A"}, Entry{"ACAD_MLINESTYLE", "1B"}, Entry{"ACAD_LAYOUT", "1E"},
                               Entry{"ACAD_PLOTSETTINGS", "22"}, Entry{"ACAD_PLOTSTYLENAME", "1F"}}) {
            file.fixed(3, e.name);
            file.fixed(350, e.handle);
        }
        dictionary(file, "1A", "19", {});
        dictionary(file, "1B", "19", {{"Standard", "1C"}});
        multilineStyle(file);
        plotStyleNames(file);
        dictionary(file, "1E", "19", {{"Model", "93"}, {"_PAPER_SPACE", "94"}});
        dictionary(file, "22", "19", {});
        // The handles 93 and 94 repeat the entries of dictionary 1E just above, and the names must
        // match those entries as well. A and B are the block records the two layouts point to.
        layout(file, "93", "Model", "0", "0", "A");
        layout(file, "94", "_PAPER_SPACE", "1", "1", "B");
        file.fixed(0, "ENDSEC");
    });
}

// --- ENTITIES -----------------------------------------------------------------

void DxfWriteEntityHeader(DxfOutput &file, Prompter &prompter, const QString &layer, const QString &entityType,
                          const QString &subclass, qint32 handle, qint32 vertexCount)
{
    dxfWriter(prompter, QString(), QStringLiteral("write a Entity Header in the Dxf file."), [&] {
        // Not a DXF type but a marker from the drawing writer: it opens the section and returns
        // before any entity group is written.
        if (entityType == QLatin1String("Section Header")) {
            file.fixed(0, "SECTION");
            file.fixed(2, "ENTITIES");
            return;
        }
        file.fixed(0, entityType);
        // The counter is written in decimal digits, while DXF reads group 5 as hexadecimal.
        // Different counts still give different handles, so they stay unique.
        file.handle(5, QString::number(handle));
        file.fixed(100, "AcDbEntity");
        file.fixed(8, layer);
        file.fixed(6, "Continuous");
        file.fixed(100, subclass);
        if (entityType == QLatin1String("LWPOLYLINE")) {
            // The count as a printed number: a blank before and after it.
            file.code(90);
            file.value(QLatin1Char(' ') + QString::number(vertexCount) + QLatin1Char(' '));
            // Flag 0 leaves the polyline open, which is why callers repeat the first point to
            // close an outline and include it in the count.
            file.fixed(70, "0");
        }
    });
}

void DxfWriteVertex(DxfOutput &file, Prompter &prompter, double x, double y)
{
    dxfWriter(prompter, QString(), QStringLiteral("write a Polyline in the Dxf file."), [&] {
        // An LWPOLYLINE is flat, so a vertex is an x and y pair without group 30. After a header
        // it must be called exactly as often as the count stated there.
        file.real(10, x);
        file.real(20, y);
    });
}

void DxfWriteCircle(DxfOutput &file, Prompter &prompter, double x, double y, double radius)
{
    dxfWriter(prompter, QString(), QStringLiteral("write a Circle in the Dxf file."), [&] {
        // Completes the CIRCLE opened by DxfWriteEntityHeader; the centre lies at height 0.
        file.real(10, x);
        file.real(20, y);
        file.fixed(30, "0.0");
        file.real(40, radius);
    });
}

void DxfWriteEntityEnd(DxfOutput &file, Prompter &prompter, const QString &kind)
{
    dxfWriter(prompter, QString(), QStringLiteral("write the End of the Entities Section in the Dxf file."), [&] {
        // Any other kind writes nothing, so a misspelt argument would leave the section open
        // without an error.
        if (kind == QLatin1String("Section End"))
            file.fixed(0, "ENDSEC");
    });
}

void DxfWriteEnd(DxfOutput &file, Prompter &prompter)
{
    // EOF must be the last group of the file, so this call comes after the OBJECTS section.
    dxfWriter(prompter, QString(), QStringLiteral("write the End Section in the Dxf file."),
              [&] { file.fixed(0, "EOF"); });
}

} // namespace quarn
