#pragma once

// The answers of the guided data entry as the loading of a case leaves them
// for the case window: which option of each option array is selected, what
// the text boxes hold, the members the window keeps, and the answer slots of
// the summary panel. The window shows them (selecting an option runs its
// click handler); the loading itself needs no window.

#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

constexpr int NUMERO_RISPOSTE = 35; // summary items 1..35 in slots 0..34
constexpr int NUMERO_PASSI = 36;    // step history
constexpr int NESSUNA_OPZIONE = -1;

struct RisposteInserimento {
    // Selected option of each option array; NESSUNA_OPZIONE when the loading
    // selected none.
    int optValuta = NESSUNA_OPZIONE; // 0 "Lire", 1 "Euro"
    int optProduttivo = NESSUNA_OPZIONE;
    int optCredito = NESSUNA_OPZIONE;
    int optSoloInteressi = NESSUNA_OPZIONE;
    int optRivSuCapitale = NESSUNA_OPZIONE;
    int optRivSuCosa = NESSUNA_OPZIONE;
    int optIndice = NESSUNA_OPZIONE;
    int optRivPiuInteressi = NESSUNA_OPZIONE;
    int optCapitalePuro = NESSUNA_OPZIONE;
    int optTipoRivalutazione = NESSUNA_OPZIONE;
    int optMetodo = NESSUNA_OPZIONE;
    int optMetodoRivalutazione = NESSUNA_OPZIONE;
    int optTipoTasso = NESSUNA_OPZIONE;
    int optTassoVF = NESSUNA_OPZIONE;
    int optSegnoTasso = NESSUNA_OPZIONE;
    int optDecorrenzaInteressi = NESSUNA_OPZIONE;
    int optTipoTasso_Deb = NESSUNA_OPZIONE;
    int optTassoVF_Deb = NESSUNA_OPZIONE;
    int optSegnoTasso_Deb = NESSUNA_OPZIONE;
    int optGiorniInAnno = NESSUNA_OPZIONE;
    int optMesi30Giorni = NESSUNA_OPZIONE;
    int optCapit = NESSUNA_OPZIONE;
    int optTassoUsura = NESSUNA_OPZIONE;
    int optSuperamentoSoglia = NESSUNA_OPZIONE;

    // Text boxes. Amounts are the boxes' values; dates the masked texts
    // ("  -  -    " when empty); rates the stored values as text with a
    // decimal comma (the empty text when the field has none).
    double txtCapitale = 0;
    double txtPrecetto = 0;
    QString txtDataInizio = MascheraDataVuota;
    QString txtDataFine = MascheraDataVuota;
    QString txtFineCapitalizzazione = MascheraDataVuota;
    QString txtPunti;
    QString txtTassoMin;
    QString txtTassoConvenzionale;
    QString txtPunti_Deb;
    QString txtTassoMin_Deb;
    QString txtTassoConvenzionale_Deb;

    // The Euribor options of each side (the defaults when the case stores
    // none).
    RecordOpzioniEuribor euribor;
    RecordOpzioniEuribor euribor_Deb;

    // The usury category whose row the category grid makes current; none
    // when the case has no usury answer.
    std::optional<QString> categoriaOperazione;

    // Members of the case window.
    int intValuta = 1;                // 1 euro, 0 lire (set with optValuta)
    double curTassoConvenzionale = 0; // four decimals
    double curTassoConvenzionale_Deb = 0;
    bool bTassoDebitore = false;
    int intGiorniInAnno = 365;

    // The state of a new case (set only for a new case).
    bool bCreditoDiValuta = false;
    bool bCreditoDiValore = false;
    bool bLavoro1 = false;
    bool bLavoro2 = false;
    bool bPrevid1 = false;
    bool bPrevid2 = false;
    bool bSenzaVincoli = false;
    int intIndiciDaUtilizzare = 0;
    bool bMaggiorDanno = false;
    bool bRendistato = false;
    bool bRendimento_BOT = false;
    bool bRivalutazioneSuCapitale = false;
    bool bRivalutazioneSoloSuCapitale = false;
    bool bCalcoloSuCapitaleRivalutato = false;
    bool bRivalutazioneViaVia = false;
    bool bRivalutazioneEInteressi = false;
    int intMetodo = 0;
    int intPeriodoRivalutazione = 0;
    bool bInteresseLegale = false;
    bool bInteresseLegale_Deb = false;
    int bytTassoFisso = 0;
    float sngVariazioneTasso = 0;
    float sngTassoMinimo = 0;
    int intTipoVariazioneTasso = 0;
    int intTassoDaUtilizzare = 255;
    bool bTas_Libero = false;
    bool bTas_Prim = false;
    bool bTas_Uffi = false;
    bool bTas_Rendistato = false;
    bool bTas_Rendimento_BOT = false;
    bool bTas_INPS = false;
    bool bTas_OOPP = false;
    bool bTas_Mora = false;
    bool bTas_Euribor = false;
    bool bTas_Fondiario = false;
    bool bTassoUsura = false;
    bool bInteressi = false;
    bool bMesiDi30GG = false;
    int intAnatocismo = 0;
    bool bAnatocismo = false;
    bool bPrimoGiornoProduttivo = false;
    bool bDecorrenzaGiornoSuccessivoCambio = false;
    bool bSanzioniEvasione = false;

    // Answer slots of the summary panel (an invalid QVariant: no answer) and
    // the wizard's step history (-1: free slot).
    std::array<QVariant, NUMERO_RISPOSTE> RispostePratica{};
    std::array<int, NUMERO_PASSI> arrPassiVisitati = [] {
        std::array<int, NUMERO_PASSI> a{};
        a.fill(-1);
        return a;
    }();
    bool bControlloInCorso = false;

    bool operator==(const RisposteInserimento &) const = default;
};
