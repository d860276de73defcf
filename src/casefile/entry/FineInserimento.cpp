#include "casefile/entry/FineInserimento.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/Numeri.h"
#include "casefile/entry/ComandoCalcolo.h"
#include "casefile/entry/RegoleGriglia.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/statement/CostruisciScalare.h"
#include "tables/logica/SanzioniCivili.h"
#include "common/core/Format.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <optional>

namespace entry
{

namespace
{

const QString CR = QStringLiteral("\r");

} // namespace

EsitoFine FineInserimento(GuidaInserimento &guida, const std::function<void(int)> &progresso)
{
    // The step on screen first, as "Avanti" would take it: the checks below
    // and the replay then work on the answer the user sees.
    if (!guida.PrendiRisposta())
        return EsitoFine::PassoRifiutato;
    ServiziGuida &s = guida.servizi();
    const QString chiave = guida.Chiave();
    if (guida.m.cred.bytTassoFisso == 2 && s.ContaScaglioni(chiave, false) == 0) {
        s.MsgAttenzione(QStringLiteral("E' stato scelto di applicare il tasso creditore a scaglioni") + CR +
                        QStringLiteral("ma non è stato indicato alcuno scaglione"));
        return EsitoFine::MancanoScaglioni;
    }
    if (guida.m.deb.bytTassoFisso == 2 && s.ContaScaglioni(chiave, true) == 0) {
        s.MsgAttenzione(QStringLiteral("E' stato scelto di applicare il tasso debitore a scaglioni") + CR +
                        QStringLiteral("ma non è stato indicato alcuno scaglione"));
        return EsitoFine::MancanoScaglioni;
    }

    if (!guida.Ripeti(progresso))
        return EsitoFine::PassoRifiutato;

    PraticaCorrente.InteressiRichiesti = guida.m.bInteressi;
    PraticaCorrente.DatiCompleti = true;

    if (dbArchivio && guida.m.bTassoUsura && guida.m.lngIDCategoriaOperazione >= 0) {
        const dao::Variant categoria =
            CercaValore(*dbArchivio, QStringLiteral("CategorieOperazioni"),
                        QStringLiteral("CategoriaOperazione"), QStringLiteral("IDCategoriaOperazione"),
                        dao::Variant(guida.m.lngIDCategoriaOperazione));
        if (!ErroreRicerca(categoria) &&
            categoria.toString() == QLatin1String("Mutuo con garanzia reale (fino al 30-06-2004)"))
            s.MsgInformazione(QStringLiteral(
                "Dalla data del 30 giugno 2004 la voce \"Mutuo con garanzia reale\" che comprendeva il "
                "valore medio tra mutui a tasso fisso e variabile, è stata distinta in due voci "
                "specifiche (con valori distinti e diversi). Da questo momento in poi il programma non "
                "calcolerà più il tasso-soglia. Se si vuole utilizzare solo uno dei nuovi tassi "
                "specifici occorre iniziare, dal 1° luglio 2004 in avanti, un distinto conteggio, "
                "separato da quello precedente"));
    }

    // Its warnings are said with the computation's, after it.
    CostruisciScalarePratica(guida);
    guida.bScalareCostruito = true;
    return EsitoFine::Completata;
}

ElencoAvvisi CostruisciScalarePratica(GuidaInserimento &guida)
{
    statement::ContestoScalare ctx = ContestoDaRisposte(guida.m, guida.c, guida.strStato);
    ctx.CalcoloEseguito = guida.bScalareCostruito;
    statement::CostruisciScalare(ctx);
    // The case's rates, read before any computation changes the statement.
    guida.tassiCostruiti = TassiDecisiDellaPratica(guida.m, guida.c, guida.strStato);
    return ctx.avvisi;
}

TassiDecisi TassiDellaPraticaCostruita(const GuidaInserimento &guida)
{
    if (guida.tassiCostruiti.creditore)
        return guida.tassiCostruiti;
    return TassiDecisiDellaPratica(guida.m, guida.c, guida.strStato);
}

void ImpostaContestoCalcolo(ContestoCalcolo &ctx, const GuidaInserimento &guida)
{
    const Membri &m = guida.m;
    const Controlli &c = guida.c;
    ctx.strChiave = guida.Chiave();
    ctx.opzioniEuribor = m.cred.opzioniEuribor;
    ctx.bTassoDebitore = m.bTassoDebitore;
    ctx.bytTassoFisso = m.cred.bytTassoFisso;
    ctx.bytTassoFisso_Deb = m.deb.bytTassoFisso;
    ctx.bAnatocismo = m.bCapitalizzazione;
    ctx.dtFineCapitalizzazione = m.bCapitalizzazione ? m.dtFineCapitalizzazione : QDate();
    ctx.bRivalutazioneSuCapitale = m.bRivalutazione;
    ctx.bRivalutazioneSoloSuCapitale = m.bRivalutazioneSoloCapitale;
    ctx.bCalcoloSuCapitaleRivalutato = m.bCapitaleRivalutato;
    ctx.bRivalutazioneViaVia = m.bRivalutazioneViaVia;
    ctx.intMetodo = m.intMetodo;
    ctx.bMesiDi30GG = m.bMesiDi30GG;
    ctx.intGiorniInAnno = m.intGiorniInAnno;
    ctx.bMaggiorDanno = m.bMaggiorDanno;
    ctx.bRendistato = m.bMaggiorDannoRendistato;
    ctx.bRendimentoBOT = m.bMaggiorDannoBOT;
    const QVariant r6 = guida.g.RispostePratica[6];
    ctx.intRispostaMaggiorDanno = r6.isValid() ? r6.toInt() : 0;
    ctx.bTas_Rimborsi = m.cred.bTas_Rimborsi;
    ctx.bTas_Euribor = m.cred.bTas_Euribor;
    ctx.bTas_Prim = m.cred.bTas_Prim;
    ctx.bTas_Prim_Deb = m.deb.bTas_Prim;
    ctx.bTas_INPS = m.cred.bTas_INPS;
    ctx.bSanzioniL388 = m.cred.bTas_INPS && tabelle::SanzioniL388(calcolo::LeggiData(c.txtDataInizio));
    ctx.bSanzioniEvasione = ctx.bSanzioniL388 && m.bSanzioniEvasione;
    ctx.bTassoUsura = m.bTassoUsura;
    ctx.lngIDCategoriaOperazione = m.bTassoUsura ? m.lngIDCategoriaOperazione : -1;
    ctx.intSuperamentoSoglia = m.bTassoUsura ? m.intSuperamentoSoglia : 0;
    ctx.bPrimoGiornoProduttivo = m.bPrimoGiornoProduttivo;
    ctx.curTassoConvenzionale = m.cred.curTassoConvenzionale;
    ctx.curTassoConvenzionale_Deb = m.deb.curTassoConvenzionale;
    ctx.sngVariazioneTasso = m.cred.sngVariazioneTasso;
    ctx.sngTassoMinimo = m.cred.sngTassoMinimo;
    ctx.intIndiciCaso = ctx.intIndiciDaUtilizzare = m.indiceDelCaso();
    ctx.txtDataInizio = c.txtDataInizio;
    ctx.txtDataFine = c.txtDataFine;
    ctx.txtCapitale = c.txtCapitale;
    ctx.txtPrecetto = c.txtPrecetto;
    ctx.bValutaLire = c.optValuta == 0;
}

EsitoCalcolo EsitoDaErrore(int numero, const QString &descrizione)
{
    EsitoCalcolo e;
    e.riuscito = false;
    e.numero = numero;
    e.descrizione = descrizione;
    return e;
}

namespace
{

EsitoCalcolo calcola(GuidaInserimento &guida, QList<RigaMovimento> &righe, ContestoCalcolo &ctx)
{
    ImpostaContestoCalcolo(ctx, guida);
    righe = RigheComplete(OrdinaPerData(righe));
    try {
        AggiungiAvvisi(ctx.avvisi, CostruisciScalarePratica(guida));
        // Each movement bears the rate of the answers just built, not the one
        // the case gave it before; only a rate typed on an open side stays.
        const EsitoTassi tassi = TassiDellaPratica(guida.m, guida.tassiCostruiti, righe, guida.tassiDecisi);
        AggiungiAvvisoConTassi(ctx.avvisi,
                               [&](FormaTasso forma) { return MessaggioTassiDellaPratica(tassi, forma); });
    } catch (const dao::DaoError &e) {
        return EsitoDaErrore(e.number(), e.description());
    } catch (const std::exception &e) {
        return EsitoDaErrore(dao::err::EngineError, QString::fromLocal8Bit(e.what()));
    }
    // The compute works on its own copy of the conventional rate (the rate
    // in force before the start date): the case's answer stays the entry's.
    return EseguiComandoCalcolo(ctx, righe);
}

} // namespace

EsitoCalcolo Calcola(GuidaInserimento &guida, QList<RigaMovimento> &righe, ContestoCalcolo &ctx)
{
    // The statement is scratch that the computation writes a row at a time:
    // each write committed on its own flushed the archive to the disk once a
    // row. In one transaction it is flushed once; what the computation
    // leaves, done or stopped by an error, stays as it did. The transaction
    // holds the work database alone: in a network installation the shared
    // archive, which the computation only reads, is never held by it, not
    // even while a notice of the computation waits for the user.
    std::optional<TransazioneLavoro> transazione;
    try {
        transazione.emplace();
    } catch (const dao::DaoError &e) {
        return EsitoDaErrore(e.number(), e.description());
    }
    EsitoCalcolo esito = calcola(guida, righe, ctx);
    try {
        transazione->commit();
    } catch (const dao::DaoError &e) {
        if (esito.riuscito)
            esito = EsitoDaErrore(e.number(), e.description());
    }
    return esito;
}

} // namespace entry
