/*
 * Draws one laid-out page onto any painter, screen or printer. The painter is moved and scaled so
 * that one unit is one twip, after which items are drawn with the document's own coordinates. Font
 * sizes and thin lines are the exceptions: they are corrected for the device's resolution and
 * scale. The painter's state is saved on entry and restored at the end, so the caller's settings
 * survive.
 */
#include "platform/print/Render.h"

#include "platform/print/Document.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace print
{

namespace
{

// Justify falls to left here; that is how the last line of a justified paragraph is drawn.
Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

void paintPage(QPainter &painter, const Document &doc, int pageIndex, const QRectF &target)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    // Width alone sets the scale, in device pixels per twip, and the height follows from the
    // page's proportions.
    const double scale = target.width() / doc.pageWidth();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, doc.pageWidth(), doc.pageHeight()), Qt::white);
    painter.setClipRect(QRectF(0, 0, doc.pageWidth(), doc.pageHeight()));

    // Font sizes in points are turned into the device's pixels before the
    // world transform applies, so they are scaled to twips by hand: a point
    // is 20 twips, whatever the device's resolution.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    for (const DrawItem &it : doc.pages().at(pageIndex).items) {
        switch (it.kind) {
        case DrawItem::Text: {
            QFont f(it.font.family);
            // For 12 points at 96 dpi this asks for 180 points, which Qt turns into 180 * 96 / 72
            // = 240 pixels: 240 twips, or 12 points, once scaled.
            f.setPointSizeF(it.font.size * TwipsPerInch / dpi);
            f.setBold(it.font.bold);
            f.setItalic(it.font.italic);
            f.setUnderline(it.font.underline);
            // Hinting would fit glyphs to the pixel grid and shift their widths from one zoom to
            // another.
            f.setHintingPreference(QFont::PreferNoHinting);
            painter.setFont(f);
            painter.setPen(it.color);
            const QStringList words = it.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Needs at least two words, as the gap is divided by their number less one. Three
            // words using 2400 twips of a 3000 wide line get two gaps of 300.
            if (it.align == Align::Justify && it.fullLine && words.size() > 1) {
                // Words placed by the document's own measures, the room left
                // spread between them.
                double used = 0;
                for (const QString &w : words)
                    used += doc.measurer().width(w, it.font);
                const double gap = (it.rect.width() - used) / (words.size() - 1);
                double x = it.rect.left();
                for (const QString &w : words) {
                    const double ww = doc.measurer().width(w, it.font);
                    painter.drawText(QRectF(x, it.rect.top(), ww, it.rect.height()),
                                     int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), w);
                    x += ww + gap;
                }
                break;
            }
            painter.drawText(it.rect, int(qtAlign(it.align) | Qt::AlignVCenter | Qt::TextDontClip), it.text);
            break;
        }
        case DrawItem::Line: {
            QPen pen(it.color);
            // Never thinner than one device pixel: at 0.05 pixels per twip that is 20 twips, so
            // hairlines stay visible in thumbnails.
            pen.setWidthF(std::max(it.penWidth, 1.0 / scale));
            painter.setPen(pen);
            // The rectangle holds the line's two ends, so one with no height gives a horizontal
            // line.
            painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        }
        case DrawItem::Rect: {
            if (it.penWidth > 0) {
                QPen pen(it.color);
                pen.setWidthF(std::max(it.penWidth, 1.0 / scale));
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(it.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        // Carries no drawing of its own.
        case DrawItem::RowMark:
            break;
        }
    }
    painter.restore();
}

} // namespace print
