#include "solver/input/CommandFileText.h"

#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "solver/input/ElementWriter.h"

namespace quarn {

bool isValidWriteType(int code)
{
    return code >= 1 && code <= 5;
}

QString commandFileName(InputWriteType type, const QString &solutionName)
{
    switch (type) {
    case InputWriteType::Regrid:
        return QStringLiteral("regrid.dat");
    case InputWriteType::PestTemplate:
    case InputWriteType::UcodeTemplate:
        return solutionName + QStringLiteral(".tpl");
    default:
        return solutionName + QStringLiteral(".dat");
    }
}

LogNames logNamesFor(InputWriteType type)
{
    if (type == InputWriteType::Regrid)
        return { QStringLiteral("error_gr.log"), QStringLiteral("message_gr.log"),
            QStringLiteral("echo_gr.log") };
    return { QStringLiteral("error.log"), QStringLiteral("message.log"), QStringLiteral("echo.log") };
}

SolveCounts solveCounts(const CommandFileInput &in)
{
    const ModelParameters &p = *in.params;
    SolveCounts counts;
    counts.inner = in.type == InputWriteType::Continue ? in.continueIterations : p.SOLVERIterations;
    counts.outer = p.OuterIterationsFlag ? p.OuterIterations : 3;
    // An interface model cannot keep its matrix on disk.
    counts.matrix = p.saltwaterInterface() ? 0 : p.StoreMatrixOnDisk;
    return counts;
}

namespace {

QString f2(double v)
{
    return formatNumber(v, QStringLiteral("######0.00")) + QLatin1Char(' ');
}

QString windowValues(const CommandFileInput &in)
{
    const ModelFrame &c = in.coords;
    return f2(WToM_X(c, in.window.X1)) + f2(WToM_Y(c, in.window.Y1)) + f2(WToM_X(c, in.window.X2)) + f2(WToM_Y(c, in.window.Y2));
}

void writeSolveSection(CommandOutput &out, const CommandFileInput &in)
{
    const CouplingSettings &k = in.coupling;
    if (k.GridPresent && k.IncludeLeakage) {
        auto digit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        out.line(QStringLiteral(" leakage"));
        out.line(QStringLiteral(" solve 1 ") + digit(k.UseAverageHeads) + QLatin1Char(' ')
            + digit(k.UpdateResistances) + QLatin1Char(' ') + digit(k.UseSubGrid) + QLatin1Char(' ')
            + f2(k.relax));
        out.line(QStringLiteral(" quit"));
    }
    const SolveCounts n = solveCounts(in);
    out.line(QStringLiteral(" time 0"));
    out.line(QStringLiteral(" solve ")
        + (in.params->conjunctive() ? QStringLiteral("conjunctive ") : QString()) + QString::number(n.inner)
        + QLatin1Char(' ') + QString::number(n.outer) + QLatin1Char(' ') + QString::number(n.matrix)
        + (in.params->FastSolution ? QStringLiteral(" 0") : QStringLiteral(" 1")));
    out.line(QStringLiteral(" "));
    out.line(QStringLiteral(" save ") + in.solutionName);
    out.line(QStringLiteral("y"));
}

const char *const kPlotLines[] = { " plot heads", " plot potentials", " plot discharge", " plot interface",
    " plot stream", " plot heads" };
const char *const kContourNames[]
    = { "Heads", "Potentials", "Discharge", "Interface", "Stream Function", "Drawdowns" };

void writeExtractRequests(CommandOutput &out, const CommandFileInput &in)
{
    const ModelFrame &c = in.coords;
    const ModelElements &e = *in.elements;
    out.line(QStringLiteral(" extract"));
    out.line(QStringLiteral(" file ") + in.solutionName);
    out.line(QStringLiteral(" y"));
    // Piezometers first, then gages, then lake stages; the type is compared exactly.
    struct Pass
    {
        const char *type;
        const char *keyword;
        const char *prefix;
    };
    const Pass passes[] = { { "Piezometer", "  ", "TP_" }, { "Gage", "  gage ", "TG_" },
        { "Lake Stage", "  lake_stage ", "TS_" } };
    for (const Pass &pass : passes) {
        for (const TestPointRecord &tp : e.testPoints) {
            if (tp.Type != QLatin1String(pass.type))
                continue;
            out.line(QLatin1String(pass.keyword) + f2(WToM_X(c, tp.X)) + f2(WToM_Y(c, tp.Y)) + QLatin1String(pass.prefix)
                + formatNumber(double(tp.VID), QStringLiteral("000000")));
        }
    }
    for (const char *request : { " well discharge", " well head", " ppwell discharge", " ppwell head",
             " Theis well", " linesink discharge", " linesink head", " inhomogeneity" })
        out.line(QLatin1String(request));
    for (const FluxLineRecord &flux : e.fluxLines) {
        out.line(QStringLiteral(" flux FL_") + formatNumber(double(flux.PID), QStringLiteral("000000")));
        for (const VertexRecord &v : flux.vertices)
            out.line(QStringLiteral("  ") + f2(WToM_X(c, v.X)) + f2(WToM_Y(c, v.Y)));
        if (!flux.vertices.isEmpty())
            out.line(QStringLiteral(" quit"));
    }
    out.line(QStringLiteral(" quit"));
}

void writeGridRequests(CommandOutput &out, const CommandFileInput &in, RequestFlags &flags)
{
    const ModelParameters &p = *in.params;
    const ModelFrame &c = in.coords;
    flags.validGrid = true;
    out.line(QStringLiteral(" grid"));
    const WorldWindow &w = in.window;
    if (p.contourAtElevation) {
        const QString z = f2(p.contourElevation);
        out.line(QStringLiteral(" window ") + f2(WToM_X(c, w.X1)) + f2(WToM_Y(c, w.Y1)) + z + f2(WToM_X(c, w.X2))
            + f2(WToM_Y(c, w.Y2)) + z);
    } else {
        out.line(QStringLiteral(" window ") + windowValues(in));
    }
    out.line(QStringLiteral(" dotmap off"));
    out.line(QStringLiteral(" horizontalpoints ") + strNumber(double(p.CONTOURLevel)));
    const int type = p.contourTypeIndex();
    out.line(QLatin1String(kPlotLines[type]));
    flags.statusNote = QStringLiteral("Contours: ") + QLatin1String(kContourNames[type]);
    out.line(QStringLiteral(" go"));
    if (type == 0) {
        out.line(QStringLiteral(" save ") + in.solutionName);
        out.line(QStringLiteral(" y"));
    } else if (type == 5) {
        // Drawdowns are the heads grid less the saved heads grid.
        out.line(QStringLiteral(" minusgrid ") + in.solutionName);
    }
    out.line(QStringLiteral(" surfer ") + in.solutionName);
    out.line(QStringLiteral(" y "));
    out.line(QStringLiteral(" quit"));
}

void writeTraceRequests(CommandOutput &out, const CommandFileInput &in, RequestFlags &flags)
{
    const ModelParameters &p = *in.params;
    const ModelFrame &c = in.coords;
    const ModelElements &e = *in.elements;
    auto e7 = [](double v) { return formatNumber(v, QStringLiteral("0.0000000E+00")) + QLatin1Char(' '); };
    flags.validPath = true;
    out.line(QStringLiteral(" trace"));
    out.line(QStringLiteral(" picture off"));
    out.line(QStringLiteral(" file ") + in.solutionName);
    out.line(QStringLiteral(" y "));
    out.line(QStringLiteral(" time ") + cstrNumber(p.TRACEMaxTime));
    out.line(QStringLiteral(" step ") + cstrNumber(p.tracingStep()));
    if (!e.particles.isEmpty()) {
        out.line(QStringLiteral(" points"));
        for (const ParticleRecord &particle : e.particles) {
            const double z = particle.SatdThick == 1 ? p.aquiferTop() : particle.Elevation;
            out.line(QLatin1Char(' ') + e7(WToM_X(c, particle.X)) + e7(WToM_Y(c, particle.Y)) + e7(z)
                + formatNumber(particle.Forward != 0 ? 1.0 : -1.0, QStringLiteral("#0.0")));
        }
        out.line(QStringLiteral(" quit"));
    }
    for (const WellRecord &w : e.wells) {
        if (w.NParticles <= 0)
            continue;
        out.line(QStringLiteral(" well ") + e7(WToM_X(c, w.X)) + e7(WToM_Y(c, w.Y))
            + formatNumber(w.StartElev, QStringLiteral("0.00000E+00")) + QLatin1Char(' ')
            + printNumber(double(w.NParticles)));
    }
    out.line(QStringLiteral(" go"));
    out.line(QStringLiteral(" quit"));
}

} // namespace

void writeResultRequests(CommandOutput &out, const CommandFileInput &in, RequestFlags &flags)
{
    writeExtractRequests(out, in);
    if (in.params->computeContours() && !flags.validGrid)
        writeGridRequests(out, in, flags);
    if (in.params->computePaths() && !flags.validPath)
        writeTraceRequests(out, in, flags);
}

void writeCommandText(
    CommandOutput &out, const CommandFileInput &in, RequestFlags &flags, SeededResults *seeded)
{
    const InputWriteType type = in.type;
    const LogNames logs = logNamesFor(type);
    if (type == InputWriteType::PestTemplate)
        out.line(QStringLiteral("ptf !"));
    out.line(QStringLiteral("* Written by QUARN for Windows 2.2.4"));
    out.line(QStringLiteral(" error ") + logs.error);
    out.line(QStringLiteral(" yes"));
    out.line(QStringLiteral(" message ") + logs.message);
    out.line(QStringLiteral(" yes"));
    out.line(QStringLiteral(" echo ") + logs.echo);
    out.line(QStringLiteral(" yes"));
    out.line(QStringLiteral(" picture off"));
    out.line(QStringLiteral(" quit"));
    out.line(QStringLiteral(" "));
    out.line(QStringLiteral(" bfname  ") + in.baseName);

    const bool templateWrite = type == InputWriteType::PestTemplate || type == InputWriteType::UcodeTemplate;
    if (type == InputWriteType::FreshSolve || templateWrite) {
        ElementWriteInput elementInput;
        elementInput.params = in.params;
        elementInput.elements = in.elements;
        elementInput.coords = in.coords;
        elementInput.upperCorner = in.upperCorner;
        elementInput.window = in.window;
        elementInput.solutionName = in.solutionName;
        elementInput.modelAvgHead = in.modelAvgHead;
        elementInput.coupling = in.coupling;
        ElementWriteOptions options;
        options.resultsTable = !templateWrite;
        options.templateMode = templateWrite;
        options.padChar = templateWrite ? QStringLiteral("_") : QString();
        if (templateWrite)
            options.parameterName = in.parameterName;
        ToolsWriteQuarnElements(out, elementInput, options, seeded);
    }
    if (in.afterElements)
        in.afterElements();

    // Every write sets the window, so a regrid computes over the current one.
    out.line(QStringLiteral(" layout "));
    out.line(QStringLiteral(" window ") + windowValues(in));
    out.line(QStringLiteral(" quit "));
    if (type == InputWriteType::Continue || type == InputWriteType::Regrid)
        out.line(QStringLiteral(" load ") + in.solutionName);
    if (type != InputWriteType::Regrid)
        writeSolveSection(out, in);
    // The only print zone of the file: the number starts in column 15.
    out.line(PrintLine().text(QStringLiteral(" time ")).zone().number(in.solutionTime).line());
    if (!in.noGrid)
        writeResultRequests(out, in, flags);
    out.line(QStringLiteral(" stop"));
    out.flush();
}

} // namespace quarn
