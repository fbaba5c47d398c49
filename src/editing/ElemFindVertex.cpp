/*
 * Turns a click into the vertex or text label to select, and lets repeated clicks at one place
 * step through vertices that lie on top of each other. ElemFindVertex reads the candidates and
 * findOnce chooses among them, while the caller's FindVertexCycle remembers the picks between
 * calls. The result is a VID, -2 for a label named by labelRowId, -1 for no hit, or 0 for a hit
 * that was only tested or for a failure.
 */
#include "editing/ElemFindVertex.h"

#include "base/FailureReport.h"
#include "db/SqlQuery.h"

#include <QList>

namespace quarn {

namespace {

struct Candidate
{
    qint64 key = 0;
    double x = 0.0;
    double y = 0.0;
};

QList<Candidate> readVertices(Database &db)
{
    QList<Candidate> rows;
    SqlQuery q(db, QStringLiteral("SELECT VID, X, Y FROM Vertices ORDER BY VID"));
    while (q.next())
        rows.append(Candidate{q.toInt(0), q.toDouble(1), q.toDouble(2)});
    return rows;
}

QList<Candidate> readLabels(Database &db, bool hydrographyLabels, qint64 &firstRow)
{
    QList<Candidate> rows;
    firstRow = 0;
    SqlQuery q(db, QStringLiteral("SELECT rowid, X, Y, LabelType FROM TextLabels ORDER BY rowid"));
    while (q.next()) {
        // The first rowid is noted before the filter, so it may belong to a label that is not
        // shown; findOnce reports it when no label wins.
        if (firstRow == 0)
            firstRow = q.toInt(0);
        const qint64 type = q.toInt(3);
        if (type == 0 || (type == 1 && hydrographyLabels))
            rows.append(Candidate{q.toInt(0), q.toDouble(1), q.toDouble(2)});
    }
    return rows;
}

double squared(double rx, double ry, double x, double y)
{
    return (rx - x) * (rx - x) + (ry - y) * (ry - y);
}

FindVertexResult findOnce(const QList<Candidate> &vertices, const QList<Candidate> &labels, qint64 firstLabel,
                          FindVertexCycle &cycle, double rx, double ry, bool CheckPast, double tolerance)
{
    // The neighbourhood of an open cycle.
    const bool inCycle = cycle.open() && squared(cycle.StartX, cycle.StartY, rx, ry) < 0.333 * tolerance;
    if (!inCycle) {
        if (cycle.open())
            cycle.close();
        else
            cycle.vids.clear();
    }

    FindVertexResult out;
    // The nearest vertex over all rows (the first of equals in VID order).
    double nearest = 1e300;
    for (const Candidate &v : vertices) {
        const double d2 = squared(rx, ry, v.x, v.y);
        if (d2 < nearest) {
            nearest = d2;
            out.nearestVid = std::int32_t(v.key);
        }
    }

    double minimum = 1e30;
    std::int32_t candidate = -1;
    bool haveCandidate = false;
    for (const Candidate &v : vertices) {
        // With vertices 4 and 9 alone on one spot, the first click picks 4, the second skips it
        // and picks 9, and the third runs out and starts again at 4.
        if (inCycle && cycle.vids.contains(std::int32_t(v.key)))
            continue;
        const double d2 = squared(rx, ry, v.x, v.y);
        if (d2 < minimum) {
            minimum = d2;
            candidate = std::int32_t(v.key);
            haveCandidate = true;
        }
    }
    out.labelRowId = firstLabel;
    for (const Candidate &l : labels) {
        const double d2 = squared(rx, ry, l.x, l.y);
        if (d2 < minimum) {
            minimum = d2;
            candidate = -2;
            haveCandidate = true;
            out.labelRowId = l.key;
        }
    }
    if (!haveCandidate)
        candidate = -1;

    const int count = cycle.count();
    // A test without CheckPast repeats the last pick and leaves the cycle unchanged.
    if (!CheckPast && inCycle) {
        out.result = count > 0 ? cycle.vids.at(count - 1) : 0;
        return out;
    }
    // The first pick may use the whole tolerance, later ones a fifth of it: at 10, a second
    // candidate must lie below 2.
    const bool hit = (minimum < 0.2 * tolerance && count > 0) || (count == 0 && minimum < tolerance);
    if (hit && CheckPast) {
        cycle.vids.append(candidate);
        if (cycle.count() == 1) {
            cycle.StartX = rx;
            cycle.StartY = ry;
        }
        out.result = candidate;
        return out;
    }
    if (hit) {
        out.result = 0;
        return out;
    }
    if (CheckPast && inCycle && count > 0) {
        // The cycle ran out: start again at the nearest candidate.
        cycle.RunOutVid = cycle.vids.at(count - 1);
        cycle.vids.clear();
        // With the list empty the second round cannot come back here, as this branch needs count >
        // 0.
        return findOnce(vertices, labels, firstLabel, cycle, rx, ry, CheckPast, tolerance);
    }
    if (CheckPast && inCycle && count == 0) {
        out.result = candidate;
        return out;
    }
    out.result = -1;
    return out;
}

} // namespace

FindVertexResult ElemFindVertex(Database &db, FindVertexCycle &cycle, double rx, double ry, bool CheckPast,
                                double PickTolerance, bool hydrographyLabels, Prompter &prompter)
{
    FindVertexResult out;
    const bool ok = trapFailures(prompter, QStringLiteral("ElemFindVertex"), FailureForm::Long, [&] {
        const QList<Candidate> vertices = readVertices(db);
        qint64 firstLabel = 0;
        const QList<Candidate> labels = readLabels(db, hydrographyLabels, firstLabel);
        out = findOnce(vertices, labels, firstLabel, cycle, rx, ry, CheckPast, PickTolerance);
    });
    // Both reads come before findOnce, so a failed read leaves the cycle as it was.
    if (!ok)
        out.result = 0;
    return out;
}

} // namespace quarn
