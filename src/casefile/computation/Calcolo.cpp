#include "casefile/computation/Calcolo.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/OrdineScal.h"
#include "casefile/computation/Periodo.h"
#include "casefile/computation/Rivalutazione.h"
#include "casefile/computation/SanzioniCivili.h"
#include "casefile/computation/SemestriRimborsi.h"
#include "casefile/computation/SogliaUsura.h"
#include "casefile/computation/TassiScal.h"
#include "casefile/computation/UsuraCaso.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TassoMinimo.h"

#include <algorithm>

using namespace calcolo;

const QString SqlOrdineScal = ScalNellOrdine();
const QString CausaleDataFinale = QStringLiteral("zdata finale del conteggio");

QString EsitoCalcolo::Messaggio() const
{
    if (riuscito)
        return QString();
    if (senzaNumero)
        return QStringLiteral("Il calcolo non è stato eseguito:\n") + descrizione;
    return QStringLiteral("Il calcolo non è stato eseguito a causa del seguente errore:\nErrore #") +
           QString::number(numero) + QStringLiteral(" - ") + descrizione;
}

namespace
{

const QString campoData = QStringLiteral("Data");
const QString campoTasso = QStringLiteral("Tasso");
const QString campoTassoDeb = QStringLiteral("Tasso_Deb");
const QString campoTassoSoglia = QStringLiteral("TassoSoglia");
const QString campoAnticipo = QStringLiteral("Anticipo");
const QString campoAnticipoE = QStringLiteral("AnticipoE");
const QString campoValuta = QStringLiteral("ValutaOriginaria");
const QString campoCausale = QStringLiteral("Causale");
const QString campoTassoAuto = QStringLiteral("TassoAuto");
const QString campoTassoDebitore = QStringLiteral("TassoDebitore");
const QString campoAccessorio = QStringLiteral("Accessorio");
const QString campoImputazione = QStringLiteral("ImputazioneACapitale");

const QDate fineTassoPrime(2004, 12, 31);

// Halves away from zero, as the reports format "#,##0.00".
double alCentesimo(double importo)
{
    return RoundHalfAwayFromZero(importo, 2);
}

qint64 categoriaCaso(const ContestoCalcolo &ctx)
{
    return ctx.lngIDCategoriaOperazione;
}

QDate dataRiga(dao::Recordset &rs)
{
    const dao::Variant v = rs.Fields(campoData);
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Una riga del prospetto non ha la data"));
    return v.toDate();
}

QDate dataInizioCaso(const ContestoCalcolo &ctx)
{
    const QDate d = LeggiData(ctx.txtDataInizio);
    if (!d.isValid())
        throw dao::DaoError(
            dao::err::TypeMismatch,
            QStringLiteral("Tipo non corrispondente: data iniziale \"%1\"").arg(ctx.txtDataInizio));
    return d;
}

// A new sum earns interest unless it is an accessory and the interest base
// holds the capital alone.
bool nellaBaseInteressi(const ContestoCalcolo &ctx, bool accessorio)
{
    return !(accessorio && ctx.bRivalutazioneSoloSuCapitale);
}

void azzeraTotali(ContestoCalcolo &ctx)
{
    ctx.dblTotRiv = 0;
    ctx.dblTotInt = 0;
    ctx.dblTotaleVersamenti = 0;
    ctx.dblTotaleVersamentiEuro = 0;
    ctx.dblTotaleNuoviCapitali = 0;
    ctx.intNumeroNuoviCapitali = 0;
    ctx.bCapitaleAzzerato = false;
    ctx.bSaldoNegativo = false;
    ctx.bCambioIndiceScalaMobile = false;
    ctx.sanzioniMaturate = SanzioniMaturate();
}

// The threshold of the period that starts after the day `inizio`; none marks
// the period "not available" and names its quarter in the warning of the
// results, when that period lies inside the case (the final row starts none).
void impostaSoglia(ContestoCalcolo &ctx, const std::optional<double> &soglia, const QDate &inizio)
{
    ctx.bSogliaNonDisponibile = !soglia.has_value();
    ctx.dblTassoSoglia = soglia ? RoundHalfAwayFromZero(*soglia, 4) : 0.0;
    const QDate fine = LeggiData(ctx.txtDataFine);
    if (!soglia && !ctx.bCategoriaAssente && (!fine.isValid() || inizio < fine)) {
        const QString t = TestoTrimestre(inizio.addDays(1));
        if (!ctx.trimestriSenzaSoglia.contains(t))
            ctx.trimestriSenzaSoglia << t;
    }
}

// The threshold at the start date. A category that the categories table does
// not hold gives no threshold at all, with one warning, and the computation
// goes on.
std::optional<double> sogliaIniziale(ContestoCalcolo &ctx)
{
    const qint64 categoria = categoriaCaso(ctx);
    const VigenzaCategoria v =
        categoria >= 0 ? CategoriaInVigore(categoria, ctx.dtDataPrecedente) : VigenzaCategoria::Assente;
    if (v == VigenzaCategoria::Assente) {
        ctx.bCategoriaAssente = true;
        const QString avviso =
            QStringLiteral(
                "La categoria di operazioni %1 scelta per il controllo del tasso-soglia di usura non "
                "è nella tabella delle categorie: il tasso-soglia non è disponibile (n.d.) e il "
                "controllo non è stato eseguito.")
                .arg(categoria >= 0 ? QStringLiteral("n. %1").arg(categoria) : QStringLiteral("(nessuna)"));
        AggiungiAvviso(ctx.avvisi, avviso);
        return std::nullopt;
    }
    if (v == VigenzaCategoria::FuoriVigore)
        return std::nullopt;
    return TassiSogliaUsura(ctx, ctx.dtDataPrecedente, ctx.dblCapitaleResiduo, categoria);
}

// Steps 2 to 4 of the first row: the amounts, rate and threshold at the start date.
void statoIniziale(ContestoCalcolo &ctx, bool finale)
{
    if (ctx.bValutaLire) {
        // Converted once, to the cent: every euro figure after this is a sum
        // of cents, so the reports' totals are the sums of what they print.
        ctx.dblSommaDovuta = EuroDaLire(ctx.txtPrecetto);
        ctx.dblCapitaleResiduo = EuroDaLire(ctx.txtCapitale);
    } else {
        ctx.dblSommaDovuta = ctx.txtPrecetto;
        ctx.dblCapitaleResiduo = ctx.txtCapitale;
    }
    ctx.dblAccessoriDovuti = ctx.dblSommaDovuta - ctx.dblCapitaleResiduo;
    ctx.dblRivalutazioneMaturata = 0;
    ctx.dtDataPrecedente = dataInizioCaso(ctx);
    ctx.semestriRimborsi.reset();
    if (ctx.bTas_Rimborsi)
        ctx.semestriRimborsi.emplace(ctx.dtDataPrecedente, LeggiData(ctx.txtDataFine), ctx.strSimboloEuro);
    ctx.dblNuoviCapitaliPrimoGiorno = 0;
    AvviaQuoteRivalutate(ctx);

    if (ctx.bTas_Rimborsi) {
        ctx.dblTassoPeriodo = 0;
    } else if (ctx.bTas_Euribor) {
        // The quotation of the start date with the points, held at the
        // case's floor as every Euribor row of the statement is.
        ctx.dblTassoPeriodo = tabelle::TassoConPuntiEMinimo(ctx.Servizi().TassoEuriborCreditore(ctx, ctx.txtDataInizio),
                                                            double(ctx.sngVariazioneTasso), double(ctx.sngTassoMinimo))
                                  .tasso;
    } else if (ctx.bTas_Prim && ctx.dtDataPrecedente > fineTassoPrime) {
        ctx.curTassoConvenzionale = 0;
        ctx.dblTassoPeriodo = 0;
    } else if (ctx.bytTassoFisso == 2) {
        ctx.dblTassoPeriodo = ctx.Servizi().TassoScaglione(ctx, ctx.ChiaveCaso(), ctx.dtDataPrecedente, true,
                                                           ValoreCurrency(ctx.dblCapitaleResiduo));
    } else {
        ctx.dblTassoPeriodo = ctx.curTassoConvenzionale;
    }

    if (finale) {
        ctx.dblTassoSoglia = 0;
        ctx.bSogliaNonDisponibile = false;
        if (ctx.bTassoUsura)
            impostaSoglia(ctx, sogliaIniziale(ctx), ctx.dtDataPrecedente);
    }
    ctx.dblRivalutazioneMaturata = 0;
    ctx.dblInteressiMaturati = 0;
}

double interessiBaseAssoluta(ContestoCalcolo &ctx)
{
    const double capitaleIniziale = ctx.bValutaLire ? EuroDaLire(ctx.txtCapitale) : ctx.txtCapitale;
    const QDate inizio = dataInizioCaso(ctx);
    ServiziCalcolo &servizi = ctx.Servizi();
    const QString fine = ctx.txtDataFine;
    const int indice = ctx.intIndiciDaUtilizzare;
    auto coefficiente = [&](const QDate &d) {
        return servizi.CoefficienteRivalutazione(TestoData(d), fine, indice);
    };
    double totale = 0;
    const double base =
        BaseInteressiAssoluta(capitaleIniziale, ctx.dblCapitaleResiduo, inizio, ctx.arrImportiNuoviCapitali,
                              ctx.arrDateNuoviCapitali, ctx.intNumeroNuoviCapitali, coefficiente, totale);
    ctx.dblTotaleNuoviCapitali = totale;
    return base;
}

void registraMovimento(ContestoCalcolo &ctx)
{
    dao::Recordset &rs = ctx.rsCorrente();
    const int n = ctx.intNumeroMovimento;
    // The array ends one element after the last movement recorded; it is cut
    // to that size at the end of the pass, and grows here only when needed.
    QVector<RisultatoMovimento> &movimenti = *ctx.movimenti;
    if (movimenti.size() < n + 1)
        movimenti.resize(n + 1);
    RisultatoMovimento &m = movimenti[n - 1];
    m = RisultatoMovimento{};
    m.NumeroMovimento = n;
    m.DataMovimento = dataRiga(rs);
    m.DataInizioPeriodo = ctx.dtDataPrecedente;
    m.GiorniPeriodo = ctx.intGiorniPeriodo;
    m.SommaDovuta = ctx.dblSommaDovuta;
    m.CapitaleResiduo = ctx.dblCapitaleResiduo;
    m.AccessoriDovuti = ctx.dblAccessoriDovuti;
    m.InteressiMaturati = ctx.dblInteressiMaturati;
    m.PercentualeRivalutazione = ctx.bRivalutazioneSuCapitale ? ctx.dblPercentualeRivalutazione : 0.0;
    m.RivalutazionePeriodo = RoundHalfAwayFromZero(ctx.dblRivalutazionePeriodo, 5);
    m.MeseIndiceInizio = ctx.recIndiceInizio.strMese;
    m.AnnoIndiceInizio = QString::number(ctx.recIndiceInizio.intAnno);
    m.IndiceInizio = ctx.recIndiceInizio.dblValore;
    m.MeseIndiceFine = ctx.recIndiceFine.strMese;
    m.AnnoIndiceFine = QString::number(ctx.recIndiceFine.intAnno);
    m.IndiceFine = ctx.recIndiceFine.dblValore;
    m.IndiceFineAggiornato = ctx.recIndiceFine.bAggiornato;
    m.CoefficienteCorrezione = ctx.dblCoefficienteCorrezione;
    m.Rendimenti = RendimentoDelCaso(ctx.bMaggiorDanno, ctx.bRendistato, ctx.bRendimentoBOT);
    if (m.Rendimenti)
        m.RendimentiPeriodo = alCentesimo(ctx.dblInteressiRendimenti);
    m.TassoApplicato = RoundHalfAwayFromZero(ctx.dblTassoContrattuale, 4);
    m.InteressiPeriodo = ctx.dblInteressiPeriodo == 0 ? 0.0 : ctx.dblInteressiContrattuali;
    m.NotaMovimento = ctx.strNotaMovimento;
    const QString valuta = dao::nzString(rs.Fields(campoValuta));
    m.ImportoMovimento = valuta == QLatin1String("L") ? ValoreDouble(rs.Fields(campoAnticipo))
                                                      : ValoreDouble(rs.Fields(campoAnticipoE));
    m.ImportoMovimentoEuro = ImportoRigaInEuro(rs);
    m.ImputazioneACapitale = dao::nzBool(rs.Fields(campoImputazione));
    m.Accessorio = dao::nzBool(rs.Fields(campoAccessorio));
    m.CausaleMovimento = CausaleMostrata(dao::nzString(rs.Fields(campoCausale)));
    m.ResiduoComplessivo = ctx.dblResiduoComplessivo;
    m.CapitaleResiduoDopo = ctx.dblCapitaleResiduoDopo;
    m.AccessoriResidui = ctx.dblAccessoriResidui;
    m.InteressiResidui = ctx.dblInteressiResidui;
    m.CambioIndiceScalaMobile = ctx.bCambioIndiceScalaMobile;
    m.ValutaOriginaria = valuta;
    m.NotaUsura = ctx.strNotaUsura;
    m.SogliaSostituita = ctx.bSogliaSostituita;
    m.SogliaSuperata = ctx.bSogliaSuperata;
    m.InteressiCapitalizzati = ctx.dblInteressiCapitalizzati;
    m.Natura = ctx.naturaPeriodo;
    m.TassoSoglia = RoundHalfAwayFromZero(ctx.dblTassoSoglia, 4);
    m.SogliaNonDisponibile = ctx.bTassoUsura && ctx.bSogliaNonDisponibile;
    m.InteressiTassoSoglia = ctx.dblInteressiTassoSoglia;
    m.RivalutazioneMaturata = ctx.dblRivalutazioneMaturata;
    m.RivalutazioneResidua = ctx.dblRivalutazioneResidua;
}

void calcolaPeriodo(ContestoCalcolo &ctx, bool bRicalcolo, bool finale)
{
    dao::Recordset *rs = &ctx.rsCorrente();
    const QDate data = dataRiga(*rs);

    // 1. Counter; the first row starts from the case's own amounts and rate.
    if (bRicalcolo)
        --ctx.intNumeroMovimento;
    ++ctx.intNumeroMovimento;
    const int n = ctx.intNumeroMovimento;
    if (n == 1)
        statoIniziale(ctx, finale);
    // Under art. 116 L. 388/2000 a period that starts before the ceiling
    // accrues sanctions (the one the ceiling closes too), any later one
    // art. 30 interest.
    const bool primaDelMassimo = ctx.bVerificaSanzioniCivili;

    // 5. Days on the calendar.
    const RegoleGiorni regole{ctx.bPrimoGiornoProduttivo, ctx.bMesiDi30GG};
    ctx.intGiorniPeriodo = GiorniPeriodoCalendario(ctx.dtDataPrecedente, data, n, regole);

    // 6., 7. Greater-damage term and revaluation of the period.
    if (ctx.bMaggiorDanno)
        ctx.Servizi().TermineMaggiorDanno(ctx, data);
    if (!ctx.bRivalutazioneSuCapitale)
        ctx.dblRivalutazionePeriodo = 0;
    else
        ctx.Servizi().RivalutazionePeriodo(ctx, data);
    ctx.dblRivalutazionePeriodo = alCentesimo(ctx.dblRivalutazionePeriodo);

    // 8. 30-day months replace the calendar days.
    if (ctx.bMesiDi30GG)
        ctx.intGiorniPeriodo = GiorniPeriodo(ctx.dtDataPrecedente, data, n, regole);

    // 9. to 11. Interest at the period's rate on its base.
    const SceltaBase scelta{ctx.bCalcoloSuCapitaleRivalutato, ctx.bRivalutazioneViaVia, ctx.intMetodo,
                            ctx.bRivalutazioneSoloSuCapitale};
    const ImportiInizioPeriodo inizio{ctx.dblSommaDovuta, ctx.dblCapitaleResiduo, ctx.dblAccessoriDovuti,
                                      ctx.dblRivalutazioneMaturata, ctx.dblInteressiMaturati};
    ctx.dblCapitaleBaseInteressi = BaseRivalutataAssoluta(scelta)
                                       ? interessiBaseAssoluta(ctx)
                                       : BaseInteressi(scelta, inizio, ctx.dblRivalutazionePeriodo);
    // A tax refund earns by whole half-years, each payment from its own date.
    QString notaRimborsi;
    if (ctx.semestriRimborsi) {
        const rimborsi::MaturazionePeriodo m = ctx.semestriRimborsi->Periodo(
            ctx.dtDataPrecedente, data, ctx.dblCapitaleBaseInteressi, ctx.dblTassoPeriodo);
        ctx.dblInteressiPeriodo = m.interessi;
        notaRimborsi = m.nota;
    } else {
        ctx.dblInteressiPeriodo =
            FattoreInteresse(ctx.dblTassoPeriodo, ctx.intGiorniPeriodo, ctx.intGiorniInAnno, false) *
            ctx.dblCapitaleBaseInteressi;
    }
    // The due date of the sums that came in at the previous row: the period's
    // days start the day after it, so their first day is added here.
    if (ctx.dblNuoviCapitaliPrimoGiorno != 0 && data > ctx.dtDataPrecedente) {
        ctx.dblInteressiPeriodo +=
            FattoreInteresse(ctx.dblTassoPeriodo, 1, ctx.intGiorniInAnno, false) * ctx.dblNuoviCapitaliPrimoGiorno;
        ctx.dblNuoviCapitaliPrimoGiorno = 0;
    }
    ctx.dblTassoContrattuale = ctx.dblTassoPeriodo;
    ctx.dblInteressiContrattuali = alCentesimo(ctx.dblInteressiPeriodo);

    // 12., 13. Usury threshold (final pass only).
    if (finale) {
        const EsitoSoglia e = ConfrontaSoglia(ctx.dblTassoPeriodo, ctx.dblInteressiPeriodo,
                                              ctx.dblTassoSoglia, ctx.intGiorniPeriodo, ctx.intGiorniInAnno,
                                              ctx.dblCapitaleBaseInteressi, ctx.bTassoUsura,
                                              ctx.intSuperamentoSoglia);
        ctx.dblTassoSoglia = e.tassoSoglia;
        ctx.dblInteressiTassoSoglia = alCentesimo(e.interessiSoglia);
        ctx.strNotaUsura = e.nota;
        ctx.bSogliaSostituita = e.sostituito;
        ctx.bSogliaSuperata = e.superato;
        ctx.dblInteressiPeriodo = e.interessiPeriodo;
        ctx.dblTassoPeriodo = e.tassoPeriodo;
    }
    // The period's amounts are kept to the cent from here on (the threshold
    // is compared before, on the exact figures), so that every total the
    // reports print is the sum of the figures they print beside it.
    ctx.dblInteressiPeriodo = alCentesimo(ctx.dblInteressiPeriodo);

    // 14. Greater-damage decision.
    ctx.strNotaMovimento.clear();
    if (ctx.bMaggiorDanno) {
        const EsitoMaggiorDanno e =
            DecisioneMaggiorDanno(ctx.intRispostaMaggiorDanno, ctx.dblRivalutazionePeriodo,
                                  ctx.dblInteressiRendimenti, ctx.dblInteressiPeriodo, ctx.strSimboloEuro);
        if (ctx.intRispostaMaggiorDanno >= 1 && ctx.intRispostaMaggiorDanno <= 3)
            ctx.dblTermineConfronto = e.termineConfronto;
        ctx.dblRivalutazionePeriodo = alCentesimo(e.rivalutazionePeriodo);
        ctx.strNotaMovimento = e.nota;
    }
    // A tax-refund row of a half-year the law leaves out shows 0, or less
    // than its base, like a row inside a half-year: it says why.
    if (!notaRimborsi.isEmpty()) {
        if (!ctx.strNotaMovimento.isEmpty())
            ctx.strNotaMovimento += QStringLiteral(" ");
        ctx.strNotaMovimento += notaRimborsi;
    }

    // 15., 16. The row's movement and capitalisation.
    MovimentoRiga movimento;
    movimento.importo = ImportoRigaInEuro(*rs);
    movimento.accessorio = dao::nzBool(rs->Fields(campoAccessorio));
    movimento.imputazioneACapitale = dao::nzBool(rs->Fields(campoImputazione));
    movimento.causale = dao::nzString(rs->Fields(campoCausale));
    const Residui r = ImputaMovimento(inizio, ctx.dblRivalutazionePeriodo, ctx.dblInteressiPeriodo, movimento,
                                      ctx.bAnatocismo && CapitalizzazioneAllaData(ctx.dtFineCapitalizzazione, data));
    ctx.dblInteressiCapitalizzati = r.interessiCapitalizzati;
    // A later payment of tax earns from its own date.
    if (ctx.semestriRimborsi && movimento.importo > 0 && nellaBaseInteressi(ctx, movimento.accessorio))
        ctx.semestriRimborsi->NuovoVersamento(n, data, movimento.importo);
    if (finale && r.capitalizzato)
        ctx.dtUltimaCapitalizzazione = data;
    ctx.dblResiduoComplessivo = r.residuoComplessivo;
    ctx.dblCapitaleResiduoDopo = r.capitaleResiduoDopo;
    ctx.dblAccessoriResidui = r.accessoriResidui;
    ctx.dblRivalutazioneResidua = r.rivalutazioneResidua;
    ctx.dblInteressiResidui = r.interessiResidui;

    // 17. Civil-sanctions cap: may rewrite the statement and reposition the pass.
    ctx.Servizi().LimitaSanzioniCivili(ctx, !finale);

    // 18. Record the movement.
    if (finale) {
        using tabelle::NaturaPeriodo;
        ctx.naturaPeriodo = !ctx.bSanzioniL388 ? NaturaPeriodo::Interessi
                            : !primaDelMassimo ? NaturaPeriodo::InteressiArt30
                            : ctx.bSanzioniEvasione ? NaturaPeriodo::SanzioneEvasione
                                                    : NaturaPeriodo::SanzioneOmissione;
        registraMovimento(ctx);
    }
}

void aggiornaStato(ContestoCalcolo &ctx, bool finale)
{
    dao::Recordset &rs = ctx.rsCorrente();

    AggiornaQuoteRivalutate(ctx, dataRiga(rs));
    // 1. Carry the amounts after the movement.
    ctx.dblSommaDovuta = ctx.dblResiduoComplessivo;
    ctx.dblCapitaleResiduo = ctx.dblCapitaleResiduoDopo;
    ctx.dblAccessoriDovuti = ctx.dblAccessoriResidui;
    ctx.dblRivalutazioneMaturata = ctx.dblRivalutazioneResidua;
    ctx.dblInteressiMaturati = ctx.dblInteressiResidui;

    // 2., 3. Date and the row's own rate.
    ctx.dtDataPrecedente = dataRiga(rs);
    const QDate d = ctx.dtDataPrecedente;
    const dao::Variant tassoRiga = rs.Fields(campoTasso);

    // 4. The threshold the provisional pass wrote into the row; an empty one
    // is a period without a published threshold.
    if (finale) {
        const dao::Variant soglia = rs.Fields(campoTassoSoglia);
        if (ctx.bTassoUsura)
            impostaSoglia(ctx,
                          soglia.isNull() || soglia.isEmpty() ? std::nullopt
                                                              : std::optional<double>(soglia.toDouble()),
                          d);
        else
            ctx.dblTassoSoglia =
                soglia.isNull() || soglia.isEmpty() ? 0.0 : RoundHalfAwayFromZero(soglia.toDouble(), 4);
    }

    // 5., 6. Totals.
    ctx.dblTotRiv += ctx.dblRivalutazionePeriodo;
    ctx.dblTotInt += ctx.dblInteressiPeriodo;
    ctx.sanzioniMaturate.Aggiungi(ctx.dblCapitaleBaseInteressi, PercentualeSanzioniPeriodo(ctx),
                                  ctx.dblInteressiPeriodo);
    const double anticipo = ValoreDouble(rs.Fields(campoAnticipo));
    const double anticipoE = ImportoRigaInEuro(rs);
    const QString valuta = dao::nzString(rs.Fields(campoValuta));
    if (valuta == QLatin1String("L") && anticipo < 0)
        ctx.dblTotaleVersamenti += anticipo;
    if (valuta == QLatin1String("E") && anticipoE < 0)
        ctx.dblTotaleVersamentiEuro += anticipoE;
    if (anticipoE > 0) {
        ctx.dblTotaleNuoviCapitali += anticipoE;
        ctx.intNumeroNuoviCapitali += 1;
        // Step 6's answer holds for every sum alike (the tax-refund family
        // counts whole half-years, not days). An accessory earns only where
        // the interest base holds the accessories.
        const bool accessorio = dao::nzBool(rs.Fields(campoAccessorio));
        if (ctx.bPrimoGiornoProduttivo && !ctx.bTas_Rimborsi && nellaBaseInteressi(ctx, accessorio))
            ctx.dblNuoviCapitaliPrimoGiorno += anticipoE;
    }

    // 7., 8. Flags.
    ctx.bCapitaleAzzerato = ctx.dblCapitaleResiduo == 0;
    ctx.bSaldoNegativo = ctx.dblCapitaleResiduo < 0;

    // 9. Rate of the next period. Only an empty rate means "no rate": a rate
    // of 0 found in the statement, in the case or in a band is the rate.
    const double c = ValoreCurrency(ctx.dblCapitaleResiduo);
    auto rigaSenzaTasso = [&]() {
        return ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Manca il tasso della riga del %1 del prospetto").arg(TestoData(d)));
    };
    if (!ctx.bSaldoNegativo || !ctx.bTassoDebitore) {
        if (ctx.bytTassoFisso == 2) {
            ctx.dblTassoPeriodo = ctx.Servizi().TassoScaglione(ctx, ctx.ChiaveCaso(), d, true, c);
        } else if (ctx.bTas_Rimborsi && !rimborsi::RigaDaCuiIlTasso(dao::nzBool(rs.Fields(campoTassoAuto)))) {
            // The half-year's own rate stands.
        } else if (const std::optional<double> t = TassoDellaColonna(tassoRiga)) {
            // The figure the row was written with, not its single.
            ctx.dblTassoPeriodo = *t;
        } else if (ctx.bAnatocismo) {
            // A capitalisation row carries no rate of its own.
            ctx.dblTassoPeriodo = TassoScalAllaData(ctx, d, c).value_or(0.0);
        } else {
            throw rigaSenzaTasso();
        }
    } else {
        std::optional<double> tasso;
        if (ctx.bytTassoFisso_Deb == 0)
            tasso = TassoDebitoreScalAllaData(ctx, d);
        else if (ctx.bytTassoFisso_Deb == 1)
            tasso = ValoreCurrency(ctx.curTassoConvenzionale_Deb);
        else if (ctx.bytTassoFisso_Deb == 2)
            tasso = ctx.Servizi().TassoScaglione(ctx, ctx.ChiaveCaso(), d, true, c);
        if (!tasso && ctx.bAnatocismo)
            tasso = TassoScalAllaData(ctx, d, c);
        if (!tasso) {
            tasso = TassoDellaColonna(rs.Fields(campoTassoDeb));
            if (!tasso)
                throw rigaSenzaTasso();
        }
        ctx.dblTassoPeriodo = *tasso;
    }

    const qint64 categoria = categoriaCaso(ctx);
    if (!finale) {
        // The threshold of the row, for the final pass to read back. With the
        // usury check on, a period the thresholds table does not cover is
        // written empty and named "n.d." (not available), never 0.
        const std::optional<double> t = TassiSogliaUsura(ctx, d, ctx.dblCapitaleResiduo, categoria);
        const bool nonDisponibile = !t && ctx.bTassoUsura;
        ctx.dblTassoSoglia = t.value_or(0.0);
        rs.Edit();
        rs.SetField(campoTassoSoglia,
                    nonDisponibile ? dao::Variant() : dao::Variant::currency(ctx.dblTassoSoglia));
        if (dao::nzString(rs.Fields(campoCausale)) == QLatin1String("cambio tasso usura"))
            rs.SetField(campoCausale,
                        QStringLiteral("cambio tasso usura al ") +
                            (nonDisponibile ? QStringLiteral("n.d.")
                                            : TestoTassoStampato(ctx.dblTassoSoglia) + QStringLiteral("%")) +
                            QStringLiteral(" dal ") + TestoData(d.addDays(1)));
        rs.Update();
        return;
    }

    // 10. Index note: once per computation, from the final pass (the
    // provisional pass meets the same change at the same row).
    if (finale && ctx.bRivalutazioneSuCapitale && ctx.bCambioIndiceScalaMobile)
        ctx.Servizi().MsgInformazione(
            AvvisoPassaggioCostoVita(QStringLiteral("Attenzione")));

    // 11. Rows marked with "#" by the civil-sanctions cap get the threshold
    // of this row and lose the mark.
    const QString causale = dao::nzString(rs.Fields(campoCausale));
    if (causale.startsWith(QLatin1Char('#'))) {
        const QString k = causale.mid(1, 2);
        const QString resto = causale.mid(3);
        const std::optional<double> t = TassiSogliaUsura(ctx, d, ctx.dblCapitaleResiduo, categoria);
        if (ctx.bTassoUsura)
            impostaSoglia(ctx, t, d);
        else
            ctx.dblTassoSoglia = t.value_or(0.0);
        dbLavoro()->Execute(
            QStringLiteral("UPDATE Scal SET TassoSoglia = ?, Causale = ? WHERE Left(Causale, 3) = ?;"),
            {ctx.bSogliaNonDisponibile ? dao::Variant() : dao::Variant::currency(ctx.dblTassoSoglia),
             dao::Variant(resto), dao::Variant(QStringLiteral("#") + k)});
    }

    // 12. Mark the movement just recorded.
    if (ctx.intNumeroMovimento >= 1 && ctx.intNumeroMovimento <= ctx.movimenti->size()) {
        RisultatoMovimento &m = (*ctx.movimenti)[ctx.intNumeroMovimento - 1];
        m.CapitaleAzzerato = ctx.bCapitaleAzzerato;
        m.CapitaleNegativo = ctx.bSaldoNegativo;
    }
}

// A bank case (its usury category is a credit operation) whose interest is
// still capitalised after 2013: the law stopped that, and the user is told
// how to stop it in the case.
void avvisoAnatocismoBancario(ContestoCalcolo &ctx)
{
    if (!ctx.bAnatocismo || !ctx.bTassoUsura || ctx.lngIDCategoriaOperazione < 0 ||
        !ctx.dtUltimaCapitalizzazione.isValid() || ctx.dtUltimaCapitalizzazione <= UltimoGiornoAnatocismoBancario)
        return;
    AggiungiAvviso(ctx.avvisi,
                   QStringLiteral("Gli interessi sono capitalizzati fino al %1: dal 01-01-2014 l'art. 120 c. 2 "
                                  "T.U.B. (come modificato dalla L. 147/2013) esclude la capitalizzazione "
                                  "periodica nei rapporti bancari (dal 2016 solo annuale, su autorizzazione del "
                                  "cliente). Per fermarla al 31-12-2013 indicare la data al passo 32 "
                                  "(capitalizzazione).")
                       .arg(TestoData(ctx.dtUltimaCapitalizzazione)));
}

// One walk over the pass's recordset: compute a row, advance the state, pass
// over the automatic rows of the side that does not apply. Every move goes
// through the context's member, which the civil-sanctions cap may replace.
void percorri(ContestoCalcolo &ctx, bool finale)
{
    while (!ctx.rsCorrente().eof()) {
        if (finale) {
            CalcolaPeriodo(ctx, false);
            AggiornaStatoRiga(ctx);
        } else {
            CalcolaPeriodoProvvisorio(ctx, false);
            AggiornaStatoRigaProvvisorio(ctx);
        }
        dao::Recordset &rs = ctx.rsCorrente();
        rs.MoveNext();
        while (!rs.eof() && RigaDaSaltare(rs.Fields(campoTassoAuto), rs.Fields(campoCausale),
                                          rs.Fields(campoTassoDebitore), ctx.bSaldoNegativo))
            rs.MoveNext();
    }
}

void chiudi(std::unique_ptr<dao::Recordset> &rs)
{
    if (!rs)
        return;
    try {
        rs->Close();
    } catch (...) {
    }
    rs.reset();
}

} // namespace

void CalcolaPeriodo(ContestoCalcolo &ctx, bool bRicalcolo)
{
    calcolaPeriodo(ctx, bRicalcolo, true);
}

void CalcolaPeriodoProvvisorio(ContestoCalcolo &ctx, bool bRicalcolo)
{
    calcolaPeriodo(ctx, bRicalcolo, false);
}

void AggiornaStatoRiga(ContestoCalcolo &ctx)
{
    aggiornaStato(ctx, true);
}

void AggiornaStatoRigaProvvisorio(ContestoCalcolo &ctx)
{
    aggiornaStato(ctx, false);
}

EsitoCalcolo EseguiCalcolo(ContestoCalcolo &ctx)
{
    EsitoCalcolo esito;
    ServiziCalcolo &servizi = ctx.Servizi();
    // Both passes ask the indexes at every row: each index table is read once
    // per computation (and again by the next one, which may follow a change).
    CacheIndiciIstat indici(ctx.dtOggi.isValid() ? ctx.dtOggi : QDate::currentDate());
    // The writes of the provisional pass and of the final pass's marked rows
    // go in one transaction: a computation that stops leaves Scal as it was.
    // It holds the work database alone: the archive, which the passes only
    // read, stays free for the other workstations while the index note
    // waits for the user.
    std::optional<TransazioneLavoro> transazione;
    // The provisional pass shares out the new sums of the "Integrale"/"Assoluto"
    // base among the payments to capital; the final pass starts again from the
    // sums as the statement holds them.
    const QList<double> importiNuoviCapitali = ctx.arrImportiNuoviCapitali;
    try {
        transazione.emplace();
        // Provisional pass.
        azzeraTotali(ctx);
        ctx.InvalidaLetture();
        servizi.CursoreAttesa();
        ctx.intNumeroMovimento = 0;
        ctx.bSoglieCaricate = false; // thresholds are read again for each computation
        ctx.bRendimentiVerificati = false;
        // Both passes start from the case's index table, so that a second
        // computation gives what the first gave.
        ctx.intIndiciDaUtilizzare = ctx.intIndiciCaso;
        ctx.bPassataFinale = false;
        ctx.rsScalProvvisorio = dbLavoro()->OpenRecordset(SqlOrdineScal, dao::RecordsetType::Dynaset);
        {
            dao::Recordset &rs = *ctx.rsScalProvvisorio;
            if (!rs.eof()) {
                // The program's own last row is the final row; a user's
                // movement on the end date keeps its description.
                rs.MoveLast();
                if (dao::nzBool(rs.Fields(campoTassoAuto))) {
                    rs.Edit();
                    rs.SetField(campoCausale, CausaleDataFinale);
                    rs.Update();
                }
                rs.MoveFirst();
            }
        }
        percorri(ctx, false);
        chiudi(ctx.rsScalProvvisorio);

        // Final pass.
        azzeraTotali(ctx);
        ctx.arrImportiNuoviCapitali = importiNuoviCapitali;
        ctx.bSogliaNonDisponibile = false;
        ctx.bCategoriaAssente = false;
        ctx.trimestriSenzaSoglia.clear();
        ctx.dtUltimaCapitalizzazione = QDate();
        ctx.bVerificaSanzioniCivili = true;
        ctx.intIndiciDaUtilizzare = ctx.intIndiciCaso;
        ctx.intNumeroMovimento = 0;
        ctx.InvalidaLetture();
        ctx.bPassataFinale = true;
        ctx.rsScal = dbLavoro()->OpenRecordset(SqlOrdineScal, dao::RecordsetType::Snapshot);
        ctx.movimenti->reserve(ctx.rsScal->RecordCount() + 1);
        percorri(ctx, true);
        chiudi(ctx.rsScal);
        if (ctx.intNumeroMovimento > 0 && ctx.movimenti->size() > ctx.intNumeroMovimento + 1)
            ctx.movimenti->resize(ctx.intNumeroMovimento + 1);
        if (!ctx.trimestriSenzaSoglia.isEmpty()) {
            const QString avviso =
                QStringLiteral(
                    "Il tasso-soglia di usura della categoria %1 non è disponibile per i trimestri: "
                    "%2. In quei periodi il controllo del tasso-soglia non è stato eseguito e i "
                    "prospetti riportano \"n.d.\" (non disponibile).")
                    .arg(NomeCategoria(categoriaCaso(ctx)),
                         ctx.trimestriSenzaSoglia.join(QStringLiteral(", ")));
            AggiungiAvviso(ctx.avvisi, avviso);
        }
        avvisoAnatocismoBancario(ctx);
        usura::AggiungiAvvisiUsura(ctx);
        transazione->commit();
    } catch (const ErroreCalcolo &e) {
        esito = {false, e.numero(), e.descrizione(), e.senzaNumero()};
    } catch (const dao::DaoError &e) {
        esito = {false, e.number(), e.description()};
    } catch (const std::exception &e) {
        esito = {false, dao::err::EngineError, QString::fromLocal8Bit(e.what())};
    }
    if (!esito.riuscito) {
        chiudi(ctx.rsScalProvvisorio);
        chiudi(ctx.rsScal);
        transazione.reset(); // rolls back what the passes wrote
    }
    ctx.bPassataFinale = false;
    ctx.arrImportiNuoviCapitali = importiNuoviCapitali;
    servizi.CursoreNormale();
    return esito;
}
