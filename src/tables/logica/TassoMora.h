#pragma once

// The commercial late-payment rate (D.Lgs. 231/2002 and 192/2012): the table
// Tas_Mora holds the reference rate, and the rate applied is that rate plus
// the points of the family chosen. One place decides the points, for the rows
// of the statement, the rates the data entry shows, its summary and the rate
// viewer.

#include <QDate>
#include <QString>

namespace tabelle
{

// Positions of the three late-payment families in the family lists.
enum FamigliaMora : int { Mora7 = 0, Mora9 = 1, Mora8 = 2 };

// The first day of the transactions to which D.Lgs. 192/2012 applies (+8).
inline const QDate InizioDLgs192(2013, 1, 1);

// The family that fits a start date: +8 points from 01-01-2013, +7 before.
int FamigliaMoraDellaData(const QDate &inizio);

// The points of a family by its position: 7, 9, 8. A case without a position
// (stored before the family was asked) takes the family of its start date.
int PuntiMora(int posizione, const QDate &inizio);

// The rate applied: the reference rate plus the points, to four decimals.
double TassoMoraApplicato(double riferimento, int punti);

// The rate applied naming both parts: "2,150% + 8 punti = 10,150%".
QString TestoTassoMora(double riferimento, int punti);

} // namespace tabelle
