#pragma once

// The civil sanctions on social-security contributions paid late (art. 116
// c. 8-9 L. 388/2000), for contributions due from 01-01-2001. One place
// decides the rule, for the rate the data entry shows, the rows of the
// statement, the computation's ceiling and the texts of screen and reports:
//   - omission: a sanction a year at the reference rate + 5,5 points, which is
//     the deferral rate of Tas_INPS (reference rate + 6) less half a point;
//     never more than 40 % of the contributions;
//   - evasion: 30 % a year, never more than 60 %;
//   - from the day the ceiling is reached, only the interest of art. 30 D.P.R.
//     602/1973 (Tas_MoraPagamento) on the contributions still unpaid.
// Contributions due earlier keep the older rule of the program (sanctions at
// the Tas_INPS rate up to 200 % of the contributions).

#include "common/core/TestoTasso.h"

#include <QDate>
#include <QString>

namespace tabelle
{

// The first due date of the contributions under this rule.
inline const QDate InizioSanzioniL388(2001, 1, 1);

// True when contributions due on `scadenza` fall under this rule.
bool SanzioniL388(const QDate &scadenza);

// The yearly sanction rate: the deferral rate less half a point for an
// omission (four decimals), 30 for an evasion.
double TassoSanzione(double tassoDilazione, bool evasione);

// The ceiling, as a percentage of the contributions: 40 or 60.
int MassimoSanzioni(bool evasione);

// The rate named as it is: "tasso di riferimento + 5,5 punti = 5,55%" or
// "30% annuo (evasione)", its figure in the form `forma` (the step's label
// says it as the case shows a rate, a statement row's description as the
// reports' rate column prints it).
QString TestoTassoSanzione(double tassoDilazione, bool evasione, FormaTasso forma);

// The description of the row of the day the ceiling is reached:
// "raggiunto il massimo delle sanzioni civili (40% dei contributi ancora
// dovuti a questa data)".
QString CausaleMassimoSanzioni(bool evasione);

// The art. 30 interest after the ceiling, as the reports name it.
QString TestoInteressiDopoMassimo();

// Where the rates of art. 30 are entered, as a sentence.
QString DoveInserireTassoMoraPagamento();

// What a period of a social-security case accrues: interest (the older rule
// and every other family), under this rule a civil sanction up to the ceiling
// and the art. 30 interest after it. The computation says it of each period.
enum class NaturaPeriodo { Interessi, SanzioneOmissione, SanzioneEvasione, InteressiArt30 };

// The period's amount as the statements name it: "Sanzioni civili",
// "Interessi di mora", "Interessi".
QString NomeAddebito(NaturaPeriodo natura);

// The rate of the period named as it is, beside the figure: "tasso di
// riferimento + 5,5 punti", "evasione", "art. 30 D.P.R. 602/1973"; empty for
// ordinary interest.
QString NomeTassoPeriodo(NaturaPeriodo natura);

// The omission or evasion in words, for the summary of the data entry.
QString TestoTipoSanzione(bool evasione);

// What kind of rate it is, for the summary of the data entry and the reports:
// "Sanzioni civili (art. 116 c. 8 L. 388/2000)".
QString TipoTassoSanzioni();

} // namespace tabelle
