/*
 * Guards the vertex rows of strings and polygons against crowding, against strings of a single
 * point and against points placed on top of existing vertices. ElemCheckPolyVertices thins a
 * string, and the two phantom checks run it first and then delete an element that has exactly one
 * vertex, clearing the selection before they redraw. ElemCheckVertices stands apart: it shifts a
 * point that is not stored yet and changes no rows. Resequence reports its own failures in a box,
 * while the others let exceptions pass to the caller.
 */
#include "editing/VertexChecks.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "editing/EditingRows.h"
#include "elements/VertexRecords.h"

#include <QFile>

#include <cmath>

namespace quarn {

bool Resequence(Database &db, std::int32_t RPID, Prompter &prompter)
{
    try {
        ElemRenumberVertices(db, RPID);
        return true;
    } catch (...) {
        // The exception is fetched while the handler is still active, because
        // std::current_exception returns null outside it.
        const QuarnError error = failureFrom(std::current_exception());
        QString text = unhandledErrorText(QStringLiteral("Resequence"), FailureForm::Long, error.description());
        // This box has its own wording, so the phrase from the shared text builder is swapped
        // afterwards. A text without that phrase would pass through unchanged.
        text.replace(QStringLiteral("Unhandled error in Resequence"), QStringLiteral("Unhandled error occured in Resequence"));
        prompter.message(text, MsgButtons::Ok, MsgIcon::None, unhandledErrorTitle());
        return false;
    }
}

void ElemCheckPolyVertices(EditingContext &ctx, std::int32_t pid)
{
    const QList<VertexRow> rows = loadVertices(ctx.db, pid);
    // A string without a segment has no mean length, and a single row would make the divisor below
    // zero.
    if (rows.size() < 2)
        return;
    double sum = 0.0;
    for (qsizetype i = 1; i < rows.size(); ++i)
        sum += std::hypot(rows[i].X - rows[i - 1].X, rows[i].Y - rows[i - 1].Y);
    // For vertices at x = 0, 100, 101 and 200 on one line the segments are 100, 1 and 99, the mean
    // is 66.7 and the threshold 6.67, so the vertex at 101 goes. A string of two vertices is never
    // thinned, since its one segment is itself the mean.
    const double threshold = 0.1 * (sum / double(rows.size() - 1));
    VertexRow reference = rows.first();
    // Distances run from the last kept vertex, not from the row before, so a cluster shrinks to
    // its first member. The mean is not recomputed after a removal, and the remaining rows keep
    // their Seq.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const double d = std::hypot(rows[i].X - reference.X, rows[i].Y - reference.Y);
        if (d < threshold) {
            ctx.prompter.message(QStringLiteral("Found a vertex which is too close to another vertex. Removing..."),
                                 MsgButtons::Ok, MsgIcon::None, QStringLiteral("Vertex Too Close"));
            ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {rows[i].VID});
        } else {
            reference = rows[i];
        }
    }
}

namespace {

// Returns false without deleting the element unless exactly one vertex is left after the thinning,
// so an element with no vertices is also left alone. The table name is pasted into the SQL because
// a name cannot be bound as a parameter; it must therefore be a constant from the code. The
// Polygons row goes last, after the rows that share its PID.
bool deleteOnePointString(EditingContext &ctx, std::int32_t pid, const char *table, const QString &message,
                          MsgButtons buttons)
{
    ElemCheckPolyVertices(ctx, pid);
    if (vertexCount(ctx.db, pid) != 1)
        return false;
    ctx.prompter.message(message, buttons, MsgIcon::None, QStringLiteral("Warning"));
    ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID = ?"), {pid});
    ctx.db.execute(QStringLiteral("DELETE FROM %1 WHERE PID = ?").arg(QLatin1String(table)), {pid});
    ctx.db.execute(QStringLiteral("DELETE FROM Polygons WHERE PID = ?"), {pid});
    // Cleared here, before the callers redraw, so that the selection no longer refers to a deleted
    // element.
    ctx.selection.kind = SelNone;
    return true;
}

} // namespace

bool ElemCheckPhantomLinesinkVertices(EditingContext &ctx, std::int32_t pid)
{
    if (!deleteOnePointString(ctx, pid, "LinesinkStrings",
                              QStringLiteral("The currently selected linesink string has only one point.  The string "
                                             "will be deleted."),
                              MsgButtons::Ok))
        return false;
    ctx.view.redrawMap();
    return true;
}

bool ElemCheckPhantomNoFlowVertices(EditingContext &ctx, std::int32_t pid, bool invalidate)
{
    if (!deleteOnePointString(ctx, pid, "NoFlowStrings",
                              QStringLiteral("The currently selected no-flow boundary has only one point.  The string "
                                             "will be deleted."),
                              MsgButtons::OkCancel))
        return false;
    if (invalidate)
        ctx.view.invalidateSolution();
    ctx.view.redrawMap();
    return true;
}

int ElemCheckVertices(Database &db, double &x, double &y, double tolerance, const QString &LogFile,
                      const QString &name)
{
    const double x0 = x;
    const double y0 = y;
    if (tolerance > 0.0) {
        // The search covers the vertices of every element, and both coordinates move together.
        // With tolerance 1, a point at (10, 10) and a vertex at (10.5, 10.2), the first step to
        // (11, 11) is still too close, and the second to (12, 12) is free. The bounds are strict,
        // so a vertex exactly one tolerance away does not count.
        for (;;) {
            const QVariant hit = db.scalar(QStringLiteral("SELECT 1 FROM Vertices WHERE X > ? AND X < ? AND Y > ? "
                                                          "AND Y < ? LIMIT 1"),
                                           {x - tolerance, x + tolerance, y - tolerance, y + tolerance});
            if (!hit.isValid())
                break;
            x += tolerance;
            y += tolerance;
        }
    }
    // Comparing x is enough because y moves in the same steps. Without a log file the result is 0
    // even when the point has moved, so a caller cannot use it to detect a shift.
    if (x == x0 || LogFile.isEmpty())
        return 0;
    QFile file(LogFile);
    // Append mode creates a missing file and keeps earlier entries. If opening fails, the
    // exception leaves with x and y already shifted.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    const QString t = QStringLiteral("\t");
    const QString line = QStringLiteral("X:") + t + cstrNumber(x0) + t + QStringLiteral(" Y:") + t + cstrNumber(y0) +
                         t + QStringLiteral(" | X:") + t + cstrNumber(x) + t + QStringLiteral(" Y:") + t +
                         cstrNumber(y) + t + name + QStringLiteral("\r\n");
    file.write(line.toUtf8());
    return 1;
}

} // namespace quarn
