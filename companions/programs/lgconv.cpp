// lgconv <input.dlg> <output.bbm> <multiplier>
//
// Converts a Digital Line Graph file (DLG-3 optional format) into a BBM
// line-graph map (LineGraphConversion.h).  A file that holds other numbers of
// nodes, areas or lines than its category records declare is refused, and
// the old output is then kept.

#include "BbmFile.h"
#include "CompanionMain.h"
#include "DlgFile.h"
#include "LineGraphConversion.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("lgconv", argc, argv, 3, 3, "<input.dlg> <output.bbm> <multiplier>",
                        [](const std::vector<std::string> &args) {
                            const int multiplier = parseWholeNumber(args[2], "multiplier");
                            if (multiplier <= 0)
                                throw CompanionError("the multiplier must be a positive whole number");
                            const DlgFile dlg = readDlg(args[0]);
                            checkDlgCounts(dlg);
                            writeBbm(lineGraphMap(dlg, multiplier), args[1]);
                        });
}
