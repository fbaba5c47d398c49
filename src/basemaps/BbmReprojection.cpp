/*
 * Reads the projection code of a BBM file and reprojects such a file through MAPREPROJ.EXE.
 * ReprojectBBM() gathers the zone tables and a copy of the map in a temporary folder, runs the
 * program there and only then touches ToFile. Every step that fails ends the run with false after
 * the user has been told.
 */
#include "basemaps/BbmReprojection.h"

#include "base/Prompter.h"
#include "basemaps/CompanionRun.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace quarn {

namespace {

// A file of the program folder found without regard to letter case.
QString programFolderFile(const QString &name)
{
    // The exact name is tried first; the scan matters on file systems that distinguish case, where
    // "nad83sp" would otherwise be missed. An empty result means not found.
    const QDir folder(programFolder());
    if (folder.exists(name))
        return folder.filePath(name);
    for (const QString &entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

} // namespace

qint32 GetBBMProjection(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(260))
        return 0;
    // A seek can succeed beyond the end of a file, so a short file is recognised by the length of
    // this read. A stored code of 0 looks the same to the caller as a failure.
    const QByteArray word = file.read(4);
    if (word.size() < 4)
        return 0;
    return qFromLittleEndian<qint32>(word.constData());
}

void reportReprojectionFailure(Prompter &prompter, const QString &path, const QString &reason)
{
    prompter.message(path + QStringLiteral(" was not reprojected.\r") + reason, MsgButtons::Ok, MsgIcon::Critical,
                     QStringLiteral("Reprojection Failed"));
}

bool ReprojectBBM(Prompter &prompter, ProcessRunner &runner, const QString &FromFile, const QString &ToFile,
                  qint16 FromProjection, const QString &Datum, qint16 ToProjection)
{
    // The folder and all in it are deleted when this object goes out of scope, on every return
    // path, so the result has to be copied out before the function ends.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/quarn-reproject-XXXXXX"));
    if (!work.isValid()) {
        reportReprojectionFailure(prompter, ToFile, QStringLiteral("No temporary folder could be made."));
        return false;
    }
    const QString folder = work.path() + QLatin1Char('/');
    for (const char *name : {"NAD83SP", "NAD27SP"}) {
        const QString table = QString::fromLatin1(name);
        const QString source = programFolderFile(table);
        // The copy gets the exact upper-case name, whatever the case of the source file.
        if (source.isEmpty() || !QFile::copy(source, folder + table)) {
            reportReprojectionFailure(prompter, ToFile, table + QStringLiteral(" is missing from the program folder."));
            return false;
        }
    }
    const QString input = folder + QStringLiteral("TEMP-IN.BBM");
    const QString output = folder + QStringLiteral("TEMP-OUT.BBM");
    // Working on a copy also lets FromFile and ToFile be the same path, since the source is no
    // longer needed when ToFile is replaced.
    if (!QFile::copy(FromFile, input)) {
        reportReprojectionFailure(prompter, ToFile, FromFile + QStringLiteral(" could not be read."));
        return false;
    }
    // The user has already had a box here, so no second one is shown.
    if (!noexecutable(prompter, QStringLiteral("MAPREPROJ.EXE")))
        return false;
    const CompanionOutcome outcome = runCompanionProgram(
        runner, QStringLiteral("MAPREPROJ.EXE"),
        {input, output, QString::number(FromProjection), Datum, QString::number(ToProjection)}, folder);
    // Exit code 0 alone is not enough: the output file must exist too, and a silent program gets a
    // message of its own.
    if (!outcome.succeeded || !QFileInfo::exists(output)) {
        reportReprojectionFailure(prompter, ToFile,
                                  outcome.message.isEmpty() ? QStringLiteral("MAPREPROJ.EXE wrote no map.")
                                                            : outcome.message);
        return false;
    }
    if (!replaceFileWithCopy(output, ToFile)) {
        reportReprojectionFailure(prompter, ToFile, QStringLiteral("The file could not be written."));
        return false;
    }
    return true;
}

} // namespace quarn
