#pragma once
// The devaluation result written into a word-processor document made from
// the template "Devalutazione rapida.dot". No widgets: it prints the record
// the preview prints too.

#include "printouts/calcolatori/StampeCalcolatori.h"
#include "printouts/calcolatori/word/ImportiWord.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaDevalutazioneWord(const stampe::DatiStampaDevalutazione &dati,
                                                    const ContestoWordCalcolatori &contesto,
                                                    const reportword::AmbienteReportWord &ambiente);

} // namespace calcolatori
