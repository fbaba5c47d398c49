#pragma once

// The readers the exported files are proved with: GDAL's ogrinfo and
// shapelib's shpdump and dbfdump (Debian packages gdal-bin and shapelib),
// and the bytes of a file.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace quarn::test {

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a reader; a missing reader fails the test that needs it.
inline ToolRun runReader(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (tools/packages.txt)";
        return run;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.start();
    process.waitForFinished(60000);
    run.exitCode = process.exitCode();
    run.out = QString::fromLatin1(process.readAllStandardOutput());
    run.err = QString::fromLatin1(process.readAllStandardError());
    return run;
}

// ogrinfo -al of a layer, without the long summary of its fields' metadata.
inline QString ogrinfo(const QString &path)
{
    return runReader(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), path}).out;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray hexBytes(const char *hex) { return QByteArray::fromHex(hex); }

inline qint32 bigEndianAt(const QByteArray &bytes, int offset)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
    return qint32((quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]));
}

inline qint32 littleEndianAt(const QByteArray &bytes, int offset)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
    return qint32((quint32(b[3]) << 24) | (quint32(b[2]) << 16) | (quint32(b[1]) << 8) | quint32(b[0]));
}

inline double doubleAt(const QByteArray &bytes, int offset)
{
    double value = 0;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

} // namespace quarn::test
