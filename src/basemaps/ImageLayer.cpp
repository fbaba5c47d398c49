#include "basemaps/ImageLayer.h"

#include "basemaps/GdalSupport.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cpl_error.h>
#include <gdal.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarn {

ImageLayer::ImageLayer(const QString &path, const QString &projectFolder) : MapLayer(path)
{
    mDataset = openPlacedImage(path, projectFolder);
    if (!mDataset)
        return;
    mWidth = GDALGetRasterXSize(mDataset);
    mHeight = GDALGetRasterYSize(mDataset);
    if (GDALGetRasterCount(mDataset) < 1 || mWidth <= 0 || mHeight <= 0) {
        GDALClose(mDataset);
        mDataset = nullptr;
        return;
    }
    if (GDALGetGeoTransform(mDataset, mGeo) != CE_None || mGeo[1] * mGeo[5] - mGeo[2] * mGeo[4] == 0.0) {
        // No placement: the pixel grid, cell centres on whole numbers.
        const double grid[6] = {-0.5, 1, 0, mHeight - 0.5, 0, -1};
        std::copy(grid, grid + 6, mGeo);
    }
    mRanges.resize(std::size_t(GDALGetRasterCount(mDataset)));
    // The four corners: a rotated placement (a world file with rotation
    // terms) spans more than its first and last corner.
    mExtent = {mGeo[0], mGeo[0], mGeo[3], mGeo[3]};
    for (const double col : {0.0, double(mWidth)})
        for (const double row : {0.0, double(mHeight)}) {
            const double x = mGeo[0] + col * mGeo[1] + row * mGeo[2];
            const double y = mGeo[3] + col * mGeo[4] + row * mGeo[5];
            mExtent.Left = std::min(mExtent.Left, x);
            mExtent.Right = std::max(mExtent.Right, x);
            mExtent.Top = std::max(mExtent.Top, y);
            mExtent.Bottom = std::min(mExtent.Bottom, y);
        }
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

std::pair<double, double> ImageLayer::bandRange(int band) const
{
    if (band < 1 || band > int(mRanges.size()))
        return {0, 255};
    std::optional<std::pair<double, double>> &range = mRanges[std::size_t(band - 1)];
    if (!range) {
        // The range stored with the file, else one computed from the
        // overviews or a sample (a large image is not read whole for it).
        GDALRasterBandH h = GDALGetRasterBand(mDataset, band);
        int hasMin = 0, hasMax = 0;
        double minMax[2] = {GDALGetRasterMinimum(h, &hasMin), GDALGetRasterMaximum(h, &hasMax)};
        if (!hasMin || !hasMax) {
            CPLPushErrorHandler(CPLQuietErrorHandler);
            if (GDALComputeRasterMinMax(h, TRUE, minMax) != CE_None)
                minMax[0] = minMax[1] = 0;
            CPLPopErrorHandler();
        }
        range = std::make_pair(minMax[0], minMax[1]);
    }
    return *range;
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
    // Pixel window of the image: the pixels under the visible corners.
    const bool rotated = mGeo[2] != 0.0 || mGeo[4] != 0.0;
    const double det = mGeo[1] * mGeo[5] - mGeo[2] * mGeo[4];
    double px0 = 1e300, px1 = -1e300, py0 = 1e300, py1 = -1e300;
    for (const double x : {left, right})
        for (const double y : {bottom, top}) {
            const double px = (mGeo[5] * (x - mGeo[0]) - mGeo[2] * (y - mGeo[3])) / det;
            const double py = (mGeo[1] * (y - mGeo[3]) - mGeo[4] * (x - mGeo[0])) / det;
            px0 = std::min(px0, px), px1 = std::max(px1, px);
            py0 = std::min(py0, py), py1 = std::max(py1, py);
        }
    px0 = std::clamp(px0, 0.0, double(mWidth));
    px1 = std::clamp(px1, 0.0, double(mWidth));
    py0 = std::clamp(py0, 0.0, double(mHeight));
    py1 = std::clamp(py1, 0.0, double(mHeight));
    if (!(px1 > px0 && py1 > py0))
        return;
    // The buffer takes the window at the size it has on the picture: a
    // rotated image at the picture's length of its pixel columns and rows.
    const double columnLength = rotated ? std::hypot(mGeo[1] * t.scaleX(), mGeo[4] * t.scaleY()) : 0.0;
    const double rowLength = rotated ? std::hypot(mGeo[2] * t.scaleX(), mGeo[5] * t.scaleY()) : 0.0;
    const int bufW = std::max(1, int(std::ceil(rotated ? (px1 - px0) * columnLength : target.width())));
    const int bufH = std::max(1, int(std::ceil(rotated ? (py1 - py0) * rowLength : target.height())));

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
    // Reads one band of the window into bytes at `out` (pixelSpace and
    // lineSpace apart).  A band of bytes is read as it is; a band of any wider
    // type (16-bit, 32-bit, floating point) is scaled from its range to 0-255,
    // as GDAL's own translation scales a band without given bounds.
    const auto readBand = [&](int b, uchar *out, int pixelSpace, int lineSpace) {
        GDALRasterBandH band = GDALGetRasterBand(mDataset, b);
        if (GDALGetRasterDataType(band) == GDT_Byte)
            return GDALRasterIOEx(band, GF_Read, xOff, yOff, xSize, ySize, out, bufW, bufH, GDT_Byte, pixelSpace,
                                  lineSpace, &extra)
                == CE_None;
        std::vector<double> values(std::size_t(bufW) * std::size_t(bufH));
        if (GDALRasterIOEx(band, GF_Read, xOff, yOff, xSize, ySize, values.data(), bufW, bufH, GDT_Float64, 0, 0,
                           &extra)
            != CE_None)
            return false;
        const std::pair<double, double> range = bandRange(b);
        const double span = range.second - range.first;
        for (int y = 0; y < bufH; ++y) {
            uchar *line = out + std::ptrdiff_t(y) * lineSpace;
            for (int x = 0; x < bufW; ++x) {
                const double v = values[std::size_t(y) * std::size_t(bufW) + std::size_t(x)];
                const double scaled = span > 0 && std::isfinite(v) ? (v - range.first) * 255.0 / span : 0.0;
                line[std::ptrdiff_t(x) * pixelSpace] = uchar(std::lround(std::clamp(scaled, 0.0, 255.0)));
            }
        }
        return true;
    };
    QImage image;
    if (bands >= 3) {
        const bool alpha = bands >= 4
            && GDALGetRasterColorInterpretation(GDALGetRasterBand(mDataset, 4)) == GCI_AlphaBand;
        image = QImage(bufW, bufH, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(0xFF000000u);
        // Little-endian 32-bit pixels hold blue, green, red, alpha in byte order.
        const int byteOf[4] = {2, 1, 0, 3};
        for (int b = 1; b <= (alpha ? 4 : 3); ++b)
            if (!readBand(b, image.bits() + byteOf[b - 1], 4, int(image.bytesPerLine())))
                return;
    } else {
        GDALRasterBandH band = GDALGetRasterBand(mDataset, 1);
        image = QImage(bufW, bufH, QImage::Format_Indexed8);
        if (!readBand(1, image.bits(), 1, int(image.bytesPerLine())))
            return;
        QList<QRgb> palette(256);
        // A colour table belongs to a band of bytes; a scaled band is grey.
        GDALColorTableH table = GDALGetRasterDataType(band) == GDT_Byte ? GDALGetRasterColorTable(band) : nullptr;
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
    if (!rotated) {
        painter.drawImage(target, image);
        return;
    }
    // A buffer pixel to the picture: buffer to image pixels, the placement to
    // world units, the map transform to the picture.
    const double kx = (px1 - px0) / bufW, ky = (py1 - py0) / bufH;
    const double sx = t.scaleX(), sy = t.scaleY();
    const QTransform toPicture(sx * mGeo[1] * kx, -sy * mGeo[4] * kx, sx * mGeo[2] * ky, -sy * mGeo[5] * ky,
                               t.device.left() + sx * (mGeo[0] + mGeo[1] * px0 + mGeo[2] * py0 - t.window.X1),
                               t.device.top() + sy * (t.window.Y2 - mGeo[3] - mGeo[4] * px0 - mGeo[5] * py0));
    painter.save();
    painter.setTransform(toPicture, true);
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}

} // namespace quarn
