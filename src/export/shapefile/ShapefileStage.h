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
// "commit"), and the next export to that folder finishes the renames of a
// stage that recorded them and removes one that did not.  A stage in use is
// held by a lock file ("lock"), so an export of another running program is
// never taken for an interrupted one.  Every file of a staging folder is
// removed by its exact name; a folder holding anything else is left alone.

#include "export/shapefile/CFileName.h"

#include <QString>

#include <memory>

class QLockFile;

namespace quarn {

class ShapefileStage
{
public:
    // shapePath: the chosen main file.  The index, the attribute table and
    // the code-page file share its stem: its name less the last "." and what
    // follows, with the extensions "shx", "dbf" and "cpg".  Throws QuarnError
    // 75 when no folder can be made beside it.
    explicit ShapefileStage(const QString &shapePath);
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
    // did not write leaves none of the chosen name behind.  Once only: later
    // calls do nothing.  Throws QuarnError 75 when a file cannot be put in
    // place.
    void commit();

    // Finishes or removes what exports stopped part-way left in `folder`
    // (ending in "/" or not): the staging folders no running program holds.
    static void recoverInterrupted(const QString &folder);

private:
    QString mFolder;
    std::unique_ptr<QLockFile> mLock;
    QString mShapePath;
    CFileName mStagedShape;
    QString mStagedDbf;
    bool mCommitted = false;
};

} // namespace quarn
