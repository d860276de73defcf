#pragma once
// The window side of the calculators' word-processor reports: the texts read
// from the result and input windows, and the printer that the calculators
// call for their "Visualizza/Stampa" button.

#include "calculators/ui/SupportoFinestre.h"
#include "printouts/calcolatori/word/AmmortamentoWord.h"
#include "printouts/calcolatori/word/DevalutazioneWord.h"
#include "printouts/calcolatori/word/RivalutazioneWord.h"

class QWidget;

namespace calcolatori
{

// The program's data around the figures: euro symbol, rounding method,
// product line of the header and user of the footer.
ContestoWordCalcolatori ContestoWord();

// A printer that runs the word-processor report of the result when the
// preference asks for the word processor, and otherwise hands over to
// `altrimenti` (the print preview of the printouts); without it the user is
// told that the printout is not available.
GestoreStampaCalcolatori GestoreStampaCalcolatoriConWord(GestoreStampaCalcolatori altrimenti = {});

// Start-up: the result windows print through the printouts' hook, which
// opens the print preview, with these reports as its word-processor printer.
void RegistraStampaCalcolatoriWord();

} // namespace calcolatori
