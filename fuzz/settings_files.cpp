// The settings files the program reads at start and at every file dialog:
// the start-up store (an INI file: window placement, toolbar, welcome box),
// the remembered folders of QUARN.def (read, then one entry recorded, which
// rewrites the file from what was read) and the solver's relaxation table as
// its editor loads it.  The input's parts are the three files.
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "app/main_window/StartupSettings.h"
#include "base/QuarnError.h"
#include "platform/DefaultFolders.h"
#include "platform/SettingsStore.h"
#include "settings/SolverTableEditor.h"

#include <QRect>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 3);
    const QString folder = QString::fromStdString(fuzz::scratchFolder().string());
    {
        const SettingsStore store(fuzz::writeScratch("QUARN2K.ini", parts[0]));
        const StartupValues values = readStartupValues(store);
        fuzz::outcome(std::string(values.sizeStored ? "size stored" : "no size stored") + ", bad keys " +
                      std::to_string(values.badKeys.size()));
        const QRect wanted = placementToPixels(values.placement, 96);
        (void)placeOnScreen(wanted, {QRect(0, 0, 1920, 1080)});
        (void)welcomeBoxWanted(store);
    }
    fuzz::writeScratch("QUARN.def", parts[1]);
    try {
        const QString remembered =
            readDefaultDirectory(folder, QStringLiteral("Open Project Path"), folder, neverRememberedFolder(folder));
        fuzz::outcome(remembered == folder ? "project folder: the default" : "project folder: remembered");
        recordDefaultDirectory(folder, QStringLiteral("Export Shapefile Path"), folder + QStringLiteral("/maps"));
    } catch (const QuarnError &) {
    }
    fuzz::writeScratch("Relax.tab", parts[2]);
    try {
        SolverTableEditor editor(SolverTable::Relax);
        editor.init(folder);
    } catch (const QuarnError &) {
    }
    return 0;
}
