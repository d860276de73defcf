#pragma once
// The calculators' report windows: what each printout reads of a result
// window, and the printing hook of the result windows. With the preference UtilizzaWord the word-processor report runs
// when one is registered; otherwise (and without one) the print preview.

#include "calculators/ui/SupportoFinestre.h"
#include "printouts/calcolatori/StampeCalcolatori.h"

class RisultatoAmmortamento;
class RisultatoDevalutazione;
class RisultatoRivalutazione;

namespace stampe
{

// The one reader of each calculator result, for the preview and the
// word-processor report alike: the figures the result window was computed
// from, with the inputs of that computation, whatever the calculator's
// fields say now and also once the calculator is closed. The loan plan is
// read in the currency the plan window shows.
DatiStampaRivalutazione LeggiStampaRivalutazione(const RisultatoRivalutazione &risultato);
DatiStampaDevalutazione LeggiStampaDevalutazione(const RisultatoDevalutazione &risultato);
DatiStampaAmmortamento LeggiStampaAmmortamento(const RisultatoAmmortamento &risultato);

// The name of the report window of a calculator ("StampaRivalutazione"...).
QString NomeStampaCalcolatore(calcolatori::StampaCalcolatore tipo);

// Opens the print preview of a result, modally; each layout (at loading and
// for every export) reads the result window again. `ingresso` is not read.
int MostraStampaCalcolatore(calcolatori::StampaCalcolatore tipo, QWidget *risultato, QWidget *ingresso = nullptr);

// The word-processor reports of the calculators, registered by their module.
void RegistraStampaWordCalcolatori(calcolatori::GestoreStampaCalcolatori stampa);

// Start-up: the result windows' print buttons open these printouts.
void RegistraStampeCalcolatori();

} // namespace stampe
