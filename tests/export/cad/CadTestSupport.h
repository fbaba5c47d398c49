#pragma once

// Shared pieces of the export tests: writing into memory, reading the
// expected texts, a device that fails after a number of bytes, a project
// database with the tables the exports read, and the outside readers (GDAL's
// ogrinfo and gdalinfo, ezdxf through the system's Python).

#include "db/Database.h"

#include <QBuffer>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace quarn::test {

// The lines of a text written with CR LF ends; a last line must be ended.
QStringList crlfLines(const QByteArray &bytes);

// An expected text of tests/data/export/cad, one line per DXF line.
QStringList expectedSection(const QString &name);

// A device that takes `limit` bytes and then fails every write.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit);
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 mLimit;
};

// A new project database in a temporary folder, with rows added by SQL.
class ExportProject
{
public:
    ExportProject();
    Database &db() { return mDb; }
    QString folder() const { return mDir.path() + QLatin1Char('/'); }

    // A vertex; returns its VID.
    qint64 vertex(qint64 pid, qint64 seq, double x, double y);
    void well(double x, double y);
    // A string or polygon owner: a Polygons row and its vertices.
    qint64 outline(const std::vector<std::pair<double, double>> &points);
    void capzone(const std::vector<std::pair<double, double>> &points);
    void inhomogeneity(const std::vector<std::pair<double, double>> &points);
    void barrier(const std::vector<std::pair<double, double>> &points, int closed);
    // routing, drain, gallery, headSpecified, endStream, farField
    void linesink(const std::vector<std::pair<double, double>> &points, int routing = 0, int drain = 0,
                  int gallery = 0, int headSpecified = 1, int endStream = 0, int farField = 0);

private:
    QTemporaryDir mDir;
    Database mDb;
};

// Runs a program; its standard output, or the test fails.
struct ProgramRun
{
    int exitCode = -1;
    QString output; // standard output and standard error
};
ProgramRun runProgram(const QString &program, const QStringList &arguments);

// The checks of a drawing by ezdxf (tests/export/cad/dxf_check.py): its
// printed report, one line per finding or entity.
ProgramRun checkDxf(const QString &path);

} // namespace quarn::test
