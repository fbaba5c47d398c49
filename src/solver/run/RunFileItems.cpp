/*
 * Maps a menu item index to the path of a run file, preferring the spelling found on disk.
 */
#include "solver/run/RunFileItems.h"

#include <QDir>

namespace quarn {

QString runFilePath(int index, const QString &solutionFolder, const QString &solutionName)
{
    QString name;
    switch (index) {
    case 1: name = solutionName + QStringLiteral(".DAT"); break;
    case 2: name = QStringLiteral("ERROR.LOG"); break;
    case 4: name = solutionName + QStringLiteral(".CTR"); break;
    case 5: name = solutionName + QStringLiteral(".PTH"); break;
    case 6: name = solutionName + QStringLiteral(".XTR"); break;
    case 7: name = QStringLiteral("MESSAGE.LOG"); break;
    case 8: name = QStringLiteral("ECHO.LOG"); break;
    // Index 3 ends here too; callers must take the empty result as no file.
    default: return QString();
    }
    QString folder = solutionFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The comparison ignores case, so "run1.dat" on disk is returned for "run1.DAT"; if several
    // spellings exist, the first one listed wins.
    const QStringList present = QDir(folder).entryList(QDir::Files);
    for (const QString &file : present)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder + file;
    return folder + name;
}

} // namespace quarn
