#include "casefile/computation/Rivalutazione.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"

#include <algorithm>
#include <cmath>

using namespace calcolo;

namespace
{

// The index change from `da` to `a` on the index table `codice`, in percent
// to four decimals (negative for a fall); the indexes and the correction
// coefficient it rests on go to the pointers given.
double percentualeIndici(int codice, const QDate &da, const QDate &a, IndiceIstat *inizio = nullptr,
                         IndiceIstat *fine = nullptr, double *correzione = nullptr)
{
    const LetturaIndice i0 = LeggiIndice(da, codice);
    if (i0.indice.dblValore == 0)
        IndiceInizialeMancante(codice, da, a);
    const LetturaIndice i1 = LeggiIndice(a, codice);
    double k = 1;
    const double percentuale = PercentualeRivalutazione(i0, i1, codice, &k);
    if (inizio)
        *inizio = i0.indice;
    if (fine)
        *fine = i1.indice;
    if (correzione)
        *correzione = k;
    return percentuale;
}

// The nominal floor of a sum of `importo`: its nominal part, on the same side of 0.
double minimoQuota(double importo, double nominale)
{
    return importo >= 0 ? std::clamp(nominale, 0.0, importo) : std::clamp(nominale, importo, 0.0);
}

double capitaleRivalutabile(const ContestoCalcolo &ctx, double capitale, double accessori)
{
    return ctx.bRivalutazioneSoloSuCapitale ? capitale : capitale + accessori;
}

} // namespace

void IndiciDelPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    ctx.bCambioIndiceScalaMobile = false;
    const int serie = SerieDelPeriodo(ctx.intIndiciDaUtilizzare, ctx.dtDataPrecedente, dataRiga);
    if (serie != ctx.intIndiciDaUtilizzare) {
        ctx.intIndiciDaUtilizzare = serie;
        // Said only where the case's revaluation passes from months on the
        // scala mobile to the cost of living: a case that starts on its last
        // day or later revalues on the cost of living alone.
        ctx.bCambioIndiceScalaMobile =
            PassaAlCostoVita(ctx.intIndiciCaso, LeggiData(ctx.txtDataInizio), LeggiData(ctx.txtDataFine));
    }
    const double percentuale = percentualeIndici(ctx.intIndiciDaUtilizzare, ctx.dtDataPrecedente, dataRiga,
                                                 &ctx.recIndiceInizio, &ctx.recIndiceFine,
                                                 &ctx.dblCoefficienteCorrezione);
    ctx.dblPercentualeRivalutazione = std::max(percentuale, 0.0);
}

void TermineConfrontoMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    IndiciDelPeriodo(ctx, dataRiga);
    const auto misura = RendimentoDelCaso(ctx.bMaggiorDanno, ctx.bRendistato, ctx.bRendimentoBOT);
    if (!misura)
        return;
    const RendimentoMaggiorDanno rendimento = *misura;
    if (!ctx.bRendimentiVerificati) {
        // Every month of the case is checked before the first period: a
        // month missing stops the computation with all of them named, a month
        // not published yet takes the last yield and is said.
        const CoperturaRendimenti c = CoperturaTabellaRendimenti(ArchivioCalcolo(), rendimento,
                                                                 LeggiData(ctx.txtDataInizio), LeggiData(ctx.txtDataFine));
        if (!c.mancanti.isEmpty())
            throw ErroreCalcolo::DatiMancanti(MessaggioRendimentiMancanti(rendimento, c));
        AggiungiAvvisoConTassi(ctx.avvisi, [&](FormaTasso forma) {
            return AvvisoRendimentiNonPubblicati(rendimento, c, forma);
        });
        ctx.bRendimentiVerificati = true;
    }
    const QDate da = ctx.intNumeroMovimento == 1 ? ctx.dtDataPrecedente : ctx.dtDataPrecedente.addDays(1);
    ctx.dblInteressiRendimenti = InteressiRendimenti(rendimento, TestoData(da), TestoData(dataRiga),
                                                     ctx.dblCapitaleResiduo, ctx.bPrimoGiornoProduttivo,
                                                     ctx.intGiorniInAnno);
}

void RivalutazioneDelPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    if (!ctx.bRivalutazioneSuCapitale) {
        ctx.dblRivalutazionePeriodo = 0;
        return;
    }
    // When the greater-damage term already switched the index at this row,
    // the flag keeps that change for the record.
    const bool cambioGiaVisto = ctx.bMaggiorDanno && ctx.bCambioIndiceScalaMobile;
    const int codicePrima = ctx.intIndiciDaUtilizzare;
    IndiciDelPeriodo(ctx, dataRiga);
    ctx.bCambioIndiceScalaMobile = ctx.bCambioIndiceScalaMobile || cambioGiaVisto;
    double base = ctx.dblRivalutazioneMaturata + ctx.dblCapitaleResiduo;
    if (!ctx.bRivalutazioneSoloSuCapitale)
        base += ctx.dblAccessoriDovuti;

    if (RivalutazioneDallaScadenza(ctx)) {
        if (ctx.intIndiciDaUtilizzare != codicePrima) {
            // The scala mobile ends: a sum with months on it goes on from what
            // it was worth on its last day; a sum due later starts on the
            // cost of living and never reads the scala mobile.
            ctx.quoteRivalutate.Porta(codicePrima, FineScalaMobile());
        }
        ctx.dblRivalutazionePeriodo = ctx.quoteRivalutate.Valore(dataRiga, ctx.intIndiciDaUtilizzare) - base;
        // The period's change as a share of what it revalued: negative when a
        // fall took back part of what had accrued.
        ctx.dblPercentualeRivalutazione =
            base != 0 ? RoundHalfAwayFromZero(ctx.dblRivalutazionePeriodo / base * 100, 4) : 0.0;
        return;
    }

    ctx.dblRivalutazionePeriodo = base / 100 * ctx.dblPercentualeRivalutazione;
    if (ctx.bMaggiorDanno)
        ctx.dblRivalutazionePeriodo = ctx.dblCapitaleResiduo / 100 * ctx.dblPercentualeRivalutazione;
}

bool RivalutazioneDallaScadenza(const ContestoCalcolo &ctx)
{
    return ctx.bRivalutazioneSuCapitale && ctx.bRivalutazioneViaVia && !ctx.bMaggiorDanno;
}

void AvviaQuoteRivalutate(ContestoCalcolo &ctx)
{
    ctx.quoteRivalutate.Azzera();
    if (!RivalutazioneDallaScadenza(ctx))
        return;
    const double capitale = capitaleRivalutabile(ctx, ctx.dblCapitaleResiduo, ctx.dblAccessoriDovuti);
    ctx.quoteRivalutate.Aggiungi({capitale, capitale, ctx.dtDataPrecedente});
}

void AggiornaQuoteRivalutate(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    if (!RivalutazioneDallaScadenza(ctx))
        return;
    // What the sums were worth at the row, before its movement, and after it.
    const double prima = ctx.dblRivalutazioneMaturata +
                         capitaleRivalutabile(ctx, ctx.dblCapitaleResiduo, ctx.dblAccessoriDovuti) +
                         ctx.dblRivalutazionePeriodo;
    const double nominaleDopo = capitaleRivalutabile(ctx, ctx.dblCapitaleResiduoDopo, ctx.dblAccessoriResidui);
    const double dopo = ctx.dblRivalutazioneResidua + nominaleDopo;
    constexpr double mezzoCentesimo = 0.005;
    if (std::fabs(dopo - prima) < mezzoCentesimo)
        return;
    if (dopo > prima) {
        const double nuovo = dopo - prima;
        const double nominale =
            nominaleDopo - capitaleRivalutabile(ctx, ctx.dblCapitaleResiduo, ctx.dblAccessoriDovuti);
        ctx.quoteRivalutate.Aggiungi({nuovo, minimoQuota(nuovo, nominale), dataRiga});
        return;
    }
    ctx.quoteRivalutate.Sostituisci({dopo, minimoQuota(dopo, nominaleDopo), dataRiga});
}
