// Lakes, inhomogeneities and barriers: the polygon and string elements that
// the solver reads as domains of an inhomogeneity block.

#include "solver/input/ElementWriter.h"

#include "base/NumberFormat.h"

namespace quarn::sections {

namespace {

// The blank at the end separates the fields, so values can be joined without further separators.
// The three variants differ only in the number of decimals: -9999 becomes "-9.99900E+03 " here.
QString e5b(double v)
{
    return formatNumber(v, QStringLiteral("#.00000E+00")) + QLatin1Char(' ');
}
// Used for vertex coordinates. Six decimals keep seven significant digits, so 123456.78 is written
// as 1.234568E+05.
QString e6b(double v)
{
    return formatNumber(v, QStringLiteral("#.000000E+00")) + QLatin1Char(' ');
}
// Used for the recharge, which gets two more decimals than the other inhomogeneity values.
QString e7b(double v)
{
    return formatNumber(v, QStringLiteral("#.0000000E+00")) + QLatin1Char(' ');
}

// World coordinates are converted with the frame, so its origin must be settled before any vertex
// is written, and all sections of a file must use the same frame.
QString vertexLine(const ModelFrame &c, const VertexRecord &v, const QString &label)
{
    return QStringLiteral("  ") + e6b(WToM_X(c, v.X)) + e6b(WToM_Y(c, v.Y)) + label;
}

// The blanks on both sides keep the marker apart from its neighbours, as it takes the place of a
// number that would bring its own trailing blank.
QString markerText(const ElementWriteOptions &options, ScenarioKind kind, const QString &tag)
{
    return QLatin1Char(' ') + parameterMarker(options, kind, tag) + QLatin1Char(' ');
}

} // namespace

void writeLakes(CommandOutput &out, const ElementWriteInput &in)
{
    const QList<LakeRecord> &lakes = in.elements->lakes;
    // An empty list writes nothing at all, not even the opening and "quit" lines.
    if (lakes.isEmpty())
        return;
    out.line(QStringLiteral(" Inhomogeneity"));
    for (const LakeRecord &lake : lakes) {
        // A lake with fewer than two vertices is left out entirely, header line included, while
        // the block around it is still opened and closed.
        if (lake.vertices.size() < 2)
            continue;
        // The values have no names in the file, so their order is their meaning and must not
        // change.
        out.line(QStringLiteral(" Lake ") + e5b(lake.InterriorConductivity) + e5b(lake.AddedRechargeRate)
            + e5b(lake.Evapotranspiration) + e5b(lake.Resistance) + lake.StageTableFilename + QLatin1Char(' ')
            + elementLabel("LK_", lake.PID));
        for (const VertexRecord &v : lake.vertices)
            out.line(vertexLine(in.coords, v, vertexLabel("LK_", lake.PID, v.Seq)));
    }
    out.line(QStringLiteral(" quit "));
}

void writeInhomogeneities(CommandOutput &out, const ElementWriteInput &in, const ElementWriteOptions &options,
    SeededResults *seeded)
{
    const QList<InhomogeneityRecord> &polygons = in.elements->inhomogeneities;
    if (polygons.isEmpty())
        return;
    // Stands in the place of a property whose Change switch is off, so that the fields after it
    // keep their positions.
    const QString unchanged = e5b(-9999);
    out.line(QStringLiteral(" inhomogeneity "));
    for (const InhomogeneityRecord &poly : polygons) {
        if (poly.vertices.size() < 2)
            continue;
        // A marker stands in for the value even where the Change switch is off.
        QString k;
        if (markerApplies(options, poly.chkScenarioHydCond, poly.ScenHydCond))
            k = markerText(options, ScenarioKind::InhomogeneityHydCond, poly.ScenHydCond);
        else
            k = poly.ChangeK ? e5b(poly.HydCond) : unchanged;
        QString r;
        // Recharge has no Change switch and is always written, with its sign reversed: 0.001 goes
        // out as -1.0000000E-03. A marker is written as it is, without a sign.
        if (markerApplies(options, poly.chkScenarioRecharge, poly.ScenRecharge))
            r = markerText(options, ScenarioKind::InhomogeneityRecharge, poly.ScenRecharge);
        else
            r = e7b(-poly.Recharge);
        const QString b = poly.ChangeB ? e5b(poly.BottomElevation) : unchanged;
        const QString a = poly.ChangeA ? e5b(poly.AverageHead) : unchanged;
        const QString p = poly.ChangeP ? e5b(poly.Porosity) : unchanged;
        // The order in the file is conductivity, base, average head, recharge, porosity, which is
        // not the order in which the texts are made above.
        out.line(QStringLiteral(" transmissivity ") + k + b + a + r + p + elementLabel("IN_", poly.PID));
        for (const VertexRecord &v : poly.vertices) {
            const QString label = vertexLabel("IN_", poly.PID, v.Seq);
            out.line(vertexLine(in.coords, v, label));
            // The row gets the same label as the vertex line, which ties the table row to its
            // vertex in the file. A template write passes no list and adds no rows.
            if (seeded)
                seeded->inhomogeneities.append(VertexResultRow { poly.Label, label });
        }
    }
    out.line(QStringLiteral(" quit "));
}

// The options stay unnamed because no barrier value is ever replaced by a marker.
void writeBarriers(
    CommandOutput &out, const ElementWriteInput &in, const ElementWriteOptions &, SeededResults *seeded)
{
    const QList<BarrierRecord> &barriers = in.elements->barriers;
    if (barriers.isEmpty())
        return;
    out.line(QStringLiteral(" inhomogeneity "));
    for (const BarrierRecord &wall : barriers) {
        if (wall.vertices.size() < 2)
            continue;
        QString keyword;
        // Each keyword is filled with blanks to 16 characters, which also separates it from the
        // first value. An unknown kind throws when part of the text is already out, so the caller
        // has to discard the file, as ModelWriteInputFile does.
        switch (wall.Closed) {
        case 0:
            keyword = QStringLiteral("slurry open     ");
            break;
        case 1:
            keyword = QStringLiteral("slurry closed   ");
            break;
        case 2:
            keyword = QStringLiteral("slurry outside  ");
            break;
        case 3:
            keyword = QStringLiteral("slurry inside   ");
            break;
        default:
            // Guessing a kind would hand the solver a wall the user never drew.
            throw QuarnError(3421,
                QStringLiteral("Barrier ") + wall.Label + QStringLiteral(" has the unknown kind ")
                    + QString::number(wall.Closed) + QStringLiteral("."));
        }
        // An open wall is written with five decimals, the other three kinds with seven.
        const QString picture
            = wall.Closed == 0 ? QStringLiteral("#.00000E+00 ") : QStringLiteral("#.0000000E+00 ");
        auto value = [&picture](double v) { return formatNumber(v, picture); };
        out.line(keyword + value(wall.HydCond) + value(wall.Thickness) + value(wall.Porosity)
            + value(wall.BottomElevation) + elementLabel("HB_", wall.PID));
        // At least two vertices are certain here, so there is at least one segment. An open wall
        // of 4 vertices gives 4 lines and 3 rows, a closed one 4 lines and 4 rows.
        const qsizetype last = wall.vertices.size() - 1;
        for (qsizetype i = 0; i <= last; ++i) {
            const VertexRecord &v = wall.vertices.at(i);
            const QString label = vertexLabel("HB_", wall.PID, v.Seq);
            out.line(vertexLine(in.coords, v, label));
            // One row per segment; only a closed domain has the segment back
            // from the last vertex to the first.
            if (seeded && (wall.Closed == 1 || i < last))
                seeded->barriers.append(VertexResultRow { wall.Label, label });
        }
    }
    out.line(QStringLiteral(" quit "));
}

} // namespace quarn::sections
