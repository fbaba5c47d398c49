#pragma once

// The files of one exported shapefile - main file, index, attribute table and
// the code page of its texts - written aside and put in place together.  A
// layer writes them under fixed names in a staging folder of the program's
// own beside the chosen file (".quarn-export-" and six characters); commit()
// then renames each over the chosen name.  A layer that fails therefore leaves
// the files of the chosen name as they were: never a new main file beside an
// old attribute table of other records, nor a main file without its table.
//
// A kill between the renames cannot leave a mixed set for good: before the
// first rename the stage records what it is about to put in place (the file
// "commit"), and the next export to that folder, the program's next start
// (for the folders it remembers writing into, platform/SetFolders.h) and
// the open of a project in that folder finish the renames of a stage that
// recorded them and remove one that did not.  A stage in use is held by a
// lock file ("lock"), so an export of another running program is never
// taken for an interrupted one.  Every file of a staging folder is removed
// by its exact name; a folder holding anything else is left alone.
//
// A record is carried out only when it is one this program writes: one
// line for each of the four members, each putting the staged member in
// place of "<stem>.<its extension>" ("rename\tlayer.shp\t<stem>.shp") or
// removing that file ("remove\t<stem>.dbf"), one stem for all, no folder in
// any name.  Any other record is refused and left as it is, with nothing
// renamed or removed, and the user is told, naming it: a staging folder is
// something anyone may put beside a file.

#include "export/shapefile/CFileName.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace quarn {

class Prompter;

// A commit record read and checked, with no file touched (readStageRecord).
struct StageRecord
{
    struct Step
    {
        bool rename = false; // put `member` in place of `target`; else remove `target`
        QString member; // "layer.shp", ... (renames only)
        QString target; // "<stem>.shp", ...: a name in the set's folder
    };
    QString stem;
    QList<Step> steps;
    // Refused: nothing is to be carried out.  `entry` is the name refused,
    // or the line when it is no step of a record; empty when the record does
    // not name the four members once each.
    bool refused = false;
    QString entry;
};
StageRecord readStageRecord(const QByteArray &record);

// The text the user is shown for a refused record at recordPath.
QString stageRecordRefusalText(const QString &recordPath, const QString &entry);
// The box of that text, as the export shows its other boxes.
void showStageRecordRefusal(Prompter &prompter, const QString &recordPath, const QString &entry);

// What recoverInterrupted left: the records it refused (their paths), and
// whether a stage is still to be finished (held by a running export, or a
// file that could not be put in place: tried again next time).
struct StageRecovery
{
    QStringList refused;
    bool unfinished = false;
};

class ShapefileStage
{
public:
    // shapePath: the chosen main file.  The index, the attribute table and
    // the code-page file share its stem: its name less the last "." and what
    // follows, with the extensions "shx", "dbf" and "cpg".  What exports
    // stopped part-way left beside it is finished first (recoverInterrupted;
    // a refused record is told through `prompter` when one is given).  Throws
    // QuarnError 75 when no folder can be made beside it, 61 "Disk full"
    // when the disk has no room for it.
    explicit ShapefileStage(const QString &shapePath, Prompter *prompter = nullptr);
    // Removes what the stage still holds: after a failure the files written
    // aside, after commit() nothing but the folder itself.
    ~ShapefileStage();

    ShapefileStage(const ShapefileStage &) = delete;
    ShapefileStage &operator=(const ShapefileStage &) = delete;

    // The name of a member of the set of shapePath: its stem and extension.
    static QString memberPath(const QString &shapePath, const QString &extension);

    // Where the layer writes.
    const CFileName &shapeFile() const { return mStagedShape; }
    QString dbfPath() const { return mStagedDbf; }

    // Puts what the layer wrote in place of the chosen files, with the code
    // page of the attribute table beside it; an attribute table the layer
    // did not write leaves none of the chosen name behind.  A file replaced
    // keeps its permissions; a new one has what the user's umask gives.  Once only: later
    // calls do nothing.  Throws QuarnError 75 when a file cannot be put in
    // place, 61 "Disk full" when the disk has no room for the code page or
    // the record of the commit.
    void commit();

    // Finishes or removes what exports stopped part-way left in `folder`
    // (ending in "/" or not): the staging folders no running program holds.
    // A record it refuses is left as it is and told through `prompter` when
    // one is given.
    static StageRecovery recoverInterrupted(const QString &folder, Prompter *prompter = nullptr);

private:
    QString mFolder;
    std::unique_ptr<QLockFile> mLock;
    QString mShapePath;
    CFileName mStagedShape;
    QString mStagedDbf;
    bool mCommitted = false;
};

} // namespace quarn
