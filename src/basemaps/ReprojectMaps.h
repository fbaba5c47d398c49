#pragma once

// The reprojection of base maps in place (the Tools command "Reproject
// Maps...", REPROJECT): the values of its dialog ReprojectMaps with their
// checks, the dialog's file list, and the run over the chosen files.
//
// Each chosen BBM file is first copied to the same name with ".old" appended
// (the copy replaces an older one only when complete) and then reprojected
// from that copy onto its own name (ReprojectBBM); each chosen raster image
// gets a new world file, its old one kept with ".old" appended
// (ReprojectRasterFile).  A file that could not be reprojected is reported
// and not counted in the closing summary, so the summary never claims more
// than was done.

#include "basemaps/ProjectionList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quarn {

class ProcessRunner;
class Prompter;

// The file patterns of the dialog's file list, in their order.
QStringList reprojectFilePatterns();
// PopulateList: the names (without folder) of the folder's files that match
// one of the patterns (letter case ignored), sorted by name.
QStringList reprojectableFiles(const QString &folder);

struct ReprojectMapsValues
{
    QString SourcePath;          // the chosen folder, without a trailing "/"
    QStringList files;           // listSourceFiles, in order
    QList<bool> selected;        // one per file
    ProjectionChoice projections;

    int selectedCount() const;
};

// The OK checks in order; the first failing check's text, empty when all pass.
// Their box: warning icon, title "Invalid Selection".
QString checkReprojectMaps(const ReprojectMapsValues &values);
inline QString invalidSelectionTitle() { return QStringLiteral("Invalid Selection"); }

// Whether the file counts as read-only: no write permission for its owner.
bool isReadOnlyFile(const QString &path);

// Step 3 and 4 of the command: the files in list order (the read-only test
// for every entry, selected or not), then the summary box "Reproject
// Complete".  Returns the number of files reprojected.
int reprojectChosenMaps(Prompter &prompter, ProcessRunner &runner, const ReprojectMapsValues &values);

} // namespace quarn
