// lgbuild <input.dlg> <output.dlg>
//
// Rebuilds a DLG-3 optional file: reads it whole and writes it again in the
// strict layout, with the counts of its category record taken from the
// elements themselves, so that the converter reads a file whose header and
// body agree.

#include "CompanionMain.h"
#include "DlgFile.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("lgbuild", argc, argv, 2, 2, "<input.dlg> <output.dlg>",
                        [](const std::vector<std::string> &args) { writeDlg(readDlg(args[0]), args[1]); });
}
