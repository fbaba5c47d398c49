#pragma once

// The three files of one exported shapefile - main file, index and attribute
// table - written aside and put in place together.  A layer writes them under
// temporary names in a private folder beside the chosen file; commit() then
// renames each over the chosen name.  A layer that fails therefore leaves the
// files of the chosen name as they were: never a new main file beside an old
// attribute table of other records, nor a main file without its table.

#include "export/shapefile/CFileName.h"

#include <QString>

#include <memory>

class QTemporaryDir;

namespace quarn {

class ShapefileStage
{
public:
    // shapePath: the chosen file (its main file and index are it with the
    // extensions "shp" and "shx"); dbfPath: its attribute table.  Throws
    // QuarnError 75 when no folder can be made beside it.
    ShapefileStage(const QString &shapePath, const QString &dbfPath);
    ~ShapefileStage();

    // Where the layer writes.
    const CFileName &shapeFile() const { return mStagedShape; }
    QString dbfPath() const { return mStagedDbf; }

    // Puts what the layer wrote in place of the chosen files; an attribute
    // table the layer did not write leaves none of the chosen name behind.
    // Once only: later calls do nothing.  Throws QuarnError 75 when a file
    // cannot be put in place.
    void commit();

private:
    std::unique_ptr<QTemporaryDir> mFolder;
    QString mShapePath;
    QString mDbfPath;
    CFileName mStagedShape;
    QString mStagedDbf;
    bool mCommitted = false;
};

} // namespace quarn
