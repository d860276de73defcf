#pragma once
// The preview-and-print control of every print-preview window: it holds the
// page document a layout builds, shows it page by page at a zoom, prints it
// through the print dialog and gives its text for the clipboard.

#include "platform/print/Document.h"

#include <QAbstractScrollArea>
#include <functional>
#include <memory>

class QDialog;
class QPrinter;

namespace print
{

class PreviewWidget : public QAbstractScrollArea
{
    Q_OBJECT

  public:
    // Zoom modes by the control's codes.
    enum ZoomMode { Percentage = 0, Thumbnails = 1, TwoPages = 2, WholePage = 3, PageWidth = 4 };

    explicit PreviewWidget(QWidget *parent = nullptr, std::shared_ptr<TextMeasurer> measurer = {});
    ~PreviewWidget() override;

    Document &document() { return m_doc; }
    const Document &document() const { return m_doc; }
    // Replaces the document (a kept copy brought back) and shows it.
    void setDocument(const Document &doc);
    // Call after a layout has built the document: keeps the page shown
    // within the page count and redraws.
    void refresh();

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_mode; }
    void setZoom(double percent);
    double zoom() const { return m_zoom; }
    // Pixels per twip at the present zoom and size (for tests).
    double scale() const;

    int pageCount() const { return m_doc.pageCount(); }
    int previewPage() const { return m_page; } // from 1
    void setPreviewPage(int page);

    // Shows the print dialog (through `runner`, QDialog::exec when empty);
    // true when confirmed. With `allowPageRange` the dialog offers a page
    // range, read back with printFromPage/printToPage (0 when all pages).
    bool printDialog(bool allowPageRange, const std::function<int(QDialog &)> &runner = {});
    int printFromPage() const;
    int printToPage() const;
    // Prints the whole document, or pages `from` to `to`, on the printer
    // chosen in the dialog; false (with printError) when it cannot.
    bool printDoc();
    bool printDoc(int from, int to);
    QString printError() const { return m_printError; }
    QPrinter &printer();

    // Prints pages `from` to `to` on the printer. `progress` is told each
    // page before it prints (page, last page) and may cancel by returning false.
    static bool printTo(QPrinter &printer, const Document &doc, int from, int to, QString *error,
                        const std::function<bool(int page, int last)> &progress = {});

  signals:
    // The page on view changed by the user's hand: by keys or a click on a
    // thumbnail, and by scrolling past the end of a page.
    void previewPageChanged(int page);
    void previewPageScrolled(int page);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    QSizeF pageSizePx() const;
    QList<QRectF> pageRects() const; // content coordinates, with the pages shown
    int primaMostrata() const;       // the first page on view (from 1)
    void updateScrollBars();
    void goToPage(int page, bool scrolled);

    Document m_doc;
    ZoomMode m_mode = PageWidth;
    double m_zoom = 100;
    int m_page = 1;
    std::unique_ptr<QPrinter> m_printer;
    QString m_printError;
};

} // namespace print
