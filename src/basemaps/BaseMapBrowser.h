#pragma once

// The base-map index browser: index files (BMI), their clickable regions,
// and what a click on a region does.
//
// A BMI file names a picture of an area and rectangular regions on it, in
// the picture's pixels.  Line 1 is the browser's caption; every later line is
// split at commas (runs of commas count as one) and read by its first field:
//   IMG,<picture>                          the picture (the last one counts)
//   MAP,<name>,LLx,LLy,URx,URy             a region opening the finer index
//                                          <folder>/<name>/<name>.bmi
//   FIL,LLx,LLy,URx,URy,f1,f2,f3,f4[,f5]   a region of four or five BBM files
// Lines end with a carriage return (a line feed right after it is dropped).
// A FIL region's fifth file is "NONE" when absent or missing from the folder.
//
// A click on a FIL region shows the target dialog (MapTarget) and then copies
// the region's files into the chosen folder, or reprojects them there when
// the old and new projections differ.  Copies replace files of the same name
// only when complete; a file that cannot be copied or reprojected is reported.

#include "basemaps/ProjectionList.h"

#include <QList>
#include <QString>

#include <optional>

namespace quarn {

class ProcessRunner;
class Prompter;

struct Selector
{
    QString Command; // "MAP" or "FIL"
    QString Tag;     // MAP: the nested index's name
    qint32 LLx = 0, LLy = 0, URx = 0, URy = 0;
    QString File1, File2, File3, File4, File5;
};

struct BmiIndex
{
    QString caption;
    QString picture; // the picture file (absolute path), empty when none
    QList<Selector> Regions;
};

// Reads the index file fileName in the folder BMIPath (no trailing "/").
// nullopt when the load fails: an empty line, a line with too few fields, a
// corner that is not a number or beyond 32 bits, a picture that cannot be
// loaded.
std::optional<BmiIndex> readBmiIndex(const QString &BMIPath, const QString &fileName);

// The first region that holds the pixel, edges included; nullptr when none.
const Selector *regionAt(const QList<Selector> &regions, qint32 x, qint32 y);

// The target dialog's values (MapTarget).
struct MapTargetValues
{
    QString SourcePath;
    QString TargetPath;
    bool SourceEnabled = true;
    ProjectionChoice projections;
    int Result = 1; // 1 after loading and after an accepted OK, 2 after Cancel
};

// OK: equal codes (a straight copy when both are 0) or two known codes pass;
// exactly one code 0 gives this text (warning, title "Projections").
QString checkMapTarget(const ProjectionChoice &projections);

// The settings entries of the browser.
inline QString browserPathEntry() { return QStringLiteral("Default Basemap Browser path"); }
inline QString browserTargetEntry() { return QStringLiteral("Default Basemap Browser Target"); }
inline QString reprojectSourceEntry() { return QStringLiteral("Default Reproject Source Path"); }
inline QString reprojectTargetEntry() { return QStringLiteral("Default Reproject Target Path"); }

// The region's files, File5 only when it is not "NONE".
QStringList regionFiles(const Selector &region);

// After the target dialog was accepted: copies the region's files from
// BMIPath into the target folder (then "File Copy Complete!") when the two
// projections are equal, otherwise reprojects each (ReprojectBBM).  Returns
// whether every file was copied or reprojected.
bool fetchRegionFiles(Prompter &prompter, ProcessRunner &runner, const Selector &region, const QString &BMIPath,
                      const MapTargetValues &target);

} // namespace quarn
