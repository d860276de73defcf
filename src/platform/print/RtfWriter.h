#pragma once
// Our own RTF writer for the page document: the body as it flows (fonts,
// paragraphs with alignment and spacing, tables with column widths, cell
// alignment, borders, shading and a repeating header row, positioned text
// boxes, the layout's page breaks), with the page size, orientation and
// margins, so that the file opens and re-flows in any word processor.
// Text is written in the ANSI code page 1252: accented letters as \'xx,
// anything beyond it as \uN with a "?" fallback.

#include <QByteArray>
#include <QString>

namespace print
{

class Document;

QByteArray toRtf(const Document &doc);
// Writes through a temporary file, so a failed write leaves no half file.
bool writeRtf(const Document &doc, const QString &path, QString *error);
// The escaped form of a text for RTF (exposed for tests).
QByteArray rtfEscape(const QString &text);

} // namespace print
