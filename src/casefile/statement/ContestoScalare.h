#pragma once

// The state of the case window that the builders of the working statement
// read. The case window fills it from its answers (and from the current case
// record) and passes it in; the builders never reach for a window.

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/Euribor.h"
#include "casefile/record/RecordPratica.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace statement {

// Positions of the rate families in the family lists of both sides.
enum FamigliaTasso : int {
    MORA7 = 0,
    MORA9 = 1,
    MORA8 = 2,
    UFFI = 3,
    RENDBOTLORDO = 4,
    RENDBOTNETTO = 5,
    RENDLORDO = 6,
    RENDNETTO = 7,
    PRIM = 8,
    INPS = 9,
    OOPP = 10,
    EURIBOR = 11,
    FONDIARIO = 12,
    RIMBORSI = 13,
    RITARDO = 14,
    DILAZIONI = 15,
    MORAPAGAMENTO = 16,
    LIBERO = 17,
};

// Euribor options of one side: maturity as the user chose it ("6 mesi"),
// sampling frequency text and day basis ("360" or "365").
using OpzioniEuriborScalare = RecordOpzioniEuribor;

// Frequency texts of the Euribor options (the reader's, Euribor.h).
inline const QString &FREQ_PRIMO_GIORNO = ::FrequenzaPrimoGiorno;
inline const QString &FREQ_ULTIMO_GIORNO = ::FrequenzaUltimoGiorno;
inline const QString &FREQ_MEDIA_MENSILE = ::FrequenzaMediaMensile;
inline const QString &FREQ_TRIMESTRALE = ::FrequenzaTrimestrale;

// The rate of one side of the case (creditor or debtor).
struct LatoTasso {
    bool bInteresseLegale = false;
    // Social-security family, contributions due from 2001: evasion.
    bool bSanzioniEvasione = false;
    bool bTas_Prim = false;
    bool bTas_Uffi = false;
    bool bTas_Rendimento_BOT = false; // positions 4 and 5
    bool bTas_Rendistato = false;     // positions 6 and 7
    bool bTas_INPS = false;
    bool bTas_OOPP = false;
    bool bTas_Mora = false;           // positions 0 to 2
    bool bTas_Euribor = false;
    bool bTas_Fondiario = false;
    bool bTas_Rimborsi = false;
    bool bTas_Ritardo = false;
    bool bTas_Dilazioni = false;
    bool bTas_MoraPagamento = false;
    bool bTas_Libero = false;

    int intTassoDaUtilizzare = FAMIGLIA_NON_RISPOSTA; // position in the family list
    int bytTassoFisso = 0;        // 0 variable (a family), 1 fixed, 2 tiered bands
    float sngVariazioneTasso = 0; // signed points
    float sngTassoMinimo = 0;     // floor; 0 when none
    double curTassoConvenzionale = 0; // conventional rate (four decimals)
    OpzioniEuriborScalare OpzioniEuribor;

    // True when one of the family flags (not the legal rate, not the free
    // family) is set.
    bool unaFamiglia() const
    {
        return bTas_Prim || bTas_Uffi || bTas_Rendimento_BOT || bTas_Rendistato || bTas_INPS || bTas_OOPP
               || bTas_Mora || bTas_Euribor || bTas_Fondiario || bTas_Rimborsi || bTas_Ritardo || bTas_Dilazioni
               || bTas_MoraPagamento;
    }
};

// Flags that the construction sets by credit type (one per type; two types
// share bLavoro1).
struct FlagTipoCredito {
    bool bCreditoDiValuta = false;
    bool bCreditoDiValore = false;
    bool bLavoro1 = false;
    bool bLavoro2 = false;
    bool bPrevid1 = false;
    bool bPrevid2 = false;
    bool bSenzaVincoli = false;
};

struct ContestoScalare {
    // Window state.
    QString strStato = QStringLiteral("Nuovo"); // "Nuovo", "Modifica" or "Duplica"
    QDate dataInizio; // txtDataInizio
    QDate dataFine;   // txtDataFine
    bool bRivalutazioneViaVia = false;
    int intPeriodoRivalutazione = 0; // 0 yearly, 1 monthly, 2 after 365 days
    bool bAnatocismo = false;
    int intAnatocismo = 0; // 0 none, 1 quarterly, 2 half-yearly, 3 yearly
    QDate dtFineCapitalizzazione; // no capitalisation row after it; invalid: to the end
    bool bTassoUsura = false;
    bool bTassoDebitore = false;
    int intTipoCredito = 0;
    bool bMaggiorDanno = false;
    FlagTipoCredito flagCredito; // written by CostruisciScalare

    LatoTasso creditore;
    LatoTasso debitore;
    int IndiciDaUtilizzare = 0;
    bool DecorrenzaGiornoSuccessivoCambio = false;

    // The entry's run state: its end built the statement of this case once.
    bool CalcoloEseguito = false;
    // The case's header numbers (its key).
    qint64 Numero = 0;
    int Anno = 0;
    int ProgressivoPratica = 1;

    // Warnings of the construction (missing Euribor fixings and the like),
    // added with AggiungiAvviso (Avvisi.h); they go with the warnings of the
    // computation that runs on this statement, printed twins with them.
    ElencoAvvisi avvisi;

    // The 15-character case key.
    QString chiavePratica() const;

    // Copies the case's header numbers (the key) from the case record; every
    // other field comes from the data entry.
    void copiaChiave(const RecordPratica &pratica);
};

} // namespace statement
