#pragma once
// The analytic statement: for every computed movement a ruled table of 23
// rows that retraces its period section by section (A sum due, B revaluation
// or greater damage, C interest, C2 threshold interest, D total, E the
// movement, residues and notes), every amount in euro and in lire.

#include "casefile/results/prospetti/DatiProspetto.h"
#include "platform/print/Document.h"

#include <QStringList>

namespace prospetti
{

void PreparaAnalitica(print::Document &doc, const DatiProspetto &dati);

// The 23 body rows of the table of movement `i`, as given to the table.
QStringList RigheAnalitiche(const DatiProspetto &dati, int i);
QStringList RigheAnalitiche(const DatiProspetto &dati, int i, const risultati::CifreCaso &cifre);

} // namespace prospetti
