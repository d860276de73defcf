#pragma once
// The figures of a computed case as the screen and the reports print them,
// each in euro and in lire. The computation keeps every amount to the cent
// (a lire amount becomes euro once, where it enters it), so a figure printed
// as it is has its euro to the cent and its lire as the conversion of those
// cents; a total is the sum of the figures it adds up, in euro and in lire
// alike, so that every printed total is the sum of its printed parts. Screen,
// preview and word-processor reports take their figures from here.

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
};

// A figure printed as it is: its cents, and their lire.
Cifra Parte(double euro);

// The amount of a movement, from the euro the computation took it at.
Cifra ImportoDelMovimento(const RisultatoMovimento &m);

// The interest the period bears as a printed figure (the threshold interest
// where it replaced the contract's).
Cifra InteressiDelPeriodo(const RisultatoMovimento &m);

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
CifreMovimento CifreDelMovimento(const RisultatoMovimento &m);

// The totals of the computed movements (elements 0 .. upper bound - 1): the
// sums of the figures the synthetic statement prints in its columns.
struct SommeMovimenti {
    Cifra rivalutazione;
    Cifra interessi;
    Cifra nuoveSomme; // movements with an amount above 0
    Cifra pagamenti;  // movements with an amount below 0
};
SommeMovimenti SommeDeiMovimenti(const QVector<RisultatoMovimento> &movimenti);

} // namespace risultati
