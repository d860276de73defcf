/*
 * Gives the guided entry its default services and turns its answers into the input of the rate
 * statement. The message and dialog methods here show nothing and return a fixed 0 or false, so
 * the entry can run with no window. The lookups read the shared archive `dbArchivio` and return a
 * neutral value (0, an empty list or text, an invalid date) when it is absent.
 * `ContestoDaRisposte` gathers members and screen boxes into one context, which
 * `TassoAllaDataIniziale` then uses to find a rate.
 */
#include "casefile/entry/ServiziGuida.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/TassiTabelle.h"
#include "casefile/entry/PassiComuni.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleUsura.h"

namespace entry
{

using namespace comuni;

ServiziGuida::~ServiziGuida() = default;
void ServiziGuida::MsgAttenzione(const QString &) {}
void ServiziGuida::MsgInformazione(const QString &) {}
void ServiziGuida::Avviso(const QString &) {}
int ServiziGuida::Messaggio(const QString &, const QStringList &)
{
    return 0;
}
// A question nobody can answer counts as refused, so a caller must treat false as the outcome that
// needs no consent.
bool ServiziGuida::Domanda(const QString &)
{
    return false;
}
void ServiziGuida::AvvisoDateRivalutazione() {}
void ServiziGuida::ApriScaglioni(bool) {}
// The options record is left untouched, matching the false that reports no choice made.
bool ServiziGuida::ApriOpzioniEuribor(bool, RecordOpzioniEuribor &)
{
    return false;
}
void ServiziGuida::MostraGuida(int) {}
int ServiziGuida::MessaggioCategoria(const QString &)
{
    return 0;
}

// Works on a context of its own, so trying a family changes neither the members nor the screen.
double ServiziGuida::TassoAllaDataIniziale(const Membri &m, const Controlli &c, bool debitore)
{
    statement::ContestoScalare ctx = ContestoDaRisposte(m, c, QStringLiteral("Nuovo"));
    statement::LatoTasso &l = debitore ? ctx.debitore : ctx.creditore;
    // The family selected in the list replaces the recorded one, so the rate can follow a choice
    // not yet recorded. With no selection (a negative index) the recorded family stays. Only the
    // number is replaced: the family flags are still those held in `m`.
    const int voce = c.lstTasso[size_t(lato(debitore))];
    if (voce >= 0 && voce < NUMERO_FAMIGLIE)
        l.intTassoDaUtilizzare = voce;
    if (!ctx.dataInizio.isValid())
        return 0;
    // No rate in force also becomes 0, so the caller cannot tell it from a true zero rate.
    const double tasso = statement::TassoInVigore(ctx, debitore).value_or(0.0);
    // Narrowed to single precision first, then rounded to four decimals with ties to the even
    // digit: 0.03125 gives 0.0312, not 0.0313.
    return RoundHalfEven(double(float(tasso)), 4);
}

double ServiziGuida::TassoEuribor(const Controlli &c, const RecordOpzioniEuribor &opzioni, bool debitore)
{
    // The box is parsed only as a check; the lookups below receive its text, not the parsed date.
    if (!LeggiDataCampo(c.txtDataInizio).data.isValid())
        return 0;
    const float t = debitore ? ::TassoEuriborDebitore(c.txtDataInizio, opzioni)
                             : ::TassoEuriborCreditore(c.txtDataInizio, opzioni);
    return RoundHalfEven(double(t), 4);
}

// Nothing here catches a `DaoError`, so one raised by the read reaches the caller.
QList<Categoria> ServiziGuida::CaricaCategorie(const QDate &inizio, const QDate &fine)
{
    QList<Categoria> righe;
    if (!dbArchivio || !inizio.isValid() || !fine.isValid())
        return righe;
    for (const tabelle::CategoriaUsura &u : tabelle::CategorieInVigore(*dbArchivio, inizio, fine)) {
        Categoria c;
        c.id = u.id;
        c.nome = u.testo;
        c.dal = Format(u.dal, QStringLiteral("dd-mm-yyyy"));
        // `al` is display text and may hold words instead of a date, so it must not be parsed as
        // one.
        c.al = u.InVigoreOggi() ? QStringLiteral("IN VIGORE") : Format(u.al, QStringLiteral("dd-mm-yyyy"));
        righe << c;
    }
    return righe;
}

QDate ServiziGuida::UltimoMeseIndici()
{
    try {
        if (dbArchivio)
            return FineUltimoMeseCostoVita(*dbArchivio);
    } catch (const dao::DaoError &) {
    }
    // An invalid date stands for both an absent archive and a failed read.
    return QDate();
}

// An empty text means there is nothing to warn of, but also that the check could not be made: no
// archive, an invalid date or a failed read.
QString ServiziGuida::RendimentiMancanti(RendimentoMaggiorDanno r, const QDate &inizio, const QDate &fine)
{
    if (!dbArchivio || !inizio.isValid() || !fine.isValid())
        return QString();
    try {
        const CoperturaRendimenti c = CoperturaTabellaRendimenti(*dbArchivio, r, inizio, fine);
        if (c.mancanti.isEmpty())
            return QString();
        return MessaggioRendimentiMancanti(r, c, MomentoRendimenti::Scelta);
    } catch (const dao::DaoError &) {
        return QString();
    }
}

long ServiziGuida::ContaScaglioni(const QString &chiave, bool debitore)
{
    if (!dbArchivio)
        return 0;
    // The values bind to the question marks by position, so the key must come before the side.
    return ContaRecord(*dbArchivio, QStringLiteral("Scaglioni"),
                       QStringLiteral("Chiave = ? And TassoDebitore = ?"),
                       {dao::Variant(chiave), dao::Variant(debitore)});
}

// --- Members ----------------------------------------------------------------------

void LatoRisposte::impostaFamiglia(int i)
{
    // Every flag is cleared first, so at most one is true afterwards, whatever family was set
    // before.
    bTas_Prim = bTas_Uffi = bTas_Rendistato = bTas_Rendimento_BOT = bTas_INPS = bTas_OOPP = bTas_Mora =
        bTas_Euribor = bTas_Fondiario = bTas_Rimborsi = bTas_Ritardo = bTas_Dilazioni = bTas_MoraPagamento =
            bTas_Libero = false;
    // Several list entries share a flag: 6 and 7 both set only `bTas_Rendistato`. The flag alone
    // cannot tell them apart, and the index is not stored here; `intTassoDaUtilizzare` has to be
    // set separately.
    switch (i) {
    case 0:
    case 1:
    case 2:
        bTas_Mora = true;
        break;
    case 3:
        bTas_Uffi = true;
        break;
    case 4:
    case 5:
        bTas_Rendimento_BOT = true;
        break;
    case 6:
    case 7:
        bTas_Rendistato = true;
        break;
    case 8:
        bTas_Prim = true;
        break;
    case 9:
        bTas_INPS = true;
        break;
    case 10:
        bTas_OOPP = true;
        break;
    case 11:
        bTas_Euribor = true;
        break;
    case 12:
        bTas_Fondiario = true;
        break;
    case 13:
        bTas_Rimborsi = true;
        break;
    case 14:
        bTas_Ritardo = true;
        break;
    case 15:
        bTas_Dilazioni = true;
        break;
    case 16:
        bTas_MoraPagamento = true;
        break;
    case 17:
        bTas_Libero = true;
        break;
    // An index outside 0 to 17 leaves the side with no family flag.
    default:
        break;
    }
}

// The two dates come from the boxes in `c`, the other answers from `m`, and the case key from the
// global `PraticaCorrente`, so all three must belong to the same case.
statement::ContestoScalare ContestoDaRisposte(const Membri &m, const Controlli &c, const QString &strStato)
{
    statement::ContestoScalare ctx;
    ctx.strStato = strStato;
    ctx.dataInizio = LeggiDataCampo(c.txtDataInizio).data;
    ctx.dataFine = LeggiDataCampo(c.txtDataFine).data;
    ctx.bRivalutazioneViaVia = m.bRivalutazioneViaVia;
    ctx.intPeriodoRivalutazione = m.intPeriodoRivalutazione;
    ctx.bAnatocismo = m.bCapitalizzazione;
    ctx.intAnatocismo = m.intAnatocismo;
    // Without capitalisation the date is passed as null, so one left over from an earlier answer
    // does not reach the statement.
    ctx.dtFineCapitalizzazione = m.bCapitalizzazione ? m.dtFineCapitalizzazione : QDate();
    ctx.bTassoUsura = m.bTassoUsura;
    ctx.bTassoDebitore = m.bTassoDebitore;
    ctx.intTipoCredito = m.intTipoCredito;
    ctx.bMaggiorDanno = m.bMaggiorDanno;
    // One copy serves both sides, field by field: a new rate answer must be added here or the
    // statement will not see it.
    auto copia = [&](const LatoRisposte &r, statement::LatoTasso &l) {
        l.bInteresseLegale = r.bInteresseLegale;
        l.bTas_Prim = r.bTas_Prim;
        l.bTas_Uffi = r.bTas_Uffi;
        l.bTas_Rendimento_BOT = r.bTas_Rendimento_BOT;
        l.bTas_Rendistato = r.bTas_Rendistato;
        l.bTas_INPS = r.bTas_INPS;
        l.bTas_OOPP = r.bTas_OOPP;
        l.bTas_Mora = r.bTas_Mora;
        l.bTas_Euribor = r.bTas_Euribor;
        l.bTas_Fondiario = r.bTas_Fondiario;
        l.bTas_Rimborsi = r.bTas_Rimborsi;
        l.bTas_Ritardo = r.bTas_Ritardo;
        l.bTas_Dilazioni = r.bTas_Dilazioni;
        l.bTas_MoraPagamento = r.bTas_MoraPagamento;
        l.bTas_Libero = r.bTas_Libero;
        l.intTassoDaUtilizzare = r.intTassoDaUtilizzare;
        l.bytTassoFisso = r.bytTassoFisso;
        l.sngVariazioneTasso = r.sngVariazioneTasso;
        l.sngTassoMinimo = r.sngTassoMinimo;
        l.curTassoConvenzionale = r.curTassoConvenzionale;
        l.OpzioniEuribor = r.opzioniEuribor;
    };
    // Set apart from `copia` because it is a member of the case, not of a side, and only the
    // creditor side receives it.
    ctx.creditore.bSanzioniEvasione = m.bSanzioniEvasione;
    copia(m.cred, ctx.creditore);
    copia(m.deb, ctx.debitore);
    ctx.IndiciDaUtilizzare = m.indiceDelCaso();
    ctx.DecorrenzaGiornoSuccessivoCambio = m.bDecorrenzaGiornoSuccessivoCambio;
    // The case's identity, not an answer: the header numbers of the record.
    ctx.copiaChiave(PraticaCorrente);
    return ctx;
}


} // namespace entry
