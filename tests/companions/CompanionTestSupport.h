#pragma once

// Running the companion programs of the build's program folder, and reading
// what they write with the program's own BBM reader.

#include "basemaps/BBMap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

#include <ostream>

// Readable texts in the tests' failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quarn::test {

struct ProgramRun
{
    int exitCode = -1;
    QString output; // standard output and error
};

// Runs the program of the build's program folder (bin/<name>) in folder.
ProgramRun runProgram(const QString &name, const QStringList &arguments, const QString &folder);

// The build's program folder, ending in "/".
QString buildProgramFolder();

// A BBM file as the program reads it (connected; failures fail the test).
std::unique_ptr<BBMap> readMap(const QString &path);
// The vertices of line slot k (from 1), as stored.
std::vector<std::pair<std::int32_t, std::int32_t>> lineVertices(const QString &path, const BBMap &map, int slot);
// The attribute pairs of line slot k.
std::vector<std::pair<std::int32_t, std::int32_t>> lineAttributes(const QString &path, const BBMap &map, int slot);
// The line references of area slot k.
std::vector<std::int32_t> areaRefs(const QString &path, const BBMap &map, int slot);
// The Int32 words of a file from offset on.
std::vector<std::int32_t> words(const QString &path, qint64 offset);

// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

// One DLG-3 optional record of 80 characters.
QByteArray dlgRecord(const QString &text);
// A small hydrography file in UTM zone 16: two nodes, the outer area and a
// lake, three lines (the lake's two shores and a stream) and a point feature
// (a line of one point).  File-to-map transformation: scale 1, offsets 1000.
QList<QByteArray> sampleDlgRecords();

// PROJ's own transformation between two CRSs it knows ("EPSG:26915").
std::pair<double, double> projTransform(const char *from, const char *to, double x, double y);

} // namespace quarn::test
