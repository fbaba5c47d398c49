/*
 * Keeps a map picture in an RGB32 image that is drawn on by two routes. Callers paint through one
 * QPainter that painter() opens on demand and endPainting() closes, while line() and the masked
 * operations write the pixels directly. Both routes share the image, and the clip rectangle holds
 * for the painter and for line(); invertMasked and restoreMasked heed only the rectangle they are
 * given. Erasing marks pixels in a reusable mask and then gives them back from the underlay.
 */
#include "view/PictureBox.h"

#include "view/LineRaster.h"

#include <cmath>

namespace quarn {

namespace {

QImage makeImage(QSize size, int dpi, ColorRef back)
{
    // An invalid size, such as the default QSize(), gives a null image, which the drawing methods
    // test for.
    QImage image(size.isValid() ? size : QSize(0, 0), QImage::Format_RGB32);
    // Dots per metre are whole numbers; rounding keeps logicalDpi at the
    // requested value for every usual resolution.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    // At 96 dpi this is 3780, since 96 / 0.0254 is 3779.5; converted back, 3780 x 0.0254 is 96.01,
    // so 96 again.
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    if (!image.isNull())
        image.fill(toQColor(back));
    return image;
}

} // namespace

PictureBox::PictureBox(QSize size, int dpi, ColorRef backColor)
    : mImage(makeImage(size, dpi, backColor)), mBackColor(backColor), mDpi(dpi)
{
}

PictureBox::~PictureBox()
{
    endPainting();
}

int PictureBox::logPixelsX() const { return mDpi; }
int PictureBox::logPixelsY() const { return mDpi; }

void PictureBox::resize(QSize size)
{
    // The painter must let go of the old image before it is replaced. The clip is dropped as well,
    // because it was given in pixels of the old picture.
    endPainting();
    mImage = makeImage(size, mDpi, mBackColor);
    mMask = QImage();
    mClip.reset();
}

void PictureBox::clear()
{
    if (!mImage.isNull())
        mImage.fill(toQColor(mBackColor));
}

void PictureBox::setClipRect(const std::optional<QRect> &clip)
{
    mClip = clip;
    // An open painter has to be told now; one opened later gets the clip in painter().
    if (mPainter) {
        if (mClip)
            mPainter->setClipRect(*mClip);
        else
            mPainter->setClipping(false);
    }
}

QPainter &PictureBox::painter()
{
    if (!mPainter) {
        mPainter = std::make_unique<QPainter>();
        // On a null image the painter stays inactive, which is why endPainting() asks isActive()
        // before ending it.
        if (!mImage.isNull())
            mPainter->begin(&mImage);
        mPainter->setRenderHint(QPainter::Antialiasing, false);
        mPainter->setRenderHint(QPainter::TextAntialiasing, false);
        if (mClip)
            mPainter->setClipRect(*mClip);
    }
    return *mPainter;
}

void PictureBox::endPainting()
{
    if (mPainter) {
        if (mPainter->isActive())
            mPainter->end();
        mPainter.reset();
    }
}

void PictureBox::line(QPoint from, QPoint to, ColorRef color)
{
    if (mImage.isNull())
        return;
    QRect clip = mImage.rect();
    if (mClip)
        clip &= *mClip;
    uchar *bits = mImage.bits();
    const qsizetype stride = mImage.bytesPerLine();
    std::int64_t pos = 0;
    // Both end pixels are drawn, as the picture box's own line does.
    if (mRasterMode == RasterMode::Copy && color == kRestoreColor) {
        const QRect bounds = QRect(from, to).normalized() & clip;
        if (bounds.isEmpty())
            return;
        QImage &mask = scratchMask(bounds);
        uchar *maskBits = mask.bits();
        const qsizetype maskStride = mask.bytesPerLine();
        // The line goes into the mask first, because each of its pixels may get a different value
        // back from the underlay.
        rasterSegment(from, to, true, DashPattern{}, pos, clip,
                      [maskBits, maskStride](int x, int y) { maskBits[y * maskStride + x] = 0xFF; });
        restoreMasked(mask, bounds);
    } else if (mRasterMode == RasterMode::Copy) {
        const QRgb rgb = 0xFF000000u | toQColor(color).rgb();
        rasterSegment(from, to, true, DashPattern{}, pos, clip,
                      [bits, stride, rgb](int x, int y) { reinterpret_cast<QRgb *>(bits + y * stride)[x] = rgb; });
    } else {
        // The colour argument plays no part here. A pixel 0xFFFF0000 becomes 0xFF00FFFF, and a
        // second pass restores it; the top byte stays 0xFF.
        rasterSegment(from, to, true, DashPattern{}, pos, clip, [bits, stride](int x, int y) {
            reinterpret_cast<QRgb *>(bits + y * stride)[x] ^= 0x00FFFFFFu;
        });
    }
}

void PictureBox::refresh()
{
    if (mRepaint)
        mRepaint();
}

QImage &PictureBox::scratchMask(const QRect &rect)
{
    // A new mask starts with undefined pixels and a kept one still holds earlier marks, so only
    // the part inside rect may be relied on. The rectangle must lie within the picture, since it
    // is not clipped here.
    if (mMask.size() != mImage.size())
        mMask = QImage(mImage.size(), QImage::Format_Grayscale8);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        uchar *row = mMask.scanLine(y);
        std::fill(row + rect.left(), row + rect.right() + 1, uchar(0));
    }
    return mMask;
}

void PictureBox::restoreMasked(const QImage &mask, const QRect &rect)
{
    const QRect r = rect & mImage.rect() & mask.rect();
    if (r.isEmpty())
        return;
    // Pixels are copied from the same x and y, so the size and the format both have to match.
    const QImage *under = mUnderlay && mUnderlay->image().size() == mImage.size()
                              && mUnderlay->image().format() == mImage.format()
                              ? &mUnderlay->image()
                              : nullptr;
    const QRgb back = 0xFF000000u | toQColor(mBackColor).rgb();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar *m = mask.constScanLine(y);
        auto *row = reinterpret_cast<QRgb *>(mImage.scanLine(y));
        const auto *from = under ? reinterpret_cast<const QRgb *>(under->constScanLine(y)) : nullptr;
        for (int x = r.left(); x <= r.right(); ++x)
            if (m[x])
                row[x] = from ? from[x] : back;
    }
}

void PictureBox::invertMasked(const QImage &mask, const QRect &rect)
{
    const QRect r = rect & mImage.rect() & mask.rect();
    if (r.isEmpty())
        return;
    // The raster engine writes straight into the image, so no flush is needed
    // before touching the pixels; bits are shared with the open painter.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar *m = mask.constScanLine(y);
        auto *row = reinterpret_cast<QRgb *>(mImage.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (m[x])
                row[x] ^= 0x00FFFFFFu;
    }
}

} // namespace quarn
