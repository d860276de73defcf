/*
 * Turns printing calls into items placed on pages as soon as each call arrives. A cursor (m_x,
 * m_y) moves down as paragraphs are laid out, and m_pageTouched records whether the body page
 * already holds something, which decides if a margin change may still move the cursor and if a
 * line may break to a new page. Items reach their page through page(), which picks the finished
 * page under an overlay or else the current one. Body paragraphs, text boxes and page breaks are
 * also recorded in the flow, and endDoc closes an open table before it starts the export.
 */
#include "platform/print/Document.h"

#include "platform/print/CelleTabella.h"

#include "platform/print/RtfWriter.h"
#include "platform/print/TextWriter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QSizeF>
#include <algorithm>
#include <deque>
#include <stdexcept>

namespace print
{

namespace
{

// Measures against a tiny off-screen image that is not painted on here; it is there to give the
// font metrics their resolution.
class FontMeasurer final : public TextMeasurer
{
  public:
    FontMeasurer() : m_device(8, 8, QImage::Format_RGB32)
    {
        // 1440 dots per inch: a font of n points measures in twips directly.
        const int dpm = int(TwipsPerInch / 0.0254 + 0.5);
        // 1440 / 0.0254 is about 56692.9, and adding 0.5 before the cut to int gives 56693 dots
        // per metre.
        m_device.setDotsPerMeterX(dpm);
        m_device.setDotsPerMeterY(dpm);
    }
    double width(const QString &text, const Font &font) const override
    {
        return metrics(font).horizontalAdvance(text);
    }
    double lineHeight(const Font &font) const override { return metrics(font).lineSpacing(); }

  private:
    // Metrics are made once per font: long tables measure every cell.
    const QFontMetricsF &metrics(const Font &f) const
    {
        for (const auto &[font, m] : m_cache)
            if (font == f)
                return m;
        QFont q(f.family);
        q.setPointSizeF(f.size);
        q.setBold(f.bold);
        q.setItalic(f.italic);
        q.setUnderline(f.underline);
        // Hinting would fit glyph widths to the pixel grid; without it they stay close to the
        // font's design widths.
        q.setHintingPreference(QFont::PreferNoHinting);
        m_cache.emplace_back(f, QFontMetricsF(q, &m_device));
        return m_cache.back().second;
    }
    mutable QImage m_device;
    // A deque, because emplace_back leaves references to its elements valid and metrics() hands
    // such references out; a vector could move them.
    mutable std::deque<std::pair<Font, QFontMetricsF>> m_cache;
};

class FixedMeasurer final : public TextMeasurer
{
  public:
    double width(const QString &text, const Font &font) const override
    {
        // An em of 10 points is 200 twips, so half an em is 100, ten times the size: 12 characters
        // at 10 points measure 1200 twips, or 1320 in bold.
        return text.size() * font.size * 10.0 * (font.bold ? 1.1 : 1.0);
    }
    double lineHeight(const Font &font) const override { return font.size * 24.0; }
};

QStringList splitLines(const QString &text)
{
    // CR LF stands first so that the pair counts as one break instead of adding an empty line. An
    // empty text still gives one empty string.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

// The portrait size in millimetres of a paper code (A4 when unknown).
QSizeF paperMm(int code)
{
    switch (code) {
    case 8: // A3
        return {297, 420};
    case 11: // A5
        return {148, 210};
    case 1: // Letter
        return {215.9, 279.4};
    default: // A4
        return {210, 297};
    }
}

} // namespace

std::shared_ptr<TextMeasurer> fontMeasurer()
{
    return std::make_shared<FontMeasurer>();
}

std::shared_ptr<TextMeasurer> fixedMeasurer()
{
    return std::make_shared<FixedMeasurer>();
}

// An empty pointer is replaced here, so the other methods use m_measurer without testing it.
Document::Document(std::shared_ptr<TextMeasurer> measurer)
    : m_measurer(measurer ? std::move(measurer) : fontMeasurer())
{
}

void Document::setPaperSize(int code)
{
    m_paper = code;
}

double Document::pageWidth() const
{
    const QSizeF mm = paperMm(m_paper);
    return mmToTwips(m_orientation == Orientation::Portrait ? mm.width() : mm.height());
}

double Document::pageHeight() const
{
    const QSizeF mm = paperMm(m_paper);
    return mmToTwips(m_orientation == Orientation::Portrait ? mm.height() : mm.width());
}

void Document::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
}

// Pages, flow, tables and cursor start afresh, while font, alignment, margins, paper and export
// target carry over from earlier calls. A position set before this call is lost, since the cursor
// returns to the margins.
void Document::startDoc()
{
    m_pages = {Page()};
    m_flow.clear();
    m_tables.clear();
    m_currentPage = 0;
    m_overlayPage = 0;
    m_tableOpen = false;
    m_x = m_marginLeft;
    m_y = m_marginTop;
    m_xSet = m_ySet = false;
    m_pageTouched = false;
    m_open = true;
    m_exportError.clear();
}

void Document::endDoc()
{
    // Must come before the export, so that rows still being collected reach the pages and the
    // flow.
    if (m_tableOpen)
        endTable();
    ensurePage();
    m_open = false;
    writeExport();
}

void Document::writeExport()
{
    m_exportError.clear();
    if (m_exportFormat == ExportFormat::None || m_exportFile.isEmpty())
        return;
    QString error;
    // None has already returned above, so whatever is not Text is written as RTF.
    const bool ok = m_exportFormat == ExportFormat::Text ? writePlainText(*this, m_exportFile, &error)
                                                         : writeRtf(*this, m_exportFile, &error);
    if (!ok)
        m_exportError = error;
}

void Document::resetExport()
{
    m_exportFormat = ExportFormat::None;
    m_exportFile.clear();
    m_exportError.clear();
}

void Document::ensurePage()
{
    if (m_pages.isEmpty()) {
        m_pages.append(Page());
        m_currentPage = 0;
    }
}

Page &Document::page()
{
    ensurePage();
    // m_overlayPage counts from 1 and m_currentPage from 0, hence the subtraction. The reference
    // must not be kept across an append to m_pages, which can move the pages.
    return m_pages[m_overlayPage > 0 ? m_overlayPage - 1 : m_currentPage];
}

void Document::setMarginLeft(const Measure &m)
{
    m_marginLeft = m.twips();
    // The cursor follows a new margin while the page is untouched and no position was given; after
    // setCurrentX a margin change leaves it where it was put.
    if (!m_xSet && !m_pageTouched)
        m_x = m_marginLeft;
}

void Document::setMarginTop(const Measure &m)
{
    m_marginTop = m.twips();
    if (!m_ySet && !m_pageTouched)
        m_y = m_marginTop;
}

double Document::bottomLimit() const
{
    return pageHeight() - m_marginBottom;
}

double Document::lineHeight(const Font &f) const
{
    return m_measurer->lineHeight(f);
}

void Document::setTableBorder(int code)
{
    // Codes out of range go to the nearest end: -1 becomes None, 12 becomes All.
    m_tableBorder = TableBorder(std::clamp(code, 0, 7));
}

// Fills each line greedily, measuring the whole candidate line at every word. The result has at
// least one entry, so an empty paragraph or cell still takes the height of one line.
QStringList Document::wrap(const QString &text, const Font &f, double width) const
{
    QStringList out;
    for (const QString &hard : splitLines(text)) {
        if (hard.isEmpty() || m_measurer->width(hard, f) <= width) {
            out.append(hard);
            continue;
        }
        // Break at blanks; a word longer than the width is cut by characters.
        QString line;
        // Two blanks in a row give an empty word between them, so a run of blanks after a word is
        // kept as long as it fits on the line.
        const QStringList words = hard.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            QString word = words[i];
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (m_measurer->width(candidate, f) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out.append(line);
            line.clear();
            // Each pass cuts off at least one character, so the loop ends even when a single
            // character is wider than the line. With 100 twips a character and a width of 250,
            // "abcde" gives "ab" and "cd", and "e" is left over.
            while (m_measurer->width(word, f) > width && word.size() > 1) {
                int n = word.size() - 1;
                while (n > 1 && m_measurer->width(word.left(n), f) > width)
                    --n;
                out.append(word.left(n));
                word.remove(0, n);
            }
            // The rest of a cut word opens the next line, where following words can still join it.
            line = word;
        }
        out.append(line);
    }
    return out;
}

void Document::addText(const QRectF &rect, const QString &text, const Font &f, Align align,
                       const QColor &color)
{
    DrawItem item;
    item.kind = DrawItem::Text;
    item.rect = rect;
    item.text = text;
    item.font = f;
    item.align = align;
    item.color = color;
    item.overlay = m_overlayPage > 0;
    page().items.append(item);
}

void Document::paragraph(const QString &text)
{
    ensurePage();
    const bool overlay = m_overlayPage > 0;
    const double lh = lineHeight(m_font);
    // An overlay runs to the page's right edge and starts at m_x under every alignment. On a body
    // page, centred and right-aligned text ignores m_x and uses the space between both margins.
    const double right = overlay ? pageWidth() : pageWidth() - m_marginRight;
    double left = m_marginLeft;
    if (m_align == Align::Left || m_align == Align::Justify || overlay)
        left = m_x;
    // One line height is the least width, so a start at or past the right margin still leaves wrap
    // something positive to work with.
    const double width = std::max(right - left, lh);

    m_y += m_spaceBefore;
    const QStringList lines = wrap(text, m_font, width);
    // Lines that end where the text was wrapped (not at a line break of the
    // text, nor at its end) are the ones a justified paragraph spreads.
    QList<bool> full;
    // Each hard line is wrapped again on its own to learn where its pieces end, which keeps the
    // flags in step with `lines`: one wrapped into three pieces and then a short one give true,
    // true, false, false.
    for (const QString &hard : splitLines(text)) {
        const int n = int(wrap(hard, m_font, width).size());
        for (int k = 0; k < n; ++k)
            full.append(k < n - 1);
    }
    for (int index = 0; index < lines.size(); ++index) {
        const QString &line = lines[index];
        // An untouched page takes the line even if it does not fit, since moving on would leave a
        // blank page behind.
        if (!overlay && m_pageTouched && m_y + lh > bottomLimit()) {
            m_pages.append(Page());
            m_currentPage = int(m_pages.size()) - 1;
            m_y = m_marginTop;
        }
        addText(QRectF(left, m_y, right - left, lh), line, m_font, m_align, m_textColor);
        // Relies on addText having just appended this line as the page's last item.
        page().items.last().fullLine = full.value(index);
        m_y += lh;
        if (!overlay)
            m_pageTouched = true;
    }
    m_y += m_spaceAfter;
    m_x = m_marginLeft;

    // The flow gets the text unwrapped, with its spacing, as one entry however many pages the
    // lines fell on.
    if (!overlay) {
        FlowItem item = styledFlowItem(FlowItem::Paragraph, text);
        item.spaceBefore = m_spaceBefore;
        item.spaceAfter = m_spaceAfter;
        m_flow.append(item);
    }
}

void Document::newPage()
{
    if (m_overlayPage > 0)
        return;
    // Closing the table first puts its rows on the page being left and its flow entry ahead of the
    // break.
    if (m_tableOpen)
        endTable();
    ensurePage();
    m_pages.append(Page());
    m_currentPage = int(m_pages.size()) - 1;
    m_x = m_marginLeft;
    m_y = m_marginTop;
    // Clearing these lets a margin set right after the break move the cursor again.
    m_xSet = m_ySet = false;
    m_pageTouched = false;
    FlowItem item;
    item.kind = FlowItem::PageBreak;
    m_flow.append(item);
}
// Shapes go on the page and not into the flow, so lines and rectangles have no entry there.
void Document::addShape(DrawItem::Kind kind, const QRectF &rect, const QColor &fill, bool touchesPage)
{
    DrawItem it;
    it.kind = kind;
    it.rect = rect;
    it.penWidth = m_penWidth;
    it.color = m_penColor;
    it.fill = fill;
    it.overlay = m_overlayPage > 0;
    page().items.append(it);
    if (touchesPage && !it.overlay)
        m_pageTouched = true;
}

void Document::drawLine(const Measure &x1, const Measure &y1, const Measure &x2, const Measure &y2)
{
    // The end points are stored as given: normalising would turn a rising line into a falling one.
    // A rectangle's corners carry no such direction, so drawRectangle sorts them.
    addShape(DrawItem::Line, QRectF(QPointF(x1.twips(), y1.twips()), QPointF(x2.twips(), y2.twips())),
             QColor(), true);
}

void Document::drawRectangle(const Measure &x1, const Measure &y1, const Measure &x2, const Measure &y2)
{
    addShape(DrawItem::Rect,
             QRectF(QPointF(x1.twips(), y1.twips()), QPointF(x2.twips(), y2.twips())).normalized(), m_brush,
             true);
}

// A text of the flow in the current font, alignment and colour: the
// RTF and text exports rebuild the document from these.
FlowItem Document::styledFlowItem(FlowItem::Kind kind, const QString &text) const
{
    FlowItem item;
    item.kind = kind;
    item.text = text;
    item.font = m_font;
    item.align = m_align;
    item.color = m_textColor;
    return item;
}

void Document::textBox(const QString &text, const Measure &x, const Measure &y, const Measure &w,
                       const Measure &h, bool framed)
{
    const QRectF box(x.twips(), y.twips(), w.twips(), h.twips());
    if (framed)
        addShape(DrawItem::Rect, box, QColor(), false);
    const double lh = lineHeight(m_font);
    const QStringList lines = wrap(text, m_font, std::max(box.width() - 2 * CellPadX, 1.0));
    // Two lines of 240 twips in a box 1000 high start 260 below its top. Text taller than the box
    // makes the offset negative and sticks out equally above and below.
    double ty = box.top() + (box.height() - lines.size() * lh) / 2;
    for (const QString &l : lines) {
        addText(QRectF(box.left() + CellPadX, ty, box.width() - 2 * CellPadX, lh), l, m_font, m_align,
                m_textColor);
        ty += lh;
    }
    if (m_overlayPage == 0) {
        m_pageTouched = true;
        FlowItem item = styledFlowItem(FlowItem::TextBox, text);
        item.box = box;
        m_flow.append(item);
    }
}

double Document::textWidth(const QString &text) const
{
    return m_measurer->width(text, m_font);
}

void Document::startOverlay(int pageNumber)
{
    if (pageNumber < 1 || pageNumber > pageCount())
        throw std::out_of_range(("Pagina " + std::to_string(pageNumber) + " inesistente").c_str());
    // Only the target page changes: font, alignment and cursor are shared with the body, and
    // endOverlay does not restore them.
    m_overlayPage = pageNumber;
}

void Document::endOverlay()
{
    m_overlayPage = 0;
}

QString Document::text() const
{
    return toPlainText(*this);
}

} // namespace print
