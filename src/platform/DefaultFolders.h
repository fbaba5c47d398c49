#pragma once

// The remembered start folders of the file dialogs ("QUARN.def").
//
// Every file dialog opens in the folder used last for the same purpose.  The
// folders are lines "<entry> = <folder>" of the text file QUARN.def, which
// lives in the user's configuration folder, always: a program or project
// folder shared by several users never shows one user's folders in another's
// dialogs.  Callers read an entry before the dialog and record the chosen
// file's folder after it; a cancelled dialog records nothing.
//
// The file is plain text in the single-byte code page with CR LF line ends;
// lines that are not the entry being recorded are written back unchanged and
// in their order, however many there are (cutting the file at a fixed number
// of lines would lose or never see the entries beyond it).  Nothing here ever reports a failure: a file that cannot be
// read counts as one without entries, a record that cannot be written is not
// made.

#include <QString>
#include <QStringList>

namespace quarn {

class Prompter;

inline QString defaultFoldersFileName() { return QStringLiteral("QUARN.def"); }
inline QString openProjectPathEntry() { return QStringLiteral("Open Project Path"); }

// The folder whose QUARN.def is used: the user's configuration folder
// (created when missing), for program-wide and project entries alike.  An
// empty ProjectFolder becomes the configuration folder and a missing trailing
// "/" is added, in place, as the callers keep that field.
QString defaultFoldersFolder(bool ApplicationDefault, QString &ProjectFolder);

// Where a file dialog opens whose folder was never remembered: the project's
// folder, or, without a project (an empty folder, or the configuration folder
// that stands in for one), the user's home; never the configuration folder,
// which holds the settings and nothing the user looks for.  Ends in "/".
QString neverRememberedFolder(const QString &ProjectFolder);

// The remembered folder of entry in settingsFolder's QUARN.def, ending in "/".
// A file that does not exist is created with the entry and currentFolder; the
// result is then fallbackFolder (neverRememberedFolder()), as it is when no
// line matches.
QString readDefaultDirectory(const QString &settingsFolder, const QString &entry,
                             const QString &currentFolder, const QString &fallbackFolder);

// Records folder under entry: the last line of the entry is replaced, or the
// line is added at the end.  The folder is written without its trailing "/"
// (the root stays "/").
void recordDefaultDirectory(const QString &settingsFolder, const QString &entry, const QString &folder);

// The request fields the callers fill in, and the operation over them.
struct DefaultDirectoryRequest
{
    bool ReadNotWrite = true;
    QString DefEntry;
    QString DefaultDir; // result of a read
};

// currentFolder: the folder to record (the chosen file's folder) and the
// folder a newly created file is given on a read.
void DefaultDirectories(DefaultDirectoryRequest &request, bool ApplicationDefault, QString &ProjectFolder,
                        const QString &currentFolder);

// The multi-file open dialog with its remembered folder ("Default " and the
// title).  FileList becomes [folder ending "/", name1, ..., nameN]; returns N,
// or 0 when the user cancelled (FileList unchanged, nothing recorded).
int OpenMultipleFiles(QStringList &FileList, const QString &DialogTitle, const QString &Filter,
                      const QString &DefaultExtension, QString &ProjectFolder, Prompter &prompter);

} // namespace quarn
