/*
 * Displays an HTML document in a framed widget, with an optional scroll bar and links that can be
 * clicked. setDocumentHTML parses the text into mDoc, Refresh sizes the parts and draws the tokens
 * into the image mPage, and the viewport only copies that image to the screen. The viewport hands
 * mouse and keys back to the owner, which moves the scroll bar or looks for a link under the
 * pointer. A change of the bar redraws the page without a new layout. Links other than jumps
 * inside the page are carried out a moment later by a timer.
 */
#include "htmllabel/HTMLLabel_Interessi.h"

#include "htmllabel/render/ImageSurface.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

namespace htmllabel {

namespace {

// Border allowances of the old toolkit, in pixels (60 and 30 twips).
constexpr int kScrollBorder3D = 4;
constexpr int kScrollBorderFlat = 2;
constexpr int kFrame3D = 2;
constexpr int kMinHeight = 24; // 360 twips

// The first entry whose name matches, in either case, wins. An invalid QVariant means the name is
// absent, which readProperties turns into its default.
QVariant bagValue(const PropertyBag &bag, const QString &name)
{
    for (const auto &p : bag)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QVariant();
}

} // namespace

// The surface the user sees: shows the page and passes mouse and keys on.
class HtmlViewport : public QWidget
{
  public:
    explicit HtmlViewport(HTMLLabel_Interessi *owner) : QWidget(owner), mOwner(owner)
    {
        // Without tracking, moves would arrive only with a button held down, and the cursor could
        // not change over a link.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Qt does not clear the background before painting; the page, kept at the viewport's size,
        // covers it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!mOwner->mPage.isNull())
            p.drawImage(QPoint(0, 0), mOwner->mPage);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        mOwner->viewportMouseMove(e->position().x(), e->position().y());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        mOwner->viewportMouseUp(e->position().x(), e->position().y());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        mOwner->viewportKeyDown(e->key(), e->modifiers());
        // The base class ignores the key, so it goes on to the parent widgets even when it has
        // scrolled the page.
        QWidget::keyPressEvent(e);
    }

  private:
    HTMLLabel_Interessi *mOwner;
};

HTMLLabel_Interessi::HTMLLabel_Interessi(QWidget *parent) : QFrame(parent)
{
    mViewport = new HtmlViewport(this);
    mViewport->move(0, 0);
    mScroll = new QScrollBar(Qt::Vertical, this);
    mScroll->setMinimum(0);
    mScroll->setSingleStep(1);
    mScroll->hide();
    connect(mScroll, &QScrollBar::valueChanged, this, [this] { onScrollChanged(); });
    mHyperlinkTimer.setInterval(100);
    // One shot for each click: a click within the 100 ms starts the wait again.
    mHyperlinkTimer.setSingleShot(true);
    connect(&mHyperlinkTimer, &QTimer::timeout, this, [this] { carryOutClickedLink(); });
    applyFrame();
}

HTMLLabel_Interessi::~HTMLLabel_Interessi() = default;

QWidget *HTMLLabel_Interessi::viewport() const
{
    return mViewport;
}

RenderSettings HTMLLabel_Interessi::renderSettings() const
{
    RenderSettings st;
    st.defaultFontName = mDefaultFontName;
    st.defaultFontSize = mDefaultFontSize;
    st.enableScroll = mEnableScroll;
    st.enableAnchors = mEnableAnchors;
    st.buttonFace = palette().color(QPalette::Button);
    st.buttonShadow = palette().color(QPalette::Dark);
    // Resolved after the two button colours, because colorFromValue is given the settings filled
    // so far.
    st.backColor = colorFromValue(mBackColor, st);
    st.scrollValue = mScroll->value();
    return st;
}

QColor HTMLLabel_Interessi::pageColor() const
{
    return renderSettings().backColor;
}

// The border style decides first: with 0 there is no frame whatever the appearance; otherwise
// appearance 1 is sunken and any other value a plain box.
void HTMLLabel_Interessi::applyFrame()
{
    if (mBorderStyle == 0) {
        setFrameStyle(QFrame::NoFrame);
    } else if (mAppearance == 1) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
}

void HTMLLabel_Interessi::setAppearance(int value)
{
    mAppearance = value;
    applyFrame();
}

void HTMLLabel_Interessi::setBorderStyle(int value)
{
    mBorderStyle = value;
    applyFrame();
}

void HTMLLabel_Interessi::setBackColor(ColorValue lngNewVal)
{
    // An unchanged colour must stop here, or the fill below would wipe a drawn document for
    // nothing.
    if (lngNewVal == mBackColor)
        return;
    mBackColor = lngNewVal;
    // The page takes the new colour at once, as a cleared picture; the next
    // drawing pass draws the document on it again.
    if (!mPage.isNull())
        mPage.fill(pageColor());
    mViewport->update();
}

void HTMLLabel_Interessi::setDocumentHTML(const QString &strNewVal)
{
    mViewport->setCursor(Qt::WaitCursor);
    ParseSettings ps;
    ps.defaultFontName = mDefaultFontName;
    ps.defaultFontSize = mDefaultFontSize;
    ps.enableAnchors = mEnableAnchors;
    if (!mPage.isNull())
        mPage.fill(palette().color(QPalette::Button));
    mDoc.setDocument(strNewVal, ps);
    // The body's colour becomes the control's own: it stays for a later document that names none,
    // and writeProperties saves it.
    if (const auto bg = mDoc.bodyBackColor())
        setBackColor(*bg);
    // In a window not yet visible the document is only parsed; a later Refresh has to draw it.
    if (window()->isVisible())
        Refresh(false);
    mViewport->unsetCursor();
}

void HTMLLabel_Interessi::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Sizes the parts without drawing the document: a page of a new size holds only the background
    // until the next drawing pass.
    sizeParts();
}

void HTMLLabel_Interessi::sizeParts()
{
    // Minimized, or no more than 24 pixels high, the control keeps its previous geometry and page.
    if (window()->isMinimized() || height() <= kMinHeight)
        return;
    const QPoint origin = contentsRect().topLeft();
    int pageW, pageH;
    if (mEnableScroll) {
        const int b = mAppearance == 1 ? kScrollBorder3D : kScrollBorderFlat;
        const int barW = mScroll->sizeHint().width();
        // The page ends where the bar begins: width 300, a bar of 17 and the 3D allowance of 4
        // give 279 for both.
        const int barLeft = width() - barW - b;
        const int barH = height() - b;
        mScroll->setGeometry(origin.x() + barLeft, origin.y(), barW, std::max(barH, 0));
        pageW = barLeft;
        pageH = barH;
        // Blocked so that going back to the top does not start a drawing on a page about to be
        // replaced.
        const QSignalBlocker block(mScroll);
        mScroll->setValue(0);
    } else {
        const int c = mAppearance == 1 ? kFrame3D : 0;
        pageW = width() - c;
        pageH = height() - c;
    }
    // A control narrower than its bar would give a negative size: width 15 with a bar of 17 and an
    // allowance of 4 gives -6, taken as 0.
    pageW = std::max(pageW, 0);
    pageH = std::max(pageH, 0);
    mViewport->setGeometry(origin.x(), origin.y(), pageW, pageH);
    // The image is made again only when the size differs, so a Refresh at the same size keeps its
    // pixels.
    if (mPage.size() != QSize(pageW, pageH)) {
        if (pageW > 0 && pageH > 0) {
            mPage = QImage(pageW, pageH, QImage::Format_RGB32);
            mPage.setDotsPerMeterX(3780); // 96 dots per inch
            mPage.setDotsPerMeterY(3780);
            mPage.fill(pageColor());
        } else {
            // A null page marks that there is no room to draw; render, the painting and the fills
            // test for it.
            mPage = QImage();
        }
    }
}

void HTMLLabel_Interessi::render(bool layout)
{
    if (mPage.isNull())
        return;
    ImageSurface surface(mPage);
    // The settings are gathered anew at each pass, so the drawing follows the bar's present
    // position and colours.
    renderDocument(mDoc, surface, renderSettings(), mLoadImage, layout);
}

void HTMLLabel_Interessi::Refresh(bool PaintOnly)
{
    mViewport->setCursor(Qt::WaitCursor);
    sizeParts();
    // Drawn before the range is set below, because the maximum is taken from the bottom of the
    // last token, which a new layout may move.
    if (mDoc.tokenCount() > 0)
        render(!PaintOnly);
    if (mEnableScroll) {
        // Setting the range and value would otherwise call onScrollChanged and draw the page
        // again.
        const QSignalBlocker block(mScroll);
        const int viewH = mViewport->height();
        const int max = mDoc.tokenCount() > 0 ? scrollMaximum(mDoc.tokens().back().lngBottom, viewH) : 0;
        mScroll->setPageStep(scrollLargeChange(viewH));
        mScroll->setMaximum(max);
        mScroll->setValue(0);
        // The bar stays in view when the whole document fits, but disabled.
        mScroll->setEnabled(max > 0);
        mScroll->show();
    } else {
        // The hit tests subtract the scroll position whatever EnableScroll
        // says: a page drawn unscrolled must not keep an old position.
        const QSignalBlocker block(mScroll);
        mScroll->setValue(0);
        mScroll->hide();
    }
    mViewport->update();
    mViewport->unsetCursor();
}

void HTMLLabel_Interessi::onScrollChanged()
{
    if (mDoc.tokenCount() > 0)
        render(false);
    mViewport->update();
}

// Each key only moves the bar, whose valueChanged signal then redraws the page. Page steps stop at
// the ends: from 35 with a step of 20 and a maximum of 50, Page Down gives 50. Home and End need
// Ctrl.
void HTMLLabel_Interessi::viewportKeyDown(int key, Qt::KeyboardModifiers mods)
{
    if (!mEnableScroll)
        return;
    QScrollBar *s = mScroll;
    const int v = s->value();
    switch (key) {
    case Qt::Key_Up:
        if (v > s->minimum())
            s->setValue(v - s->singleStep());
        break;
    case Qt::Key_Down:
        if (v < s->maximum())
            s->setValue(v + s->singleStep());
        break;
    case Qt::Key_PageUp:
        if (v > s->minimum())
            s->setValue(std::max(v - s->pageStep(), s->minimum()));
        break;
    case Qt::Key_PageDown:
        if (v < s->maximum())
            s->setValue(std::min(v + s->pageStep(), s->maximum()));
        break;
    case Qt::Key_Home:
        if (mods & Qt::ControlModifier)
            s->setValue(s->minimum());
        break;
    case Qt::Key_End:
        if (mods & Qt::ControlModifier)
            s->setValue(s->maximum());
        break;
    default:
        break;
    }
}

void HTMLLabel_Interessi::viewportMouseMove(double x, double y)
{
    if (!mEnableAnchors)
        return;
    // One step of the bar is ten units of the page: at value 7 the hit test is given 70. The click
    // test and the jumps use the same scale.
    const int hit = mDoc.anchorForHover(x, y, 10 * mScroll->value());
    if (hit >= 0) {
        mViewport->setCursor(Qt::PointingHandCursor);
        if (mEnableTooltips) {
            const HTMLToken &a = mDoc.tokens()[size_t(hit)];
            // A link without a title shows its address instead.
            mViewport->setToolTip(a.strLinkTitle.isEmpty() ? a.strHref : a.strLinkTitle);
        }
    } else {
        mViewport->setCursor(Qt::ArrowCursor);
        // Clears the text of the last link, which would otherwise stay over the rest of the page.
        mViewport->setToolTip(QString());
    }
}

void HTMLLabel_Interessi::viewportMouseUp(double x, double y)
{
    if (!mEnableAnchors)
        return;
    const int hit = mDoc.anchorForClick(x, y, 10 * mScroll->value());
    if (hit < 0)
        return;
    const QString href = mDoc.tokens()[size_t(hit)].strHref;
    if (href.isEmpty())
        return;
    // With scrolling on, a "#" link ends here even if its name is not found, and the host gets no
    // signal. With scrolling off it goes the way of the other links.
    if (href.startsWith(QLatin1Char('#')) && mEnableScroll) {
        const QString name = href.mid(1);
        const int target = mDoc.jumpTarget(name);
        // Whole division brings the target to the bar's scale, held to the maximum: a top of 1234
        // gives 123, or 100 if the bar ends there.
        if (target >= 0)
            mScroll->setValue(std::min(mDoc.tokens()[size_t(target)].lngTop / 10, mScroll->maximum()));
        return;
    }
    // Kept for the timer, so the link is carried out after the mouse event has returned. A second
    // click before then replaces the first.
    mstrClickedHref = href;
    mHyperlinkTimer.start();
}

void HTMLLabel_Interessi::carryOutClickedLink()
{
    mHyperlinkTimer.stop();
    // Copied and cleared before the host is called, so that a link clicked while its code runs is
    // not wiped afterwards.
    const QString href = mstrClickedHref;
    mstrClickedHref.clear();
    if (href.isEmpty())
        return;
    // The prefix counts in either case: "vb:Foo(1)" passes "Foo(1)" to parseLinkCall. Such a link
    // neither emits HyperlinkClick nor reaches the browser.
    if (href.left(3).toUpper() == QLatin1String("VB:")) {
        // Only procedures the host registered by name can be reached.
        mHostCalls.call(parseLinkCall(href.mid(3)));
        return;
    }
    // The host hears of the link first, whether or not it is then opened.
    emit HyperlinkClick(href);
    if (mOpenWebLinks)
        openWebLink(href);
}

// Opens only the three schemes listed. A relative address such as "page.htm" has no scheme and
// gives false; otherwise the result is that of QDesktopServices.
bool HTMLLabel_Interessi::openWebLink(const QString &href)
{
    const QUrl url(href.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(url);
}

// The names must match those in readProperties, where an entry not found falls back to its
// default.
PropertyBag HTMLLabel_Interessi::writeProperties() const
{
    return {
        {QStringLiteral("Appearance"), QVariant::fromValue<qint16>(qint16(mAppearance))},
        {QStringLiteral("BorderStyle"), QVariant::fromValue<qint16>(qint16(mBorderStyle))},
        {QStringLiteral("BackColor"), QVariant::fromValue<qint32>(qint32(mBackColor))},
        {QStringLiteral("EnableAnchors"), mEnableAnchors},
        {QStringLiteral("EnableScroll"), mEnableScroll},
        {QStringLiteral("EnableTooltips"), mEnableTooltips},
        {QStringLiteral("DefaultFontName"), mDefaultFontName},
        {QStringLiteral("DefaultFontSize"), mDefaultFontSize},
    };
}

// Replaces every listed property, those absent from the bag included, so nothing of the earlier
// state is kept. The document is not drawn again here.
void HTMLLabel_Interessi::readProperties(const PropertyBag &bag)
{
    auto read = [&bag](const char *name, const QVariant &def) {
        const QVariant v = bagValue(bag, QString::fromLatin1(name));
        return v.isValid() ? v : def;
    };
    mAppearance = read("Appearance", 1).toInt();
    mBorderStyle = read("BorderStyle", 1).toInt();
    applyFrame();
    // Assigned directly, without setBackColor, so the page has to be filled here as well.
    mBackColor = ColorValue(read("BackColor", QVariant::fromValue<qint32>(qint32(kSystemButtonFace))).toLongLong());
    if (!mPage.isNull())
        mPage.fill(pageColor());
    mEnableAnchors = read("EnableAnchors", false).toBool();
    mEnableScroll = read("EnableScroll", false).toBool();
    mEnableTooltips = read("EnableTooltips", true).toBool();
    mDefaultFontName = read("DefaultFontName", QStringLiteral("MS Sans Serif")).toString();
    mDefaultFontSize = read("DefaultFontSize", 10).toFloat();
}

} // namespace htmllabel
