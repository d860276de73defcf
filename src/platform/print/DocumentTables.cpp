/*
 * Collects a table row by row in m_table and lays it out in one go when endTable is called.
 * startTable copies the current font, border and alignment, addTable sets the format and header
 * and may add a body row, and setTableCell styles rows that already exist. endTable files the
 * table in m_tables, has layoutTable place it from there, and then records it in the flow. The
 * lists of styles and row heights are one entry longer than the body rows, because entry 0 belongs
 * to the header.
 */
#include "platform/print/Document.h"

#include "platform/print/CelleTabella.h"

#include <algorithm>

// Tables of the page document: their formats, cell settings, and their
// layout across pages (header rows repeated, rows kept whole).

namespace print
{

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
    // The invalid colour means "not set" to the layout: no background, or the document's text
    // colour.
    if (!ok || n < 0)
        return QColor();
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the third
    // byte are dropped.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

QList<TableColumn> parseColumnFormat(const QString &format)
{
    QList<TableColumn> columns;
    const QStringList parts = format.split(QLatin1Char('|'));
    for (QString part : parts) {
        part = part.trimmed();
        TableColumn col;
        // Strips the leading marks one at a time, the last alignment mark winning; '+', '~' and
        // '-' are skipped without effect. "<+80mm" sets left, drops the plus and leaves "80mm" for
        // Measure.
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
        // A part with marks but no length is 25 mm wide. An empty format therefore still gives one
        // column, since split returns one empty part.
        col.width = part.isEmpty() ? mmToTwips(25) : Measure(part).twips();
        columns.append(col);
    }
    return columns;
}

bool TableData::hasHeader() const
{
    return std::any_of(header.begin(), header.end(), [](const QString &h) { return !h.isEmpty(); });
}

void Document::startTable()
{
    // Font, border and alignment are fixed here, so changing them while rows are collected does
    // not alter this table. The text colour is not copied: layoutTable reads it when the table
    // ends.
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
    // Format and header apply to the whole table, so those of the last call also govern the rows
    // added before it.
    m_table.columns = parseColumnFormat(format);
    m_table.header = header.split(QLatin1Char('|'));
    if (!body.isEmpty()) {
        // The three lists grow together, so index r in styles and rowHeights matches rows[r - 1].
        m_table.rows.append(body.split(QLatin1Char('|')));
        m_table.styles.append(QList<CellStyle>());
        m_table.rowHeights.append(0);
    }
    const int cols = int(m_table.columns.size());
    // All rows are topped up, not just the new one, because this call may bring more columns than
    // the earlier ones; setTableCell indexes the styles by the current column count.
    for (QList<CellStyle> &row : m_table.styles)
        while (row.size() < cols)
            row.append(CellStyle());
}

// Reaches the rows present at the time of the call; a row added later starts with default styles.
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
    // The cut to the table's size comes after the swap, because it limits the upper bound alone.
    // With 4 rows, the range 5 to 1 becomes 1 to 5 and then 1 to 3; a range wholly past the end
    // leaves the loop nothing to do.
    r2 = std::min(r2, rows - 1);
    c2 = std::min(c2, cols);
    for (int r = r1; r <= r2; ++r) {
        if (setting == TableCell::RowHeight) {
            // A string is read as a length with its unit, while a number is taken as twips.
            m_table.rowHeights[r] = value.metaType().id() == QMetaType::QString
                                        ? Measure(value.toString()).twips()
                                        : value.toDouble();
            // A height belongs to the whole row, so the column range is ignored.
            continue;
        }
        for (int c = c1; c <= c2; ++c) {
            CellStyle &st = m_table.styles[r][c - 1];
            switch (setting) {
            case TableCell::ColSpan:
                // The span is not checked against the column count here; buildRow cuts it to the
                // columns that remain.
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
    // Stored before the layout, which refers to the table by its index and stamps that index on
    // the items it makes.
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
    // Happens when a table is started and ended with no addTable between, as the format is what
    // brings the columns.
    if (cols == 0)
        return;
    double total = 0;
    // Left edges of the columns plus the right edge of the last: widths 1000, 2000 and 500 give 0,
    // 1000, 3000, 3500. The extra entry lets colX[c + span] be read for a cell that ends at the
    // last column.
    QList<double> colX;
    for (const TableColumn &c : t.columns) {
        colX.append(total);
        total += c.width;
    }
    colX.append(total);
    // The current horizontal position counts for left and justified tables; centred and
    // right-aligned ones are placed from the margins.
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
    // Wraps the texts of one row and finds its height without drawing, so that the caller can
    // decide on a page break first.
    auto buildRow = [&](int r) {
        const QStringList &src = r == 0 ? t.header : t.rows[r - 1];
        Row row;
        double h = 0;
        for (int c = 0; c < cols;) {
            const CellStyle st = t.styles.value(r).value(c);
            // Cut to the columns left in the row: a span of 3 in the third of four columns becomes
            // 2.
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
            // A row with fewer texts than columns gets empty cells for the rest.
            const QString text = src.value(c);
            const double w = colX[c + span] - colX[c] - 2 * CellPadX;
            cell.lines = wrap(text, cell.font, std::max(w, 1.0));
            // A row given a height keeps it as long as its lines fit, padding
            // or not: the layouts size their rows for one line of their font.
            const double pad = t.rowHeights.value(r) > 0 ? 0 : 2 * CellPadY;
            // The tallest cell sets the row. Two lines of 240 twips give 480 + 60 = 540 without a
            // set height; with a height of 300, one line gives 300 and two give 480.
            h = std::max(h, cell.lines.size() * lineHeight(cell.font) + pad);
            row.texts.append(text);
            row.cells.append(cell);
            // Columns covered by a span are stepped over, so their own texts are neither drawn nor
            // listed in the row mark.
            c += span;
        }
        row.height = std::max(h, t.rowHeights.value(r));
        return row;
    };

    const bool header = t.hasHeader();
    // Built once and placed again on each page. Without a header, Row() with its parentheses sets
    // the height to 0, which the sum for the first row relies on.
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

    // Top of the table's piece on the current page. closeSegment draws the outer lines from here
    // down to the given height, so each page gets its own closed outline.
    double segTop = m_y;
    auto closeSegment = [&](double y) {
        // Nothing placed on this page yet, as when the break comes before the first row.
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
        // Stays valid throughout, because placing a row adds items to this page and no new pages.
        Page &pg = page();
        for (const Cell &cell : row.cells) {
            const QRectF cellRect(left + colX[cell.col], m_y, colX[cell.col + cell.span] - colX[cell.col],
                                  row.height);
            // The background enters the list ahead of the cell's text and lines, which then lie
            // over it when items are painted in order.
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
            // Centres the lines in the row: one line of 240 twips in a row of 300 starts 30 below
            // its top.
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
            // Each cell draws the line on its left, so a spanning cell has none inside it; the
            // table's outer sides are left to closeSegment.
            if (innerV && cell.col > 0)
                line(cellRect.left(), m_y, cellRect.left(), m_y + row.height);
        }
        // The first row on a page is skipped here, since closeSegment draws the line along its
        // top.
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

    // The outline must be closed before the new page is appended, as page() would otherwise put
    // its lines on the new one.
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
    // With a bottom limit of 15398, a header and first row of 300 each no longer fit at 14800,
    // since 15400 is past it, and both move on.
    if (m_pageTouched && m_y + firstHeight > bottom)
        breakPage();
    bool freshPage = !m_pageTouched;
    segTop = m_y;
    if (header)
        place(headerRow, 0, false);
    int bodyOnPage = 0;
    for (int r = 1; r <= t.rowCount(); ++r) {
        const Row row = buildRow(r);
        // Rows are not split: one that does not fit moves whole to the next page, below the
        // repeated header.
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
    // m_y stays at the foot of the last row, so what is printed next follows directly below,
    // starting from the left margin.
    m_x = m_marginLeft;
}


} // namespace print
