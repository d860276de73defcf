/*
 * Drives print::Document the way a report does and checks what comes out of it. A document is set
 * up, filled with paragraphs and tables, closed with endDoc, and may then get overlays on its
 * finished pages. The results are read back from the draw items of the pages, from the table data,
 * from the plain text or from golden files. Positions are in twips, 1440 to the inch, and
 * comparisons allow 0.01 for rounding.
 */
#include "platform/print/Document.h"
#include "Golden.h"
#include "platform/print/TextWriter.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace print;

namespace
{

Document fixedDoc()
{
    return Document(fixedMeasurer());
}

// The body rows of a table as laid out, page by page: (page, row, repeated header).
struct Placed {
    // Counted from 1, as startOverlay counts pages, while pages() is indexed from 0.
    int page;
    int row;
    bool repeated;
    QRectF rect;
};

// Collects the RowMark items in page order, so tests can find a row by its index in the list. A
// heading that is repeated on a later page appears again as row 0.
QList<Placed> rowsOf(const Document &doc, int table)
{
    QList<Placed> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const DrawItem &it : doc.pages()[p].items)
            if (it.kind == DrawItem::RowMark && it.table == table)
                out.append({p + 1, it.row, it.repeatedHeader, it.rect});
    return out;
}

// A page set-up as the case reports make it: A4 portrait, 15/15/20/20 mm.
void caseSetup(Document &doc)
{
    doc.setPaperSize(9);
    doc.setOrientation(Orientation::Portrait);
    doc.startDoc();
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(10);
    doc.setMarginLeft("15mm");
    doc.setMarginRight("15mm");
    doc.setMarginTop("20mm");
    doc.setMarginBottom("20mm");
    doc.setMarginHeader("12.5mm");
    doc.setMarginFooter("12.5mm");
    // The flow starts 5 mm below the top margin on the first page, while later pages start at the
    // margin itself, 20 mm. The row and line counts of the pagination tests depend on this
    // difference.
    doc.setCurrentY("25mm");
    doc.setCurrentX("15mm");
}

} // namespace

TEST(Measure, ReadsTheUnitsTheLayoutsWrite)
{
    // A bare number is already twips, a comma works as the decimal point, and blanks and capitals
    // in the unit are accepted. For example 2,5 cm is 2.5 / 2.54 * 1440 = 1417.32.
    struct Case {
        const char *text;
        double twips;
    } cases[] = {
        {"15mm", 850.39}, {"0.75cm", 425.20}, {"28.45cm", 16129.13}, {"1in", 1440},       {"12pt", 240},
        {"567", 567},     {"2,5cm", 1417.32}, {" 7.5 mm ", 425.20},  {"190MM", 10771.65},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(Measure(c.text).twips(), c.twips, 0.01) << c.text;
    // No text, no number, an unknown unit, plain letters and two decimal points: parseMeasure
    // answers false, while the constructor throws for the same texts.
    for (const char *bad : {"", "mm", "15km", "abc", "1.2.3mm"}) {
        double t = 1;
        EXPECT_FALSE(parseMeasure(QString::fromUtf8(bad), &t)) << bad;
        EXPECT_THROW(Measure{bad}, std::invalid_argument) << bad;
    }
}

TEST(ColumnFormat, AlignmentSignAndWidthPerColumn)
{
    // The first sign of each column chooses the alignment and the width is kept in twips: 80 mm is
    // 4535.43. One unreadable width rejects the whole format.
    const QList<TableColumn> cols = parseColumnFormat(QStringLiteral("<+80mm|>+45mm|^+7.5mm|=+1cm"));
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[0].align, Align::Left);
    EXPECT_EQ(cols[1].align, Align::Right);
    EXPECT_EQ(cols[2].align, Align::Center);
    EXPECT_EQ(cols[3].align, Align::Justify);
    EXPECT_NEAR(cols[0].width, mmToTwips(80), 0.01);
    EXPECT_NEAR(cols[2].width, mmToTwips(7.5), 0.01);
    EXPECT_THROW(parseColumnFormat(QStringLiteral("<+80xx")), std::invalid_argument);
}

TEST(AlignmentCodes, AsTheControlNumbersThem)
{
    // Both 0 and 6 stand for left. The tests below pass the same codes to setTextAlign and to the
    // Align setting of table cells.
    EXPECT_EQ(alignFromCode(0), Align::Left);
    EXPECT_EQ(alignFromCode(6), Align::Left);
    EXPECT_EQ(alignFromCode(7), Align::Center);
    EXPECT_EQ(alignFromCode(8), Align::Right);
    EXPECT_EQ(alignFromCode(9), Align::Justify);
}

TEST(Colors, NumbersAreBlueGreenRed)
{
    // Red is the lowest byte of the number, the reverse of the usual RRGGBB order; a QColor passes
    // through unchanged.
    EXPECT_EQ(colorFromVariant(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromVariant(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorFromVariant(QColor(1, 2, 3)), QColor(1, 2, 3));
}

// A summary-like report: heading, centred title, a borderless amounts table,
// a ruled movements table long enough to run over two pages, and the page
// frame drawn as overlays.
TEST(DocumentGolden, SummaryLikeReport)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.setTextAlign(6);
    doc.paragraph(
        QStringLiteral("Numero: 12/2024\r\nPratica: Rossi Mario contro Bianchi S.p.A.\r\nCausale: --"));
    doc.setSpaceAfter("0mm");
    doc.paragraph(QString());
    doc.setFontName(QStringLiteral("Times New Roman"));
    doc.setFontSize(12);
    doc.setFontBold(true);
    doc.setTextAlign(7);
    doc.paragraph(QStringLiteral("SITUAZIONE CONTABILE"));
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(10);
    doc.setFontBold(false);
    doc.setTextAlign(6);

    doc.setTableBorder(0);
    doc.startTable();
    const QString fmt = QStringLiteral("<+80mm|>+45mm|>+45mm");
    // Rows added between startTable and endTable belong to one table, so the format and the
    // heading are given again with each row.
    doc.addTable(fmt, QStringLiteral("||"), QStringLiteral("Credito originario|€. 1.000,00|L. 1.936.270"));
    doc.addTable(fmt, QStringLiteral("||"), QStringLiteral("Interessi|€. 12,34|L. 23.893"));
    doc.addTable(fmt, QStringLiteral("||"), QStringLiteral("||"));
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("7mm"));
    doc.endTable();

    doc.setTableBorder(7);
    doc.startTable();
    const QString fmt2 = QStringLiteral(">+20mm|>+20mm|>+40mm|<+30mm|<+70mm");
    const QString hdr = QStringLiteral("Tasso|Data|Importo||Causale movimento");
    // For i = 12 the row reads 12,0000, 01-01-2020, €. -12,00 over L. -23232, an empty cell and
    // Pagamento 12. The month is i % 12 + 1, padded to two digits, so it stays between 01 and 12.
    for (int i = 1; i <= 24; ++i)
        doc.addTable(
            fmt2, hdr,
            QStringLiteral(
                "%1,0000|01-%2-2020|€. -%1,00\r\nL. -%3||Pagamento %1\r\n(con imputazione al capitale)")
                .arg(i)
                .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                .arg(i * 1936));
    // Row 0 centres the heading only. The height below names no row and applies to the whole
    // table; both must come before endTable, while the table is open.
    doc.setTableCell(TableCell::Align, 7, 0);
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("10mm"));
    doc.endTable();
    doc.endDoc();

    doc.setFontSize(10);
    // The number of pages is known only once endDoc has closed the flow, so the page frame is
    // added afterwards.
    const int n = doc.pageCount();
    for (int p = 1; p <= n; ++p) {
        doc.startOverlay(p);
        doc.setTextAlign(Align::Left);
        doc.setFontBold(true);
        doc.setCurrentX(doc.marginLeft());
        // This line is above the top margin and the one at 28.45 cm is below the bottom margin,
        // which ends the flow at 277 mm. Only an overlay can write there without a page break.
        doc.setCurrentY("0.75cm");
        doc.paragraph(QStringLiteral("Vestro Zuzovirez v1.0.0"));
        doc.setFontBold(false);
        doc.setCurrentX(doc.marginLeft());
        doc.setCurrentY("28.45cm");
        doc.paragraph(QStringLiteral(" - "));
        doc.endOverlay();
    }

    // The first golden file holds the drawn pages, the second the text of the flow, which leaves
    // the overlays out.
    EXPECT_TRUE(matchesGolden(QStringLiteral("print/riepilogo.txt"), dumpPages(doc)));
    EXPECT_TRUE(matchesGolden(QStringLiteral("print/riepilogo-testo.txt"), doc.text()));
}

TEST(DocumentPagination, LongTableBreaksAndRepeatsItsHeader)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.startTable();
    for (int i = 1; i <= 60; ++i)
        doc.addTable(QStringLiteral("<+50mm|>+50mm"), QStringLiteral("Data|Importo"),
                     QStringLiteral("riga %1|%1,00").arg(i));
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("10mm"));
    doc.endTable();
    doc.endDoc();

    // 10 mm rows from 25 mm down to 277 mm: the header and 24 rows on the
    // first page (25 + 25 * 10 = 275), header and 24 rows on the second
    // (20 + 25 * 10 = 270), the last 12 on the third.
    ASSERT_EQ(doc.pageCount(), 3);
    const QList<Placed> rows = rowsOf(doc, 0);
    // Counts through the body rows across the pages, so a row lost, doubled or out of order at a
    // page break fails the comparison. After row 60 it stands at 61.
    int expected = 1;
    int headersSeen = 0;
    for (const Placed &p : rows) {
        EXPECT_LE(p.rect.bottom(), doc.pageHeight() - doc.marginBottom() + 0.01) << "row " << p.row;
        if (p.row == 0) {
            ++headersSeen;
            EXPECT_EQ(p.repeated, p.page > 1);
            EXPECT_NEAR(p.rect.top(), p.page == 1 ? mmToTwips(25) : doc.marginTop(), 0.01);
            continue;
        }
        EXPECT_EQ(p.row, expected++);
    }
    EXPECT_EQ(expected, 61);
    EXPECT_EQ(headersSeen, 3);
    // Indexes 0 to 24 are the heading and the 24 rows of page 1, so 25 is the first mark of page
    // 2.
    EXPECT_EQ(rows[25].row, 0) << "page 2 starts with the header";
    EXPECT_EQ(rows[25].page, 2);
}

TEST(DocumentPagination, TableWithoutHeaderAndRowTallerThanAPage)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.startTable();
    doc.addTable(QStringLiteral("<+50mm"), QStringLiteral(""), QStringLiteral("alta"));
    doc.addTable(QStringLiteral("<+50mm"), QStringLiteral(""), QStringLiteral("dopo"));
    // The last argument limits the height to row 1. At 400 mm no A4 page can hold it, so moving it
    // to a new page would not help: it stays on page 1 and the next row goes to page 2.
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("400mm"), 1);
    doc.endTable();
    doc.endDoc();
    const QList<Placed> rows = rowsOf(doc, 0);
    ASSERT_EQ(rows.size(), 2) << "no header row when every header cell is empty";
    EXPECT_EQ(rows[0].page, 1);
    EXPECT_EQ(rows[1].page, 2);
    EXPECT_EQ(doc.pageCount(), 2);
}

TEST(DocumentPagination, ParagraphsContinueOnANewPageAtTheTopMargin)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    // From 25 mm to 277 mm there are 14286 twips, room for 59 lines of 240; the other 21 go on the
    // second page.
    for (int i = 0; i < 80; ++i)
        doc.paragraph(QStringLiteral("riga %1").arg(i));
    doc.endDoc();
    // Lines of 10 pt are 240 twips high with the fixed measurer.
    ASSERT_EQ(doc.pageCount(), 2);
    const DrawItem &first2 = doc.pages()[1].items.first();
    EXPECT_NEAR(first2.rect.top(), doc.marginTop(), 0.01);
    for (const Page &p : doc.pages())
        for (const DrawItem &it : p.items)
            EXPECT_LE(it.rect.bottom(), doc.pageHeight() - doc.marginBottom() + 0.01);
}

TEST(DocumentPagination, NewPageIsAFlowBreakAndResetsThePosition)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.paragraph(QStringLiteral("uno"));
    doc.newPage();
    doc.paragraph(QStringLiteral("due"));
    doc.endDoc();
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_NEAR(doc.pages()[1].items.first().rect.top(), doc.marginTop(), 0.01);
    // The page break shows in the text as an empty line between the two paragraphs.
    EXPECT_EQ(doc.text(), QStringLiteral("uno\n\ndue\n"));
}

TEST(DocumentParagraphs, WrapsWithinTheMarginsAndEmptyTextIsALine)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    const double y0 = doc.currentY();
    doc.paragraph(QString());
    EXPECT_NEAR(doc.currentY() - y0, 240, 0.01);
    // 180 mm between the margins hold 102 characters of 100 twips (10 pt):
    // a word longer than the line is cut, words wrap at blanks.
    doc.paragraph(QString(130, QLatin1Char('x')));
    doc.paragraph(QStringLiteral("parola ").repeated(20).trimmed());
    doc.endDoc();
    const QList<DrawItem> &items = doc.pages()[0].items;
    // The empty paragraph is an item of its own, the 130 letters make lines of 102 and 28, and the
    // 20 words make two lines.
    ASSERT_EQ(items.size(), 1 + 2 + 2);
    for (const DrawItem &it : items)
        EXPECT_LE(doc.measurer().width(it.text, it.font), mmToTwips(180) + 0.01) << it.text.toStdString();
    EXPECT_EQ(items[1].text.size(), 102);
    // Fourteen words with their blanks take 97 characters; a fifteenth would make 104, over the
    // 102 that fit.
    EXPECT_EQ(items[3].text, QStringLiteral("parola ").repeated(14).trimmed());
}

TEST(DocumentParagraphs, SpaceBeforeAndAfterStayUntilChanged)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.setSpaceBefore("10mm");
    doc.setSpaceAfter("5mm");
    const double y0 = doc.currentY();
    doc.paragraph(QStringLiteral("a"));
    doc.paragraph(QStringLiteral("b"));
    // Each paragraph takes 10 mm before, 5 mm after and one line of 240 twips. The two spaces
    // between the paragraphs add up instead of merging.
    EXPECT_NEAR(doc.currentY() - y0, 2 * (mmToTwips(15) + 240), 0.01);
}

TEST(DocumentTables, CellSettingsSpansAndEmptyBody)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    // Cell settings apply to the open table, so a call before startTable throws.
    EXPECT_THROW(doc.setTableCell(TableCell::RowHeight, QStringLiteral("5mm")), std::logic_error);
    doc.startTable();
    doc.addTable(QStringLiteral("<+20mm|<+20mm|<+20mm"), QStringLiteral("A|B|C"), QString());
    doc.endTable();
    doc.startTable();
    doc.addTable(QStringLiteral("<+20mm|<+20mm|<+20mm"), QStringLiteral(""),
                 QStringLiteral("x|una descrizione|"));
    // Rows and columns count from 1 here, with row 0 for the heading. The stored styles keep the
    // row number but index columns from 0, so row 1, column 2 is styles[1][1].
    doc.setTableCell(TableCell::ColSpan, 2, 1, 2);
    doc.setTableCell(TableCell::Align, 8, 1, 2);
    doc.setTableCell(TableCell::FontBold, true, 1);
    doc.setTableCell(TableCell::BackColor, 0x00FFFF, 1, 1);
    doc.setTableCell(static_cast<TableCell>(41), 2, 1, 1); // a setting this document does not draw
    doc.endTable();
    doc.endDoc();

    EXPECT_EQ(rowsOf(doc, 0).size(), 1) << "an empty body adds no row: header only";
    const TableData &t = doc.tables()[1];
    EXPECT_EQ(t.styles[1][1].span, 2);
    EXPECT_EQ(t.styles[1][1].align, Align::Right);
    QList<DrawItem> cells;
    bool yellow = false;
    for (const DrawItem &it : doc.pages()[0].items) {
        if (it.table == 1 && it.kind == DrawItem::Text)
            cells.append(it);
        if (it.table == 1 && it.kind == DrawItem::Rect && it.fill == QColor(255, 255, 0))
            yellow = true;
    }
    ASSERT_EQ(cells.size(), 2) << "the spanned-over cell is not drawn";
    // The cell spans two columns of 20 mm, and its text area is 120 twips narrower than the 40 mm
    // they make together.
    EXPECT_NEAR(cells[1].rect.width(), mmToTwips(40) - 120, 0.01);
    EXPECT_EQ(cells[1].align, Align::Right);
    EXPECT_TRUE(cells[1].font.bold);
    EXPECT_TRUE(yellow);
}

TEST(DocumentTables, CentredTableSitsBetweenTheMargins)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.setTextAlign(7);
    doc.startTable();
    doc.addTable(QStringLiteral("^+100mm"), QString(), QStringLiteral("x"));
    doc.endTable();
    // Read without endDoc: the rows are already laid out when endTable returns.
    const QList<Placed> rows = rowsOf(doc, 0);
    ASSERT_EQ(rows.size(), 1);
    // The margins leave 180 mm, so a table of 100 mm has 40 mm free on each side; with the left
    // margin of 15 mm it starts at 55 mm.
    EXPECT_NEAR(rows[0].rect.left(), mmToTwips(55), 0.01);
}

TEST(DocumentOverlays, DrawnOnFinishedPagesAndLeftOutOfTheFlow)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.paragraph(QStringLiteral("corpo"));
    doc.endDoc();
    // Overlay pages count from 1, and a page past the last one throws instead of being added.
    EXPECT_THROW(doc.startOverlay(2), std::out_of_range);
    doc.startOverlay(1);
    doc.setCurrentX(mmToTwips(150));
    doc.setCurrentY("28.45cm");
    doc.paragraph(QStringLiteral("Pagina 1 di 1"));
    doc.endOverlay();
    EXPECT_EQ(doc.pageCount(), 1);
    const DrawItem &label = doc.pages()[0].items.last();
    EXPECT_TRUE(label.overlay);
    EXPECT_NEAR(label.rect.left(), mmToTwips(150), 0.01);
    EXPECT_NEAR(label.rect.top(), mmToTwips(284.5), 0.01) << "below the bottom margin, no page break";
    EXPECT_EQ(doc.text(), QStringLiteral("corpo\n"));
}

TEST(DocumentExport, WrittenAtTheEndOfTheDocumentOnly)
{
    TempDir dir;
    Document doc = fixedDoc();
    // Format and path are set before startDoc, which caseSetup calls, and the path is cleared only
    // after endDoc has written the file.
    doc.setExportFormat(ExportFormat::Rtf);
    doc.setExportFile(dir.file(QStringLiteral("a.rtf")));
    caseSetup(doc);
    doc.paragraph(QStringLiteral("corpo"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a.rtf"))));
    doc.endDoc();
    doc.setExportFile(QString());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("a.rtf"))));
    EXPECT_TRUE(doc.exportError().isEmpty());

    // A folder that does not exist: the document stays, the failure is told.
    doc.setExportFile(dir.file(QStringLiteral("manca/b.rtf")));
    caseSetup(doc);
    doc.paragraph(QStringLiteral("corpo"));
    doc.endDoc();
    // endDoc does not throw when the file cannot be written; the caller has to ask exportError.
    EXPECT_FALSE(doc.exportError().isEmpty());
    // Starting again on the same object replaces the earlier document, so its page is not counted.
    EXPECT_EQ(doc.pageCount(), 1);

    // An empty export file writes nothing.
    doc.resetExport();
    doc.setExportFormat(ExportFormat::Rtf);
    caseSetup(doc);
    doc.endDoc();
    // The message of the failed export before this one is gone too.
    EXPECT_TRUE(doc.exportError().isEmpty());
}

TEST(DocumentText, TablesAsTabSeparatedRows)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.paragraph(QStringLiteral("Titolo"));
    doc.startTable();
    doc.addTable(QStringLiteral("<+20mm|<+20mm|<+20mm"), QStringLiteral("A|B|C"),
                 QStringLiteral("1|due\r\nrighe"));
    doc.endTable();
    doc.textBox(QStringLiteral("casella"), "10mm", "200mm", "20mm", "5mm", true);
    doc.endDoc();
    // A line break inside a cell becomes a blank, so each table row stays on one line. The body
    // gives two cells for three columns, and the missing one still leaves its tab at the end. The
    // text box follows in the order it was added, although it has a fixed position.
    EXPECT_EQ(doc.text(), QStringLiteral("Titolo\nA\tB\tC\n1\tdue righe\t\ncasella\n"));
}

TEST(DocumentParagraphs, JustifiedLinesAreTheWrappedOnes)
{
    Document doc = fixedDoc();
    caseSetup(doc);
    doc.setTextAlign(9);
    doc.paragraph(QStringLiteral("parola ").repeated(20).trimmed() + QStringLiteral("\r\nbreve"));
    const QList<DrawItem> &items = doc.pages()[0].items;
    ASSERT_EQ(items.size(), 3);
    // fullLine marks a line that was ended by wrapping: the first 14 words. The other 6 end at the
    // line break and "breve" ends the text, so neither is marked.
    EXPECT_TRUE(items[0].fullLine);
    EXPECT_FALSE(items[1].fullLine) << "the last line before a break stays as it is";
    EXPECT_FALSE(items[2].fullLine);
    EXPECT_EQ(items[0].align, Align::Justify);
}
