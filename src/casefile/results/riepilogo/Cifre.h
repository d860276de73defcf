#pragma once
// The figures of a computed case as the screen and the reports print them,
// each in euro and in lire. The computation keeps every amount to the cent
// (a lire amount becomes euro once, where it enters it), so a figure the
// computation produced (interest, revaluation) prints its euro to the cent
// and its lire as the conversion of those cents. The lire column is a ledger
// of its own: an amount the user typed in lire prints as typed, and every
// lire total, running balance and residue is the sum of the lire figures it
// adds up, so that a statement read in lire adds up as one read in euro.
// Screen, preview and word-processor reports take their figures from here.

#include "casefile/computation/RisultatoMovimento.h"

#include <QVector>

namespace risultati
{

struct Cifra {
    double euro = 0; // to the cent
    double lire = 0; // whole lire

    Cifra operator+(const Cifra &altra) const { return {euro + altra.euro, lire + altra.lire}; }
    Cifra &operator+=(const Cifra &altra)
    {
        euro += altra.euro;
        lire += altra.lire;
        return *this;
    }
    bool operator==(const Cifra &altra) const = default;
};

// A figure the computation produced: its cents, and their lire.
Cifra Parte(double euro);

// The amount of a movement: the euro the computation took it at; its lire
// as typed for a movement entered in lire, those cents converted otherwise.
Cifra ImportoDelMovimento(const RisultatoMovimento &m);

// The interest the period bears as a printed figure (the threshold interest
// where it replaced the contract's).
Cifra InteressiDelPeriodo(const RisultatoMovimento &m);

// What the user typed for the case itself, in the case's currency: a case
// in lire starts its lire ledger from these, as typed.
struct ImportiIniziali {
    bool inLire = false;
    double precetto = 0; // capital + accessories
    double capitale = 0;
};

// One movement of the analytic statement (and of the detail tab): section A
// and its parts, B, C, C2, the total D = A + B + C (the interest the period
// bears), the movement E, the residue D + E and the residues it leaves.
struct CifreMovimento {
    Cifra sommaDovuta, capitaleResiduo, accessoriDovuti, rivalutazioneMaturata, interessiMaturati; // A)
    Cifra rivalutazionePeriodo;                                                                    // B)
    Cifra interessiPeriodo, interessiTassoSoglia;                                                  // C1), C2)
    Cifra totale;                                                                                  // D)
    Cifra movimento;                                                                               // E)
    Cifra residuoComplessivo;                                                                      // D) + E)
    Cifra capitaleResiduoDopo, accessoriResidui, rivalutazioneResidua, interessiResidui;
};

// The totals of the computed movements: the sums of the figures the
// synthetic statement prints in its columns.
struct SommeMovimenti {
    Cifra rivalutazione;
    Cifra interessi;
    Cifra nuoveSomme; // movements with an amount above 0
    Cifra pagamenti;  // movements with an amount below 0
};

// Every figure of a computed case, built once from its movements (elements
// 0 .. upper bound - 1) and what the user typed for it. The lire of each
// movement's A) are the residues the movement before left (for the first,
// the typed credit and capital of a lire case); those of D), of the residue
// and of the totals are the sums of the lire they add up. Where converting
// a part makes a breakdown disagree with its total, the part the movement
// changed most takes the difference (a typed payment reaches the capital
// or the interest it paid whole), else the largest part.
struct CifreCaso {
    Cifra creditoOriginale;
    QVector<CifreMovimento> movimenti;
    SommeMovimenti somme;
    // The residue after the last movement and its parts: the final balance
    // every screen and report prints.
    Cifra saldoFinale, capitaleFinale, accessoriFinali, rivalutazioneFinale, interessiFinali;
};
CifreCaso CifreDelCaso(const QVector<RisultatoMovimento> &movimenti, const ImportiIniziali &iniziali);

} // namespace risultati
