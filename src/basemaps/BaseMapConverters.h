#pragma once

// The Convert submenu of the Tools menu (menu array CONVERT): six commands
// that turn map files of other origins into BBM base maps, or a BBM map into
// a DXF drawing, by running the companion programs of the program folder.
//
//   0 "DLG to BBM..."        ToolsConvertDLG   GUNZIP, SPLITREC, LGCONV
//   1 "SDTS to BBM..."       ToolsConvertSDTS  gunzip, tar, sdts2dlg, lgbuild, LGCONV
//   2 "DM to BBM..."         ToolsConvertDM    DMCONV
//   3 "CAD File to BBM..."   ToolsConvertDXF   CADCONV
//   4 "BBM to DXF..."        ToolsBBMtoDXF     MAPTODXF
//   5 "Shape File to BBM..." ToolsConvertShape SHPCONV
//
// Every command follows one frame: an introduction box once per program run,
// the input and output file dialogs starting in their remembered folders (and
// recording the folders chosen), the overwrite question, the program-folder
// check (noexecutable), the run, and a result box.  A command only writes
// files: it neither adds the new map to the project nor redraws.
//
// Where these commands differ from the classic ones, they do so to keep the
// user's files safe: an existing output is not deleted when the user agrees
// to overwrite it, but replaced by the program only once the new file is
// complete (a failed run leaves it as it was); work files live in a private
// temporary folder of the run; and a companion program that fails is reported
// with its own words, never taken as a finished conversion.

#include <QString>

#include <array>

namespace quarn {

struct CompanionContext;

// ConverterIntroShown: one flag per item, false at the start of the program.
using ConverterIntroFlags = std::array<bool, 6>;

// The click handler of CONVERT: runs the command of index (0 to 5) and sets
// the flag of items 0 to 4 when it returns; item 5 sets its own flag.
void CONVERT_Click(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown, int Index);

void ToolsConvertDLG(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown);
void ToolsConvertSDTS(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown);
void ToolsConvertDM(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown);
void ToolsConvertDXF(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown);
void ToolsBBMtoDXF(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown);
void ToolsConvertShape(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown);

// FixSdts2Dlg: rewrites the category record (the 15th line) of
// "<workFolder>/temp.dlg" with the counts of its node, area and line records.
// Throws QuarnError on a file that cannot be read or written, a 15th line with
// too few words, or a count above 32,767.
void FixSdts2Dlg(const QString &workFolder);

// The proposed output names of the commands (empty: none can be proposed).
QString proposedShapeOutput(const QString &inputName);
QString proposedDmOutput(const QString &inputPath, const QString &inputName);
QString proposedCadOutput(const QString &inputName);
QString proposedDxfOutput(const QString &inputPath, const QString &inputName);
QString proposedDlgOutput(const QString &inputPath);
// The DLG command's output path: the dialog's name with ".bbm" added when it
// does not end in ".bbm".
QString dlgOutputPath(const QString &chosen);

} // namespace quarn
