#pragma once

#include "htmllabel/render/HtmlSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <optional>

namespace htmllabel {

// The page of the control: a QImage drawn with QPainter and measured with the
// font metrics of the image's resolution.
class ImageSurface : public HtmlSurface
{
  public:
    explicit ImageSurface(QImage &image);
    ~ImageSurface() override;

    double scaleWidth() const override;
    double scaleHeight() const override;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;
    void clear(const QColor &background) override;
    void drawString(double x, double y, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor &color) override;
    void drawPicture(const QImage &picture, double x, double y, double w, double h) override;

    // The QFont that the current font settings give.
    static QFont qfontFor(const SurfaceFont &f);

  private:
    const QFontMetricsF &metrics();

    QImage &mImage;
    QPainter mPainter;
    SurfaceFont mMetricsFont;
    std::optional<QFontMetricsF> mMetrics;
};

} // namespace htmllabel
