#pragma once

// The commercial late-payment rate (D.Lgs. 231/2002 and 192/2012): the table
// Tas_Mora holds the reference rate, and the rate applied is that rate plus
// the points of the family chosen. One place decides the points, for the rows
// of the statement, the rates the data entry shows, its summary and the rate
// viewer.

#include <QDate>
#include <QString>
#include <QStringList>

namespace tabelle
{

// Positions of the three late-payment families in the family lists.
enum FamigliaMora : int { Mora7 = 0, Mora9 = 1, Mora8 = 2 };

// The first day from which D.Lgs. 231/2002 applies (+7 or +9).
inline const QDate InizioDLgs231(2002, 8, 8);
// The first day of the transactions to which D.Lgs. 192/2012 applies (+8).
inline const QDate InizioDLgs192(2013, 1, 1);

// The family that fits a start date: +8 points from 01-01-2013, +7 before.
int FamigliaMoraDellaData(const QDate &inizio);

// The points of a family by its position: 7, 9, 8. A case without a position
// (stored before the family was asked) takes the family of its start date.
int PuntiMora(int posizione, const QDate &inizio);

// The rule that sets a family's points, as its item of the list names it:
// "art. 5 D.Lgs. 231/02" (+7), "art. 4 D.Lgs. 231/02" (+9, perishable
// foodstuffs), "art. 1 D.Lgs. 192/12" (+8). Empty for any other position.
QString NormaMora(int posizione);

// The rate applied: the reference rate plus the points, to four decimals.
double TassoMoraApplicato(double riferimento, int punti);

// The rate applied naming both parts: "2,150% + 8 punti = 10,150%".
QString TestoTassoMora(double riferimento, int punti);

// The notices on a late-payment rate that the law of the start date does not
// govern, the same wherever the rate is chosen (the case entry, the quick
// revaluation): before 08-08-2002 D.Lgs. 231/2002 does not apply at all; from
// 01-01-2013 D.Lgs. 192/2012 sets 8 points; before, 7 or 9.
enum class AvvisoMora { Nessuno, Anteriore231, Successivo192, Anteriore192 };
// By the points of the rate chosen (7, 9 or 8) and the start date.
AvvisoMora AvvisoMoraDellaData(int punti, const QDate &inizio);
// The notice's text; with `conRegola` a full stop, a blank line and the text
// of the rule follow.
QString TestoAvvisoMora(AvvisoMora avviso, int punti, bool conRegola);
// The first notice has only "Prosegui" (the rate cannot be applied); the
// others let the user confirm (button 0) or choose again.
QStringList PulsantiAvvisoMora(AvvisoMora avviso);

// The notice on the commercial rate chosen for a labour credit, with the
// buttons of PulsantiAvvisoMora.
QString TestoAvvisoMoraCreditoLavoro();

} // namespace tabelle
