/*
 * Deletes map elements that lie outside a rectangle, one kind after another, and tells the user
 * the count for each kind. Test points and wells are judged by the single vertex their VID names,
 * line-sink strings and inhomogeneities by the vertices that carry their PID, and text labels by
 * their own X and Y. Each removal deletes rows and their vertices inside one Transaction and
 * reports its count after the commit. The command at the end asks for consent, then runs the
 * removals in a fixed order and stops at the first that fails; kinds finished before it stay
 * deleted.
 */
#include "db/maintenance/DbRepair.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

#include <QSet>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

const QString kTitle = QStringLiteral("Database Repair");

// The comparisons are strict, so a point on the edge counts as inside: with X1 = 0 and X2 = 10, x
// = 10 stays and x = 10.5 goes. The window must have X1 <= X2 and Y1 <= Y2, since swapped bounds
// would put ordinary points outside.
bool outside(const RepairWindow &w, double x, double y)
{
    return x < w.X1 || x > w.X2 || y < w.Y1 || y > w.Y2;
}

void report(Prompter &prompter, int n, const char *name)
{
    const QString text = n > 0 ? s("Deleted ") + QString::number(n) + s(" ") + s(name) +
                                     s("\rwhich occured outside the current Window.")
                               : s("Found no ") + s(name) + s(" outside the current Window.");
    prompter.message(text, MsgButtons::Ok, MsgIcon::Information, kTitle);
}

// Copies the whole result into memory, so callers can delete from the table they selected from
// without stepping a cursor over rows that are changing.
QList<QVariantList> rowsOf(Database &db, const QString &sql, const QVariantList &params = {})
{
    QList<QVariantList> rows;
    Recordset rs = db.openRecordset(sql, params);
    for (; !rs.isEof(); rs.moveNext()) {
        QVariantList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        rows << values;
    }
    return rows;
}

// A point element judged by its vertex.  Returns the count deleted.
int removePointElements(Database &db, const RepairWindow &w, Prompter &prompter, bool testPoints)
{
    Transaction tx(db);
    const QString table = testPoints ? s("TestPoints") : s("Wells");
    int n = 0;
    for (const QVariantList &row : rowsOf(db, QStringLiteral("SELECT rowid, VID FROM %1 ORDER BY rowid").arg(table))) {
        const QVariant rowid = row[0];
        const QVariant vid = row[1];
        Recordset v = db.openRecordset(s("SELECT X, Y FROM Vertices WHERE VID = ?"), {vid});
        // A null VID also ends up here as false, because VID = NULL matches no row in SQL. The 0.0
        // coordinates below are mere fillers: both branches that call outside() are reached only
        // with a vertex.
        const bool hasVertex = !v.isEof();
        const double x = hasVertex ? v.value(0).toDouble() : 0.0;
        const double y = hasVertex ? v.value(1).toDouble() : 0.0;
        v.close();
        auto deleteRow = [&] {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {rowid});
        };
        auto deleteVertex = [&] { db.execute(s("DELETE FROM Vertices WHERE VID = ?"), {vid}); };
        if (testPoints) {
            // A test point with VID 0 goes wherever its vertex lies. The null test must come
            // first, because a null QVariant converts to 0 and would take this branch instead of
            // the next one, which tells the user.
            if (!vid.isNull() && vid.toLongLong() == 0) {
                deleteRow();
                deleteVertex();
                ++n;
            } else if (!hasVertex) {
                deleteRow();
                prompter.message(s("Found Test Point without vertex!\rTest Point has been deleted."), MsgButtons::Ok,
                                 MsgIcon::Exclamation, QString());
                ++n;
            } else if (outside(w, x, y)) {
                deleteRow();
                deleteVertex();
                ++n;
            }
        } else if (hasVertex && outside(w, x, y)) {
            // A well without a vertex is left alone, as there are no coordinates to judge it by.
            deleteVertex();
            deleteRow();
            ++n;
        }
    }
    tx.commit();
    return n;
}

// A string or polygon stays when at least one of its vertices lies inside the
// window or on its edge.  The vertex table has no index on PID, so the owners
// of inside vertices are read in one pass rather than counted per element.
int removeVertexElements(Database &db, const RepairWindow &w, const char *table)
{
    Transaction tx(db);
    // PIDs with a vertex in the window. The inclusive bounds of the query mirror the strict ones
    // in outside(), so an edge point counts as inside in both.
    QSet<qint64> kept;
    for (const QVariantList &row :
         rowsOf(db, s("SELECT DISTINCT PID FROM Vertices WHERE X >= ? AND X <= ? AND Y >= ? AND Y <= ?"),
                {w.X1, w.X2, w.Y1, w.Y2}))
        kept.insert(row[0].toLongLong());
    QVariantList gone;
    for (const QVariantList &row :
         rowsOf(db, QStringLiteral("SELECT rowid, PID FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
        // With a window from 0 to 10, a string with vertices at x = 5 and x = 50 (y inside) stays
        // whole, outer vertex included. An element with no vertices is never in the set, so it is
        // deleted too. The null test keeps a missing PID from being looked up as 0.
        if (row[1].isNull() || !kept.contains(row[1].toLongLong())) {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QLatin1String(table)), {row[0]});
            gone << row[1];
        }
    }
    // Their vertices, a few hundred owners per statement.
    for (int i = 0; i < gone.size(); i += 500) {
        // SQLite limits the bound parameters of one statement, hence the slices: 1200 owners give
        // 500, 500 and 200, as mid() stops at the end of the list. The number of marks must equal
        // the size of the slice.
        const QVariantList chunk = gone.mid(i, 500);
        QStringList marks;
        for (int k = 0; k < chunk.size(); ++k)
            marks << s("?");
        db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID IN (%1)").arg(marks.join(u',')), chunk);
    }
    tx.commit();
    return int(gone.size());
}

} // namespace

int RemoveStrayTestPoints(Database &db, const RepairWindow &window, Prompter &prompter)
{
    const int n = removePointElements(db, window, prompter, true);
    report(prompter, n, "Test Points");
    return n;
}

int RemoveStrayTextLabels(Database &db, const RepairWindow &window, Prompter &prompter)
{
    Transaction tx(db);
    int n = 0;
    for (const QVariantList &row : rowsOf(db, s("SELECT rowid, X, Y FROM TextLabels ORDER BY rowid"))) {
        // Each comparison of the point test on its own: a missing coordinate
        // decides nothing, the other one alone may put the label outside.
        const bool outsideX = !row[1].isNull() && (row[1].toDouble() < window.X1 || row[1].toDouble() > window.X2);
        // Without the null test a missing coordinate would be read as 0 and judged as a real
        // position. A label missing both coordinates stays.
        const bool outsideY = !row[2].isNull() && (row[2].toDouble() < window.Y1 || row[2].toDouble() > window.Y2);
        if (outsideX || outsideY) {
            db.execute(s("DELETE FROM TextLabels WHERE rowid = ?"), {row[0]});
            ++n;
        }
    }
    tx.commit();
    report(prompter, n, "Text Labels");
    return n;
}

int RemoveStrayWells(Database &db, const RepairWindow &window, Prompter &prompter)
{
    const int n = removePointElements(db, window, prompter, false);
    report(prompter, n, "Wells");
    return n;
}

int RemoveStrayLinesinks(Database &db, const RepairWindow &window, Prompter &prompter)
{
    const int n = removeVertexElements(db, window, "LinesinkStrings");
    report(prompter, n, "Linesink Strings");
    return n;
}

int RemoveStrayInhos(Database &db, const RepairWindow &window, Prompter &prompter)
{
    const int n = removeVertexElements(db, window, "Inhomogeneities");
    report(prompter, n, "Inhomogeneities");
    return n;
}

bool DBRepair_Click(Database &db, const RepairWindow &window, Prompter &prompter,
                    const std::function<void()> &redraw)
{
    const MsgAnswer answer = prompter.message(
        s("When clicking OK any of the following outside the current window will be removed:\r- Test Points\r"
          "- Text Labels\r- Wells\r- Linesink Strings\r- Inhomogeneities\rClick CANCEL and enlarge window if "
          "necessary."),
        MsgButtons::OkCancel, MsgIcon::Exclamation, kTitle, 2);
    // Nothing has changed at this point, so cancelling needs no redraw.
    if (answer != MsgAnswer::Ok)
        return true;

    using Removal = int (*)(Database &, const RepairWindow &, Prompter &);
    // Each name is passed to trapFailures to identify the removal that failed, so it must stay
    // paired with its function.
    const std::pair<const char *, Removal> removals[] = {
        {"RemoveStrayTestPoints", &RemoveStrayTestPoints}, {"RemoveStrayTextLabels", &RemoveStrayTextLabels},
        {"RemoveStrayWells", &RemoveStrayWells},           {"RemoveStrayLinesinks", &RemoveStrayLinesinks},
        {"RemoveStrayInhos", &RemoveStrayInhos}};
    for (const auto &[name, removal] : removals) {
        const Removal remove = removal; // clang 14 cannot capture a structured binding
        // The returned count is dropped because the removal has already shown it in its own box.
        if (!trapFailures(prompter, s(name), FailureForm::Long, [&] { remove(db, window, prompter); })) {
            if (redraw)
                redraw();
            return false;
        }
    }
    if (redraw)
        redraw();
    prompter.message(s("Database Repair completed."), MsgButtons::Ok, MsgIcon::Information, kTitle);
    return true;
}

} // namespace quarn
