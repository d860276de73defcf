#pragma once
// The page document that every printout builds: a flow-printer in the manner
// of the print-preview control the layouts were written for. A layout sets
// fonts, margins, positions and alignment, prints paragraphs, builds tables
// row by row, draws lines and boxes and asks for new pages; the document lays
// everything out at once onto A4 (or other) pages, measured in twips.
//
// Two records are kept side by side:
//  - pages(): what stands where on each page (the preview, the printer and
//    the golden-file dump read it);
//  - flow(): the paragraphs, tables, boxes and page breaks in the order they
//    were given (the RTF and plain-text writers read it, so an exported file
//    re-flows in the word processor).
// Overlays (items added after the document ended, such as the page frame)
// go on the pages only: they are not part of the exported file.
//
// No widget is involved: tests build documents with a fixed-metrics measurer.

#include "platform/print/Measure.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace print
{

enum class Align { Left, Center, Right, Justify };

// Alignment codes of the layouts: 0 and 6 left, 7 centred, 8 right, 9 justified
// (1, 2, 3 as left, right, centre of the older short codes); others left.
Align alignFromCode(int code);

enum class Orientation { Portrait, Landscape };

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font &) const = default;
};

// Measures text for the layout. The default uses the real fonts; tests use a
// fixed one so that page breaks do not depend on the fonts installed.
class TextMeasurer
{
  public:
    virtual ~TextMeasurer() = default;
    virtual double width(const QString &text, const Font &font) const = 0; // twips
    virtual double lineHeight(const Font &font) const = 0;                 // twips
};

// Real font metrics at 1440 dots per inch (needs a QGuiApplication).
std::shared_ptr<TextMeasurer> fontMeasurer();
// Every character half an em wide, lines 1.2 em high: for tests.
std::shared_ptr<TextMeasurer> fixedMeasurer();

// Table borders, the codes of the control: 0 none, 1 bottom, 2 top, 3 top and
// bottom, 4 box, 5 box and column lines, 6 top, bottom and column lines,
// 7 every line around and between cells.
enum class TableBorder { None = 0, Bottom, Top, TopBottom, Box, BoxColumns, ColumnsTopBottom, All };

// Cell settings of a table, by the control's numbers.
enum class TableCell {
    RowHeight = 7,
    ColSpan = 17,
    Align = 19,
    BackColor = 20,
    ForeColor = 21,
    FontSize = 24,
    FontBold = 25,
};

// Colour values: a QColor, or a number as the older system stored colours
// (0x00BBGGRR).
QColor colorFromVariant(const QVariant &value);

struct TableColumn {
    Align align = Align::Left;
    double width = 0; // twips
};

// Parses a column format such as "<+80mm|>+45mm|^+20mm"; throws
// std::invalid_argument on a width that is no length.
QList<TableColumn> parseColumnFormat(const QString &format);

struct CellStyle {
    Align align = Align::Left;
    bool alignSet = false;
    QColor back;         // invalid: none
    QColor fore;         // invalid: the document's text colour
    double fontSize = 0; // 0: the table's font
    int bold = -1;       // -1: the table's font
    int span = 1;
};

// One table as the layout gave it. Row 0 is the header row (present when any
// header cell has text), rows 1..n the body.
struct TableData {
    QList<TableColumn> columns;
    QStringList header;
    QList<QStringList> rows;
    QList<QList<CellStyle>> styles; // [row][column], row 0 the header
    QList<double> rowHeights;       // minimum heights, twips, row 0 the header
    TableBorder border = TableBorder::All;
    Font font;
    Align tableAlign = Align::Left;
    bool hasHeader() const;
    int rowCount() const { return int(rows.size()); } // body rows
};

// One entry of the flow, in the order the layout gave it.
struct FlowItem {
    enum Kind { Paragraph, Table, PageBreak, TextBox };
    Kind kind = Paragraph;
    QString text;
    Font font;
    Align align = Align::Left;
    QColor color;
    double spaceBefore = 0, spaceAfter = 0;
    QRectF box;     // TextBox: page position, twips
    int table = -1; // Table: index into tables()
};

// One thing drawn on a page, in twips from the page's top-left corner.
struct DrawItem {
    enum Kind { Text, Line, Rect, RowMark };
    Kind kind = Text;
    QRectF rect; // Text: the line box; Line: from topLeft to bottomRight; Rect: the box
    QString text;
    Font font;
    Align align = Align::Left;
    QColor color = Qt::black; // text or pen colour
    QColor fill;              // Rect: invalid for none
    double penWidth = 15;     // twips
    bool overlay = false;     // added on a finished page
    int table = -1;           // table cell texts, borders and row marks
    int row = -1;             // RowMark/cell: table row (0 the header)
    bool repeatedHeader = false;
    bool fullLine = false; // Text: a wrapped line that is not a paragraph's last (justified ones spread)
    QStringList cells;     // RowMark: the row's cell texts
};

struct Page {
    QList<DrawItem> items;
};

enum class ExportFormat { None = 0, Rtf = 4, Text = 5 };

class Document
{
  public:
    explicit Document(std::shared_ptr<TextMeasurer> measurer = {});

    // Page set-up, before startDoc: paper code (9 = A4, 8 = A3, 11 = A5,
    // 1 = Letter; others A4), orientation.
    void setPaperSize(int code);
    void setOrientation(Orientation orientation);
    Orientation orientation() const { return m_orientation; }
    double pageWidth() const;  // twips, with the orientation
    double pageHeight() const; // twips

    // Discards the previous document and starts an empty first page.
    void startDoc();
    // Pages are final; when an export file is set the flow is written there.
    void endDoc();
    bool docOpen() const { return m_open; }

    // Font of what is printed next.
    void setFontName(const QString &name) { m_font.family = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool bold) { m_font.bold = bold; }
    void setFontItalic(bool italic) { m_font.italic = italic; }
    void setFontUnderline(bool underline) { m_font.underline = underline; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    const Font &font() const { return m_font; }

    void setMarginLeft(const Measure &m);
    void setMarginRight(const Measure &m) { m_marginRight = m.twips(); }
    void setMarginTop(const Measure &m);
    void setMarginBottom(const Measure &m) { m_marginBottom = m.twips(); }
    void setMarginHeader(const Measure &m) { m_marginHeader = m.twips(); }
    void setMarginFooter(const Measure &m) { m_marginFooter = m.twips(); }
    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight; }
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }
    double marginHeader() const { return m_marginHeader; }
    double marginFooter() const { return m_marginFooter; }

    // Where the next paragraph or table starts, from the page's top-left corner.
    void setCurrentX(const Measure &m)
    {
        m_x = m.twips();
        m_xSet = true;
    }
    void setCurrentY(const Measure &m)
    {
        m_y = m.twips();
        m_ySet = true;
    }
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }

    // Paragraph alignment; tables follow it unless a table alignment is set.
    void setTextAlign(Align align) { m_align = align; }
    void setTextAlign(int code) { m_align = alignFromCode(code); }
    void setTableAlign(Align align)
    {
        m_tableAlign = align;
        m_tableAlignSet = true;
    }
    Align textAlign() const { return m_align; }

    // Space before and after every paragraph printed from now on.
    void setSpaceBefore(const Measure &m) { m_spaceBefore = m.twips(); }
    void setSpaceAfter(const Measure &m) { m_spaceAfter = m.twips(); }

    // A paragraph at the current position, wrapped within the margins (the
    // first line from the current horizontal position when left-aligned),
    // continued on a new page at the bottom margin. CR LF or LF break lines;
    // the empty text prints an empty line.
    void paragraph(const QString &text);
    void newPage();

    // Tables: rows are collected between startTable and endTable, which lays
    // the table out at the current position, breaking across pages and
    // repeating the header row on every page. Each addTable call gives the
    // column format, the header and one body row (cells separated by "|",
    // lines inside a cell by CR LF); an empty body adds no row.
    void setTableBorder(TableBorder border) { m_tableBorder = border; }
    void setTableBorder(int code);
    void startTable();
    void addTable(const QString &format, const QString &header, const QString &body);
    // Row and column ranges: rows from 0 (the header), columns from 1; -1
    // for the last bound means "the same as the first", -1 for the first
    // means every row / column.
    void setTableCell(TableCell setting, const QVariant &value, int row1 = -1, int col1 = -1, int row2 = -1,
                      int col2 = -1);
    void endTable();
    bool tableOpen() const { return m_tableOpen; }

    // Drawing at page positions; it does not move the current position.
    void setPenWidth(const Measure &m) { m_penWidth = m.twips(); }
    void setPenColor(const QColor &color) { m_penColor = color; }
    void setBrushColor(const QColor &color) { m_brush = color; } // invalid: no fill
    void drawLine(const Measure &x1, const Measure &y1, const Measure &x2, const Measure &y2);
    void drawRectangle(const Measure &x1, const Measure &y1, const Measure &x2, const Measure &y2);
    // Text inside a box, wrapped to its width, aligned with the paragraph
    // alignment and centred vertically; framed draws the box outline.
    void textBox(const QString &text, const Measure &x, const Measure &y, const Measure &w, const Measure &h,
                 bool framed = false);

    double textWidth(const QString &text) const; // twips, in the current font
    int pageCount() const { return int(m_pages.size()); }

    // Drawing on a finished page: everything printed until endOverlay goes
    // onto page n (from 1), on top of it, without page breaks.
    void startOverlay(int page);
    void endOverlay();

    // Export of the next document built: the flow is written at endDoc.
    void resetExport();
    void setExportFormat(ExportFormat format) { m_exportFormat = format; }
    void setExportFile(const QString &path) { m_exportFile = path; }
    QString exportFile() const { return m_exportFile; }
    // Writes the flow to the export file now (endDoc does it by itself);
    // nothing when no file or format is set.
    void writeExport();
    // The last export failure ("" when none); the document itself stays.
    QString exportError() const { return m_exportError; }

    const QList<Page> &pages() const { return m_pages; }
    const QList<FlowItem> &flow() const { return m_flow; }
    const QList<TableData> &tables() const { return m_tables; }
    const TextMeasurer &measurer() const { return *m_measurer; }

    // Plain text of the body: paragraphs line by line, table rows with their
    // cells separated by tabs.
    QString text() const;

  private:
    Page &page();
    void ensurePage();
    double bottomLimit() const;
    double lineHeight(const Font &f) const;
    QStringList wrap(const QString &text, const Font &f, double width) const;
    void layoutTable(int index);
    void addText(const QRectF &rect, const QString &text, const Font &f, Align align, const QColor &color);
    FlowItem styledFlowItem(FlowItem::Kind kind, const QString &text) const;
    // A line or box in the current pen, on the page being drawn (or the
    // finished one being overlaid); `touchesPage` marks the page as used.
    void addShape(DrawItem::Kind kind, const QRectF &rect, const QColor &fill, bool touchesPage);

    std::shared_ptr<TextMeasurer> m_measurer;
    int m_paper = 9;
    Orientation m_orientation = Orientation::Portrait;
    bool m_open = false;
    Font m_font;
    QColor m_textColor = Qt::black;
    double m_marginLeft = 1440, m_marginRight = 1440, m_marginTop = 1440, m_marginBottom = 1440;
    double m_marginHeader = 720, m_marginFooter = 720;
    double m_x = 1440, m_y = 1440;
    bool m_pageTouched = false;          // something printed on the current page
    bool m_xSet = false, m_ySet = false; // position given since the page began
    Align m_align = Align::Left;
    Align m_tableAlign = Align::Left;
    bool m_tableAlignSet = false;
    double m_spaceBefore = 0, m_spaceAfter = 0;
    TableBorder m_tableBorder = TableBorder::All;
    bool m_tableOpen = false;
    TableData m_table;
    double m_penWidth = 15;
    QColor m_penColor = Qt::black;
    QColor m_brush;
    int m_overlayPage = 0; // 0: not in an overlay
    int m_currentPage = 0; // index into m_pages
    QList<Page> m_pages;
    QList<FlowItem> m_flow;
    QList<TableData> m_tables;
    ExportFormat m_exportFormat = ExportFormat::None;
    QString m_exportFile;
    QString m_exportError;
};

} // namespace print
