/*
 * Writes the revaluation record into its template: entered data, interest type, index lines, a
 * result table of five rows and the list of interest periods. The table and the list are each
 * entered at one bookmark and then walked by relative moves, so a move left out or added shifts
 * the cells that follow. Cells without text are still stepped over for this reason.
 */
#include "printouts/calcolatori/word/RivalutazioneWord.h"

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "common/core/Format.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaRivalutazioneWord(const stampe::DatiStampaRivalutazione &d,
                                                    const ContestoWordCalcolatori &c,
                                                    const reportword::AmbienteReportWord &ambiente)
{
    auto euro = [&](const QString &t) { return stampe::CellaEuro(c.simboloEuro, t, NonNumericoWord); };
    return EseguiReportCalcolatore(
        ambiente, c, QStringLiteral("Rivalutazione rapida.dot"), QStringLiteral("Rivalutazione rapida"),
        [&](wordproc::ObjWord &w, const QString &) {
            auto campo = [&](const char *segnalibro, const QString &testo) { ScriviCampo(w, segnalibro, testo); };
            ScriviAvvisoDateESomma(w, c, d.coefficienteEvidenziato, d.lblPeriodoFine, d.dataInizio,
                                   d.dataFine, d.sommaE, d.somma);
            // The position in this list is the opzioneInteressi code, 0 to 4, so the order is
            // fixed; the conventional rate itself is not part of the text.
            static const char *const interessi[] = {"Legale", "Convenzionale",
                                                    "Mora commerciale (D.Lgs. 231/2002) + 7 punti",
                                                    "Mora commerciale (D.Lgs. 231/2002) + 9 punti",
                                                    "Mora commerciale (D.Lgs. 192/2012) + 8 punti"};
            // Any other code leaves the bookmark unvisited, and the check keeps the array index in
            // range.
            if (d.opzioneInteressi >= 0 && d.opzioneInteressi <= 4) {
                w.WordVaiA(QStringLiteral("interesse"));
                w.WordScrivi(QString::fromUtf8(interessi[d.opzioneInteressi]));
            }
            // An empty caption counts as no revaluation; the index values and the coefficient are
            // written in either case.
            ScriviIndici(w, c,
                         d.nessunaRivalutazione || d.didascaliaIndice.isEmpty()
                             ? QStringLiteral("Non applicata rivalutazione monetaria")
                             : SenzaAcceleratore(d.didascaliaIndice),
                         d.txtIndiceInizio, d.lblPeriodoInizio, d.txtIndiceFine, d.lblPeriodoFine,
                         d.txtCoeffCorrezione);

            // Result table: euro, lire, percentage; two moves skip the next caption.
            w.WordVaiA(QStringLiteral("rivalutazione"));
            // The three arrays run in parallel, one entry per table row; rows 1 and 3 have no
            // percentage.
            const QString euroRighe[5] = {d.txtRivalutazioneE, d.txtSommaRivalutataE,
                                          d.txtRivalutazioneEquoCanoneE, d.txtIntLegSuCapitaleE,
                                          d.txtSommaCapitaleInteressiE};
            const QString lireRighe[5] = {d.txtRivalutazione, d.txtSommaRivalutata, d.txtRivalutazioneEquoCanone,
                                          d.txtIntLegSuCapitale, d.txtSommaCapitaleInteressi};
            const QString perc[5] = {d.lblPercRivalutazione, QString(), d.lblPercEC, QString(), d.lblPercInt};
            // Four moves lead from one euro cell to the next: one to lire, one to the percentage,
            // two past the following caption.
            for (int r = 0; r < 5; ++r) {
                w.WordScrivi(euro(euroRighe[r]));
                w.WordSpostaADestra(1);
                w.WordScrivi(stampe::CellaLire(lireRighe[r], NonNumericoWord));
                // For the modal variant the writing ends at the last lire amount, without
                // lblPercInt.
                if (r == 4 && d.modale)
                    break;
                w.WordSpostaADestra(1);
                if (!perc[r].isEmpty())
                    w.WordScrivi(perc[r]);
                if (r < 4)
                    w.WordSpostaADestra(2);
            }

            w.WordVaiA(QStringLiteral("tassi"));
            const int righe = int(d.periodi.size());
            for (int i = 0; i < righe; ++i) {
                const QStringList &t = d.periodi[i];
                w.WordScrivi(t.value(0));
                w.WordSpostaADestra(1);
                w.WordScrivi(t.value(1));
                w.WordSpostaADestra(1);
                w.WordScrivi(t.value(2) + QStringLiteral("%"));
                w.WordSpostaADestra(1);
                w.WordScrivi(t.value(3));
                // Three periods of four cells take eleven moves; the last cell gets none.
                if (i < righe - 1)
                    w.WordSpostaADestra(1);
            }
            // For the other interest types both bookmarks are visited with an empty text.
            const QString convenzionali =
                d.opzioneInteressi == 1 ? QStringLiteral("convenzionali") : QString();
            campo("intcapitalepuro", convenzionali);
            campo("intcapitalerivalutato", convenzionali);
            return true;
        });
}

} // namespace calcolatori
