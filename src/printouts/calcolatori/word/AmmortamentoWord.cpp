/*
 * Fills the loan plan's template at three bookmarks in turn: the terms on one line, the table cell
 * by cell, and the closing text. The writing happens in a lambda handed to
 * EseguiReportCalcolatore, which returns the warning instead when VerificaWord gives one, so this
 * function has no check of its own.
 */
#include "printouts/calcolatori/word/AmmortamentoWord.h"

#include "common/core/Format.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaAmmortamentoWord(const stampe::DatiStampaAmmortamento &d,
                                                   const ContestoWordCalcolatori &c,
                                                   const reportword::AmbienteReportWord &ambiente)
{
    return EseguiReportCalcolatore(
        ambiente, c, QStringLiteral("Ammortamento.dot"), QStringLiteral("Ammortamento"),
        [&](wordproc::ObjWord &w, const QString &) {
            w.WordVaiA(QStringLiteral("scelte"));
            w.WordScrivi(QStringLiteral("Capitale: ") + stampe::CellaEuro(c.simboloEuro, d.sommaE) +
                         QStringLiteral(" - ") + stampe::CellaLire(d.somma) + QStringLiteral(" / Tasso: ") +
                         d.tasso + QStringLiteral(" / Rata ") + d.voceFrequenza + QLatin1Char(' ') +
                         (d.anticipata ? QStringLiteral("anticipata") : QStringLiteral("posticipata")));
            const QString formato = d.euro ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
            w.WordVaiA(QStringLiteral("inizio"));
            for (int r = 0; r < d.righe.size(); ++r) {
                const QStringList &riga = d.righe[r];
                for (int k = 0; k < 6; ++k) {
                    // A missing cell yields an empty text, so a short row still takes six cells.
                    QString t = riga.value(k);
                    double v = 0;
                    // Number and date stay as text; from column 2 on, a cell that LeggiNumero
                    // cannot read is typed unchanged.
                    if (k >= 2 && LeggiNumero(t, &v))
                        t = Format(v, formato);
                    w.WordScrivi(t);
                    // Twelve rows make 72 cells and 71 moves: the last cell gets none.
                    if (k < 5 || r < d.righe.size() - 1)
                        w.WordSpostaADestra(1);
                }
            }
            w.WordVaiA(QStringLiteral("risposta"));
            w.WordScrivi(d.testo);
            return true;
        });
}

} // namespace calcolatori
