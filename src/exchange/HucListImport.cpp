/*
 * Reads a list of exchange files word by word and hands each named file to the near-field,
 * far-field or inhomogeneity reader chosen by the last section keyword. ToolsImportHUC asks for
 * the list and loads its lines, importHucList walks them, and hucListFolder and hucListFilePath
 * build the paths, which insideFolder checks. Section and path folder carry over from line to
 * line, so a keyword has to stand before the names it governs. The effects are filled by
 * reference, so the menu can still show what earlier files brought in when a later line throws.
 */
#include "exchange/HucListImport.h"

#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/InhomogeneityFile.h"
#include "exchange/TextFileReading.h"
#include "view/MapLayers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarn {

namespace {

// None holds until the first section keyword. Names met before it are skipped without a message,
// so a list without any keyword reads nothing and ends with a total of 0.
enum class Section { None, Nearfield, Farfield, Inhomogeneities };

// An empty folder stays empty, because adding "/" would turn a relative place into the root of the
// file system.
QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Only warns and returns. importHucList then goes on with the next line and its counts stay as
// they were, whereas a "path" line that leaves the folder throws.
void outsideTheList(Prompter &prompter, const QString &path)
{
    prompter.message(QStringLiteral("File ") + path + QStringLiteral(" lies outside the folder of its list!") +
                         QStringLiteral("\r") + QStringLiteral("QUARN will ignore this file and continue."),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("No File"));
}

} // namespace

namespace {

// Whether the cleaned path lies in the folder (which ends in "/"), both as
// written and, where it exists, with its links followed.
bool insideFolder(const QString &folder, const QString &path)
{
    const QString cleanFolder = withSlash(QDir::cleanPath(folder));
    const QString cleanPath = QDir::cleanPath(path);
    // The slash at the end of cleanFolder keeps siblings out: "/data/hu2/a.lss" does not start
    // with "/data/hu/". cleanPath drops a trailing slash, so the folder itself, "/data/hu", fails
    // the prefix test and needs the second comparison.
    if (!cleanPath.startsWith(cleanFolder) && withSlash(cleanPath) != cleanFolder)
        return false;
    const QFileInfo target(cleanPath);
    // canonicalFilePath gives an empty string for a path that does not exist, so the link test
    // cannot be made here. The written path decides alone, and the reader is left to report the
    // missing file.
    if (!target.exists())
        return true;
    const QString realFolder = withSlash(QFileInfo(cleanFolder).canonicalFilePath());
    const QString realPath = target.canonicalFilePath();
    return realPath.startsWith(realFolder) || withSlash(realPath) == realFolder;
}

} // namespace

// With the list in "/data/hu/", "units" gives "/data/hu/units/", while "../x" is cleaned to
// "/data/x" for the check and gives nullopt. The folder returned is the joined text, not the
// cleaned form.
std::optional<QString> hucListFolder(const QString &listFolder, const QString &pathFolder)
{
    const QString folder = withSlash(QDir::isAbsolutePath(pathFolder) ? pathFolder : withSlash(listFolder) + pathFolder);
    if (!insideFolder(listFolder, folder))
        return std::nullopt;
    return folder;
}

std::optional<QString> hucListFilePath(const QString &listFolder, const QString &pathFolder, const QString &name)
{
    QString path = name;
    if (!QDir::isAbsolutePath(name))
        path = (pathFolder.isEmpty() ? withSlash(listFolder) : withSlash(pathFolder)) + name;
    // The check is made against the list's folder, not the "path" folder. From "/data/hu/units/",
    // the name "../mill.lss" is therefore accepted, since it still lies in "/data/hu/".
    if (!insideFolder(listFolder, path))
        return std::nullopt;
    return path;
}

HucListCounts importHucList(Database &db, Prompter &prompter, const QString &listPath, const QStringList &lines,
                            HucReadEffects &effects)
{
    HucListCounts counts;
    // The folder is made absolute first, because insideFolder compares path texts and a relative
    // list folder would never match an absolute name.
    const QString listFolder = GetPathFromFile(QDir::cleanPath(QDir::current().absoluteFilePath(listPath)));
    Section section = Section::None;
    QString pathFolder;
    for (const QString &line : lines) {
        QStringList words;
        const int n = ParseString(line, words, QStringLiteral(" "));
        // ParseString fills the words from index 1. A line may hold keyword and name together:
        // "nearfield mill.lss" switches the section at word 1 and reads the file at word 2.
        for (int i = 1; i <= n; ++i) {
            const QString word = words.at(i).toLower();
            if (word == QLatin1String("nearfield")) {
                section = Section::Nearfield;
            } else if (word == QLatin1String("farfield")) {
                section = Section::Farfield;
            } else if (word == QLatin1String("inhomogeneities")) {
                section = Section::Inhomogeneities;
            } else if (word == QLatin1String("path")) {
                QStringList pieces;
                // Splitting at the quotation mark turns path "units/" into piece 1, the text
                // before the mark, and piece 2, the folder. The folder may thus contain spaces,
                // which the split into words would break up.
                if (ParseString(line, pieces, QStringLiteral("\"")) < 2)
                    throw QuarnError(9, QStringLiteral("Subscript out of range: the path line holds no quoted folder"));
                const std::optional<QString> folder = hucListFolder(listFolder, pieces.at(2));
                if (!folder)
                    throw QuarnError(75, QStringLiteral("Path/File access error: the folder \"") + pieces.at(2) +
                                             QStringLiteral("\" lies outside the folder of the list"));
                pathFolder = *folder;
            } else if (section != Section::None) {
                // The name is taken again from the unchanged words, because the lower-case copy
                // serves only to find keywords and would miss files where case matters.
                QString name = words.at(i);
                if (!TrimST(name).isEmpty()) {
                    const std::optional<QString> path = hucListFilePath(listFolder, pathFolder, name);
                    if (!path) {
                        // A refused name comes back without a path, so the text for the message is
                        // joined here in the same way as in hucListFilePath.
                        outsideTheList(prompter, QDir::isAbsolutePath(name)
                                                     ? name
                                                     : (pathFolder.isEmpty() ? listFolder : pathFolder) + name);
                    } else if (section == Section::Nearfield) {
                        // The readers return 1 or 0, so the sums count files read to their end. A
                        // reader that returns 0 does not stop the list.
                        counts.nearfield += HUCReadNearfield(db, prompter, *path, effects);
                    } else if (section == Section::Farfield) {
                        counts.farfield += HUCReadFarfield(db, prompter, *path, effects);
                    } else {
                        counts.inhomogeneities += HUCReadInhomogeneities(db, prompter, *path, effects);
                    }
                }
                // One name is taken per line; the words after it are not looked at.
                break;
            }
        }
    }
    return counts;
}

void ToolsImportHUC(ExchangeHost &host)
{
    Prompter &prompter = host.prompter();
    const QString entry = QStringLiteral("Open HUC File");
    QString listPath;
    // Asks again until an existing file is chosen; cancelling gives an empty path and leaves
    // without a message. The default folder is recorded only after the loop, so a wrong choice
    // does not change it.
    for (;;) {
        FileDialogRequest request;
        request.title = QStringLiteral("Open HUC file");
        request.startFolder = host.readDefaultFolder(entry);
        request.filter = QStringLiteral("HUC files (*.huc)|*.huc");
        request.defaultExtension = QStringLiteral("huc");
        listPath = prompter.openFile(request);
        if (listPath.isEmpty())
            return;
        if (FileExists(listPath))
            break;
        prompter.message(QStringLiteral("File does not exist!"), MsgButtons::Ok, MsgIcon::Exclamation,
                         QStringLiteral("No File"));
    }
    host.recordDefaultFolder(entry, GetPathFromFile(listPath));

    HucListCounts counts;
    HucReadEffects effects;
    try {
        Database &db = host.database();
        QStringList lines;
        {
            QFile file(listPath);
            if (!file.open(QIODevice::ReadOnly))
                throw QuarnError(53, QStringLiteral("File not found: ") + listPath);
            try {
                lines = readExchangeLines(file);
            } catch (const LineRefused &refused) {
                // Turns the refused line into an error that names the list and the line, which the
                // outer handler then shows.
                throw QuarnError(6, failureAtLine(listPath, refused.line, refused.reason));
            }
        }
        try {
            counts = importHucList(db, prompter, listPath, lines, effects);
        } catch (...) {
            // Files read before the failure stay in the project, so the menu item has to follow
            // them before the failure is passed on to the outer handler.
            if (effects.elementsShown) {
                host.setItemEnabled(layerKey(LayerElements), true);
                host.setItemChecked(layerKey(LayerElements), true);
            }
            throw;
        }
        if (effects.elementsShown) {
            host.setItemEnabled(layerKey(LayerElements), true);
            host.setItemChecked(layerKey(LayerElements), true);
        }
        // Counts the rows of the whole project, not just those of this import, so units that were
        // there before also switch these items.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM Domains")).toInt() > 0) {
            host.setItemEnabled(QStringLiteral("Import(7)"), false);
            host.setItemEnabled(layerKey(LayerHydrologicUnit), true);
            host.setItemEnabled(QStringLiteral("View_HU(0)"), true);
            host.setItemChecked(QStringLiteral("View_HU(0)"), true);
            if (db.scalar(QStringLiteral("SELECT count(*) FROM Domains WHERE FarFieldBoundary <> 0")).toInt() > 0) {
                host.setItemEnabled(QStringLiteral("View_HU(1)"), true);
                host.setItemChecked(QStringLiteral("View_HU(1)"), true);
            }
        }
    } catch (...) {
        prompter.message(QStringLiteral("Could not read HUC file.") + QStringLiteral("\r") + currentFailureDescription(),
                         MsgButtons::Ok, MsgIcon::Critical, QString());
        return;
    }
    host.zoomExtents();
    // Reached only when the list was walked to its end. A total of 0 means that it named no file
    // or that no named file could be read.
    if (counts.total() == 0) {
        prompter.message(QStringLiteral("Import of '") + listPath + QStringLiteral("' finished but no files were read in!"),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("HUC Import Complete"));
        return;
    }
    prompter.message(QStringLiteral("Import of ") + listPath + QStringLiteral(" complete.") + QStringLiteral("\r") +
                         QString::number(counts.nearfield) +
                         QStringLiteral(" Nearfield linesink files (.lss) were read in.") + QStringLiteral("\r") +
                         QString::number(counts.farfield) +
                         QStringLiteral(" Farfield linesink files (.lss) were read in.") + QStringLiteral("\r") +
                         QString::number(counts.inhomogeneities) +
                         QStringLiteral(" Inhomogeneity files (.inh) were read in."),
                     MsgButtons::Ok, MsgIcon::Information, QStringLiteral("HUC Import Complete"));
}

} // namespace quarn
