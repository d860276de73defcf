#pragma once
// The page frame of the case reports: page set-up and case heading at the
// start, and after the end of the document the product line at the top of
// every page and the user line with "Pagina i di N" at its foot.

#include "casefile/results/cornice/CornicePagina.h"
#include "casefile/results/prospetti/DatiProspetto.h"
#include "platform/print/Document.h"

#include <QString>

namespace prospetti
{

// The values each report sets its own way.
struct CorniceCaso {
    bool impostaCarta = false;        // A4 set before the document starts
    bool impostaOrientamento = false; // portrait set before the document starts
    double carattere = 10;            // body font size, points
    QString margineSinistro = QStringLiteral("15mm");
    QString margineDestro = QStringLiteral("15mm");
    QString margineAlto = QStringLiteral("20mm");
    QString margineBasso = QStringLiteral("20mm");
    QString primaRigaAlto = QStringLiteral("25mm");
    QString primaRigaSinistra = QStringLiteral("15mm");
    int allineamentoIntestazione = CellaSinistra; // control code of the heading's alignment
    QString rigaPiede = QStringLiteral("28.45cm");
    double bordoDestro = 190; // mm: where the right-aligned page label ends
};

CorniceCaso CorniceRiepilogo();
CorniceCaso CorniceSintetica();
CorniceCaso CorniceSinteticaConUsura();
CorniceCaso CorniceAnalitica();

// Page set-up, start of the document, case heading and the empty line after it.
void ApriDocumento(print::Document &doc, const CorniceCaso &cornice, const QString &intestazione);

// A title: centred, Times New Roman 12 pt bold; then back to Arial 10 pt, left.
void Titolo(print::Document &doc, const QString &testo);

// The computation's warnings after the report's body, under the caption of
// the results tab; nothing when the computation had none.
void Avvertenze(print::Document &doc, const QStringList &avvisi);

// End of the document (an export in progress is written now), export file
// cleared, and the frame on every page.
void ChiudiDocumento(print::Document &doc, const CorniceCaso &cornice, const UtenteProgramma &utente,
                     const QString &rigaProdotto);

} // namespace prospetti
