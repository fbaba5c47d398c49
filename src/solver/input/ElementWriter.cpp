/*
 * Turns the project-wide settings and the element records into the solver's command-file text, one
 * line at a time through a shared CommandOutput. ToolsWriteQuarnElements drives the work: it runs
 * the section writers in a fixed order and hands on the result rows only when the options ask for
 * them. The marker and label helpers are shared with the other section writers, so names are built
 * alike wherever they appear. Text already passed to `out` stays there when a later section fails,
 * so the caller has to drop it.
 */
#include "solver/input/ElementWriter.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace sections {

// A tag can reach the project from another project's exchange file: a "!"
// in it would end the marker early and shift every later marker pair, a tab
// or blank would split the estimators' name.  The marker's name is therefore
// always made of characters the estimators read as one name.
QString parameterMarker(const QString &tag, const QString &padChar)
{
    QString filled = tag;
    // An empty fill string would never lengthen the tag and the loop would not end, so it is left
    // out. A tag of 12 or more characters is kept whole, not cut; one of 5 characters with a
    // one-character fill gets 7 more.
    if (!padChar.isEmpty()) {
        while (filled.size() < 12)
            filled += padChar;
    }
    // The cleaning comes after the filling so that the fill characters pass through it as well.
    return QLatin1Char('!') + scenarioNameCharacters(filled) + QLatin1Char('!');
}

QString parameterMarker(const ElementWriteOptions &options, ScenarioKind kind, const QString &tag)
{
    // A name from the function takes the place of the tag and is not filled to 12 characters, but
    // it is cleaned in the same way.
    if (options.parameterName)
        return QLatin1Char('!') + scenarioNameCharacters(options.parameterName(kind, tag)) + QLatin1Char('!');
    return parameterMarker(tag, options.padChar);
}

bool markerApplies(const ElementWriteOptions &options, bool scenarioOn, const QString &tag)
{
    // When any of the three conditions fails, the callers write the stored number instead.
    return options.templateMode && scenarioOn && tag != noScenarioTag();
}

QString elementLabel(const char *prefix, qint64 pid)
{
    return QLatin1String(prefix) + formatNumber(double(pid), QStringLiteral("000000"))
        + QStringLiteral("_0000");
}

QString vertexLabel(const char *prefix, qint64 pid, qint64 seq)
{
    // The vertex part is the stored `Seq`, not a position in the list: prefix "LK_", pid 12 and
    // seq 3 give LK_000012_0003.
    return QLatin1String(prefix) + formatNumber(double(pid), QStringLiteral("000000")) + QLatin1Char('_')
        + formatNumber(double(seq), QStringLiteral("0000"));
}

namespace {

QString f7(double v)
{
    // No blank is added at the end, so callers put their own between two numbers.
    return formatNumber(v, QStringLiteral("#.0000000E+00"));
}

QString unitCode(double factor)
{
    // The comparison is exact: only a factor of precisely 1 gives code 2. For example 0.3048 gives
    // 0 and 3.28 gives 1.
    if (factor == 1.0)
        return QStringLiteral(" 2 ");
    return factor < 1.0 ? QStringLiteral(" 0 ") : QStringLiteral(" 1 ");
}

} // namespace

void writeModelWide(CommandOutput &out, const ElementWriteInput &in, const ElementWriteOptions &options)
{
    const ModelParameters &p = *in.params;
    const ModelFrame &c = in.coords;

    // The origin is written as stored, without the WToM conversion that the coordinates further
    // down go through.
    out.line(QStringLiteral(" modelorigin ") + printNumber(c.origin.X) + QLatin1Char(' ') + printNumber(c.origin.Y)
        + QLatin1Char(' ') + unitCode(c.basemapConvert));
    out.line(QStringLiteral(" title ") + in.solutionName);

    out.line(QStringLiteral(" aquifer"));
    out.line(QStringLiteral(" base ")
        + (markerApplies(options, p.chkScenarioBaseElev, p.ScenBaseElev)
                ? parameterMarker(options, ScenarioKind::AquiferBase, p.ScenBaseElev)
                : formatNumber(p.AQBase, QStringLiteral("#.00000E+00"))));
    out.line(QStringLiteral(" permeability ")
        + (markerApplies(options, p.chkScenarioHydCond, p.ScenHydCond)
                ? parameterMarker(options, ScenarioKind::AquiferHydCond, p.ScenHydCond)
                : f7(p.AQHydCond)));
    // Kept in a variable because the uniform-flow rate below is limited by the same thickness.
    const double thickness = p.aquiferThickness();
    out.line(QStringLiteral(" thickness ") + f7(thickness));
    out.line(QStringLiteral(" porosity ") + f7(p.AQPorosity));
    if (p.saltwaterInterface())
        out.line(QStringLiteral(" interface ") + f7(p.FreshWSpecGravity) + QLatin1Char(' ')
            + f7(p.SaltWSpecGravity) + QLatin1Char(' ') + f7(p.LocalSeaLevel));

    const QString blank = QStringLiteral(" ");
    if (p.UNIFLOWCompute != 0) {
        // The rate uses the stored aquifer values even when a template marks them.
        double b = p.UNIFLOWRefHead - p.AQBase;
        // The flow can't fill more than the aquifer. With a reference head of 120, a base of 100
        // and a thickness of 15, the height of 20 is cut to 15; a conductivity of 10 and a
        // gradient of 0.001 then give a rate of 0.15.
        if (b > thickness)
            b = thickness;
        const double q0 = b * p.AQHydCond * p.UNIFLOWGradient;
        // Degrees become radians, counted from the x axis towards the y axis: 0 puts the whole
        // rate in the first number, 90 in the second.
        const double theta = p.UNIFLOWOrientation * 3.14159265358979 / 180.0;
        out.line(QStringLiteral(" uniflow      ") + f7(q0 * std::cos(theta)) + blank
            + f7(q0 * std::sin(theta)) + blank);
        out.line(QStringLiteral(" reference    ") + f7(WToM_X(c, p.UNIFLOWRefX)) + blank + f7(WToM_Y(c, p.UNIFLOWRefY))
            + blank + f7(p.UNIFLOWRefHead) + blank);
    } else {
        // Far outside the model: ten half-diagonals right of and above the
        // centre of the vertex extents.
        const double dx = in.upperCorner.X - c.origin.X;
        const double dy = in.upperCorner.Y - c.origin.Y;
        // The origin serves as the lower corner here. For an extent of 600 by 800 from an origin
        // at 0, 0 the half-diagonal is 500 and the centre 300, 400, so the point lies at 5300,
        // 5400 before conversion.
        const double r = 0.5 * std::sqrt(dx * dx + dy * dy);
        const double cx = 0.5 * (in.upperCorner.X + c.origin.X);
        const double cy = 0.5 * (in.upperCorner.Y + c.origin.Y);
        out.line(QStringLiteral(" reference    ") + f7(WToM_X(c, cx + 10 * r)) + blank + f7(WToM_Y(c, cy + 10 * r))
            + blank + f7(in.modelAvgHead) + blank);
    }
    out.line(QStringLiteral(" quit "));

    out.line(QStringLiteral(" layout "));
    // Window corners are converted like other coordinates but written with two fixed decimals
    // instead of an exponent.
    out.line(QStringLiteral(" window ") + formatNumber(WToM_X(c, in.window.X1), QStringLiteral("######0.00"))
        + blank + formatNumber(WToM_Y(c, in.window.Y1), QStringLiteral("######0.00")) + blank
        + formatNumber(WToM_X(c, in.window.X2), QStringLiteral("######0.00")) + blank
        + formatNumber(WToM_Y(c, in.window.Y2), QStringLiteral("######0.00")) + blank);
    out.line(QStringLiteral(" quit "));
}

void writeLeakageOrigin(CommandOutput &out, const ElementWriteInput &in)
{
    out.line(QStringLiteral(" leakage"));
    out.line(QStringLiteral(" origin ") + cstrNumber(WToM_X(in.coords, in.coupling.LeakageX)) + QLatin1Char(' ')
        + cstrNumber(WToM_Y(in.coords, in.coupling.LeakageY)));
    out.line(QStringLiteral(" quit"));
}

} // namespace sections

void ToolsWriteQuarnElements(CommandOutput &out, const ElementWriteInput &input,
    const ElementWriteOptions &options, SeededResults *seeded)
{
    // From here on a null pointer alone means "seed nothing"; the sections get `rows`, so a
    // `seeded` passed without the option stays untouched.
    SeededResults *rows = options.resultsTable ? seeded : nullptr;
    if (rows) {
        // One row per segment or well: room for all of them at once keeps a
        // large model from copying its rows over and over.
        qsizetype segments = 0;
        // A string without vertices must count 0, not -1. Strings of 5, 0 and 3 vertices need 4 +
        // 0 + 2 = 6 rows.
        for (const LinesinkRecord &s : input.elements->linesinks)
            segments += std::max<qsizetype>(0, s.vertices.size() - 1);
        // Rows are appended to what the lists already hold, so the present size is part of the
        // room asked for.
        rows->linesinks.reserve(rows->linesinks.size() + segments);
        rows->wells.reserve(rows->wells.size() + input.elements->wells.size());
    }
    try {
        sections::writeModelWide(out, input, options);
        sections::writeLakes(out, input);
        sections::writeInhomogeneities(out, input, options, rows);
        sections::writeBarriers(out, input, options, rows);
        sections::writeWells(out, input, options, rows);
        sections::writeLinesinks(out, input, options, rows);
        sections::writeStreamNetwork(out, input, options, rows);
        if (input.coupling.GridPresent)
            sections::writeLeakageOrigin(out, input);
    } catch (const ElementWriterFailure &) {
        // This handler has to stand before the one for QuarnError, its base class, which would
        // otherwise catch the failure and wrap it a second time.
        throw;
    } catch (const QuarnError &error) {
        // The number and description carry over, while the type of the original error is lost.
        throw ElementWriterFailure(error);
    }
}

} // namespace quarn
