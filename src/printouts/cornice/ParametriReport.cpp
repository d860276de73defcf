/*
 * Maps a report window's name to its page values and applies them at both ends of a printout.
 * ImpostaPaginaReport prepares the document before the body is laid out; ChiudiDocumentoReport,
 * called once the body is complete, passes it on to DisegnaCornicePagine. The same ParametriReport
 * should reach both calls, since the first uses its margins and the second its label edge.
 */
#include "printouts/cornice/ParametriReport.h"

#include <stdexcept>

namespace
{

// Each branch sets the title and the export word; fields left alone keep their defaults, for
// example 10 points, portrait and a label edge of 190. An unlisted name throws instead of falling
// back to them.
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
        // This first line lies above the 20mm top margin, which the report leaves at its default.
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

// These nine names are the ones tabella knows, modal variants included; keep the two in step.
QStringList NomiReport()
{
    return {QStringLiteral("StampaRivalutazione"), QStringLiteral("StampaRivalutazioneModale"),
            QStringLiteral("StampaDevalutazione"), QStringLiteral("StampaDevalutazioneModale"),
            QStringLiteral("StampaAmmortamento"),  QStringLiteral("StampaTassi"),
            QStringLiteral("StampaIndiciISTAT"),   QStringLiteral("StampaTassiUsura"),
            QStringLiteral("StampaEuribor")};
}

// The result is in twips from the top: 12.5 mm is about 709 of them, taken off the height of the
// page in use.
double PosizioneRigaPiede(const print::Document &doc)
{
    // 297 mm - 284.5 mm: the foot line stands 12.5 mm above the bottom edge.
    return doc.pageHeight() - print::mmToTwips(12.5);
}

void ImpostaPaginaReport(print::Document &doc, const ParametriReport &p)
{
    doc.setOrientation(p.orientamento);
    AvviaDocumento(doc, p.dimensioneCarattere, p.margineSinistro, p.margineDestro, p.margineAlto,
                   p.margineBasso);
    AllineaTestoETabelle(doc, print::Align::Center);
    // Set last, so the cursor stands at the first body line when the layout takes over.
    doc.setCurrentY(p.primaRiga);
}

// Just the label edge is taken from the parameters; the foot line follows the page height of the
// document itself.
void ChiudiDocumentoReport(print::Document &doc, const ParametriReport &p, const UtenteProgramma &utente,
                           const QString &rigaProdotto)
{
    DisegnaCornicePagine(doc, PosizioneRigaPiede(doc), p.bordoDestroEtichetta, utente, rigaProdotto);
}
