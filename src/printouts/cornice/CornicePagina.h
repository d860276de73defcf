#pragma once
// The page frame shared by the calculator and table printouts: the page
// set-up at the start of every layout, and at its end the close of the
// document and the lines drawn on every finished page (product and version
// at the top; the user's name and company and "Pagina i di N" at the foot,
// the page label ending at a fixed right edge). The case reports use the
// same frame with their own values.

#include "casefile/results/testi/TestiReport.h"
#include "platform/print/Document.h"

#include <QString>

// The alignment codes the calculator and table printouts write into their
// table cells (print::alignFromCode reads them).
constexpr int CellaSinistra = 6;
constexpr int CellaCentro = 7;
constexpr int CellaDestra = 8;

// Paragraphs and tables follow the same alignment in these printouts.
inline void AllineaTestoETabelle(print::Document &doc, print::Align a)
{
    doc.setTextAlign(a);
    doc.setTableAlign(a);
}

// What the nine report windows differ in.
struct ParametriReport {
    QString nomeFinestra;
    QString titolo; // fixed caption; the rate and index reports set theirs at load
    print::Orientation orientamento = print::Orientation::Portrait;
    double dimensioneCarattere = 10;
    QString margineSinistro = QStringLiteral("15mm");
    QString margineDestro = QStringLiteral("15mm");
    QString margineAlto = QStringLiteral("20mm");
    QString margineBasso = QStringLiteral("20mm");
    QString primaRiga = QStringLiteral("25mm"); // from the top edge of the page
    QString parolaEsportazione;                 // start of the proposed export name, ends with a blank
    double bordoDestroEtichetta = 190;          // mm from the left edge
};

// The values of one report window ("StampaRivalutazione", "StampaTassi"...);
// throws std::invalid_argument for a name that is none of them.
ParametriReport ParametriStampa(const QString &nomeFinestra);
QStringList NomiReport();

// The vertical place of the foot line: 28.45 cm from the top of a portrait
// A4 page, that is 12.5 mm above its bottom edge; the same 12.5 mm on a
// landscape page.
double PosizioneRigaPiede(const print::Document &doc);

// Page set-up: orientation (landscape reports), start of the document, Arial
// at the report's size, margins, header and footer distances 12.5 mm,
// centred alignment, and the position of the first line of the body.
void ImpostaPaginaReport(print::Document &doc, const ParametriReport &parametri);

// End of the document and the frame, with the foot line at `rigaPiede` from
// the top of the page and the page label ending `bordoDestroMm` from the left
// edge: the case reports draw the same frame with their own two values.
void DisegnaCornicePagine(print::Document &doc, const print::Measure &rigaPiede, double bordoDestroMm,
                          const UtenteProgramma &utente, const QString &rigaProdotto);

// End of the document and the frame: ends the document (an export in
// progress is written now, without the frame), clears the export file, then
// on every page draws the top line (`rigaProdotto`) in bold at 0.75 cm, and
// the foot line "Nome - Società" with the page label right-aligned at the
// report's right edge.
void ChiudiDocumentoReport(print::Document &doc, const ParametriReport &parametri,
                           const UtenteProgramma &utente, const QString &rigaProdotto);

// The product name followed by " v" and the version ("Vestro Zuzovirez v1.0.0").
QString RigaProdotto();

// Where the page label starts, in millimetres from the left edge: the right
// edge minus the label's width in millimetres rounded half to even.
int InizioEtichettaPagina(double larghezzaTwip, double bordoDestroMm);
