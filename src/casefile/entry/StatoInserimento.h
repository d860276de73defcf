#pragma once

// The state of the guided data entry of the case window, without widgets:
// the answer members the window keeps (read by the statement builders and the
// computation), the contents of the step controls (selected options, boxes,
// family lists, category grid), the summary rows and the step history. The
// window's step widgets are views of `Controlli`: they are drawn from it and
// write the user's edits into it, and are never read back.

#include "casefile/record/RecordPratica.h"
#include "common/core/Date.h"
#include "common/core/Valori.h"
#include "tables/logica/TassoMinimo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace entry
{

constexpr int PASSO_FINALE = 35; // the closing panel
constexpr int NUMERO_RIGHE = 35; // summary rows 0..34
constexpr int NUMERO_FAMIGLIE = 18;
constexpr int NESSUNA_SCELTA = 255; // no family chosen

// The rate of one side (creditor or debtor). The debtor steps are the
// creditor steps applied to the other side.
struct LatoRisposte {
    bool bInteresseLegale = true;
    int bytTassoFisso = 0; // 0 variable, 1 fixed, 2 bands
    // The side's rate at the start date: the rate of the chosen kind (legal,
    // late-payment, fixed, family or free rate: `tassoBase`) with the points
    // of steps 20/27 added and raised to the floor of steps 21/28. It is
    // derived from those answers, so recording a step again never adds the
    // points twice.
    double curTassoConvenzionale = 0;
    double tassoBase = 0;
    bool bTas_Prim = false, bTas_Uffi = false, bTas_Rendistato = false, bTas_Rendimento_BOT = false,
         bTas_INPS = false, bTas_OOPP = false, bTas_Mora = false, bTas_Euribor = false,
         bTas_Fondiario = false, bTas_Rimborsi = false, bTas_Ritardo = false, bTas_Dilazioni = false,
         bTas_MoraPagamento = false, bTas_Libero = false;
    int intTassoDaUtilizzare = NESSUNA_SCELTA;
    int intTipoVariazioneTasso = 0;
    float sngVariazioneTasso = 0;
    float sngTassoMinimo = 0;
    // The Euribor options (maturity, fixing rule, days), chosen in the
    // Euribor dialog when the family is Euribor; the step's rate, the
    // statement's rate changes and the computation read them from here.
    RecordOpzioniEuribor opzioniEuribor;

    // The families that take the points of steps 19/26.
    bool famigliaConPunti() const
    {
        return bTas_Prim || bTas_Uffi || bTas_INPS || bTas_OOPP || bTas_Euribor || bTas_Fondiario ||
               bTas_Rendistato || bTas_Rendimento_BOT;
    }
    bool famigliaConMinimo() const { return bTas_Uffi || bTas_Prim || bTas_Euribor; }
    void impostaFamiglia(int indice); // exactly one flag of family `indice` (0..17)
    // A new rate of the chosen kind: the base, and the rate until points and
    // floor are recorded again.
    void impostaTasso(double tasso) { curTassoConvenzionale = tassoBase = tasso; }
    // `curTassoConvenzionale` from the base with the points and the floor
    // the side's answers hold now (steps 20/27 and 21/28), without the
    // points while step 20/27 is on screen: recorded wherever one of those
    // answers is, so that the summary never shows a rate the case does not
    // run. A rate a family's table publishes runs at the floor when at or
    // below it, and at 0 when below zero with no floor, as every rate change
    // of the statement does: the first period runs at the rate its row
    // would; a typed, legal or late-payment rate, or one of a family that
    // takes no points, is the rate as it is.
    void applicaPuntiEMinimo(bool conPunti = true) { curTassoConvenzionale = tassoApplicato(conPunti).tasso; }
    // That rate, and whether the floor (0 without one) replaced the family's.
    tabelle::TassoConMinimo tassoApplicato(bool conPunti = true) const
    {
        if (bytTassoFisso != 0 || !famigliaConPunti())
            return {ValoreCurrency(tassoBase), false};
        return tabelle::TassoConPuntiEMinimo(tassoBase, conPunti ? double(sngVariazioneTasso) : 0.0,
                                             famigliaConMinimo() ? double(sngTassoMinimo) : 0.0);
    }
};

// The answer members of the case window.
struct Membri {
    int intValuta = 1; // 0 lire, 1 euro
    int intTipoCredito = 0;
    bool bCreditoDiValuta = true, bCreditoDiValore = false, bLavoro1 = false, bLavoro2 = false,
         bPrevid1 = false, bPrevid2 = false, bSenzaVincoli = false;
    int intIndiciDaUtilizzare = 0;
    bool bMaggiorDanno = false, bMaggiorDannoRendistato = false, bMaggiorDannoBOT = false;
    bool bRivalutazione = false, bRivalutazioneSoloCapitale = false, bRivalutazioneEInteressi = true,
         bCapitaleRivalutato = false, bRivalutazioneViaVia = false;
    int intMetodo = 0, intPeriodoRivalutazione = 0;
    bool bInteressi = false;
    bool bPrimoGiornoProduttivo = true;
    bool bDecorrenzaGiornoSuccessivoCambio = true;
    // Social-security family, contributions due from 2001: the sanctions of
    // an evasion rather than of an omission (step 17).
    bool bSanzioniEvasione = false;
    LatoRisposte cred, deb;
    bool bTassoDebitore = false;
    int intGiorniInAnno = 365;
    bool bMesiDi30GG = false;
    int intAnatocismo = 0;
    bool bCapitalizzazione = false;
    QDate dtFineCapitalizzazione; // invalid: capitalisation to the case's end
    bool bTassoUsura = false;
    // Steps 33 and 34 of the usury check: 0 a warning only, 1 the threshold
    // replaces the rate; the category of operations (-1: none).
    int intSuperamentoSoglia = 0;
    qint64 lngIDCategoriaOperazione = -1;

    // The case's index table: the answer of step 9, none (0) when the case
    // is not revalued and the step was not asked (the series the credit type
    // proposes is not an answer).
    int indiceDelCaso() const { return bRivalutazione ? intIndiciDaUtilizzare : 0; }

    LatoRisposte &lato(bool debitore) { return debitore ? deb : cred; }
    const LatoRisposte &lato(bool debitore) const { return debitore ? deb : cred; }
};

// One usury category as the category grid shows it.
struct Categoria {
    qint64 id = 0;
    QString nome;
    QString dal; // "dd-mm-yyyy"
    QString al;  // "dd-mm-yyyy" or "IN VIGORE"

    bool operator==(const Categoria &) const = default;
};

// What the step controls hold.
struct Controlli {
    // Selected option of the option group of each step (-1: none), and the
    // availability of each option ("Enabled = True" of its Tag).
    std::array<int, 36> opzione{};
    std::array<QList<bool>, 36> abilitata{};
    int optValuta = 1;

    double txtCapitale = 0;
    double txtPrecetto = 0;
    QString txtDataInizio = MascheraDataVuota;
    QString txtDataFine = MascheraDataVuota;
    // Step 31: the last day of capitalisation ("  -  -    ": to the case's end).
    QString txtFineCapitalizzazione = MascheraDataVuota;
    // Per side (0 creditor, 1 debtor): fixed-rate box, free-rate box,
    // points, floor; the selected family and its availability.
    std::array<double, 2> txtTasso1{};
    std::array<double, 2> txtTassoConvenzionale{};
    std::array<double, 2> txtPunti{};
    std::array<double, 2> txtTassoMin{};
    std::array<int, 2> lstTasso{-1, -1};
    std::array<std::array<bool, NUMERO_FAMIGLIE>, 2> statoVociTasso{};
    // Labels the steps write.
    std::array<QString, 2> lblTassoAnnuale;
    std::array<QString, 2> lblTasso1;
    std::array<QString, 2> lblFamiglia; // `lbl`, `lbl_Deb`
    // Why the side's rate at the start date could not be read (missing
    // reference data, "Errore #n - ..."); empty when it was read.
    std::array<QString, 2> erroreTasso;
    std::array<bool, 2> txtTasso1Visibile{};
    // Step 17, social-security family with contributions due from 2001: the
    // choice between omission (0) and evasion (1), shown only then.
    int optSanzioni = 0;
    bool sanzioniVisibili = false;
    std::array<bool, 2> txtTassoConvenzionaleVisibile{};

    QList<Categoria> categorie;
    int categoriaCorrente = -1; // selected row of the category grid

    // Step 9 of a greater damage measured on yields: the yields' name, shown
    // in place of the index series, which such a case does not read; empty:
    // the series are offered.
    QString misuraMaggiorDanno;
    // Instructions of the shown step; index of the visible panel.
    QString istruzioni;
    int pannello = 0;

    Controlli() { opzione.fill(-1); }

    bool operator==(const Controlli &) const = default;
};

// What the user answered in the step controls, recorded by "Avanti" or not:
// the controls without what the steps draw from the answers (labels,
// availability, visibility, instructions, the panel shown), with the category
// as its name (`categoria`: the row selected in the grid, else the stored
// answer). Every other field of Controlli is an answer, so an answer added
// later takes part in "changed" with no list to keep up.
Controlli RisposteDeiControlli(const Controlli &c, const QString &categoria);

// Whether the answers `schermo` differ from `confermate` only by choices
// (the option of a step, the family of a list, the category of the grid)
// and by nothing a box holds: closing then asks about the choice left on
// screen, which no button took, rather than about the case.
bool SoloScelteDiverse(const Controlli &confermate, const Controlli &schermo);

struct RigaRiepilogo {
    bool risposta = false;
    QString valore;
    QString tooltip;
    // An answer that names a rate (a fixed rate, a family's rate, points, a
    // floor) as a printed report's heading says it, its rates as the rate
    // column does: "... (10,4000)" where the window shows "... (10,400)".
    // Empty for an answer that names none: the report prints it as shown.
    QString stampa;
};

// The flow state of the steps.
struct StatoGuida {
    int intPassoCorrente = 0;
    std::array<int, 36> arrPassiVisitati{};
    std::array<QVariant, NUMERO_RIGHE> RispostePratica{}; // invalid: no answer
    std::array<RigaRiepilogo, NUMERO_RIGHE> righe{};
    int marcatore = 0; // row of the marker; 35: hidden
    bool indietroAbilitato = false, avantiAbilitato = true, fineAbilitato = false;

    StatoGuida() { arrPassiVisitati.fill(-1); }
};

} // namespace entry
