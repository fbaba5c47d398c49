/*
 * Writes the HEADER section by walking one constant table from top to bottom, so the order of the
 * rows is the order in the drawing. Each row becomes a group-code line and a value line, and a
 * named row is preceded by a code 9 pair that carries the name. Five placeholder values mark what
 * only the caller knows; the loop swaps them for the arguments and passes all other text on as the
 * table holds it. The loop runs inside dxfWriter, so the first write that fails ends the section
 * and shows the failure box.
 */
#include "export/cad/DxfOutput.h"
#include "export/cad/DxfSections.h"

namespace quarn {

namespace {

// One pair of a header variable; a row with a name starts the variable, the
// rows without one add pairs to it.  The values of the extents and of the
// handle seed come from the call.
struct HeaderRow
{
    // Null on a continuation row, which makes the loop leave out the code 9 pair. The table has to
    // begin with a named row, or its first pair would belong to no variable.
    const char *name;
    // Also decides how the value is laid out, because DxfOutput::fixed pads by this code: the "6"
    // of "$ACADMAINTVER" (70) becomes "     6", while the "0.2" of "$TEXTSIZE" (40) starts in the
    // first column.
    int code;
    // Finished text that nothing parses or reformats, so a real has to carry its decimals here
    // ("1.0", not "1"). The placeholders below are the exception: their own text is not written.
    const char *value;
};

// The loop recognises the placeholders by address, not by their characters. A row must therefore
// name the constant; a literal "<X1>" typed into the table may be a different object and would
// then go into the drawing as it stands.
constexpr const char *kExtMinX = "<X1>";
constexpr const char *kExtMinY = "<Y1>";
constexpr const char *kExtMaxX = "<X2>";
constexpr const char *kExtMaxY = "<Y2>";
constexpr const char *kHandleSeed = "<seed>";

// A point at the origin as three rows: x under code 10 together with the name, then y under 20 and
// z under 30 without one. One use adds one variable but three pairs, which makes eight lines of
// output.
#define ZERO3(name) {name, 10, "0.0"}, {nullptr, 20, "0.0"}, {nullptr, 30, "0.0"}

// Each source line holds one variable, 198 in all, and the points spread them over 250 rows. That
// gives 396 lines for the names, 500 for the pairs and 6 for SECTION, HEADER and ENDSEC, together
// the 902 lines stated in DxfSections.h. Adding a row changes that figure.
constexpr HeaderRow kHeader[] = {
    {"$ACADVER", 1, "AC1015"},
    {"$ACADMAINTVER", 70, "6"},
    {"$DWGCODEPAGE", 3, "ANSI_1252"},
    ZERO3("$INSBASE"),
    {"$EXTMIN", 10, kExtMinX}, {nullptr, 20, kExtMinY}, {nullptr, 30, "0.0"},
    {"$EXTMAX", 10, kExtMaxX}, {nullptr, 20, kExtMaxY}, {nullptr, 30, "0.0"},
    {"$LIMMIN", 10, "587128.95"}, {nullptr, 20, "4337272.35"},
    {"$LIMMAX", 10, "646926.25"}, {nullptr, 20, "4378933.65"},
    {"$ORTHOMODE", 70, "0"},
    {"$REGENMODE", 70, "1"},
    {"$FILLMODE", 70, "1"},
    {"$QTEXTMODE", 70, "0"},
    {"$MIRRTEXT", 70, "1"},
    {"$LTSCALE", 40, "1.0"},
    {"$ATTMODE", 70, "1"},
    {"$TEXTSIZE", 40, "0.2"},
    {"$TRACEWID", 40, "0.05"},
    {"$TEXTSTYLE", 7, "STANDARD"},
    {"$CLAYER", 8, "0"},
    {"$CELTYPE", 6, "Continuous"},
    {"$CECOLOR", 62, "7"},
    {"$CELTSCALE", 40, "1.0"},
    {"$DISPSILH", 70, "0"},
    {"$DIMSCALE", 40, "1.0"},
    {"$DIMASZ", 40, "0.25"},
    {"$DIMEXO", 40, "0.0625"},
    {"$DIMDLI", 40, "0.375"},
    {"$DIMRND", 40, "0.01"},
    {"$DIMDLE", 40, "0.0"},
    {"$DIMEXE", 40, "0.125"},
    {"$DIMTP", 40, "0.0"},
    {"$DIMTM", 40, "0.0"},
    {"$DIMTXT", 40, "0.144444"},
    {"$DIMCEN", 40, "0.09"},
    {"$DIMTSZ", 40, "0.0"},
    {"$DIMTOL", 70, "0"},
    {"$DIMLIM", 70, "0"},
    {"$DIMTIH", 70, "1"},
    {"$DIMTOH", 70, "1"},
    {"$DIMSE1", 70, "0"},
    {"$DIMSE2", 70, "0"},
    {"$DIMTAD", 70, "1"},
    {"$DIMZIN", 70, "0"},
    {"$DIMBLK", 1, ""},
    {"$DIMASO", 70, "0"},
    {"$DIMSHO", 70, "1"},
    {"$DIMPOST", 1, "<>"},
    {"$DIMAPOST", 1, "<>"},
    {"$DIMALT", 70, "0"},
    {"$DIMALTD", 70, "2"},
    {"$DIMALTF", 40, "25.4"},
    {"$DIMLFAC", 40, "1.0"},
    {"$DIMTOFL", 70, "1"},
    {"$DIMTVP", 40, "0.0"},
    {"$DIMTIX", 70, "0"},
    {"$DIMSOXD", 70, "0"},
    {"$DIMSAH", 70, "0"},
    {"$DIMBLK1", 1, ""},
    {"$DIMBLK2", 1, ""},
    {"$DIMSTYLE", 2, "STANDARD"},
    {"$DIMCLRD", 70, "7"},
    {"$DIMCLRE", 70, "7"},
    {"$DIMCLRT", 70, "7"},
    {"$DIMTFAC", 40, "1.0"},
    {"$DIMGAP", 40, "0.0625"},
    {"$DIMJUST", 70, "0"},
    {"$DIMSD1", 70, "0"},
    {"$DIMSD2", 70, "0"},
    {"$DIMTOLJ", 70, "1"},
    {"$DIMTZIN", 70, "0"},
    {"$DIMALTZ", 70, "0"},
    {"$DIMALTTZ", 70, "0"},
    {"$DIMUPT", 70, "0"},
    {"$DIMDEC", 70, "4"},
    {"$DIMTDEC", 70, "4"},
    {"$DIMALTU", 70, "2"},
    {"$DIMALTTD", 70, "2"},
    {"$DIMTXSTY", 7, "STANDARD"},
    {"$DIMAUNIT", 70, "0"},
    {"$DIMADEC", 70, "4"},
    {"$DIMALTRND", 40, "0.0"},
    {"$DIMAZIN", 70, "0"},
    {"$DIMDSEP", 70, "0"},
    {"$DIMATFIT", 70, "0"},
    {"$DIMFRAC", 70, "0"},
    {"$DIMLDRBLK", 1, ""},
    {"$DIMLUNIT", 70, "2"},
    {"$DIMLWD", 70, "0"},
    {"$DIMLWE", 70, "0"},
    {"$DIMTMOVE", 70, "0"},
    {"$LUNITS", 70, "2"},
    {"$LUPREC", 70, "4"},
    {"$SKETCHINC", 40, "0.1"},
    {"$FILLETRAD", 40, "0.0"},
    {"$AUNITS", 70, "0"},
    {"$AUPREC", 70, "0"},
    {"$MENU", 1, "acad"},
    {"$ELEVATION", 40, "0.0"},
    {"$PELEVATION", 40, "0.0"},
    {"$THICKNESS", 40, "0.0"},
    {"$LIMCHECK", 70, "0"},
    {"$CHAMFERA", 40, "0.0"},
    {"$CHAMFERB", 40, "0.0"},
    {"$CHAMFERC", 40, "0.0"},
    {"$CHAMFERD", 40, "0.0"},
    {"$SKPOLY", 70, "0"},
    {"$TDCREATE", 40, "0.000000000"},
    {"$TDUCREATE", 40, "0.000000000"},
    {"$TDUPDATE", 40, "0.000000000"},
    {"$TDUUPDATE", 40, "0.000000000"},
    {"$TDINDWG", 40, "0.0000000000"},
    {"$TDUSRTIMER", 40, "0.0000000000"},
    {"$USRTIMER", 70, "1"},
    {"$ANGBASE", 50, "0.0"},
    {"$ANGDIR", 70, "0"},
    {"$PDMODE", 70, "0"},
    {"$PDSIZE", 40, "0.0"},
    {"$PLINEWID", 40, "0.0"},
    {"$SPLFRAME", 70, "0"},
    {"$SPLINETYPE", 70, "6"},
    {"$SPLINESEGS", 70, "8"},
    {"$HANDSEED", 5, kHandleSeed},
    {"$SURFTAB1", 70, "6"},
    {"$SURFTAB2", 70, "6"},
    {"$SURFTYPE", 70, "6"},
    {"$SURFU", 70, "6"},
    {"$SURFV", 70, "6"},
    {"$UCSBASE", 2, ""},
    {"$UCSNAME", 2, ""},
    ZERO3("$UCSORG"),
    {"$UCSXDIR", 10, "1.0"}, {nullptr, 20, "0.0"}, {nullptr, 30, "0.0"},
    {"$UCSYDIR", 10, "0.0"}, {nullptr, 20, "1.0"}, {nullptr, 30, "0.0"},
    {"$UCSORTHOREF", 2, ""},
    {"$UCSORTHOVIEW", 70, "0"},
    ZERO3("$UCSORGTOP"),
    ZERO3("$UCSORGBOTTOM"),
    ZERO3("$UCSORGLEFT"),
    ZERO3("$UCSORGRIGHT"),
    ZERO3("$UCSORGFRONT"),
    ZERO3("$UCSORGBACK"),
    {"$PUCSBASE", 2, ""},
    {"$PUCSNAME", 2, ""},
    ZERO3("$PUCSORG"),
    {"$PUCSXDIR", 10, "1.0"}, {nullptr, 20, "0.0"}, {nullptr, 30, "0.0"},
    {"$PUCSYDIR", 10, "0.0"}, {nullptr, 20, "1.0"}, {nullptr, 30, "0.0"},
    {"$PUCSORTHOREF", 2, ""},
    {"$PUCSORTHOVIEW", 70, "0"},
    ZERO3("$PUCSORGTOP"),
    ZERO3("$PUCSORGBOTTOM"),
    ZERO3("$PUCSORGLEFT"),
    ZERO3("$PUCSORGRIGHT"),
    ZERO3("$PUCSORGFRONT"),
    ZERO3("$PUCSORGBACK"),
    {"$USERI1", 70, "0"},
    {"$USERI2", 70, "0"},
    {"$USERI3", 70, "0"},
    {"$USERI4", 70, "0"},
    {"$USERI5", 70, "0"},
    {"$USERR1", 40, "0.0"},
    {"$USERR2", 40, "0.0"},
    {"$USERR3", 40, "0.0"},
    {"$USERR4", 40, "0.0"},
    {"$USERR5", 40, "0.0"},
    {"$WORLDVIEW", 70, "1"},
    {"$SHADEDGE", 70, "3"},
    {"$SHADEDIF", 70, "70"},
    {"$TILEMODE", 70, "1"},
    {"$MAXACTVP", 70, "16"},
    ZERO3("$PINSBASE"),
    {"$PLIMCHECK", 70, "0"},
    ZERO3("$PEXTMIN"),
    ZERO3("$PEXTMAX"),
    {"$PLIMMIN", 10, "0.0"}, {nullptr, 20, "0.0"},
    {"$PLIMMAX", 10, "0.0"}, {nullptr, 20, "0.0"},
    {"$UNITMODE", 70, "0"},
    {"$VISRETAIN", 70, "0"},
    {"$PLINEGEN", 70, "1"},
    {"$PSLTSCALE", 70, "0"},
    {"$TREEDEPTH", 70, "3020"},
    {"$CMLSTYLE", 2, "STANDARD"},
    {"$CMLJUST", 70, "0"},
    {"$CMLSCALE", 40, "1.0"},
    {"$PROXYGRAPHICS", 70, "0"},
    {"$MEASUREMENT", 70, "0"},
    {"$CELWEIGHT", 370, "0"},
    {"$ENDCAPS", 280, "0"},
    {"$JOINSTYLE", 280, "0"},
    {"$LWDISPLAY", 290, "0"},
    {"$INSUNITS", 70, "0"},
    {"$HYPERLINKBASE", 1, ""},
    {"$STYLESHEET", 1, ""},
    {"$XEDIT", 290, "1"},
    {"$CEPSNTYPE", 380, "0"},
    {"$PSTYLEMODE", 290, "1"},
    {"$FINGERPRINTGUID", 2, ""},
    {"$VERSIONGUID", 2, ""},
    {"$EXTNAMES", 290, "1"},
    {"$PSVPSCALE", 40, "0.0"},
};

#undef ZERO3

} // namespace

// The bounds are four doubles in the order Y1, X1, X2, Y2, so a call that passes x before y still
// compiles and swaps the coordinates of the lower corner. They are written as they come; ordering
// minimum and maximum is up to the caller.
void DxfWriteHeader(DxfOutput &file, Prompter &prompter, double Y1, double X1, double X2, double Y2,
                    const QString &handleSeed)
{
    dxfWriter(prompter, QStringLiteral("DXF Failure"), QStringLiteral("write the header in the Dxf file."), [&] {
        file.fixed(0, "SECTION");
        file.fixed(2, "HEADER");
        // With X1 = 100 and Y1 = 12.34 the three rows of "$EXTMIN" become the lines "  9",
        // "$EXTMIN", " 10", "100.0", " 20", "12.34", " 30" and "0.0".
        for (const HeaderRow &row : kHeader) {
            if (row.name) {
                file.code(9);
                file.value(row.name);
            }
            // Extents go through real, which formats the double. The seed goes through fixed and
            // not through handle, because handle would note it as a handle in use and raise
            // largestHandle() to a number that no object carries.
            if (row.value == kExtMinX)
                file.real(row.code, X1);
            else if (row.value == kExtMinY)
                file.real(row.code, Y1);
            else if (row.value == kExtMaxX)
                file.real(row.code, X2);
            else if (row.value == kExtMaxY)
                file.real(row.code, Y2);
            else if (row.value == kHandleSeed)
                file.fixed(row.code, handleSeed);
            else
                file.fixed(row.code, row.value);
        }
        file.fixed(0, "ENDSEC");
    });
}

} // namespace quarn
