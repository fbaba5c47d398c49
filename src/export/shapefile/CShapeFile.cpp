/*
 * Reads and writes a pair of .shp and .shx files through shapelib, converting between its vertex
 * arrays and the shape classes. SetFileSpec opens or creates the pair and has to come before Add;
 * the file type it finds decides which class Add accepts and Item builds. Add matches the shape to
 * that type and passes it to addRecord, which appends it. Close saves the count and bounds, so the
 * properties still answer afterwards, and reports failures of the final writes.
 */
#include "export/shapefile/CShapeFile.h"

#include "export/shapefile/CMultiPoint.h"
#include "export/shapefile/CPolyLine.h"
#include "export/shapefile/CPolygon.h"
#include "export/shapefile/ShapeError.h"
#include "export/shapefile/ShapelibIO.h"

#include <QFile>

#include <vector>

namespace quarn {

namespace {

constexpr int kFileCode = 9994;

QString accessDescription() { return shapelib_io::failureDescription(); }

// Each byte is widened to quint32 before the shift, as a byte of 128 or more shifted by 24 would
// overflow an int. For example 00 00 27 0A gives 39 * 256 + 10 = 9994, the file code.
qint32 bigEndian(const unsigned char *bytes)
{
    return qint32((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]));
}

// The shape type a class goes to, and what Add says when the pair is of another.
struct ClassRule
{
    const char *className;
    qint32 fileType;
    const char *mismatch;
};
// A further class needs a row here and its own branches in Add, addRecord and Item, whose last
// branches take whatever type remains.
constexpr ClassRule kClassRules[] = {
    {"CPoint", 1, "Cannot add type CPoint to a ShapeFile initialized as other type"},
    {"CPolyLine", 3, "Cannot add type CPolyline to a ShapeFile initialized as other type"},
    {"CPolygon", 5, "Cannot add type CPolygon to a ShapeFile initialized as other type"},
    {"CMultiPoint", 8, "Cannot add type CMultiPoint to a ShapeFile initialized as other type"},
};

struct ObjectDeleter
{
    // Shapelib allocates these objects and has to free them as well, also when a failure is
    // thrown.
    void operator()(SHPObject *object) const { SHPDestroyObject(object); }
};
using ObjectPtr = std::unique_ptr<SHPObject, ObjectDeleter>;

} // namespace

struct CShapeFile::Private
{
    SAHooks hooks = shapelib_io::hooks();
    SHPHandle handle = nullptr;
    // What the properties answer once the pair is closed.
    qint32 count = 0;
    double bounds[4] = {0, 0, 0, 0}; // x-min, y-min, x-max, y-max

    // Needs an open handle. SHPClose frees it, so Close calls this first.
    void keep()
    {
        count = handle->nRecords;
        bounds[0] = handle->adBoundsMin[0];
        bounds[1] = handle->adBoundsMin[1];
        bounds[2] = handle->adBoundsMax[0];
        bounds[3] = handle->adBoundsMax[1];
    }
};

CShapeFile::CShapeFile() : d(std::make_unique<Private>()) {}

CShapeFile::~CShapeFile()
{
    // No failure is reported from here, since a destructor must not throw; a caller who needs to
    // know whether the last writes succeeded calls Close first.
    if (d->handle)
        SHPClose(d->handle);
}

// While the pair is open these read shapelib's own header values, which follow the records added.
double CShapeFile::Left() const { return d->handle ? d->handle->adBoundsMin[0] : d->bounds[0]; }
double CShapeFile::Bottom() const { return d->handle ? d->handle->adBoundsMin[1] : d->bounds[1]; }
double CShapeFile::Right() const { return d->handle ? d->handle->adBoundsMax[0] : d->bounds[2]; }
double CShapeFile::Top() const { return d->handle ? d->handle->adBoundsMax[1] : d->bounds[3]; }
qint32 CShapeFile::Count() const { return d->handle ? d->handle->nRecords : d->count; }

void CShapeFile::checkFileCode(const QString &path, const QString &which)
{
    QFile file(path);
    unsigned char code[4] = {0, 0, 0, 0};
    if (!file.open(QIODevice::ReadOnly))
        throw ShapeError(shape_errors::FileAccess, QStringLiteral("C_ShapeFile::SetFileSpec"), file.errorString());
    // A file shorter than four bytes fails in the same way as one with a wrong code.
    if (file.read(reinterpret_cast<char *>(code), 4) != 4 || bigEndian(code) != kFileCode)
        throw ShapeError(shape_errors::BadFileCode, QStringLiteral("C_ShapeFile::SetFileSpec"),
                         QStringLiteral("The %1 file has an invalid shape code in the main header.").arg(which));
}

void CShapeFile::SetFileSpec(const CFileName &FileSpec, qint32 status, std::optional<qint32> aShapeType)
{
    const QString source = QStringLiteral("C_ShapeFile::SetFileSpec");
    CFileName name;
    // The specification is checked and both paths are derived before the open pair is closed, so a
    // refused one leaves that pair in use. The extension given does not matter: /data/roads.dbf
    // leads to /data/roads.shp and /data/roads.shx.
    name.SetFileSpec(FileSpec.GetFileSpec());
    name.SetExtension(QStringLiteral("shp"));
    const QString mainPath = name.GetFileSpec();
    name.SetExtension(QStringLiteral("shx"));
    const QString indexPath = name.GetFileSpec();
    const QByteArray layer = QFile::encodeName(mainPath);
    if (d->handle) {
        SHPClose(d->handle);
        d->handle = nullptr;
    }
    shapelib_io::clearLastError();

    if (status == OpenIt) {
        for (const QString &path : {mainPath, indexPath})
            if (shapelib_io::findIgnoringCase(path).isEmpty())
                throw ShapeError(shape_errors::MissingFile, source,
                                 QStringLiteral("The specified file ") + path + QStringLiteral(" does not exist."));
        checkFileCode(shapelib_io::findIgnoringCase(indexPath), QStringLiteral("shx"));
        checkFileCode(shapelib_io::findIgnoringCase(mainPath), QStringLiteral("shp"));
        d->handle = SHPOpenLL(layer.constData(), "r+b", &d->hooks);
        if (!d->handle) // a pair we may read but not change
            d->handle = SHPOpenLL(layer.constData(), "rb", &d->hooks);
        if (!d->handle)
            throw ShapeError(shape_errors::FileAccess, source, accessDescription());
    } else if (status == CreateIt) {
        // Any earlier pair is closed by now, so a missing type or an unknown status leaves no pair
        // open.
        if (!aShapeType)
            throw ShapeError(shape_errors::MissingShapeType, source,
                             QStringLiteral("The ShapeType argument is not optional when argument status is CREATEIT"));
        d->handle = SHPCreateLL(layer.constData(), *aShapeType, &d->hooks);
        if (!d->handle)
            throw ShapeError(shape_errors::FileAccess, QStringLiteral("CShapeFile::PutMainHeaders"), accessDescription());
    } else {
        throw ShapeError(5, source, QStringLiteral("Invalid procedure call or argument"));
    }
    // Taken from the handle and not from aShapeType, so opening and creating set it alike.
    mFileType = d->handle->nShapeType;
    d->keep();
}

void CShapeFile::Add(const IShape *aShape)
{
    const QString source = QStringLiteral("CShapeFile::Add");
    const ClassRule *rule = nullptr;
    if (aShape) {
        const QString name = aShape->className();
        for (const ClassRule &r : kClassRules)
            if (name == QLatin1String(r.className))
                rule = &r;
    }
    if (!rule)
        throw ShapeError(shape_errors::InvalidShapeType, source, QStringLiteral("Invalid shape type"));
    // A closed pair fails with the same error as a mismatch. The test comes before the null one,
    // so even a null CPolygon goes only into a pair of type 5.
    if (!d->handle || mFileType != rule->fileType)
        throw ShapeError(shape_errors::WrongShapeKind, source, QString::fromLatin1(rule->mismatch));
    if (aShape->IsNull()) {
        addRecord(*aShape, "CShapeFile::PutNull");
        return;
    }
    switch (rule->fileType) {
    case 1:
        addRecord(*aShape, "C_ShapeFile::PutPoints");
        break;
    case 3:
        addRecord(*aShape, "CShapeFile::PutPolyLine");
        break;
    case 5:
        addRecord(*aShape, "CShapeFile::PutPolygon");
        break;
    default:
        addRecord(*aShape, "CShapeFile::PutMultiPoints");
        break;
    }
}

// Flattens the shape into parallel x and y arrays, with starts holding the index of each part's
// first vertex: parts of 3 and 4 points give starts 0 and 3 and 7 vertices. A null shape leaves
// the arrays empty and is written as SHPT_NULL. The casts rely on Add having matched the class to
// mFileType.
void CShapeFile::addRecord(const IShape &shape, const char *putRoutine)
{
    const QString source = QString::fromLatin1(putRoutine);
    std::vector<double> xs, ys;
    std::vector<int> starts;
    int type = SHPT_NULL;
    if (!shape.IsNull()) {
        type = mFileType;
        if (mFileType == 1) {
            const auto &point = static_cast<const CPoint &>(shape);
            xs.push_back(point.X());
            ys.push_back(point.Y());
        } else if (mFileType == 8) {
            for (const auto &point : static_cast<const CMultiPoint &>(shape).points()) {
                xs.push_back(point->X());
                ys.push_back(point->Y());
            }
        } else {
            const auto &parts = static_cast<const CPartShape &>(shape).parts();
            if (parts.empty())
                throw ShapeError(5, source, QStringLiteral("A polyline or polygon needs at least one part"));
            std::size_t total = 0;
            for (const auto &part : parts)
                total += part->points().size();
            xs.reserve(total);
            ys.reserve(total);
            for (const auto &part : parts) {
                starts.push_back(int(xs.size()));
                for (const auto &point : part->points()) {
                    xs.push_back(point->X());
                    ys.push_back(point->Y());
                }
            }
        }
    }
    // Shapelib works out the record's box from these vertices; the extent kept by the shape is not
    // written.
    ObjectPtr object(SHPCreateObject(type, -1, int(starts.size()), starts.empty() ? nullptr : starts.data(), nullptr,
                                     int(xs.size()), xs.empty() ? nullptr : xs.data(),
                                     ys.empty() ? nullptr : ys.data(), nullptr, nullptr));
    if (!object)
        throw ShapeError(7, source, QStringLiteral("Out of memory"));
    shapelib_io::clearLastError();
    // The failure count is compared too, so a failure counted during the write is reported even
    // when shapelib returns a record index. The -1 appends a new record.
    const unsigned failures = shapelib_io::failureCount();
    if (SHPWriteObject(d->handle, -1, object.get()) < 0 || shapelib_io::failureCount() != failures)
        throw ShapeError(shape_errors::FileAccess, source, accessDescription());
}

std::shared_ptr<IShape> CShapeFile::Item(qint32 index)
{
    const QString source = QStringLiteral("CShapeFile::Item");
    if (!d->handle || (mFileType != 1 && mFileType != 3 && mFileType != 5 && mFileType != 8))
        return nullptr;
    // Outside the range a point file answers null, while the other types fail, so only points can
    // be read until null comes back.
    if (index < 1 || index > d->handle->nRecords) {
        if (mFileType == 1)
            return nullptr;
        throw ShapeError(shape_errors::OffsetBeyondIndex, source,
                         QStringLiteral("The offset read from index file is larger then the mainfile size"));
    }

    // The record header at the indexed offset must carry this record's number.
    unsigned char header[4] = {0, 0, 0, 0};
    // Record numbers in the file count from 1 but shapelib's arrays from 0, so record 1 is found
    // at panRecOffset[0] and its header has to hold 1.
    SHPInfo &info = *d->handle;
    if (info.sHooks.FSeek(info.fpSHP, info.panRecOffset[index - 1], SEEK_SET) != 0 ||
        info.sHooks.FRead(header, 4, 1, info.fpSHP) != 1)
        throw ShapeError(shape_errors::FileAccess, source, QStringLiteral("Input past end of file"));
    if (bigEndian(header) != index)
        throw ShapeError(shape_errors::RecordNumberDiffers, source,
                         QStringLiteral("Index Record does not match main file Record"));

    shapelib_io::clearLastError();
    ObjectPtr object(SHPReadObject(d->handle, index - 1));
    if (!object)
        throw ShapeError(shape_errors::FileAccess, source, accessDescription());
    // A null record may stand in a file of any type.
    if (object->nSHPType != SHPT_NULL && object->nSHPType != mFileType)
        throw ShapeError(shape_errors::RecordTypeDiffers, source,
                         QStringLiteral("A shape type does not match main header type."));
    const bool isNull = object->nSHPType == SHPT_NULL;

    auto pointAt = [&](int i) { return std::make_shared<CPoint>(object->padfX[i], object->padfY[i]); };
    if (mFileType == 1) {
        // A null record has no vertices to read, so its point stays at (0, 0).
        auto point = isNull ? std::make_shared<CPoint>() : pointAt(0);
        point->SetNull(isNull);
        return point;
    }
    if (mFileType == 8) {
        auto shape = std::make_shared<CMultiPoint>();
        shape->SetNull(isNull);
        if (!isNull) {
            shape->SetLeft(object->dfXMin);
            shape->SetBottom(object->dfYMin);
            shape->SetRight(object->dfXMax);
            shape->SetTop(object->dfYMax);
            for (int i = 0; i < object->nVertices; ++i)
                shape->Add(pointAt(i));
        }
        return shape;
    }
    std::shared_ptr<CPartShape> shape;
    if (mFileType == 3)
        shape = std::make_shared<CPolyLine>();
    else
        shape = std::make_shared<CPolygon>();
    shape->SetNull(isNull);
    if (!isNull) {
        shape->SetLeft(object->dfXMin);
        shape->SetBottom(object->dfYMin);
        shape->SetRight(object->dfXMax);
        shape->SetTop(object->dfYMax);
        for (int k = 0; k < object->nParts; ++k) {
            const int first = object->panPartStart[k];
            // A part ends where the next one starts, and the last at the vertex count: starts 0
            // and 3 with 7 vertices give 0 to 2 and 3 to 6.
            const int end = k + 1 < object->nParts ? object->panPartStart[k + 1] : object->nVertices;
            auto part = std::make_shared<CPart>();
            for (int i = first; i < end; ++i)
                part->Add(pointAt(i));
            // Added only once filled, because the shape takes the part's extent at this moment.
            shape->Add(part);
        }
    }
    // These describe the polygon read last; reading another file type leaves them as they were.
    if (mFileType == 5) {
        PolyNumParts = isNull ? 0 : object->nParts;
        PolyNumPoints = isNull ? 0 : object->nVertices;
    }
    return shape;
}

void CShapeFile::Close()
{
    if (!d->handle)
        return;
    d->keep();
    shapelib_io::clearLastError();
    const unsigned failures = shapelib_io::failureCount();
    SHPClose(d->handle);
    // Cleared before the failure is thrown, so the destructor does not close the handle again and
    // a second Close returns at once.
    d->handle = nullptr;
    if (shapelib_io::failureCount() != failures)
        throw ShapeError(shape_errors::FileAccess, QStringLiteral("C_ShapeFile::Class_Terminate"), accessDescription());
}

} // namespace quarn
