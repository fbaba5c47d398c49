/*
 * Remembers the last folder used for each kind of file dialog, as lines in a per-user text file.
 * DefaultDirectories settles the fallback and the settings folder, then reads or records one entry
 * according to ReadNotWrite. OpenMultipleFiles shows the full cycle: read, dialog, then record
 * with the same request. Nothing is cached between calls, so each read or record goes back to the
 * file, and recording rewrites it whole.
 */
#include "platform/DefaultFolders.h"

#include "base/CodePage1252.h"
#include "base/FailureReport.h"
#include "base/FileReplace.h"
#include "base/PathHelpers.h"
#include "platform/ProgramFolder.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFile>

namespace quarn {

namespace {

QString withSlash(QString folder)
{
    // An empty folder stays empty, so callers can still test for "no folder"; adding the slash
    // would turn it into the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A folder as the line stores it: no trailing "/", except the root.
QString asRecorded(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString entryLine(const QString &entry, const QString &folder)
{
    return entry + QStringLiteral(" = ") + asRecorded(folder);
}

// The lines of the file; false when it does not exist or cannot be read.
bool readLines(const QString &file, QStringList &lines)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = fromCp1252(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    // Text ending in a line break splits into a last empty piece: "A = x" and its break give "A =
    // x" and "". Kept, that piece would be written back as an extra blank line at each rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

void writeLines(const QString &file, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toCp1252(line) + "\r\n";
    // Written under a fixed temporary name and renamed, so a failed write
    // leaves the previous file whole and a write cut short leaves a name
    // the next open or close removes.
    writeFileReplacing(file, bytes);
}

// The entry's lines start with the name followed by " = "; names are matched
// exactly, case included.
bool isEntryLine(const QString &line, const QString &entry)
{
    return line.startsWith(entry + QStringLiteral(" = "));
}

} // namespace

QString defaultFoldersFolder(bool ApplicationDefault, QString &ProjectFolder)
{
    (void)ApplicationDefault;
    if (ProjectFolder.isEmpty())
        ProjectFolder = configurationFolder();
    // The caller's own string is changed here, so it ends in "/" after the call even when only a
    // read was asked for.
    ProjectFolder = withSlash(ProjectFolder);
    // One file per user: a program or project folder shared by several users
    // would show one user's folders in another's dialogs.
    const QString folder = userConfigurationFolder();
    QDir().mkpath(folder);
    return folder;
}

QString neverRememberedFolder(const QString &ProjectFolder)
{
    const QString project = withSlash(ProjectFolder);
    // All sides go through withSlash, so a folder given without its trailing slash still compares
    // equal to the configuration folder.
    if (project.isEmpty() || project == withSlash(configurationFolder()) || project == withSlash(userConfigurationFolder()))
        return withSlash(QDir::homePath());
    return project;
}

QString readDefaultDirectory(const QString &settingsFolder, const QString &entry, const QString &currentFolder,
                             const QString &fallbackFolder)
{
    const QString folder = withSlash(settingsFolder);
    const QString fallback = withSlash(fallbackFolder);
    const QString file = folder + defaultFoldersFileName();
    if (!QFile::exists(file)) {
        // The new file holds currentFolder, but this call still answers with the fallback. Only
        // the next read of the same entry returns currentFolder.
        writeLines(file, {entryLine(entry, currentFolder)});
        return fallback;
    }
    QStringList lines;
    if (!readLines(file, lines))
        return fallback;
    QString result;
    for (const QString &line : lines) {
        // The 3 is the length of " = ": for "Open Project Path = /data/a" the entry has 17
        // characters and the folder starts at 20. The loop runs on after a match, so the last of
        // several lines wins, the same line that recordDefaultDirectory replaces.
        if (isEntryLine(line, entry))
            result = line.mid(entry.size() + 3);
    }
    result = withSlash(result);
    // An entry with nothing after " = " counts as not remembered.
    return result.isEmpty() ? fallback : result;
}

void recordDefaultDirectory(const QString &settingsFolder, const QString &entry, const QString &folder)
{
    const QString file = withSlash(settingsFolder) + defaultFoldersFileName();
    QStringList lines;
    if (!QFile::exists(file)) {
        writeLines(file, {entryLine(entry, folder)});
        return;
    }
    // The file exists here but could not be read. Writing now would replace it with this one entry
    // and lose the others, so nothing is recorded.
    if (!readLines(file, lines))
        return;
    int match = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (isEntryLine(lines.at(i), entry))
            match = i;
    }
    if (match >= 0)
        lines[match] = entryLine(entry, folder);
    else
        lines.append(entryLine(entry, folder));
    writeLines(file, lines);
}

void DefaultDirectories(DefaultDirectoryRequest &request, bool ApplicationDefault, QString &ProjectFolder,
                        const QString &currentFolder)
{
    request.DefaultDir.clear();
    const QString fallback = neverRememberedFolder(ProjectFolder);
    const QString folder = defaultFoldersFolder(ApplicationDefault, ProjectFolder);
    if (request.ReadNotWrite)
        request.DefaultDir = readDefaultDirectory(folder, request.DefEntry, currentFolder, fallback);
    else
        recordDefaultDirectory(folder, request.DefEntry, currentFolder);
}

int OpenMultipleFiles(QStringList &FileList, const QString &DialogTitle, const QString &Filter,
                      const QString &DefaultExtension, QString &ProjectFolder, Prompter &prompter)
{
    DefaultDirectoryRequest request;
    request.DefEntry = QStringLiteral("Default ") + DialogTitle;
    // ReadNotWrite is still true from its default, so this call reads; the same request is
    // switched to writing after the dialog.
    DefaultDirectories(request, false, ProjectFolder, QDir::currentPath());

    FileDialogRequest dialog;
    dialog.title = DialogTitle;
    dialog.startFolder = request.DefaultDir;
    dialog.filter = Filter.isEmpty() ? QStringLiteral("All files (*.*)|*.*") : Filter;
    dialog.defaultExtension = DefaultExtension;
    dialog.multiple = true;
    const QStringList chosen = prompter.openFiles(dialog);
    if (chosen.isEmpty())
        return 0;

    // Stays 0 until the last step of the block, and a trapped failure also returns 0. FileList is
    // assigned only after the folder has been recorded and the whole list built, so a failure
    // before that leaves the caller's list as it was.
    int count = 0;
    const bool ok = trapFailures(prompter, QStringLiteral("OpenMultipleFiles"), FailureForm::Long, [&] {
        const QString folder = GetPathFromFile(chosen.first());
        request.ReadNotWrite = false;
        DefaultDirectories(request, false, ProjectFolder, folder);
        QStringList list{folder};
        for (const QString &path : chosen)
            list.append(GetNameFromFile(path));
        FileList = list;
        count = int(chosen.size());
    });
    return ok ? count : 0;
}

} // namespace quarn
