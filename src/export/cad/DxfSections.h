#pragma once

// The sections of a DXF drawing around its entities (AutoCAD 2000, "AC1015"):
// HEADER, CLASSES, TABLES, BLOCKS and OBJECTS, and the entity records of the
// ENTITIES section.  The DXF export (DxfExport.h) calls them in the file's
// order; they write fixed text, but for the header's extents and handle seed,
// the LAYER table of the drawing's layer set and the entities themselves.
//
// The fixed text is that of the drawings this program has always written,
// with the few values that made a CAD program repair each drawing set right:
//   - the handle seed names the first handle not in use (the export passes it;
//     a fixed small seed lay below the entities' handles);
//   - the BLOCK_RECORD table counts its two records;
//   - every object of the OBJECTS section names its owner (group 330 after
//     its reactors), and the layout "Layout1", which no dictionary listed and
//     which shared its block record with "_PAPER_SPACE", is not written.
//
// Handles: the fixed sections use handles that hold a letter or are digit-only
// texts no greater than 94; entity handles are the digits of a counter from
// 101 upward (read as hexadecimal by a DXF reader), so none repeats a fixed one.
//
// Failures: each writer catches a failure of its own writing, shows its box
// (critical icon, "An Unhandled Error occured while attempting to " and its
// phrase, CR LF and the failure's description; the header's box is titled
// "DXF Failure", the others carry the program's title) and then throws
// DxfWriteAbandoned: the drawing cannot be completed, and the export ends
// without reporting it written.

#include <QString>

#include <exception>

namespace quarn {

class DxfOutput;
class Prompter;

// Thrown by a writer after it has shown its failure box.
struct DxfWriteAbandoned
{
};

// The layer sets of the TABLES section.
inline QString dxfContoursLayerSet() { return QStringLiteral("Contours"); }
inline QString dxfPathlinesLayerSet() { return QStringLiteral("Pathlines"); }
inline QString dxfCaptureZonesLayerSet() { return QStringLiteral("Capture Zones"); }
inline QString dxfElementsLayerSet() { return QStringLiteral("Elements"); }

// HEADER: 198 variables, 902 lines.  "$EXTMIN" is (X1, Y1) and "$EXTMAX"
// (X2, Y2), each written as dxfReal writes it; the bottom bound comes first.
// handleSeed is the value of "$HANDSEED" (upper-case hexadecimal digits).
void DxfWriteHeader(DxfOutput &file, Prompter &prompter, double Y1, double X1, double X2, double Y2,
                    const QString &handleSeed);

// CLASSES: 19 class records, 272 lines.
void DxfWriteClasses(DxfOutput &file, Prompter &prompter);

// TABLES: VPORT, LTYPE, LAYER (for the four layer sets only, compared exactly),
// STYLE, VIEW, UCS, APPID, DIMSTYLE and BLOCK_RECORD.
void DxfWriteTables(DxfOutput &file, Prompter &prompter, const QString &layerSet);

// BLOCKS: the empty model-space and paper-space blocks, 78 lines.
void DxfWriteBlocks(DxfOutput &file, Prompter &prompter);

// OBJECTS: the root dictionary and its dictionaries, the multiline style, the
// plot-style-name dictionary with its placeholder and the layouts "Model" and
// "_PAPER_SPACE".
void DxfWriteObjects(DxfOutput &file, Prompter &prompter);

// --- the ENTITIES section ----------------------------------------------------

// With entityType "Section Header": the start of the ENTITIES section.
// Otherwise the header of one entity: type, handle (its decimal digits),
// "AcDbEntity", layer, linetype "Continuous", the subclass, and for an
// "LWPOLYLINE" the vertex count (" n ") and the flag 0.
void DxfWriteEntityHeader(DxfOutput &file, Prompter &prompter, const QString &layer, const QString &entityType,
                          const QString &subclass, qint32 handle, qint32 vertexCount);
// One vertex of an LWPOLYLINE: " 10" x, " 20" y.
void DxfWriteVertex(DxfOutput &file, Prompter &prompter, double x, double y);
// The body of a CIRCLE: centre x, y, z "0.0" and the radius.
void DxfWriteCircle(DxfOutput &file, Prompter &prompter, double x, double y, double radius);
// With kind "Section End": the end of the ENTITIES section; other kinds write nothing.
void DxfWriteEntityEnd(DxfOutput &file, Prompter &prompter, const QString &kind);
// The end of the file: "  0", "EOF".
void DxfWriteEnd(DxfOutput &file, Prompter &prompter);

// Runs a writer's work; on a failure shows the writer's box and throws
// DxfWriteAbandoned.  title empty: the program's title.
[[noreturn]] void dxfWriterFailed(Prompter &prompter, const QString &title, const QString &phrase,
                                  std::exception_ptr failure);

template <typename Work>
void dxfWriter(Prompter &prompter, const QString &title, const QString &phrase, Work &&work)
{
    try {
        work();
    } catch (const DxfWriteAbandoned &) {
        throw;
    } catch (...) {
        dxfWriterFailed(prompter, title, phrase, std::current_exception());
    }
}

} // namespace quarn
