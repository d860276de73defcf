#pragma once

// What the program accepts where a user types a figure or a date: the one
// place that says how large an amount, a rate or an index may be, how many
// decimals each keeps and the last year a computation may reach. The boxes
// and grid cells take their limits from here, the logic that writes what was
// typed checks against the same figures, and so does whatever brings values
// in from elsewhere (a restored copy): a value a box would refuse when typed
// is refused there too.

#include "platform/grid/TypedNumber.h"

#include <QString>
#include <optional>

namespace limiti
{

// An amount, in lire or in euro: twelve digits before the comma.
constexpr double ImportoMassimo = 999999999999.0;
// The maximum of a bracket of the tiered bands, which also holds the
// open-ended bracket (999.999.999.999,99 euro, 1.000.000.000.000 lire).
constexpr double ImportoMassimoScaglione = 9999999999999.99;
// A rate in percent a year of a box whose range stops at 100: a bracket of
// the tiered bands, the loan plan, the quick revaluation's conventional
// rate. Four decimals, as the rate tables keep them.
constexpr double TassoMassimo = 100.0;
constexpr int DecimaliTasso = 4;
// A rate of the reference tables (an official rate, a yield, a usury mean or
// threshold): 0 to 999, as those tables have always taken it.
constexpr double TassoMassimoTabelle = 999.0;
// A rate of a case where no range is set (its own rate boxes, its
// movements' rate cells, the usury threshold it copies from the tables):
// what its form "##0.000" holds, three digits before the comma, with the
// decimals the box takes (999,9999 with four). An agreed rate over 100 %
// is what a usury case may have to enter.
constexpr double TassoMassimoPratica = 999.9999;
// A monthly index value: three digits before the comma, two after.
constexpr double IndiceMassimo = 999.99;
constexpr int DecimaliIndice = 2;
// The instalments of a loan plan.
constexpr int NumeroRateMassimo = 999;
// The last year a date of a computation or of a reference table may fall in
// (its last day is UltimaDataDeiCalcoli).
constexpr int UltimoAnnoUtilizzabile = 2099;

// The limits of a box or a cell of each kind. An amount box of `decimali`
// decimals; `arrotonda`: lire, which take typed decimals to round them off.
NumberLimits Importo(int decimali, bool arrotonda = false);
// The maximum box of a bracket.
NumberLimits ImportoScaglione(int decimali, bool arrotonda = false);
// A rate box of 0 to TassoMassimo.
NumberLimits Tasso(int decimali = DecimaliTasso);
// A rate box or cell of a case: up to what three digits and `decimali`
// decimals hold (TassoMassimoPratica with four).
NumberLimits TassoPratica(int decimali = DecimaliTasso);
// A rate box of the reference tables.
NumberLimits TassoTabelle(int decimali = DecimaliTasso);
NumberLimits Indice();
// A whole number from 0 to `massimo` (a count).
NumberLimits Intero(double massimo);

// A value within the range of its kind, as a box of that kind takes it typed.
// Decimals are not held against it: what the program works out and stores
// keeps more of them (a lire amount's euro twin keeps five) than a box takes.
bool Ammesso(double valore, const NumberLimits &limiti);
bool ImportoAmmesso(double importo);
bool TassoAmmesso(double tasso);
bool TassoPraticaAmmesso(double tasso);
bool TassoTabelleAmmesso(double tasso);
bool IndiceAmmesso(double indice);

// The box that takes each figure a case's tables keep (Dati, ScalTot,
// Scaglioni), with the limits of the figure as it is stored: whatever
// brings such figures in from elsewhere (a restored copy, the start's
// recovery of the archive) judges them by these, on both bounds. A figure
// is stored as typed, but for the amount of a movement, whose sign its type
// gives (a payment is kept below 0).
enum class GenereCasella { Importo, Tasso, Data };
struct CasellaDelCampo {
    GenereCasella genere;
    // Amounts and rates; a date's only bound is UltimaDataDeiCalcoli.
    NumberLimits limiti;
    // An amount in lire kept beside its euro twin: `limiti` are in euro, and
    // the figure is judged by their value in lire.
    bool lire = false;
};
// Nothing for a field no box types that way (keys, counts, codes, texts).
std::optional<CasellaDelCampo> CasellaCampo(const QString &tabella, const QString &campo);

} // namespace limiti
