#include "casefile/computation/Rivalutazione.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleIndici.h"

#include <algorithm>

using namespace calcolo;

void IndiciDelPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    ctx.bCambioIndiceScalaMobile = false;
    if (ctx.intIndiciDaUtilizzare == 1 && dataRiga > QDate(1997, 12, 31)) {
        ctx.intIndiciDaUtilizzare = 0;
        ctx.bCambioIndiceScalaMobile = true;
    }
    const int codice = ctx.intIndiciDaUtilizzare;
    const QString tabella = TabellaIndici(codice);
    const QString inizio = TestoData(ctx.dtDataPrecedente);
    const QString fine = TestoData(dataRiga);
    ctx.recIndiceInizio = UltimoIndiceDisponibile(inizio, tabella);
    ctx.recIndiceFine = UltimoIndiceDisponibile(fine, tabella);
    ctx.dblCoefficienteCorrezione = CoefficienteDiCorrezione(inizio, fine, codice);
    if (ctx.recIndiceInizio.dblValore == 0)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Manca l'indice ISTAT \"%1\" al %2: la rivalutazione del periodo dal %2 al %3 "
                           "non si può calcolare. %4")
                .arg(tabelle::NomeIndice(tabella), inizio, fine, tabelle::DoveInserireIndice(tabella)));
    const double percentuale =
        ctx.recIndiceFine.dblValore / ctx.recIndiceInizio.dblValore * ctx.dblCoefficienteCorrezione * 100 -
        100;
    ctx.dblPercentualeRivalutazione = RoundHalfAwayFromZero(std::max(percentuale, 0.0), 4);
}

void TermineConfrontoMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    IndiciDelPeriodo(ctx, dataRiga);
    if (!ctx.bRendistato && !ctx.bRendimentoBOT)
        return;
    const QDate da = ctx.intNumeroMovimento == 1 ? ctx.dtDataPrecedente : ctx.dtDataPrecedente.addDays(1);
    ctx.dblInteressiRendimenti =
        ctx.bRendistato ? InteressiRendistato(TestoData(da), TestoData(dataRiga), ctx.dblCapitaleResiduo,
                                              ctx.bPrimoGiornoProduttivo, ctx.intGiorniInAnno)
                        : InteressiRendimentoBOT(TestoData(da), TestoData(dataRiga), ctx.dblCapitaleResiduo,
                                                 ctx.bPrimoGiornoProduttivo, ctx.intGiorniInAnno);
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
    IndiciDelPeriodo(ctx, dataRiga);
    ctx.bCambioIndiceScalaMobile = ctx.bCambioIndiceScalaMobile || cambioGiaVisto;
    double base = ctx.dblRivalutazioneMaturata + ctx.dblCapitaleResiduo;
    if (!ctx.bRivalutazioneSoloSuCapitale)
        base += ctx.dblAccessoriDovuti;
    ctx.dblRivalutazionePeriodo = base / 100 * ctx.dblPercentualeRivalutazione;
    if (ctx.bMaggiorDanno)
        ctx.dblRivalutazionePeriodo = ctx.dblCapitaleResiduo / 100 * ctx.dblPercentualeRivalutazione;
}
