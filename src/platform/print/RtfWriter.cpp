/*
 * Writes the document as RTF from its flow of paragraphs, boxes, page breaks and tables, not from
 * the laid-out pages, so the reading program breaks the lines and pages itself. The body is built
 * first, and each font or colour it uses is entered in a shared Tables object that hands back its
 * number. The header with those tables is produced afterwards but placed in front, as RTF
 * requires. Text goes through rtfEscape(), which leaves plain ASCII. The finished bytes are then
 * handed to the file writer.
 */
#include "platform/print/RtfWriter.h"

#include "platform/print/Document.h"

#include <QRegularExpression>
#include "platform/sys/FilePrivati.h"

#include <cmath>

namespace print
{

namespace
{

// Gives the Windows-1252 byte of a UTF-16 unit, or -1 when it isn't in this list; rtfEscape() then
// writes it as a Unicode escape. The units 0x80 to 0x9F also give -1, since that code page uses
// those bytes for other characters.
int cp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    switch (c) {
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    default:
        return -1;
    }
}

// RTF parameters are whole numbers, so twips are rounded to the nearest one.
QByteArray num(double twips)
{
    return QByteArray::number(qint64(std::llround(twips)));
}

// Numbers are given out in order of first use and never change, so they can be written into the
// body at once. header() has to be called after the last font() or color(), or the body would
// refer to entries the header lacks.
class Tables
{
  public:
    int font(const QString &family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts.append(family);
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }
    int color(const QColor &c)
    {
        if (!c.isValid())
            return 0;
        // The alpha byte is masked off, so colours differing just in transparency share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        int i = int(m_colors.indexOf(rgb));
        if (i < 0) {
            m_colors.append(rgb);
            i = int(m_colors.size()) - 1;
        }
        return i + 1; // 0 is the automatic colour
    }
    QByteArray header() const
    {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            const QString &f = m_fonts[i];
            const bool serif = f.contains(QLatin1String("Times"), Qt::CaseInsensitive) ||
                               f.contains(QLatin1String("Serif"), Qt::CaseInsensitive);
            const bool mono = f.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ||
                              f.contains(QLatin1String("Mono"), Qt::CaseInsensitive);
            out += "{\\f" + QByteArray::number(i) +
                   (mono    ? "\\fmodern"
                    : serif ? "\\froman"
                            : "\\fswiss") +
                   "\\fcharset0 " + rtfEscape(f) + ";}";
        }
        // The semicolon straight after \colortbl is the empty entry 0, the automatic colour. This
        // is why color() adds 1 to the list position.
        out += "}\n{\\colortbl;";
        for (QRgb c : m_colors)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                   "\\blue" + QByteArray::number(qBlue(c)) + ";";
        out += "}\n";
        return out;
    }

  private:
    // Arial holds number 0, the one that \deff0 in toRtf() names as default.
    QStringList m_fonts{QStringLiteral("Arial")};
    QList<QRgb> m_colors{qRgb(0, 0, 0)};
};

QByteArray alignWord(Align a)
{
    switch (a) {
    case Align::Center:
        return "\\qc";
    case Align::Right:
        return "\\qr";
    case Align::Justify:
        return "\\qj";
    default:
        return "\\ql";
    }
}

// Relies on a \plain written before it: bold, italic and underline are switched on here but never
// off.
QByteArray fontWords(Tables &tables, const Font &f, const QColor &color)
{
    // \fs counts half points, so 10.5 points becomes \fs21.
    QByteArray out = "\\f" + QByteArray::number(tables.font(f.family)) + "\\fs" +
                     QByteArray::number(qint64(std::llround(f.size * 2)));
    if (f.bold)
        out += "\\b";
    if (f.italic)
        out += "\\i";
    if (f.underline)
        out += "\\ul";
    // Black and an unset colour both become the automatic colour and write no \cf.
    const int cf = tables.color(color.isValid() && color != QColor(Qt::black) ? color : QColor());
    if (cf)
        out += "\\cf" + QByteArray::number(cf);
    // The space ends the last control word. Without it, text starting with a digit would join the
    // number: \fs20 and "5" would read as \fs205.
    return out + ' ';
}

QByteArray textWithBreaks(const QString &text)
{
    // The pair comes first among the alternatives, so a Windows line end counts as one break and
    // not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QByteArray out;
    const QStringList lines = text.split(breaks);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\\line ";
        out += rtfEscape(lines[i]);
    }
    return out;
}

// `row` counts the rows written, heading included, and `rows` is their total. TopBottom over three
// rows thus gives a top line on row 0 and a bottom line on row 2. A heading row gets both lines
// with any border but None.
QByteArray borderWords(TableBorder b, int row, int rows, int col, bool lastCell, bool header)
{
    const QByteArray s = "\\brdrs\\brdrw10 ";
    const bool all = b == TableBorder::All;
    const bool box = all || b == TableBorder::Box || b == TableBorder::BoxColumns;
    const bool cols = all || b == TableBorder::BoxColumns || b == TableBorder::ColumnsTopBottom;
    const bool top =
        box || b == TableBorder::Top || b == TableBorder::TopBottom || b == TableBorder::ColumnsTopBottom;
    const bool bottom =
        box || b == TableBorder::Bottom || b == TableBorder::TopBottom || b == TableBorder::ColumnsTopBottom;
    QByteArray out;
    if ((row == 0 && top) || all || (header && b != TableBorder::None))
        out += "\\clbrdrt" + s;
    if ((row == rows - 1 && bottom) || all || (header && b != TableBorder::None))
        out += "\\clbrdrb" + s;
    // Inner column lines are written by both neighbours, as the right side of one cell and the
    // left of the next. ColumnsTopBottom draws these but leaves the table's outer sides open.
    if ((col == 0 && box) || (col > 0 && cols))
        out += "\\clbrdrl" + s;
    if ((lastCell && box) || (!lastCell && cols))
        out += "\\clbrdrr" + s;
    return out;
}

void writeTable(QByteArray &out, Tables &tables, const Document &doc, const TableData &t)
{
    const int cols = int(t.columns.size());
    if (cols == 0)
        return;
    double total = 0;
    // Running right edges: widths of 1000 and 2000 give 1000 and 3000. Rounding happens on these
    // sums, so the errors don't add up across a row.
    QList<double> edges;
    for (const TableColumn &c : t.columns) {
        total += c.width;
        edges.append(total);
    }
    const double avail = doc.pageWidth() - doc.marginLeft() - doc.marginRight();
    // Offset from the left margin. A table 6000 wide in 9000 of room starts at 1500 when centred;
    // one wider than the room gets a negative offset.
    double left = 0;
    if (t.tableAlign == Align::Center)
        left = (avail - total) / 2;
    else if (t.tableAlign == Align::Right)
        left = avail - total;

    const bool header = t.hasHeader();
    // Row 0 is the heading and data rows count from 1, which is why rows are read at r - 1.
    // Without a heading the loop starts at 1, and `rows` is then just the data rows.
    const int firstRow = header ? 0 : 1;
    const int rows = t.rowCount() + 1 - firstRow;
    for (int r = firstRow; r <= t.rowCount(); ++r) {
        const QStringList &cells = r == 0 ? t.header : t.rows[r - 1];
        // A row is never split over two pages; the heading row comes back
        // at the top of every page the table runs onto.
        out += "\\trowd\\trkeep\\trgaph60\\trleft" + num(left);
        if (r == 0)
            out += "\\trhdr";
        // A row with no height set gives 0 and is left to size itself; a positive \trrh is a
        // minimum, so taller text still fits.
        const double h = t.rowHeights.value(r);
        if (h > 0)
            out += "\\trrh" + num(h);
        out += '\n';
        // Cell definitions, then the cells' texts.
        QByteArray texts;
        for (int c = 0; c < cols;) {
            const CellStyle st = t.styles.value(r).value(c);
            // At least 1, or the loop would not advance, and at most the columns left: a span of 5
            // at column 2 of 4 becomes 2. Texts under the covered columns are not written.
            const int span = std::clamp(st.span, 1, cols - c);
            const int last = c + span - 1;
            out += "\\clvertalc" + borderWords(t.border, r - firstRow, rows, c, last == cols - 1, r == 0);
            if (st.back.isValid())
                out += "\\clcbpat" + QByteArray::number(tables.color(st.back));
            // \cellx is the cell's right edge, not its width, so a merged cell takes the edge of
            // its last column.
            out += "\\cellx" + num(left + edges[last]) + '\n';
            Font f = t.font;
            if (st.fontSize > 0)
                f.size = st.fontSize;
            // A negative value keeps the table's own weight; 1 sets bold and 0 clears it.
            if (st.bold >= 0)
                f.bold = st.bold == 1;
            // A row with fewer texts than columns gives empty strings, so each \cellx still has
            // its matching \cell.
            texts += "\\pard\\plain\\intbl" + alignWord(st.alignSet ? st.align : t.columns[c].align) + ' ' +
                     fontWords(tables, f, st.fore) + textWithBreaks(cells.value(c)) + "\\cell\n";
            c += span;
        }
        out += texts + "\\row\n";
    }
    // Leaves the table's paragraph settings, so what follows isn't taken as part of a cell.
    out += "\\pard\\plain\n";
}

} // namespace

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            // The space ends the control word and is swallowed by the reader; it doesn't show in
            // the text.
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c < 0x20) {
            // other control characters have no place in the text
        } else if (const int a = cp1252(c); a >= 0) {
            out += "\\'" + QByteArray::number(a, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(int(qint16(c))) + '?';
        }
    }
    return out;
}

QByteArray toRtf(const Document &doc)
{
    Tables tables;
    QByteArray body;
    body += "\\paperw" + num(doc.pageWidth()) + "\\paperh" + num(doc.pageHeight()) + "\\margl" +
            num(doc.marginLeft()) + "\\margr" + num(doc.marginRight()) + "\\margt" + num(doc.marginTop()) +
            "\\margb" + num(doc.marginBottom()) + "\\headery" + num(doc.marginHeader()) + "\\footery" +
            num(doc.marginFooter());
    // The paper sizes above are already turned; these words tell the reader the orientation, once
    // for the document and once for its section.
    if (doc.orientation() == Orientation::Landscape)
        body += "\\landscape";
    body += "\\sectd";
    if (doc.orientation() == Orientation::Landscape)
        body += "\\lndscpsxn";
    body += '\n';
    for (const FlowItem &item : doc.flow()) {
        switch (item.kind) {
        case FlowItem::Paragraph:
            body += "\\pard\\plain" + alignWord(item.align) + "\\sb" + num(item.spaceBefore) + "\\sa" +
                    num(item.spaceAfter) + ' ' + fontWords(tables, item.font, item.color) +
                    textWithBreaks(item.text) + "\\par\n";
            break;
        case FlowItem::TextBox:
            // The box is placed from the page's corner, not from the margins. The minus after
            // \absh makes the height exact instead of a minimum.
            body += "\\pard\\plain\\phpg\\pvpg\\posx" + num(item.box.left()) + "\\posy" +
                    num(item.box.top()) + "\\absw" + num(item.box.width()) + "\\absh-" +
                    num(item.box.height()) + alignWord(item.align) + ' ' +
                    fontWords(tables, item.font, item.color) + textWithBreaks(item.text) + "\\par\n";
            break;
        case FlowItem::PageBreak:
            body += "\\pard\\plain\\page\n";
            break;
        case FlowItem::Table:
            writeTable(body, tables, doc, doc.tables().at(item.table));
            break;
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += tables.header();
    out += "{\\info{\\title " + rtfEscape(QStringLiteral("Stampa")) + "}}\n";
    out += body;
    out += "}\n";
    return out;
}

// The whole text is built in memory before the file writer is called, and that writer's result is
// returned unchanged.
bool writeRtf(const Document &doc, const QString &path, QString *error)
{
    // Never through a link in its place: one there is set aside.
    return sys::scriviFile(path, toRtf(doc), error);
}

} // namespace print
