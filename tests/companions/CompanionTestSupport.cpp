/*
 * Starts the companion programs as child processes, writes the input files they take, and decodes
 * the binary maps they leave behind. The map helpers combine two sources: counts and offsets come
 * from the index of a BBMap, while the values come from the raw words of the file. The path and
 * the map given to them must therefore belong to the same file. Failures are recorded through
 * gtest, so these functions belong inside a running test. The sample line graph built at the end
 * is addressed by record number in the tests, which makes its order part of the contract.
 */
#include "CompanionTestSupport.h"

#include "../support/ScriptedPrompter.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <proj.h>

#include <gtest/gtest.h>

namespace quarn::test {

QString buildProgramFolder()
{
    return QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/');
}

// A relative file name in the arguments is resolved against folder, because that becomes the
// working directory of the child. Both output channels are merged and the ends trimmed, so a test
// can compare a one-line message exactly.
ProgramRun runProgram(const QString &name, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProgram(buildProgramFolder() + name);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    ProgramRun run;
    // This is also false when the program could not be started. The caller then gets the defaults,
    // exit code -1 and no output, with the failure already recorded.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << name.toStdString() << " did not end";
        return run;
    }
    // A crash gives -1, which keeps it apart from the exit code 1 of a refusal.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return run;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves just this helper, so the calling test goes on after
// a failure. The file is closed when the helper returns, before a program can be started on it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

std::unique_ptr<BBMap> readMap(const QString &path)
{
    ScriptedPrompter prompter;
    auto map = std::make_unique<BBMap>();
    map->connect(path, prompter);
    EXPECT_TRUE(map->isConnected()) << path.toStdString();
    return map;
}

// Reads from offset to the end of the file, not to the end of a record, so callers must limit
// themselves by the counts of the index. One to three bytes left over at the end are dropped. The
// offset must not be negative.
std::vector<std::int32_t> words(const QString &path, qint64 offset)
{
    const QByteArray bytes = fileBytes(path);
    std::vector<std::int32_t> out;
    for (qint64 pos = offset; pos + 4 <= bytes.size(); pos += 4)
        out.push_back(qFromLittleEndian<std::int32_t>(bytes.constData() + pos));
    return out;
}

// The attribute pairs lie before the vertices, two words each, and a vertex takes two words plus
// ValueCount further ones. With two pairs and ValueCount 0 the vertices start at words 4, 6 and so
// on. A count too large for the file makes at() throw.
std::vector<std::pair<std::int32_t, std::int32_t>> lineVertices(const QString &path, const BBMap &map, int slot)
{
    const BbmIndexEntry &e = map.LineIndex.at(std::size_t(slot));
    const std::vector<std::int32_t> w = words(path, e.DataOffset);
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    std::size_t pos = std::size_t(2 * e.AttributeCount);
    for (int i = 0; i < e.VertexCount; ++i) {
        out.emplace_back(w.at(pos), w.at(pos + 1));
        pos += 2 + std::size_t(e.ValueCount);
    }
    return out;
}

std::vector<std::pair<std::int32_t, std::int32_t>> lineAttributes(const QString &path, const BBMap &map, int slot)
{
    const BbmIndexEntry &e = map.LineIndex.at(std::size_t(slot));
    const std::vector<std::int32_t> w = words(path, e.DataOffset);
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (int i = 0; i < e.AttributeCount; ++i)
        out.emplace_back(w.at(std::size_t(2 * i)), w.at(std::size_t(2 * i + 1)));
    return out;
}

// The references follow the attribute pairs, one word each: an area with two pairs has its first
// reference at word 4.
std::vector<std::int32_t> areaRefs(const QString &path, const BBMap &map, int slot)
{
    const BbmIndexEntry &e = map.AreaIndex.at(std::size_t(slot));
    const std::vector<std::int32_t> w = words(path, e.DataOffset);
    std::vector<std::int32_t> out;
    for (int i = 0; i < e.LineCount; ++i)
        out.push_back(w.at(std::size_t(2 * e.AttributeCount + i)));
    return out;
}

std::pair<double, double> projTransform(const char *from, const char *to, double x, double y)
{
    PJ_CONTEXT *ctx = proj_context_create();
    // Without the network no grid is fetched, so the result does not depend on a connection.
    proj_context_set_enable_network(ctx, 0);
    PJ *raw = proj_create_crs_to_crs(ctx, from, to, nullptr);
    EXPECT_NE(raw, nullptr);
    // Puts easting or longitude first, whatever axis order the CRS itself defines. The result is a
    // new object, so both it and raw are destroyed, before their context.
    PJ *op = proj_normalize_for_visualization(ctx, raw);
    PJ_COORD c = proj_trans(op, PJ_FWD, proj_coord(x, y, 0, 0));
    proj_destroy(op);
    proj_destroy(raw);
    proj_context_destroy(ctx);
    return {c.xy.x, c.xy.y};
}

QByteArray dlgRecord(const QString &text)
{
    // Longer text is cut and shorter text padded, so record n starts at byte 80 * n when records
    // are joined without line ends.
    return text.leftJustified(80, QLatin1Char(' '), true).toLatin1();
}

QList<QByteArray> sampleDlgRecords()
{
    QList<QByteArray> r;
    r << dlgRecord(QStringLiteral("USGS-NMD  DLG DATA - CHARACTER FORMAT - 09-29-86 VERSION"));
    r << dlgRecord(QStringLiteral("LAKE TOWN, MN                            1986,     100000.0"));
    r << dlgRecord(QString());
    // Columns 7 to 12 hold the reference system and columns 13 to 18 the zone, here 1 and 16.
    r << dlgRecord(QString::asprintf("%6d%6d%6d%6d%18s%6d%6d%6d%6d", 3, 1, 16, 2, "0.61000000000D+01", 4, 0, 4, 1));
    for (int i = 0; i < 5; ++i)
        r << dlgRecord(QStringLiteral("   0.000000000000000D+00   0.000000000000000D+00   0.000000000000000D+00"));
    r << dlgRecord(QStringLiteral(" 0.10000000000D+01 0.00000000000D+00 0.10000000000D+04 0.10000000000D+04"));
    for (const char *corner : {"SW", "NW", "NE", "SE"})
        r << dlgRecord(QLatin1String(corner));
    // Declares two nodes, two areas and four lines. These must agree with the records below, and
    // the point feature counts as a line.
    r << dlgRecord(QStringLiteral("HYDROGRAPHY            0     2     2 010     2     2 010     4     4     1"));
    r << dlgRecord(QString::asprintf("N%5d%12.2f%12.2f%6d%6d%6d%6d", 1, 500000.0, 5000000.0, 0, 2, 0, 0));
    r << dlgRecord(QString::asprintf("%6d%6d", 1, -2));
    r << dlgRecord(QString::asprintf("N%5d%12.2f%12.2f%6d%6d%6d%6d", 2, 500500.0, 5000500.0, 0, 1, 0, 1));
    r << dlgRecord(QString::asprintf("%6d", 3));
    r << dlgRecord(QString::asprintf("%6d%6d", 50, 4));
    r << dlgRecord(QString::asprintf("A%5d%12.2f%12.2f%6d%6d%6d%6d%6d%6d", 1, 0.0, 0.0, 0, 2, 0, 0, 0, 0));
    r << dlgRecord(QString::asprintf("%6d%6d", -1, -2));
    // The counts 2, 3 and 2 announce the next three records: two line references, three coordinate
    // pairs and two code pairs.
    r << dlgRecord(QString::asprintf("A%5d%12.2f%12.2f%6d%6d%6d%6d%6d%6d", 2, 500250.0, 5000250.0, 0, 2, 3, 2, 0, 0));
    r << dlgRecord(QString::asprintf("%6d%6d", 1, 2));
    r << dlgRecord(QString::asprintf("%12.2f%12.2f%12.2f%12.2f%12.2f%12.2f", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0));
    r << dlgRecord(QString::asprintf("%6d%6d%6d%6d", 50, 421, 50, 101));
    // Line 1: four points over two coordinate records, one pair of codes.
    r << dlgRecord(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 1, 1, 2, 1, 2, "", 4, 1));
    // Six fields of 12 columns fill 72 of the 80, so a record holds three points and the fourth
    // goes into the next one.
    r << dlgRecord(QString::asprintf("%12.2f%12.2f%12.2f%12.2f%12.2f%12.2f", 500000.0, 5000000.0, 500500.0, 5000000.0,
                                  500500.0, 5000500.0));
    r << dlgRecord(QString::asprintf("%12.2f%12.2f", 500000.5, 5000500.25));
    r << dlgRecord(QString::asprintf("%6d%6d", 50, 421));
    r << dlgRecord(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 2, 2, 1, 1, 2, "", 2, 1));
    r << dlgRecord(QString::asprintf("%12.2f%12.2f%12.2f%12.2f", 500000.5, 5000500.25, 500000.0, 5000000.0));
    r << dlgRecord(QString::asprintf("%6d%6d", 50, 421));
    r << dlgRecord(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 3, 2, 2, 1, 1, "", 2, 2));
    r << dlgRecord(QString::asprintf("%12.2f%12.2f%12.2f%12.2f", 500500.0, 5000500.0, 501000.0, 5001000.0));
    r << dlgRecord(QString::asprintf("%6d%6d%6d%6d", 50, 412, 50, 610));
    // These last three records are the point feature; a test cuts them off as a group.
    r << dlgRecord(QString::asprintf("L%5d%6d%6d%6d%6d%12s%6d%6d", 4, 0, 0, 1, 1, "", 1, 1));
    r << dlgRecord(QString::asprintf("%12.2f%12.2f", 500100.0, 5000100.0));
    r << dlgRecord(QString::asprintf("%6d%6d", 50, 300));
    return r;
}

} // namespace quarn::test
