#include "RasterReprojection.h"

#include "AtomicFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"
#include "GdalSetup.h"
#include "MapProjection.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace quarn::companions {

namespace {

// The path as written, or the same name found without regard to case.
std::string resolve(const std::string &path)
{
    const std::filesystem::path p(path);
    std::error_code error;
    if (std::filesystem::exists(p, error))
        return path;
    return findFileNoCase(p.parent_path().string(), p.filename().string());
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Image extensions by the world-file extension the program writes for them.
const std::pair<const char *, const char *> kImageExtensions[] = {
    {"blw", "bil"}, {"bpw", "bmp"}, {"bpw", "bip"},  {"bqw", "bsq"}, {"gsw", "gis"}, {"jgw", "jpg"},
    {"jgw", "jpeg"}, {"lnw", "lan"}, {"rsw", "rs"},  {"rsw", "ras"}, {"rcw", "rlc"}, {"sdw", "sid"},
    {"snw", "sun"}, {"tfw", "tif"}, {"tfw", "tiff"}, {"tfw", "tff"}};

struct Dataset
{
    GDALDatasetH h = nullptr;
    explicit Dataset(GDALDatasetH handle) : h(handle) {}
    ~Dataset()
    {
        if (h)
            GDALClose(h);
    }
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;
};

void throwIfGdalFailed(const std::string &what)
{
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
        throw CompanionError(what + ": " + gdalMessage());
}

} // namespace

RasterControl parseRasterControl(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 9)
        throw CompanionError("the control file holds fewer than nine lines");
    RasterControl control;
    control.oldWorldFile = lines[0];
    control.newWorldFile = lines[1];
    control.columns = parseWholeNumber(lines[2], "number of pixel columns");
    control.rows = parseWholeNumber(lines[3], "number of pixel rows");
    if (control.columns < 1 || control.rows < 1)
        throw CompanionError("the image has no pixels");
    control.fromCode = parseWholeNumber(lines[4], "old projection");
    control.datum = lines[5];
    control.toCode = parseWholeNumber(lines[6], "new projection");
    control.nad27Table = lines[7];
    control.nad83Table = lines[8];
    return control;
}

std::string imageOfWorldFile(const std::string &worldFile)
{
    const std::filesystem::path p(worldFile);
    const std::string worldExtension = lower(p.extension().string()).substr(std::min<std::size_t>(1, p.extension().string().size()));
    const std::string folder = p.parent_path().string();
    for (const auto &[world, image] : kImageExtensions) {
        if (worldExtension != world)
            continue;
        const std::string candidate = findFileNoCase(folder, p.stem().string() + "." + image);
        std::error_code error;
        if (std::filesystem::exists(candidate, error))
            return candidate;
    }
    return std::string();
}

void reprojectRaster(const std::string &controlPath)
{
    const RasterControl control = parseRasterControl(readWholeFile(controlPath));
    const WorldFileValues old = readWorldFile(resolve(control.oldWorldFile));
    const ZoneTables tables = ZoneTables::read(resolve(control.nad27Table), resolve(control.nad83Table));
    const std::string imagePath = imageOfWorldFile(control.newWorldFile);
    if (imagePath.empty())
        throw CompanionError("no image of " + control.newWorldFile + " was found");

    // The image's outer edges in the old projection, to let PROJ choose the
    // transformation that serves it.
    const auto place = [&old](double col, double row, double &x, double &y) {
        x = old.a * col + old.b * row + old.c;
        y = old.d * col + old.e * row + old.f;
    };
    SourceArea area{1e300, 1e300, -1e300, -1e300};
    for (double col : {-0.5, control.columns - 0.5})
        for (double row : {-0.5, control.rows - 0.5}) {
            double x = 0, y = 0;
            place(col, row, x, y);
            area.xmin = std::min(area.xmin, x), area.xmax = std::max(area.xmax, x);
            area.ymin = std::min(area.ymin, y), area.ymax = std::max(area.ymax, y);
        }
    const MapTransform transform(control.fromCode, control.datum, control.toCode, tables, area);

    startGdal();
    CPLErrorReset();
    // The readers of the image kinds a base map may be, as the map opens them:
    // a virtual raster or a web-service description under an image's name
    // (or as its ".ovr" beside it) would read other files of this machine or
    // send requests.
    Dataset image(gdalsetup::openLocalDataset(imagePath, GDAL_OF_RASTER | GDAL_OF_READONLY, gdalsetup::kImageReaders));
    if (!image.h)
        throw CompanionError(imagePath + " cannot be read as an image: " + gdalMessage());
    if (GDALGetRasterXSize(image.h) != control.columns || GDALGetRasterYSize(image.h) != control.rows)
        throw CompanionError(imagePath + " has " + std::to_string(GDALGetRasterXSize(image.h)) + " by "
                             + std::to_string(GDALGetRasterYSize(image.h)) + " pixels, not the "
                             + std::to_string(control.columns) + " by " + std::to_string(control.rows)
                             + " of the control file");
    GDALDriverH driver = GDALGetDatasetDriver(image.h);
    const std::string format = GDALGetDriverShortName(driver);

    // The image with its old placement, as a virtual copy (the image is only read).
    GDALDriverH vrtDriver = GDALGetDriverByName("VRT");
    Dataset placed(GDALCreateCopy(vrtDriver, "", image.h, FALSE, nullptr, nullptr, nullptr));
    if (!placed.h)
        throw CompanionError(imagePath + " cannot be read: " + gdalMessage());
    // The world file places pixel centres; GDAL's transform the outer corner.
    double geo[6] = {old.c - old.a / 2 - old.b / 2, old.a, old.b, old.f - old.d / 2 - old.e / 2, old.d, old.e};
    GDALSetGeoTransform(placed.h, geo);
    GDALSetProjection(placed.h, transform.sourceWkt().c_str());

    // The warper, through the very transformation chosen above; the new
    // grid north-up, its pixel size GDAL's choice (about the old one).
    std::vector<std::string> arguments = {"-of", "VRT", "-t_srs", transform.targetWkt(), "-ct", transform.pipeline(),
                                          "-r", "near"};
    const bool alpha = (format == "GTiff" || format == "PNG")
        && GDALGetRasterColorInterpretation(GDALGetRasterBand(image.h, GDALGetRasterCount(image.h))) != GCI_AlphaBand
        && GDALGetRasterColorTable(GDALGetRasterBand(image.h, 1)) == nullptr;
    if (alpha)
        arguments.push_back("-dstalpha");
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    GDALWarpAppOptions *options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    if (!options)
        throw CompanionError("GDAL's warper refuses its options: " + gdalMessage());
    int usageError = 0;
    GDALDatasetH sources[] = {placed.h};
    Dataset warped(GDALWarp("", nullptr, 1, sources, options, &usageError));
    GDALWarpAppOptionsFree(options);
    if (!warped.h)
        throw CompanionError(imagePath + " cannot be warped: " + gdalMessage());
    double newGeo[6];
    if (GDALGetGeoTransform(warped.h, newGeo) != CE_None)
        throw CompanionError(imagePath + " was warped without a placement");

    // The warped image in the image's own format, over the image only when complete.
    {
        AtomicFile file(imagePath);
        CPLErrorReset();
        const std::string temporary = file.temporaryPath();
        GDALDatasetH written = GDALCreateCopy(driver, temporary.c_str(), warped.h, FALSE, nullptr, nullptr, nullptr);
        if (!written)
            throw CompanionError("the warped image cannot be written as " + format + ": " + gdalMessage());
        GDALClose(written);
        throwIfGdalFailed("the warped image cannot be written");
        // Side files GDAL may leave (an .aux.xml beside a format without georeferencing) stay out.
        std::error_code error;
        std::filesystem::remove(temporary + ".aux.xml", error);
        WorldFileValues placement;
        placement.a = newGeo[1];
        placement.b = newGeo[2];
        placement.d = newGeo[4];
        placement.e = newGeo[5];
        placement.c = newGeo[0] + newGeo[1] / 2 + newGeo[2] / 2;
        placement.f = newGeo[3] + newGeo[4] / 2 + newGeo[5] / 2;
        // The warp resamples, which cannot be undone: the image as it was
        // stays beside it as <image>.old, with the old world file the
        // program keeps.
        std::filesystem::copy_file(imagePath, imagePath + ".old", std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error)
            throw CompanionError(imagePath + " cannot be kept as " + imagePath + ".old: " + error.message());
        writeWorldFile(control.newWorldFile, placement);
        file.commit();
    }
}

} // namespace quarn::companions
