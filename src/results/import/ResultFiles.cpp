/*
 * Finds a result file by name, loads its bytes and cuts them into lines, as three helpers that
 * callers chain. The search itself reports nothing: a missing file shows up only when the returned
 * path is tested or read.
 */
#include "results/import/ResultFiles.h"

#include "base/QuarnError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarn {

namespace {

QString joinPath(const QString &folder, const QString &name)
{
    // An empty folder gets no slash, which would turn the name into a path from the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

QString findResultFile(const QString &folder, const QString &name)
{
    // The exact spelling wins where two names differ only in case.
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(folder, entry);
    return exact;
}

QByteArray readResultFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw QuarnError(53, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    return file.readAll();
}

QStringList resultFileLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(QString::fromLatin1(bytes.constData() + start, i - start));
        // The pair counts as one end: without this step "a", CR, LF, "b" would give an empty line
        // between "a" and "b".
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(QString::fromLatin1(bytes.constData() + start, n - start));
    return lines;
}

} // namespace quarn
