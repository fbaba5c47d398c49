// The run files as the exports read them: the contour and path-line files
// (<base>.CTR, <base>.PTH) and the tick-mark files of the map's path lines
// (TICMARKST.TIC, TICMARKSZ.TIC) written out as DXF drawings, Surfer
// boundary lines and shapefiles, and the solver's grid (<base>.GRD) copied as
// the Surfer grid export copies it.  The input's five parts are the five
// files; each export writes into the scratch folder.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "base/QuarnError.h"
#include "export/cad/CadExports.h"
#include "export/shapefile/CFileName.h"
#include "export/shapefile/ResultLayers.h"
#include "export/shapefile/ShapeExportContext.h"

#include <QFile>
#include <QFileInfo>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 5);
    fuzz::writeScratch("FUZZ.CTR", parts[0]);
    fuzz::writeScratch("FUZZ.PTH", parts[1]);
    fuzz::writeScratch("TICMARKST.TIC", parts[2]);
    fuzz::writeScratch("TICMARKSZ.TIC", parts[3]);
    const QString grid = fuzz::writeScratch("FUZZ.GRD", parts[4]);
    const QString folder = QString::fromStdString(fuzz::scratchFolder().string()) + QLatin1Char('/');
    const ModelFrame frame{.basemapConvert = 0.3048, .origin = MapPoint{1000, 2000}};
    const auto out = [&](const char *name) { return folder + QLatin1String(name); };

    fuzz::readIntoProject([&](Database &db) {
        CadExportModel model;
        model.database = &db;
        model.solutionFolder = folder;
        model.solutionName = QStringLiteral("FUZZ");
        model.validSolution = true;
        model.frame = frame;
        model.viewWindow = WorldWindow{.X1 = -5000, .X2 = 5000, .Y2 = 5000, .Y1 = -5000};
        model.modelExtents = model.viewWindow;
        for (int mode : {0, 1}) {
            try {
                writeDxfDrawing(mode, out("out.dxf"), model, prompter);
            } catch (const QuarnError &) {
            }
            try {
                writeBlnFile(mode, out("out.bln"), model, prompter);
            } catch (const QuarnError &) {
            }
        }
        ShapeExportContext ctx(prompter, db);
        ctx.projectPath = out("FUZZ.qrn");
        ctx.projectFolder = folder;
        ctx.solutionPath = folder;
        ctx.solutionName = QStringLiteral("FUZZ");
        ctx.frame = frame;
        ctx.timeTics = ctx.elevationTics = true;
        CFileName contours, paths;
        contours.SetFileSpec(out("contours.shp"));
        paths.SetFileSpec(out("paths.shp"));
        try {
            ExportContourLayer(ctx, contours, out("contours.dbf"));
        } catch (const QuarnError &) {
        }
        try {
            ExportPathLayer(ctx, paths, out("paths.dbf"));
        } catch (const QuarnError &) {
        }
        try {
            writeWorldGrid(grid, out("out.grd"), frame);
        } catch (const QuarnError &) {
        }
        if (fuzz::reportingOutcomes()) {
            std::string written;
            for (const char *name : {"out.dxf", "out.bln", "contours.shp", "paths.shp", "out.grd"})
                if (QFileInfo(out(name)).size() > 0)
                    written += std::string(written.empty() ? "written:" : "") + ' ' + name;
            fuzz::outcome(written.empty() ? "nothing written" : written);
        }
        for (const char *name : {"out.dxf", "out.bln", "contours.shp", "paths.shp", "out.grd"})
            QFile::remove(out(name));
    });
    return 0;
}
