#pragma once
// The loan plan written into a word-processor document made from the
// template "Ammortamento.dot": the terms of the loan, one table row per
// instalment in the currency shown, and the summary. No widgets: it prints
// the record the preview prints too.

#include "printouts/calcolatori/StampeCalcolatori.h"
#include "printouts/calcolatori/word/ImportiWord.h"

namespace calcolatori
{

reportword::EsitoReportWord StampaAmmortamentoWord(const stampe::DatiStampaAmmortamento &dati,
                                                   const ContestoWordCalcolatori &contesto,
                                                   const reportword::AmbienteReportWord &ambiente);

} // namespace calcolatori
