/*
 * Lists the base maps of a folder, checks the user's choice and reprojects the chosen files one
 * after another. checkReprojectMaps is kept apart from the run, which does not repeat its tests,
 * so a caller has to check first. In the run each file goes by its extension to ReprojectBBM or
 * ReprojectRasterFile, and a failure skips that file without ending the loop.
 */
#include "basemaps/ReprojectMaps.h"

#include "base/Prompter.h"
#include "basemaps/BbmReprojection.h"
#include "basemaps/CompanionRun.h"
#include "basemaps/RasterReprojection.h"

#include <QDir>
#include <QFileInfo>

namespace quarn {

// Apart from *.bbm, these are the extensions in the world-file table of RasterReprojection.cpp; a
// pattern added here alone would list files that ReprojectRasterFile refuses.
QStringList reprojectFilePatterns()
{
    return {QStringLiteral("*.bbm"), QStringLiteral("*.bil"), QStringLiteral("*.bip"),  QStringLiteral("*.bmp"),
            QStringLiteral("*.bsq"), QStringLiteral("*.gis"), QStringLiteral("*.jpg"),  QStringLiteral("*.jpeg"),
            QStringLiteral("*.lan"), QStringLiteral("*.ras"), QStringLiteral("*.rlc"),  QStringLiteral("*.rs"),
            QStringLiteral("*.sid"), QStringLiteral("*.sun"), QStringLiteral("*.tif"),  QStringLiteral("*.tiff"),
            QStringLiteral("*.tff")};
}

QStringList reprojectableFiles(const QString &folder)
{
    // Name filters compare without regard to case unless told otherwise.
    QDir dir(folder);
    // A pattern has to match the whole name, so the "x.bbm.old" copies of earlier runs stay off
    // the list.
    dir.setNameFilters(reprojectFilePatterns());
    return dir.entryList(QDir::Files, QDir::Name);
}

int ReprojectMapsValues::selectedCount() const
{
    int n = 0;
    for (bool s : selected)
        n += s ? 1 : 0;
    return n;
}

QString checkReprojectMaps(const ReprojectMapsValues &values)
{
    if (values.selectedCount() == 0)
        return QStringLiteral("No maps selected to reproject.");
    const int source = values.projections.sourceProjection();
    const int target = values.projections.targetProjection();
    // Tested before the unknown check, so two projections both left at 0 get the same-zone
    // message.
    if (source == target)
        return QStringLiteral("You cannot reproject to the same zone.");
    if (source == 0 || target == 0)
        return QStringLiteral("Projections may not be set to 'UNKNOWN'");
    return QString();
}

bool isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing file does not count as read-only; in the run, its failure shows up at the copy or
    // at the reading of the image.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

int reprojectChosenMaps(Prompter &prompter, ProcessRunner &runner, const ReprojectMapsValues &values)
{
    const QString folder = values.SourcePath.endsWith(QLatin1Char('/')) ? values.SourcePath
                                                                       : values.SourcePath + QLatin1Char('/');
    const int from = values.projections.sourceProjection();
    const int to = values.projections.targetProjection();
    const QString datum = values.projections.datum();
    int count = 0;
    for (int i = 0; i < values.files.size(); ++i) {
        const QString name = values.files.at(i);
        const QString path = folder + name;
        if (isReadOnlyFile(path)) {
            prompter.message(name
                                 + QStringLiteral(" is read only. QUARN cannot reproject a read-only file.\r"
                                                  "Note: If the file is on a read-only device it must be copied "
                                                  "to the hard disk first and read-only needs to be unchecked."),
                             MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("File is read-only"));
            continue;
        }
        // value(i) gives false past the end of the list, so a selected list shorter than files
        // leaves the rest unchosen.
        if (!values.selected.value(i))
            continue;
        if (name.right(3).toLower() == QLatin1String("bbm")) {
            const QString old = path + QStringLiteral(".old");
            // Without a complete copy the map itself is not touched. A second run replaces the
            // .old file with the result of the first.
            if (!replaceFileWithCopy(path, old)) {
                reportReprojectionFailure(prompter, path, old + QStringLiteral(" could not be written."));
                continue;
            }
            if (ReprojectBBM(prompter, runner, old, path, qint16(from), datum, qint16(to)))
                ++count;
        } else if (ReprojectRasterFile(prompter, runner, path, QString::number(from), QString::number(to), datum)) {
            ++count;
        }
    }
    // A selected file that was skipped still counts in the total: three selected, one of them
    // read-only, can give at most "2 of 3". The folder is filled in last, so a "%1" within its
    // name is not taken for a place marker.
    prompter.message(QStringLiteral("%1 of %2 files reprojected to:\r%3").arg(count).arg(values.selectedCount()).arg(folder),
                     MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Reproject Complete"));
    return count;
}

} // namespace quarn
