#pragma once

// The persistent picture of a map picture box: an RGB32 image that the drawing
// layer paints into and a widget copies to the screen on repaint.  It keeps the
// one QPainter that draws on the image open between primitives (beginning a
// painter per line would cost more than the line), the device clip rectangle,
// and the raster mode: Copy, or Invert while a rubber band is drawn.  In Invert
// mode every figure flips the pixels it covers, so drawing it again at the
// same place gives back the exact previous picture.

#include "view/ColorRef.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace quarn {

class PictureBox
{
public:
    enum class RasterMode { Copy, Invert };

    // dpi: the device's pixels per inch in both directions (96 for the screen).
    explicit PictureBox(QSize size = QSize(), int dpi = 96, ColorRef backColor = rgbColor(255, 255, 255));
    ~PictureBox();
    PictureBox(const PictureBox &) = delete;
    PictureBox &operator=(const PictureBox &) = delete;

    QSize size() const { return mImage.size(); }
    int width() const { return mImage.width(); }
    int height() const { return mImage.height(); }
    int logPixelsX() const;
    int logPixelsY() const;

    // A new, cleared picture of the given size (the picture box was resized).
    void resize(QSize size);
    // Fills the picture with the back colour.
    void clear();

    ColorRef backColor() const { return mBackColor; }
    void setBackColor(ColorRef color) { mBackColor = color; }

    // The picture under the element layers (the base maps with their haze),
    // which an erase gives back.  Without one, or while its size differs from
    // this picture's, an erase paints the back colour.
    void setUnderlay(const PictureBox *underlay) { mUnderlay = underlay; }
    // The colour the element routines erase with on this picture: kRestoreColor.
    ColorRef eraseColor() const { return kRestoreColor; }

    RasterMode rasterMode() const { return mRasterMode; }
    void setRasterMode(RasterMode mode) { mRasterMode = mode; }

    // Device clip rectangle; nullopt draws on the whole picture.
    const std::optional<QRect> &clipRect() const { return mClip; }
    void setClipRect(const std::optional<QRect> &clip);

    // The picture.  Pixels may be read at any time; painting goes through painter().
    const QImage &image() const { return mImage; }
    QImage &image() { return mImage; }

    // The open painter on the picture (begun on first use, antialiasing off,
    // clip applied).  endPainting() closes it; the next painter() opens again.
    QPainter &painter();
    void endPainting();

    // One-pixel line between two pixel points in the current raster mode (the
    // rubber-band rectangle and grid outline use it).
    void line(QPoint from, QPoint to, ColorRef color);

    // Asks the widget that shows the picture to repaint itself from it.
    void setRepaintHandler(std::function<void()> handler) { mRepaint = std::move(handler); }
    void refresh();

    // Flips (XOR 0xFFFFFF) every picture pixel inside rect whose mask pixel is
    // not 0.  The mask has the picture's size.  Used by the Invert raster mode.
    void invertMasked(const QImage &mask, const QRect &rect);
    // Gives every picture pixel inside rect whose mask pixel is not 0 back its
    // value of the underlay (or the back colour).  Used for kRestoreColor.
    void restoreMasked(const QImage &mask, const QRect &rect);
    // A cleared Grayscale8 mask of the picture's size (kept between uses), with
    // only rect guaranteed cleared.
    QImage &scratchMask(const QRect &rect);

private:
    QImage mImage;
    QImage mMask;
    std::unique_ptr<QPainter> mPainter;
    std::optional<QRect> mClip;
    ColorRef mBackColor;
    const PictureBox *mUnderlay = nullptr;
    RasterMode mRasterMode = RasterMode::Copy;
    std::function<void()> mRepaint;
    int mDpi;
};

} // namespace quarn
