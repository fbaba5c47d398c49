// The three line-sink blocks: discharge-specified strings, head-specified
// strings without routing, and the routed stream network.  A string of n
// vertices is n - 1 line sinks; each carries the string's end values
// interpolated by length at its midpoint and the label of its end vertex.

#include "solver/input/ElementWriter.h"

#include "base/NumberFormat.h"

#include <cmath>

namespace quarn::sections {

namespace {

// The blank at the end lets calls be chained into one line without separators.
QString e6b(double v)
{
    return formatNumber(v, QStringLiteral("#.000000E+00")) + QLatin1Char(' ');
}

double segmentLength(const VertexRecord &a, const VertexRecord &b)
{
    // Lengths are in stored map units. They are used only as ratios along a string, so no
    // conversion is needed.
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// Walks the segments of one string and hands each its interpolated value.
// A string whose vertices all coincide has no midpoints to interpolate at; it
// takes its starting value throughout rather than a division by zero.
template <typename Visit> void forEachSegment(const LinesinkRecord &s, bool constantStart, Visit visit)
{
    // The whole length must be known before the first value can be interpolated, hence two passes.
    // A string with fewer than two vertices gets no visit at all.
    double total = 0;
    for (qsizetype k = 1; k < s.vertices.size(); ++k)
        total += segmentLength(s.vertices.at(k - 1), s.vertices.at(k));
    // Length of the segments already passed; half of the current one is added to reach its
    // midpoint.
    double before = 0;
    for (qsizetype k = 1; k < s.vertices.size(); ++k) {
        const VertexRecord &a = s.vertices.at(k - 1);
        const VertexRecord &b = s.vertices.at(k);
        const double length = segmentLength(a, b);
        double value = s.StartingHead;
        // With values 100 to 90 and segments of length 2 and 8, the midpoints lie at 1 and 6 of
        // 10, which gives 99 and 94. The end values themselves are not reached.
        if (!constantStart && total > 0)
            value = s.StartingHead + (s.EndingHead - s.StartingHead) * (before + 0.5 * length) / total;
        visit(a, b, value);
        before += length;
    }
}

QString segmentLabel(qint64 pid, qint64 seq)
{
    // Uses the `Seq` it is given as stored, so a gap in the numbering shows up in the labels too.
    return QStringLiteral("LS_") + formatNumber(double(pid), QStringLiteral("000000")) + QLatin1Char('_')
        + formatNumber(double(seq), QStringLiteral("0000"));
}

QString resistanceText(const LinesinkRecord &s, const ElementWriteOptions &options)
{
    // The marker brings a blank on both sides, the number only one after it.
    if (markerApplies(options, s.chkScenario, s.ScenResistance))
        return QLatin1Char(' ') + parameterMarker(options, ScenarioKind::LinesinkResistance, s.ScenResistance)
            + QLatin1Char(' ');
    return e6b(s.Resistance);
}

void seedSegment(SeededResults *seeded, const LinesinkRecord &s, const VertexRecord &a, const VertexRecord &b,
    const QString &label, double specifiedHead)
{
    // The row keeps the vertices in stored map units, while the command file gets them converted.
    if (seeded)
        seeded->linesinks.append(LinesinkResultRow { s.Label, label, a.X, a.Y, b.X, b.Y, specifiedHead });
}

} // namespace

void writeLinesinks(CommandOutput &out, const ElementWriteInput &in, const ElementWriteOptions &options,
    SeededResults *seeded)
{
    const ModelFrame &c = in.coords;
    const QList<LinesinkRecord> &strings = in.elements->linesinks;

    // Shared by the discharge and the head blocks. Both interpolate between StartingHead and
    // EndingHead, so for a discharge string these fields supply the numbers under the discharge
    // keyword; its result rows hold -999 as the specified head instead.
    auto writeSegments = [&](const LinesinkRecord &s, bool headSpecified) {
        forEachSegment(s, false, [&](const VertexRecord &a, const VertexRecord &b, double value) {
            const QString label = segmentLabel(s.PID, b.Seq);
            out.line(QStringLiteral("  ") + e6b(WToM_X(c, a.X)) + e6b(WToM_Y(c, a.Y)) + e6b(WToM_X(c, b.X)) + e6b(WToM_Y(c, b.Y))
                + formatNumber(value, QStringLiteral("#.00000E+00")) + QLatin1Char(' ') + label);
            seedSegment(seeded, s, a, b, label, headSpecified ? value : -999.0);
        });
    };

    // Discharge-specified strings, whatever their other flags.
    bool opened = false;
    for (const LinesinkRecord &s : strings) {
        // A flag of kNoValue is neither 0 here nor 1 in the later tests, so such a string is
        // written in none of the three blocks.
        if (s.HeadSpecified != 0)
            continue;
        // The block opens at the first string that belongs in it, so a model without any gets
        // neither the keywords nor the closing quit.
        if (!opened) {
            out.line(QStringLiteral(" linesink "));
            out.line(QStringLiteral(" discharge "));
            opened = true;
        }
        writeSegments(s, false);
    }
    if (opened)
        out.line(QStringLiteral(" quit "));

    // Head-specified strings without routing: drains, galleries and plain heads.
    opened = false;
    for (const LinesinkRecord &s : strings) {
        // Strings with a Routing of 1 are left to writeStreamNetwork; each string ends up in at
        // most one block.
        if (s.HeadSpecified != 1 || s.Routing != 0)
            continue;
        if (!opened) {
            out.line(QStringLiteral(" linesink "));
            opened = true;
        }
        // Without a segment the keyword lines would stand with no line sink after them. The test
        // follows the opening, so a block of only such strings is still opened and closed.
        if (s.vertices.size() < 2)
            continue;
        // Drain is tested first and wins when a string carries both flags.
        if (s.Drain != 0) {
            out.line(QStringLiteral(" drain "));
        } else if (s.Gallery != 0) {
            out.line(QStringLiteral(" gallery "));
            out.line(QStringLiteral(" pumping ") + cstrNumber(s.TotalDischarge));
        } else {
            out.line(QStringLiteral(" head "));
        }
        // A far-field string gets zeros whatever is stored, and no resistance marker even in a
        // template write. Only autoswizc is still taken from the record.
        if (s.FarField != 0) {
            out.line(QStringLiteral(" resistance ") + printNumber(0));
            out.line(QStringLiteral(" width ") + e6b(0) + QLatin1Char(' ') + QString::number(s.autoswizc));
            out.line(QStringLiteral(" depth ") + e6b(0));
        } else {
            out.line(QStringLiteral(" resistance ") + resistanceText(s, options));
            out.line(
                QStringLiteral(" width ") + e6b(s.Width) + QLatin1Char(' ') + QString::number(s.autoswizc));
            out.line(QStringLiteral(" depth ") + e6b(s.Depth));
        }
        writeSegments(s, true);
    }
    if (opened)
        out.line(QStringLiteral(" quit "));
}

void writeStreamNetwork(CommandOutput &out, const ElementWriteInput &in, const ElementWriteOptions &options,
    SeededResults *seeded)
{
    const ModelFrame &c = in.coords;
    bool opened = false;
    for (const LinesinkRecord &s : in.elements->linesinks) {
        // Together with the two filters in writeLinesinks this keeps a string from being written
        // twice.
        if (s.HeadSpecified != 1 || s.Routing != 1)
            continue;
        if (!opened) {
            out.line(QStringLiteral(" linesink "));
            opened = true;
        }
        // Also guarantees that `vertices.last()` below has an element to return.
        if (s.vertices.size() < 2)
            continue;
        const bool lake = s.Lake != 0;
        if (lake) {
            out.line(QStringLiteral("* stream parameter is lake evaporation - precipitation (L/day)"));
            // The difference is negative when precipitation is larger: 0.003 less 0.005 is written
            // as -0.002.
            out.line(QStringLiteral(" stream ")
                + formatNumber(s.Evapotranspiration - s.Precipitation, QStringLiteral("0.000000E+00")));
        } else {
            out.line(QStringLiteral("* stream parameter is End Inflow (L^3/day)"));
            out.line(QStringLiteral(" stream ") + formatNumber(s.EndInflow, QStringLiteral("0.000000E+00")));
        }
        // Only a value of exactly 1 marks the end of a stream, while the inlet and outlet flags
        // count when they are anything but 0.
        if (s.EndStream == 1)
            out.line(QStringLiteral(" end"));
        if (s.InletStream != 0)
            out.line(QStringLiteral(" Inlet "));
        if (s.OutletStream != 0)
            out.line(QStringLiteral(" Outlet ") + s.OutletTable);
        // For a lake the TotalDischarge field supplies the first number of the Levels line, not a
        // discharge, and EndingHead the second. OutletTable appears here even when the string also
        // wrote it on an Outlet line.
        if (lake) {
            out.line(QStringLiteral(" Lake ") + s.OutletTable);
            out.line(QStringLiteral(" Levels ") + cstrNumber(s.TotalDischarge) + QLatin1Char(' ')
                + cstrNumber(s.EndingHead));
        }
        out.line(
            QStringLiteral(" overlandflow ") + formatNumber(s.OverlandFlow, QStringLiteral("0.000000E+00")));
        out.line(QStringLiteral(" resistance ") + resistanceText(s, options));
        out.line(QStringLiteral(" width ") + formatNumber(s.Width, QStringLiteral("0.00000E+00"))
            + QStringLiteral("  ") + QString::number(s.autoswizc));
        out.line(QStringLiteral(" depth ") + formatNumber(s.Depth, QStringLiteral("0.00000E+00"))
            + QLatin1Char(' '));

        // A lake's stage comes from its water balance: every segment starts at
        // the first estimated level.
        forEachSegment(s, lake, [&](const VertexRecord &a, const VertexRecord &b, double value) {
            const QString label = segmentLabel(s.PID, b.Seq);
            // Only the start vertex is written, because the next line's start is this segment's
            // end. The label still belongs to the end vertex, as in the other blocks.
            out.line(QStringLiteral("  ") + e6b(WToM_X(c, a.X)) + e6b(WToM_Y(c, a.Y))
                + formatNumber(value, QStringLiteral("#.000000")) + QLatin1Char(' ') + label);
            seedSegment(seeded, s, a, b, label, value);
        });
        // Closes the last segment. A string of 3 vertices gives two labelled lines and this one
        // without a label.
        const VertexRecord &lastVertex = s.vertices.last();
        out.line(QLatin1Char(' ') + e6b(WToM_X(c, lastVertex.X)) + e6b(WToM_Y(c, lastVertex.Y)));
    }
    if (opened)
        out.line(QStringLiteral(" quit "));
}

} // namespace quarn::sections
