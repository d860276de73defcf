/*
 * Gathers into one DatiProspetto what a report prints, starting from the context of the last
 * computation and the case record. The choices of the computation replace those in a copy of the
 * record, so headings and figures agree. It also holds the small text helpers that the statements
 * share.
 */
#include "casefile/results/prospetti/DatiProspetto.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/results/cornice/CornicePagina.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/VistaMovimento.h"

namespace prospetti
{

int DatiProspetto::numeroMovimenti() const
{
    // Without movements, or with a negative upper limit, the count is 0 and the reports' loops do
    // not run.
    return movimenti ? std::max(0, LimiteSuperiore(*movimenti)) : 0;
}

risultati::CifreCaso DatiProspetto::cifre() const
{
    // Stands in for a null pointer: one default element, so that element 0 exists, shared by all
    // calls.
    static const QVector<RisultatoMovimento> nessuno(1);
    return risultati::CifreDelCaso(movimenti ? *movimenti : nessuno, iniziali);
}

DatiProspetto DatiDaContesto(const ContestoCalcolo &ctx, const RecordPratica &pratica,
                             const QString &intestazione)
{
    DatiProspetto d;
    d.pratica = pratica;
    // The choices the computation ran with, whatever the record still holds.
    const risultati::OpzioniVista o = risultati::OpzioniDaContesto(ctx, pratica);
    d.pratica.VerificaUsura = o.VerificaUsura;
    d.pratica.SuperamentoSoglia = qint16(o.SuperamentoSoglia);
    d.pratica.MaggiorDanno = o.MaggiorDanno;
    d.pratica.RivalutazioneSuCapitale = o.bRivalutazione;
    d.pratica.CalcoloSuCapitaleRivalutato = o.bInteressiSuCapitaleRivalutato;
    d.pratica.RivalutazioneViaVia = o.bRivalutazioneViaVia;
    d.pratica.Metodo = qint16(o.intMetodo);
    d.pratica.MesiDi30GG = o.MesiDi30GG;
    d.capitaleInLire = o.bValutaLire;
    d.iniziali = o.iniziali;
    d.usaTassoPrime = o.bTas_Prim;
    d.bTas_Rimborsi = o.bTas_Rimborsi;
    d.bSanzioniCivili = o.bSanzioniCivili;
    // The record's own dates win; those of the context only fill the gaps.
    if (d.pratica.DataInizio.isEmpty())
        d.pratica.DataInizio = ctx.txtDataInizio;
    if (d.pratica.DataFine.isEmpty())
        d.pratica.DataFine = ctx.txtDataFine;
    // Only the address is kept. The vector must outlive the report data, and a change made to it
    // before printing shows in the figures.
    d.movimenti = ctx.movimenti ? ctx.movimenti : &MovimentiCalcolati;
    d.situazione = risultati::MostraSituazioneContabile(risultati::DatiDaContesto(ctx));
    d.intestazione = intestazione;
    d.simboloEuro = ctx.strSimboloEuro;
    d.utente = LeggiDatiUtente();
    d.rigaProdotto = RigaProdotto();
    d.avvisi = ctx.avvisi.Stampati();
    return d;
}

bool ConRivalutazione(const RecordPratica &pratica)
{
    return pratica.RivalutazioneSuCapitale || pratica.MaggiorDanno;
}

QString TestoCella(const QString &testo)
{
    // Works on a copy, since replace changes the string in place: "A|B" becomes "A¦B".
    return QString(testo).replace(QLatin1Char('|'), QChar(0x00A6));
}

QString Coppia(const DatiProspetto &d, const risultati::Cifra &cifra)
{
    // The CR LF keeps both currencies in a single cell, one above the other.
    return d.simboloEuro + QStringLiteral(". ") + risultati::TestoEuro(cifra.euro) + QStringLiteral("\r\nL. ") +
           risultati::TestoLire(cifra.lire);
}

} // namespace prospetti
