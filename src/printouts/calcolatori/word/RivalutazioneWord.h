#pragma once
// The quick revaluation's result written into a word-processor document made
// from the template "Rivalutazione rapida.dot": the data entered, the index
// values, the result table (euro, lire, percentage) and the interest periods.
// No widgets: it prints the record the preview prints too.

#include "printouts/calcolatori/StampeCalcolatori.h"
#include "printouts/calcolatori/word/ImportiWord.h"

namespace calcolatori
{

// Stato::NonDisponibile with reportword::MessaggioWordNonDisponibile() when no
// document can be made; otherwise the report.
reportword::EsitoReportWord StampaRivalutazioneWord(const stampe::DatiStampaRivalutazione &dati,
                                                    const ContestoWordCalcolatori &contesto,
                                                    const reportword::AmbienteReportWord &ambiente);

} // namespace calcolatori
