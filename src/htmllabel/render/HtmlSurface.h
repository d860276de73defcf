#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace htmllabel {

struct SurfaceFont {
    QString name;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The drawing surface of the layout engine: a page with a current font, a
// fore colour and a drawing position, which measures and draws strings the
// way a picture box of the old toolkit did. The control draws on a QImage;
// tests give the layout fixed metrics through their own surface.
class HtmlSurface
{
  public:
    virtual ~HtmlSurface();

    SurfaceFont font;
    QColor foreColor = Qt::black;
    double currentX = 0;
    double currentY = 0;

    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    virtual double textWidth(const QString &text) = 0;
    virtual double textHeight(const QString &text) = 0;

    virtual void clear(const QColor &background) = 0;
    // Draws the text with its top left corner at (x, y) in the current font
    // and fore colour.
    virtual void drawString(double x, double y, const QString &text) = 0;
    // A straight line that covers its start point and not its end point.
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor &color) = 0;
    // The picture stretched to w x h with its top left corner at (x, y).
    virtual void drawPicture(const QImage &picture, double x, double y, double w, double h) = 0;

    // Draws at the drawing position. Ending the line moves the position to the
    // left edge below the text; otherwise it moves just past the text.
    void print(const QString &text, bool endLine);
};

} // namespace htmllabel
