/*
 * Reads an index of clickable regions, finds the region under a point and brings that region's
 * files into the target folder. readBmiIndex turns the text into a caption, a picture and a list
 * of regions, which regionAt searches by picture position. For a region with files,
 * fetchRegionFiles copies them when source and target projection agree and reprojects them
 * otherwise. It does not call checkMapTarget, so a caller has to ask for that verdict beforehand.
 */
#include "basemaps/BaseMapBrowser.h"

#include "base/CodePage1252.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "basemaps/BbmReprojection.h"
#include "basemaps/CompanionRun.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quarn {

namespace {

// Lines end at a carriage return; a line feed right after it is dropped, a
// line feed alone is an ordinary character.
QStringList bmiLines(const QByteArray &bytes)
{
    // "A", CR, LF, "B" gives two lines, the last needing no terminator. Two carriage returns in a
    // row give an empty line between them.
    QStringList lines;
    QByteArray current;
    bool afterCr = false;
    for (char ch : bytes) {
        if (ch == '\n' && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = false;
        if (ch == '\r') {
            lines << fromCp1252(current);
            current.clear();
            afterCr = true;
        } else {
            current += ch;
        }
    }
    if (!current.isEmpty())
        lines << fromCp1252(current);
    return lines;
}

// Text that is no number throws, which readBmiIndex catches and turns into a rejected index.
qint32 corner(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        throw QuarnError(13, QStringLiteral("Type mismatch"));
    return cLng(*value);
}

} // namespace

// All or nothing: one short row, unreadable picture or bad number rejects the whole index. The
// first line is the caption, and rows of an unknown kind are skipped. Fields are counted from 1,
// so f.at(1) is the kind and n the highest usable position.
std::optional<BmiIndex> readBmiIndex(const QString &BMIPath, const QString &fileName)
{
    QFile file(BMIPath + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = bmiLines(file.readAll());
    BmiIndex index;
    if (lines.isEmpty())
        return std::nullopt; // not even a caption
    index.caption = lines.first();
    try {
        for (int i = 1; i < lines.size(); ++i) {
            QStringList f;
            const int n = ParseString(lines.at(i), f, QStringLiteral(","));
            if (n < 1)
                return std::nullopt;
            const QString kind = f.at(1);
            if (kind == QLatin1String("IMG")) {
                if (n < 2)
                    return std::nullopt;
                // A picture name starting with a slash is taken as a full path, others relative to
                // the index's folder. If several rows name a picture, the last one stays.
                const QString picture = f.at(2).startsWith(QLatin1Char('/')) ? f.at(2) : BMIPath + QLatin1Char('/') + f.at(2);
                QImageReader reader(picture);
                if (!reader.canRead())
                    return std::nullopt;
                index.picture = picture;
            } else if (kind == QLatin1String("MAP")) {
                if (n < 6)
                    return std::nullopt;
                Selector s;
                s.Command = kind;
                s.Tag = f.at(2);
                s.LLx = corner(f.at(3));
                s.LLy = corner(f.at(4));
                s.URx = corner(f.at(5));
                s.URy = corner(f.at(6));
                index.Regions.append(s);
            } else if (kind == QLatin1String("FIL")) {
                if (n < 9)
                    return std::nullopt;
                Selector s;
                s.Command = kind;
                s.LLx = corner(f.at(2));
                s.LLy = corner(f.at(3));
                s.URx = corner(f.at(4));
                s.URy = corner(f.at(5));
                s.File1 = f.at(6);
                s.File2 = f.at(7);
                s.File3 = f.at(8);
                s.File4 = f.at(9);
                // The tenth field is optional. When absent, or when its file is not on disk, it
                // becomes "NONE", which regionFiles leaves out; the other four files are not
                // checked here and only fail when fetched.
                s.File5 = n >= 10 ? f.at(10) : QStringLiteral("NONE");
                if (!FileExists(BMIPath + QLatin1Char('/') + s.File5))
                    s.File5 = QStringLiteral("NONE");
                index.Regions.append(s);
            }
        }
    } catch (const QuarnError &) {
        return std::nullopt;
    }
    return index;
}

// Vertical positions grow downward, so the lower-left corner has the larger y: with corners
// (10,90) and (50,20), the point (30,40) is inside. Edges count as inside, and the first match
// wins where regions overlap. The result points into the list and is valid only while the list is
// unchanged.
const Selector *regionAt(const QList<Selector> &regions, qint32 x, qint32 y)
{
    for (const Selector &s : regions)
        if (s.LLx <= x && x <= s.URx && s.URy <= y && y <= s.LLy)
            return &s;
    return nullptr;
}

// An empty result means the choice is acceptable. Equal projections pass even when both are 0,
// because files are then merely copied; 0 against 3 gives the message.
QString checkMapTarget(const ProjectionChoice &projections)
{
    const int source = projections.sourceProjection();
    const int target = projections.targetProjection();
    if (source == target || (source != 0 && target != 0))
        return QString();
    return QStringLiteral("Projections may not be set to 'UNKNOWN'");
}

QStringList regionFiles(const Selector &region)
{
    QStringList files = {region.File1, region.File2, region.File3, region.File4};
    if (region.File5 != QLatin1String("NONE"))
        files << region.File5;
    return files;
}

// A failed file does not stop the rest; the result is true only if every one succeeded.
bool fetchRegionFiles(Prompter &prompter, ProcessRunner &runner, const Selector &region, const QString &BMIPath,
                      const MapTargetValues &target)
{
    const int from = target.projections.sourceProjection();
    const int to = target.projections.targetProjection();
    const QString targetFolder = target.TargetPath.endsWith(QLatin1Char('/')) ? target.TargetPath
                                                                              : target.TargetPath + QLatin1Char('/');
    bool all = true;
    for (const QString &name : regionFiles(region)) {
        const QString source = BMIPath + QLatin1Char('/') + name;
        const QString destination = targetFolder + name;
        // The names come from the index file: one that leads out of the
        // index's or the target's folder is not followed.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String("..")) {
            prompter.message(QStringLiteral("%1 could not be copied to %2.").arg(source, destination), MsgButtons::Ok,
                             MsgIcon::Critical, QStringLiteral("Copy Failed"));
            all = false;
            continue;
        }
        // Equal projections need no conversion, so the file is copied as it stands.
        if (from == to) {
            if (!replaceFileWithCopy(source, destination)) {
                prompter.message(QStringLiteral("%1 could not be copied to %2.").arg(source, destination),
                                 MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Copy Failed"));
                all = false;
            }
        } else if (!ReprojectBBM(prompter, runner, source, destination, qint16(from), target.projections.datum(),
                                 qint16(to))) {
            all = false;
        }
    }
    // Shown for copies only, and only when none failed; after a reprojection this function adds no
    // closing message.
    if (from == to && all)
        prompter.message(QStringLiteral("File Copy Complete!"), MsgButtons::Ok, MsgIcon::Information,
                         QStringLiteral("Copy Complete"));
    return all;
}

} // namespace quarn
