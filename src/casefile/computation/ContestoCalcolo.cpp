#include "casefile/computation/ContestoCalcolo.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Rivalutazione.h"
#include "casefile/computation/SanzioniCivili.h"
#include "casefile/computation/TassiTabelle.h"
#include "casefile/record/RecordPratica.h"

ServiziCalcolo::~ServiziCalcolo() = default;

void ServiziCalcolo::TermineMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    TermineConfrontoMaggiorDanno(ctx, dataRiga);
}

void ServiziCalcolo::RivalutazionePeriodo(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    RivalutazioneDelPeriodo(ctx, dataRiga);
}

double ServiziCalcolo::CoefficienteRivalutazione(const QString &da, const QString &a, int indice)
{
    return ::CoefficienteRivalutazione(da, a, indice);
}

double ServiziCalcolo::TassoScaglione(ContestoCalcolo &ctx, const QString &chiave, const QDate &data,
                                      bool importoInEuro, double importo)
{
    const bool debitore = ctx.pratica ? ctx.pratica->TassoDebitore : ctx.bTassoDebitore;
    return ::TassoScaglione(chiave, data, importoInEuro, importo, debitore);
}

double ServiziCalcolo::TassoEuriborCreditore(ContestoCalcolo &ctx, const QString &data)
{
    return double(::TassoEuriborCreditore(data, ctx.opzioniEuribor ? *ctx.opzioniEuribor : OpzioniEuribor,
                                          &ctx.avvisi));
}

void ServiziCalcolo::LimitaSanzioniCivili(ContestoCalcolo &ctx, long posizione, bool provvisorio)
{
    ::LimitaSanzioniCivili(ctx, posizione, provvisorio);
}

void ServiziCalcolo::MsgInformazione(const QString &) {}

void ServiziCalcolo::CursoreAttesa() {}

void ServiziCalcolo::CursoreNormale() {}

ServiziCalcolo &ServiziPredefiniti()
{
    static ServiziCalcolo servizi;
    return servizi;
}

QString ContestoCalcolo::ChiaveCaso() const
{
    if (!pratica)
        return QString();
    return ChiavePratica(pratica->Numero, pratica->Anno, pratica->ProgressivoPratica);
}

void ImpostaDaPratica(ContestoCalcolo &ctx, const RecordPratica &p)
{
    ctx.pratica = &p;
    ctx.bTassoDebitore = p.TassoDebitore;
    ctx.bytTassoFisso = p.TassoFisso;
    ctx.bytTassoFisso_Deb = p.TassoFisso_Deb;
    ctx.bAnatocismo = p.Anatocismo != 0;
    ctx.bRivalutazioneSuCapitale = p.RivalutazioneSuCapitale;
    ctx.bRivalutazioneSoloSuCapitale = p.RivalutazioneSoloSuCapitale;
    ctx.bCalcoloSuCapitaleRivalutato = p.CalcoloSuCapitaleRivalutato;
    ctx.bRivalutazioneViaVia = p.RivalutazioneViaVia;
    ctx.intMetodo = p.Metodo;
    ctx.bMesiDi30GG = p.MesiDi30GG;
    ctx.intGiorniInAnno = p.GiorniInAnno == 360 ? 360 : 365;
    ctx.bMaggiorDanno = p.MaggiorDanno;
    ctx.bRendistato = p.Rendistato;
    ctx.bRendimentoBOT = p.Rendimento_BOT;
    ctx.intRispostaMaggiorDanno = !p.MaggiorDanno ? 0 : p.Rendistato ? 2 : p.Rendimento_BOT ? 3 : 1;
    ctx.bTas_Euribor = p.TassoFisso == 0 && p.FamigliaEuribor;
    ctx.bTas_Prim = p.TassoFisso == 0 && p.FamigliaPrim;
    ctx.bTas_INPS = p.TassoFisso == 0 && p.FamigliaINPS;
    ctx.bTas_Rimborsi = p.TassoFisso == 0 && p.TassoDaUtilizzare == 13; // position of RIMBORSI
    ctx.bTassoUsura = p.VerificaUsura;
    ctx.bPrimoGiornoProduttivo = p.PrimoGiornoProduttivo;
    ctx.curTassoConvenzionale = p.TassoConvenzionale;
    ctx.curTassoConvenzionale_Deb = p.TassoConvenzionale_Deb;
    ctx.intIndiciDaUtilizzare = p.IndiciDaUtilizzare;
    ctx.txtDataInizio = p.DataInizio;
    ctx.txtDataFine = p.DataFine;
    ctx.bValutaLire = !p.Euro;
    ctx.txtCapitale = p.Euro ? p.CapitaleE : p.Capitale;
    ctx.txtPrecetto = p.Euro ? p.PrecettoE : p.Precetto;
}
