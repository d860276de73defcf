#pragma once
// The calculators' report windows: what each printout reads of the
// calculator and of its result window, and the printing hook of the result
// windows. With the preference UtilizzaWord the word-processor report runs
// when one is registered; otherwise (and without one) the print preview.

#include "calculators/ui/SupportoFinestre.h"
#include "printouts/calcolatori/StampeCalcolatori.h"

class Ammortamento;
class Devalutazione;
class RisultatoAmmortamento;
class RisultatoDevalutazione;
class RisultatoRivalutazione;
class Rivalutazione;

namespace stampe
{

// The records of the printouts as the two windows show them now.
DatiStampaRivalutazione LeggiStampaRivalutazione(const RisultatoRivalutazione &risultato,
                                                 const Rivalutazione &ingresso);
// Without the calculator (closed under its result window) the dates, sum and
// index come from the result window's summary of the computation shown.
DatiStampaDevalutazione LeggiStampaDevalutazione(const RisultatoDevalutazione &risultato,
                                                 const Devalutazione *ingresso);
// Without the loan window the line of the loan's terms is left out.
DatiStampaAmmortamento LeggiStampaAmmortamento(const RisultatoAmmortamento &risultato,
                                               const Ammortamento *ingresso);

// The name of the report window of a calculator ("StampaRivalutazione"...).
QString NomeStampaCalcolatore(calcolatori::StampaCalcolatore tipo);

// Opens the print preview of a result, modally; each layout (at loading and
// for every export) reads the two windows again.
int MostraStampaCalcolatore(calcolatori::StampaCalcolatore tipo, QWidget *risultato, QWidget *ingresso);

// The word-processor reports of the calculators, registered by their module.
void RegistraStampaWordCalcolatori(calcolatori::GestoreStampaCalcolatori stampa);

// Start-up: the result windows' print buttons open these printouts.
void RegistraStampeCalcolatori();

} // namespace stampe
