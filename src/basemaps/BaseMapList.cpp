/*
 * Edits the Basemaps table: chosen files pass a check that depends on their kind, then a duplicate
 * check, and are inserted one by one; removal deletes a map's rows and afterwards its traces in
 * memory. The command function wraps the file dialog around addBaseMaps, and RemoveMap wraps
 * removeBaseMap to turn an exception into a message box. Refusals and duplicates are reported
 * through the Prompter and skip only the file concerned. The tables are changed before the loaded
 * BaseMapSet, so a database failure leaves the loaded maps as they were.
 */
#include "basemaps/BaseMapList.h"

#include "basemaps/BaseMapKind.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/VectorLayer.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QFileInfo>

namespace quarn {

QString baseMapFileFilter()
{
    // Descriptions and patterns alternate and are joined with "|" below, so a new file type needs
    // both strings, in this order. Its pattern also belongs in the "All Supported Types" entry,
    // which is a list of its own and not derived from the others.
    static const char *const pairs[] = {
        "All Supported Types",
        "*.bbm;*.bil;*.bip;*.bmp;*.bsq;*.dgn;*.dwg;*.dxf;*.gis;*.jpg;*.jpeg;*.lan;*.ras;*.rlc;*.rs;*.shp;*.sid;*.sun;*.tif;*.tiff;*.tff",
        "DRG (Digital Raster Graphics)",
        "*.bil;*.bip;*.bmp;*.bsq;*.gis;*.jpg;*.jpeg;*.lan;*.ras;*.rlc;*.rs;*.sid;*.sun;*.tif;*.tiff;*.tff",
        "Vector Files (BBM, CAD, Shape)", "*.BBM;*.DGN;*.DWG;*.DXF;*.SHP",
        "Band Interleaved by Line (*.bil)", "*.bil",
        "Band Interleaved by Pixel (*.bip)", "*.bip",
        "Band Sequential (*.bsq)", "*.bsq",
        "CAD files (*.DXF, *.DWG, *.DGN)", "*.dxf;*.dwg;*.dgn",
        "ERDAS (*.gis, *.lan)", "*.gis;*.lan",
        "ESRI Shapefiles (*.SHP)", "*.shp;",
        "GeoTiff (*.tif, *.tff, *.tiff)", "*.tif;*.tiff;*.tff",
        "Impell Bitmap (*.rlc)", "*.rlc",
        "JFIF (*.jpg)", "*.jpg;*.jpeg",
        "MrSid (*.sid)", "*.sid",
        "Sun Raster (*.sun, *.ras, *.rs)", "*.rs;*.ras;*.sun",
        "Windows Bitmap (*.bmp)", "*.bmp",
    };
    QStringList parts;
    for (const char *p : pairs)
        parts << QString::fromLatin1(p);
    return parts.join(QLatin1Char('|'));
}

QStringList baseMapNames(Database &db)
{
    QStringList names;
    Recordset rs = db.openRecordset(QStringLiteral("select MapName from Basemaps order by rowid"));
    for (; !rs.isEof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

namespace {

void invalidVector(Prompter &prompter, const QString &named)
{
    prompter.message(QStringLiteral("The image is not a valid vector data set!\rCould not add the file: ") + named
                         + QStringLiteral("."),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Invalid File"));
}

// The checks of one file by its kind; false refuses it.
bool acceptFile(Prompter &prompter, const QString &path, const QString &projectFolder)
{
    // Opening a layer is the test for images, shapefiles and drawings. A BBM file is accepted here
    // without being opened.
    switch (baseMapKind(path)) {
    case BaseMapKind::Image: {
        const auto probe = makeImageLayer(path, projectFolder);
        // A lower left corner at exactly (-0.5, -0.5) is taken as the sign of an image without
        // georeferencing. Both values must match; an image at (-0.5, 120) passes without a
        // question. The user may keep the map, so only Cancel refuses it.
        if (probe->extent().Left == -0.5 && probe->extent().Bottom == -0.5) {
            const MsgAnswer a = prompter.message(QStringLiteral("The file ") + path
                                                     + QStringLiteral(" may not be georeferenced!\rClick OK to proceed or Cancel to remove map."),
                                                 MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Not Georeferenced"));
            return a != MsgAnswer::Cancel;
        }
        return true;
    }
    case BaseMapKind::Shapefile:
    case BaseMapKind::Drawing: {
        const QString last = path.right(3).toLower();
        // Shapefiles, DWG and DGN files must open under their plain path. A DXF file skips this
        // test and is judged by its prefixed layers alone.
        if (last != QLatin1String("dxf")) {
            VectorLayer plain(path);
            if (!plain.valid()) {
                invalidVector(prompter, plain.name());
                return false;
            }
        }
        if (baseMapKind(path) == BaseMapKind::Drawing) {
            // One valid layer out of the four is enough for a drawing. Once one is found, the
            // short circuit keeps the remaining layers from being opened.
            bool any = false;
            for (const char *prefix : {kCadAreaPrefix, kCadLinePrefix, kCadPointPrefix, kCadTextPrefix})
                any = any || VectorLayer(QLatin1String(prefix) + path).valid();
            if (!any) {
                invalidVector(prompter, path);
                return false;
            }
        }
        return true;
    }
    case BaseMapKind::Bbm:
        return true;
    }
    return true;
}

} // namespace

AddBaseMapsResult addBaseMaps(Database &db, Prompter &prompter, const QStringList &files)
{
    AddBaseMapsResult result;
    const bool several = files.size() > 1;
    // The folder is passed to the image loader along with the path; it stays empty when the
    // database has no path.
    const QString projectFolder = db.path().isEmpty() ? QString() : QFileInfo(db.path()).absolutePath();
    for (const QString &path : files) {
        if (!acceptFile(prompter, path, projectFolder))
            continue;
        // The query runs for each file after the inserts of the files before it, so a file named
        // twice in one call is added once and reported the second time. It comes after acceptFile,
        // so a listed file can still raise the questions of that check first.
        const bool listed =
            db.scalar(QStringLiteral("select count(*) from Basemaps where MapName = ?"), {path}).toInt() > 0;
        if (listed) {
            prompter.message(QStringLiteral("Base map file ") + (several ? mapFileName(path) : path)
                                 + QStringLiteral(" has already been added."),
                             MsgButtons::Ok, MsgIcon::Information, QStringLiteral("File Already Added"));
            continue;
        }
        db.execute(QStringLiteral("insert into Basemaps (MapName) values (?)"), {path});
        ++result.added;
        result.reload = true;
    }
    return result;
}

AddBaseMapsCommandResult addBaseMapsCommand(Database &db, Prompter &prompter, const QString &startFolder)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select Basemap File");
    request.startFolder = startFolder;
    request.filter = baseMapFileFilter();
    request.defaultExtension = QStringLiteral("BBM");
    request.multiple = true;
    const QStringList files = prompter.openFiles(request);
    AddBaseMapsCommandResult result;
    if (files.isEmpty())
        return result;
    // The slash is kept: "/maps/town/a.bbm" gives "/maps/town/". The first file stands for all of
    // them, and the folder is recorded even if every file is refused afterwards.
    result.chosenFolder = files.first().left(files.first().lastIndexOf(QLatin1Char('/')) + 1);
    result.added = addBaseMaps(db, prompter, files);
    return result;
}

void removeBaseMap(Database &db, BaseMapSet *loaded, const QString &path)
{
    // Both deletes belong to one transaction, so a map cannot lose its rows while its label
    // settings stay behind, or the reverse.
    Transaction tx(db);
    // Only the rows of this map go, compared exactly; the other rows keep
    // their place and every field.
    db.execute(QStringLiteral("delete from Basemaps where MapName = ? collate binary"), {path});
    if (baseMapKind(path) == BaseMapKind::Shapefile)
        db.execute(QStringLiteral("delete from MapLabels where MapName = ?"), {path});
    tx.commit();
    // Memory follows only after the commit. An exception above leaves through the caller with the
    // loaded map, its list entries and BBMMapChange untouched. A null pointer means that only the
    // tables are edited.
    if (loaded) {
        loaded->unloadMap(path);
        loaded->lists().removeEntries(path);
        loaded->BBMMapChange = true;
    }
}

bool RemoveMap(Database &db, Prompter &prompter, BaseMapSet *loaded, const QString &path)
{
    try {
        removeBaseMap(db, loaded, path);
        return true;
    } catch (...) {
        // Any exception type is converted to a QuarnError here, so the box has a description to
        // show and nothing leaves this function from the removal itself.
        const QuarnError e = failureFrom(std::current_exception());
        prompter.message(QStringLiteral("Can't Delete Map!\r") + e.description(), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("Can't Remove Map"));
        return false;
    }
}

} // namespace quarn
