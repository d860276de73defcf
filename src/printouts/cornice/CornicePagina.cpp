/*
 * Gives the calculator and table printouts their page set-up and the frame drawn on the finished
 * pages. A window name is turned into a ParametriReport, ImpostaPaginaReport applies it and starts
 * the document, the caller lays out the body, and ChiudiDocumentoReport ends the document and
 * draws over its pages. The frame has to come last because the page label needs the final page
 * count. The functions keep no state of their own; they work on the Document passed in.
 */
#include "printouts/cornice/CornicePagina.h"

#include "common/core/Format.h"
#include "common/globals/Globals.h"

#include <QCoreApplication>
#include <stdexcept>

namespace
{

// Starts from the struct's defaults and overrides just what a report changes, so a changed default
// reaches each report that does not set that field. Names are compared exactly, including case.
ParametriReport tabella(const QString &nome)
{
    ParametriReport p;
    p.nomeFinestra = nome;
    if (nome == QLatin1String("StampaRivalutazione") || nome == QLatin1String("StampaRivalutazioneModale")) {
        p.titolo = QStringLiteral("Rivalutazione rapida (stampa)");
        p.parolaEsportazione = QStringLiteral("Rivalutazione ");
    } else if (nome == QLatin1String("StampaDevalutazione") ||
               nome == QLatin1String("StampaDevalutazioneModale")) {
        p.titolo = QStringLiteral("Devalutazione monetaria (stampa)");
        p.parolaEsportazione = QStringLiteral("Devalutazione ");
    } else if (nome == QLatin1String("StampaAmmortamento")) {
        p.titolo = QStringLiteral("Ammortamento di mutuo a rata fissa (stampa)");
        p.parolaEsportazione = QStringLiteral("Ammortamento ");
    } else if (nome == QLatin1String("StampaTassi")) {
        p.titolo = QStringLiteral("Stampa ");
        p.dimensioneCarattere = 12;
        p.margineSinistro = p.margineDestro = QStringLiteral("20mm");
        p.parolaEsportazione = QStringLiteral("Tassi ");
        p.bordoDestroEtichetta = 180;
    } else if (nome == QLatin1String("StampaIndiciISTAT")) {
        p.titolo = QStringLiteral("Stampa indice ISTAT - ");
        p.dimensioneCarattere = 12;
        p.margineSinistro = p.margineDestro = QStringLiteral("10mm");
        p.primaRiga = QStringLiteral("20mm");
        p.parolaEsportazione = QStringLiteral("Indici ISTAT ");
    } else if (nome == QLatin1String("StampaTassiUsura")) {
        p.titolo = QStringLiteral("Stampa tassi di usura");
        p.orientamento = print::Orientation::Landscape;
        p.dimensioneCarattere = 12;
        p.margineBasso = QStringLiteral("10mm");
        p.primaRiga = QStringLiteral("15mm");
        p.parolaEsportazione = QStringLiteral("Tassi ");
        p.bordoDestroEtichetta = 277;
    } else if (nome == QLatin1String("StampaEuribor")) {
        p.titolo = QStringLiteral("Stampa Tasso Euribor");
        p.orientamento = print::Orientation::Landscape;
        p.dimensioneCarattere = 12;
        p.parolaEsportazione = QStringLiteral("Tassi ");
        p.bordoDestroEtichetta = 277;
    } else {
        throw std::invalid_argument(("Stampa sconosciuta: " + nome).toStdString());
    }
    return p;
}

} // namespace

ParametriReport ParametriStampa(const QString &nomeFinestra)
{
    return tabella(nomeFinestra);
}

// Repeats the names tabella accepts; a new report has to be added in both places.
QStringList NomiReport()
{
    return {QStringLiteral("StampaRivalutazione"), QStringLiteral("StampaRivalutazioneModale"),
            QStringLiteral("StampaDevalutazione"), QStringLiteral("StampaDevalutazioneModale"),
            QStringLiteral("StampaAmmortamento"),  QStringLiteral("StampaTassi"),
            QStringLiteral("StampaIndiciISTAT"),   QStringLiteral("StampaTassiUsura"),
            QStringLiteral("StampaEuribor")};
}

// Taken from the actual page height, in twips, so a landscape A4 page 210 mm high gives 197.5 mm.
double PosizioneRigaPiede(const print::Document &doc)
{
    // 297 mm - 284.5 mm: the foot line stands 12.5 mm above the bottom edge.
    return doc.pageHeight() - print::mmToTwips(12.5);
}

void ImpostaPaginaReport(print::Document &doc, const ParametriReport &p)
{
    // The orientation is set before startDoc so that it is in place when the document starts.
    doc.setOrientation(p.orientamento);
    doc.startDoc();
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(p.dimensioneCarattere);
    doc.setFontBold(false);
    doc.setMarginLeft(p.margineSinistro);
    doc.setMarginRight(p.margineDestro);
    doc.setMarginTop(p.margineAlto);
    doc.setMarginBottom(p.margineBasso);
    doc.setMarginHeader("12.5mm");
    doc.setMarginFooter("12.5mm");
    doc.setTextAlign(print::Align::Center);
    doc.setTableAlign(print::Align::Center);
    // The default 25mm starts the body 5 mm below the top margin; the 15mm of StampaTassiUsura
    // starts it 5 mm above.
    doc.setCurrentY(p.primaRiga);
}

// With a right edge of 190, a label 1440 twips wide measures 25.4 mm, rounds to 25 and starts at
// 165. A fraction in the right edge is cut off, not rounded.
int InizioEtichettaPagina(double larghezzaTwip, double bordoDestroMm)
{
    const double larghezzaMm = larghezzaTwip * 25.4 / 1440.0;
    return int(bordoDestroMm) - int(RoundHalfEven(larghezzaMm));
}

void DisegnaCornicePagine(print::Document &doc, const print::Measure &rigaPiede, double bordoDestroMm,
                          const UtenteProgramma &utente, const QString &rigaProdotto)
{
    // Ending the document first fixes the page count used below.
    doc.endDoc();
    doc.setExportFile(QString());
    // The body may have left another font, spacing or alignment, so the frame sets its own.
    doc.setFontName(QStringLiteral("Arial"));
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
        // The width is measured with the font already at 10 points and not bold, as the label is
        // drawn; a wider label starts further left.
        const int inizio = InizioEtichettaPagina(doc.textWidth(etichetta), bordoDestroMm);
        doc.setCurrentX(QString::number(inizio) + QStringLiteral("mm"));
        doc.setCurrentY(rigaPiede);
        doc.paragraph(etichetta);
        doc.endOverlay();
    }
}

void ChiudiDocumentoReport(print::Document &doc, const ParametriReport &p, const UtenteProgramma &utente,
                           const QString &rigaProdotto)
{
    DisegnaCornicePagine(doc, PosizioneRigaPiede(doc), p.bordoDestroEtichetta, utente, rigaProdotto);
}

QString RigaProdotto()
{
    // A title set in the globals replaces the whole line, version included.
    if (!strTitoloVersione.isEmpty())
        return strTitoloVersione;
    return strNomeProdotto + QStringLiteral(" v") + QCoreApplication::applicationVersion();
}
