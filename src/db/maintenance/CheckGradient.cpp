/*
 * Checks the line-sink strings of a project database and repairs what it can, telling the user
 * about each removal and each string whose routing was switched off. It first deletes strings
 * without vertices, then stops if an element table holds a duplicate label, and last examines
 * heads and routing, turning round strings that run uphill. The vertex lists are read once at the
 * start and serve both the first and the last step. Each writing step has its own transaction, and
 * its messages come after the commit, so no prompt waits on unsaved changes.
 */
#include "db/maintenance/CheckGradient.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

#include <QHash>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

const QString kTitle = QStringLiteral("DATABASE INTEGRITY CHECK");

void warn(Prompter &prompter, const QString &text)
{
    prompter.message(text, MsgButtons::Ok, MsgIcon::Exclamation, kTitle);
}

QString noVerticesText(const QString &label)
{
    return s("The database integrity check has discovered\ra Linesink String with no vertices!\r"
             "The Linesink String '") +
           label + s("' was removed.");
}

QString noGradientText(const QString &label)
{
    return s("The line-sink string '") + label +
           s("' is part of a stream network,\rbut has no gradient. QUARN has disabled stream flow for\r"
             "this string! After the database integrity check is complete\ryou must:\r\r"
             "1) set the starting head different from the ending head\r"
             "2) check 'Use stream flow routing' on the Routing tab\r\r"
             "Failure to do this may corrupt your stream network.");
}

} // namespace

// Stands between the two unnamed namespaces, which gives it external linkage, unlike the other
// message texts.
QString oneLinesinkText(const QString &label)
{
    return s("The line-sink string '") + label +
           s("' is part of a stream network,\rbut contains only one line-sink. QUARN has disabled \r"
             "stream flow for this string! After the database integrity\rcheck is complete you must:\r\r"
             "1) add at least one vertex to this line-sink string\r"
             "2) set the starting head different from the ending head\r"
             "3) check 'Use stream flow routing' on the Routing tab\r\r"
             "Failure to do this may corrupt your stream network.");
}

namespace {

QString duplicateText(const QString &table, const QString &label)
{
    return s("The database integrity check has found more than one element labelled '") + label + s("' in ") +
           table +
           s(".\rStream flow routing and the direction of the line-sink strings were not checked.\r"
             "Give each element its own label, then open the project again.");
}

// The first label that occurs twice in one of the element tables, in the
// order the classic check looked; rows without a label count as the empty one.
bool findDuplicateLabel(Database &db, QString *table, QString *label)
{
    // With labels A, B, b, A in rowids 1 to 4, the groups start at rowids 1 and 2; the smaller is
    // taken and A is reported. NOCASE makes B and b one label. The search ends at the first table
    // with a duplicate.
    for (const char *t : {"LinesinkStrings", "Inhomogeneities", "Wells", "NoFlowStrings", "TestPoints", "Capzones",
                          "FluxInspect"}) {
        // The first row, in table order, whose label another row shares.
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT coalesce(Label, '') FROM \"%1\" WHERE rowid = (SELECT first FROM "
                           "(SELECT min(rowid) AS first FROM \"%1\" GROUP BY coalesce(Label, '') COLLATE NOCASE "
                           "HAVING count(*) > 1) ORDER BY first LIMIT 1)")
                .arg(QLatin1String(t)));
        if (!rs.isEof()) {
            *table = QLatin1String(t);
            *label = rs.value(0).toString();
            return true;
        }
    }
    return false;
}

struct StringRow
{
    qint64 rowid;
    qint32 pid;
    QString label;
};

// The list is complete before it is returned, so check() can delete rows while walking it without
// disturbing an open query.
QList<StringRow> strings(Database &db)
{
    QList<StringRow> rows;
    SqlQuery q(db, s("SELECT rowid, PID, Label FROM LinesinkStrings ORDER BY rowid"));
    while (q.next())
        rows << StringRow{q.toInt(0), qint32(q.toInt(1)), q.toText(2)};
    return rows;
}

// The vertices of every string, read in one pass (a record set would read
// each row again as it moved onto it).
struct Vertex
{
    qint64 rowid;
    QVariant seq;
};

// Each list is in Seq order, which the reversal in check() relies on. SQLite sorts Null first, and
// equal Seq values fall back to rowid.
QHash<qint32, QList<Vertex>> verticesByPid(Database &db)
{
    QHash<qint32, QList<Vertex>> byPid;
    SqlQuery v(db, s("SELECT PID, rowid, Seq FROM Vertices ORDER BY PID, Seq, rowid"));
    // A Null Seq is kept as an invalid QVariant, so that a reversal writes it back as Null and not
    // as 0.
    while (v.next())
        byPid[qint32(v.toInt(0))] << Vertex{v.toInt(1), v.isNull(2) ? QVariant() : QVariant(int(v.toInt(2)))};
    return byPid;
}

void check(Database &db, Prompter &prompter, const HighlightLinesink &highlight)
{
    QHash<qint32, QList<Vertex>> vertices = verticesByPid(db);

    // Changes are written in one transaction and reported once they are saved.
    QStringList removed;
    {
        Transaction tx(db);
        for (const StringRow &row : strings(db)) {
            // contains() is used because operator[] would add an empty list for the missing PID.
            if (!vertices.contains(row.pid)) {
                db.execute(s("DELETE FROM LinesinkStrings WHERE rowid = ?"), {row.rowid});
                removed << row.label;
            }
        }
        tx.commit();
    }
    for (const QString &name : removed)
        warn(prompter, noVerticesText(name));

    QString table;
    QString label;
    if (findDuplicateLabel(db, &table, &label)) {
        warn(prompter, duplicateText(table, label));
        // Leaves before the gradient step; the deletions above are already committed and stay.
        return;
    }

    struct Notice
    {
        QString text;
        qint32 pid;
    };
    QList<Notice> notices;
    // Covers the whole pass: an exception in any row rolls back the changes to all strings, and no
    // notice is shown.
    Transaction tx(db);
    Recordset rs = db.openRecordset(
        s("SELECT rowid, PID, Label, Routing, StartingHead, EndingHead FROM LinesinkStrings ORDER BY rowid"));
    for (; !rs.isEof(); rs.moveNext()) {
        const qint64 rowid = rs.value(0).toLongLong();
        const qint32 pid = rs.value(1).toInt();
        const QString name = rs.value(2).toString();
        const QVariant routing = rs.value(3);
        const QVariant start = rs.value(4);
        const QVariant end = rs.value(5);
        // A comparison with a head that holds no value is false.
        const bool headsKnown = !start.isNull() && !end.isNull();
        const bool routed = !routing.isNull() && routing.toLongLong() != 0;
        const QList<Vertex> &own = vertices[pid];

        const bool noGradient = routed && headsKnown && start.toDouble() == end.toDouble();
        // Two vertices bound a single line-sink. A string already caught by noGradient is left
        // out, so it gets one notice, not two.
        const bool oneLinesink = !noGradient && !routing.isNull() && routing.toLongLong() == 1 && own.size() == 2;
        // Does not depend on routing, so an unrouted string is turned as well. It can hold
        // together with oneLinesink, and then both repairs are made.
        const bool uphill = headsKnown && start.toDouble() < end.toDouble();
        if (!noGradient && !oneLinesink && !uphill)
            continue;

        if (noGradient || oneLinesink)
            db.execute(s("UPDATE LinesinkStrings SET Routing = 0 WHERE rowid = ?"), {rowid});
        if (uphill) {
            if (own.size() > 1) {
                // Seq values are exchanged end for end: rows with 10, 20, 40 get 40, 20, 10. `own`
                // keeps the values read at the start, so updates already made do not affect later
                // ones.
                for (int i = 0; i < own.size(); ++i) {
                    db.execute(s("UPDATE Vertices SET Seq = ? WHERE rowid = ?"),
                               {own[own.size() - 1 - i].seq, own[i].rowid});
                }
            }
            // The heads swap along with the vertex order, so each end of the string keeps its
            // head: 5 to 8 becomes 8 to 5, now running downhill. No notice is given for this.
            db.execute(s("UPDATE LinesinkStrings SET StartingHead = ?, EndingHead = ? WHERE rowid = ?"),
                       {end, start, rowid});
        }
        if (noGradient || oneLinesink)
            notices << Notice{noGradient ? noGradientText(name) : oneLinesinkText(name), pid};
    }
    rs.close();
    tx.commit();
    for (const Notice &n : notices) {
        warn(prompter, n.text);
        // The callback may be empty; it runs once the user has answered the message for that
        // string.
        if (highlight)
            highlight(n.pid);
    }
}

} // namespace

bool CheckGradient(Database &db, Prompter &prompter, const HighlightLinesink &highlight)
{
    // An exception leaving check() first unwinds its Transaction, which rolls back the step in
    // progress, before trapFailures can handle it.
    return trapFailures(prompter, s("CheckGradient"), FailureForm::Long, [&] { check(db, prompter, highlight); });
}

} // namespace quarn
