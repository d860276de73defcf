#pragma once
// The account situation of a computed case as the results tab shows it: the
// eight amount rows in euro and in lire, the row labels that depend on the
// case, the two average percentages and the breakdown of the final balance.
// The summary printouts copy these texts, so they print what the tab shows.

#include "casefile/computation/RisultatoMovimento.h"

#include <QString>
#include <QVector>
#include <array>

struct ContestoCalcolo;

namespace risultati
{

// What the summary reads of the case window after a computation. Its totals
// are the sums of the movements' figures (Cifre.h), as the synthetic
// statement prints them.
struct DatiSituazione {
    bool bValutaLire = false; // optValuta(0): the case's amounts are in lire
    double dblPrecetto = 0;   // txtPrecetto, gross credit in the case's currency
    double dblCapitale = 0;   // txtCapitale, in the case's currency
    QString txtDataFine;      // "dd-mm-yyyy"
    // Residues after the last row of the computation, in euro.
    double dblResiduoCapitale = 0;
    double dblResiduoAccessori = 0;
    double dblResiduoRivalutazione = 0;
    double dblResiduoInteressi = 0;
    bool bMaggiorDanno = false;
    // Social-security contributions due from 2001: the "interest" are the
    // civil sanctions, and after their ceiling the interest of art. 30.
    bool bSanzioniCivili = false;
    const QVector<RisultatoMovimento> *movimenti = &MovimentiCalcolati;
};

// The data of the summary after a computation: the choices and totals of the
// context, the residues of its last computed row.
DatiSituazione DatiDaContesto(const ContestoCalcolo &ctx);

// Row indexes of the amount boxes.
enum RigaSituazione {
    CreditoOriginale = 0,
    NuoveSomme = 1,
    TotaleInteressi = 2,
    TotaleRivalutazione = 3,
    InteressiERivalutazione = 4,
    Versamenti = 5,
    SaldoFinale = 6,
    TotaleCapitale = 7,
};

struct SituazioneContabile {
    QString lblTitolo;                  // "SITUAZIONE CONTABILE AL dd-mm-yyyy"
    QString lblCapitali;                // "Nuove somme aggiunte (n. 2 movimenti):"
    QString lblMaturati;                // "maturati al dd-mm-yyyy"
    QString lblPercInteressi;           // "(+15,00% del capitale nel periodo)" or empty
    QString lblInteressi;               // "Interessi totali:" / "Sanzioni civili e interessi totali:"
    QString lblRivalutazione;           // "Rivalutazione totale:" / "Maggior danno totale:"
    QString lblPercRivalutazione;       // as lblPercInteressi
    QString Label44;                    // "Interessi e rivalutazione totali:" (NomeInteressiE)
    QString lblVersamenti;              // "Importi da dedurre (n. 1 movimento):"
    QString lblDiCui;                   // breakdown of the balance, in the case's currency
    bool Label42Visibile = false;       // "di cui:"
    std::array<QString, 8> txtImporto;  // lire column, by RigaSituazione
    std::array<QString, 8> txtImportoE; // euro column
};

// Fixed captions of the tab.
extern const QString TestoCreditoOriginale; // "Credito complessivo originale:"
extern const QString TestoTotaleCapitale;   // "Totale capitale:"
extern const QString TestoInteressiTotali;  // "Interessi totali:"
extern const QString TestoSaldoResiduo;     // "A SALDO TOTALE RESIDUANO:"
extern const QString TestoDiCui;            // "di cui:"

// The texts of the results tab, from the case's figures (CifreDelCaso): the
// credit and the new sums typed in lire print as typed; a total row is the
// sum of the rows above it, in lire as in euro (the total capital, interest
// and revaluation, the balance); the new sums, the payments, the interest
// and the revaluation are the sums of the movements' figures. The balance in
// euro is the computation's, in lire the ledger's, and its breakdown adds
// up to it in the case's currency.
SituazioneContabile MostraSituazioneContabile(const DatiSituazione &dati);

} // namespace risultati
