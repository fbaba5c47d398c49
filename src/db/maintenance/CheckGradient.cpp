#include "db/maintenance/CheckGradient.h"

#include "app/services/FailureReport.h"
#include "db/Database.h"
#include "platform/Prompter.h"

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
    for (const char *t : {"LinesinkStrings", "Inhomogeneities", "Wells", "NoFlowStrings", "TestPoints", "Capzones",
                          "FluxInspect"}) {
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT coalesce(Label, '') FROM \"%1\" a WHERE (SELECT count(*) FROM \"%1\" b "
                           "WHERE coalesce(b.Label, '') = coalesce(a.Label, '') COLLATE NOCASE) > 1 "
                           "ORDER BY rowid LIMIT 1")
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

QList<StringRow> strings(Database &db)
{
    QList<StringRow> rows;
    Recordset rs = db.openRecordset(s("SELECT rowid, PID, Label FROM LinesinkStrings ORDER BY rowid"));
    for (; !rs.isEof(); rs.moveNext())
        rows << StringRow{rs.value(0).toLongLong(), rs.value(1).toInt(), rs.value(2).toString()};
    return rows;
}

void check(const QString &dbName, Prompter &prompter, const HighlightLinesink &highlight)
{
    Database db = Database::open(dbName);

    for (const StringRow &row : strings(db)) {
        if (db.scalar(s("SELECT count(*) FROM Vertices WHERE PID = ?"), {row.pid}).toInt() == 0) {
            warn(prompter, noVerticesText(row.label));
            db.execute(s("DELETE FROM LinesinkStrings WHERE rowid = ?"), {row.rowid});
        }
    }

    QString table;
    QString label;
    if (findDuplicateLabel(db, &table, &label)) {
        warn(prompter, duplicateText(table, label));
        return;
    }

    for (const StringRow &row : strings(db)) {
        Recordset rs = db.openRecordset(
            s("SELECT Routing, StartingHead, EndingHead FROM LinesinkStrings WHERE rowid = ?"), {row.rowid});
        const QVariant routing = rs.value(0);
        const QVariant start = rs.value(1);
        const QVariant end = rs.value(2);
        rs.close();
        const bool headsKnown = !start.isNull() && !end.isNull();
        bool routed = !routing.isNull() && routing.toLongLong() != 0;
        bool routingIsOne = !routing.isNull() && routing.toLongLong() == 1;

        if (routed && headsKnown && start.toDouble() == end.toDouble()) {
            db.execute(s("UPDATE LinesinkStrings SET Routing = 0 WHERE rowid = ?"), {row.rowid});
            warn(prompter, noGradientText(row.label));
            if (highlight)
                highlight(row.pid);
            routingIsOne = false;
        }

        const int vertices = db.scalar(s("SELECT count(*) FROM Vertices WHERE PID = ?"), {row.pid}).toInt();
        if (routingIsOne && vertices == 2) {
            db.execute(s("UPDATE LinesinkStrings SET Routing = 0 WHERE rowid = ?"), {row.rowid});
            warn(prompter, oneLinesinkText(row.label));
            if (highlight)
                highlight(row.pid);
        }

        if (headsKnown && start.toDouble() < end.toDouble()) {
            if (vertices > 1) {
                QList<qint64> ids;
                QList<QVariant> seqs;
                Recordset v = db.openRecordset(s("SELECT rowid, Seq FROM Vertices WHERE PID = ? ORDER BY Seq, rowid"),
                                               {row.pid});
                for (; !v.isEof(); v.moveNext()) {
                    ids << v.value(0).toLongLong();
                    seqs << v.value(1);
                }
                v.close();
                for (int i = 0; i < ids.size(); ++i) {
                    db.execute(s("UPDATE Vertices SET Seq = ? WHERE rowid = ?"),
                               {seqs[seqs.size() - 1 - i], ids[i]});
                }
            }
            db.execute(s("UPDATE LinesinkStrings SET StartingHead = ?, EndingHead = ? WHERE rowid = ?"),
                       {end, start, row.rowid});
        }
    }
}

} // namespace

bool CheckGradient(const QString &dbName, Prompter &prompter, const HighlightLinesink &highlight)
{
    return trapFailures(prompter, s("CheckGradient"), FailureForm::Long, [&] { check(dbName, prompter, highlight); });
}

} // namespace quarn
