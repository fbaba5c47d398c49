// Base maps drawn into a 1920 x 1080 base picture: a shapefile of 100,000
// polylines (1,000,000 vertices) and a 10,000 x 10,000 RGB GeoTIFF, the
// image once as written and once with overviews.  The files are made once
// in a cache folder (QUARN_BENCH_DATA, else the temporary folder) and kept
// for later runs; making them takes a while the first time.

#include "basemaps/ImageLayer.h"
#include "basemaps/VectorLayer.h"
#include "basemaps/GdalSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <gdal.h>
#include <ogr_api.h>

#include <random>
#include <vector>

namespace {

// The folder is created on demand with its missing parents; one that already exists is left as it
// is.
QString dataFolder()
{
    const QString folder = qEnvironmentVariableIsSet("QUARN_BENCH_DATA")
        ? qEnvironmentVariable("QUARN_BENCH_DATA")
        : QDir::temp().filePath(QStringLiteral("quarn-bench-basemaps"));
    QDir().mkpath(folder);
    return folder;
}

// 100,000 polylines of 10 vertices in a 100,000 x 56,250 area, a colour
// index on each.
QString shapefile()
{
    // Only the file's existence is tested, so after a change to the code below the cached file
    // must be deleted for the change to show. The same holds for geotiff.
    const QString path = dataFolder() + QStringLiteral("/lines.shp");
    if (QFile::exists(path))
        return path;
    // GDALGetDriverByName finds a driver only once the drivers are registered.
    quarn::ensureGdalRegistered();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.toUtf8().constData(), 0, 0, 0,
                                 GDT_Unknown, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "lines", nullptr, wkbLineString, nullptr);
    OGRFieldDefnH field = OGR_Fld_Create("COLOR", OFTInteger);
    OGR_L_CreateField(layer, field, TRUE);
    // The layer keeps its own copy of the field definition, so this one is released here.
    OGR_Fld_Destroy(field);
    std::mt19937 random(7);
    // The fixed seed makes the same lines each time. Each line is a random walk of up to 300 a
    // step both ways, so one that starts near an edge can leave the area.
    std::uniform_real_distribution<double> px(0, 100000), py(0, 56250), step(-300, 300);
    for (int i = 0; i < 100000; ++i) {
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldInteger(f, 0, 1 + i % 7);
        OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
        double x = px(random), y = py(random);
        for (int v = 0; v < 10; ++v) {
            OGR_G_AddPoint_2D(g, x, y);
            x += step(random);
            y += step(random);
        }
        // The feature takes ownership of the geometry here, so destroying f frees both and g must
        // not be destroyed separately.
        OGR_F_SetGeometryDirectly(f, g);
        if (OGR_L_CreateFeature(layer, f) != OGRERR_NONE)
            std::abort();
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    return path;
}

// A tiled, compressed RGB GeoTIFF of 10,000 x 10,000 pixels over the same area.
QString geotiff(bool overviews)
{
    const QString path = dataFolder() + (overviews ? QStringLiteral("/image-ovr.tif") : QStringLiteral("/image.tif"));
    if (QFile::exists(path))
        return path;
    quarn::ensureGdalRegistered();
    const int size = 10000;
    const char *options[] = {"TILED=YES", "COMPRESS=DEFLATE", nullptr};
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), size, size, 3, GDT_Byte,
                                 const_cast<char **>(options));
    // The top left corner is at (0, 100000) and a pixel is 10 units wide; the negative height
    // makes rows run downwards, so row 10,000 ends at y = 0.
    double geo[6] = {0, 10, 0, 56250 + 43750, 0, -10};
    GDALSetGeoTransform(ds, geo);
    // One strip of 500 rows, 5,000,000 bytes, is reused for the 20 strips of each band. The size
    // must stay a multiple of 500, or the last strip would run past the image.
    std::vector<unsigned char> rows(std::size_t(size) * 500);
    for (int band = 1; band <= 3; ++band) {
        for (int y0 = 0; y0 < size; y0 += 500) {
            // Squares of 40 pixels whose value depends on the band: in band 2, x = 80 and row 120
            // give 2 + 3 * 2 = 8. Sums above 255 keep their low byte only.
            for (int y = 0; y < 500; ++y)
                for (int x = 0; x < size; ++x)
                    rows[std::size_t(y) * size + std::size_t(x)] = static_cast<unsigned char>((x / 40 + (y0 + y) / 40 * band) & 0xFF);
            if (GDALRasterIO(GDALGetRasterBand(ds, band), GF_Write, 0, y0, size, 500, rows.data(), size, 500, GDT_Byte, 0, 0)
                != CE_None)
                std::abort();
        }
    }
    // The reduced copies are averaged from the pixels, so they come after all bands are written.
    // The coarsest, at 32, is about 313 pixels wide.
    if (overviews) {
        int levels[] = {2, 4, 8, 16, 32};
        if (GDALBuildOverviews(ds, "AVERAGE", 5, levels, 0, nullptr, nullptr, nullptr) != CE_None)
            std::abort();
    }
    GDALClose(ds);
    return path;
}

// The timed loop of all the drawing benchmarks. The caller prepares the layer beforehand, so only
// clearing, painter set-up and drawing are measured.
void drawLayer(benchmark::State &state, const quarn::MapLayer &layer, const quarn::WorldWindow &window)
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        layer.draw(painter, quarn::MapTransform{window, QRectF(0, 0, 1920, 1080)});
        // The painter must let go of the picture before its pixels are read and the next pass
        // fills it.
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// Both windows have the picture's 16:9 shape, so the scale is equal both ways. The second is a
// quarter as wide and high, a sixteenth of the area.
const quarn::WorldWindow kWhole{0, 100000, 56250, 0};
const quarn::WorldWindow kQuarter{25000, 50000, 28125, 14062.5};

void BM_ShapefileLoad(benchmark::State &state)
{
    const QString path = shapefile();
    for (auto _ : state) {
        // The layer is built and destroyed in each pass, so both are timed.
        quarn::VectorLayer layer(path);
        benchmark::DoNotOptimize(layer.recordCount());
    }
}

void BM_ShapefileDrawWhole(benchmark::State &state)
{
    quarn::VectorLayer layer(shapefile());
    quarn::RendererSet set;
    set.valueMap = quarn::ValueMapRenderer{QStringLiteral("COLOR"), 1, std::nullopt,
                                           {"1", "2", "3", "4", "5", "6", "7"},
                                           {255, 65535, 65280, 16776960, 16711680, 16711935, 0}};
    layer.setRenderer(set);
    drawLayer(state, layer, kWhole);
}

void BM_ShapefileDrawQuarter(benchmark::State &state)
{
    quarn::VectorLayer layer(shapefile());
    drawLayer(state, layer, kQuarter);
}

void BM_GeoTiffDrawWhole(benchmark::State &state)
{
    // Some 5.2 image pixels fall on each picture pixel across: 10,000 over 1,920.
    quarn::ImageLayer layer(geotiff(false));
    drawLayer(state, layer, kWhole);
}

void BM_GeoTiffDrawWholeWithOverviews(benchmark::State &state)
{
    quarn::ImageLayer layer(geotiff(true));
    drawLayer(state, layer, kWhole);
}

void BM_GeoTiffDrawQuarter(benchmark::State &state)
{
    // Here 2,500 image pixels cover 1,920, about 1.3 each, which is finer than the first overview
    // at 2.
    quarn::ImageLayer layer(geotiff(true));
    drawLayer(state, layer, kQuarter);
}

} // namespace

// A missing data file is made by the first benchmark that needs it, before its timed loop.
BENCHMARK(BM_ShapefileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapefileDrawWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapefileDrawQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoTiffDrawWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoTiffDrawWholeWithOverviews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoTiffDrawQuarter)->Unit(benchmark::kMillisecond);
