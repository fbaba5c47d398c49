/*
 * Runs the kill-test child as a separate process and tells from its output and exit status how it
 * ended; the place to die is handed over through the environment. The event count of a run that
 * ended can be given to killPoints to choose where later runs die, and projectRows turns a project
 * into text for comparing.
 */
#include "KillHarness.h"

#include "db/Database.h"
#include "db/Recordset.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace quarn::test {

KillRun runKillChild(const QStringList &args, const KillOptions &options)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values inherited from the test's own environment would otherwise arm a run that asked for no
    // kill.
    environment.remove(QStringLiteral("QUARN_KILL_AT"));
    environment.remove(QStringLiteral("QUARN_KILL_AT_RENAME"));
    if (options.killAt > 0)
        environment.insert(QStringLiteral("QUARN_KILL_AT"), QString::number(options.killAt));
    if (!options.killAtRename.isEmpty())
        environment.insert(QStringLiteral("QUARN_KILL_AT_RENAME"), options.killAtRename);
    if (!options.programFolder.isEmpty())
        environment.insert(QStringLiteral("QUARN_KILL_PROGRAM_FOLDER"), options.programFolder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(QUARN_KILL_CHILD), args);
    KillRun run;
    // An overdue child is stopped and returned before run.killed is worked out, so this kill is
    // not taken for a kill point's.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        run.output = QStringLiteral("the child did not end");
        return run;
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    // A crash of another kind also gives CrashExit, so the child's own message is needed too.
    run.killed = child.exitStatus() == QProcess::CrashExit && run.output.contains(QStringLiteral("killed at "));
    run.ended = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    const QRegularExpressionMatch events = QRegularExpression(QStringLiteral("events: (\\d+)")).match(run.output);
    if (events.hasMatch())
        run.events = events.captured(1).toInt();
    return run;
}

QString projectRows(const QString &path)
{
    Database::examine(path);
    Database db = Database::open(path, Database::OpenMode::ReadOnly);
    QString all = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() + QLatin1Char('\n');
    QStringList tables;
    // Tables come by name and their rows by rowid, so the text does not hang on the order tables
    // were created in.
    Recordset names = db.openRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (; !names.isEof(); names.moveNext())
        tables << names.value(0).toString();
    names.close();
    for (const QString &table : tables) {
        all += table + QLatin1Char(':');
        Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        for (; !rows.isEof(); rows.moveNext()) {
            for (int i = 0; i < rows.fieldCount(); ++i)
                all += rows.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
    }
    return all;
}

QList<int> killPoints(int events, int every)
{
    QList<int> points;
    if (events <= every) {
        for (int n = 1; n <= events; ++n)
            points << n;
        return points;
    }
    // Spread evenly with both ends included: 10 events and every 4 give 1, 4, 7, 10. The product
    // is taken in 64 bits so that it cannot overflow.
    for (int k = 0; k < every; ++k)
        points << 1 + int((qint64(events - 1) * k) / (every - 1));
    return points;
}

} // namespace quarn::test
