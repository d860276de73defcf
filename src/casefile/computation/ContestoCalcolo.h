#pragma once

// The working state of one case computation. The case window owns one
// context: it sets the case's choices from its controls before the compute
// command, and reads the totals and the results afterwards. The driver and the
// row steps (Calcolo.h) work only on this struct, so the computation runs
// without a window.

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/ErroreCalcolo.h"
#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/computation/SanzioniCivili.h"
#include "casefile/computation/SemestriRimborsi.h"
#include "casefile/computation/SommeRivalutate.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <memory>
#include <stdexcept>

struct ContestoCalcolo;

// An ISTAT index as the index lookup returns it.
struct IndiceIstat {
    QString strMese; // "GEN" .. "DIC"
    int intAnno = 0;
    double dblValore = 0;
    bool bAggiornato = false;
};

// The lookups and steps the period computation delegates: revaluation and
// greater damage, revaluation coefficients, tiered bands, Euribor, the
// civil-sanctions cap, and the few things a window shows. The defaults read
// the case database; a window overrides the message and pointer calls, a
// test may override any lookup.
class ServiziCalcolo
{
  public:
    virtual ~ServiziCalcolo();

    // Greater-damage comparison term (index change and lookups, yields):
    // sets ctx.dblInteressiRendimenti and the index fields. Runs only when
    // the case computes greater damage.
    virtual void TermineMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga);
    // Revaluation of the period: sets ctx.dblRivalutazionePeriodo and the
    // index fields. Runs only when the case revalues.
    virtual void RivalutazionePeriodo(ContestoCalcolo &ctx, const QDate &dataRiga);
    // Revaluation coefficient from `da` to `a` on the index table `indice`.
    virtual double CoefficienteRivalutazione(const QString &da, const QString &a, int indice);
    // Rate of the band of the case in force at `data` for `importo` (euro).
    virtual double TassoScaglione(ContestoCalcolo &ctx, const QString &chiave, const QDate &data,
                                  bool importoInEuro, double importo);
    // Creditor Euribor rate at a date text by the case's Euribor options.
    virtual double TassoEuriborCreditore(ContestoCalcolo &ctx, const QString &data);
    // The civil-sanctions cap, called after the imputation of each row on the
    // pass's current row. It may replace the
    // pass's recordset (ctx.rsScal or ctx.rsScalProvvisorio); after rewriting
    // Scal it calls ctx.InvalidaLetture().
    virtual void LimitaSanzioniCivili(ContestoCalcolo &ctx, bool provvisorio);
    // Information message that waits for the user (the index note).
    virtual void MsgInformazione(const QString &testo);
    virtual void CursoreAttesa();
    virtual void CursoreNormale();
};

// The services used when the caller gives none.
ServiziCalcolo &ServiziPredefiniti();

// The case database the lookups read; a computation without it stops with
// "L'archivio delle pratiche non è aperto" (missing reference data).
dao::Database &ArchivioCalcolo();

struct ContestoCalcolo {
    // --- The case ----------------------------------------------------------
    // Every choice below comes from the answers of the data entry
    // (ImpostaContestoCalcolo); the computation reads no other source.
    // The 15-character key of the case (its bands, its civil sanctions).
    QString strChiave;
    // The creditor Euribor options.
    RecordOpzioniEuribor opzioniEuribor;
    ServiziCalcolo *servizi = nullptr; // nullptr: ServiziPredefiniti()

    // Choices of the data entry.
    bool bTassoDebitore = false;
    int bytTassoFisso = 1; // 0 variable, 1 fixed, 2 bands
    int bytTassoFisso_Deb = 1;
    bool bAnatocismo = false;
    QDate dtFineCapitalizzazione; // the last capitalisation day; invalid: to the case's end
    // The interest the current row capitalised; the last row that did (final pass).
    double dblInteressiCapitalizzati = 0;
    QDate dtUltimaCapitalizzazione;
    bool bRivalutazioneSuCapitale = false;
    bool bRivalutazioneSoloSuCapitale = false;
    bool bCalcoloSuCapitaleRivalutato = false;
    bool bRivalutazioneViaVia = false;
    int intMetodo = 0;
    bool bMesiDi30GG = false;
    int intGiorniInAnno = 365;
    bool bMaggiorDanno = false;
    bool bRendistato = false;
    bool bRendimentoBOT = false;
    int intRispostaMaggiorDanno = 0; // answer 6 of the guided entry: 1, 2, 3
    bool bTas_Rimborsi = false;
    bool bTas_Euribor = false;
    bool bTas_Prim = false;
    bool bTas_Prim_Deb = false; // the debtor side's prime rate ends with 2004 as the creditor's does
    bool bTas_INPS = false;     // social-security late payment: civil-sanctions cap
    // Contributions due from 2001 (art. 116 L. 388/2000): the sanctions stop
    // at 40 % (60 % for an evasion) and art. 30 interest follows.
    bool bSanzioniL388 = false;
    bool bSanzioniEvasione = false;
    // The sanctions accrued so far in the pass.
    SanzioniMaturate sanzioniMaturate;
    bool bTassoUsura = false;
    bool bPrimoGiornoProduttivo = false;
    double curTassoConvenzionale = 0;     // currency
    double curTassoConvenzionale_Deb = 0; // currency; the fixed debtor rate
    float sngVariazioneTasso = 0;         // signed points of the creditor family (Euribor)
    float sngTassoMinimo = 0;             // the creditor floor (Euribor); 0 when the case gives none
    int intIndiciCaso = 0;                // the case's index table; each pass starts from it
    int intIndiciDaUtilizzare = 0;        // the index table in use (wage indexation turns into cost of living)
    qint64 lngIDCategoriaOperazione = -1; // usury category; -1 none
    int intSuperamentoSoglia = 0;         // 0 warning only, 1 the threshold replaces the rate
    // The day the index figures are read on (no month after the last one ended
    // then is read); invalid: the day of the computation.
    QDate dtOggi;

    // The window's boxes as the computation reads them.
    QString txtDataInizio;                     // "dd-mm-yyyy"
    QString txtDataFine;                       // "dd-mm-yyyy"
    double txtCapitale = 0;                    // in the case's currency
    double txtPrecetto = 0;                    // capital + accessories, in the case's currency
    bool bValutaLire = false;                  // optValuta(0): amounts entered in lire
    QString strSimboloEuro = ::strSimboloEuro; // the preference "SimboloEuro"

    // --- Public totals (results summary, reports) ---------------------------
    double dblTotRiv = 0;
    double dblTotInt = 0;
    double dblTotaleVersamenti = 0;     // payments entered in lire, in lire
    double dblTotaleVersamentiEuro = 0; // payments entered in euro
    double dblSommaNuoviCapitali = 0;
    // The results the final pass fills (the program-wide MovimentiCalcolati by default).
    QVector<RisultatoMovimento> *movimenti = &MovimentiCalcolati;

    // --- New sums (loaded before the computation) ---------------------------
    QList<double> arrImportiNuoviCapitali{0.0};
    QList<QDate> arrDateNuoviCapitali{QDate()};
    int intNumeroNuoviCapitali = 0;
    double dblTotaleNuoviCapitali = 0;

    // Warnings of the computation and of the statement it ran on (a missing
    // Euribor fixing, a usury category or threshold not found): added with
    // AggiungiAvviso (Avvisi.h), each once; the case window lists them after
    // the computation and on its results tab, the reports print their
    // printed twins (ElencoAvvisi::Stampati).
    ElencoAvvisi avvisi;

    // --- Recordsets of the passes -------------------------------------------
    std::unique_ptr<dao::Recordset> rsScal;            // final pass, snapshot
    std::unique_ptr<dao::Recordset> rsScalProvvisorio; // provisional pass, dynaset
    bool bPassataFinale = false;

    // --- Working state --------------------------------------------------------
    int intNumeroMovimento = 0;
    QDate dtDataPrecedente;
    int intGiorniPeriodo = 0;
    double dblTassoPeriodo = 0;
    double dblTassoSoglia = 0;

    double dblSommaDovuta = 0;
    double dblCapitaleResiduo = 0;
    double dblAccessoriDovuti = 0;
    double dblRivalutazioneMaturata = 0;
    double dblInteressiMaturati = 0;

    double dblRivalutazionePeriodo = 0;
    double dblInteressiPeriodo = 0;
    double dblCapitaleBaseInteressi = 0;
    // Step-by-step revaluation: each sum still due, revalued by the index
    // ratio from the day `dal` (its due date, or the last day a payment
    // reached it), and the amount it never goes below (its nominal capital).
    // The period's revaluation is the change of their revalued total.
    SommeRivalutate quoteRivalutate;
    // New sums whose own first day has not earned yet: when the first day
    // bears interest (step 6), every sum earns from its due date as the
    // first one does, and the next period that lasts a day gives them that day.
    double dblNuoviCapitaliPrimoGiorno = 0;
    // Tax-refund family: the half-years of the pass, set up at its first row.
    std::optional<rimborsi::SemestriVersamenti> semestriRimborsi;
    QString strNotaMovimento;
    // What the period being recorded accrued (civil sanctions before their
    // ceiling, art. 30 interest after it).
    tabelle::NaturaPeriodo naturaPeriodo = tabelle::NaturaPeriodo::Interessi;

    double dblResiduoComplessivo = 0;
    double dblCapitaleResiduoDopo = 0;
    double dblAccessoriResidui = 0;
    double dblRivalutazioneResidua = 0;
    double dblInteressiResidui = 0;

    bool bSaldoNegativo = false;
    bool bCapitaleAzzerato = false;
    bool bVerificaSanzioniCivili = false;
    bool bCambioIndiceScalaMobile = false;

    // Revaluation details of the period (filled by the revaluation services).
    IndiceIstat recIndiceInizio;
    IndiceIstat recIndiceFine;
    double dblCoefficienteCorrezione = 0;
    double dblPercentualeRivalutazione = 0;
    double dblInteressiRendimenti = 0;
    double dblTermineConfronto = 0;

    // Kept for the record of the same period: the contractual rate and
    // interest before the usury step, the threshold interest and the note.
    double dblTassoContrattuale = 0;
    double dblInteressiContrattuali = 0;
    double dblInteressiTassoSoglia = 0;
    QString strNotaUsura;
    bool bSogliaSostituita = false; // the threshold rate replaced the contract rate
    bool bSogliaSuperata = false;   // the contract interest exceeded the threshold interest
    // The period has no published threshold (the usury check is on but the
    // thresholds table has no row for it): shown "n.d.", not checked.
    bool bSogliaNonDisponibile = false;
    bool bCategoriaAssente = false;   // the case's category is not in CategorieOperazioni
    QStringList trimestriSenzaSoglia; // quarters of the final pass without a threshold

    // Usury thresholds of the case's category, read once per computation.
    struct RigaSoglia {
        QDate dal, al;
        bool euro = true;
        bool minimoNullo = false, massimoNullo = false;
        double minimo = 0, massimo = 0;
        bool sogliaNulla = false;
        double soglia = 0;
        qint64 id = 0;
    };
    // The case's span was checked against its yield table (once a computation).
    bool bRendimentiVerificati = false;
    bool bSoglieCaricate = false;
    qint64 lngCategoriaSoglie = -1;
    QList<RigaSoglia> soglie;

    // The rate rows of the statement, read once per pass for the rate
    // lookups at a date (TassiScal.h); in statement order.
    struct RigaTasso {
        double data = 0; // serial day
        bool automatica = false;
        dao::Variant tasso; // Tasso or Tasso_Deb as stored
    };
    bool bTassiCaricati = false;
    QList<RigaTasso> tassiCreditore;     // TassoDebitore False, not capitalisation rows
    QList<RigaTasso> tassiDebitore;      // TassoDebitore True, not capitalisation rows
    QList<RigaTasso> tassiDebitoreRighe; // TassoDebitore True with a debtor rate, by date and rate

    // Whoever rewrites Scal while a pass runs (the civil-sanctions cap) calls
    // this so that the lookups read the statement again.
    void InvalidaLetture() { bTassiCaricati = false; }

    // --- Helpers ----------------------------------------------------------------
    ServiziCalcolo &Servizi() { return servizi ? *servizi : ServiziPredefiniti(); }
    // The recordset of the pass that runs.
    dao::Recordset &rsCorrente() { return bPassataFinale ? *rsScal : *rsScalProvvisorio; }
    // The case key of the open case.
    const QString &ChiaveCaso() const { return strChiave; }
};
