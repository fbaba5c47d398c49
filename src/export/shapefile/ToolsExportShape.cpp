#include "export/shapefile/ToolsExportShape.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "export/shapefile/CFileName.h"
#include "export/shapefile/ElementLayers.h"
#include "export/shapefile/ResultLayers.h"
#include "export/shapefile/ShapefileStage.h"

namespace quarn {

namespace {

// "<set> has been written." for each set put in place, a line each.
QString writtenText(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << name + QStringLiteral(" has been written.");
    return lines.join(QLatin1Char('\r'));
}

} // namespace

QString defaultShapefileName(const QString &projectPath, ShapeExportKind kind)
{
    return projectPath.left(projectPath.size() - 4) + shapeExportKindInfo(kind).suffix + QStringLiteral(".shp");
}

bool ToolsExportShape(const ExportShapefileValues &chosen, ShapeExportContext &ctx, BusyBox &busy)
{
    const auto kind = ShapeExportKind(chosen.Exp_Opt);
    if (kind == ShapeExportKind::None || chosen.Exp_Opt > kShapeExportKindCount)
        return false;
    const ShapeExportKindInfo &info = shapeExportKindInfo(kind);

    FileDialogRequest request;
    request.title = info.saveTitle;
    request.startFolder = ctx.projectFolder;
    request.fileName = defaultShapefileName(ctx.projectPath, kind);
    request.filter = QStringLiteral("Shapefiles (*.shp)|*.shp");
    request.defaultExtension = QStringLiteral("shp");
    request.overwritePrompt = true;
    const QString chosenName = ctx.prompter.saveFile(request);
    if (chosenName.size() < 4)
        return false; // cancelled
    const QString shapePath = ShapefileStage::memberPath(chosenName, QStringLiteral("shp"));
    ctx.timeTics = chosen.Exp_tTic == qint16(MsgAnswer::Yes);
    ctx.elevationTics = chosen.Exp_zTic == qint16(MsgAnswer::Yes);

    busy.PleaseWaitShow(QStringLiteral("Exporting..."), BusyBox::DefaultWidthTwips);
    ctx.failureMessage = info.failure;
    ctx.writtenNames.clear();
    bool completed = false;
    try {
        // A name the file specification refuses is reported like any failure
        // of the layer: ending silently would look as if it had been written.
        CFileName().SetFileSpec(chosenName);
        ctx.outputName = shapePath;
        ShapefileStage stage(shapePath, &ctx.prompter);
        ctx.commitLayer = [&] {
            stage.commit();
            ctx.writtenNames << shapePath;
        };
        switch (kind) {
        case ShapeExportKind::Contours:
            completed = ExportContourLayer(ctx, stage.shapeFile(), stage.dbfPath());
            break;
        case ShapeExportKind::PathLines:
            completed = ExportPathLayer(ctx, stage.shapeFile(), stage.dbfPath());
            break;
        case ShapeExportKind::WhpAreas:
            completed = ExportCapzoneLayer(ctx, stage.shapeFile(), stage.dbfPath());
            break;
        default:
            completed = ExportElementLayer(ctx, kind, stage.shapeFile(), stage.dbfPath());
            break;
        }
        ctx.commitLayer = nullptr;
        if (completed) {
            // The path lines are put in place before their tick marks, and
            // named first.
            const bool placed = !ctx.writtenNames.isEmpty();
            stage.commit();
            if (!placed)
                ctx.writtenNames << shapePath;
        }
    } catch (...) {
        ctx.commitLayer = nullptr;
        const QuarnError failure = failureFrom(std::current_exception());
        // Tick marks that failed, or whose name was refused or cancelled,
        // leave the path lines written: the box says so, lest the user take
        // the whole export for lost.
        QString text = ctx.failureMessage + failure.description();
        if (!ctx.writtenNames.isEmpty())
            text += QLatin1Char('\r') + writtenText(ctx.writtenNames);
        ctx.prompter.message(text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Export Failed"));
        busy.PleaseWaitHide();
        return false;
    }
    busy.PleaseWaitHide();
    // An attribute table that failed has shown its own box; the sets put in
    // place before it (the path lines of failed tick marks) are written all
    // the same, and the box says so.
    if (ctx.writtenNames.isEmpty())
        return false;
    ctx.prompter.message(writtenText(ctx.writtenNames), MsgButtons::Ok, MsgIcon::Information,
                         QStringLiteral("Export Complete"));
    return completed;
}

} // namespace quarn
