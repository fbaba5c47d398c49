// lgconv's and lgbuild's reader: a DLG-3 optional file, its counts compared,
// converted into a line-graph map and written again as lgbuild does.
#include "CompanionOutcomes.h"
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "DlgFile.h"
#include "LineGraphConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    try {
        const companions::DlgFile dlg = companions::readDlgBytes(std::string(fuzz::asText(data, size)));
        try {
            companions::writeDlg(dlg, (fuzz::scratchFolder() / "REBUILT.dlg").string());
        } catch (const companions::CompanionError &) {
        }
        fuzz::outcome(fuzz::dlgCounts(dlg));
        companions::checkDlgCounts(dlg);
        companions::lineGraphMap(dlg, 100);
        fuzz::outcome("converted");
    } catch (const companions::CompanionError &) {
        fuzz::outcome("refused");
    }
    return 0;
}
