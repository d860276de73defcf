/*
 * Shows a laid-out document in a scroll area and sends it to a printer, with one page painter
 * serving both. Screen geometry starts from scale(), which gives pixels per twip for the zoom
 * mode; pageRects() places the visible pages with it, and painting, scroll ranges and thumbnail
 * clicks all read those rectangles, so they agree. User input goes through goToPage(), which
 * signals the change, while setPreviewPage() moves silently. Printing keeps one printer object
 * between the dialog and the print job, so the dialog has to come first for its choices to count.
 */
#include "platform/print/PreviewWidget.h"

#include "platform/print/Render.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace print
{

namespace
{
constexpr double Gap = 12; // pixels around and between pages
constexpr double ThumbWidth = 150;
} // namespace

PreviewWidget::PreviewWidget(QWidget *parent, std::shared_ptr<TextMeasurer> measurer)
    : QAbstractScrollArea(parent), m_doc(std::move(measurer))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(pal);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

// Defaulted here, where QPrinter is a complete type: the header just forward-declares it, and
// unique_ptr needs the full type to delete it.
PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::setDocument(const Document &doc)
{
    m_doc = doc;
    refresh();
}

void PreviewWidget::refresh()
{
    // An empty document still leaves page 1 as the current one. If a rebuild shrinks the document
    // from 8 pages to 3 while page 8 is on view, page 3 is shown.
    m_page = std::clamp(m_page, 1, std::max(1, pageCount()));
    updateScrollBars();
    viewport()->update();
}

void PreviewWidget::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    updateScrollBars();
    viewport()->update();
}

void PreviewWidget::setZoom(double percent)
{
    // The percentage is stored in any mode but takes effect in Percentage mode alone; this call
    // doesn't switch to it.
    m_zoom = std::clamp(percent, 5.0, 800.0);
    updateScrollBars();
    viewport()->update();
}

double PreviewWidget::scale() const
{
    const double pw = m_doc.pageWidth(), ph = m_doc.pageHeight();
    // The floor of 10 pixels keeps the scale positive when the viewport is smaller than its own
    // gaps.
    const double w = std::max(viewport()->width() - 2 * Gap, 10.0);
    const double h = std::max(viewport()->height() - 2 * Gap, 10.0);
    switch (m_mode) {
    case Percentage:
        // At 100% and 96 dpi this is 96 / 1440, about 0.067 pixels per twip, so a page 11906 twips
        // wide takes about 794 pixels.
        return m_zoom / 100.0 * logicalDpiX() / TwipsPerInch;
    case PageWidth:
        return w / pw;
    case WholePage:
        return std::min(w / pw, h / ph);
    case TwoPages:
        // The gap between the two pages comes off before halving; the outer gaps are already out
        // of w.
        return std::min((w - Gap) / 2 / pw, h / ph);
    case Thumbnails:
        return ThumbWidth / pw;
    }
    return w / pw;
}

QSizeF PreviewWidget::pageSizePx() const
{
    const double s = scale();
    return QSizeF(m_doc.pageWidth() * s, m_doc.pageHeight() * s);
}

// Two pages side by side on the last page show it with the one before, not alone.
int PreviewWidget::primaMostrata() const
{
    // With 5 pages and page 5 current the pair starts at 4. A single page has none before it and
    // stays at 1.
    const int n = pageCount();
    return m_mode == TwoPages && m_page == n && n > 1 ? n - 1 : m_page;
}

QList<QRectF> PreviewWidget::pageRects() const
{
    QList<QRectF> rects;
    const QSizeF ps = pageSizePx();
    const int n = pageCount();
    if (n == 0)
        return rects;
    if (m_mode == Thumbnails) {
        // One gap is the left edge, then each thumbnail takes its width plus a gap: a viewport of
        // 660 pixels gives 648 / 162 = 4 per row. The sixth page (i = 5) then lands in the second
        // row, second column.
        const int perRow = std::max(1, int((viewport()->width() - Gap) / (ps.width() + Gap)));
        for (int i = 0; i < n; ++i)
            rects.append(QRectF(Gap + (i % perRow) * (ps.width() + Gap),
                                Gap + (i / perRow) * (ps.height() + Gap), ps.width(), ps.height()));
        return rects;
    }
    // The second page is dropped when the document has just one, so no rectangle stands for a page
    // that doesn't exist.
    const int shown = m_mode == TwoPages ? std::min(2, n - primaMostrata() + 1) : 1;
    const double total = shown * ps.width() + (shown - 1) * Gap;
    // Pages are centred, but never start left of the gap: a negative x would lie outside the
    // scroll range and could not be reached.
    const double x0 = std::max(Gap, (viewport()->width() - total) / 2);
    for (int i = 0; i < shown; ++i)
        rects.append(QRectF(x0 + i * (ps.width() + Gap), Gap, ps.width(), ps.height()));
    return rects;
}

void PreviewWidget::updateScrollBars()
{
    // Uniting with a null rectangle yields the other one, so the first page sets the bounds. With
    // no pages the bounds stay at zero and nothing needs scrolling in a viewport larger than the
    // gap.
    QRectF all;
    for (const QRectF &r : pageRects())
        all |= r;
    const int cw = int(std::ceil(all.right() + Gap));
    const int ch = int(std::ceil(all.bottom() + Gap));
    horizontalScrollBar()->setRange(0, std::max(0, cw - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, ch - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PreviewWidget::setPreviewPage(int page)
{
    if (pageCount() == 0)
        return;
    m_page = std::clamp(page, 1, pageCount());
    // A new page starts at its top. Thumbnails share one scrolled surface, so there the position
    // is kept.
    if (m_mode != Thumbnails)
        verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

// The single place that emits the page signals. A key or click that leaves the page as it was,
// such as Page Up on page 1, emits nothing; a scroll reports its page in either case.
void PreviewWidget::goToPage(int page, bool scrolled)
{
    const int before = m_page;
    setPreviewPage(page);
    if (m_page != before || scrolled) {
        if (scrolled)
            emit previewPageScrolled(m_page);
        else
            emit previewPageChanged(m_page);
    }
}

void PreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Page rectangles are in content coordinates, so the scroll offset is taken off once for the
    // whole painter.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QList<QRectF> rects = pageRects();
    for (int i = 0; i < rects.size(); ++i) {
        const int index = m_mode == Thumbnails ? i : primaMostrata() - 1 + i;
        // The shadow goes down first, 3 pixels right and below; the page then covers all but its
        // edge.
        painter.fillRect(rects[i].translated(3, 3), QColor(60, 60, 60));
        paintPage(painter, m_doc, index, rects[i]);
        if (m_mode == Thumbnails && index == m_page - 1) {
            painter.setPen(QPen(QColor(0, 90, 200), 3));
            painter.drawRect(rects[i].adjusted(-2, -2, 2, 2));
        }
    }
}

void PreviewWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Apart from Percentage and Thumbnails, the scale depends on the viewport's size, and the
    // ranges depend on it in all modes.
    updateScrollBars();
}

void PreviewWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        // Steps past either end are left to the clamp in setPreviewPage(): from page 4 of 5, two
        // pages on asks for 6 and gets 5.
        goToPage(m_page + (m_mode == TwoPages ? 2 : 1), false);
        return;
    case Qt::Key_PageUp:
        goToPage(m_page - (m_mode == TwoPages ? 2 : 1), false);
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            goToPage(1, false);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            goToPage(pageCount(), false);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PreviewWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_mode == Thumbnails && event->button() == Qt::LeftButton) {
        // The event is in viewport coordinates and the rectangles in content coordinates, so the
        // scroll offset is added back, the reverse of the shift in paintEvent().
        const QPointF p =
            event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QList<QRectF> rects = pageRects();
        for (int i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p)) {
                goToPage(i + 1, false);
                return;
            }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void PreviewWidget::wheelEvent(QWheelEvent *event)
{
    // Scrolling past the end of a page turns it, as on paper.
    QScrollBar *bar = verticalScrollBar();
    const int dy = event->angleDelta().y();
    // When the page fits the viewport, minimum and maximum are both 0, so each wheel event turns a
    // page at once in its direction.
    if (m_mode != Thumbnails && dy < 0 && bar->value() >= bar->maximum() && m_page < pageCount()) {
        goToPage(m_page + 1, true);
        event->accept();
        return;
    }
    if (m_mode != Thumbnails && dy > 0 && bar->value() <= bar->minimum() && m_page > 1) {
        goToPage(m_page - 1, true);
        // Going back lands at the foot of the previous page, where reading upwards continues. This
        // must follow goToPage(), which scrolls to the top and refreshes the maximum.
        bar->setValue(bar->maximum());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PreviewWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // The control's own zoom menu.
    QMenu menu(this);
    const QStringList names =
        QStringLiteral("Pagina intera|Larghezza pagina|Due pagine|Miniature").split(QLatin1Char('|'));
    // Parallel to the names above: both lists are read with the same index and must keep the same
    // order and length.
    const ZoomMode modes[] = {WholePage, PageWidth, TwoPages, Thumbnails};
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = menu.addAction(names[i]);
        a->setCheckable(true);
        a->setChecked(m_mode == modes[i]);
        connect(a, &QAction::triggered, this, [this, mode = modes[i]] { setZoomMode(mode); });
    }
    menu.exec(event->globalPos());
}

QPrinter &PreviewWidget::printer()
{
    // Created on first use and then kept, so that printDoc() prints with what printDialog() set.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool PreviewWidget::printDialog(bool allowPageRange, const std::function<int(QDialog &)> &runner)
{
    QPrinter &p = printer();
    // The printer outlives the dialog, so the range of an earlier job is cleared; otherwise
    // printFromPage() could still report it.
    p.setFromTo(0, 0);
    p.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&p, this);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
    if (allowPageRange) {
        options |= QAbstractPrintDialog::PrintPageRange;
        dialog.setMinMax(1, std::max(1, pageCount()));
    }
    dialog.setOptions(options);
    const int result = runner ? runner(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

// 0 means no range was chosen. Callers must test for it and call printDoc() without arguments,
// since printDoc(0, 0) is clamped to page 1 alone.
int PreviewWidget::printFromPage() const
{
    return m_printer && m_printer->printRange() == QPrinter::PageRange ? m_printer->fromPage() : 0;
}

int PreviewWidget::printToPage() const
{
    return m_printer && m_printer->printRange() == QPrinter::PageRange ? m_printer->toPage() : 0;
}

bool PreviewWidget::printDoc()
{
    return printDoc(1, pageCount());
}

bool PreviewWidget::printDoc(int from, int to)
{
    m_printError.clear();
    // The printing-progress window, with the control's own texts.
    QProgressDialog progresso(this);
    progresso.setWindowTitle(QStringLiteral("Stampa in corso..."));
    progresso.setCancelButtonText(QStringLiteral("Annulla"));
    progresso.setMinimumDuration(500);
    progresso.setWindowModality(Qt::WindowModal);
    QPrinter &p = printer();
    // The first %s takes the printer's name, the second its destination. When printing to a file
    // these are "PDF" and the file name.
    QString dove = QStringLiteral("sulla stampante %s su %s");
    const QString nome = p.outputFileName().isEmpty() ? p.printerName() : QStringLiteral("PDF");
    const QString porta = p.outputFileName().isEmpty() ? p.printerName() : p.outputFileName();
    dove.replace(dove.indexOf(QLatin1String("%s")), 2, nome);
    dove.replace(dove.indexOf(QLatin1String("%s")), 2, porta);
    const bool ok = printTo(p, m_doc, from, to, &m_printError, [&](int page, int last) {
        progresso.setRange(0, last);
        // The value counts pages finished, so the bar isn't full while the last page is still
        // printing. As the window is modal, setValue() also processes events, which lets a click
        // on cancel be seen.
        progresso.setValue(page - 1);
        progresso.setLabelText(
            QStringLiteral("Stampa di pagina %d di").replace(QStringLiteral("%d"), QString::number(page)) +
            QLatin1Char(' ') + QString::number(last) + QLatin1Char('\n') + dove);
        return !progresso.wasCanceled();
    });
    progresso.reset();
    return ok;
}

// An empty document and a cancelled job both return true: false is kept for printer failures.
bool PreviewWidget::printTo(QPrinter &printer, const Document &doc, int from, int to, QString *error,
                            const std::function<bool(int page, int last)> &progress)
{
    if (doc.pageCount() == 0)
        return true;
    from = std::clamp(from, 1, doc.pageCount());
    // The lower bound is the clamped `from`, so a reversed range such as 5 to 3 prints page 5
    // alone.
    to = std::clamp(to, from, doc.pageCount());
    // Puts the origin at the paper's corner instead of the printable area; the page document
    // counts its own margins from there.
    printer.setFullPage(true);
    // QPageLayout wants the portrait size plus an orientation, while a landscape document already
    // has its sides turned: 16838 by 11906 twips is handed over as 210 by 297 mm.
    const QPageSize size(
        QSizeF(twipsToMm(doc.orientation() == Orientation::Portrait ? doc.pageWidth() : doc.pageHeight()),
               twipsToMm(doc.orientation() == Orientation::Portrait ? doc.pageHeight() : doc.pageWidth())),
        QPageSize::Millimeter);
    printer.setPageLayout(QPageLayout(
        size, doc.orientation() == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("La stampante non è disponibile.");
        return false;
    }
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int p = from; p <= to; ++p) {
        // Asked before newPage(), so cancelling doesn't start another sheet.
        if (progress && !progress(p, to)) {
            printer.abort();
            painter.end();
            return true; // cancelled by the user: nothing to report
        }
        // begin() has already opened the first page, so a new one is requested from the second on.
        if (p > from && !printer.newPage()) {
            if (error)
                *error = QStringLiteral("Errore della stampante alla pagina %1.").arg(p);
            painter.end();
            return false;
        }
        paintPage(painter, doc, p - 1, QRectF(0, 0, paper.width(), paper.height()));
    }
    painter.end();
    // Checked after end(), since a failure may show up as late as when the job is closed.
    if (printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Errore della stampante.");
        return false;
    }
    return true;
}

} // namespace print
