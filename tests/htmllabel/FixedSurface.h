#pragma once

#include "htmllabel/render/HtmlSurface.h"

#include <QHash>

#include <vector>

namespace htmllabel::test {

// A page with fixed metrics, so that layout positions can be worked out by
// hand: every character is 0.6 x the point size wide and a line is 1.6 x the
// point size high (6 and 16 pixels at 10 points). It records what is drawn.
// A test may give some letters their own width (as a fraction of the point
// size), as a proportional font has a narrow "I".
class FixedSurface : public HtmlSurface
{
  public:
    struct Text {
        double x, y;
        QString text;
        SurfaceFont font;
        QColor color;
    };
    struct Line {
        double x1, y1, x2, y2;
        QColor color;
    };
    struct Picture {
        double x, y, w, h;
    };

    FixedSurface(double width, double height) : mWidth(width), mHeight(height) {}

    double scaleWidth() const override { return mWidth; }
    double scaleHeight() const override { return mHeight; }
    double textWidth(const QString &text) override
    {
        double w = 0;
        for (QChar c : text)
            w += letterWidths.value(c, 0.6) * font.size;
        return w;
    }
    double textHeight(const QString &) override { return font.size * 1.6; }
    void clear(const QColor &) override
    {
        texts.clear();
        lines.clear();
        pictures.clear();
    }
    void drawString(double x, double y, const QString &text) override
    {
        texts.push_back({x, y, text, font, foreColor});
    }
    void drawLine(double x1, double y1, double x2, double y2, const QColor &color) override
    {
        lines.push_back({x1, y1, x2, y2, color});
    }
    void drawPicture(const QImage &, double x, double y, double w, double h) override
    {
        pictures.push_back({x, y, w, h});
    }

    // The drawn texts without the lone blanks and empty strings.
    std::vector<Text> words() const;

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
    QHash<QChar, double> letterWidths;

  private:
    double mWidth, mHeight;
};

} // namespace htmllabel::test
