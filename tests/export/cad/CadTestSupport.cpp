/*
 * Helpers that the export tests call to build their input, catch their output and read it back.
 * ExportProject creates a project database in a temporary folder and fills it by SQL; each string
 * or zone goes through outline, which adds a Polygons row and its vertices, and the owner's row
 * then points at that PID. Output comes back as lists of lines, through a device that can fail, or
 * as the exit code and text of an outside program. Most checks use EXPECT, so a failed one is
 * reported and the helper still returns a value.
 */
#include "CadTestSupport.h"

#include "db/NewDatabase.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace quarn::test {

QStringList crlfLines(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QLatin1String("\r\n")));
    // Without this the split would add an empty line after the last CR LF.
    text.chop(2);
    // Empty bytes give no lines, but bytes holding only CR LF give one empty line, so the two
    // cases stay apart.
    return text.isEmpty() && bytes.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QStringList expectedSection(const QString &name)
{
    QFile file(QStringLiteral(QUARN_TEST_DATA_DIR "/export/cad/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QString text = QString::fromLatin1(file.readAll());
    text.chop(1); // the last line's end
    return text.split(QLatin1Char('\n'));
}

FailingDevice::FailingDevice(qint64 limit) : mLimit(limit) { open(QIODevice::WriteOnly); }

qint64 FailingDevice::writeData(const char *data, qint64 size)
{
    // A write that would cross the limit is refused whole: with limit 10 and 8 bytes held, 3 more
    // fail and nothing is added, while 2 more still fit.
    if (written.size() + size > mLimit)
        return -1;
    written.append(data, size);
    return size;
}

ExportProject::ExportProject()
{
    const QString path = mDir.filePath(QStringLiteral("exports.qrn"));
    createProjectDatabase(path);
    mDb = Database::open(path);
}

qint64 ExportProject::vertex(qint64 pid, qint64 seq, double x, double y)
{
    mDb.execute(QStringLiteral("insert into Vertices (PID, Seq, X, Y) values (?, ?, ?, ?)"), {pid, seq, x, y});
    return mDb.lastInsertId();
}

void ExportProject::well(double x, double y)
{
    // A well's vertex belongs to no polygon, hence PID -1.
    const qint64 vid = vertex(-1, 0, x, y);
    mDb.execute(QStringLiteral("insert into Wells (VID, Radius) values (?, 7.5)"), {vid});
}

qint64 ExportProject::outline(const std::vector<std::pair<double, double>> &points)
{
    mDb.execute(QStringLiteral("insert into Polygons (Closed) values (0)"));
    const qint64 pid = mDb.lastInsertId();
    // Stored out of order, so that only the Seq order gives the outline.
    for (std::size_t i = points.size(); i-- > 0;)
        vertex(pid, qint64(i) + 1, points[i].first, points[i].second);
    return pid;
}

void ExportProject::capzone(const std::vector<std::pair<double, double>> &points)
{
    // The argument is evaluated before the insert runs, so the polygon and its vertices exist
    // before the row that names them. An empty list leaves a polygon without vertices.
    mDb.execute(QStringLiteral("insert into Capzones (Label, PID) values ('zone', ?)"), {outline(points)});
}

void ExportProject::inhomogeneity(const std::vector<std::pair<double, double>> &points)
{
    mDb.execute(QStringLiteral("insert into Inhomogeneities (PID, Label) values (?, 'zone')"), {outline(points)});
}

void ExportProject::barrier(const std::vector<std::pair<double, double>> &points, int closed)
{
    mDb.execute(QStringLiteral("insert into NoFlowStrings (PID, Closed, Label) values (?, ?, 'wall')"),
                {outline(points), closed});
}

void ExportProject::linesink(const std::vector<std::pair<double, double>> &points, int routing, int drain,
                             int gallery, int headSpecified, int endStream, int farField)
{
    mDb.execute(QStringLiteral("insert into LinesinkStrings (PID, Label, Routing, Drain, Gallery, HeadSpecified, "
                               "EndStream, Farfield) values (?, 'creek', ?, ?, ?, ?, ?, ?)"),
                {outline(points), routing, drain, gallery, headSpecified, endStream, farField});
}

ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " did not start (see tools/packages.txt)";
        return run;
    }
    process.waitForFinished(60000);
    // A crashed program reports -1, so it can't pass for one that ended with 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

ProgramRun checkDxf(const QString &path)
{
    // Debian's ezdxf lives with the system's Python, not with any other on the path.
    return runProgram(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(QUARN_TEST_SOURCE_DIR "/dxf_check.py"), path});
}

} // namespace quarn::test
