#include "platform/print/Document.h"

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

// Room between a cell's text and its lines.
constexpr double CellPadX = 60; // about 1 mm
constexpr double CellPadY = 30;

class FontMeasurer final : public TextMeasurer
{
  public:
    FontMeasurer() : m_device(8, 8, QImage::Format_RGB32)
    {
        // 1440 dots per inch: a font of n points measures in twips directly.
        const int dpm = int(TwipsPerInch / 0.0254 + 0.5);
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
        q.setHintingPreference(QFont::PreferNoHinting);
        m_cache.emplace_back(f, QFontMetricsF(q, &m_device));
        return m_cache.back().second;
    }
    mutable QImage m_device;
    mutable std::deque<std::pair<Font, QFontMetricsF>> m_cache;
};

class FixedMeasurer final : public TextMeasurer
{
  public:
    double width(const QString &text, const Font &font) const override
    {
        return text.size() * font.size * 10.0 * (font.bold ? 1.1 : 1.0);
    }
    double lineHeight(const Font &font) const override { return font.size * 24.0; }
};

QStringList splitLines(const QString &text)
{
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

Align alignFromCode(int code)
{
    switch (code) {
    case 7:
    case 3:
        return Align::Center;
    case 8:
    case 2:
        return Align::Right;
    case 9:
        return Align::Justify;
    default:
        return Align::Left;
    }
}

QColor colorFromVariant(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n < 0)
        return QColor();
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

QList<TableColumn> parseColumnFormat(const QString &format)
{
    QList<TableColumn> columns;
    const QStringList parts = format.split(QLatin1Char('|'));
    for (QString part : parts) {
        part = part.trimmed();
        TableColumn col;
        while (!part.isEmpty()) {
            const QChar c = part.at(0);
            if (c == QLatin1Char('<'))
                col.align = Align::Left;
            else if (c == QLatin1Char('>'))
                col.align = Align::Right;
            else if (c == QLatin1Char('^'))
                col.align = Align::Center;
            else if (c == QLatin1Char('=')) // justified
                col.align = Align::Justify;
            else if (c != QLatin1Char('+') && c != QLatin1Char('~') && c != QLatin1Char('-'))
                break;
            part.remove(0, 1);
        }
        col.width = part.isEmpty() ? mmToTwips(25) : Measure(part).twips();
        columns.append(col);
    }
    return columns;
}

bool TableData::hasHeader() const
{
    return std::any_of(header.begin(), header.end(), [](const QString &h) { return !h.isEmpty(); });
}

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
    return m_pages[m_overlayPage > 0 ? m_overlayPage - 1 : m_currentPage];
}

void Document::setMarginLeft(const Measure &m)
{
    m_marginLeft = m.twips();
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
    m_tableBorder = TableBorder(std::clamp(code, 0, 7));
}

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
            while (m_measurer->width(word, f) > width && word.size() > 1) {
                int n = word.size() - 1;
                while (n > 1 && m_measurer->width(word.left(n), f) > width)
                    --n;
                out.append(word.left(n));
                word.remove(0, n);
            }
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
    const double right = overlay ? pageWidth() : pageWidth() - m_marginRight;
    double left = m_marginLeft;
    if (m_align == Align::Left || m_align == Align::Justify || overlay)
        left = m_x;
    const double width = std::max(right - left, lh);

    m_y += m_spaceBefore;
    const QStringList lines = wrap(text, m_font, width);
    // Lines that end where the text was wrapped (not at a line break of the
    // text, nor at its end) are the ones a justified paragraph spreads.
    QList<bool> full;
    for (const QString &hard : splitLines(text)) {
        const int n = int(wrap(hard, m_font, width).size());
        for (int k = 0; k < n; ++k)
            full.append(k < n - 1);
    }
    for (int index = 0; index < lines.size(); ++index) {
        const QString &line = lines[index];
        if (!overlay && m_pageTouched && m_y + lh > bottomLimit()) {
            m_pages.append(Page());
            m_currentPage = int(m_pages.size()) - 1;
            m_y = m_marginTop;
        }
        addText(QRectF(left, m_y, right - left, lh), line, m_font, m_align, m_textColor);
        page().items.last().fullLine = full.value(index);
        m_y += lh;
        if (!overlay)
            m_pageTouched = true;
    }
    m_y += m_spaceAfter;
    m_x = m_marginLeft;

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
    if (m_tableOpen)
        endTable();
    ensurePage();
    m_pages.append(Page());
    m_currentPage = int(m_pages.size()) - 1;
    m_x = m_marginLeft;
    m_y = m_marginTop;
    m_xSet = m_ySet = false;
    m_pageTouched = false;
    FlowItem item;
    item.kind = FlowItem::PageBreak;
    m_flow.append(item);
}

void Document::startTable()
{
    m_table = TableData();
    m_table.border = m_tableBorder;
    m_table.font = m_font;
    m_table.tableAlign = m_tableAlignSet ? m_tableAlign : m_align;
    m_table.styles.append(QList<CellStyle>());
    m_table.rowHeights.append(0);
    m_tableOpen = true;
}

void Document::addTable(const QString &format, const QString &header, const QString &body)
{
    if (!m_tableOpen)
        startTable();
    m_table.columns = parseColumnFormat(format);
    m_table.header = header.split(QLatin1Char('|'));
    if (!body.isEmpty()) {
        m_table.rows.append(body.split(QLatin1Char('|')));
        m_table.styles.append(QList<CellStyle>());
        m_table.rowHeights.append(0);
    }
    const int cols = int(m_table.columns.size());
    for (QList<CellStyle> &row : m_table.styles)
        while (row.size() < cols)
            row.append(CellStyle());
}

void Document::setTableCell(TableCell setting, const QVariant &value, int row1, int col1, int row2, int col2)
{
    if (!m_tableOpen)
        throw std::logic_error("Impostazione di cella senza una tabella aperta");
    const int rows = int(m_table.styles.size()); // header included
    const int cols = int(m_table.columns.size());
    int r1 = row1 < 0 ? 0 : row1;
    int r2 = row1 < 0 ? rows - 1 : (row2 < 0 ? row1 : row2);
    int c1 = col1 < 0 ? 1 : col1;
    int c2 = col1 < 0 ? cols : (col2 < 0 ? col1 : col2);
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r2 = std::min(r2, rows - 1);
    c2 = std::min(c2, cols);
    for (int r = r1; r <= r2; ++r) {
        if (setting == TableCell::RowHeight) {
            m_table.rowHeights[r] = value.metaType().id() == QMetaType::QString
                                        ? Measure(value.toString()).twips()
                                        : value.toDouble();
            continue;
        }
        for (int c = c1; c <= c2; ++c) {
            CellStyle &st = m_table.styles[r][c - 1];
            switch (setting) {
            case TableCell::ColSpan:
                st.span = std::max(1, value.toInt());
                break;
            case TableCell::Align:
                st.align = alignFromCode(value.toInt());
                st.alignSet = true;
                break;
            case TableCell::BackColor:
                st.back = colorFromVariant(value);
                break;
            case TableCell::ForeColor:
                st.fore = colorFromVariant(value);
                break;
            case TableCell::FontSize:
                st.fontSize = value.toDouble();
                break;
            case TableCell::FontBold:
                st.bold = value.toBool() ? 1 : 0;
                break;
            default:
                break; // settings the layouts give but this document does not draw
            }
        }
    }
}

void Document::endTable()
{
    if (!m_tableOpen)
        return;
    m_tableOpen = false;
    m_tables.append(m_table);
    layoutTable(int(m_tables.size()) - 1);
    FlowItem item;
    item.kind = FlowItem::Table;
    item.table = int(m_tables.size()) - 1;
    item.spaceBefore = 0;
    m_flow.append(item);
}

void Document::layoutTable(int index)
{
    ensurePage();
    const TableData &t = m_tables[index];
    const int cols = int(t.columns.size());
    if (cols == 0)
        return;
    double total = 0;
    QList<double> colX;
    for (const TableColumn &c : t.columns) {
        colX.append(total);
        total += c.width;
    }
    colX.append(total);
    double left = m_x;
    const double avail = pageWidth() - m_marginLeft - m_marginRight;
    if (t.tableAlign == Align::Center)
        left = m_marginLeft + (avail - total) / 2;
    else if (t.tableAlign == Align::Right)
        left = pageWidth() - m_marginRight - total;

    struct Cell {
        int col;
        int span;
        QStringList lines;
        Font font;
        CellStyle style;
    };
    struct Row {
        QList<Cell> cells;
        QStringList texts;
        double height;
    };
    auto buildRow = [&](int r) {
        const QStringList &src = r == 0 ? t.header : t.rows[r - 1];
        Row row;
        double h = 0;
        for (int c = 0; c < cols;) {
            const CellStyle st = t.styles.value(r).value(c);
            const int span = std::clamp(st.span, 1, cols - c);
            Cell cell;
            cell.col = c;
            cell.span = span;
            cell.style = st;
            cell.font = t.font;
            if (st.fontSize > 0)
                cell.font.size = st.fontSize;
            if (st.bold >= 0)
                cell.font.bold = st.bold == 1;
            if (!cell.style.alignSet)
                cell.style.align = t.columns[c].align;
            const QString text = src.value(c);
            const double w = colX[c + span] - colX[c] - 2 * CellPadX;
            cell.lines = wrap(text, cell.font, std::max(w, 1.0));
            // A row given a height keeps it as long as its lines fit, padding
            // or not: the layouts size their rows for one line of their font.
            const double pad = t.rowHeights.value(r) > 0 ? 0 : 2 * CellPadY;
            h = std::max(h, cell.lines.size() * lineHeight(cell.font) + pad);
            row.texts.append(text);
            row.cells.append(cell);
            c += span;
        }
        row.height = std::max(h, t.rowHeights.value(r));
        return row;
    };

    const bool header = t.hasHeader();
    const Row headerRow = header ? buildRow(0) : Row();
    const double bottom = bottomLimit();
    const TableBorder b = t.border;
    const bool innerH = b == TableBorder::All;
    const bool innerV =
        b == TableBorder::All || b == TableBorder::BoxColumns || b == TableBorder::ColumnsTopBottom;
    const bool box = b == TableBorder::Box || b == TableBorder::BoxColumns || b == TableBorder::All;
    const bool topLine =
        box || b == TableBorder::Top || b == TableBorder::TopBottom || b == TableBorder::ColumnsTopBottom;
    const bool bottomLine =
        box || b == TableBorder::Bottom || b == TableBorder::TopBottom || b == TableBorder::ColumnsTopBottom;

    auto line = [&](double x1, double y1, double x2, double y2) {
        DrawItem it;
        it.kind = DrawItem::Line;
        it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        it.table = index;
        it.penWidth = 15;
        page().items.append(it);
    };

    double segTop = m_y;
    auto closeSegment = [&](double y) {
        if (y <= segTop)
            return;
        if (topLine)
            line(left, segTop, left + total, segTop);
        if (bottomLine)
            line(left, y, left + total, y);
        if (box) {
            line(left, segTop, left, y);
            line(left + total, segTop, left + total, y);
        }
    };

    auto place = [&](const Row &row, int r, bool repeated) {
        Page &pg = page();
        for (const Cell &cell : row.cells) {
            const QRectF cellRect(left + colX[cell.col], m_y, colX[cell.col + cell.span] - colX[cell.col],
                                  row.height);
            if (cell.style.back.isValid()) {
                DrawItem bg;
                bg.kind = DrawItem::Rect;
                bg.rect = cellRect;
                bg.fill = cell.style.back;
                bg.penWidth = 0;
                bg.table = index;
                bg.row = r;
                pg.items.append(bg);
            }
            const double lh = lineHeight(cell.font);
            double ty = m_y + (row.height - cell.lines.size() * lh) / 2;
            for (const QString &text : cell.lines) {
                DrawItem it;
                it.kind = DrawItem::Text;
                it.rect = QRectF(cellRect.left() + CellPadX, ty, cellRect.width() - 2 * CellPadX, lh);
                it.text = text;
                it.font = cell.font;
                it.align = cell.style.align;
                it.color = cell.style.fore.isValid() ? cell.style.fore : m_textColor;
                it.table = index;
                it.row = r;
                pg.items.append(it);
                ty += lh;
            }
            if (innerV && cell.col > 0)
                line(cellRect.left(), m_y, cellRect.left(), m_y + row.height);
        }
        if (innerH && m_y > segTop)
            line(left, m_y, left + total, m_y);
        if (!innerH && r == 0 && b != TableBorder::None)
            line(left, m_y + row.height, left + total, m_y + row.height); // the rule under the header
        DrawItem mark;
        mark.kind = DrawItem::RowMark;
        mark.rect = QRectF(left, m_y, total, row.height);
        mark.table = index;
        mark.row = r;
        mark.repeatedHeader = repeated;
        mark.cells = row.texts;
        pg.items.append(mark);
        m_y += row.height;
        m_pageTouched = true;
    };

    auto breakPage = [&]() {
        closeSegment(m_y);
        m_pages.append(Page());
        m_currentPage = int(m_pages.size()) - 1;
        m_y = m_marginTop;
        segTop = m_y;
    };

    // The header and the first row stay together; a page that holds nothing
    // but this table's header takes its next row even when the row is taller
    // than the page (it is clipped at the bottom rather than pushed on forever).
    const double firstHeight = headerRow.height + (t.rows.isEmpty() ? 0 : buildRow(1).height);
    if (m_pageTouched && m_y + firstHeight > bottom)
        breakPage();
    bool freshPage = !m_pageTouched;
    segTop = m_y;
    if (header)
        place(headerRow, 0, false);
    int bodyOnPage = 0;
    for (int r = 1; r <= t.rowCount(); ++r) {
        const Row row = buildRow(r);
        if (m_y + row.height > bottom && !(bodyOnPage == 0 && freshPage)) {
            breakPage();
            freshPage = true;
            bodyOnPage = 0;
            if (header)
                place(headerRow, 0, true);
        }
        place(row, r, false);
        ++bodyOnPage;
    }
    closeSegment(m_y);
    m_x = m_marginLeft;
}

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
