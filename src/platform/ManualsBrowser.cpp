#include "ManualsBrowser.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"

#include <QDir>
#include <QFileInfo>

namespace quarn {

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

ManualsListing listManuals(const QString &documentsFolder, const QString &fallbackFolder)
{
    ManualsListing listing;
    listing.folderMissing = !QFileInfo(documentsFolder).isDir();
    listing.folder = withSlash(listing.folderMissing ? fallbackFolder : documentsFolder);
    // Name filters follow the file system's letter case; the documents are
    // matched without regard to it, as "*.PDF" files are common.
    const QStringList all = QDir(listing.folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : all)
        if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            listing.files << name;
    return listing;
}

QString manualsMissingText(const QString &documentsFolder)
{
    // The folder the program looked in, as it is on this system.
    return QStringLiteral("Could not locate PDF Help Files.\r\nPlease make sure that the PDF documents are\r\n"
                          "located in the '") + withSlash(documentsFolder) + QStringLiteral("' directory.");
}

QString manualsBrowserCaption()
{
    return QStringLiteral("PDF Help Files") + QString(57, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

ProcessRequest pdfViewerRequest(const QString &path)
{
    ProcessRequest request;
    request.program = QStringLiteral("xdg-open");
    request.arguments = {path};
    request.workingFolder = QFileInfo(path).absolutePath();
    // xdg-open returns once the viewer is launched; a minute covers a slow desktop
    // without letting a stuck helper freeze the program for good.
    request.timeoutMs = 60000;
    return request;
}

bool LaunchPDF(const QString &folder, const QString &fileName, ProcessRunner &runner, BusyBox &busy,
               Prompter &prompter)
{
    if (fileName.isEmpty())
        return false;
    busy.PleaseWaitShow(QStringLiteral("Loading PDF..."), BusyBox::DefaultWidthTwips);
    const ProcessResult result = runner.runAndWait(pdfViewerRequest(withSlash(folder) + fileName));
    busy.PleaseWaitHide();
    if (!result.succeeded()) {
        ShowUnhandledError(prompter, QStringLiteral("LaunchPDF"), FailureForm::Long,
                           result.errorText.isEmpty() ? QStringLiteral("The PDF viewer could not be started")
                                                      : result.errorText);
        return false;
    }
    return true;
}

} // namespace quarn
