/*
 * Draws text at the current position, then advances that position by the measured width or height.
 */
#include "htmllabel/render/HtmlSurface.h"

namespace htmllabel {

HtmlSurface::~HtmlSurface() = default;

void HtmlSurface::print(const QString &text, bool endLine)
{
    drawString(currentX, currentY, text);
    if (endLine) {
        currentY += textHeight(text);
        currentX = 0;
    } else {
        currentX += textWidth(text);
    }
}

} // namespace htmllabel
