#include "basemaps/ImageLayer.h"

#include "basemaps/GdalSupport.h"

#include <QImage>
#include <QPainter>

#include <gdal.h>

#include <algorithm>
#include <cmath>

namespace quarn {

ImageLayer::ImageLayer(const QString &path) : MapLayer(path)
{
    ensureGdalRegistered();
    mDataset = GDALOpenEx(path.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!mDataset)
        return;
    mWidth = GDALGetRasterXSize(mDataset);
    mHeight = GDALGetRasterYSize(mDataset);
    if (GDALGetRasterCount(mDataset) < 1 || mWidth <= 0 || mHeight <= 0) {
        GDALClose(mDataset);
        mDataset = nullptr;
        return;
    }
    if (GDALGetGeoTransform(mDataset, mGeo) != CE_None || mGeo[1] == 0.0 || mGeo[5] == 0.0) {
        // No placement: the pixel grid, cell centres on whole numbers.
        const double grid[6] = {-0.5, 1, 0, mHeight - 0.5, 0, -1};
        std::copy(grid, grid + 6, mGeo);
    }
    const double xa = mGeo[0], xb = mGeo[0] + mWidth * mGeo[1] + mHeight * mGeo[2];
    const double ya = mGeo[3], yb = mGeo[3] + mWidth * mGeo[4] + mHeight * mGeo[5];
    mExtent.Left = std::min(xa, xb);
    mExtent.Right = std::max(xa, xb);
    mExtent.Top = std::max(ya, yb);
    mExtent.Bottom = std::min(ya, yb);
    // A world file may hold "nan" or "inf", and a huge cell size overflows
    // the far corner: such an image has no place on the map, and its extent
    // would make the project's extents meaningless.
    const bool placed = std::all_of(mGeo, mGeo + 6, [](double v) { return std::isfinite(v); })
        && std::isfinite(mExtent.Right - mExtent.Left) && std::isfinite(mExtent.Top - mExtent.Bottom);
    if (!placed) {
        GDALClose(mDataset);
        mDataset = nullptr;
        mExtent = {};
        return;
    }
    mValid = true;
}

ImageLayer::~ImageLayer()
{
    if (mDataset)
        GDALClose(mDataset);
}

void ImageLayer::draw(QPainter &painter, const MapTransform &t) const
{
    if (!mValid || !t.usable())
        return;
    // The visible part of the image in world units, then on the picture.
    const double left = std::max(mExtent.Left, t.window.X1), right = std::min(mExtent.Right, t.window.X2);
    const double bottom = std::max(mExtent.Bottom, t.window.Y1), top = std::min(mExtent.Top, t.window.Y2);
    if (!(left < right && bottom < top))
        return;
    const QRectF target(QPointF(t.toX(left), t.toY(top)), QPointF(t.toX(right), t.toY(bottom)));
    const int bufW = std::max(1, int(std::ceil(target.width())));
    const int bufH = std::max(1, int(std::ceil(target.height())));
    // Pixel window of the image (rotation terms are not drawn).
    const auto pixelX = [&](double x) { return (x - mGeo[0]) / mGeo[1]; };
    const auto pixelY = [&](double y) { return (y - mGeo[3]) / mGeo[5]; };
    double px0 = pixelX(left), px1 = pixelX(right), py0 = pixelY(top), py1 = pixelY(bottom);
    if (px0 > px1)
        std::swap(px0, px1);
    if (py0 > py1)
        std::swap(py0, py1);
    px0 = std::clamp(px0, 0.0, double(mWidth));
    px1 = std::clamp(px1, 0.0, double(mWidth));
    py0 = std::clamp(py0, 0.0, double(mHeight));
    py1 = std::clamp(py1, 0.0, double(mHeight));
    if (!(px1 > px0 && py1 > py0))
        return;

    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    extra.bFloatingPointWindowValidity = TRUE;
    extra.dfXOff = px0;
    extra.dfYOff = py0;
    extra.dfXSize = px1 - px0;
    extra.dfYSize = py1 - py0;
    const int xOff = std::clamp(int(std::floor(px0)), 0, mWidth - 1);
    const int yOff = std::clamp(int(std::floor(py0)), 0, mHeight - 1);
    const int xSize = std::clamp(int(std::ceil(px1)) - xOff, 1, mWidth - xOff);
    const int ySize = std::clamp(int(std::ceil(py1)) - yOff, 1, mHeight - yOff);

    const int bands = GDALGetRasterCount(mDataset);
    QImage image;
    if (bands >= 3) {
        const bool alpha = bands >= 4
            && GDALGetRasterColorInterpretation(GDALGetRasterBand(mDataset, 4)) == GCI_AlphaBand;
        image = QImage(bufW, bufH, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(0xFF000000u);
        // Little-endian 32-bit pixels hold blue, green, red, alpha in byte order.
        int map[4] = {3, 2, 1, 4};
        if (GDALDatasetRasterIOEx(mDataset, GF_Read, xOff, yOff, xSize, ySize, image.bits(), bufW, bufH, GDT_Byte,
                                  alpha ? 4 : 3, map, 4, image.bytesPerLine(), 1, &extra)
            != CE_None)
            return;
    } else {
        GDALRasterBandH band = GDALGetRasterBand(mDataset, 1);
        image = QImage(bufW, bufH, QImage::Format_Indexed8);
        if (GDALRasterIOEx(band, GF_Read, xOff, yOff, xSize, ySize, image.bits(), bufW, bufH, GDT_Byte, 1,
                           image.bytesPerLine(), &extra)
            != CE_None)
            return;
        QList<QRgb> palette(256);
        GDALColorTableH table = GDALGetRasterColorTable(band);
        for (int i = 0; i < 256; ++i) {
            if (table && i < GDALGetColorEntryCount(table)) {
                const GDALColorEntry *e = GDALGetColorEntry(table, i);
                palette[i] = qRgb(e->c1, e->c2, e->c3);
            } else {
                palette[i] = qRgb(i, i, i);
            }
        }
        image.setColorTable(palette);
    }
    painter.drawImage(target, image);
}

} // namespace quarn
