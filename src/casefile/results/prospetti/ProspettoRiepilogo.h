#pragma once
// The summary report: the account situation as the results tab shows it,
// then the table of the movements that carry an amount.

#include "casefile/results/prospetti/DatiProspetto.h"
#include "platform/print/Document.h"

namespace prospetti
{

// The whole document, frame included.
void PreparaRiepilogo(print::Document &doc, const DatiProspetto &dati);

// The cells of one row of the movements table ("" for a row without amount).
QString RigaMovimentoRiepilogo(const DatiProspetto &dati, const RisultatoMovimento &m);

} // namespace prospetti
