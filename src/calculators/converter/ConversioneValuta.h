#pragma once

// The lire/euro converter's sentence for the clipboard and the Italian
// reading of numbers in words.

#include <QString>

namespace calcolatori
{

// A whole number written out in Italian words, joined without blanks
// (516 "cinquecentosedici", 1001 "milleuno", 1000000 "unmilione"). The text
// is read with every "." removed; more than 12 characters or not a number
// gives "** Valore non calcolabile **"; 0 gives "zero". With `decimali` the
// leading zeros are read out ("05" gives "zero cinque").
QString NumeroInLettere(const QString &valore, bool decimali = false);
QString NumeroInLettere(double valore);

// The sentence copied by the converter. `daLire` is the Lire > Euro
// direction. Nothing (an empty text) when either amount is 0.
QString TestoConversione(double lire, double euro, bool daLire, bool inLettere);

} // namespace calcolatori
