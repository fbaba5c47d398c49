/*
 * Reads the wells, line-sink strings and barriers of a model from its database and hands them to a
 * CellAssigner, which turns them into cells of the extract grid. Wells go first, then
 * discharge-specified strings, head-specified strings and barriers, and this order decides the
 * order of entries in the cell lists. The grid must already be set up. Nothing here empties its
 * lists, so a second run on the same grid adds its entries to those already there.
 */
#include "modflow/extract/GridApplyElements.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "modflow/extract/CellAssignment.h"

#include <QList>

#include <cmath>

namespace quarn {

namespace {

struct Vertex
{
    double x = 0, y = 0;
    qint64 seq = 0;
};

// VID settles the order of vertices that share a Seq, so the string's path is the same on every
// run.
QList<Vertex> verticesOf(Database &db, qint64 pid)
{
    SqlQuery q(db, QStringLiteral("SELECT X, Y, Seq FROM Vertices WHERE PID = ? ORDER BY Seq, VID"));
    q.bind(1, pid);
    QList<Vertex> vertices;
    while (q.next())
        vertices.append(Vertex { q.toDouble(0), q.toDouble(1), q.toInt(2) });
    return vertices;
}

// The Head column supplies the value for both kinds: a discharge for Well, whose sign ApplyWell
// turns, and a head for Head.
void applyWells(Database &db, CellAssigner &assigner)
{
    struct Pass
    {
        int headSpecified, ppWell;
        ElementCellKind kind;
    };
    // Each pass is one query, so the wells with PPWell 0 are entered before those with PPWell 1,
    // and by VID within a pass. A well matches at most one pass, since the flag pairs differ.
    const Pass passes[] = { { 0, 0, ElementCellKind::Well }, { 1, 0, ElementCellKind::Head },
        { 0, 1, ElementCellKind::Well }, { 1, 1, ElementCellKind::Head } };
    for (const Pass &pass : passes) {
        SqlQuery q(db,
            QStringLiteral("SELECT v.X, v.Y, w.VID, w.Head, w.TopElev, w.BottomElev "
                           "FROM Wells w INNER JOIN Vertices v ON v.VID = w.VID "
                           "WHERE w.Pond = 0 AND w.Transient = 0 AND w.HeadSpecified = ? "
                           "AND w.PPWell = ? ORDER BY w.VID"));
        q.bind(1, pass.headSpecified);
        q.bind(2, pass.ppWell);
        while (q.next())
            assigner.ApplyWell(q.toDouble(0), q.toDouble(1), q.toDouble(4), q.toDouble(5), q.toDouble(3),
                pass.kind, wellCellLabel(q.toInt(2)));
    }
}

// The segments of one string with the value at each end interpolated from
// the string's start and end values by length along the string.
void applyString(CellAssigner &assigner, qint64 pid, const QList<Vertex> &v, double start, double end,
    double resistance, double width, double depth, ElementCellKind kind)
{
    if (v.size() < 2)
        return;
    // The full length has to be known before the first segment can be interpolated, hence two
    // walks over the vertices.
    double total = 0;
    for (qsizetype i = 1; i < v.size(); ++i)
        total += std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
    // Every vertex at one point: every segment has no length and adds
    // nothing, so nothing is interpolated over a length of 0.
    if (!(total > 0))
        return;
    double before = 0;
    // Segments of 30 and 70 with start 10 and end 20 get 10 to 13 and 13 to 20. The end value of
    // one segment is the start value of the next, so the string has no jump at a vertex. The label
    // carries the Seq of the segment's second vertex.
    for (qsizetype i = 1; i < v.size(); ++i) {
        const double length = std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
        const double s1 = start + (end - start) * before / total;
        const double s2 = start + (end - start) * (before + length) / total;
        assigner.ApplyLinesink(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, s1, s2, resistance, width, depth, kind,
            segmentCellLabel(pid, v[i].seq));
        before += length;
    }
}

// The strings with their vertices in one pass over the tables: the vertex
// table has no index on PID, so a query per string would read it whole once
// for every string.
void applyStrings(Database &db, CellAssigner &assigner, bool headSpecified)
{
    // Grouping relies on the sort by PID, which keeps the rows of one string together. The inner
    // join drops strings that have no vertices.
    SqlQuery q(db,
        QStringLiteral("SELECT s.PID, s.StartingHead, s.EndingHead, s.Resistance, s.Width, s.Depth, "
                       "s.Drain, v.X, v.Y, v.Seq FROM LinesinkStrings s "
                       "INNER JOIN Vertices v ON v.PID = s.PID "
                       "WHERE s.HeadSpecified = ? ORDER BY s.PID, v.Seq, v.VID"));
    q.bind(1, headSpecified ? 1 : 0);
    qint64 pid = 0;
    // Tells "no string read yet" apart from a string whose PID happens to be 0.
    bool any = false;
    double start = 0, end = 0, resistance = 0, width = 0, depth = 0;
    bool drain = false;
    QList<Vertex> vertices;
    // Works on the variables by reference and so applies the string they hold at that moment; it
    // must run before they are overwritten with the next string's values. Drain counts only for
    // head-specified strings, as the others become well cells whatever it says.
    const auto flush = [&] {
        if (!any)
            return;
        const ElementCellKind kind = !headSpecified
            ? ElementCellKind::Well
            : (drain ? ElementCellKind::Drain : ElementCellKind::Linesink);
        applyString(assigner, pid, vertices, start, end, resistance, width, depth, kind);
        vertices.clear();
    };
    while (q.next()) {
        const qint64 rowPid = q.toInt(0);
        if (!any || rowPid != pid) {
            flush();
            any = true;
            pid = rowPid;
            start = q.toDouble(1);
            end = q.toDouble(2);
            resistance = q.toDouble(3);
            width = q.toDouble(4);
            depth = q.toDouble(5);
            drain = q.toInt(6) != 0;
        }
        vertices.append(Vertex { q.toDouble(7), q.toDouble(8), q.toInt(9) });
    }
    // The last string has no following row to trigger its flush. When the query gave no rows, this
    // call does nothing.
    flush();
}

void applyBarriers(Database &db, CellAssigner &assigner, Prompter &prompter)
{
    SqlQuery q(db, QStringLiteral("SELECT PID, HydCond, Label, Closed FROM NoFlowStrings ORDER BY PID"));
    struct BarrierRow
    {
        qint64 pid;
        double hydCond;
        QString label;
        bool closed;
    };
    // The rows are collected first, so the vertex queries and the messages below come after the
    // barrier query has been read to its end.
    QList<BarrierRow> rows;
    while (q.next())
        rows.append(BarrierRow { q.toInt(0), q.toDouble(1), q.toText(2), q.toInt(3) != 0 });
    for (const BarrierRow &b : rows) {
        // Only a conductivity of exactly 0 makes a no-flow barrier. Each other one is named in its
        // own message and skipped, and the loop goes on.
        if (b.hydCond != 0) {
            prompter.message(QStringLiteral("Only no-flow boundaries will be written to grid;\r"
                                            "horizontal barrier element ")
                    + b.label + QStringLiteral(" ignored."),
                MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Warning - Ignoring element"));
            continue;
        }
        const QList<Vertex> v = verticesOf(db, b.pid);
        if (v.size() < 2)
            continue;
        for (qsizetype i = 1; i < v.size(); ++i)
            assigner.ApplyNoFlow(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
        // A closed string does not rely on a repeated first vertex: four corners give three
        // segments above and the fourth here.
        if (b.closed)
            assigner.ApplyNoFlow(v.last().x, v.last().y, v.first().x, v.first().y);
    }
}

} // namespace

// The pattern asks for six digits with leading zeros, as in WL_000042 for VID 42.
QString wellCellLabel(qint64 vid)
{
    return QStringLiteral("WL_") + formatNumber(double(vid), QStringLiteral("000000"));
}

QString segmentCellLabel(qint64 pid, qint64 seq)
{
    return QStringLiteral("LS_") + formatNumber(double(pid), QStringLiteral("000000")) + QLatin1Char('_')
        + formatNumber(double(seq), QStringLiteral("0000"));
}

// The whole run sits inside trapFailures, whose result is returned. Cells added before a failure
// stay in the grid, as nothing here takes them back.
bool GridApplyElements(
    Database &db, ExtractGrid &grid, double factor, Prompter &prompter, CellPainter *painter)
{
    return trapFailures(prompter, QStringLiteral("GridApplyElements"), FailureForm::Long, [&] {
        CellAssigner assigner(grid, factor, painter);
        applyWells(db, assigner);
        // Counts transient wells that applyWells has left out, so that the user gets one message
        // for all of them.
        const qint64 theis
            = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Wells WHERE HeadSpecified = 0 AND "
                                       "PPWell = 0 AND Pond = 0 AND Transient = 1"))
                  .toLongLong();
        if (theis > 0)
            prompter.message(QStringLiteral("Please note: Theis wells cannot be translated for MODFLOW\r"
                                            "They will be ignored."),
                MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Incompatible element"));
        applyStrings(db, assigner, false);
        applyStrings(db, assigner, true);
        applyBarriers(db, assigner, prompter);
        // Segments refresh the map themselves, but wells have no segment; this last refresh shows
        // their cells even in a model without strings or barriers.
        if (painter)
            painter->refreshMap();
    });
}

} // namespace quarn
