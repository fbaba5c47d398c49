#pragma once

// One shapefile: the main file (.shp) and its index (.shx), bound to one
// object for its whole life.  The export creates a pair with a fixed shape
// type and adds the shapes one at a time; the class can also open an existing
// pair, append to it and read a record back by its number.  The attribute
// table beside it is written by WriteDBF.
//
// The bytes are shapelib's (the ESRI layout: 100-byte headers, big-endian
// record numbers and lengths, little-endian types, counts and doubles).
// Records go to the end of the main file as they are added; the index and
// both headers (file lengths, bounding box) are brought up to date when the
// pair is closed: by Close(), which reports a write that failed, or else by
// the destructor.  A failure while adding therefore still leaves a complete
// pair of the shapes added before it once the object is gone.
//
// Each record's box is computed from its points, and the file's box from
// every point written (null records and shapes without points add nothing),
// so the boxes always hold the geometry.
//
// Shape types: 1 point, 3 polyline, 5 polygon, 8 multipoint; a CPoint goes
// only to a pair of type 1, a CPolyLine to 3, a CPolygon to 5, a CMultiPoint
// to 8 (0x80040210 otherwise, 0x80040211 for anything else); a shape whose
// IsNull is true is written as a null record.

#include "export/shapefile/CFileName.h"
#include "export/shapefile/IShape.h"

#include <memory>
#include <optional>

namespace quarn {

class CShapeFile
{
public:
    enum Status { OpenIt = 0, CreateIt = 1 };

    CShapeFile();
    ~CShapeFile();
    CShapeFile(const CShapeFile &) = delete;
    CShapeFile &operator=(const CShapeFile &) = delete;

    // Parts and points of the last polygon that Item read.
    qint32 PolyNumParts = 0;
    qint32 PolyNumPoints = 0;

    // The pair's bounding box and record count; 0 while unbound.
    double Left() const;
    double Right() const;
    double Top() const;
    double Bottom() const;
    qint32 Count() const;
    qint32 FileType() const { return mFileType; }

    // Binds the object to the pair FileSpec names (its extension is ignored).
    // OpenIt: both files must exist (0x8004020C), begin with the file code
    // 9994 (0x80040207) and are opened for reading and appending.  CreateIt:
    // an existing pair of that name is replaced by an empty one of
    // aShapeType, which must be given (0x8004020D).  Called once.
    void SetFileSpec(const CFileName &FileSpec, qint32 status, std::optional<qint32> aShapeType = std::nullopt);

    // Appends the shape as the next record (see above); a refused shape
    // writes nothing.
    void Add(const IShape *aShape);
    void Add(const std::shared_ptr<IShape> &aShape) { Add(aShape.get()); }

    // The shape of record index (1 to Count) as a new object of the file's
    // class; a null record gives such an object with IsNull set.  Beyond the
    // records: no object for a point pair, 0x80040206 for the others; a
    // record whose number or type is not what the index and header say:
    // 0x80040205 or 0x8004020E.  No object for a pair of another shape type.
    std::shared_ptr<IShape> Item(qint32 index);

    // Writes the index and headers and closes both files; a write that
    // failed on the way (a full disk) fails here.  The object is then unbound.
    void Close();

private:
    void addRecord(const IShape &shape, const char *putRoutine);
    void checkFileCode(const QString &path, const QString &which);

    struct Private;
    std::unique_ptr<Private> d;
    qint32 mFileType = 0;
};

} // namespace quarn
