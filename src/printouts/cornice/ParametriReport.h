#pragma once
// What the nine report windows of the calculators and the tables differ in,
// and their page set-up and frame: the shared frame of every printout with
// these windows' own sizes.

#include "casefile/results/cornice/CornicePagina.h"
#include "platform/print/Document.h"

#include <QString>
#include <QStringList>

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

// End of the document and the frame (DisegnaCornicePagine) with the foot line
// 12.5 mm above the bottom edge and the page label at the report's right edge.
void ChiudiDocumentoReport(print::Document &doc, const ParametriReport &parametri,
                           const UtenteProgramma &utente, const QString &rigaProdotto);
