#pragma once

// Choosing the file an export writes: the remembered folder of the export's
// purpose, the file dialog, the folder recorded, and the question when the
// file exists ("File Exists"; No shows the dialog again, in the folder just
// recorded).  Shared by the DXF, boundary-line and grid exports.

#include <QString>

namespace quarn {

class Prompter;

// The remembered folders of the file dialogs (the settings file's entries of
// the open project).  The shell implements it; tests keep a map.
class ExportFolders
{
public:
    virtual ~ExportFolders() = default;
    // The folder remembered under entry, ending in "/".
    virtual QString folder(const QString &entry) = 0;
    // Records folder under entry.
    virtual void record(const QString &entry, const QString &folder) = 0;
};

struct ExportFileDialog
{
    QString entry;            // "Default DXF conversion path"
    QString title;            // "Write DXF File"
    QString filter;           // "DXF Files (*.dxf)|*.DXF"
    QString defaultExtension; // "DXF"
};

// The chosen file's full path; empty when the user cancelled the file dialog
// (nothing recorded then).  The dialog is the save form without its own
// overwrite question: a new name can be typed, and the export asks itself.
QString chooseExportFile(Prompter &prompter, ExportFolders &folders, const ExportFileDialog &dialog);

// "File <path> already exists." CR "Do you want to overwrite it?"
QString fileExistsText(const QString &path);

} // namespace quarn
