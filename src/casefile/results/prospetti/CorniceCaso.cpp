/*
 * Keeps the page values of each case report and draws what surrounds its body. A report takes one
 * CorniceCaso, opens the document with it, writes the body and the warnings, and closes with the
 * same value, since the foot line and the right edge are read only then.
 */
#include "casefile/results/prospetti/CorniceCaso.h"

#include "casefile/computation/Avvisi.h"

namespace prospetti
{

// The defaults of the struct serve as they are, so paper and orientation stay as the control has
// them.
CorniceCaso CorniceRiepilogo()
{
    return CorniceCaso{};
}

CorniceCaso CorniceSintetica()
{
    CorniceCaso c;
    c.impostaCarta = true;
    c.impostaOrientamento = true;
    c.margineSinistro = c.margineDestro = QStringLiteral("10mm");
    c.primaRigaSinistra = QStringLiteral("10mm");
    c.rigaPiede = QStringLiteral("28.5cm");
    c.bordoDestro = 185;
    return c;
}

CorniceCaso CorniceSinteticaConUsura()
{
    CorniceCaso c = CorniceSintetica();
    c.impostaCarta = false; // the control's current paper
    return c;
}

CorniceCaso CorniceAnalitica()
{
    CorniceCaso c;
    c.impostaCarta = true;
    c.impostaOrientamento = true;
    c.carattere = 8;
    c.margineAlto = c.margineBasso = QStringLiteral("15mm");
    c.primaRigaAlto = QStringLiteral("15mm");
    c.allineamentoIntestazione = 0;
    c.rigaPiede = QStringLiteral("28.5cm");
    c.bordoDestro = 185;
    return c;
}

void ApriDocumento(print::Document &doc, const CorniceCaso &c, const QString &intestazione)
{
    // Paper and orientation have to precede AvviaDocumento, which starts the document.
    if (c.impostaCarta)
        doc.setPaperSize(9);
    if (c.impostaOrientamento)
        doc.setOrientation(print::Orientation::Portrait);
    AvviaDocumento(doc, c.carattere, c.margineSinistro, c.margineDestro, c.margineAlto, c.margineBasso);
    doc.setSpaceBefore(0);
    // The heading has its own start, which need not be the margin: by default it is at 25 mm under
    // a 20 mm top margin, while the analytic report has 15 mm for both.
    doc.setCurrentY(c.primaRigaAlto);
    doc.setCurrentX(c.primaRigaSinistra);

    doc.setTextAlign(c.allineamentoIntestazione);
    doc.setTableAlign(print::Align::Left);
    doc.paragraph(intestazione);
    doc.setSpaceAfter("0mm");
    doc.paragraph(QString());
}

void Titolo(print::Document &doc, const QString &testo)
{
    doc.setTextAlign(CellaCentro);
    doc.setFontName(QStringLiteral("Times New Roman"));
    doc.setFontSize(12);
    doc.setFontBold(true);
    doc.paragraph(testo);
    // The size returns to 10 points whatever `carattere` the report has; a body in another size
    // must set it again.
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(10);
    doc.setFontBold(false);
    doc.setTextAlign(CellaSinistra);
}

void Avvertenze(print::Document &doc, const QStringList &avvisi)
{
    if (avvisi.isEmpty())
        return;
    // The spacing holds for every paragraph until changed: 8 mm above the caption, 2 mm above each
    // warning, then back to 0 for what follows.
    doc.setSpaceBefore("8mm");
    doc.setTextAlign(CellaSinistra);
    // Whatever size the report's tables left, the warnings are read in full.
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(8);
    doc.setFontBold(true);
    doc.paragraph(TitoloAvvisiCalcolo + QStringLiteral(":"));
    doc.setFontBold(false);
    doc.setSpaceBefore("2mm");
    for (const QString &a : avvisi)
        doc.paragraph(QStringLiteral("- ") + a);
    doc.setSpaceBefore("0mm");
}

void ChiudiDocumento(print::Document &doc, const CorniceCaso &c, const UtenteProgramma &utente,
                     const QString &rigaProdotto)
{
    // This ends the document, so the body and Avvertenze must be written before it.
    DisegnaCornicePagine(doc, c.rigaPiede, c.bordoDestro, utente, rigaProdotto);
    doc.setFontName(QStringLiteral("Arial"));
}

} // namespace prospetti
