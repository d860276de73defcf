/*
 * Opens a printout with its font and margins, and at the end closes it and goes back over the
 * finished pages to draw the frame. The frame is an overlay because "di N" needs the final page
 * count, which is known only once the document has ended.
 */
#include "casefile/results/cornice/CornicePagina.h"

#include "common/core/Format.h"
#include "common/globals/Globals.h"

#include <QCoreApplication>

void AvviaDocumento(print::Document &doc, double carattere, const QString &margineSinistro,
                    const QString &margineDestro, const QString &margineAlto, const QString &margineBasso)
{
    doc.startDoc();
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(carattere);
    doc.setFontBold(false);
    doc.setMarginLeft(margineSinistro);
    doc.setMarginRight(margineDestro);
    doc.setMarginTop(margineAlto);
    doc.setMarginBottom(margineBasso);
    doc.setMarginHeader("12.5mm");
    doc.setMarginFooter("12.5mm");
}

int InizioEtichettaPagina(double larghezzaTwip, double bordoDestroMm)
{
    // A twip is 1/1440 inch. A label 1134 twips wide measures 20.0025 mm, rounded to 20, so with
    // the edge at 185 it starts at 165 mm. The edge itself loses its decimals.
    const double larghezzaMm = larghezzaTwip * 25.4 / 1440.0;
    return int(bordoDestroMm) - int(RoundHalfEven(larghezzaMm));
}

void DisegnaCornicePagine(print::Document &doc, const print::Measure &rigaPiede, double bordoDestroMm,
                          const UtenteProgramma &utente, const QString &rigaProdotto)
{
    doc.endDoc();
    doc.setExportFile(QString());
    doc.setFontName(QStringLiteral("Arial"));
    // The body may have used another size; the label is measured with the font in force, so it
    // must be set before textWidth.
    doc.setFontSize(10);
    doc.setSpaceBefore(0);
    doc.setSpaceAfter(0);
    doc.setTextAlign(print::Align::Left);
    const int n = doc.pageCount();
    for (int i = 1; i <= n; ++i) {
        doc.startOverlay(i);
        doc.setFontBold(true);
        doc.setCurrentX(doc.marginLeft());
        doc.setCurrentY("0.75cm");
        doc.paragraph(rigaProdotto);

        doc.setFontBold(false);
        doc.setCurrentX(doc.marginLeft());
        doc.setCurrentY(rigaPiede);
        doc.paragraph(RigaUtente(utente));

        const QString etichetta = QStringLiteral("Pagina %1 di %2").arg(i).arg(n);
        const int inizio = InizioEtichettaPagina(doc.textWidth(etichetta), bordoDestroMm);
        doc.setCurrentX(QString::number(inizio) + QStringLiteral("mm"));
        doc.setCurrentY(rigaPiede);
        doc.paragraph(etichetta);
        doc.endOverlay();
    }
}

QString RigaProdotto()
{
    // A version title, when there is one, replaces the whole line, name and number included.
    if (!strTitoloVersione.isEmpty())
        return strTitoloVersione;
    return strNomeProdotto + QStringLiteral(" v") + QCoreApplication::applicationVersion();
}
