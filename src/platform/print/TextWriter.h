#pragma once
// Plain-text forms of a page document.

#include <QString>

namespace print
{

class Document;

// The body as the clipboard gets it: every paragraph line by line, every
// table row on one line with its cells separated by tabs (lines inside a
// cell joined by a blank), a blank line at every page break given by the
// layout. Overlays (page frame) are left out, as in the exported file.
QString toPlainText(const Document &doc);
bool writePlainText(const Document &doc, const QString &path, QString *error);

// A readable dump of the laid-out pages for golden-file tests: per page the
// texts with their positions in millimetres, the table rows with their cells
// (repeated headers marked), lines and boxes, overlay items marked.
QString dumpPages(const Document &doc);

} // namespace print
