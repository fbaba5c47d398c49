// The hydrologic-unit list (.huc), read into an empty project in a
// transaction rolled back afterwards.  The scratch folder holds one unit file
// and one inhomogeneity file for the list to name; a list that names what is
// not there, climbs out of its folder or points its "path" line anywhere is
// answered with boxes and leaves nothing but what its readers took.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "exchange/HucListImport.h"

#include <string>

namespace {

const char kUnit[] = "version 2\nHydrologic Unit Boundary\nValley\n 255 \n0 0\n100 0\n100 100\n0 100\nend\n";
const char kInhomogeneity[] = "version 2\nInhomogeneity\nClay lens \n 12.5 \n-3 \n .25 \n 1E-05 \n .3 \n 16711680 \n"
                              "True\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    static const QString listPath = [] {
        fuzz::writeScratch("unit.lss", kUnit);
        fuzz::writeScratch("clay.inh", kInhomogeneity);
        return fuzz::writeScratch("FUZZ.huc", "");
    }();
    fuzz::SilentPrompter prompter;
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                  .split(QLatin1Char('\n'));
    fuzz::readIntoProject([&](Database &db) {
        HucReadEffects effects;
        const HucListCounts counts = importHucList(db, prompter, listPath, lines, effects);
        fuzz::outcome("near field " + std::to_string(counts.nearfield) + ", far field " +
                      std::to_string(counts.farfield) + ", inhomogeneities " + std::to_string(counts.inhomogeneities));
    });
    return 0;
}
