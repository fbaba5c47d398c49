/*
 * Finds the folder the program's executables and settings live in and maps program names to files
 * there. The override, when set, takes the place of the binary's own folder for every lookup
 * below, since they all go through programFolder(). Folder strings are passed on ending in "/", so
 * that a file name can simply be appended. The two checks at the end share one helper and differ
 * only in the text of their box.
 */
#include "ProgramFolder.h"

#include "base/PathHelpers.h"
#include "base/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

namespace quarn {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

QString withSlash(const QString &folder)
{
    // Empty stays empty: setProgramFolderOverride() relies on it to remove the override, and a
    // lone "/" would mean the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void setProgramFolderOverride(const QString &folder)
{
    folderOverride() = withSlash(folder);
}

QString programExecutableName(const QString &programName)
{
    QString name = programName.trimmed();
    // Either kind of separator ends the folder part: "C:\Q\QUARN1.EXE" is cut to "QUARN1.EXE" and
    // ends as "quarn1". Without a separator the result is -1 and the name stays whole.
    const int cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // A batch file that the program writes for another program to run is a
    // POSIX shell script here.
    if (name.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive)) {
        name.chop(4);
        // The capitals do not last, as the last step lowers the whole name: "Q-PEST.bat" becomes
        // "Q-PEST.SH", then "q-pest.sh".
        name += QLatin1String(".SH");
    }
    return name.toLower();
}

QString programExecutable(const QString &programName)
{
    return programFolder() + programExecutableName(programName);
}

bool isFolderWritable(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The permission bits do not tell everything (read-only mounts, ACLs): try it.
    QTemporaryFile probe(withSlash(folder) + QStringLiteral(".quarn-write-test-XXXXXX"));
    // The probe file is deleted again when the object goes out of scope.
    return probe.open();
}

QString userConfigurationFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return withSlash(base) + QStringLiteral("QUARN/");
}

QString configurationFolder()
{
    const QString folder = programFolder();
    // Tested anew on each call, so the answer follows a change of the override or of the folder's
    // permissions.
    return isFolderWritable(folder) ? folder : userConfigurationFolder();
}

QString missingProgramText(const QString &executablePath)
{
    const QFileInfo info(executablePath);
    // Both values go in with one arg() call, so a "%2" within the file name is not taken for a
    // placeholder.
    return QStringLiteral("The program %1 was not found in the folder %2.")
        .arg(info.fileName(), withSlash(info.absolutePath()));
}

namespace {

// The program folder holds programName's executable; else the critical box
// "Executable Missing" says text.
bool executablePresent(Prompter &prompter, const QString &programName, const QString &text)
{
    if (FileExists(programExecutable(programName)))
        return true;
    prompter.message(text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Executable Missing"));
    return false;
}

} // namespace

bool noexecutable(Prompter &prompter, const QString &execname)
{
    // True means the program is there, contrary to what the function's name suggests.
    return executablePresent(prompter, execname, execname + QStringLiteral(" does not exist in the quarn directory!"));
}

bool noexecutableFile(Prompter &prompter, const QString &programName)
{
    return executablePresent(prompter, programName,
                             programExecutableName(programName) + QStringLiteral(" does not exist in the quarn directory!\r")
                                 + QStringLiteral("Looked in: ") + programFolder());
}

} // namespace quarn
