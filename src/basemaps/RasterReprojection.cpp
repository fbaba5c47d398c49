/*
 * Finds and writes the small text files that place raster images on the map, with one table of
 * raster kinds deciding which extensions are looked for and which one is written.
 * ReprojectRasterFile ties the parts together: it splits the path, reads the placement through
 * GDAL, saves that as the .old file, passes the job to imgreproj.exe in a control file and last
 * removes a superseded world file. Helpers here that fail throw QuarnError; the two functions that
 * take a Prompter catch it, show a box and return false.
 */
#include "basemaps/RasterReprojection.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "basemaps/CompanionRun.h"
#include "basemaps/GdalSupport.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include "base/SaveFile.h"
#include <QTemporaryDir>

#include <gdal.h>

#include <algorithm>

namespace quarn {

namespace {

// In each table entry written is also one of lookedFor, so a world file made under that name is
// found again by WorldFileExists.
struct WorldKind
{
    QStringList lookedFor; // in the order tested; the last existing one wins
    QString written;
};

// The keys are lower case, so an extension must be lower-cased before the lookup, as
// worldExtensionWritten and splitImagePath do. The table is built on the first call and then kept,
// which lets callers hold iterators into it.
const QHash<QString, WorldKind> &worldKinds()
{
    static const QHash<QString, WorldKind> kinds = {
        {QStringLiteral("bil"), {{QStringLiteral("blw")}, QStringLiteral("blw")}},
        {QStringLiteral("bip"), {{QStringLiteral("bpw")}, QStringLiteral("bpw")}},
        {QStringLiteral("bmp"), {{QStringLiteral("bpw"), QStringLiteral("bmpw")}, QStringLiteral("bpw")}},
        {QStringLiteral("bsq"), {{QStringLiteral("bqw")}, QStringLiteral("bqw")}},
        {QStringLiteral("gis"), {{QStringLiteral("gsw")}, QStringLiteral("gsw")}},
        {QStringLiteral("jpg"), {{QStringLiteral("jpgw"), QStringLiteral("jgw")}, QStringLiteral("jgw")}},
        {QStringLiteral("jpeg"), {{QStringLiteral("jpgw"), QStringLiteral("jgw")}, QStringLiteral("jgw")}},
        {QStringLiteral("lan"), {{QStringLiteral("lnw")}, QStringLiteral("lnw")}},
        {QStringLiteral("ras"), {{QStringLiteral("rsw")}, QStringLiteral("rsw")}},
        {QStringLiteral("rlc"), {{QStringLiteral("rcw")}, QStringLiteral("rcw")}},
        {QStringLiteral("rs"), {{QStringLiteral("rsw")}, QStringLiteral("rsw")}},
        {QStringLiteral("sid"), {{QStringLiteral("sdw")}, QStringLiteral("sdw")}},
        {QStringLiteral("sun"), {{QStringLiteral("snw")}, QStringLiteral("snw")}},
        {QStringLiteral("tif"), {{QStringLiteral("tfw")}, QStringLiteral("tfw")}},
        {QStringLiteral("tiff"), {{QStringLiteral("tfw")}, QStringLiteral("tfw")}},
        {QStringLiteral("tff"), {{QStringLiteral("tfw")}, QStringLiteral("tfw")}},
    };
    return kinds;
}

// A file of that path, its name compared without regard to case; empty when none.
QString existingNoCase(const QString &path)
{
    // The exact name is tried first, which spares the folder scan. Where the file system tells
    // case apart, MAP.TFW is found for map.tfw only by that scan.
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

// The image's placement and size as GDAL reads them.
struct ImagePlacement
{
    double geo[6] = {0, 1, 0, 0, 0, 1};
    int columns = 0;
    int rows = 0;
};

// Throws when the image cannot be opened or has no pixels; a missing placement is no failure and
// gets a substitute.
ImagePlacement readPlacement(const QString &path)
{
    GDALDatasetH dataset = openPlacedImage(path);
    if (!dataset)
        throw QuarnError(QStringLiteral("The image %1 cannot be read").arg(path));
    ImagePlacement p;
    p.columns = GDALGetRasterXSize(dataset);
    p.rows = GDALGetRasterYSize(dataset);
    // A zero determinant means that the two pixel axes do not span a plane, so such a transform
    // counts as no placement.
    if (GDALGetGeoTransform(dataset, p.geo) != CE_None || p.geo[1] * p.geo[5] - p.geo[2] * p.geo[4] == 0.0) {
        // No placement: the pixel grid, as the map shows such an image.
        const double grid[6] = {-0.5, 1, 0, p.rows - 0.5, 0, -1};
        // With 100 rows the top edge lies at 99.5 and y falls by 1 a row, so pixel centres get
        // whole coordinates: (0, 99) for the top left pixel and (0, 0) for the bottom left one.
        std::copy(grid, grid + 6, p.geo);
    }
    // Closed before the size check, so that the throw below does not leave the dataset open.
    GDALClose(dataset);
    if (p.columns <= 0 || p.rows <= 0)
        throw QuarnError(QStringLiteral("The image %1 has no pixels").arg(path));
    return p;
}

// The caller passes the six values already in the order of the file's lines.
void writeWorldFileOrThrow(const QString &path, const double values[6])
{
    QByteArray text;
    for (int i = 0; i < 6; ++i)
        text += worldFileValueText(values[i]).toLatin1() + "\r\n";
    SaveFile file(path);
    // A short write counts as a failure too, and commit is reached only once the whole text has
    // been taken.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw QuarnError(75, QStringLiteral("Path/File access error"));
}

} // namespace

QString worldExtensionWritten(const QString &rasterExtension)
{
    return worldKinds().value(rasterExtension.toLower()).written;
}

void splitImagePath(const QString &path, QString &head, QString &extension)
{
    int dot = -1;
    // Scanning from the end makes "a.b.tif" split into "a.b" and "tif". For "map.tif." the final
    // dot is passed over, which gives "map" and "tif.", an extension the table does not hold.
    for (int i = int(path.size()) - 2; i >= 0; --i)
        if (path.at(i) == QLatin1Char('.')) {
            dot = i;
            break;
        }
    if (dot < 0) {
        head = path;
        extension.clear();
        return;
    }
    head = path.left(dot);
    extension = path.mid(dot + 1).toLower();
}

QString WorldFileExists(const QString &imagePath)
{
    QString head, extension;
    splitImagePath(imagePath, head, extension);
    const auto it = worldKinds().constFind(extension);
    if (it == worldKinds().constEnd())
        return QString();
    QString found;
    // The loop runs on after a hit: with both map.bpw and map.bmpw present it ends on bmpw.
    for (const QString &world : it->lookedFor)
        if (!existingNoCase(head + QLatin1Char('.') + world).isEmpty())
            found = world;
    return found;
}

QString worldFileValueText(double value)
{
    // Padding never cuts, so a text longer than 24 characters is kept whole.
    return strNumber(value).rightJustified(24, QLatin1Char(' '));
}

bool WriteWorldFile(Prompter &prompter, const QString &path, double pixelSizeX, double pixelSizeY,
                    double upperLeftX, double upperLeftY, double rotationY, double rotationX)
{
    try {
        // The file's order is not that of the parameters: both rotation terms stand between the
        // pixel sizes, rotationY first.
        const double values[6] = {pixelSizeX, rotationY, rotationX, pixelSizeY, upperLeftX, upperLeftY};
        writeWorldFileOrThrow(path, values);
        return true;
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        prompter.message(QStringLiteral("Unhandled error in WriteWorldFile\rIf the problem persists, contact the "
                                        "authors\r")
                             + error.description(),
                         MsgButtons::Ok, MsgIcon::None, unhandledErrorTitle());
        return false;
    }
}

bool ReprojectRasterFile(Prompter &prompter, ProcessRunner &runner, const QString &imagePath,
                         const QString &oldCode, const QString &newCode, const QString &datum)
{
    const QString operation = QStringLiteral("ReprojectRasterFile");
    try {
        QString head, extension;
        splitImagePath(imagePath, head, extension);
        const QString world = worldExtensionWritten(extension);
        // Checked before anything is written, so an unknown kind leaves no .old file behind.
        if (world.isEmpty())
            throw QuarnError(QStringLiteral("%1 is no raster kind with a world file").arg(imagePath));
        const ImagePlacement placement = readPlacement(imagePath);
        // Looked up before the run, because afterwards a new .jgw would be found in place of the
        // .jpgw that was there.
        const QString present = WorldFileExists(imagePath);
        const QString newWorld = head + QLatin1Char('.') + world;
        const QString oldWorld = newWorld + QStringLiteral(".old");
        // The present placement, rotation included where it has one, so that a
        // second reprojection starts from exactly what the first one left.
        const double *g = placement.geo;
        const double oldValues[6] = {g[1], g[4], g[2], g[5], g[0] + g[1] / 2 + g[2] / 2, g[3] + g[4] / 2 + g[5] / 2};
        writeWorldFileOrThrow(oldWorld, oldValues);

        // The folder and the control file in it are removed when work goes out of scope, after a
        // failure as well, so work has to outlive the companion run.
        QTemporaryDir work(QDir::tempPath() + QStringLiteral("/quarn-imgreproj-XXXXXX"));
        if (!work.isValid())
            throw QuarnError(QStringLiteral("No temporary folder could be made"));
        const QString control = work.path() + QStringLiteral("/RasterProj.dat");
        // The lines carry no keys: what a value means rests on its position alone, so this order
        // must match what imgreproj.exe reads.
        const QStringList lines = {oldWorld,
                                   newWorld,
                                   QString::number(placement.columns),
                                   QString::number(placement.rows),
                                   oldCode,
                                   datum,
                                   newCode,
                                   programFolder() + QStringLiteral("nad27sp"),
                                   programFolder() + QStringLiteral("nad83sp")};
        SaveFile file(control);
        const QByteArray text = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            throw QuarnError(75, QStringLiteral("Path/File access error"));

        noexecutable(prompter, QStringLiteral("imgreproj.exe"));
        const CompanionOutcome outcome = runCompanionProgram(runner, QStringLiteral("imgreproj.exe"),
                                                             {QStringLiteral("RasterProj.dat")}, work.path());
        if (!outcome.succeeded)
            throw QuarnError(outcome.message);
        // Left in place, a .bmpw would win over the new .bpw at the next WorldFileExists and bring
        // back the old placement. When present equals world, the name is that of the new file
        // itself and must stay.
        if (!present.isEmpty() && present != world)
            QFile::remove(existingNoCase(head + QLatin1Char('.') + present));
        return true;
    } catch (...) {
        ShowUnhandledError(prompter, operation, FailureForm::Long, failureFrom(std::current_exception()));
        return false;
    }
}

} // namespace quarn
