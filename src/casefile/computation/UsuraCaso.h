#pragma once

// What a usury-checked computation means for the case, said in the warnings
// the case window and every report list: first whether the agreed rate was
// within the threshold of the day the case starts (usury at the agreement
// voids the interest, art. 1815 c. 2 c.c.), then the quarters in which the
// applied rate went above the threshold later (supervening usury leaves the
// agreed interest due, Cass. SU 24675/2017) or that it never did, and what the
// substitution of the threshold took off the interest.

#include "casefile/computation/RisultatoMovimento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct ContestoCalcolo;

namespace usura
{

// The agreed rate against the threshold in force on the agreement day.
struct Stipula {
    QDate data;                   // the case's start date
    double tasso = 0;             // the rate of the first period
    std::optional<double> soglia; // none: no threshold published for that day
    bool usuraria() const { return soglia && tasso > *soglia; }
};

// The quarters (first day of each) whose threshold the applied rate
// exceeded, each with the movements of its periods, in order.
struct TrimestreSuperato {
    QDate inizio;
    QList<int> movimenti;
};
QList<TrimestreSuperato> TrimestriSuperati(const QVector<RisultatoMovimento> &movimenti);

// Interest the substitution of the threshold took off (contract interest
// less threshold interest of the substituted periods), to the cent.
double InteressiTolti(const QVector<RisultatoMovimento> &movimenti);

// The warnings, in the order the lawyer reads them. `interessiTotali` and
// `residuoFinale` are the computation's totals (what is due without the
// interest follows from them); `nonControllati` the quarters without a
// published threshold.
QStringList Avvisi(const Stipula &stipula, const QVector<RisultatoMovimento> &movimenti,
                   bool sostituzione, double interessiTotali, double residuoFinale,
                   const QStringList &nonControllati, const QString &simboloEuro);

// The agreement of a computed case: its start date, its first period's rate
// and the threshold of its category on that day.
Stipula StipulaDelCaso(ContestoCalcolo &ctx);

// The usury warnings of a computation just ended, at the head of ctx.avvisi;
// nothing when the case does not ask for the check or has no category.
void AggiungiAvvisiUsura(ContestoCalcolo &ctx);

} // namespace usura
