/*
 * Drives the print preview widget as a user would, with keys, clicks, wheel turns and dialog
 * answers, and checks the page shown, the scale, the signals and the PDF files printed. Most tests
 * fill the widget's own document and call refresh() before looking at it. Two others paint a page
 * straight into an image and count dark pixels where text must or must not stand.
 */
#include "platform/print/PreviewWidget.h"
#include "platform/print/Render.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace print;

namespace
{

// Breaks before each page but the first, so 3 pages take two newPage() calls and no blank page
// trails at the end.
void build(Document &doc, int pages)
{
    doc.startDoc();
    doc.setMarginTop("20mm");
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            doc.newPage();
        doc.setFontSize(14);
        doc.paragraph(QStringLiteral("Pagina di prova %1").arg(p));
    }
    doc.endDoc();
}

// Black text falls under the threshold of 100; white paper (255) and the Qt::gray background
// (about 160) do not.
int darkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++n;
    return n;
}

// Counts the page objects in the raw bytes of the PDF, or gives -1 when the file cannot be opened.
// The final [^s] leaves out the "/Type /Pages" node of the page tree, which would add one to the
// count.
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(data).count(page));
}

} // namespace

TEST(PreviewWidget, PageCountNavigationAndNotifications)
{
    PreviewWidget vp(nullptr, fixedMeasurer());
    vp.resize(800, 600);
    build(vp.document(), 3);
    vp.refresh();
    vp.show();
    EXPECT_EQ(vp.pageCount(), 3);
    EXPECT_EQ(vp.previewPage(), 1);
    // Numbers out of range are brought to the nearest page: 9 becomes 3 and 0 becomes 1.
    vp.setPreviewPage(9);
    EXPECT_EQ(vp.previewPage(), 3);
    vp.setPreviewPage(0);
    EXPECT_EQ(vp.previewPage(), 1);

    // The spy starts after the calls above, so it counts only the keys: 1 to 2, then 2 to 3. The
    // last PageDown changes nothing and must send no signal.
    QSignalSpy changed(&vp, &PreviewWidget::previewPageChanged);
    QTest::keyClick(&vp, Qt::Key_PageDown);
    EXPECT_EQ(vp.previewPage(), 2);
    QTest::keyClick(&vp, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(vp.previewPage(), 3);
    QTest::keyClick(&vp, Qt::Key_PageDown); // already on the last page: nothing
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].toInt(), 3);

    // A shorter document rebuilt into the control keeps the page in range.
    build(vp.document(), 1);
    // The widget still stood on page 3; refresh() has to bring it back to the only page left.
    vp.refresh();
    EXPECT_EQ(vp.previewPage(), 1);
}

TEST(PreviewWidget, ZoomModesScaleThePage)
{
    PreviewWidget vp(nullptr, fixedMeasurer());
    vp.resize(900, 700);
    build(vp.document(), 4);
    vp.refresh();
    vp.show();
    const double pw = vp.document().pageWidth(), ph = vp.document().pageHeight();

    vp.setZoomMode(PreviewWidget::Percentage);
    vp.setZoom(100);
    const double s100 = vp.scale();
    // Page sizes are in twips, 1440 to the inch, so at 100% and 96 dpi a twip is 96 / 1440, about
    // 0.067 pixels.
    EXPECT_NEAR(s100, vp.logicalDpiX() / 1440.0, 1e-9);
    vp.setZoom(25);
    EXPECT_NEAR(vp.scale(), s100 / 4, 1e-9);

    vp.setZoomMode(PreviewWidget::PageWidth);
    EXPECT_LE(pw * vp.scale(), vp.viewport()->width());
    // Fitting is not enough, since a tiny page would fit too: fewer than 40 pixels may stay
    // unused.
    EXPECT_GT(pw * vp.scale(), vp.viewport()->width() - 40);

    vp.setZoomMode(PreviewWidget::WholePage);
    EXPECT_LE(ph * vp.scale(), vp.viewport()->height());
    EXPECT_LE(pw * vp.scale(), vp.viewport()->width());

    vp.setZoomMode(PreviewWidget::TwoPages);
    EXPECT_LE(2 * pw * vp.scale(), vp.viewport()->width());
    // On the last page the two pages on view are the last two: each page casts its
    // shadow on its right edge, so a page stands in each half of the view.
    vp.setPreviewPage(4);
    {
        const QImage img = vp.viewport()->grab().toImage();
        const int y = img.height() / 3;
        // Counts pixels of exactly the shadow's colour on one row, from x0 up to but not including
        // x1. The row lies a third of the way down.
        auto ombre = [&](int x0, int x1) {
            int n = 0;
            for (int x = x0; x < x1; ++x)
                n += img.pixel(x, y) == qRgb(60, 60, 60);
            return n;
        };
        EXPECT_GT(ombre(0, img.width() / 2), 0);
        EXPECT_GT(ombre(img.width() / 2, img.width()), 0);
    }

    // Thumbnails: a click on the third page shows it.
    vp.setZoomMode(PreviewWidget::Thumbnails);
    QSignalSpy changed(&vp, &PreviewWidget::previewPageChanged);
    const double s = vp.scale();
    // Thumbnails start 12 pixels in and stand 12 pixels apart. With thumbnails 100 pixels wide,
    // the middle of the third is at 12 + 2 * 112 + 50 = 286. The sum holds only while the first
    // three share the top row.
    const QPoint third(int(12 + 2 * (pw * s + 12) + pw * s / 2), int(12 + ph * s / 2));
    QTest::mouseClick(vp.viewport(), Qt::LeftButton, {}, third);
    // The page was 4 before the click, so going to 3 is a real change and gives one signal.
    EXPECT_EQ(vp.previewPage(), 3);
    EXPECT_EQ(changed.size(), 1);
}

TEST(PreviewWidget, PaintsThePageText)
{
    Document doc; // real fonts
    build(doc, 1);
    // A4 at 72 dots an inch, one pixel to a point: the 20 mm margin ends near row 57, inside the
    // strip of rows 50 to 89 examined below.
    QImage img(595, 842, QImage::Format_RGB32);
    img.fill(Qt::gray);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&img);
        paintPage(p, doc, 0, QRectF(0, 0, 595, 842));
    }
    EXPECT_EQ(qGray(img.pixel(590, 830)), 255) << "white paper";
    // The text stands in the top-left area of the page, below the 20 mm margin.
    EXPECT_GT(darkPixels(img.copy(0, 50, 300, 40)), 20);
    EXPECT_EQ(darkPixels(img.copy(0, 300, 595, 500)), 0);
}

TEST(PreviewWidget, PrintsAllPagesOrARange)
{
    TempDir dir;
    PreviewWidget vp(nullptr, fixedMeasurer());
    build(vp.document(), 3);
    vp.refresh();

    const QString all = dir.file(QStringLiteral("tutto.pdf"));
    // This is a reference to the widget's own printer, so the format and file name set here are
    // the ones printDoc() uses. A new name is needed before the second job, or it would write over
    // the first file.
    QPrinter &printer = vp.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(all);
    ASSERT_TRUE(vp.printDoc()) << vp.printError().toStdString();
    EXPECT_EQ(pdfPages(all), 3);

    const QString range = dir.file(QStringLiteral("intervallo.pdf"));
    printer.setOutputFileName(range);
    // Both ends of the range are printed: 2 to 3 makes two pages.
    ASSERT_TRUE(vp.printDoc(2, 3));
    EXPECT_EQ(pdfPages(range), 2);
}

TEST(PreviewWidget, PrintDialogReportsTheChosenRange)
{
    PreviewWidget vp(nullptr, fixedMeasurer());
    build(vp.document(), 5);
    vp.refresh();
    // The function passed in answers in place of a user, and its return value counts as the
    // dialog's result, so the test never waits for input.
    EXPECT_FALSE(vp.printDialog(true, [](QDialog &) { return int(QDialog::Rejected); }));
    EXPECT_TRUE(vp.printDialog(true, [](QDialog &d) {
        auto &pd = static_cast<QPrintDialog &>(d);
        EXPECT_TRUE(pd.testOption(QAbstractPrintDialog::PrintPageRange));
        pd.printer()->setPrintRange(QPrinter::PageRange);
        // The range is set on the dialog's printer, as the user's choice would be, and must come
        // back through printFromPage() and printToPage().
        pd.printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(vp.printFromPage(), 2);
    EXPECT_EQ(vp.printToPage(), 3);
    EXPECT_TRUE(vp.printDialog(false, [](QDialog &d) {
        EXPECT_FALSE(static_cast<QPrintDialog &>(d).testOption(QAbstractPrintDialog::PrintPageRange));
        return int(QDialog::Accepted);
    }));
    // Zero stands for no range. The 2 to 3 accepted before must not carry over to a dialog that
    // offers no range.
    EXPECT_EQ(vp.printFromPage(), 0) << "whole document";
}

TEST(PreviewWidget, PrintingStopsWhenCancelled)
{
    TempDir dir;
    Document doc(fixedMeasurer());
    build(doc, 3);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file(QStringLiteral("annullata.pdf")));
    QList<int> viste;
    QString errore;
    // The function is asked before each page, and false stops the job there: it sees 1 and 2,
    // refuses 2, and is never asked about 3. Cancelling is not an error, so the result stays true
    // and the message empty.
    EXPECT_TRUE(PreviewWidget::printTo(printer, doc, 1, 3, &errore, [&](int pagina, int ultima) {
        viste.append(pagina);
        EXPECT_EQ(ultima, 3);
        return pagina < 2; // "Annulla" pressed while page 2 is about to print
    }));
    EXPECT_EQ(viste, (QList<int>{1, 2}));
    EXPECT_TRUE(errore.isEmpty());
}

TEST(PreviewWidget, ScrollingPastThePageEndTurnsIt)
{
    PreviewWidget vp(nullptr, fixedMeasurer());
    vp.resize(600, 400);
    build(vp.document(), 2);
    vp.refresh();
    vp.show();
    QSignalSpy scrolled(&vp, &PreviewWidget::previewPageScrolled);
    auto wheel = [&](int dy) {
        // The pixel delta is left empty and only the angle is given, as a plain mouse wheel does;
        // 120 is one notch. sendEvent() delivers at once, so the page can be checked right after
        // each turn.
        QWheelEvent e(QPointF(100, 100), vp.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp.viewport(), &e);
    };
    // At page width the page is taller than the view: the first turns scroll it.
    for (int i = 0; i < 200 && vp.previewPage() == 1; ++i)
        wheel(-120);
    EXPECT_EQ(vp.previewPage(), 2);
    ASSERT_EQ(scrolled.size(), 1);
    EXPECT_EQ(scrolled[0][0].toInt(), 2);
    for (int i = 0; i < 200; ++i)
        wheel(-120); // the last page stays
    EXPECT_EQ(vp.previewPage(), 2);
    // The loop stops at the very turn that changes the page, so the scroll bar is still where the
    // change put it when it is checked below.
    for (int i = 0; i < 200 && vp.previewPage() == 2; ++i)
        wheel(120);
    EXPECT_EQ(vp.previewPage(), 1) << "at the top of a page, scrolling up goes back";
    EXPECT_EQ(vp.verticalScrollBar()->value(), vp.verticalScrollBar()->maximum())
        << "to the end of the page before";
}

TEST(PreviewWidget, JustifiedLinesReachTheRightMargin)
{
    Document doc; // real fonts
    doc.startDoc();
    doc.setMarginLeft("20mm");
    doc.setMarginRight("20mm");
    doc.setTextAlign(Align::Justify);
    doc.setFontSize(12);
    // The text is doubled so that it wraps, which gives a full first line to justify. The short
    // word after the line break makes a last line that must keep its natural width.
    doc.paragraph(QStringLiteral("Il saldo complessivo alla data indicata comprende capitale interessi e "
                                 "rivalutazione monetaria calcolati secondo i criteri esposti nel prospetto")
                      .repeated(2) +
                  QStringLiteral("\r\nfine"));
    doc.endDoc();
    ASSERT_GE(doc.pages()[0].items.size(), 2);
    const DrawItem first = doc.pages()[0].items[0];
    const DrawItem last = doc.pages()[0].items.last();
    ASSERT_TRUE(first.fullLine);
    // A4 at 4 pixels a millimetre: the right margin stands at 190 mm = 760 px.
    QImage img(840, 1188, QImage::Format_RGB32);
    {
        QPainter p(&img);
        paintPage(p, doc, 0, QRectF(0, 0, 840, 1188));
    }
    const int y1 = int(twipsToMm(first.rect.top()) * 4), h1 = int(twipsToMm(first.rect.height()) * 4);
    const int y2 = int(twipsToMm(last.rect.top()) * 4), h2 = int(twipsToMm(last.rect.height()) * 4);
    // The strip covers columns 740 to 759, the last 5 mm before the margin. Only a line stretched
    // to the margin puts ink there; "fine" starts at 20 mm, column 80, and ends long before.
    EXPECT_GT(darkPixels(img.copy(740, y1, 20, h1)), 5) << "the first line is spread to the margin";
    EXPECT_EQ(darkPixels(img.copy(740, y2, 20, h2)), 0) << "the last line is not";
}
