#pragma once

#include "htmllabel/parse/HtmlDocument.h"
#include "htmllabel/render/HtmlSurface.h"

#include <QColor>
#include <QImage>
#include <functional>

namespace htmllabel {

// What a drawing pass reads of the control.
struct RenderSettings {
    QString defaultFontName = QStringLiteral("Arial");
    float defaultFontSize = 10;
    bool enableScroll = false;
    bool enableAnchors = false;
    QColor backColor = QColor(240, 240, 240);
    // System colours of the 3D frames.
    QColor buttonFace = QColor(240, 240, 240);
    QColor buttonShadow = QColor(160, 160, 160);
    // Scroll bar value, in steps of 10 page pixels.
    int scrollValue = 0;
};

// The host's answer to a picture request: it fills the image or leaves it null.
using ImageLoader = std::function<void(const QString &source, QImage &image)>;

// The colour of a colour value: RGB with red in the lowest byte, or one of the
// system colours (the face of buttons, their shadow, window and text colours).
QColor colorFromValue(ColorValue value, const RenderSettings &settings);

// One drawing pass over the document. The layout pass (layout true) places
// every token, stores the positions in the tokens and draws the page from the
// top; the paint pass redraws what is visible at the scroll position from the
// stored positions. No failure leaves the pass: a malformed document ends it,
// keeping what was drawn.
void renderDocument(HtmlDocument &document, HtmlSurface &surface, const RenderSettings &settings,
                    const ImageLoader &loader, bool layout);

} // namespace htmllabel
