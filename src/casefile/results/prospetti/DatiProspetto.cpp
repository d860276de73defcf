#include "casefile/results/prospetti/DatiProspetto.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/results/riepilogo/Importi.h"
#include "printouts/cornice/CornicePagina.h"

namespace prospetti
{

int DatiProspetto::numeroMovimenti() const
{
    return movimenti ? std::max(0, LimiteSuperiore(*movimenti)) : 0;
}

DatiProspetto DatiDaContesto(const ContestoCalcolo &ctx, const RecordPratica &pratica,
                             const QString &intestazione)
{
    DatiProspetto d;
    d.pratica = pratica;
    // The choices the computation ran with, whatever the record still holds.
    d.pratica.VerificaUsura = ctx.bTassoUsura;
    d.pratica.MaggiorDanno = ctx.bMaggiorDanno;
    d.pratica.RivalutazioneSuCapitale = ctx.bRivalutazioneSuCapitale;
    d.pratica.CalcoloSuCapitaleRivalutato = ctx.bCalcoloSuCapitaleRivalutato;
    d.pratica.RivalutazioneViaVia = ctx.bRivalutazioneViaVia;
    d.pratica.Metodo = qint16(ctx.intMetodo);
    d.pratica.MesiDi30GG = ctx.bMesiDi30GG;
    if (d.pratica.DataInizio.isEmpty())
        d.pratica.DataInizio = ctx.txtDataInizio;
    if (d.pratica.DataFine.isEmpty())
        d.pratica.DataFine = ctx.txtDataFine;
    d.movimenti = ctx.movimenti ? ctx.movimenti : &MovimentiCalcolati;
    d.dblTotRiv = ctx.dblTotRiv;
    d.dblTotInt = ctx.dblTotInt;
    d.dblTotaleVersamenti = ctx.dblTotaleVersamenti;
    d.dblTotaleVersamentiEuro = ctx.dblTotaleVersamentiEuro;
    d.dblSommaNuoviCapitali = ctx.dblSommaNuoviCapitali;
    d.capitaleInLire = ctx.bValutaLire;
    d.usaTassoPrime = ctx.bTas_Prim;
    d.bTas_Rimborsi = ctx.bTas_Rimborsi;
    d.situazione = risultati::MostraSituazioneContabile(risultati::DatiDaContesto(ctx, pratica));
    d.intestazione = intestazione;
    d.simboloEuro = ctx.strSimboloEuro;
    d.utente = LeggiDatiUtente();
    d.rigaProdotto = RigaProdotto();
    return d;
}

bool ConRivalutazione(const RecordPratica &pratica)
{
    return pratica.RivalutazioneSuCapitale || pratica.MaggiorDanno;
}

QString TestoCella(const QString &testo)
{
    return QString(testo).replace(QLatin1Char('|'), QChar(0x00A6));
}

QString Coppia(const DatiProspetto &d, double euro)
{
    return d.simboloEuro + QStringLiteral(". ") + risultati::TestoEuro(euro) + QStringLiteral("\r\nL. ") +
           risultati::TestoLireDaEuro(euro);
}

} // namespace prospetti
