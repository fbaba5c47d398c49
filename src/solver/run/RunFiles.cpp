/*
 * Finds, tests, removes and reads run files whose letter case on disk may differ from the name
 * asked for. Lookup and removal share one case-blind folder listing, but lookup settles on a
 * single file while removal takes every spelling.
 */
#include "solver/run/RunFiles.h"

#include "base/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarn {

QString joinRunPath(const QString &folder, const QString &name)
{
    // An empty folder adds no "/", so the name stays relative to the working folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {

QStringList entriesNamed(const QString &folder, const QString &name)
{
    QStringList found;
    const QStringList entries =
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << joinRunPath(folder, entry);
    }
    return found;
}

} // namespace

QString findRunFile(const QString &folder, const QString &name)
{
    // The exact spelling wins over other variants and saves listing the folder. With no match the
    // exact path is returned, so callers still need an existence test.
    const QString exact = joinRunPath(folder, name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList found = entriesNamed(folder, name);
    return found.isEmpty() ? exact : found.first();
}

bool runFileExists(const QString &folder, const QString &name)
{
    return QFileInfo(findRunFile(folder, name)).isFile();
}

bool removeRunFile(const QString &folder, const QString &name)
{
    // Stays true when nothing matched; false means a matching file could not be deleted.
    bool allGone = true;
    for (const QString &path : entriesNamed(folder, name)) {
        if (!QFile::remove(path))
            allGone = false;
    }
    return allGone;
}

bool isValidRunBaseName(const QString &name)
{
    if (name.isEmpty() || name.size() > 8)
        return false;
    for (const QChar c : name) {
        // Plain ASCII ranges, so accented letters, dots and slashes are refused.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
                        || c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

QStringList readTextLines(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Tells an unreadable file from an empty one.
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return splitTextLines(file.readAll(), TextCodePage::Latin1);
}

} // namespace quarn
