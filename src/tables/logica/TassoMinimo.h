#pragma once

// The floor of a side's variable rate, and the one rule that makes the rate
// of a period from a published rate: the quotation plus the case's points,
// held to four decimals as every rate of the statement is, run at the floor
// when at or below it. A case without a floor has a floor of 0, so that a
// published rate below zero never makes the interest on a debt negative. One
// place decides it for the rate changes of every family in the statement, the
// Euribor rows of both sides, the rate the data entry takes at the start date
// and the rate of the computation's first period.

#include "common/core/TestoTasso.h"

#include <QString>

namespace tabelle
{

struct TassoConMinimo {
    double tasso = 0;    // the rate that runs
    bool minimo = false; // the floor replaced the rate
};

// The rate that runs for the published rate or quotation `quotazione` with
// the case's signed `punti` and its floor `minimo` (0: none): the sum to four
// decimals, halves to even, or the floor when the sum is at or below it.
TassoConMinimo TassoConPuntiEMinimo(double quotazione, double punti, double minimo);

// What runs in place of a rate the floor replaced, as the texts name it:
// "minimo", or "zero" for a case without a floor (0), where nothing but zero
// held the rate ("decorre tasso zero (e non -0,248%)").
QString NomeTassoMinimo(double minimo);

// The case's signed points as the texts of a rate the floor replaced add
// them after the published rate: " diminuito di 0,5 punti", " aumentato di 1
// punto" as the window shows them; " diminuito di 0,5000 punti" as a report
// prints every rate (FormaTasso::Stampata); empty without points.
QString TestoPuntiTasso(double punti, FormaTasso forma);

} // namespace tabelle
