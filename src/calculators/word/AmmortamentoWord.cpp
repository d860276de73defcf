/*
 * Writes a loan plan into a report document: first the line of choices, then the table cell by
 * cell, then the summary. It works only on data gathered beforehand, through a callback that
 * EseguiReportWord is given once VerificaWord has raised no objection.
 */
#include "calculators/word/AmmortamentoWord.h"

#include "calculators/word/RivalutazioneWord.h"
#include "common/core/Format.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaAmmortamentoWord(const DatiAmmortamentoWord &d,
                                                   const reportword::AmbienteReportWord &ambiente)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    return reportword::EseguiReportWord(
        ambiente, QStringLiteral("Ammortamento.dot"), QStringLiteral("Ammortamento"), d.rigaProdotto,
        d.utente, [&](wordproc::ObjWord &w, const QString &) {
            w.WordVaiA(QStringLiteral("scelte"));
            w.WordScrivi(QStringLiteral("Capitale: ") + d.simboloEuro + QStringLiteral(". ") +
                         Format(d.importoE, QStringLiteral("#,##0.00")) + QStringLiteral(" - L. ") +
                         Format(d.importoLire, QStringLiteral("#,##0")) + QStringLiteral(" / Tasso: ") +
                         d.txtTasso + QStringLiteral(" / Rata ") + d.frequenza + QLatin1Char(' ') +
                         (d.anticipata ? QStringLiteral("anticipata") : QStringLiteral("posticipata")));
            const QString formato = d.inLire ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
            w.WordVaiA(QStringLiteral("inizio"));
            for (int r = 0; r < d.righe.size(); ++r) {
                const QStringList &riga = d.righe[r];
                for (int c = 0; c < 6; ++c) {
                    QString t = riga.value(c);
                    double v = 0;
                    // The first two columns, number and date, go out as text; from the third on, a
                    // text that reads as a number is rewritten without decimals for lire or with
                    // two for euro, and any other stays as it is.
                    if (c >= 2 && LeggiNumero(t, &v))
                        t = Format(v, formato);
                    w.WordScrivi(t);
                    // The last cell of the last row gets no move after it: 2 rows make 12 writes
                    // and 11 moves.
                    if (c < 5 || r < d.righe.size() - 1)
                        w.WordSpostaADestra(1);
                }
            }
            w.WordVaiA(QStringLiteral("risposta"));
            w.WordScrivi(d.riepilogo);
            return true;
        });
}

} // namespace calcolatori
