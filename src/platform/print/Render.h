#pragma once
// Drawing of laid-out pages with QPainter, for the preview and the printer.

#include <QRectF>

class QPainter;

namespace print
{

class Document;

// Draws page `pageIndex` (from 0) of the document into `target` (device
// coordinates of the painter), scaled to fit its width: white paper, then
// every item of the page, overlays included.
void paintPage(QPainter &painter, const Document &doc, int pageIndex, const QRectF &target);

} // namespace print
