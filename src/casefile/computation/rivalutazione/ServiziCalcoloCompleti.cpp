/*
 * Works out, for one row of the computation, the index change since the previous date, the
 * revaluation it gives and the yield interest to compare with it, leaving the results in the
 * ContestoCalcolo. IndiciPeriodo is the common step: it reads the ISTAT tables held in m_istat and
 * sets the percentage that RivalutazionePeriodo applies. With greater damage on,
 * TermineMaggiorDanno has to run before RivalutazionePeriodo for the same row, because only the
 * former then clears the index-change flag. Bands, Euribor and the sanctions cap are passed on to
 * free functions of the namespace.
 */
#include "casefile/computation/rivalutazione/ServiziCalcoloCompleti.h"

#include "casefile/computation/Numeri.h"
#include "casefile/computation/rivalutazione/Euribor.h"
#include "casefile/computation/rivalutazione/Rendimenti.h"
#include "casefile/computation/rivalutazione/SanzioniCivili.h"
#include "casefile/computation/rivalutazione/Scaglioni.h"
#include "casefile/record/RecordPratica.h"
#include "startup/avvio/StatoProgramma.h"

#include <algorithm>

namespace rivalutazione
{

ServiziCalcoloCompleti::ServiziCalcoloCompleti() = default;

ServiziCalcoloCompleti::ServiziCalcoloCompleti(ContestoCalcolo &ctx)
{
    // The context keeps a bare pointer, so this object must outlive every computation run on that
    // context.
    ctx.servizi = this;
}

void ServiziCalcoloCompleti::CursoreAttesa()
{
    m_istat.Svuota();
}

int ServiziCalcoloCompleti::ArrotondamentoISTAT() const
{
    // An override of 0 counts as set: the optional is tested for presence, not for its value.
    return arrotondamentoISTAT ? *arrotondamentoISTAT : ::bytArrotondamentoISTAT;
}

void ServiziCalcoloCompleti::IndiciPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga, bool azzeraCambio)
{
    if (azzeraCambio)
        ctx.bCambioIndiceScalaMobile = false;
    // The scala mobile series ends with 1997: the first later row moves the
    // rest of the pass to the cost-of-living series.
    if (ctx.intIndiciDaUtilizzare == 1 && dataRiga > dataCambioScalaMobile) {
        // The new code stays in the context, so later rows do not enter here again. The start
        // index of the crossing period is also read from the new series, since the table is chosen
        // below.
        ctx.intIndiciDaUtilizzare = 0;
        ctx.bCambioIndiceScalaMobile = true;
    }
    const int codice = ctx.intIndiciDaUtilizzare;
    const QString tabella = TabellaIndici(codice);
    const QString inizio = calcolo::TestoData(ctx.dtDataPrecedente);
    const QString fine = calcolo::TestoData(dataRiga);
    ctx.recIndiceInizio = m_istat.UltimoIndiceDisponibile(inizio, tabella);
    ctx.recIndiceFine = m_istat.UltimoIndiceDisponibile(fine, tabella);
    ctx.dblCoefficienteCorrezione =
        m_istat.CoefficienteDiCorrezione(inizio, fine, codice, ArrotondamentoISTAT());
    // The start index is the divisor below, so a zero has to stop the computation here.
    if (ctx.recIndiceInizio.dblValore == 0)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Manca l'indice ISTAT (%1) al %2: la rivalutazione del periodo dal %2 al %3 "
                           "non si può calcolare")
                .arg(tabella, inizio, fine));
    // With indices 100 and 104 and a coefficient of 1 this gives 104 / 100 * 100 - 100 = 4
    // percent. A fall from 104 to 100 gives about -3.85, which becomes 0 below: a period never
    // lowers the capital.
    const double percentuale =
        ctx.recIndiceFine.dblValore / ctx.recIndiceInizio.dblValore * ctx.dblCoefficienteCorrezione * 100.0 -
        100.0;
    ctx.dblPercentualeRivalutazione = calcolo::ArrotondaFormato(std::max(percentuale, 0.0), 4);
}

void ServiziCalcoloCompleti::TermineMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    if (!ctx.bMaggiorDanno)
        return;
    // The index fields are filled even when neither yield is chosen and the method ends just
    // below.
    IndiciPeriodo(ctx, dataRiga, true);
    if (!ctx.bRendistato && !ctx.bRendimentoBOT)
        return;
    // The first period starts on the start date itself, every later one the
    // day after the previous row.
    const QDate inizio = ctx.intNumeroMovimento == 1 ? ctx.dtDataPrecedente : ctx.dtDataPrecedente.addDays(1);
    const QString da = calcolo::TestoData(inizio);
    const QString a = calcolo::TestoData(dataRiga);
    // Rendistato wins when both yield flags are set.
    ctx.dblInteressiRendimenti =
        ctx.bRendistato ? InteressiRendistato(da, a, ctx.dblCapitaleResiduo, ctx.bPrimoGiornoProduttivo,
                                              ctx.intGiorniInAnno)
                        : InteressiRendimentoBOT(da, a, ctx.dblCapitaleResiduo, ctx.bPrimoGiornoProduttivo,
                                                 ctx.intGiorniInAnno);
}

void ServiziCalcoloCompleti::RivalutazionePeriodo(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    if (!ctx.bRivalutazioneSuCapitale) {
        ctx.dblRivalutazionePeriodo = 0;
        return;
    }
    // With greater damage the comparison term has already looked at the
    // index change of this period: its flag stays.
    IndiciPeriodo(ctx, dataRiga, !ctx.bMaggiorDanno);
    if (ctx.bMaggiorDanno) {
        // The revaluation of the bare capital, which the decision compares.
        ctx.dblRivalutazionePeriodo = ctx.dblCapitaleResiduo / 100.0 * ctx.dblPercentualeRivalutazione;
        return;
    }
    // The revaluation already accrued is revalued too: periods compound.
    double base = ctx.dblRivalutazioneMaturata + ctx.dblCapitaleResiduo;
    // With capital 1000, accrued revaluation 50, accessories 100 and 2 percent, the base is 1150
    // and the period gives 23; without the accessories it is 1050 and gives 21.
    if (!ctx.bRivalutazioneSoloSuCapitale)
        base += ctx.dblAccessoriDovuti;
    ctx.dblRivalutazionePeriodo = base / 100.0 * ctx.dblPercentualeRivalutazione;
}

double ServiziCalcoloCompleti::CoefficienteRivalutazione(const QString &da, const QString &a, int indice)
{
    return m_istat.CoefficienteRivalutazione(da, a, indice, ArrotondamentoISTAT());
}

double ServiziCalcoloCompleti::TassoScaglione(ContestoCalcolo &ctx, const QString &chiave, const QDate &data,
                                              bool importoInEuro, double importo)
{
    // The debtor choice of the case attached to the context prevails; the context's own flag
    // serves only when no case is attached.
    const bool debitore = ctx.pratica ? ctx.pratica->TassoDebitore : ctx.bTassoDebitore;
    return rivalutazione::TassoScaglione(chiave, data, importoInEuro, importo, debitore);
}

double ServiziCalcoloCompleti::TassoEuriborCreditore(ContestoCalcolo &ctx, const QString &data)
{
    return double(rivalutazione::TassoEuriborCreditore(data, ctx.opzioniEuribor ? *ctx.opzioniEuribor
                                                                                : OpzioniEuribor));
}

void ServiziCalcoloCompleti::LimitaSanzioniCivili(ContestoCalcolo &ctx, long posizione, bool provvisorio)
{
    rivalutazione::LimitaSanzioniCivili(ctx, posizione, provvisorio, ctx.bTas_INPS);
}

} // namespace rivalutazione
