#pragma once

#include "htmllabel/parse/HtmlDocument.h"
#include "htmllabel/parse/LinkCall.h"
#include "htmllabel/render/HtmlRenderer.h"

#include <QFrame>
#include <QImage>
#include <QList>
#include <QPair>
#include <QTimer>
#include <QVariant>

class QScrollBar;

namespace htmllabel {

// Named, typed values of a host window's stored description.
using PropertyBag = QList<QPair<QString, QVariant>>;

class HtmlViewport;

// A label that shows a short document in a small subset of HTML (fonts,
// colours, paragraphs, lists, tables, links, pictures) drawn by our own layout
// engine on an off-screen page, scrolled vertically when it is longer than
// the control. Sizes are pixels; a twip of the stored geometry is 1/15 pixel.
class HTMLLabel_Interessi : public QFrame
{
    Q_OBJECT

  public:
    explicit HTMLLabel_Interessi(QWidget *parent = nullptr);
    ~HTMLLabel_Interessi() override;

    QString Version() const { return QStringLiteral("0.2.0"); }

    QString DefaultFontName() const { return mDefaultFontName; }
    void setDefaultFontName(const QString &strNewVal) { mDefaultFontName = strNewVal; }
    float DefaultFontSize() const { return mDefaultFontSize; }
    void setDefaultFontSize(float sglNewVal) { mDefaultFontSize = sglNewVal; }
    ColorValue BackColor() const { return mBackColor; }
    void setBackColor(ColorValue lngNewVal);
    int Appearance() const { return mAppearance; }
    void setAppearance(int value);
    int BorderStyle() const { return mBorderStyle; }
    void setBorderStyle(int value);
    bool EnableTooltips() const { return mEnableTooltips; }
    void setEnableTooltips(bool blnNewVal) { mEnableTooltips = blnNewVal; }
    QString DocumentHTML() const { return mDoc.html(); }
    void setDocumentHTML(const QString &strNewVal);
    bool EnableScroll() const { return mEnableScroll; }
    void setEnableScroll(bool blnNewVal) { mEnableScroll = blnNewVal; }
    bool EnableAnchors() const { return mEnableAnchors; }
    void setEnableAnchors(bool blnNewVal) { mEnableAnchors = blnNewVal; }
    QString DocumentTitle() const { return mDoc.documentTitle(); }

    // Lays the document out again (PaintOnly false) or only draws it at the
    // current scroll position, sets the scroll range and shows the page.
    void Refresh(bool PaintOnly);

    // The LoadImage event: asked for every picture of the document and for
    // the background. Without a handler no picture is drawn.
    void setLoadImageHandler(ImageLoader handler) { mLoadImage = std::move(handler); }

    // Procedures of the host window that "VB:" links may call. Only names
    // registered here can be reached.
    HostCallRegistry &hostCalls() { return mHostCalls; }
    void registerHostCall(const QString &name, HostCallRegistry::Procedure proc)
    {
        mHostCalls.registerProcedure(name, std::move(proc));
    }

    // When on, a clicked web or mail link (http, https, mailto) is also opened
    // in the desktop's browser or mail program after HyperlinkClick.
    bool openWebLinks() const { return mOpenWebLinks; }
    void setOpenWebLinks(bool on) { mOpenWebLinks = on; }
    // Opens http, https and mailto links through the desktop; refuses others.
    static bool openWebLink(const QString &href);

    // Stored settings of the control in the host's window description.
    PropertyBag writeProperties() const;
    void readProperties(const PropertyBag &bag);

    // The parts, for the host's tests and for printing the page.
    const HtmlDocument &document() const { return mDoc; }
    const QImage &page() const { return mPage; }
    QScrollBar *scrollBar() const { return mScroll; }
    QWidget *viewport() const;
    const QString &clickedHref() const { return mstrClickedHref; }
    // Carries out the clicked link now (the timer does it 100 ms after a click).
    void carryOutClickedLink();

  signals:
    void HyperlinkClick(const QString &Href);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    friend class HtmlViewport;

    void sizeParts();
    void render(bool layout);
    RenderSettings renderSettings() const;
    QColor pageColor() const;
    void applyFrame();
    void onScrollChanged();
    void viewportMouseMove(double x, double y);
    void viewportMouseUp(double x, double y);
    void viewportKeyDown(int key, Qt::KeyboardModifiers mods);

    HtmlDocument mDoc;
    QString mDefaultFontName = QStringLiteral("Arial");
    float mDefaultFontSize = 10;
    ColorValue mBackColor = kSystemButtonFace;
    int mAppearance = 1;
    int mBorderStyle = 1;
    bool mEnableTooltips = false;
    bool mEnableScroll = false;
    bool mEnableAnchors = false;
    bool mOpenWebLinks = false;

    HtmlViewport *mViewport = nullptr;
    QScrollBar *mScroll = nullptr;
    QImage mPage;
    QTimer mHyperlinkTimer;
    QString mstrClickedHref;
    ImageLoader mLoadImage;
    HostCallRegistry mHostCalls;
};

} // namespace htmllabel
