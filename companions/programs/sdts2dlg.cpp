// sdts2dlg <module prefix> <output name> <file number>
//
// Turns an SDTS transfer of the current folder (its catalogue
// "<prefix>CATD.DDF") into a DLG-3 optional file "<output name>.dlg"
// (SdtsConversion.h).  The file number is accepted for the classic command
// line and not used.

#include "CompanionMain.h"
#include "DlgFile.h"
#include "SdtsConversion.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("sdts2dlg", argc, argv, 2, 3, "<module prefix> <output name> [file number]",
                        [](const std::vector<std::string> &args) {
                            writeDlg(readSdtsTransfer(".", args[0]), args[1] + ".dlg");
                        });
}
