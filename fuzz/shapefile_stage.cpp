// The record of a shapefile export stopped part-way (the "commit" file of a
// ".quarn-export-" staging folder), carried out by the next export into that
// folder (ShapefileStage::recoverInterrupted).  The folder holds an old set
// wells.shp, wells.shx, wells.dbf, a staging folder with new members and the
// record, and two files no record may touch, since they are not of the set:
// a project file and a file named as the set's stem (their loss or change is
// a finding).
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "export/shapefile/ShapefileStage.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const std::filesystem::path folder = fuzz::scratchFolder() / "export";
    const std::filesystem::path stage = folder / ".quarn-export-FUZZ01";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(stage);
    fuzz::writeSmallFile(folder / "project.qrn", "project");
    fuzz::writeSmallFile(folder / "wells", "not of the set");
    for (const char *name : {"wells.shp", "wells.shx", "wells.dbf"})
        fuzz::writeSmallFile(folder / name, "old");
    for (const char *name : {"layer.shp", "layer.shx", "layer.dbf", "layer.cpg"})
        fuzz::writeSmallFile(stage / name, "new");
    fuzz::writeSmallFile(stage / "commit", std::string(fuzz::asText(data, size)));
    if (!ShapefileStage::recoverInterrupted(QString::fromStdString(folder.string())).refused.isEmpty())
        fuzz::outcome("refused");
    if (fuzz::firstLineOf(folder / "project.qrn") != "project" || fuzz::firstLineOf(folder / "wells") != "not of the set")
        std::abort(); // a record reached a file that is not of its set
    if (fuzz::reportingOutcomes()) {
        std::string states;
        for (const char *name : {"wells.shp", "wells.shx", "wells.dbf", "wells.cpg"})
            states += std::string(name) + ' ' + fuzz::firstLineOf(folder / name) + ", ";
        states += "stage " + std::string(std::filesystem::exists(stage) ? "kept" : "gone");
        fuzz::outcome(states);
    }
    return 0;
}
