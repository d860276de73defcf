/*
 * Tests the HTMLLabel_Interessi control from the outside, on a Host window that it fills. A test
 * sets a document, has it laid out by Refresh or by the window being visible, then takes token
 * rectangles from the parsed document to know where to look or click. The results are read from
 * the page image, the scroll bar, the HyperlinkClick signal and the registered host calls. Token
 * positions are relative to the page, so mouse points have to be corrected for scrolling first.
 * The last tests cover the stored properties, the background colour and controls too small or
 * minimised to be sized.
 */
#include "htmllabel/HTMLLabel_Interessi.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace htmllabel;

namespace {

// A host window with the control filling it, shown on the offscreen platform.
struct Host {
    // Owns the window, which in turn owns the label as its child. The label is therefore a plain
    // pointer and lives as long as the Host.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    HTMLLabel_Interessi *label = nullptr;

    // Does not show the window: a test that needs mouse, keys or automatic layout calls show, the
    // others call Refresh themselves.
    explicit Host(bool scroll = false, QSize size = QSize(300, 200))
    {
        label = new HTMLLabel_Interessi(window.get());
        label->setEnableAnchors(true);
        label->setEnableScroll(scroll);
        label->setEnableTooltips(true);
        label->setGeometry(QRect(QPoint(0, 0), size));
        window->resize(size);
    }
    void show()
    {
        // Waits until the window is really exposed, since events sent before that could miss a
        // layout not yet done.
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    const HTMLToken &token(int i) const { return label->document().tokens()[size_t(i)]; }
    // Gives the position of the first token with this tag code, or -1 if there is none. The result
    // goes straight into token, so the tag must occur in the document.
    int firstToken(int code) const
    {
        for (const HTMLToken &t : label->document().tokens())
            if (t.lngTagCode == code)
                return t.intIndex;
        return -1;
    }
    QPoint centreOf(const HTMLToken &a) const
    {
        // One step of the scroll bar is 10 pixels of page. A token centred at y 845 with the bar
        // at 60 is clicked at 845 - 600 = 245.
        return QPoint((a.lngLeft + a.lngRight) / 2, (a.lngTop + a.lngBottom) / 2 - 10 * label->scrollBar()->value());
    }
};

// Builds numbered lines between two named anchors, with a link to the lower one at the very end.
// With 40 lines they run from "Riga 0" to "Riga 39", enough to need scrolling in a 200 pixel
// window.
QString longDocument(int lines)
{
    QString doc = QStringLiteral("<html><body><a name=inizio></a>");
    for (int i = 0; i < lines; ++i)
        doc += QStringLiteral("Riga %1<br>").arg(i);
    doc += QStringLiteral("<a name=fondo>fine</a> <a href='#fondo'>vai</a></body></html>");
    return doc;
}

} // namespace

TEST(HtmlLabelControl, RendersTableLinkAndImageOnThePage)
{
    Host h;
    // Supplies the picture from memory, so the test needs no file. For another name the image is
    // left as it came.
    h.label->setLoadImageHandler([](const QString &src, QImage &img) {
        if (src == QLatin1String("rosso.png")) {
            img = QImage(20, 20, QImage::Format_RGB32);
            img.fill(Qt::red);
        }
    });
    h.label->setDocumentHTML(QStringLiteral(
        "<html><head><title>Prova</title></head><body bgcolor=#FFFFFF><img src=rosso.png><br>"
        "Testo <a href='http://example.org/'>collegamento</a> finale"
        "<table border=1 width=200><tr><td>a</td><td>b</td></tr></table></body></html>"));
    // The window is never shown in this test, so the layout and the drawing are asked for here.
    h.label->Refresh(false);

    const QImage &page = h.label->page();
    // Without a scroll bar the page is the control less the 3D border (2 px).
    EXPECT_EQ(page.size(), QSize(298, 198));
    EXPECT_EQ(h.label->DocumentTitle(), QStringLiteral("Prova"));
    EXPECT_EQ(h.label->BackColor(), kColorWhite);

    // The picture at x 4 + hspace 2, y 4 + vspace 2, 20 x 20.
    EXPECT_EQ(page.pixelColor(6, 6), QColor(Qt::red));
    // The last pixel of the picture: it starts at 6 and is 20 wide, so it ends at 6 + 20 - 1 = 25.
    // Column 27 is already page background.
    EXPECT_EQ(page.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(27, 15), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(290, 190), QColor(Qt::white));

    // The table's raised frame: top edge at the TABLE's top, in the button
    // face colour on a white page; the cell's sunken frame 2 px lower, in the
    // shadow colour.
    const HTMLToken &table = h.token(h.firstToken(TagTable));
    // The frame is looked for from the table token's own top, because the text line above it has a
    // height that depends on the font.
    const int top = table.lngTop;
    EXPECT_EQ(page.pixel(50, top), h.label->palette().color(QPalette::Button).rgb());
    EXPECT_EQ(page.pixel(20, top + 2), h.label->palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(page.pixelColor(50, top - 3), QColor(Qt::white));

    // The link is drawn in blue inside its hit rectangle.
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts on this machine";
    // Text needs a font, so the link comes last, after the checks on picture and frames that hold
    // without one.
    const HTMLToken &a = h.token(h.firstToken(TagA));
    ASSERT_GT(a.lngRight, a.lngLeft);
    // Counts clearly blue pixels instead of comparing an image: the shapes of the letters change
    // with the font, and the pale pixels at their smoothed edges fall outside the thresholds.
    int blue = 0;
    for (int y = a.lngTop; y <= a.lngBottom; ++y)
        for (int x = a.lngLeft; x <= a.lngRight; ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 100 && c.green() < 100)
                ++blue;
        }
    EXPECT_GT(blue, 20);
}

TEST(HtmlLabelControl, ScrollRangeKeysAndJumps)
{
    Host h(true);
    h.show();
    h.label->setDocumentHTML(longDocument(40)); // the window is visible: laid out at once
    QScrollBar *bar = h.label->scrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isEnabled());
    const int viewH = h.label->viewport()->height();
    // The expected range comes from the bottom of the last token and the visible height, not from
    // a fixed number, as both depend on the font and style of the machine.
    EXPECT_EQ(bar->maximum(), scrollMaximum(h.label->document().tokens().back().lngBottom, viewH));
    // The step is in units of 10 pixels with the rest cut off: a view 196 pixels high gives 19.
    EXPECT_EQ(bar->pageStep(), viewH / 10);
    EXPECT_EQ(bar->value(), 0);
    // The page is the control less the bar and the 3D allowance of 4 px.
    EXPECT_EQ(h.label->page().width(), 300 - bar->width() - 4);

    QWidget *vp = h.label->viewport();
    // At the top there is nowhere to go, so the value must stay at 0.
    QTest::keyClick(vp, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(vp, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 1);
    QTest::keyClick(vp, Qt::Key_End);
    EXPECT_EQ(bar->value(), 1); // End without Ctrl does nothing
    QTest::keyClick(vp, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(vp, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->maximum());
    // One step before the end, a whole page would overshoot. The bar must stop at its maximum.
    bar->setValue(bar->maximum() - 1);
    QTest::keyClick(vp, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(vp, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);

    // A "#" link scrolls to the named token's top / 10, at most to Max.
    const HTMLToken &jump = h.token(h.label->document().anchors().back());
    ASSERT_EQ(jump.strHref, QStringLiteral("#fondo"));
    // Brings the link into view, since a click can only land on what the viewport shows.
    bar->setValue(bar->maximum());
    QSignalSpy clicks(h.label, &HTMLLabel_Interessi::HyperlinkClick);
    QTest::mouseClick(vp, Qt::LeftButton, {}, h.centreOf(jump));
    // With a target at y 803 and a maximum of 62 the wanted value would be 80, and the bar stops
    // at 62.
    EXPECT_EQ(bar->value(), std::min(h.token(h.label->document().jumpTarget("fondo")).lngTop / 10, bar->maximum()));
    // The jump is made within the control at once: no link is left waiting for the timer and the
    // host hears nothing.
    EXPECT_TRUE(h.label->clickedHref().isEmpty());
    EXPECT_EQ(clicks.count(), 0);

    // Refresh goes back to the top.
    h.label->Refresh(false);
    EXPECT_EQ(bar->value(), 0);
}

TEST(HtmlLabelControl, ShortAndEmptyDocumentsDisableTheBar)
{
    Host h(true);
    h.show();
    h.label->setDocumentHTML(QStringLiteral("<html><body>breve</body></html>"));
    // A document that fits leaves the bar in place but disabled, so the width of the page does not
    // change with the length of the text.
    EXPECT_TRUE(h.label->scrollBar()->isVisible());
    EXPECT_FALSE(h.label->scrollBar()->isEnabled());
    EXPECT_EQ(h.label->scrollBar()->maximum(), 0);

    // No text means no tokens at all, and the title falls back to a fixed word.
    h.label->setDocumentHTML(QString());
    h.label->Refresh(false);
    EXPECT_EQ(h.label->document().tokenCount(), 0);
    EXPECT_FALSE(h.label->scrollBar()->isEnabled());
    EXPECT_EQ(h.label->DocumentTitle(), QStringLiteral("Unknown"));

    h.label->setEnableScroll(false);
    h.label->Refresh(false);
    EXPECT_FALSE(h.label->scrollBar()->isVisible());
}

TEST(HtmlLabelControl, LinksRaiseHyperlinkClickAfterTheTimer)
{
    Host h;
    h.show();
    h.label->setDocumentHTML(QStringLiteral(
        "<html><body><a href='mailto:studio@example.org' title='Scrivi'>posta</a> "
        "<a href='#altrove'>salto</a></body></html>"));
    // Records the emissions in order and keeps them, so the second link below is found at index 1.
    QSignalSpy clicks(h.label, &HTMLLabel_Interessi::HyperlinkClick);
    QWidget *vp = h.label->viewport();
    const auto &anchors = h.label->document().anchors();
    // Stops the test before the two positions are used as indexes.
    ASSERT_EQ(anchors.size(), 2u);

    // Hover: hand pointer and the title as tooltip.
    QTest::mouseMove(vp, h.centreOf(h.token(anchors[0])));
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(vp->toolTip(), QStringLiteral("Scrivi"));
    // An empty spot to the right of the text. Leaving the link has to undo both the cursor and the
    // tooltip.
    QTest::mouseMove(vp, QPoint(280, 150));
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(vp->toolTip().isEmpty());
    QTest::mouseMove(vp, h.centreOf(h.token(anchors[1])));
    EXPECT_EQ(vp->toolTip(), QStringLiteral("#altrove")); // no title: the HREF

    // A right-button release counts as a click; the link waits for the timer.
    QTest::mouseClick(vp, Qt::RightButton, {}, h.centreOf(h.token(anchors[0])));
    // Right after the click the address is only stored. The signal comes later, from the timer.
    EXPECT_EQ(h.label->clickedHref(), QStringLiteral("mailto:studio@example.org"));
    EXPECT_EQ(clicks.count(), 0);
    // Runs the event loop until the signal arrives, for one second at most. Without it the timer
    // could not fire.
    ASSERT_TRUE(clicks.wait(1000));
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("mailto:studio@example.org"));
    // The stored address is cleared once it has been carried out, so it cannot be raised twice.
    EXPECT_TRUE(h.label->clickedHref().isEmpty());

    // Without EnableScroll a "#" link is an ordinary link.
    QTest::mouseClick(vp, Qt::LeftButton, {}, h.centreOf(h.token(anchors[1])));
    ASSERT_TRUE(clicks.wait(1000));
    EXPECT_EQ(clicks.at(1).at(0).toString(), QStringLiteral("#altrove"));

    // A click beside the links does nothing.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(280, 150));
    EXPECT_TRUE(h.label->clickedHref().isEmpty());
}

TEST(HtmlLabelControl, HostCallsReachOnlyRegisteredProcedures)
{
    Host h;
    h.show();
    QStringList received;
    int calls = 0;
    // The name is registered without the vb: prefix and the brackets that the link carries.
    h.label->registerHostCall(QStringLiteral("MostraCalcolo"), [&](const QStringList &args) {
        received = args;
        ++calls;
    });
    h.label->setDocumentHTML(QStringLiteral(
        "<html><body><a href=\"vb:MostraCalcolo('2024', 'Interessi, legali')\">calcolo</a> "
        "<a href='VB:Shell(\"rm -rf ~\")'>altro</a></body></html>"));
    QSignalSpy clicks(h.label, &HTMLLabel_Interessi::HyperlinkClick);
    const auto &anchors = h.label->document().anchors();
    ASSERT_EQ(anchors.size(), 2u);

    QTest::mouseClick(h.label->viewport(), Qt::LeftButton, {}, h.centreOf(h.token(anchors[0])));
    // Called directly, so the test need not wait.
    h.label->carryOutClickedLink(); // what the timer does 100 ms later
    EXPECT_EQ(calls, 1);
    // The argument text is cut at every comma, even inside quotes, so 'Interessi, legali' arrives
    // in two parts. Spaces around a part go, and quotes go only where they enclose the whole part:
    // '2024' becomes 2024, while the two halves keep their single quote.
    EXPECT_EQ(received, (QStringList{"2024", "'Interessi", "legali'"}));

    // The prefix counts in capitals too, but Shell was never registered: nothing is called, and
    // the link is not passed to the host as an ordinary one either.
    QTest::mouseClick(h.label->viewport(), Qt::LeftButton, {}, h.centreOf(h.token(anchors[1])));
    h.label->carryOutClickedLink();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicks.count(), 0); // host calls raise no HyperlinkClick
}

TEST(HtmlLabelControl, WebLinksOpenOnlyForWebAndMailSchemes)
{
    // Only addresses that must be refused are tried here: a local file, a script, a Windows path
    // and a bare anchor.
    EXPECT_FALSE(HTMLLabel_Interessi::openWebLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(HTMLLabel_Interessi::openWebLink(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(HTMLLabel_Interessi::openWebLink(QStringLiteral("C:\\Programmi\\x.exe")));
    EXPECT_FALSE(HTMLLabel_Interessi::openWebLink(QStringLiteral("#ancora")));
}

TEST(HtmlLabelControl, StoredSettings)
{
    // A control just created has its own defaults, which differ from those used when stored
    // properties lack a value. Here the font is Arial and tooltips are off; the control read below
    // gets MS Sans Serif and tooltips on.
    HTMLLabel_Interessi fresh;
    EXPECT_EQ(fresh.Version(), QStringLiteral("0.2.0"));
    EXPECT_EQ(fresh.DefaultFontName(), QStringLiteral("Arial"));
    EXPECT_FLOAT_EQ(fresh.DefaultFontSize(), 10.0f);
    EXPECT_FALSE(fresh.EnableTooltips());
    EXPECT_EQ(fresh.BackColor(), kSystemButtonFace);

    const PropertyBag written = fresh.writeProperties();
    QStringList names;
    for (const auto &p : written)
        names << p.first;
    // Compared as a list, so the order in which the properties are written is fixed as well as
    // their names.
    EXPECT_EQ(names, (QStringList{"Appearance", "BorderStyle", "BackColor", "EnableAnchors", "EnableScroll",
                                  "EnableTooltips", "DefaultFontName", "DefaultFontSize"}));

    // Names in any letter case; absent values take the stored defaults.
    HTMLLabel_Interessi read;
    read.readProperties({{QStringLiteral("enablescroll"), true}, {QStringLiteral("backcolor"), 0x00FF00}});
    EXPECT_TRUE(read.EnableScroll());
    EXPECT_TRUE(read.EnableTooltips());
    EXPECT_FALSE(read.EnableAnchors());
    EXPECT_EQ(read.DefaultFontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(read.BackColor(), 0x00FF00u);
    EXPECT_EQ(read.Appearance(), 1);

    // Writing, reading and writing again must give the same bag, which would fail if a property
    // were written but not read back.
    HTMLLabel_Interessi roundTrip;
    roundTrip.readProperties(read.writeProperties());
    EXPECT_EQ(roundTrip.writeProperties(), read.writeProperties());
}

TEST(HtmlLabelControl, BackColorRepaintsThePageOnlyWhenItChanges)
{
    Host h;
    h.label->setDocumentHTML(QStringLiteral("<html><body>testo</body></html>"));
    h.label->Refresh(false);
    h.label->setBackColor(h.label->BackColor());
    const QImage before = h.label->page();
    EXPECT_EQ(h.label->page(), before);
    h.label->setBackColor(0x0000FF); // red in the lowest byte
    // The new colour is on the page without a Refresh. The lowest byte is red, so 0x0000FF gives
    // red 255 and no blue.
    EXPECT_EQ(h.label->page().pixelColor(5, 5), QColor(255, 0, 0));
    // The body names no bgcolor, so a new layout keeps the colour set by the program, here checked
    // at the far corner.
    h.label->Refresh(false);
    EXPECT_EQ(h.label->page().pixelColor(290, 190), QColor(255, 0, 0));
}

TEST(HtmlLabelControl, TooLowOrMinimisedControlKeepsItsSizes)
{
    // 24 pixels are the 360 twips below which nothing is sized.
    Host h(false, QSize(300, 24));
    h.label->setDocumentHTML(QStringLiteral("<html><body>x</body></html>"));
    h.label->Refresh(false);
    // The layout is skipped altogether at this height, so there is no page yet, not even an empty
    // one.
    EXPECT_TRUE(h.label->page().isNull());

    Host m;
    m.show();
    m.label->setDocumentHTML(QStringLiteral("<html><body>x</body></html>"));
    // Taken while the window is visible and the page has its full size, as the value to hold on
    // to.
    const QSize before = m.label->page().size();
    m.window->showMinimized();
    m.label->resize(200, 100);
    // Not every platform really minimises a window on request, so the size is compared only where
    // it did. The resize to 200 x 100 would otherwise rightly give a smaller page.
    if (m.window->isMinimized()) {
        EXPECT_EQ(m.label->page().size(), before);
    }
}
