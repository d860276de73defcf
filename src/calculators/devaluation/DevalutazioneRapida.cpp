/*
 * Checks the input of a devaluation, computes it and words its outcome, without keeping any state
 * between calls. ControllaCampiDevalutazione must pass first, because the computation divides by
 * the sum. CalcolaDevalutazione then reads the indices for the period, divides the lire sum by the
 * coefficient and fills the texts the result window shows. TestoMotivazioneDevalutazione comes
 * last, combining the original input with figures read back from that window.
 */
#include "calculators/devaluation/DevalutazioneRapida.h"
#include "common/core/ArrotondamentoIstat.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "startup/costanti/Costanti.h"

namespace calcolatori
{

// Returns nothing when the input can be computed. The period check comes first and its message
// wins; its data value 0 means the earlier date, any other value the later one.
std::optional<AvvisoCampiDevalutazione> ControllaCampiDevalutazione(const DatiDevalutazione &d)
{
    AvvisoCampiDevalutazione a;
    if (const auto date = ControllaDatePeriodo(d.dataInizio, d.dataFine)) {
        a.messaggio = date->messaggio;
        a.campo = date->data == 0 ? CampoDevalutazione::DataInizio : CampoDevalutazione::DataFine;
        return a;
    }
    const bool manca1 = !DataPeriodo(d.dataInizio).isValid();
    const bool manca2 = !DataPeriodo(d.dataFine).isValid();
    // Only the lire amount counts as the sum; the euro amount is not checked here.
    const bool manca3 = d.somma == 0;
    if (!manca1 && !manca2 && !manca3)
        return std::nullopt;
    // The message lists all three required fields whichever is missing; only the focus tells them
    // apart, going to the first missing one in window order.
    a.messaggio =
        QStringLiteral("I campi sottoindicati sono obbligatori:\r-- Data alla quale devalutare il credito\r"
                       "-- Data del credito a valori attuali\r-- Somma da devalutare");
    a.campo = manca1   ? CampoDevalutazione::DataInizio
              : manca2 ? CampoDevalutazione::DataFine
                       : CampoDevalutazione::Somma;
    return a;
}

QString TestoDateDevalutazioneInvertite()
{
    return QStringLiteral(
        "La data alla quale \"devalutare\" il credito\rnon può essere successiva alla data del\r"
        "credito a \"valori attuali\"");
}

bool NotaScalaMobileDevalutazione(const DatiDevalutazione &d)
{
    return NotaScalaMobile(SerieOpzioneDevalutazione(d.opzioneIndice), d.dataInizio, d.dataFine);
}

CalcoloDevalutazione CalcolaDevalutazione(const DatiDevalutazione &d, int arrotondamentoISTAT)
{
    CalcoloDevalutazione c;
    const auto serie = SerieOpzioneDevalutazione(d.opzioneIndice);
    // An option without a series ends here as an ErroreCalcolo, which the input window catches and
    // shows.
    if (!serie)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Scegliere l'indice da utilizzare"));
    // This call fills the index part of c, including the coefficient used just below, so it has to
    // come before the division.
    c.codiceIndice = LeggiIndiciPeriodo(c, *serie, d.dataInizio, d.dataFine, d.oggi);
    // 1,000,000 lire with a coefficient of 1.25 become 800,000, rounded to the whole lira. A
    // coefficient that is not positive gives 0 instead of a division by zero.
    c.valoreDevalutato =
        c.coefficienteRivalutazione > 0 ? RoundHalfAwayFromZero(d.somma / c.coefficienteRivalutazione, 0) : 0;
    ScriviTestiIndici(c, arrotondamentoISTAT);
    c.lblCapitaleAttuale = QStringLiteral("Capitale attuale alla data del ") + d.dataFine;
    c.txtValoreAttuale = Format(d.somma, QStringLiteral("#,##0"));
    c.lblValoreDevalutato = QStringLiteral("Valore \"devalutato\" alla data del ") + d.dataInizio;
    c.txtValoreDevalutato = Format(c.valoreDevalutato, QStringLiteral("#,##0"));
    // The percentage starts from the rounded value: 800,000 out of 1,000,000 gives 100 - 80 = 20,
    // shown with four decimals. The sum must not be 0 here, which the field check ensures.
    c.lblPercDevalutazione = QStringLiteral("(- ") +
                             Format(100 - c.valoreDevalutato * 100 / d.somma, QStringLiteral("##0.0000")) +
                             QStringLiteral("%)");
    return c;
}

QString NomeIndiceDevalutazione(const DatiDevalutazione &d)
{
    // Without a series the name is empty, and the option number is not used to index the array of
    // names.
    const auto serie = SerieOpzioneDevalutazione(d.opzioneIndice);
    return serie ? NomeIndiceUsato(arrOpzioniIndiceDevalutazione[size_t(Posizione(d.opzioneIndice))], serie,
                                   d.dataInizio, d.dataFine)
                 : QString();
}

RiepilogoDevalutazione RiepilogaDevalutazione(const DatiDevalutazione &d, const QString &simboloEuro)
{
    // The summary carries both amounts, euro and lire, although only the lire one enters the
    // computation.
    return RiepilogaPeriodo(d.dataInizio, d.dataFine, d.sommaE, d.somma, NomeIndiceDevalutazione(d), simboloEuro);
}

QString NotaRisultatoDevalutazione()
{
    return QStringLiteral(
        "N.B.: Per calcolare gli interessi sulla somma \"via via rivalutata\" (anno per anno o mese "
        "per mese: Cass. S.U. 1712/95), utilizzare la procedura \"Calcolo completo\"");
}

QString TestoMotivazioneDevalutazione(const DatiDevalutazione &d, const FigureDevalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT)
{
    // The window shows the percentage in brackets, as in "(- 20%)"; inside the sentence they are
    // removed and the minus sign stays.
    QString perc = f.lblPercDevalutazione;
    perc.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QString indice = NomeIndiceDevalutazione(d);
    // The sum and the dates come from the input, while the devalued amount, the indices and the
    // coefficient come from f, so the text repeats what the window displays.
    return QStringLiteral("DEVALUTAZIONE\r\n\r\n") + QStringLiteral("La somma di ") + simboloEuro +
           QStringLiteral(". ") + Format(d.sommaE, QStringLiteral("#,##0.00")) +
           QStringLiteral(" a valori attuali ") + QStringLiteral("(") + d.dataFine +
           QStringLiteral(") in base agli indici ISTAT ") + indice + QStringLiteral(" ") +
           QStringLiteral("va devalutata alla data del ") + d.dataInizio +
           QStringLiteral(" in percentuale del ") + perc + QStringLiteral(" ") +
           QStringLiteral("ed ammonta ad ") + simboloEuro + QStringLiteral(". ") +
           Format(f.txtValoreDevalutatoE, QStringLiteral("#,##0.00")) +
           QStringLiteral(" (indice iniziale = ") + IndiceConPeriodo(f.txtIndiceInizio, f.lblPeriodoInizio) +
           QStringLiteral(" - indice finale = ") + IndiceConPeriodo(f.txtIndiceFine, f.lblPeriodoFine) +
           QStringLiteral(" - ") +
           QStringLiteral("coefficiente di raccordo = ") + f.txtCoeffCorrezione + QStringLiteral(" [") +
           FraseArrotondamentoISTAT(arrotondamentoISTAT) + QStringLiteral("]).\r\n\r\n");
}

} // namespace calcolatori
