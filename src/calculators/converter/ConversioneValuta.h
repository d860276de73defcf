#pragma once

// The lire/euro converter's sentence for the clipboard (the amounts in words
// come from the report texts' NumeroInLettere).

#include <QString>

namespace calcolatori
{

// The sentence copied by the converter. `daLire` is the Lire > Euro
// direction. Nothing (an empty text) when either amount is 0.
QString TestoConversione(double lire, double euro, bool daLire, bool inLettere);

} // namespace calcolatori
