#pragma once
// The page frame every printout shares, the case reports as well as the
// calculator and table printouts: the page set-up at the start of the
// document, and at its end the close of the document and the lines drawn on
// every finished page (product and version at the top; the user's name and
// company and "Pagina i di N" at the foot, the page label ending at a fixed
// right edge). Each printout passes its own sizes.

#include "casefile/results/testi/TestiReport.h"
#include "platform/print/Document.h"

#include <QString>

// The alignment codes the printouts write into their paragraphs and table
// cells (print::alignFromCode reads them).
constexpr int CellaSinistra = 6;
constexpr int CellaCentro = 7;
constexpr int CellaDestra = 8;

// Paragraphs and tables follow the same alignment in these printouts.
inline void AllineaTestoETabelle(print::Document &doc, print::Align a)
{
    doc.setTextAlign(a);
    doc.setTableAlign(a);
}

// Start of the document: Arial at `carattere` points, not bold, the four
// margins, and header and footer 12.5 mm from the edges.
void AvviaDocumento(print::Document &doc, double carattere, const QString &margineSinistro,
                    const QString &margineDestro, const QString &margineAlto, const QString &margineBasso);

// End of the document and the frame, with the foot line at `rigaPiede` from
// the top of the page and the page label ending `bordoDestroMm` from the left
// edge: ends the document (an export in progress is written now, without the
// frame), clears the export file, then on every page draws the top line
// (`rigaProdotto`) in bold at 0.75 cm, and the foot line "Nome - Società"
// with the page label right-aligned at the given edge.
void DisegnaCornicePagine(print::Document &doc, const print::Measure &rigaPiede, double bordoDestroMm,
                          const UtenteProgramma &utente, const QString &rigaProdotto);

// The product name followed by " v" and the version ("Vestro Zuzovirez v1.0.0").
QString RigaProdotto();

// Where the page label starts, in millimetres from the left edge: the right
// edge minus the label's width in millimetres rounded half to even.
int InizioEtichettaPagina(double larghezzaTwip, double bordoDestroMm);
