/*
 * Loops over the file dialog until the user cancels, names a file that does not exist yet, or
 * agrees to overwrite one that does.
 */
#include "export/cad/ExportFileChoice.h"

#include "base/PathHelpers.h"
#include "base/Prompter.h"

#include <QFileInfo>

namespace quarn {

QString fileExistsText(const QString &path)
{
    return QStringLiteral("File ") + path + QStringLiteral(" already exists.\rDo you want to overwrite it?");
}

QString chooseExportFile(Prompter &prompter, ExportFolders &folders, const ExportFileDialog &dialog)
{
    for (;;) {
        FileDialogRequest request;
        request.title = dialog.title;
        request.startFolder = folders.folder(dialog.entry);
        request.filter = dialog.filter;
        request.defaultExtension = dialog.defaultExtension;
        // The loop asks about overwriting itself, so with the dialog's own prompt on the user
        // would be asked twice.
        request.overwritePrompt = false;
        const QString path = prompter.saveFile(request);
        if (path.isEmpty())
            return QString();
        // Recorded before the question below, because a No goes back to the top, where folder() is
        // read again.
        folders.record(dialog.entry, GetPathFromFile(path));
        if (!QFileInfo::exists(path))
            return path;
        if (prompter.message(fileExistsText(path), MsgButtons::YesNo, MsgIcon::Exclamation,
                             QStringLiteral("File Exists")) == MsgAnswer::Yes)
            return path;
    }
}

} // namespace quarn
