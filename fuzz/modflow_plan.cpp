// The plan file of a MODFLOW package set (quarn-modflow-set.plan) as the
// next write into its folder, or a project's open, carries it out
// (recoverPackageSet).  The folder holds an old set FUZZ.bas, FUZZ.bcf and
// FUZZ.wel with new files staged for the first two, and a file FUZZ that is
// no package file; its parent holds a FUZZ.bas of its own.  A plan may name
// only the set's package files in its own folder: the loss of either of the
// other two is a finding.  The folder lies deep in
// the scratch folder, and inputs that could climb out of that are passed
// over, so that no plan can touch what is not the target's own.
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "modflow/packages/PackageSet.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kParent = "d1/d2/d3/d4/d5/d6";
const char *const kSet[] = {"FUZZ.bas", "FUZZ.bcf", "FUZZ.wel"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const std::string_view plan = fuzz::asText(data, size);
    // Seven levels up reach the scratch folder's own parent.
    std::size_t climbs = 0;
    for (std::size_t at = plan.find(".."); at != std::string_view::npos; at = plan.find("..", at + 1))
        ++climbs;
    if (climbs >= 7)
        return 0;
    fuzz::ensureQt();
    const std::filesystem::path parent = fuzz::scratchFolder() / kParent;
    const std::filesystem::path folder = parent / "set";
    std::filesystem::remove_all(fuzz::scratchFolder() / "d1");
    std::filesystem::create_directories(folder);
    fuzz::writeSmallFile(parent / "FUZZ.bas", "outside");
    fuzz::writeSmallFile(folder / "FUZZ", "no package");
    for (const char *name : kSet)
        fuzz::writeSmallFile(folder / name, "old");
    for (const char *name : {"FUZZ.bas.new", "FUZZ.bcf.new"})
        fuzz::writeSmallFile(folder / name, "new");
    fuzz::writeSmallFile(folder / packageSetPlanName().toStdString(), std::string(plan));
    try {
        recoverPackageSet(QString::fromStdString(folder.string()) + QLatin1Char('/'));
    } catch (const PackageSetFailure &) {
        fuzz::outcome("failed");
    } catch (const PackageSetRefusal &) {
        fuzz::outcome("refused");
    }
    if (fuzz::firstLineOf(parent / "FUZZ.bas") != "outside" || fuzz::firstLineOf(folder / "FUZZ") != "no package")
        std::abort(); // a plan reached what is not of its set
    if (fuzz::reportingOutcomes()) {
        std::string states;
        for (const char *name : kSet)
            states += std::string(name) + ' ' + fuzz::firstLineOf(folder / name) + ", ";
        states += "plan " + std::string(std::filesystem::exists(folder / packageSetPlanName().toStdString()) ? "kept"
                                                                                                         : "gone");
        fuzz::outcome(states);
    }
    return 0;
}
