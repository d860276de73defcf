/*
 * Writes the devaluation record into its template: the helpers shared with the revaluation report
 * fill in the entered data and the index lines, then the result amounts follow. Some cells have a
 * bookmark; the others are reached by moving right from the one just written, so the order of the
 * calls decides where each amount lands.
 */
#include "printouts/calcolatori/word/DevalutazioneWord.h"

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "common/core/Format.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaDevalutazioneWord(const stampe::DatiStampaDevalutazione &d,
                                                    const ContestoWordCalcolatori &c,
                                                    const reportword::AmbienteReportWord &ambiente)
{
    // An empty or unreadable text comes out as a zero amount here, not as the bare text.
    auto euro = [&](const QString &t) { return stampe::CellaEuro(c.simboloEuro, t, NonNumericoWord); };
    return EseguiReportCalcolatore(
        ambiente, c, QStringLiteral("Devalutazione rapida.dot"), QStringLiteral("Devalutazione rapida"),
        [&](wordproc::ObjWord &w, const QString &) {
            auto campo = [&](const char *segnalibro, const QString &testo) { ScriviCampo(w, segnalibro, testo); };
            ScriviAvvisoDateESomma(w, c, d.coefficienteEvidenziato, d.lblPeriodoFine, d.dataInizio,
                                   d.dataFine, d.sommaE, d.somma);
            ScriviIndici(w, c, SenzaAcceleratore(d.didascaliaIndice), d.txtIndiceInizio, d.lblPeriodoInizio,
                         d.txtIndiceFine, d.lblPeriodoFine, d.txtCoeffCorrezione);
            campo("datafinale2", d.dataFine);
            // The bookmark named devalutazione receives the current value; the devalued amounts
            // come after datainiziale2.
            campo("devalutazione", euro(d.txtValoreAttualeE));
            w.WordSpostaADestra(1);
            w.WordScrivi(stampe::CellaLire(d.txtValoreAttuale, NonNumericoWord));
            campo("datainiziale2", d.dataInizio);
            w.WordSpostaADestra(1);
            w.WordScrivi(euro(d.txtValoreDevalutatoE));
            w.WordSpostaADestra(1);
            w.WordScrivi(stampe::CellaLire(d.txtValoreDevalutato, NonNumericoWord));
            campo("percentualedevalutazione", d.lblPercDevalutazione);
            return true;
        });
}

} // namespace calcolatori
