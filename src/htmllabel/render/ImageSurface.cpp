/*
 * Draws and measures the page on a QImage through one QPainter that stays open for the surface's
 * lifetime. Text is measured and drawn from the same public font field, so layout widths match the
 * drawn strings. Lines along an axis are filled as pixel rectangles, and pictures are clipped to
 * the page before scaling.
 */
#include "htmllabel/render/ImageSurface.h"

#include <algorithm>
#include <cmath>

namespace htmllabel {

namespace {

bool sameFont(const SurfaceFont &a, const SurfaceFont &b)
{
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

} // namespace

ImageSurface::ImageSurface(QImage &image) : mImage(image)
{
    // On a null image the painter is never started, and the drawing calls that check isActive do
    // nothing. The image is held by reference and must outlive the surface.
    if (!mImage.isNull())
        mPainter.begin(&mImage);
}

ImageSurface::~ImageSurface()
{
    if (mPainter.isActive())
        mPainter.end();
}

QFont ImageSurface::qfontFor(const SurfaceFont &f)
{
    QFont font(f.name);
    // Sizes come from the document: keep them within what a font can be
    // (the old toolkit stopped at 1638 points), so a stray SIZE cannot ask
    // for glyphs of absurd size.
    font.setPointSizeF(std::clamp(f.size, 1.0, 1638.0));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

const QFontMetricsF &ImageSurface::metrics()
{
    // Callers change font directly, without a setter, so a stale cache is found by comparing it
    // with the font last measured.
    if (!mMetrics || !sameFont(mMetricsFont, font)) {
        mMetricsFont = font;
        mMetrics.emplace(qfontFor(font), &mImage);
    }
    return *mMetrics;
}

double ImageSurface::scaleWidth() const
{
    return mImage.width();
}

double ImageSurface::scaleHeight() const
{
    return mImage.height();
}

double ImageSurface::textWidth(const QString &text)
{
    return metrics().horizontalAdvance(text);
}

double ImageSurface::textHeight(const QString &)
{
    return metrics().height();
}

void ImageSurface::clear(const QColor &background)
{
    mImage.fill(background);
}

void ImageSurface::drawString(double x, double y, const QString &text)
{
    if (!mPainter.isActive() || text.isEmpty())
        return;
    const QFontMetricsF &fm = metrics();
    mPainter.setFont(qfontFor(font));
    mPainter.setPen(foreColor);
    // drawText takes the baseline, while y is the top of the text: y 10 with an ascent of 12 draws
    // at 22.
    mPainter.drawText(QPointF(x, y + fm.ascent()), text);
}

void ImageSurface::drawLine(double x1, double y1, double x2, double y2, const QColor &color)
{
    if (!mPainter.isActive())
        return;
    const int ix1 = int(std::lround(x1)), iy1 = int(std::lround(y1));
    const int ix2 = int(std::lround(x2)), iy2 = int(std::lround(y2));
    if (iy1 == iy2) {
        if (ix1 == ix2)
            return;
        // Leaves out the end point in either direction: from 10 to 4 the pixels are 5 to 10, so
        // left is 5 and the width 6.
        const int left = ix1 < ix2 ? ix1 : ix2 + 1;
        mPainter.fillRect(QRect(left, iy1, std::abs(ix2 - ix1), 1), color);
    } else if (ix1 == ix2) {
        const int top = iy1 < iy2 ? iy1 : iy2 + 1;
        mPainter.fillRect(QRect(ix1, top, 1, std::abs(iy2 - iy1)), color);
    } else {
        mPainter.setPen(color);
        mPainter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
}

void ImageSurface::drawPicture(const QImage &picture, double x, double y, double w, double h)
{
    // The size test also keeps the divisions below from dividing by zero.
    if (!mPainter.isActive() || picture.isNull() || w <= 0 || h <= 0)
        return;
    // Draw only the visible part: a picture stretched far beyond the page must
    // not be scaled whole.
    const QRectF target(x, y, w, h);
    const QRectF visible = target.intersected(QRectF(0, 0, mImage.width(), mImage.height()));
    if (visible.isEmpty())
        return;
    const double sx = picture.width() / w, sy = picture.height() / h;
    // Maps the visible part back to picture pixels. A picture 100 wide stretched to 200 at x -50
    // on a page 100 wide has sx 0.5, so the source starts at 25 and is 50 wide.
    const QRectF source((visible.x() - x) * sx, (visible.y() - y) * sy, visible.width() * sx,
                        visible.height() * sy);
    mPainter.drawImage(visible, picture, source);
}

} // namespace htmllabel
